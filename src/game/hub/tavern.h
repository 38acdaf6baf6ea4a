#pragma once

namespace mv::game::hub {
// The tavern's stage, 0 to 8, for a cone total.
int tavernStage(double conostotales);
}  // namespace mv::game::hub
