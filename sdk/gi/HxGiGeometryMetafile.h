#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "gi/HxCmEntityColor.h"
#include "gi/HxCmTransparency.h"
#include "gi/HxGiConveyorGeometry.h"
#include "kit/HxRxClass.h"
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"

class HxGiConveyorContext;

// A recording of what reached a conveyor stage, played back in the order it came into any
// conveyor geometry. Besides the primitives it records, a client may add records of its
// own, which play with the conveyor context of the replay.
class HxGiGeometryMetafile : public HxRxObject
{
  HX_DECLARE_MEMBERS(HxGiGeometryMetafile);

public:
  // One record of the chain; the metafile owns it once added.
  class Record
  {
  public:
    virtual ~Record();
    virtual void play(HxGiConveyorGeometry& destination, HxGiConveyorContext* pContext) const = 0;
    // The memory the record takes, in bytes.
    virtual std::size_t recordSize() const = 0;

  private:
    friend class HxGiGeometryMetafile;
    Record* m_pNext = nullptr;
  };

  ~HxGiGeometryMetafile() override;

  void add(std::unique_ptr<Record> record);
  void clear();
  bool isEmpty() const { return m_pFirst == nullptr; }
  int numRecords() const { return m_count; }
  // The bytes the recording holds.
  uint64_t size() const;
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
  Record* m_pFirst = nullptr;
  Record* m_pLast = nullptr;
  int m_count = 0;
};

using HxGiGeometryMetafilePtr = HxSmartPtr<HxGiGeometryMetafile>;
