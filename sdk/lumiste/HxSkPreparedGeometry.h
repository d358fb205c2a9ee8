#pragma once

#include "ge/HxGePoint3d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumiste {
struct PreparedRecord;
}

// A shell or polyline made ready for an entity away from any database: its record is built,
// checked, packed and given the memory the store keeps it in where it is prepared, so that
// HxSkEntity::appendPrepared only links it into the store. Preparing touches no database and may run on any thread,
// which lets an importer build its geometries on many threads and write them on one.
class HxSkPreparedGeometry
{
public:
  // The geometries appendShell and appendPolyline make of the same arguments; inconsistent
  // data raises HxSkError(eHxSkInvalidInput) here rather than when it is appended.
  static HxSkPreparedGeometry shell(const std::vector<HxGePoint3d>& vertices, std::vector<std::int32_t> faces);
  static HxSkPreparedGeometry polyline(const std::vector<HxGePoint3d>& points);
  // The shell that shell() makes of the points and of a face list of 3 and each triangle's
  // three corners, taken as a mesher keeps them: `pointCount` x, y, z triples of coordinates and
  // `triangleCount` triples of corners, with no list of points or of faces made in between.
  static HxSkPreparedGeometry shellOfTriangles(const double* coordinates, std::size_t pointCount,
                                               const std::uint32_t* corners, std::size_t triangleCount);

  HxSkPreparedGeometry();
  HxSkPreparedGeometry(HxSkPreparedGeometry&& other) noexcept;
  HxSkPreparedGeometry& operator=(HxSkPreparedGeometry&& other) noexcept;
  ~HxSkPreparedGeometry();

  // True once appended (or moved from): the geometry went to the store it was appended to.
  bool isEmpty() const;

private:
  friend class HxSkEntity;
  explicit HxSkPreparedGeometry(std::unique_ptr<lumiste::PreparedRecord> record);

  // Appending takes the record and leaves its holder, which goes with this object: a writer
  // that appends geometries prepared on other threads frees none of their memory.
  std::unique_ptr<lumiste::PreparedRecord> m_record;
};
