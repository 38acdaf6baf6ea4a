#include "game/map/achievements.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services.h"
#include "game/core/format.h"
#include "game/core/state.h"
#include "game/map/site_table.h"

namespace mv::game {

namespace {

constexpr int kAlwaysPosted = 9;
constexpr double kComplete = 100;  // percent
constexpr const char* kAlwaysPostedHeading = "Mapa";
constexpr const char* kAlwaysPostedText = "Entrar en el mapa";

struct Entry {
  double threshold;
  int achievement;
};

// How a row's achievements read in the services' list: under a heading that names the figure,
// each by its threshold.
enum class Reads {
  Number,      // "10", "2.500"
  Money,       // as temple prices read: "100$", "10K$"
  LevelTitle,  // the won level's title on the map ("Zona 3-29")
};
struct Words {
  const char* heading;  // followed by the name of `site`, a special level or temple, when it is one
  Reads reads;
  int site = 0;  // the level of a LevelTitle row
};
constexpr Words kLevelWords{"Nivel", Reads::Number};
constexpr Words kMoneyWords{"Dinero Conseguido", Reads::Money};
constexpr Words won(int level) { return {"Niveles Superados", Reads::LevelTitle, level}; }
constexpr Words counted(const char* heading) { return {heading, Reads::Number}; }
constexpr Words clears(int special) { return {"Victorias en ", Reads::Number, kFirstSpecialSite + special - 1}; }
constexpr Words artifact(int temple) { return {"Nivel de ", Reads::Number, kFirstTempleSite + temple - 1}; }

struct Row {
  const char* figure;
  bool equal;  // the level flags: equal to 1; every other figure: at least the threshold
  std::vector<Entry> entries;
  Words words;
};

// Each row walked from its smallest threshold up; every entry is tested on its own.
const std::vector<Row>& achievementTable() {
  static const std::vector<Row> rows = {
      {"nivel030", true, {{1, 10}}, won(30)},
      {"nivel040", true, {{1, 11}}, won(40)},
      {"nivel069", true, {{1, 159}}, won(69)},
      {"nivel075", true, {{1, 12}}, won(75)},
      {"nivel100", true, {{1, 13}}, won(100)},
      {"nivel125", true, {{1, 14}}, won(125)},
      {"nivel140", true, {{1, 15}}, won(140)},
      {"nivel170", true, {{1, 16}}, won(170)},
      {"nivel190", true, {{1, 17}}, won(190)},
      {"nivel200", true, {{1, 18}}, won(200)},
      {"nivel", false, {{10, 19}, {30, 83}, {50, 20}, {70, 84}, {100, 85}, {200, 21}, {300, 86}, {500, 87},
                        {750, 22}, {1000, 88}, {2000, 89}, {3000, 24}, {5000, 90}, {10000, 91}},
       kLevelWords},
      {"conostotales", false, {{25, 25}, {50, 26}, {100, 27}, {200, 28}, {300, 29}, {400, 30}, {500, 31}, {550, 32}},
       counted("Conos Salvados")},
      {"zombieseliminados", false,
       {{1, 148}, {20, 33}, {100, 34}, {500, 35}, {1000, 36}, {2500, 37}, {5000, 38}, {10000, 39}},
       counted("Zombies Eliminados")},
      {"gatoseliminados", false,
       {{1, 149}, {20, 40}, {100, 41}, {500, 42}, {1000, 43}, {2500, 44}, {5000, 45}, {10000, 46}},
       counted("Gatos Eliminados")},
      {"exploradoreseliminados", false,
       {{1, 150}, {20, 47}, {100, 48}, {500, 49}, {1000, 50}, {2500, 51}, {5000, 52}, {10000, 53}},
       counted("Exploradores Eliminados")},
      {"ninjaseliminados", false,
       {{1, 151}, {20, 54}, {100, 55}, {500, 56}, {1000, 57}, {2500, 58}, {5000, 59}, {10000, 60}},
       counted("Ninjas Eliminados")},
      {"enemigoseliminadostotal", false,
       {{1, 152}, {5, 153}, {10, 154}, {50, 155}, {100, 61}, {250, 62}, {500, 63}, {1000, 64}, {2500, 65},
        {5000, 66}, {10000, 67}, {20000, 68}, {30000, 156}, {50000, 69}, {75000, 157}, {100000, 158}},
       counted("Enemigos Eliminados")},
      {"dinerototal", false,
       {{1, 70}, {10, 75}, {100, 76}, {1e3, 71}, {1e4, 77}, {1e5, 78}, {1e6, 72}, {1e7, 79}, {1e8, 80}, {1e9, 73},
        {1e10, 81}, {1e11, 82}, {1e12, 74}},
       kMoneyWords},
      {"nivelespecial01", false, {{1, 92}, {5, 93}, {10, 94}, {25, 95}, {50, 96}, {75, 97}, {100, 98}}, clears(1)},
      {"nivelespecial02", false, {{1, 99}, {5, 100}, {10, 101}, {25, 102}, {50, 103}, {75, 104}, {100, 105}}, clears(2)},
      {"nivelespecial03", false, {{1, 106}, {5, 107}, {10, 108}, {25, 109}, {50, 110}, {75, 111}, {100, 112}}, clears(3)},
      {"nivelespecial04", false, {{1, 113}, {5, 114}, {10, 115}, {25, 116}, {50, 117}, {75, 118}, {100, 119}}, clears(4)},
      {"artefactovida", false, {{10, 120}, {25, 121}, {50, 122}, {100, 123}, {250, 124}, {500, 125}, {1000, 126}}, artifact(1)},
      {"artefactodistancia", false,
       {{10, 127}, {25, 128}, {50, 129}, {100, 130}, {250, 131}, {500, 132}, {1000, 133}}, artifact(2)},
      {"artefactomelee", false, {{10, 134}, {25, 135}, {50, 136}, {100, 137}, {250, 138}, {500, 139}, {1000, 140}}, artifact(3)},
      {"artefactoescudo", false,
       {{10, 141}, {25, 142}, {50, 143}, {100, 144}, {250, 145}, {500, 146}, {1000, 147}}, artifact(4)},
  };
  return rows;
}

// The leaderboards 1 to 8, in posting order.
constexpr const char* kBoards[] = {"nivelespecial01", "nivelespecial02", "nivelespecial03", "nivelespecial04",
                                   "dinerototal",     "enemigoseliminadostotal", "conostotales", "nivel"};

// A score is the figure's whole part, as a 64-bit integer (money grows past 2^31).
int64_t scoreOf(double value) {
  // NaN would pass through the clamp, and converting it or an infinity to an integer is undefined,
  // so both score 0.
  if (!std::isfinite(value)) return 0;
  // Just under 2^63, about 9.22e18, which keeps the conversion in range: 1e19 is posted as 9.2e18,
  // and 1234.9 as 1234.
  constexpr double kLimit = 9.2e18;
  return int64_t(std::trunc(std::clamp(value, -kLimit, kLimit)));
}

// The name of a special level or temple site: the special level's title, the temple's artifact.
std::string siteName(int site) {
  const SiteRow* row = siteRow(site);
  if (!row) return "";
  return row->kind == SiteKind::Temple ? row->header : row->title;
}

std::string headingOf(const Words& w) {
  return w.site == 0 || w.reads == Reads::LevelTitle ? w.heading : w.heading + siteName(w.site);
}

std::string readThreshold(const Words& w, double threshold) {
  switch (w.reads) {
    case Reads::Number: return script_comas(threshold, ".", 3);
    case Reads::Money: return shortAmount(threshold) + "$";
    case Reads::LevelTitle: return siteRow(w.site) ? siteRow(w.site)->title : "";
  }
  return "";
}

// The table in the player's words, for the services' list screens: a group per heading (the
// level flags' rows share one), each achievement by its threshold; each leaderboard by the
// heading of its figure's row.
ServicesDescription describe() {
  ServicesDescription d;
  d.achievements.push_back({kAlwaysPostedHeading, {{kAlwaysPosted, kAlwaysPostedText}}});
  for (const Row& row : achievementTable()) {
    std::string heading = headingOf(row.words);
    if (d.achievements.back().title != heading) d.achievements.push_back({heading, {}});
    for (const Entry& e : row.entries)
      d.achievements.back().goals.push_back({e.achievement, readThreshold(row.words, e.threshold)});
  }
  int board = 1;
  for (const char* figure : kBoards)
    for (const Row& row : achievementTable())
      if (std::string_view(row.figure) == figure) d.leaderboards.push_back({board++, headingOf(row.words)});
  return d;
}

const bool kDescribed = (servicesDescription() = describe(), true);

}  // namespace

void postProgress(World& w) {
  Services& sv = w.services();
  if (!sv.available()) return;
  const GameState& s = w.state;
  sv.postAchievement(kAlwaysPosted, kComplete);
  for (const Row& row : achievementTable()) {
    double value = persistent(s, row.figure);
    // No early exit at the first match: a `nivel` of 60 posts 19, 83 and 20, for the thresholds
    // 10, 30 and 50.
    for (const Entry& e : row.entries) {
      // The figures are whole counts: compared exactly.
      bool met = row.equal ? value == e.threshold : value >= e.threshold;
      if (met) sv.postAchievement(e.achievement, kComplete);
    }
  }
  // The board number is the place in the list counted from 1, so `dinerototal` goes to 5 and
  // `nivel` to 8. Reordering the list would send scores to the wrong boards.
  int board = 1;
  for (const char* figure : kBoards) sv.postScore(board++, scoreOf(persistent(s, figure)));
}

}  // namespace mv::game
