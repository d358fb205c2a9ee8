/*
 * Records conveyor primitives as a singly linked chain of heap records and plays them back in the
 * order they were added. Each record method copies its arguments into a record object and appends
 * it through add, so the caller's arrays need not outlive the call. Playing walks the chain and
 * lets each record call the matching method of the destination, leaving the recording unchanged so
 * that it can be played again. The metafile owns its records and deletes them in clear, which the
 * destructor also uses.
 */
#include "gi/HxGiGeometryMetafile.h"

#include <vector>

HX_CONS_DEFINE_MEMBERS(HxGiGeometryMetafile, HxRxObject)

namespace {
// A null array or a count of zero or less gives an empty vector; otherwise the array must hold at
// least that many values.
template <typename T>
std::vector<T> copied(const T* values, int count)
{
  return values && count > 0 ? std::vector<T>(values, values + count) : std::vector<T>();
}

// The counterpart of copied: an array that was not given was stored empty and is handed on as null
// again, so the destination sees it as absent.
template <typename T>
const T* dataOrNull(const std::vector<T>& values)
{
  return values.empty() ? nullptr : values.data();
}

// Counts the elements in use, not the capacity the vector has reserved.
template <typename T>
std::size_t bytesOf(const std::vector<T>& values)
{
  return values.size() * sizeof(T);
}

// The points of a polyline or polygon with its normal and extrusion, when given.
class PointsRecord : public HxGiGeometryMetafile::Record
{
public:
  // The normal and extrusion are copied by value, with a flag for whether each was given, because
  // the caller's pointers may not outlive the call.
  PointsRecord(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion)
      : m_points(copied(points, numPoints)), m_hasNormal(pNormal != nullptr), m_hasExtrusion(pExtrusion != nullptr)
  {
    if (pNormal)
      m_normal = *pNormal;
    if (pExtrusion)
      m_extrusion = *pExtrusion;
  }
  std::size_t recordSize() const override { return sizeof(*this) + bytesOf(m_points); }

protected:
  // Taken from the stored points, so a record made from null points or a negative count plays with
  // a count of 0.
  int count() const { return int(m_points.size()); }
  const HxGePoint3d* points() const { return m_points.data(); }
  // Points into the record itself, so it holds only while the record lives; null when none was
  // given, whatever the member contains.
  const HxGeVector3d* normal() const { return m_hasNormal ? &m_normal : nullptr; }
  const HxGeVector3d* extrusion() const { return m_hasExtrusion ? &m_extrusion : nullptr; }

private:
  std::vector<HxGePoint3d> m_points;
  bool m_hasNormal, m_hasExtrusion;
  HxGeVector3d m_normal, m_extrusion;
};

class PolylineRecord : public PointsRecord
{
public:
  PolylineRecord(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal, const HxGeVector3d* pExtrusion,
                 int64_t marker)
      : PointsRecord(numPoints, points, pNormal, pExtrusion), m_marker(marker)
  {}
  void play(HxGiConveyorGeometry& destination, HxGiConveyorContext*) const override
  {
    destination.polylineProc(count(), points(), normal(), extrusion(), m_marker);
  }

private:
  // Kept as given, including the -1 that stands for no marker.
  int64_t m_marker;
};

class PolygonRecord : public PointsRecord
{
public:
  using PointsRecord::PointsRecord;
  void play(HxGiConveyorGeometry& destination, HxGiConveyorContext*) const override
  {
    destination.polygonProc(count(), points(), normal(), extrusion());
  }
};

// A point set with whichever per-point arrays were given.
class PolypointRecord : public HxGiGeometryMetafile::Record
{
public:
  // Every array that is given must hold numPoints values, since each is copied with that same
  // count. With 3 points, markers and no colours, three markers are stored and the colours stay
  // empty, to be played as null.
  PolypointRecord(int numPoints, const HxGePoint3d* points, const HxCmEntityColor* pColors,
                  const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals, const HxGeVector3d* pExtrusions,
                  const int64_t* pSubEntMarkers, int pointSize)
      : m_points(copied(points, numPoints)),
        m_colors(copied(pColors, numPoints)),
        m_transparencies(copied(pTransparency, numPoints)),
        m_normals(copied(pNormals, numPoints)),
        m_extrusions(copied(pExtrusions, numPoints)),
        m_markers(copied(pSubEntMarkers, numPoints)),
        m_pointSize(pointSize)
  {}
  void play(HxGiConveyorGeometry& destination, HxGiConveyorContext*) const override
  {
    destination.polypointProc(int(m_points.size()), m_points.data(), dataOrNull(m_colors), dataOrNull(m_transparencies),
                              dataOrNull(m_normals), dataOrNull(m_extrusions), dataOrNull(m_markers), m_pointSize);
  }
  std::size_t recordSize() const override
  {
    // The object itself plus the heap contents of its vectors; arrays that were not given add
    // nothing.
    return sizeof(*this) + bytesOf(m_points) + bytesOf(m_colors) + bytesOf(m_transparencies) + bytesOf(m_normals) +
           bytesOf(m_extrusions) + bytesOf(m_markers);
  }

private:
  std::vector<HxGePoint3d> m_points;
  std::vector<HxCmEntityColor> m_colors;
  std::vector<HxCmTransparency> m_transparencies;
  std::vector<HxGeVector3d> m_normals, m_extrusions;
  std::vector<int64_t> m_markers;
  int m_pointSize;
};
} // namespace

