#include "lumiste/HxSkNativePropertySource.h"

// Out of line so that the class's type information lives in this library.
HxSkNativePropertySource::~HxSkNativePropertySource() = default;

std::vector<PropertyInfo> HxSkNativePropertySource::getInstanceProperties(const HxSkDatabaseId&, std::uint64_t)
{
  return {};
}
