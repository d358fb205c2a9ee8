// The weights map: shared transition streams and connections, and the weight function.
#include "balancing/HxSrRndSgWeightsMap.h"

#include <algorithm>

#include "core/HxSrRndSgError.h"
#include "format/HxSrVisMetaRecType.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "selector/HxSrVisMetafileTraitsGrabber.h"
#include "transitions/HxSrRndSgStreamConnectionUtils.h"
#include "transitions/HxSrRndSgTransitionStreamCoding.h"

namespace {
constexpr uint32_t kExactModeFlag = 0x8;
constexpr float kMaxLoadFactor = 1.0f;
constexpr uint32_t kStripBits = 0x18;
constexpr uint32_t kLimitLineStrips = 0x10, kLimitTriangleStrips = 0x20;  // settings flags

// The states of one branch of the grabber's packager, with their pack flags.
std::vector<HxSrRndSgTraitsChainState> chainOf(const std::vector<HxSrVisWrPackager::Snapshot>& branch) {
  // The chain points at the states inside the branch and copies only the flags, so the branch must
  // outlive it.
  std::vector<HxSrRndSgTraitsChainState> chain;
  for (const auto& s : branch) chain.push_back({&s.state, s.lastPackFlags});
  return chain;
}

// Equal states share one registered transition stream, so chains compare by pointer.
bool sameStates(const std::vector<HxSrRndSgWeightsMap::AttachedState>& a,
                const std::vector<HxSrRndSgWeightsMap::AttachedState>& b) {
  // The pack flags must match as well as the stream, and branches of different lengths are
  // unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
    return x.stream == y.stream && x.word == y.word;
  });
}

// Takes this very item out of the set, not an equal one another owner registered.
template <class Set, class T>
void eraseExactly(Set& set, T* item) {
  auto it = set.find(item);
  if (it != set.end() && *it == item) set.erase(it);
}
}  // namespace

// Gives 0 for a word that is no line or triangle strip; attachStates takes that as a state to keep
// whatever the mask says.
uint32_t HxSrRndSgWeightsMap::stripMaskBit(uint32_t word) {
  if (!(word & kStripBits)) return 0;
  switch (HxSrVisWrPackFlagsSetter::family(word)) {
    case HxSrVisWrPackFlagsSetter::kLines: return kLineStrips;
    case HxSrVisWrPackFlagsSetter::kTriangles: return kTriangleStrips;
    default: return 0;
  }
}

void HxSrRndSgWeightsMap::updateStreamConnections(const HxSrRndSgStream* stream,
                                                  HxSrRndSgStreamConnections& connections) {
  if (!m_manager) hxSrRndSgFail(kSgMissingObject);
  HxSrVisMetafileWritersPool& pool = m_manager->metafileWritersPool();
  HxSrVisMetafileTraitsGrabber grabber(pool, m_manager->metafileDataPackOptions());
  HxSrVisMetafileWriter* writer = grabber.grab(stream);
  if (!writer) hxSrRndSgFail(kSgMissingObject);
  // Hands the writer back on every way out, a throw included. It is declared before the lock below
  // and so runs after the lock is released. The packager read further down belongs to this writer
  // and must not be used once it is back in the pool.
  struct GiveBack {
    HxSrVisMetafileWritersPool& pool;
    HxSrVisMetafileWriter* writer;
    ~GiveBack() { pool.give(writer); }
  } giveBack{pool, writer};

  // Statistics: seven batch counts, then seven largest counts, by draw primitive.
  const uint32_t* counts = grabber.statistics;
  const uint32_t* largest = grabber.statistics + 7;
  const HxSrRndSgSceneGraphGlobalSettings& settings = m_manager->globalSettings();
  uint32_t mask = 0;
  // Strip states are kept only if there are strips or loops at all, the settings flag is on and
  // the longest of both kinds is within the limit. With a limit of 100, a longest strip of 80 and
  // a longest loop of 120, the larger value 120 fails, the bit stays clear and attachStates leaves
  // the line strip states out.
  if (counts[kPrimLineStrip] + counts[kPrimLineLoop] && (settings.m_flags & kLimitLineStrips) &&
      std::max(largest[kPrimLineStrip], largest[kPrimLineLoop]) <= settings.m_limitA)
    mask |= kLineStrips;
  if (counts[kPrimTriangleStrip] + counts[kPrimTriangleFan] && (settings.m_flags & kLimitTriangleStrips) &&
      std::max(largest[kPrimTriangleStrip], largest[kPrimTriangleFan]) <= settings.m_limitB)
    mask |= kTriangleStrips;

  const HxSrVisWrPackager& packager = writer->packager();
  // Connections found in the map carry no reference until they are stored: finding and
  // storing them is one step for workers that release connections meanwhile.
  // Each state of either branch is coded once.
  HxSrVisAutoLock lock(m_connectionsLock);
  // The stored branch becomes the input connection and the current branch the output. Each list
  // holds one reference per stream, which must either go into connectStates or be given back.
  const std::vector<AttachedState> stored = attachStates(chainOf(packager.storedBranch), mask);
  const std::vector<AttachedState> current = attachStates(chainOf(packager.currentBranch), mask);
  HxSrRndSgStreamConnection* input = connectStates(stored);
  connections.setInput(input);
  if (sameStates(stored, current)) {
    // With equal branches each stream was attached twice, but one connection serves both ends.
    // connectStates used the references of the stored list, so those of the current list are given
    // back here; otherwise the streams would never reach a count of zero.
    for (const AttachedState& s : current) m_manager->detachTransitionStream(s.stream, true, false);
    connections.setOutput(input);
  } else {
    connections.setOutput(connectStates(current));
  }
}

