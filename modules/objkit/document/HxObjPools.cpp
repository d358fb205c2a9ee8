// The out-of-range error of the document's pools.
#include "document/HxObjPools.h"

namespace ObjKit {

void throwBeyondPool(const std::string& naming, unsigned index, std::size_t poolLength)
{
  throw std::out_of_range(naming + " " + std::to_string(index) + ", of " + std::to_string(poolLength - 1));
}

} // namespace ObjKit
