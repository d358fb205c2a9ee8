#pragma once
// A metafile container as the scene graph sees it: its display flags are the stream
// flags, its attachment link heads the chain of expansion records (one per manager).

#include <cstdint>

#include "format/HxSrVisFlatMetafileContainer.h"

class HxSrRndSgExpand;

class HxSrRndSgStream : public HxSrVisMetafileContainer {
 public:
  enum StreamFlags : uint16_t {
    kVisible = 0x1,
    kHighlighted = 0x2,
    kUnbounded = 0x4,  // kept in the collector root, never in a spatial tree
    kBlockReference = 0x10,
    kPathMember = 0x20,  // drawn as a member of an exploded block reference
    kFadedSecondKind = 0x100,  // faded by the second fading kind
    kFaded = 0x200,
  };

  // Copies of a stream (the placed copies an exploded block draws) are streams too.
  HxBaseMetafileContainer* createMe() const override { return new HxSrRndSgStream(); }

  // The stream whose data this stream draws: itself, or for a transfer stream its source.
  HxSrRndSgStream* renderSource() { return static_cast<HxSrRndSgStream*>(selfRenderStream()); }

  HxSrRndSgExpand* firstExpand() const { return static_cast<HxSrRndSgExpand*>(attachments()); }
  void setFirstExpand(HxSrRndSgExpand* e) { setAttachments(e); }
  uint16_t streamFlags() const { return displayFlags(); }
};
