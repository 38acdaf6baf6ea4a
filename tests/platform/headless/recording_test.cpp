// The recording renderer's text widths: an estimate by characters (not bytes, so accented
// Spanish lines are not taken for longer ones), or a measure it is given.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets.h"
#include "platform/headless/headless.h"

namespace {

TEST(RecordingRenderer, EstimatesTextWidthByCharactersAndTakesAGivenMeasure) {
  const int font = mv::fontId("font_conversaciones");
  struct Case {
    const char* accented;
    const char* plain;  // as many characters, all of one byte
  };
  const Case cases[] = {
      {"ñ", "n"},
      {"Música", "Musica"},
      {"¡Pero qué demonios! ¡Eres un cono!", "!Pero que demonios! !Eres un cono!"},
      {"¿Qué? — «sí»", "?Que? - <si>"},
  };
  mv::RecordingRenderer r;
  for (const Case& c : cases) EXPECT_EQ(r.textWidth(font, c.accented), r.textWidth(font, c.plain)) << c.accented;
  EXPECT_GT(r.textWidth(font, "Musica"), r.textWidth(font, "Music"));

  r.measureTextWith([](int, std::string_view utf8) { return 7.0 * double(utf8.size()); });
  EXPECT_EQ(r.textWidth(font, "ñ"), 14);
  r.measureTextWith(nullptr);
  EXPECT_EQ(r.textWidth(font, "ñ"), r.textWidth(font, "n"));
}

}  // namespace
