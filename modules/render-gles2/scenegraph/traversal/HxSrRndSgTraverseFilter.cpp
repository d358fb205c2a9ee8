// Filter decisions, clones and the ready-made filters.
#include "traversal/HxSrRndSgTraverseFilter.h"

#include "intersections/HxSrRndSgIntersectionsPerformer.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"

namespace {
// Only the masked bits are compared, so an expected bit outside the mask can never match. With
// onEquality false the result is reversed and a mismatch is the hit.
bool hits(uint32_t value, uint32_t mask, uint32_t expected, bool onEquality) {
  return ((value & mask) == expected) == onEquality;
}

// The addRef is the reference handed to the caller, who has to adopt or release it.
HxSrRndSgTraverseFilter* newFilter(uint32_t flags) {
  auto* f = new HxSrRndSgTraverseFilter();
  f->m_filterFlags = flags;
  f->addRef();
  return f;
}
}  // namespace

// The flag tests are joined by "or", and the first hit skips the rest. Without kDecideOnNoHit a
// hit settles the answer; with it, the lack of a hit does. If the tests settle nothing, the custom
// function answers, or the default when there is none. kInvert flips those two, but not an answer
// given by the tests.
int HxSrRndSgTraverseFilter::accept(const HxSrRndSgRender* render) const {
  const uint32_t f = m_filterFlags;
  bool hit = false;
  if ((f & kRenderTest) && hits(render->m_renderFlags, m_renderFlagsMask, m_renderFlagsValue, f & kRenderTestEqual))
    hit = true;
  if (!hit && (f & kStreamTest) && render->m_stream &&
      hits(render->m_stream->streamFlags(), m_streamFlagsMask, m_streamFlagsValue, f & kStreamTestEqual))
    hit = true;
  if (!hit && (f & kExpandTest)) {
    const HxSrRndSgExpand* expand = render->expand();
    if (hits(expand ? expand->m_flags : 0, m_expandFlagsMask, m_expandFlagsValue, f & kExpandTestEqual)) hit = true;
  }
  const bool decideNow = hit != bool(f & kDecideOnNoHit);
  if (decideNow) return (f & kTestsReject) ? 0 : 1;
  if (f & kCustomFunction) {
    // A null function counts as 0, which kInvert turns into 1.
    const int answer = m_function ? m_function(m_context, render) : 0;
    return (f & kInvert) ? (answer ? 0 : 1) : answer;
  }
  return bool(f & kDefaultAccept) != bool(f & kInvert) ? 1 : 0;
}

HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::cloneFilter(bool r, bool s, bool e, bool fn, bool d, bool c) const {
  HxSrRndSgTraverseFilter* out = newFilter(0);
  const uint32_t f = m_filterFlags;
  if (r) {
    out->m_renderFlagsValue = m_renderFlagsValue;
    out->m_renderFlagsMask = m_renderFlagsMask;
    // A non-zero mask switches the test on in the clone, whatever the source's own test bit says.
    out->m_filterFlags |= (m_renderFlagsMask ? uint32_t(kRenderTest) : 0) | (f & kRenderTestEqual);
  }
  if (s) {
    out->m_streamFlagsValue = m_streamFlagsValue;
    out->m_streamFlagsMask = m_streamFlagsMask;
    out->m_filterFlags |= (m_streamFlagsMask ? uint32_t(kStreamTest) : 0) | (f & kStreamTestEqual);
  }
  if (e) {
    out->m_expandFlagsValue = m_expandFlagsValue;
    out->m_expandFlagsMask = m_expandFlagsMask;
    out->m_filterFlags |= (m_expandFlagsMask ? uint32_t(kExpandTest) : 0) | (f & kExpandTestEqual);
  }
  if (fn) {
    out->m_function = m_function;
    out->m_context = m_context;
    // kDecideOnNoHit and kInvert travel with the function, so a clone made without it drops both,
    // even if the decision is copied.
    out->m_filterFlags |= (m_function ? uint32_t(kCustomFunction) : 0) | (f & (kDecideOnNoHit | kInvert));
  }
  if (d) out->m_filterFlags |= f & (kDefaultAccept | kTestsReject);
  // The child is shared with the source, not cloned.
  if (c) out->m_child = m_child;
  return out;
}

HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::cloneFilterRecursive(bool r, bool s, bool e, bool fn, bool d,
                                                                       bool c) const {
  // The child is left out here because the next step gives the clone its own copy of the chain
  // instead of a shared one.
  HxSrRndSgTraverseFilter* out = cloneFilter(r, s, e, fn, d, false);
  if (c && m_child)
    out->m_child = HxSrRndSgRef<HxSrRndSgTraverseFilter>::adopt(m_child->cloneFilterRecursive(r, s, e, fn, d, c));
  return out;
}

// With no test to hit, accept falls through to the default, which rejects because kDefaultAccept
// is clear.
HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::generateRejectionFilter() { return newFilter(kTestsReject); }

HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::generatePassThroughFilter() { return newFilter(kDefaultAccept); }

HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::generateAuxRendersFilter(bool only) {
  HxSrRndSgTraverseFilter* f = newFilter(kRenderTest | (only ? uint32_t(kRenderTestEqual) : 0));
  f->m_renderFlagsValue = HxSrRndSgRender::kUnordered;
  // kUnion is in the mask but not in the value, so an unordered union does not match.
  f->m_renderFlagsMask = HxSrRndSgRender::kUnordered | HxSrRndSgRender::kUnion;
  return f;
}

// The stream test hits on inequality. With kinds 0x6, stream flags 0x2 differ from 0x6 under the
// mask and pass at once; flags 0x7 give 0x6, so the function or the default rejection decides.
// With kinds 0 there is no test and every render goes that way.
HxSrRndSgTraverseFilter* HxSrRndSgTraverseFilter::generateIntersectionsFilter(uint16_t kinds, bool generate) {
  HxSrRndSgTraverseFilter* f =
      newFilter((kinds ? uint32_t(kStreamTest) : 0) | (generate ? uint32_t(kCustomFunction) : 0));
  f->m_streamFlagsValue = f->m_streamFlagsMask = kinds;
  if (generate) {
    f->m_function = sgGenerateIntersectionsFilterFunction;
    f->m_context = f;
  }
  return f;
}

int sgGenerateIntersectionsFilterFunction(void* context, const HxSrRndSgRender* render) {
  if (!render->m_intersections)
    sgGenerateIntersections(const_cast<HxSrRndSgRender*>(render), static_cast<HxSrRndSgTraverseFilter*>(context));
  return 1;
}
