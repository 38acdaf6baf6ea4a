// Where a room's enemies hold ground she must cross, beyond its patrols: a guard at the
// foot of a drop she comes down (where it reaches her feet on the edge above and meets her
// as she lands), one in a moving platform's bay, one on the floor of a goal; read from the
// room's floors and route, and how many of each a zone posts, more the further into it.
#pragma once

#include <vector>

#include "layout.h"
#include "sites.h"

namespace levelgen {

// Where an enemy starts: its x on its floor's top.
struct Post { int x, top; };

// The guards of the drops and bays of a numbered level, clear of the posts already taken.
std::vector<Post> guardPosts(int level, const Layout& l, const LevelSite& site, const std::vector<Post>& taken);
// The guards of the floors its goals stand on (at `goals`, their x on their floor's top),
// clear of the goals and of the posts already taken.
std::vector<Post> goalGuardPosts(int level, const Layout& l, const LevelSite& site, const std::vector<Post>& goals,
                                 const std::vector<Post>& taken);
// The most enemies that share one floor in the level's zone.
int groupSize(const LevelSite& site);
// Whether the level is the first to bring its zone's enemy family: it holds that one alone.
bool bringsItsFamily(int level, const LevelSite& site);

}  // namespace levelgen
