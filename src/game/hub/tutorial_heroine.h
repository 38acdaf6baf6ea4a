// The heroine of the tutorial rooms: runs, jumps with a double jump, over solid floors.
#pragma once

#include "engine/instance.h"

namespace mv::game::hub {

class TutorialHeroine : public Instance {
 public:
  double hsp = 0, vsp = 0;
  double grav = 1.5;
  double movespeed = 9, jumpspeed = 20;
  double jumpsmax = 2, jumps = 0;
  double corriendo = 0, saltando = 0, cayendo = 0;
  double key_right = 0, key_left = 0, key_jump = 0, move = 0;

  void onCreate() override;
  void onStep() override;
  void onAnimationEnd() override;

 private:
  void readKeys();
  void choosePose();
  void applyGravity();
  void unstick();
  void startFall();
  void land();
  void jump();
  void moveHorizontal();
  void moveVertical();
  bool floorAt(double px, double py) const;
};

}  // namespace mv::game::hub
