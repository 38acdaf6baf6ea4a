// The words of the tutorial and the city as Spanish writes them: every exclamation and
// question opens with its inverted mark, and Conito, the guide cone, speaks of himself in
// the masculine; no line says "again" twice.
#include "game/hub/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace mv::game::hub;

// Each marked sentence closes what it opened, in order: "¡...!" and "¿...?".
bool marksPair(const std::string& text) {
  std::vector<char> open;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "¡") == 0) open.push_back('!');
    else if (text.compare(i, 2, "¿") == 0) open.push_back('?');
    else if (text[i] == '!' || text[i] == '?') {
      if (open.empty() || open.back() != text[i]) return false;
      open.pop_back();
    }
  }
  return open.empty();
}

std::string joined(std::string_view a, std::string_view b) { return std::string(a) + " " + std::string(b); }

std::vector<std::string> everyLine() {
  std::vector<std::string> all;
  for (auto c : kStoryCaptions) all.emplace_back(c);
  for (const Line& l : kStoryConversation) all.push_back(joined(l.first, l.second));
  for (const Line& l : kArrivalConversation) all.push_back(joined(l.first, l.second));
  for (const Line& l : kCitySiteConversation) all.push_back(joined(l.first, l.second));
  for (auto t : kThanks) all.emplace_back(t);
  for (const Greeting& g : kGreetings) all.push_back(joined(g.first, g.second));
  return all;
}

TEST(HubTexts, MarksOpenAndCloseInEveryLine) {
  for (const std::string& t : everyLine()) EXPECT_TRUE(marksPair(t)) << t;
}

// "Volver a" already means "again": a line that has it says no "otra vez" or "de nuevo" too.
TEST(HubTexts, NoLineSaysAgainTwice) {
  const char* const repeats[] = {"vuelto a", "vuelve a", "volver a"};
  const char* const agains[] = {"otra vez", "de nuevo"};
  for (const std::string& t : everyLine())
    for (const char* r : repeats)
      for (const char* a : agains)
        EXPECT_FALSE(t.find(r) != std::string::npos && t.find(a) != std::string::npos) << t;
}

TEST(HubTexts, TheGuideConeCrossesThePortalWithHerInTheMasculine) {
  std::string guide;
  for (const Line& l : kStoryConversation)
    if (l.speaker == mv::game::Speaker::GuideCone) guide += joined(l.first, l.second) + " ";
  EXPECT_NE(guide.find("cruzaremos juntos el portal"), std::string::npos) << guide;
  EXPECT_EQ(guide.find("juntas"), std::string::npos);
}

}  // namespace
