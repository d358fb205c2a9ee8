#pragma once

#include "lumiste/store/SceneRecords.h"

#include <cstdint>
#include <vector>

namespace lumiste {

struct StlTriangle
{
  Vec3 normal;
  Vec3 vertices[3];
};

// Reads the triangles of an STL file, ASCII or binary. A file is binary when its size is
// exactly 84 bytes plus 50 per triangle of its count; otherwise it must be ASCII text (no NUL
// byte) that begins with "solid". Throws Failure: eHxSkBadFileFormat for neither, eHxSkDamagedFile for a
// truncated or malformed body (with the line number for ASCII), eHxSkEmptyImport for no
// triangles. Non-finite coordinates count as malformed.
std::vector<StlTriangle> readStl(const std::vector<std::uint8_t>& bytes);

} // namespace lumiste
