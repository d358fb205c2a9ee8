#pragma once

#include <cstdint>

// How many vertices a frame issues between two fences, chosen once for a context. A software
// GL bins a frame's draws on the heap of this process, several times the vertices' size for a
// large model, until it rasterizes them: its fences are placed so that two steps of binning fit
// well inside the memory the process has left when the context first draws. A hardware GL
// keeps what it queues in the device's memory, and its draws go unfenced. The step stays as it
// was chosen for the context's life, whatever the frames draw later.
class HxSrRndNoGLWorkInFlight
{
public:
  // No fences at all.
  static constexpr std::uint64_t kUnbounded = ~std::uint64_t(0);
  // The smallest step: smaller ones wait on the rasterizer more often than they save.
  static constexpr std::uint64_t kSmallestStep = std::uint64_t(1) << 14;
  // What llvmpipe's binning holds per vertex in flight of a large model, rounded up: against
  // steps of 2^14, steps of 2^18 held 36 MiB more at the peak of a 2D view (about 70 bytes for
  // each vertex of the two steps), 11 MiB more at a shaded view's.
  static constexpr std::uint64_t kBinnedBytesPerVertex = 64;
  // The share of the headroom that the binning of the two steps in flight may take, and the
  // most it takes however large the headroom: the frame's share of a viewer's peak.
  static constexpr std::uint64_t kHeadroomShare = 16;
  static constexpr std::uint64_t kLargestBinning = std::uint64_t(32) << 20;

  // Whether GL_RENDERER names a renderer that draws on the processor.
  static bool isSoftware(const char* renderer);
  // The step for a context of that renderer, with that many bytes of memory left to the process.
  static std::uint64_t stepFor(const char* renderer, std::uint64_t headroom);
  // The bytes the process may still take: the least of the memory the system has available,
  // what its control group and its address-space limit leave it.
  static std::uint64_t measuredHeadroom();
};
