#pragma once
// What a geometric reader receives from the metafile playback. Answers of false stop
// the playback where noted.

#include <cstdint>

#include "format/HxSrVisMetaRecType.h"
#include "insertion/HxSrVisWrValueTypes.h"

class HxBaseMetafileContainer;
class HxSrVisTtfFontsCacheClient;

class HxSrVisMetafilePlaybackCallback {
 public:
  virtual bool metafilePlayMetafile(uint64_t id) = 0;
  virtual void metafilePushTransform(const HxGeMatrix3d& matrix) = 0;
  virtual void metafilePopTransform() = 0;
  virtual HxSrVisTtfFontsCacheClient* metafileTtfFontsCache() { return nullptr; }
  virtual void metafileProcessUserEntry(uint32_t size, const uint8_t* bytes) {}
  virtual void metafilePlayExtensionObject(uint64_t id) {}
  // False stops the playback.
  virtual bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer* container) {
    return true;
  }
  // Both points are the same point; false stops.
  virtual bool metafilePointProc(const HxGePoint3d* points) { return true; }
  // False means the call was not handled (the points then come one by one).
  virtual bool metafilePolyPointProc(const HxGePoint3d& point, const int64_t* marker) {
    return true;
  }
  virtual bool metafileLineProc(const HxGePoint3d* points) { return true; }
  virtual bool metafileTriangleProc(const HxGePoint3d* points) = 0;
  virtual bool metafileGeomVisibility(HxSrVisGeomType geomType) { return true; }

protected:
  ~HxSrVisMetafilePlaybackCallback() = default;
};