// The function pointer starts at the shared stub and goes back to it on deletion, so it is never
// null and can be called without a test.
HxSrRndSgWeightsMap::HxSrRndSgWeightsMap() : m_function(&HxSrRndSgWeightFunctionDefStub::instance()) {
  m_plainStreams.max_load_factor(kMaxLoadFactor);
  m_multiStreams.max_load_factor(kMaxLoadFactor);
  m_connections.max_load_factor(kMaxLoadFactor);
}

HxSrRndSgWeightsMap::~HxSrRndSgWeightsMap() {
  deleteWeightFunction();
  for (auto* lock : {static_cast<HxSrVisMutexImpl*>(&m_streamsLock), static_cast<HxSrVisMutexImpl*>(&m_connectionsLock),
                     static_cast<HxSrVisMutexImpl*>(&m_writersLock)})
    lock->clear();
}

void HxSrRndSgWeightsMap::setMtContext(HxSrVisMtContext* context) {
  m_streamsLock.bind(context, 20);
  m_connectionsLock.bind(context, 21);
  m_writersLock.bind(context, 22);
}

void HxSrRndSgWeightsMap::deleteWeightFunction() {
  // The stub is a static object and must not be deleted.
  if (m_function != &HxSrRndSgWeightFunctionDefStub::instance()) delete m_function;
  m_function = &HxSrRndSgWeightFunctionDefStub::instance();
}

void HxSrRndSgWeightsMap::updateWeightFunction(const HxSrRndSgSceneGraphGlobalSettings& settings) {
  // The owner is taken before the early return, so a new manager is picked up even when the weight
  // function stays. Settings without an owner keep the manager known so far.
  m_manager = settings.m_owner ? settings.m_owner : m_manager;
  if (m_function->isValid(settings)) return;
  HxSrRndSgWeightFunction* made = nullptr;
  switch (settings.m_weightFunction) {
    case HxSrRndSgWeightFunction::kDisregard: made = new HxSrRndSgDisregardWeightFunctionDef(); break;
    case HxSrRndSgWeightFunction::kBinary: made = new HxSrRndSgBinaryWeightFunctionDef(); break;
    case HxSrRndSgWeightFunction::kExact:
      // Made before the current one goes, so that refused settings leave it working.
      made = new HxSrRndSgExactWeightFunctionDef(settings.m_weightThreshold, settings.m_weightThresholdScale,
                                                 (settings.m_flags & kExactModeFlag) != 0);
      break;
    case HxSrRndSgWeightFunction::kHeap: made = new HxSrRndSgHeapWeightFunctionDef(); break;
    default:
      // An unknown kind is accepted quietly while the stub is in place. If a real function was in
      // use, it is dropped for the stub first and the call then fails, so the map is left in a
      // usable state.
      if (m_function == &HxSrRndSgWeightFunctionDefStub::instance()) {
        m_kind = HxSrRndSgWeightFunction::kStub;
        return;
      }
      deleteWeightFunction();
      m_kind = HxSrRndSgWeightFunction::kStub;
      hxSrRndSgFail(kSgMissingObject);
  }
  // The old function is destroyed here. A weight graph keeps only a reference to its function, so
  // one built on the old function must not weigh anything after this point.
  deleteWeightFunction();
  m_function = made;
  m_kind = made->id();
}