HxGiGeometryMetafile::Record::~Record() = default;

// The chain is linked by raw pointers, so nothing else would free the records.
HxGiGeometryMetafile::~HxGiGeometryMetafile()
{
  clear();
}

void HxGiGeometryMetafile::add(std::unique_ptr<Record> record)
{
  // From here the chain owns the record; a null one is ignored and leaves the count alone.
  Record* pRecord = record.release();
  if (!pRecord)
    return;
  // Appending at the tail keeps the playing order without walking the chain. The first record
  // becomes both head and tail.
  if (m_pLast)
    m_pLast->m_pNext = pRecord;
  else
    m_pFirst = pRecord;
  m_pLast = pRecord;
  ++m_count;
}

void HxGiGeometryMetafile::clear()
{
  for (Record* pRecord = m_pFirst; pRecord;) {
    // The link is read before the delete, as it lives in the record being freed.
    Record* pNext = pRecord->m_pNext;
    delete pRecord;
    pRecord = pNext;
  }
  // Resetting both ends and the count leaves an empty metafile that can record again.
  m_pFirst = m_pLast = nullptr;
  m_count = 0;
}

uint64_t HxGiGeometryMetafile::size() const
{
  // Summed anew on each call, so the cost grows with the number of records.
  uint64_t bytes = 0;
  for (const Record* pRecord = m_pFirst; pRecord; pRecord = pRecord->m_pNext)
    bytes += pRecord->recordSize();
  return bytes;
}

void HxGiGeometryMetafile::play(HxGiConveyorGeometry& destination, HxGiConveyorContext* pContext) const
{
  // The context is passed to each record as it came and may be null; the three built-in kinds
  // ignore it, but a client's own record must allow for that.
  for (const Record* pRecord = m_pFirst; pRecord; pRecord = pRecord->m_pNext)
    pRecord->play(destination, pContext);
}

void HxGiGeometryMetafile::recordPolyline(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                          const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker)
{
  add(std::make_unique<PolylineRecord>(numPoints, points, pNormal, pExtrusion, baseSubEntMarker));
}

void HxGiGeometryMetafile::recordPolygon(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                                         const HxGeVector3d* pExtrusion)
{
  add(std::make_unique<PolygonRecord>(numPoints, points, pNormal, pExtrusion));
}

void HxGiGeometryMetafile::recordPolypoint(int numPoints, const HxGePoint3d* points, const HxCmEntityColor* pColors,
                                           const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                                           const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers,
                                           int pointSize)
{
  add(std::make_unique<PolypointRecord>(numPoints, points, pColors, pTransparency, pNormals, pExtrusions,
                                        pSubEntMarkers, pointSize));
}
