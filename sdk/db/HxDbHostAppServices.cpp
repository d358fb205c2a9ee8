/*
 * Grants the base class's thread count only when every requested mode bit is allowed.
 */
#include "db/HxDbHostAppServices.h"

HxDbHostAppServices::HxDbHostAppServices() = default;
HxDbHostAppServices::~HxDbHostAppServices() = default;

std::uint16_t HxDbHostAppServices::numThreads(int mtMode) const
{
  // With 5 allowed, a request for 4 passes but 6 does not.
  if (mtMode == 0 || (getMtMode() & mtMode) != mtMode)
    return 1;
  return HxDbBaseHostAppServices::numThreads(mtMode);
}
