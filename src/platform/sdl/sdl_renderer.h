// The game's drawing interface on an SDL renderer (a window's, or a software renderer on a
// surface for screenshots and benchmarks), drawing on the 1280 x 720 logical area.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/renderer.h"
#include "platform/sdl/sdl_atlas.h"
#include "platform/sdl/sdl_text.h"

namespace mv::sdl {

class SdlRenderer : public Renderer {
 public:
  // Does not own the SDL renderer; it must outlive this object. `target` is the surface a
  // software renderer draws on, when known: mirrored pictures are then drawn straight onto it.
  explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
  // Builds the atlas and opens the fonts. False with a message on failure.
  bool load(std::string* error);

  void beginFrame(Color clear) override;
  void endFrame() override;
  void setOffset(double dx, double dy) override;
  void sprite(int spr, double frame, double x, double y, double xscale, double yscale, double rotation, Color tint,
              double alpha) override;
  void text(int font, std::string_view utf8, double x, double y, HAlign h, VAlign v, Color color, double alpha,
            double scale) override;
  void rect(double x1, double y1, double x2, double y2, Color color, double alpha, bool outline) override;
  void roundRect(double x1, double y1, double x2, double y2, double radius, Color color, double alpha,
                 bool outline) override;
  double textWidth(int font, std::string_view utf8) override;

  SDL_Renderer* sdl() const { return renderer_; }
  const Atlas& atlas() const { return atlas_; }
  TextCache& texts() { return texts_; }

 private:
  void drawRuns(const Runs& runs, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint, double alpha);
  bool drawScaled(const Picture& p, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint, double alpha);
  bool drawDirect(const Picture& p, const SDL_Rect& src, const SDL_FRect& dst, int flip, Color tint, double alpha);
  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::vector<Uint32> rowBuffer_;
  std::vector<int> columnBuffer_;
  Atlas atlas_;
  TextCache texts_;
  double dx_ = 0, dy_ = 0;
};

// 0..255 from a 0..1 alpha.
Uint8 alphaByte(double alpha);
SDL_Color colorOf(Color c, double alpha);
// The renderer's colour for shapes, blended when see-through.
void setDrawColor(SDL_Renderer* renderer, Color color, double alpha);
// A w x h box aligned on (x, y) as a text is.
SDL_FRect alignedBox(double x, double y, double w, double h, HAlign ha, VAlign va);
// Whether a rectangle of the 1280 x 720 area lies wholly outside it (with a small margin).
bool offScreen(const SDL_FRect& r);
// The outline of a rounded rectangle, clockwise, corner arcs included.
std::vector<SDL_FPoint> roundedOutline(double x1, double y1, double x2, double y2, double radius);

// Where a sprite call puts a picture's frame on the 1280 x 720 area, (sx, sy) being its
// origin there: the frame's rectangle as drawn (mirrored or not), the origin within it (the
// point it turns about), and whether any of it can be on the area.
struct SpritePlace {
  SDL_FRect dst{};
  double left = 0, top = 0;
  bool onScreen = false;
};
SpritePlace placeSprite(const Picture& p, const SpriteInfo& info, double sx, double sy, double xscale, double yscale,
                      double rotation);
// The frame of a picture that an animation's frame number shows.
int frameIndex(const Picture& p, double frame);

}  // namespace mv::sdl
