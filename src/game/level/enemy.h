// The enemies: four families (zombies, cats, explorers, ninjas), each as a level kind placed
// in the level rooms and a wave kind that the wave controllers send in. All eight follow one
// template and differ only by their row of the member table.
#pragma once

#include <string_view>

#include "engine/instance.h"
#include "engine/world.h"

namespace mv::game {

constexpr double kEnemyDepth = -2;  // every enemy kind draws at this depth

enum class Family { Zombie, Cat, Explorer, Ninja };
enum class ContactExtra { None, KnockBack, FaceHeroine };

// Pictures and sounds a family's two kinds share.
struct FamilyArt {
  const char* run;
  const char* attack;
  const char* rest;
  const char* death;
  const char* voice;
  const char* attackSound;
  const char* deathSound;
  double runSpeed;  // animation speed set on every running frame; 0 for none
};

// One row of the member table; health, damage and speed grow with the difficulty d.
struct EnemyMember {
  const char* kind;
  Family family;
  double healthFactor;  // full health = factor x d x d
  double damageFactor;  // contact damage = factor x d x d
  double baseSpeed;     // walking speed = base + floor(d / 10)
  bool anticaida;       // turns back at ledges
  ContactExtra extra;
  bool holdsInConversation;  // no attack while a conversation state is set (level kinds)
  const char* killCounter;
  bool wave;  // lowers enemigosrestantes at its death
};

const EnemyMember* enemyMember(std::string_view kind);
const FamilyArt& familyArt(Family f);

class Enemy : public Instance {
 public:
  double vida = 0;
  double barravida = 0;
  double dmg = 0;
  double muerte = 0;  // own dying flag: 0 alive, 1 dying
  double dir = -1;
  double dir2 = 0;
  double movespeed = 0;
  double grav = 0;
  double hsp = 0, vsp = 0;
  double cddmg = 0;
  double cdmelee = 0;
  double anticaida = 0;
  int s_emit = -1;
  double sonidocd = 0;

  const EnemyMember& member() const { return *member_; }
  // Full health at the current difficulty.
  double fullHealth() const;
  bool dying() const { return muerte != 0; }

  void onCreate() override;
  void onStep() override;
  void onEndStep() override;
  void onAnimationEnd() override;
  void onDraw() override;
  void onDestroy() override;
  void onRoomEnd() override;

 protected:
  // The ninjas' throw (steps 11 and 13 of the frame) and the direction a cooldown restores.
  virtual void throwCountdown() {}
  virtual void throwStep() {}
  virtual double restoredDirection() const { return dir2; }

  double difficulty() const;
  bool heroineDead() const;
  bool heldByConversation() const;
  void faceHeroine();
  void playOnEmitter(int snd);

  struct Ids {
    int run, attack, rest, death, voice, attackSound, deathSound;
  };
  const Ids& ids() const;

 private:
  void face();
  void speeds();
  void coolMelee();
  void walls();
  void ground();
  void probeLedge();
  void call();
  void placeEmitter();
  void deathCheck();
  void contactAttack();
  void coolContact();
  void updateBar();
  void takeHits();
  void freeEmitter();

  const EnemyMember* member_ = nullptr;
};

}  // namespace mv::game
