// The words of the tutorial and the city: captions, conversations, greetings, thanks.
#pragma once

#include <array>
#include <string_view>

#include "game/level/dialog.h"

namespace mv::game::hub {

// One step of a scripted conversation.
struct Line {
  Speaker speaker;
  std::string_view first;
  std::string_view second;  // empty for a one-line step
};

// The opening story: five captions, then the conversation of phases 2 to 13.
extern const std::array<std::string_view, 5> kStoryCaptions;
extern const std::array<Line, 12> kStoryConversation;
// The first field's arrival conversation, phases 2 to 11.
extern const std::array<Line, 10> kArrivalConversation;
// The city site's conversation, phases 2 to 9.
extern const std::array<Line, 8> kCitySiteConversation;
// Thank-you lines of the freed tutorial cones (index 4 names the heroine).
extern const std::array<std::string_view, 9> kThanks;
// The city citizens' greetings, one or two lines each.
struct Greeting {
  std::string_view first;
  std::string_view second;
};
extern const std::array<Greeting, 35> kGreetings;

}  // namespace mv::game::hub
