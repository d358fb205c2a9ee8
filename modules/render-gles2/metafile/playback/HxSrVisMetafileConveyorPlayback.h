#pragma once
// Feeds a display metafile into the vectorization conveyor: points and lines become
// polylines, triangles polygons, and point sets of a drawable that selects by itself
// one point-set call. Transforms, nested metafiles, user entries and selection markers
// go to an optional forward callback. While it plays, the conveyor's traits are set to
// always fill and to draw contours with fills; they are put back afterwards.

#include <cstdint>

#include "playback/HxSrVisMetafilePlayback.h"
#include "playback/HxSrVisMetafilePlaybackCallback.h"

class HxGiConveyorContext;
class HxGiConveyorGeometry;

class HxSrVisMetafileConveyorPlayback : public HxSrVisMetafilePlayback,
                                        public HxSrVisMetafilePlaybackCallback {
 public:
  HxSrVisMetafileConveyorPlayback() { setCallback(this); }

  void setForwardCallback(HxSrVisMetafilePlaybackCallback* forward) { m_forward = forward; }

  using HxSrVisMetafilePlayback::play;
  // The context may be null (nothing is then filtered by view or aborted); without a
  // geometry nothing plays and the answer is false.
  bool play(const HxBaseMetafileContainer* container, HxGiConveyorGeometry* geometry,
            HxGiConveyorContext* context, bool selection, bool highlight);

  bool canDrawablePerformSelectionItself(uint64_t* resumeMarker) override;
  uint64_t getCurrentSelectionMarker() override;

  bool metafilePlayMetafile(uint64_t id) override;
  void metafilePushTransform(const HxGeMatrix3d& matrix) override;
  void metafilePopTransform() override;
  HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() override;
  void metafileProcessUserEntry(uint32_t size, const uint8_t* bytes) override;
  void metafilePlayExtensionObject(uint64_t id) override;
  bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer* container) override;
  bool metafilePointProc(const HxGePoint3d* points) override;
  bool metafilePolyPointProc(const HxGePoint3d& point, const int64_t* marker) override;
  bool metafileLineProc(const HxGePoint3d* points) override;
  bool metafileTriangleProc(const HxGePoint3d* points) override;
  bool metafileGeomVisibility(HxSrVisGeomType geomType) override;

private:
  HxGiConveyorGeometry* m_geometry = nullptr;
  HxGiConveyorContext* m_context = nullptr;
  HxSrVisMetafilePlaybackCallback* m_forward = nullptr;
};
