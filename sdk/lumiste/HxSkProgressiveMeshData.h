#pragma once

#include "lumiste/HxSkGeometryData.h"

// A shell shown at one of its levels of detail. Level getLODsCount() is the whole shell; each
// level below it merges the vertices that share a cell of a grid over the shell's box, with
// half as many cells along each axis per level, and leaves out the faces that collapse.
class HxSkProgressiveMeshData : public HxSkGeometryData
{
public:
  using HxSkGeometryData::HxSkGeometryData;

  // The levels a shell of that many vertices gets: one per doubling of its vertices along an
  // axis, at least one.
  static std::uint32_t levelsFor(std::size_t vertexCount);

  std::uint32_t getLODsCount() const;
  std::uint32_t getLOD() const;
  // A level above getLODsCount() raises HxSkError(eHxSkInvalidInput).
  void setLOD(std::uint32_t level);
  // Vertices and faces at the current level.
  std::uint32_t getVerticesCount() const;
  std::uint32_t getFacesCount() const;
  bool isGenerated() const { return getLODsCount() > 0; }

  bool getIgnoreFaceNormals() const;
  void setIgnoreFaceNormals(bool ignore);
  // 0 none, 1 by the square, 2 by the square root of the pixels covered, 3 custom; a mode
  // above 3 raises HxSkError(eHxSkInvalidInput).
  std::uint8_t getAutoLODMode() const;
  void setAutoLODMode(std::uint8_t mode);
  void getPixelThresholds(std::uint32_t& minPixels, std::uint32_t& maxPixels) const;
  void setPixelThresholds(std::uint32_t minPixels, std::uint32_t maxPixels);

private:
  void countAtLevel(std::uint32_t& vertices, std::uint32_t& faces) const;
};
