#pragma once

#include "lumiste/store/SceneStore.h"

#include <string>
#include <vector>

namespace lumiste {

// Saves a scene store as a scene stream.
class LsfWriter
{
public:
  static std::vector<std::uint8_t> toBytes(const SceneStore& store);

  // Writes through a temporary file and renames it, so a failed save never leaves a
  // half-written file in place of a good one. Throws Failure(eHxSkFileWriteError).
  static void writeFile(const SceneStore& store, const std::wstring& path);
};

} // namespace lumiste
