// Stream connections and the element access of multistreams.
#include "transitions/HxSrRndSgStreamConnection.h"

#include "transitions/HxSrRndSgStreamConnectionUtils.h"

// Counts references to a connection and reads the packed elements of a multistream. The thread
// that drops the last reference calls the detacher, if one is set; the connection may be gone
// afterwards.
void HxSrRndSgStreamConnection::release() {
  if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1 && m_detacher) m_detacher->detachStreamConnection(this);
}

uint32_t HxSrRndSgStreamConnection::computeNumStreamsByData(const HxSrRndSgTransitionStream* stream) {
  return stream ? HxSrRndSgStreamConnectionUtils::numberOfMultistreams(*stream) : 0;
}

uint32_t HxSrRndSgStreamConnection::streamType(uint32_t index) const {
  if (!isMulti()) return m_subStream;
  const uint64_t typeWord = m_transitionStream->data()[5 * (index / 4)];
  return HxSrRndSgStreamConnectionUtils::typeFromCode(uint16_t(typeWord >> (16 * (index % 4))));
}

HxSrRndSgTransitionStream* HxSrRndSgStreamConnection::stream(uint32_t index) const {
  // Each group of five words starts with a type word, hence the added 1: index 5 reads word 5 + 1
  // + 1 = 7.
  const uint64_t word = m_transitionStream->data()[5 * (index / 4) + index % 4 + 1];
  return reinterpret_cast<HxSrRndSgTransitionStream*>(word);
}

void hxSrRndSgReset(HxSrRndSgStreamConnection& c) {
  c.m_refCount.store(0, std::memory_order_relaxed);
  c.m_subStream = 0;
  c.m_numStreams = 0;
  c.m_detacher = nullptr;
  c.m_transitionStream = nullptr;
}
