#pragma once

#include "lumiste/store/SceneStore.h"

#include <string>

namespace lumiste {

// Loads a scene stream into a new scene store. Throws Failure with eHxSkBadFileFormat (not
// a scene stream), eHxSkUnsupportedVersion (written by a newer version) or eHxSkDamagedFile
// (truncated, failed check sum, inconsistent content); never returns a partial store.
// In parallel, the sections are read on threads of their own once the stream is checked.
class LsfReader
{
public:
  static SceneStore fromBytes(const std::uint8_t* data, std::size_t size, bool parallel = false);
  static SceneStore readFile(const std::wstring& path, bool parallel = false);
};

} // namespace lumiste
