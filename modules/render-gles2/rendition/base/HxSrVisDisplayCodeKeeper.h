#pragma once
// The control codes of a display stream (words below 16; a word of 16 or more is a metafile
// container's address) and the writing of the codes that take operands.

#include <cstdint>
#include <vector>

struct HxSrVisDisplayCodeKeeper
{
  enum DisplayCode : uint64_t
  {
    kCodeHighlightOn = 1,
    kCodeHighlightOff,
    kCodePushMatrix,
    kCodePopMatrix,
    kCodeFadeOn,
    kCodeFadeOff,
    kCodeHighlightBranch,
    kCodeVisibilityBranch,
    kCodeDrawOrder,
    kCodeExplodedOn,
    kCodeExplodedOff,
    kCodeSelectionStyle,
    kCodeSelectionId
  };
  static constexpr uint64_t kFirstMetafileWord = 16;

  // The number of words a control code takes, operands included.
  static uint32_t displayCodeLength(uint64_t code)
  {
    switch (code) {
    case kCodePushMatrix: return 17;
    case kCodeFadeOn:
    case kCodeFadeOff:
    case kCodeHighlightBranch:
    case kCodeVisibilityBranch:
    case kCodeDrawOrder:
    case kCodeSelectionStyle:
    case kCodeSelectionId: return 2;
    default: return 1;
    }
  }
  // A fading kind (1 or 2) switched on or off.
  static void pushFade(std::vector<uint64_t>& stream, uint64_t kind, bool on)
  {
    stream.insert(stream.end(), {on ? uint64_t(kCodeFadeOn) : uint64_t(kCodeFadeOff), kind});
  }
};
