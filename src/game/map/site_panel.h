// The panel of the selected site, drawn on the interface layer around the controller.
#pragma once

#include "game/map/map_controller.h"

namespace mv::game {

void drawSitePanel(const MapaControlador& c);

}  // namespace mv::game
