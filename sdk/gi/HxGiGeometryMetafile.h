#pragma once

#include <cstdint>
#include <vector>

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "gi/HxGiConveyorGeometry.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGiConveyorContext;

// A recording of conveyor primitives, played back in the order they came into any
// conveyor geometry.
class HxGiGeometryMetafile : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGiGeometryMetafile);

public:
  void clear() { m_records.clear(); }
  bool isEmpty() const { return m_records.empty(); }
  int numRecords() const { return int(m_records.size()); }
  // The bytes the recording holds.
  uint64_t size() const;
  // Replays every record; `pContext` is the conveyor context of the replay (the traits in
  // force are the player's, not recorded here).
  void play(HxGiConveyorGeometry& destination, HxGiConveyorContext* pContext = nullptr) const;

  void recordPolyline(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                      const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker);
  void recordPolygon(int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                     const HxGeVector3d* pExtrusion);
  void recordPolypoint(int numPoints, const HxGePoint3d* points, const HxCmEntityColor* pColors,
                       const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                       const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize);

protected:
  HxGiGeometryMetafile() = default;

private:
  enum class Kind
  {
    kPolyline,
    kPolygon,
    kPolypoint
  };
  struct Record
  {
    Kind kind;
    std::vector<HxGePoint3d> points;
    bool hasNormal = false, hasExtrusion = false;
    HxGeVector3d normal, extrusion;
    int64_t marker = -1;
    // Per point, for point sets; empty when not given.
    std::vector<HxCmEntityColor> colors;
    std::vector<HxCmTransparency> transparencies;
    std::vector<HxGeVector3d> normals, extrusions;
    std::vector<int64_t> markers;
    int pointSize = 0;
  };
  Record& add(Kind kind, int numPoints, const HxGePoint3d* points, const HxGeVector3d* pNormal,
              const HxGeVector3d* pExtrusion);

  std::vector<Record> m_records;
};

using HxGiGeometryMetafilePtr = HxSmartPtr<HxGiGeometryMetafile>;
