#include "game/map/site_panel.h"

#include <cmath>
#include <string>

#include "engine/assets.h"
#include "engine/world.h"
#include "game/map/temples.h"

namespace mv::game {

namespace {

// Offsets from the panel's anchor (the controller's position).
constexpr double kTitleDy = -252;
constexpr double kHeaderDy = -110;
constexpr double kUpperBarTop = -80, kUpperBarBottom = -75;
constexpr double kLineDy = -50;
constexpr double kSectionDy = 110;
constexpr double kLowerBarTop = 140, kLowerBarBottom = 145;
constexpr double kRewardDy = 170;
constexpr double kBarHalfWidth = 300;

std::string whole(double v) { return std::to_string(mv::toInt64(std::floor(v))); }

}  // namespace

void drawSitePanel(const MapaControlador& c) {
  World& w = c.world();
  double site = w.state.get("mapaseleccionado");
  if (!(site > 0)) return;
  static const int panel = spriteId("spr_mapa_gui");
  Renderer& r = w.renderer();
  r.sprite(panel, c.frame, c.x, c.y);
  const SiteRow* row = site == std::floor(site) && site < 1e9 ? siteRow(mv::toInt(site)) : nullptr;
  if (!row) return;

  static const int titleFont = fontId("font_intro");
  static const int headerFont = fontId("font_conversaciones");
  static const int lineFont = fontId("font_perfil");
  // Every line wears a rim of black or white, whichever stands out from its colour, so it
  // reads on the orange title bar and the navy panel alike.
  auto text = [&](int font, const std::string& s, double dy, Color colour) {
    r.rimmedText(font, s, c.x, c.y + dy, HAlign::Center, VAlign::Middle, colour, rimFor(colour));
  };
  auto bar = [&](double top, double bottom) {
    r.rect(c.x - kBarHalfWidth, c.y + top, c.x + kBarHalfWidth, c.y + bottom, kWhite);
  };

  text(titleFont, row->title, kTitleDy, kWhite);
  text(headerFont, row->header, kHeaderDy, kWhite);
  bar(kUpperBarTop, kUpperBarBottom);
  int k = row->special;
  std::string line;
  if (row->kind == SiteKind::Temple) line = row->linePrefix + whole(c.textoartefacto[size_t(k - 1)]);
  else line = siteObjective(*row, w.state, row->kind == SiteKind::Special ? c.textonivelespecial[size_t(k - 1)] : 0);
  text(lineFont, line, kLineDy, kWhite);
  if (row->isLevel()) return;

  text(headerFont, row->sectionTitle, kSectionDy, kWhite);
  bar(kLowerBarTop, kLowerBarBottom);
  if (row->kind == SiteKind::Special) {
    text(lineFont, row->rewardLine, kRewardDy, kWhite);
    return;
  }
  // A cost equal to the money shows red, although that purchase succeeds.
  double cost = templeCost(persistent(w.state, row->artifactLevel));
  Color colour = cost >= persistent(w.state, "dinero") ? kRed : kDarkGreen;
  std::string costLine = "Coste: " + whole(c.precio[size_t(k - 1)]) + templePrice(cost).unit;
  text(lineFont, costLine, kRewardDy, colour);
}

}  // namespace mv::game
