#include "gi/HxGiGeometryMetafile.h"

HX_CONS_DEFINE_MEMBERS(HxGiGeometryMetafile, HxRxObject)

namespace {
template <typename T>
std::vector<T> copied(const T* values, int count)
{
  return values && count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}

template <typename T>
const T* dataOrNull(const std::vector<T>& values)
{
  return values.empty() ? nullptr : values.data();
}
} // namespace

uint64_t HxGiGeometryMetafile::size() const
{
  uint64_t bytes = 0;
  for (const Record& r : m_records)
    bytes += sizeof(Record) + r.points.size() * sizeof(HxGePoint3d) + r.colors.size() * sizeof(HxCmEntityColor) +
             r.transparencies.size() * sizeof(HxCmTransparency) +
             (r.normals.size() + r.extrusions.size()) * sizeof(HxGeVector3d) + r.markers.size() * sizeof(int64_t);
  return bytes;
}

HxGiGeometryMetafile::Record& HxGiGeometryMetafile::add(Kind kind, int numPoints, const HxGePoint3d* points,
                                                        const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion)
{
  Record& r = m_records.emplace_back();
  r.kind = kind;
  r.points = copied(points, numPoints);
  if ((r.hasNormal = pNormal != nullptr))
    r.normal = *pNormal;
  if ((r.hasExtrusion = pExtrusion != nullptr))
    r.extrusion = *pExtrusion;
  return r;
}

void HxGiGeometryMetafile::recordPolyline(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                          const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  add(Kind::kPolyline, numPoints, points, pNormal, pExtrusion).marker = baseSubEntMarker;
}

void HxGiGeometryMetafile::recordPolygon(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                         const HxGeVector3d* pExtrusion)
{
  add(Kind::kPolygon, numPoints, points, pNormal, pExtrusion);
}

void HxGiGeometryMetafile::recordPolypoint(int numPoints, const HxGePoint3d* points, const HxCmEntityColor* pColors,
                                           const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                           const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers,
                                           int pointSize)
{
  Record& r = add(Kind::kPolypoint, numPoints, points, nullptr, nullptr);
  r.colors = copied(pColors, numPoints);
  r.transparencies = copied(pTransparency, numPoints);
  r.normals = copied(pNormals, numPoints);
  r.extrusions = copied(pExtrusions, numPoints);
  r.markers = copied(pSubEntMarkers, numPoints);
  r.pointSize = pointSize;
}

void HxGiGeometryMetafile::play(HxGiConveyorGeometry& destination, HxGiConveyorContext*) const
{
  for (const Record& r : m_records) {
    const int count = int(r.points.size());
    const HxGeVector3d* pNormal = r.hasNormal ? &r.normal : nullptr;
    const HxGeVector3d* pExtrusion = r.hasExtrusion ? &r.extrusion : nullptr;
    switch (r.kind) {
    case Kind::kPolyline: destination.polylineProc(count, r.points.data(), pNormal, pExtrusion, r.marker); break;
    case Kind::kPolygon: destination.polygonProc(count, r.points.data(), pNormal, pExtrusion); break;
    case Kind::kPolypoint:
      destination.polypointProc(count, r.points.data(), dataOrNull(r.colors), dataOrNull(r.transparencies),
                                dataOrNull(r.normals), dataOrNull(r.extrusions), dataOrNull(r.markers), r.pointSize);
      break;
    }
  }
}
