// The two framed panels of the interface layer: the objective banner at the bottom centre
// and the conversation box at the bottom left, with the face of whoever speaks. Pure
// drawing: call them from onDrawGui. Both leave the text alignment at left and top and the
// drawing colour at black.
#pragma once

#include <string_view>

#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game {

// Who speaks in a conversation box; the speaker fixes the layout and the face.
enum class Speaker {
  RescuedCone,   // thank-you box: cone face tinted with conocolor, eyes untinted (left)
  MissingCones,  // the missing-cones box: cone face untinted (left)
  CitizenCone,   // a city citizen: cone face tinted with conocolor (left)
  Heroine,       // MiraVela's own face (left)
  GuideCone,     // the guide cone of the story and tutorial: untinted, on the right
  Unseen,        // no face, text panel on the left (speaker on the right)
};

// The speaker stands on the left of the box (face left, text right)?
bool speakerOnLeft(Speaker s);

// The objective banner with one line of text centred in it.
void drawObjectiveBanner(World& w, std::string_view text);

// The conversation box. The face is drawn at `drawer`'s running animation frame, and the
// drawer's animation speed becomes 0.3 so the face moves while the box shows. An empty
// `line2` shows a one-line step.
void drawConversation(Instance& drawer, Speaker speaker, std::string_view line1, std::string_view line2 = {});

// A thank-you or missing-cones box is open. The box would leave the objective banner's right
// end showing beside it (the banner reaches x 916, the box 906), so the banner is left out
// while one is open.
bool conversationOverBanner(const GameState& s);

}  // namespace mv::game
