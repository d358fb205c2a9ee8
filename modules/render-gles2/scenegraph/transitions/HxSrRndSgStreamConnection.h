#pragma once
// A stream connection: the rendering state in force where a stream begins or ends, as a
// shared transition stream and the kind of geometry that follows. A multistream
// connection (sub-stream 0, more than one stream) lists several streams with their kinds.

#include <atomic>
#include <cstdint>

#include "transitions/HxSrRndSgTransitionStream.h"

class HxSrRndSgStreamConnection {
 public:
  // Told when the last reference of a connection goes.
  class ConnectionDetachingClient {
   public:
    virtual ~ConnectionDetachingClient() = default;
    virtual void detachStreamConnection(HxSrRndSgStreamConnection* connection) = 0;
  };

  void addRef() { m_refCount.fetch_add(1, std::memory_order_relaxed); }
  // Drops one reference; the last one hands the connection to its detacher.
  void release();
  int32_t refCount() const { return m_refCount.load(std::memory_order_acquire); }
  bool isMulti() const { return m_numStreams > 1; }

  // Streams a multistream's data words describe.
  static uint32_t computeNumStreamsByData(const HxSrRndSgTransitionStream* stream);
  // The type (geometry kind, indexing, vertex arrays) of a single connection, or of
  // element index of a multistream.
  uint32_t streamType(uint32_t index = 0) const;
  // The transition stream of element index of a multistream.
  HxSrRndSgTransitionStream* stream(uint32_t index) const;

  std::atomic<int32_t> m_refCount{0};
  uint16_t m_subStream = 0;
  uint8_t m_numStreams = 0;
  ConnectionDetachingClient* m_detacher = nullptr;
  HxSrRndSgTransitionStream* m_transitionStream = nullptr;
};

void hxSrRndSgReset(HxSrRndSgStreamConnection& c);

// Equal connections (same transition stream, same sub-stream) share one object.
struct HxSrRndSgStreamConnectionHash {
  std::size_t operator()(const HxSrRndSgStreamConnection* c) const {
    return std::size_t(reinterpret_cast<uintptr_t>(c->m_transitionStream));
  }
  bool operator()(const HxSrRndSgStreamConnection* a, const HxSrRndSgStreamConnection* b) const {
    return a->m_transitionStream == b->m_transitionStream && a->m_subStream == b->m_subStream;
  }
};