// One static object stands for the empty chain in all maps, so two empty chains compare equal by
// pointer.
HxSrRndSgStreamConnection* HxSrRndSgWeightsMap::nullConnection() {
  static HxSrRndSgStreamConnection connection;
  return &connection;
}

// Asks the small bucket first and the full set only on a miss, then enters the hit in the bucket
// for the next search. The caller must hold m_streamsLock, and the result carries no new
// reference.
HxSrRndSgTransitionStream* HxSrRndSgWeightsMap::searchIn(const HxSrRndSgTransitionStream* key, bool multistream) {
  Bucket& bucket = multistream ? m_multiBucket : m_plainBucket;
  if (Bucket::Entry* e = bucket.probe(key)) return e->value;
  auto* k = const_cast<HxSrRndSgTransitionStream*>(key);
  HxSrRndSgTransitionStream* hit = nullptr;
  if (multistream) {
    auto it = m_multiStreams.find(k);
    if (it != m_multiStreams.end()) hit = *it;
  } else {
    auto it = m_plainStreams.find(k);
    if (it != m_plainStreams.end()) hit = *it;
  }
  if (hit) bucket.registerEntrance(hit);
  return hit;
}

HxSrRndSgTransitionStream* HxSrRndSgWeightsMap::searchTransitionStream(HxSrRndSgTransitionStreamWriter& writer,
                                                                     bool multistream) {
  const HxSrRndSgTransitionStream* view = writer.asStream();
  if (!view) return nullptr;
  HxSrRndSgTransitionStream* hit;
  {
    HxSrVisAutoLock lock(m_streamsLock);
    hit = searchIn(view, multistream);
    // The reference is added under the same lock under which releaseTransitionStream checks the
    // count, so a stream that was found cannot be taken out of the map before the caller holds it.
    if (hit) hit->addRef();
  }
  // The caller took references on the element streams of its copy; the hit holds its own.
  if (hit && multistream) releaseMultistreamElements(hit);
  return hit;
}

void HxSrRndSgWeightsMap::registerTransitionStream(HxSrRndSgTransitionStream* stream, bool multistream) {
  HxSrVisAutoLock lock(m_streamsLock);
  if (multistream) m_multiStreams.insert(stream);
  else m_plainStreams.insert(stream);
  (multistream ? m_multiBucket : m_plainBucket).registerEntrance(stream);
  // Counted before the lock is let go, so no other thread can find the new stream in the map while
  // its count lacks this reference.
  stream->addRef();
}

bool HxSrRndSgWeightsMap::releaseTransitionStream(HxSrRndSgTransitionStream* stream, bool multistream) {
  {
    HxSrVisAutoLock lock(m_streamsLock);
    // A search may have found the stream again after its last reference went: then it
    // lives on.
    if (stream->refCount() != 0) return false;
    (multistream ? m_multiBucket : m_plainBucket).remove(stream);
    // Only this very stream leaves the set; an equal one registered by another owner stays.
    if (multistream) eraseExactly(m_multiStreams, stream);
    else eraseExactly(m_plainStreams, stream);
  }
  // The elements are let go only once the multistream can no longer be found, so a search cannot
  // return one whose elements are already released. A result of true tells the caller that the
  // stream has left both bucket and set.
  if (multistream) releaseMultistreamElements(stream);
  return true;
}

// Gives back one reference for each element of the multistream, so an element that occurs twice is
// detached twice. Without a manager nothing is released.
void HxSrRndSgWeightsMap::releaseMultistreamElements(HxSrRndSgTransitionStream* stream) {
  if (!m_manager) return;
  HxSrRndSgStreamConnectionUtils::MultistreamIterator it(*stream);
  for (uint32_t i = 0, n = HxSrRndSgStreamConnectionUtils::numberOfMultistreams(*stream); i < n; ++i, it.next())
    m_manager->detachTransitionStream(it.getStream(), true, false);
}

HxSrRndSgStreamConnection* HxSrRndSgWeightsMap::searchStreamConnection(HxSrRndSgTransitionStream* stream,
                                                                     uint16_t value) {
  // A temporary connection serves as the search key; stream and value together identify an entry.
  HxSrRndSgStreamConnection key;
  key.m_transitionStream = stream;
  key.m_subStream = value;
  HxSrRndSgStreamConnection* found = nullptr;
  {
    HxSrVisAutoLock lock(m_connectionsLock);
    auto it = m_connections.find(&key);
    if (it != m_connections.end()) found = *it;
  }
  // A hit makes the caller's reference on the stream surplus, so it is given back. On a miss the
  // caller keeps it for the connection it is about to make. A value of 0 marks a multistream, in
  // line with what connectStates passes. The connection itself is returned without a new
  // reference.
  if (found && stream && m_manager) m_manager->detachTransitionStream(stream, true, value == 0);
  return found;
}

