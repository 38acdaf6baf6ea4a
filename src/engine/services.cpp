/*
 * Hands every caller the same mutable goal lists.
 */
#include "engine/services.h"

namespace mv {

ServicesDescription& servicesDescription() {
  // Built empty on first call, so other static initialisers can use it.
  static ServicesDescription d;
  return d;
}

}  // namespace mv
