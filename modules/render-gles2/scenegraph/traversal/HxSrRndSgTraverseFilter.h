#pragma once
// A small shared predicate over renders: up to three masked flag tests (render, stream,
// expansion), an optional custom function and a default decision; filters chain.

#include <cstdint>

#include "core/HxSrRndSgAbstractObject.h"

struct HxSrRndSgRender;

class HxSrRndSgTraverseFilter : public HxSrRndSgAbstractObject {
 public:
  enum Flags : uint32_t {
    kRenderTest = 0x1,
    kRenderTestEqual = 0x2,
    kStreamTest = 0x4,
    kStreamTestEqual = 0x8,
    kExpandTest = 0x10,
    kExpandTestEqual = 0x20,
    kCustomFunction = 0x40,
    kDecideOnNoHit = 0x80,
    kDefaultAccept = 0x100,
    kTestsReject = 0x200,
    kInvert = 0x400,
  };
  using Function = int (*)(void* context, const HxSrRndSgRender* render);

  // 1 lets the render pass, 0 skips it.
  int accept(const HxSrRndSgRender* render) const;
  // A new filter with one reference, copying the parts named by the flags.
  HxSrRndSgTraverseFilter* cloneFilter(bool renderTest, bool streamTest, bool expandTest, bool function,
                                       bool decision, bool child) const;
  HxSrRndSgTraverseFilter* cloneFilterRecursive(bool renderTest, bool streamTest, bool expandTest, bool function,
                                                bool decision, bool child) const;

  static HxSrRndSgTraverseFilter* generateRejectionFilter();
  static HxSrRndSgTraverseFilter* generatePassThroughFilter();
  // only false: rejects exactly the auxiliary renders (unordered, not unions); only
  // true: accepts only them.
  static HxSrRndSgTraverseFilter* generateAuxRendersFilter(bool only);
  // Renders whose stream flags lack one of the kinds pass; one that carries them all
  // passes after its intersections were queued (generate) or is rejected (no generate).
  static HxSrRndSgTraverseFilter* generateIntersectionsFilter(uint16_t kinds, bool generate);

  uint16_t m_renderFlagsValue = 0, m_renderFlagsMask = 0;
  uint16_t m_streamFlagsValue = 0, m_streamFlagsMask = 0;
  uint32_t m_expandFlagsValue = 0, m_expandFlagsMask = 0;
  uint32_t m_filterFlags = 0;
  Function m_function = nullptr;
  void* m_context = nullptr;
  HxSrRndSgRef<HxSrRndSgTraverseFilter> m_child;
};

// The custom function of an intersections filter (the filter is its context): queues the
// intersections of a render that has none yet, and lets it pass.
int sgGenerateIntersectionsFilterFunction(void* context, const HxSrRndSgRender* render);
