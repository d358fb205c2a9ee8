#pragma once
// What the base rendition asks of the metafile reader a derived (GL) rendition owns: play
// one container, take the fading amount, and the state the presentation reads.

#include <cstdint>

#include "kit/HxRxObject.h"

class HxSrVisMetafileContainer;
class HxColorConverterCallback;
struct HxSrRndHighlightingStyle;

class HxSrRndMetafileReaderIface
{
public:
  virtual ~HxSrRndMetafileReaderIface() = default;
  // Plays the container's records: `highlighted` when the metafile is highlighted by its own
  // flag or branch, `withMarkers` when branch markers (or parts taken out of a union) decide
  // what of it shows. A composite metafile played part by part names its part through the
  // rendition's single-metafile restriction.
  virtual void playMetafile(HxSrVisMetafileContainer* container, bool highlighted, bool withMarkers) = 0;
  virtual void setFadingAmount(bool fading, uint32_t amount) {}
  virtual void setSelectionStyle(uint32_t index) {}
  // The highlighting style in force (null: none); `keep` asks the reader to hold it.
  virtual void setHighlightingStyle(const HxSrRndHighlightingStyle* style, bool keep) {}
  // The state changes of a display stream, in stream order, between the metafiles.
  virtual void setHighlight(bool on) {}
  // Whether the reader draws highlighted now.
  virtual bool highlighted() const { return false; }
  // 16 doubles to push, or null to pop.
  virtual void setTransform(const double* matrix) {}
  virtual void setFade(int64_t kind, bool on) {}
  virtual void setBranch(uint32_t branchType, uint64_t branch) {}
  // The draw order, or null for the multiple draw order.
  virtual void setDrawOrder(const double* order) {}
  virtual void setExploded(bool on) {}
};

// The reader's state that the rendition reads and writes between metafiles.
struct HxSrRndReaderState
{
  enum DisplayFlags : uint16_t
  {
    kHighlighted = 0x1,
    kRasterImageContentsHighlight = 0x4,
    kExploded = 0x10,
    kRemovedUnionSubStreams = 0x20 // parts of the union being presented were taken out of it
  };
  enum DrawOrderMode : uint32_t
  {
    kNoDrawOrder = 0,
    kDrawOrderValue = 1,
    kMultiDrawOrder = 2
  };
  uint16_t displayFlags = 0;
  uint32_t selectionStyle = 0;
  const HxSrRndHighlightingStyle* highlightingStyle = nullptr;
  // The model transform in force, when there is one.
  bool hasTransform = false;
  double transform[16] = {};
  uint32_t drawOrderMode = kNoDrawOrder;
  double drawOrder = 0;
};
