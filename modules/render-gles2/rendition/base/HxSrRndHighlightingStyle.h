#pragma once
// A highlighting style as the rendition caches it from the device's selection styles: one
// sub-style with the pass flags derived from it, and the render settings built for it.

#include <cstdint>
#include <vector>

#include "srvis/HxSrVisSelectionStyle.h"
#include "state/HxSrRndRenderSettings.h"

struct HxSrRndHighlightingStyle {
  enum PassFlags : uint32_t {
    kLinesHighlighted = 0x1, kLinesUnhighlighted = 0x2, kLinesNeedMore = 0x4, kFacesHighlighted = 0x8,
    kFacesUnhighlighted = 0x10, kFacesNeedMore = 0x20, kSecondPass = 0x40, kPartsDiffer = 0x80,
    kLinesFade = 0x100, kFacesFade = 0x200
  };
  HxSrVisSelectionStyle::SubStyle style;
  uint32_t passFlags = 0;
  uint32_t index = 0;
  HxSrRndRenderSettings::Ptr settings;
  // The settings `settings` were derived from.
  HxSrRndRenderSettings::Ptr settingsBase;
};

// The cached styles of one selection style index: the four sub-styles.
struct HxSrRndHighlightingStyleEntry {
  bool activated = false;
  HxSrRndHighlightingStyle styles[4];
};

// Records metafiles, with the state changes between them, into a display stream that a later
// pass plays again (highlighting second pass, list passes).
struct HxSrRndMultiPassRecorder {
  enum Flags : uint16_t {
    kHighlightBranch = 0x1, kVisibilityBranch = 0x2, kTransform = 0x4, kHighlighted = 0x8, kDrawOrder = 0x10,
    kFirstFading = 0x20, kSecondFading = 0x40, kDisplayBit4 = 0x80, kSelectionStyle = 0x100, kRecorderState = 0x1FF,
    // Bits of the owning pass.
    kHighlightingPass = 0x200, kSecondHighlightingPass = 0x400, kListPass = 0x400, kSecondPair = 0x800,
    kPresentingList = 0x1000
  };
  uint16_t flags = 0;
  uint32_t selectionStyle = 0;
  double transform[16] = {};
  uint64_t highlightBranch = 0;
  uint64_t visibilityBranch = 0;
  std::vector<uint64_t> displayStream;
  uint16_t listPassMask = 0;

  void clearRecording() {
    displayStream.clear();
    flags = uint16_t(flags & ~kRecorderState);
  }
};
