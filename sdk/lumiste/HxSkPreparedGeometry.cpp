#include "lumiste/HxSkPreparedGeometry.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PreparedRecord.h"
#include "lumiste/detail/Reporting.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace lumiste;

namespace {

// A record checked and packed as the store keeps it, in the node the store keeps it in.
std::unique_ptr<PreparedRecord> preparedOf(GeometryRecord&& record)
{
  auto prepared = std::make_unique<PreparedRecord>();
  prepared->node = RecordTable<GeometryRecord>::nodeOf(std::move(record));
  return prepared;
}

// What the store does to a record as it takes it, done beforehand.
std::unique_ptr<PreparedRecord> packed(GeometryRecord&& geometry)
{
  GeometryRecord record = checkedGeometry(std::move(geometry));
  poolShellPoints(record);
  return preparedOf(std::move(record));
}

} // namespace

HxSkPreparedGeometry HxSkPreparedGeometry::shell(const std::vector<HxGePoint3d>& vertices,
                                                 std::vector<std::int32_t> faces)
{
  GeometryRecord g = makeShell(vertices, {});
  g.faces = std::move(faces);
  return HxSkPreparedGeometry(packed(std::move(g)));
}

HxSkPreparedGeometry HxSkPreparedGeometry::shellOfTriangles(const double* coordinates, std::size_t pointCount,
                                                            const std::uint32_t* corners, std::size_t triangleCount)
{
  // The checks of a shell's record, on the corners as they are given: each names a point, as a
  // face list's 32-bit values can.
  const std::uint32_t highest = triangleCount == 0 ? 0 : *std::max_element(corners, corners + 3 * triangleCount);
  if (triangleCount > 0 && (highest >= pointCount || highest > std::uint32_t(std::numeric_limits<std::int32_t>::max())))
    fail(eHxSkInvalidInput);
  if (!std::all_of(coordinates, coordinates + 3 * pointCount, [](double v) { return std::isfinite(v); }))
    fail(eHxSkInvalidInput);
  // Pooled and compacted where they lie, as poolShellPoints would do to their copies.
  GeometryRecord g;
  g.type = GeometryType::Shell;
  g.points = PointArray::pooledOf(coordinates, pointCount);
  g.faces = FaceArray::ofTriangles(corners, triangleCount, highest);
  return HxSkPreparedGeometry(preparedOf(std::move(g)));
}

HxSkPreparedGeometry HxSkPreparedGeometry::polyline(const std::vector<HxGePoint3d>& points)
{
  return HxSkPreparedGeometry(packed(makePolyline(points)));
}

HxSkPreparedGeometry::HxSkPreparedGeometry() = default;
HxSkPreparedGeometry::HxSkPreparedGeometry(HxSkPreparedGeometry&& other) noexcept = default;
HxSkPreparedGeometry& HxSkPreparedGeometry::operator=(HxSkPreparedGeometry&& other) noexcept = default;
HxSkPreparedGeometry::~HxSkPreparedGeometry() = default;

bool HxSkPreparedGeometry::isEmpty() const
{
  return !m_record || m_record->node.empty();
}

HxSkPreparedGeometry::HxSkPreparedGeometry(std::unique_ptr<PreparedRecord> record) : m_record(std::move(record))
{}
