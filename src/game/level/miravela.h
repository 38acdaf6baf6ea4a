// The heroine of the level rooms and the city: runs, double-jumps, drops through one-way
// floors, rides platforms, shoots and strikes, and drives the death state from 1 to 3.
#pragma once

#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game {

// Her tuning, also what the level generator plans its rooms with.
namespace heroine {
constexpr double kGravity = 1.5;       // added to vsp each frame while it is below kFallCap
constexpr double kFallCap = 30;        // gravity stops adding once vsp reaches this
constexpr double kBaseJumpSpeed = 20;  // + extrasalto
constexpr double kBaseMoveSpeed = 8;   // + extraspeed
constexpr double kJumpsMax = 2;
// Her contact shape reaches this far either side of her x: her standing figure as drawn,
// ponytail to toes, even about her origin. Floors and walls meet her picture's box instead,
// her feet and body.
constexpr double kContactHalfWidth = 28;
}  // namespace heroine

class Miravela : public mv::Instance {
 public:
  // ---- fields other entities read or write ----
  double hsp = 0;        // horizontal speed of this frame
  double vsp = 0;        // vertical speed, positive downward
  double grav = heroine::kGravity;
  double hsp_carry = 0;  // extra move for her next horizontal move (platforms write it)
  double horgrav = 0;    // horizontal knock-back speed (an explorer's hit: +-30)
  double vergrav = 0;    // vertical knock-back speed (an explorer's hit: -20)
  double jumpspeed = heroine::kBaseJumpSpeed;
  double movespeed = heroine::kBaseMoveSpeed;
  double jumps = 0;
  double jumpsmax = heroine::kJumpsMax;
  double saltando = 0;   // 0 none, 1 jump pose animating, -1 rising pose held
  double cayendo = 0;    // 0 none, 1 fall pose animating, -1 falling pose held
  double corriendo = 0;  // 1 while the run pose is shown
  double ataquemelee = 0, ataquedistancia = 0;  // 1 during a shot or a strike
  double key_right = 0, key_left = 0, key_jump = 0, key_down = 0;
  double move = 0;       // this frame's run direction: -1, 0, 1

  // Facing is the sign of xscale: 1 right, -1 left.
  double facing() const { return xscale < 0 ? -1 : 1; }
  void setFacing(double dir);
  bool inAttack() const { return ataquemelee != 0 || ataquedistancia != 0; }
  // Her lower edge as the one-way floors see it: y plus half her current image's height,
  // to the nearest whole pixel.
  double lowerEdge() const;

  void onCreate() override;
  void onKeyPressed(int code) override;
  void onStep() override;
  void onAnimationEnd() override;

 private:
  void readInput();
  void chooseMove();
  void decayKnockback();
  void applyGravity();
  void land();
  void jump();
  void moveHorizontal();
  void moveVertical();
  void fallOutOfRoom();
  void startDying();
  void choosePose();
  void startFall();
  void unstick();
  bool canAct() const;
  void shoot();
  void strike();
  void openProfile();
  void leaveLevel();
  void endClosingAnimation();
  bool meetsFloor(double px, double py) const;
  bool inCity() const;
};

// The first living heroine of the room, or nullptr.
Miravela* findHeroine(const World& w);

// Her contact shape, what cones, signs, coins, citizens, enemies and knives touch: her box as
// tall as her picture's, kContactHalfWidth either side of her x. `heroine` is either heroine
// (the level's and the city's, or the tutorial's); false without a shape.
bool heroineContactBox(const Instance& heroine, Box* out);
// Is `self` touching the heroine's contact shape now?
bool touchesHeroine(const Instance& self, const Instance& heroine);

// The damage rule, used by contact attacks and knives: the shield takes the hit first and
// the rest comes off health; a hit larger than both together asks for her death (muerte 1,
// only while it is 0) and changes neither.
void damageHeroine(World& w, double hit);

}  // namespace mv::game
