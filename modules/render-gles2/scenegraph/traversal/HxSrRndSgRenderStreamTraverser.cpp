// The render-stream traverser's output words and the ordering traverser.
#include <algorithm>
#include <cstring>

#include "streams/HxSrRndSgRecords.h"
#include "traversal/HxSrRndSgTraverser.h"

namespace {
// Copies the bit pattern instead of converting the value: 1.0 becomes 0x3FF0000000000000, not 1.
uint64_t bitsOf(double v) {
  uint64_t w;
  std::memcpy(&w, &v, sizeof w);
  return w;
}
}  // namespace

// The output array is borrowed and must outlive the traverser and its copies. With a null array
// nothing is written and renders are answered with 0.
HxSrRndSgRenderStreamTraverser::HxSrRndSgRenderStreamTraverser(HxSrRndSgQuery* query,
                                                               HxSrRndSgTraverseFilter* filter, uint32_t mode,
                                                               HxSrRndSgTraverser* parent, const float* defDrawOrder,
                                                               std::vector<uint64_t>* output)
    : HxSrRndSgTraverserImpl(query, filter, mode, parent, defDrawOrder), m_output(output) {}

// The copy writes into the same array, so the words of a nested traversal land in the stream at
// the point where it runs. The default draw order is passed on only if this traverser injects one.
HxSrRndSgTraverser* HxSrRndSgRenderStreamTraverser::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                         HxSrRndSgTraverser* parent) const {
  const float order = defaultDrawOrder();
  auto* t = new HxSrRndSgRenderStreamTraverser(query, filter, traverseMode(), parent,
                                               (flags() & kInjectDrawOrder) ? &order : nullptr, m_output);
  t->addRef();
  return t;
}

// The reserved sizes go 16, 32, 64 and so on when starting from an empty array without capacity.
void HxSrRndSgRenderStreamTraverser::append(uint64_t word) {
  if (!m_output) return;
  // Grow to twice the length when full, so a steady scene stops allocating and the stream
  // of a large one (three words a product) is never more than half empty.
  if (m_output->size() == m_output->capacity()) m_output->reserve(std::max<size_t>(16, m_output->size() * 2));
  m_output->push_back(word);
}

// Two words: the record code, then the order as raw double bits.
void HxSrRndSgRenderStreamTraverser::injectDrawOrder(double order) {
  append(kDrawOrder);
  append(bitsOf(order));
}

// Has the same code and length as a single draw order. Only the second word, a marker in place of
// a number, tells the two apart.
void HxSrRndSgRenderStreamTraverser::injectMultiDrawOrder() {
  append(kDrawOrder);
  append(kMultiDrawOrderMarker);
}

// Writes 17 words, the code and then 16 values row by row. A null matrix is written as identity,
// so the record keeps its length and the matching pop stays valid.
void HxSrRndSgRenderStreamTraverser::injectXformPush(const HxGeMatrix3d* m) {
  append(kPushXform);
  const HxGeMatrix3d& matrix = m ? *m : HxGeMatrix3d::kIdentity;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) append(bitsOf(matrix(r, c)));
}

void HxSrRndSgRenderStreamTraverser::injectXformPop() { append(kPopXform); }

int HxSrRndSgRenderStreamTraverser::entranceImpl(HxSrRndSgRender* render) {
  if (!m_output) return 0;
  // The word is the address of the stream, not a copy of its contents, so the stream must live as
  // long as the words are used.
  append(reinterpret_cast<uint64_t>(render->m_stream));
  return 1;
}

HxSrRndSgTraverser* HxSrRndSgOrderingTraverser::copy(HxSrRndSgQuery* query, HxSrRndSgTraverseFilter* filter,
                                                     HxSrRndSgTraverser* parent) const {
  auto* t = new HxSrRndSgOrderingTraverser(query, filter, traverseMode(), m_target, parent);
  t->addRef();
  return t;
}

// Marks renders rather than writing words. The order of the tests matters: ordered renders and
// unions are dealt with here and never reach the target, which gets only the remaining ones.
int HxSrRndSgOrderingTraverser::entrance(HxSrRndSgRender* render) {
  if (render->isOrdered()) {
    render->m_renderFlags |= HxSrRndSgRender::kMarked;
    return 1;
  }
  if (render->isUnion()) {
    auto* u = static_cast<HxSrRndSgUnion*>(render);
    // A union passes the mark to its first member and is not marked itself; an empty one marks
    // nothing.
    if (u->m_firstMember) u->m_firstMember->m_renderFlags |= HxSrRndSgRender::kMarked;
    return 1;
  }
  if (m_target) return m_target->entrance(render);
  // Without a target to take it, a plain render is marked like an ordered one.
  render->m_renderFlags |= HxSrRndSgRender::kMarked;
  return 1;
}
