#pragma once
// The manager's registry of shared rendering states: equal transition streams and equal
// stream connections are one object each, found through hash sets with a small LRU
// bucket in front, so that identical states compare by pointer. It also owns the weight
// function that scores the transition between two connections.

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "balancing/HxSrRndSgLRUBucket.h"
#include "balancing/HxSrRndSgWeightFunction.h"
#include "transitions/HxSrRndSgStreamConnection.h"
#include "transitions/HxSrRndSgStreamConnections.h"
#include "transitions/HxSrRndSgTransitionStreamWritersPool.h"
#include "writer/HxSrVisMutex.h"
#include "writer/HxSrVisWrTraitsState.h"

class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
class HxSrVisMtContext;
struct HxSrRndSgSceneGraphGlobalSettings;

// One state of a stream's traits chain and the pack flags of the geometry that follows
// it: primitive family in bits 0-2 (1 lines, 2 triangles), 0x8 strips, 0x10 loops or
// fans, 0x20 indexed, vertex arrays above.
struct HxSrRndSgTraitsChainState {
  const HxSrVisWrTraitsState* traits = nullptr;
  uint32_t word = 0;
};

struct HxSrRndSgTransitionStreamCmpPredicate {
  bool operator()(const HxSrRndSgTransitionStream* a, const HxSrRndSgTransitionStream* b) const {
    return a->compare(*b) == 0;
  }
};

class HxSrRndSgWeightsMap {
 public:
  using Bucket = HxSrRndSgLRUBucket<HxSrRndSgTransitionStream*, HxSrRndSgTransitionStreamCmpPredicate>;
  // Strip states count only for streams whose strips are short enough (mask bits).
  enum ConnectionMask : uint32_t { kLineStrips = 1, kTriangleStrips = 2 };
  // The mask bit a state's strips need, 0 for a state without strips.
  static uint32_t stripMaskBit(uint32_t word);

  HxSrRndSgWeightsMap();
  ~HxSrRndSgWeightsMap();
  HxSrRndSgWeightsMap(const HxSrRndSgWeightsMap&) = delete;
  HxSrRndSgWeightsMap& operator=(const HxSrRndSgWeightsMap&) = delete;

  void setMtContext(HxSrVisMtContext* context);
  // Keeps the function while it answers for the settings; otherwise makes the one they
  // name. A kind outside 0..3 throws kSgMissingObject (the stub stays when it was set),
  // an exact ratio over 0 throws kSgInvalidInput and keeps the current function.
  void updateWeightFunction(const HxSrRndSgSceneGraphGlobalSettings& settings);
  void deleteWeightFunction();
  const HxSrRndSgWeightFunction& weightFunction() const { return *m_function; }
  int32_t kind() const { return m_kind; }

  // The connection of a traits chain: one transition stream for one coded state, a
  // multistream for several; the null connection for none.
  HxSrRndSgStreamConnection* computeConnection(const std::vector<HxSrRndSgTraitsChainState>& chain, uint32_t mask);
  // A coded state of a chain: its registered transition stream, with one reference
  // for the caller, and its pack flags.
  struct AttachedState {
    HxSrRndSgTransitionStream* stream = nullptr;
    uint32_t word = 0;
  };
  // Codes the states of a chain that count under the mask, each once.
  std::vector<AttachedState> attachStates(const std::vector<HxSrRndSgTraitsChainState>& chain, uint32_t mask);
  // The connection of coded states; it takes over their references.
  HxSrRndSgStreamConnection* connectStates(const std::vector<AttachedState>& states);
  // Replays the stream to learn the states it expects and leaves, and gives the
  // connections their connections (one for both when they are the same state). A stream
  // that cannot be replayed throws kSgMissingObject.
  void updateStreamConnections(const HxSrRndSgStream* stream, HxSrRndSgStreamConnections& connections);

  // An equal registered stream with one more reference, or null.
  HxSrRndSgTransitionStream* searchTransitionStream(HxSrRndSgTransitionStreamWriter& writer, bool multistream);
  void registerTransitionStream(HxSrRndSgTransitionStream* stream, bool multistream);
  // False when the stream was taken again meanwhile and stays.
  bool releaseTransitionStream(HxSrRndSgTransitionStream* stream, bool multistream);
  // A registered connection of that stream and value; then the caller's reference on the
  // stream is dropped, since the connection already holds one.
  HxSrRndSgStreamConnection* searchStreamConnection(HxSrRndSgTransitionStream* stream, uint16_t value);
  void registerStreamConnection(HxSrRndSgStreamConnection* connection);
  // False when the connection was taken again meanwhile and stays.
  bool releaseStreamConnection(HxSrRndSgStreamConnection* connection);

  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2) const {
    return m_function->weight(c1, c2);
  }
  HxSrRndSgWeight weight(const HxSrRndSgStreamConnection* c1, const HxSrRndSgStreamConnection* c2,
                         HxSrRndSgTransitionStreamDiffCalc& calc) const {
    return m_function->weight(c1, c2, calc);
  }

  void setManager(HxSrRndSgSceneGraphGlobal* manager) { m_manager = manager; }
  // The connection of streams without state: no transition stream, never counted.
  static HxSrRndSgStreamConnection* nullConnection();

  const Bucket& bucket(bool multistream) const { return multistream ? m_multiBucket : m_plainBucket; }
  std::size_t numTransitionStreams(bool multistream) const {
    return multistream ? m_multiStreams.size() : m_plainStreams.size();
  }
  std::size_t numConnections() const { return m_connections.size(); }

 private:
  friend class HxSrRndSgTsWritersPoolLocker;
  void releaseMultistreamElements(HxSrRndSgTransitionStream* stream);
  HxSrRndSgTransitionStream* searchIn(const HxSrRndSgTransitionStream* key, bool multistream);

  HxSrRndSgSceneGraphGlobal* m_manager = nullptr;
  HxSrRndSgWeightFunction* m_function;
  int32_t m_kind = 0;
  Bucket m_plainBucket;
  Bucket m_multiBucket;
  std::unordered_set<HxSrRndSgTransitionStream*, HxSrRndSgTransitionStreamHash, HxSrRndSgTransitionStreamHash>
      m_plainStreams;
  std::unordered_set<HxSrRndSgTransitionStream*, HxSrRndSgTransitionStreamXorHash, HxSrRndSgTransitionStreamXorHash>
      m_multiStreams;
  std::unordered_set<HxSrRndSgStreamConnection*, HxSrRndSgStreamConnectionHash, HxSrRndSgStreamConnectionHash>
      m_connections;
  HxSrVisMutex<20> m_streamsLock;
  HxSrVisMutex<21> m_connectionsLock;
  HxSrVisMutex<22> m_writersLock;
  HxSrRndSgTransitionStreamWritersPool m_writers;
};

// Holds one writer of the map's writers pool, taken under the pool's lock.
class HxSrRndSgTsWritersPoolLocker {
 public:
  explicit HxSrRndSgTsWritersPoolLocker(HxSrRndSgWeightsMap& map) : m_map(map) {}
  ~HxSrRndSgTsWritersPoolLocker() { unlock(); }
  HxSrRndSgTsWritersPoolLocker(const HxSrRndSgTsWritersPoolLocker&) = delete;
  HxSrRndSgTsWritersPoolLocker& operator=(const HxSrRndSgTsWritersPoolLocker&) = delete;

  HxSrRndSgTransitionStreamWriter& lock();
  void unlock();

 private:
  HxSrRndSgWeightsMap& m_map;
  HxSrRndSgTransitionStreamWritersPool::ListEntry* m_entry = nullptr;
};
