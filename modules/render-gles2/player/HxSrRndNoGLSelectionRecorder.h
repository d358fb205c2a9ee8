#pragma once

#include <cstdint>

class HxSrRndNoGLSelectionArrays;

// What the reader reports while it plays the selection pass: the objects met (ids,
// metafiles, markers, draws) in playing order, each draw's entry becoming the colour of what
// it draws. Installed on the reader only for that pass.
class HxSrRndNoGLSelectionRecorder
{
public:
  enum Kind : std::uint32_t
  {
    kNothing = 0,
    kExplicitId = 1,
    kMetafile = 2,
    kMarker = 3,
    kMarkerArray = 4,
    kMetafileMarkerArray = 5,
    kDraw = 6,
    kMetafileMarker = 7,
  };

  // The value of a marker array's entry once the array is disabled: it names no array.
  static constexpr std::uint64_t kArrayEnded = ~std::uint64_t(0);

  virtual void selectionObject(Kind kind, std::uint64_t value) = 0;
  // Appends a draw entry starting at `first` and makes its index the colour of the draws
  // that follow.
  virtual void selectionDraw(std::uint64_t first) = 0;
  // The primitive-number arrays, or null when the pass does not number primitives.
  virtual HxSrRndNoGLSelectionArrays* selectionArrays() = 0;

protected:
  ~HxSrRndNoGLSelectionRecorder() = default;
};
