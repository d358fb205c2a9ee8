#include "lumiste/HxSkPreparedGeometry.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/detail/PreparedRecord.h"

using namespace lumiste;

namespace {

// What the store does to a record as it takes it, done beforehand.
std::unique_ptr<PreparedRecord> packed(GeometryRecord&& geometry)
{
  GeometryRecord record = checkedGeometry(std::move(geometry));
  poolShellPoints(record);
  auto prepared = std::make_unique<PreparedRecord>();
  prepared->node = RecordTable<GeometryRecord>::nodeOf(std::move(record));
  return prepared;
}

} // namespace

HxSkPreparedGeometry HxSkPreparedGeometry::shell(const std::vector<HxGePoint3d>& vertices,
                                                 std::vector<std::int32_t> faces)
{
  GeometryRecord g = makeShell(vertices, {});
  g.faces = std::move(faces);
  return HxSkPreparedGeometry(packed(std::move(g)));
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
