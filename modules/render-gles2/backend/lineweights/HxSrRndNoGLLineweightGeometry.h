#pragma once

#include <array>
#include <cstdint>
#include <vector>

// The geometry of thick lines that the GL rendition draws: packed and planar vertex records,
// the unit half circles of round caps, round-capped strips, and the batches of
// shader-expanded segment quads with their indices.
class HxSrRndNoGLLineweightGeometry
{
public:
  struct Vec3
  {
    float x = 0, y = 0, z = 0;
  };
  // The per-vertex attributes a line vertex may carry, in record order.
  struct Row
  {
    const char* attribute;
    unsigned arrayType; // metafile array type
    unsigned shaderAttrib;
    unsigned floats;
  };
  static constexpr unsigned kNumRows = 12;
  static const std::array<Row, kNumRows> g_lwVertexDataCompose;
  // Rows present in a vertex-data set, as a mask over the row indices.
  using RowMask = std::uint32_t;
  static unsigned recordSize(RowMask rows);

  // Appends one packed record: x, y, z, then the present rows' floats.
  static void packExtendedPoint(std::vector<float>& packed, const Vec3& point, RowMask rows,
                                const std::array<const float*, kNumRows>& data);
  // Converts n packed records into planar layout: all positions, then each present row.
  static void replicateExtendedPoints(std::vector<float>& planar, const std::vector<float>& packed, RowMask rows,
                                      unsigned n);

  // Point count of the half circles of a lineweight (3 to 14).
  static unsigned circlePoints(float lineweight);
  // The unit vectors of the half circles of each point count, each table built on first use.
  class CircleTables
  {
  public:
    const std::vector<Vec3>& circle(unsigned points);

  private:
    std::array<std::vector<Vec3>, 15> m_tables;
  };
  // Positions (x, y, z per vertex) of a triangle strip over a segment with round caps: d is the
  // direction scaled to half the lineweight, s the side vector of the same length.
  static std::vector<float> lineCapStrip(float lineweight, const Vec3& p0, const Vec3& p1, const Vec3& d, const Vec3& s,
                                         CircleTables& circles);

  // One draw of shader-expanded segments: planar positions, rows, directions and sprite
  // coordinates of eight vertices per segment, and 16-bit triangle indices.
  struct Batch
  {
    std::vector<float> positions;
    std::vector<float> rows;
    std::vector<float> directions;
    std::vector<float> spriteCoords;
    std::vector<std::uint16_t> indices;
    unsigned segments = 0;
  };
  static constexpr unsigned kMaxBatchRecords = 16382;
  // Splits the packed segment ends (two records per segment) into batches; caps only from a
  // lineweight of 2 on.
  static std::vector<Batch> buildExpandedBatches(const std::vector<float>& packed, RowMask rows, float lineweight);
};
