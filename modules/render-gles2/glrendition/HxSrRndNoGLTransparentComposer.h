#pragma once

#include "HxSrRndNoGLDirectRenderBuffer.h"

#include <cstdint>

// Combines a frame rendered over black with the same frame rendered over white into a
// frame with a transparent background, written into the client's buffer in its own pixel
// layout: 1 RGB, 2 BGRA, 3 BGR, anything else RGBA; rows padded to `alignment` bytes.
// Both renders are RGBA, bottom row first, width x height x 4 bytes.
struct HxSrRndNoGLTransparentComposer
{
  static unsigned pixelBytes(unsigned layout) { return HxSrRndNoGLDirectRenderBuffer::pixelBytes(layout); }
  static std::uint64_t rowBytes(unsigned width, unsigned layout, unsigned alignment)
  {
    return HxSrRndNoGLDirectRenderBuffer::rowBytes(width, layout, alignment);
  }

  // `background` is the saved background colour, red in the low byte, alpha in the high.
  // False when the destination is too small for the frame.
  static bool compose(const std::uint8_t* black, const std::uint8_t* white, unsigned width, unsigned height,
                      unsigned layout, unsigned alignment, std::uint32_t background, std::uint8_t* destination,
                      std::uint64_t destinationBytes);
};