void HxSrRndSgWeightsMap::registerStreamConnection(HxSrRndSgStreamConnection* connection) {
  HxSrVisAutoLock lock(m_connectionsLock);
  m_connections.insert(connection);
}

bool HxSrRndSgWeightsMap::releaseStreamConnection(HxSrRndSgStreamConnection* connection) {
  HxSrVisAutoLock lock(m_connectionsLock);
  // Found again and taken by a search after its last reference went: it lives on.
  if (connection->refCount() != 0) return false;
  eraseExactly(m_connections, connection);
  return true;
}

HxSrRndSgStreamConnection* HxSrRndSgWeightsMap::computeConnection(const std::vector<HxSrRndSgTraitsChainState>& chain,
                                                                  uint32_t mask) {
  if (chain.empty() || !m_manager) return nullConnection();
  return connectStates(attachStates(chain, mask));
}

// Codes each state into a transition stream and keeps the order of the chain. Every returned entry
// carries a reference that the caller must pass on or detach. The result may be shorter than the
// chain, or empty, as masked strips and states that code to nothing are left out.
std::vector<HxSrRndSgWeightsMap::AttachedState> HxSrRndSgWeightsMap::attachStates(
    const std::vector<HxSrRndSgTraitsChainState>& chain, uint32_t mask) {
  std::vector<AttachedState> states;
  if (chain.empty() || !m_manager) return states;
  HxSrRndSgTsWritersPoolLocker stateWriter(*this);
  for (const HxSrRndSgTraitsChainState& item : chain) {
    const uint32_t strips = stripMaskBit(item.word);
    // A line strip with only the triangle bit in the mask is skipped; a word that is no strip has
    // strips == 0 and always passes.
    if (strips && !(strips & mask)) continue;
    HxSrRndSgTransitionStreamWriter& w = stateWriter.lock();
    // The locker hands out the same writer on each turn, so the previous state has to be wiped
    // first.
    w.clear();
    sgTraitsStateToTransitionStream(w, *item.traits);
    if (w.isEmpty()) continue;
    if (HxSrRndSgTransitionStream* stream = m_manager->attachTransitionStream(w, true, false))
      states.push_back({stream, item.word});
  }
  return states;
}

HxSrRndSgStreamConnection* HxSrRndSgWeightsMap::connectStates(const std::vector<AttachedState>& states) {
  if (states.empty() || !m_manager) return nullConnection();
  if (states.size() == 1) {
    // The mask 0xFFE7 clears the strip bits 0x18, so a strip and a plain batch of the same family
    // share a connection: 0x1A becomes 0x02. If nothing is left, as with 0x18, 32 is used instead,
    // because 0 is the value for multistreams.
    const uint16_t value = uint16_t(states.front().word & 0xFFE7);
    return m_manager->attachStreamConnection(states.front().stream, value ? value : 32);
  }
  // The multistream takes over the references on its elements.
  HxSrRndSgTsWritersPoolLocker multiWriter(*this);
  // Each call of lock() returns the same writer, so the elements are appended to one stream in
  // chain order.
  for (const AttachedState& s : states)
    HxSrRndSgStreamConnectionUtils::writeMultistreamElement(multiWriter.lock(), s.stream,
                                                            HxSrRndSgStreamConnectionUtils::codeFromType(s.word));
  HxSrRndSgTransitionStream* multi = m_manager->attachTransitionStream(multiWriter.lock(), true, true);
  return m_manager->attachStreamConnection(multi, 0);
}

// Takes a writer from the pool on the first call and returns that same one until unlock(). The
// pool's lock is held only while the entry is taken, not while the writer is in use.
HxSrRndSgTransitionStreamWriter& HxSrRndSgTsWritersPoolLocker::lock() {
  if (!m_entry) {
    HxSrVisAutoLock lock(m_map.m_writersLock);
    m_entry = m_map.m_writers.take();
  }
  return m_entry->writer;
}

void HxSrRndSgTsWritersPoolLocker::unlock() {
  // A second unlock() does nothing, so an entry cannot go back to the pool twice. References
  // obtained from lock() must not be used afterwards, as another thread may take the writer.
  if (!m_entry) return;
  HxSrVisAutoLock lock(m_map.m_writersLock);
  m_map.m_writers.give(m_entry);
  m_entry = nullptr;
}
