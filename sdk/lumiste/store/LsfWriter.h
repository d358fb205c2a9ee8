#pragma once

#include "lumiste/store/ByteSink.h"
#include "lumiste/store/SceneStore.h"

#include <string>
#include <vector>

namespace lumiste {

// Saves a scene store as a scene stream. The records go out through a fixed buffer, so a
// save holds no copy of the stream, however large the scene.
class LsfWriter
{
public:
  static void write(const SceneStore& store, ByteSink& sink);
  static std::vector<std::uint8_t> toBytes(const SceneStore& store);

  // Writes through a temporary file and renames it, so a failed save never leaves a
  // half-written file in place of a good one. Throws Failure(eHxSkFileWriteError).
  static void writeFile(const SceneStore& store, const std::wstring& path);
};

} // namespace lumiste
