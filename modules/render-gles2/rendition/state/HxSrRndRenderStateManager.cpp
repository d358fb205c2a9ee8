// The render-state stack: layered pushes and pops, pass substitution, effect passes and the
// recycling of states.
#include "state/HxSrRndRenderStateManager.h"

#include <utility>

namespace {
// These are bit numbers for option(), not masks. The state flags of the same names have other
// values: width override is option 29 here but flag 0x2 in a state, so the flags are written with
// their class name.
enum Option : uint32_t { kWidthOverride = 29, kLinetypeOverride = 30, kLinestyleOverride = 31, kDrawFX = 38 };

// The walk starts at the first by-object pass, so settings that are themselves the target do not
// count as reachable.
bool reachableByObject(const HxSrRndRenderSettings& from, const HxSrRndRenderSettings* target) {
  for (const HxSrRndRenderSettings* pass = from.nextPass(HxSrRndRenderSettings::kMultiPassByObject).get(); pass;
       pass = pass->nextPass(HxSrRndRenderSettings::kMultiPassByObject).get())
    if (pass == target) return true;
  return false;
}

// The owner must have a pass of this type, because its settings are dereferenced; pushPass checks
// that first. The transition may be null, in which case pushRenderState computes one.
HxSrRndRenderState passState(const HxSrRndRenderSettings& owner, uint32_t type, uint16_t layer) {
  HxSrRndRenderState state;
  state.settings = owner.nextPass(type);
  state.transition = owner.differentialTransition(type);
  state.renderMode.setFrom(state.settings->renderMode());
  state.layer = layer;
  state.passId = state.settings->passId();
  return state;
}
}  // namespace

void HxSrVisRenderMode::setFrom(int32_t mode) {
  // Columns follow the order is3d, hiddenLine, edges, shaded, flat; mode 2, for instance, sets the
  // first three and clears the last two.
  static const uint8_t kModes[7][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 0, 0, 1, 1},
                                       {1, 0, 0, 1, 0}, {1, 0, 1, 1, 1}, {1, 0, 1, 1, 0}};
  // Guards the table index, since a mode loaded from a stream can be any 32-bit number.
  if (mode < 0 || mode > 6) return;
  const uint8_t* m = kModes[mode];
  is3d = m[0], hiddenLine = m[1], edges = m[2], shaded = m[3], flat = m[4];
}

// Unrolling only moves states to the free list and applies no transition, so it makes no virtual
// call after the deriving part is gone. The allocator's destructor then deletes that list.
HxSrRndRenderStateManager::~HxSrRndRenderStateManager() {
  // States still pushed when the manager goes (a pass left unfinished) are ours to free too.
  unrollRenderStates();
}

// On an empty stack the base also becomes the top, so the first push links to it; a stack that
// already has a top keeps it.
void HxSrRndRenderStateManager::setBase(HxSrRndRenderState* base) {
  m_base = base;
  if (!m_top) m_top = base;
}

size_t HxSrRndRenderStateManager::RenderStateAllocator::size() const {
  size_t count = 0;
  for (HxSrRndRenderState* state = m_free; state; state = state->next) ++count;
  return count;
}

void HxSrRndRenderStateManager::RenderStateAllocator::freeCache() {
  while (m_free) delete std::exchange(m_free, m_free->next);
}

// A cleared state needs settings again before it is pushed, because pushRenderState dereferences
// them.
void HxSrRndRenderState::clearRenderState() {
  renderMode = HxSrVisRenderMode();
  settings.reset();
  transition.reset();
  flags = 0;
  layer = 0;
}

HxSrRndRenderState* HxSrRndRenderStateManager::RenderStateAllocator::getNext(HxSrRndRenderState* prev,
                                                                             const HxSrRndRenderState* source) {
  HxSrRndRenderState* state = m_free ? std::exchange(m_free, m_free->next) : new HxSrRndRenderState();
  state->skipCounter = 0;
  state->next = prev;
  // Layer and flags start from the state below. A source then replaces the layer but not the
  // flags, and pushRenderState rebuilds all flag bits except kAllocated.
  if (prev) {
    state->layer = prev->layer;
    state->flags = prev->flags;
  }
  if (source) {
    state->renderMode = source->renderMode;
    state->settings = source->settings;
    state->transition = source->transition;
    state->layer = source->layer;
    state->passId = source->passId;
  }
  state->flags |= HxSrRndRenderState::kAllocated;
  return state;
}

void HxSrRndRenderStateManager::RenderStateAllocator::freeCurrent(HxSrRndRenderState* state,
                                                                  HxSrRndRenderState*& next) {
  // Read before the link is reused for the free list. The manager passes m_top as this reference,
  // so the assignment is also what takes the state off the stack.
  next = state->next;
  if (!(state->flags & HxSrRndRenderState::kAllocated)) return;
  // Swapping in the shared null settings keeps a recycled state from holding the last pass's
  // settings alive.
  state->settings = hxSrRndNullRenderSettings();
  state->transition.reset();
  state->next = m_free;
  m_free = state;
}

// Searches from the top down and may return the base, unlike pushedAtOrBelow, which stops before
// it so that a pop cannot remove the base.
HxSrRndRenderState* HxSrRndRenderStateManager::highestAtOrBelow(Layer layer) const {
  for (HxSrRndRenderState* state = current(); state; state = state->next)
    if (state->layer <= layer) return state;
  return nullptr;
}

HxSrRndRenderState* HxSrRndRenderStateManager::pushedAtOrBelow(Layer layer) const {
  for (HxSrRndRenderState* state = m_top; state && state != m_base; state = state->next)
    if (state->layer <= layer) return state;
  return nullptr;
}

bool HxSrRndRenderStateManager::pushRenderState(const HxSrRndRenderState* source) {
  if (!source) return popRenderState(current() ? current()->layer : 0);
  HxSrRndRenderSettings::Ptr substitute;
  bool substituteByObject = false;
  // Pass id 0 marks an ordinary state. Above a state with a pass id, it is replaced by the pass
  // with that same id from its own settings.
  if (source->passId == 0) {
    HxSrRndRenderState* below = highestAtOrBelow(source->layer);
    if (below && below->passId) {
      substitute = source->settings->searchPassId(below->passId, source->settings, 0xffff, true);
      if (!substitute) {
        // The skipped push is counted on the state below so that its matching pop is absorbed
        // there and does not remove a real state.
        ++below->skipCounter;
        return false;
      }
      substituteByObject = reachableByObject(*source->settings, substitute.get());
    }
  }

  HxSrRndRenderState* under = highestAtOrBelow(source->layer);
  HxSrRndRenderState* chain = nullptr;
  HxSrRndRenderSettings::Ptr underSettings;
  HxSrRndRenderState* state = nullptr;
  // Pushing the top state itself refreshes it in place, and the stack does not grow.
  if (source == m_top && m_top) {
    state = m_top;
  } else {
    // States of higher layers are undone and set aside while the new one goes in: pushing layer 3
    // onto layers 5, 3, 0 (top first) ends as 5, 3, 3, 0.
    if (under != m_top) {
      underSettings = under ? under->settings : nullptr;
      chain = detachLayerTail(under);
    }
    state = m_allocator.getNext(m_top, source);
    m_top = state;
  }
  if (substitute) {
    // The source's transition belonged to the replaced settings, so it is dropped and computed
    // afresh below.
    state->transition.reset();
    state->settings = substitute;
    state->renderMode.setFrom(substitute->renderMode());
    state->passId = substitute->passId();
  }
  if (!state->transition) state->transition = computeDifferentialTransition(state->next, state);
  if (state->transition) applyDifferentialTransition(state->transition, true);

  const HxSrRndRenderSettings& settings = *state->settings;
  // The mask 0x3E covers the three overrides and both by-object bits, which may be inherited from
  // the state below. kAllocated must survive, or the state could not be recycled.
  uint16_t flags = uint16_t(state->flags & ~0x3E);
  if (settings.option(kWidthOverride)) flags |= HxSrRndRenderState::kWidthOverride;
  if (settings.option(kLinetypeOverride)) flags |= HxSrRndRenderState::kLinetypeOverride;
  if (settings.option(kLinestyleOverride)) flags |= HxSrRndRenderState::kLinestyleOverride;
  HxSrRndRenderState* below = state->next;
  bool byObject = substituteByObject ||
                  (below && state->passId && (below->flags & HxSrRndRenderState::kByObjectMultiPass)) ||
                  settings.nextPass(HxSrRndRenderSettings::kMultiPassByObject);
  if (byObject) flags |= HxSrRndRenderState::kByObjectMultiPass | HxSrRndRenderState::kByObjectApproved;
  state->flags = flags;

  // The effect pass runs on entering a pass, not between neighbours of the same one: id 7 over id
  // 0 runs it, id 7 over id 7 does not. Pass id 0 runs it each time.
  if (settings.nextPass(HxSrRndRenderSettings::kMultiPassFXOnPush) &&
      (!below || state->passId == 0 || state->passId != below->passId))
    renderFX(state, HxSrRndRenderSettings::kMultiPassFXOnPush, true);
  if (settings.option(kDrawFX)) renderCurrentFX();
  // Called before the higher layers return, while m_top is still the state just pushed.
  if (m_callback) m_callback->renderStateUpdated(m_top);
  if (chain) attachLayerTail(underSettings, chain);
  return true;
}

// The local state may go out of scope because the push copies it. A null result means either a
// skipped push or a state without a transition.
HxSrRndRenderSettings::TransitionPtr HxSrRndRenderStateManager::pushRenderState(
    const HxSrRndRenderSettings::Ptr& settings, const HxSrRndRenderSettings::TransitionPtr& transition, Layer layer) {
  HxSrRndRenderState state;
  state.settings = settings ? settings : hxSrRndNullRenderSettings();
  state.transition = transition;
  state.renderMode.setFrom(state.settings->renderMode());
  state.layer = layer;
  state.passId = state.settings->passId();
  if (!pushRenderState(&state)) return nullptr;
  HxSrRndRenderState* pushed = highestAtOrBelow(layer);
  return pushed ? pushed->transition : nullptr;
}

bool HxSrRndRenderStateManager::pushPass(const HxSrRndRenderSettings::Ptr& owner, uint32_t type, Layer layer) {
  if (!owner || !owner->nextPass(type)) return false;
  // Noted before the push: a transition the owner already holds is reused and not stored again.
  bool cached = bool(owner->differentialTransition(type));
  HxSrRndRenderState state = passState(*owner, type, layer);
  bool pushed = pushRenderState(&state);
  if (pushed && !cached)
    if (HxSrRndRenderState* at = highestAtOrBelow(layer)) owner->setDifferentialTransition(type, at->transition);
  return pushed;
}

bool HxSrRndRenderStateManager::pushRenderState(uint32_t passType, Layer layer) {
  HxSrRndRenderState* owner = current();
  return owner && pushPass(owner->settings, passType, layer);
}

// Callers make sure the pass exists, because with popAfter the pop runs whatever pushPass
// returned. A push that was merely skipped still balances, as the pop uses up its skip count.
void HxSrRndRenderStateManager::renderFX(HxSrRndRenderState* state, uint32_t passType, bool popAfter) {
  HxSrRndRenderSettings::Ptr owner = state->settings;
  pushPass(owner, passType, state->layer);
  if (popAfter) popRenderState(state->layer);
}

bool HxSrRndRenderStateManager::popRenderState(Layer layer) {
  HxSrRndRenderState* skipping = highestAtOrBelow(layer);
  // Skipped pushes are paid off first: with a count of 2, the first pop returns false, the second
  // true, and the third reaches the state itself.
  if (skipping && skipping->skipCounter) return --skipping->skipCounter == 0;
  HxSrRndRenderState* state = pushedAtOrBelow(layer);
  if (!state) return false;
  HxSrRndRenderState* chain = state != m_top ? detachLayerTail(state) : nullptr;
  HxSrRndRenderState* below = state->next;
  // Runs while the state is still stacked and its transition applied, so the effect pass is drawn
  // on top of it.
  if (state->settings->nextPass(HxSrRndRenderSettings::kMultiPassFXOnPop) &&
      (!below || state->passId == 0 || state->passId != below->passId))
    renderFX(state, HxSrRndRenderSettings::kMultiPassFXOnPop, true);
  if (state->transition) applyDifferentialTransition(state->transition, false);
  // Copied because freeCurrent overwrites the settings of a recycled state, and the re-attachment
  // below still needs them.
  HxSrRndRenderSettings::Ptr settings = state->settings;
  freeCurrent(state);
  if (m_callback && m_top) m_callback->renderStateUpdated(m_top);
  if (chain) attachLayerTail(settings, chain);
  return true;
}

// Drops states without undoing their transitions or calling the callback; use popRenderState where
// the applied state must be restored.
void HxSrRndRenderStateManager::unrollRenderStates() {
  while (m_top && m_top != m_base) freeCurrent(m_top);
}

// Transitions are undone from the top down, the reverse of how they were applied. A null state
// detaches the whole stack. The returned states are in neither the stack nor the free list, so the
// caller must re-attach them.
HxSrRndRenderState* HxSrRndRenderStateManager::detachLayerTail(HxSrRndRenderState* state) {
  HxSrRndRenderState* chain = nullptr;
  while (m_top && m_top != state) {
    HxSrRndRenderState* removed = m_top;
    if (removed->transition) applyDifferentialTransition(removed->transition, false);
    m_top = removed->next;
    // Keep the stack order: the state directly above `state` ends up first.
    removed->next = chain;
    chain = removed;
  }
  return chain;
}

void HxSrRndRenderStateManager::attachLayerTail(const HxSrRndRenderSettings::Ptr& settings,
                                                HxSrRndRenderState* chain) {
  HxSrRndRenderSettings::Ptr previous = settings;
  while (chain) {
    HxSrRndRenderState* state = chain;
    chain = chain->next;
    // Linked before the comparison, because computeDifferentialTransition is given the state's
    // next as its starting point.
    state->next = m_top;
    m_top = state;
    // A transition is recomputed where the settings differ from the previous ones; otherwise the
    // stored one is applied again.
    if (state->settings != previous) state->transition = computeDifferentialTransition(state->next, state);
    if (state->transition) applyDifferentialTransition(state->transition, true);
    previous = state->settings;
  }
}

// Without a callback, approval simply follows the by-object bit: flags 0x11 become 0x31, and 0x21
// become 0x01. With a callback, no flags are changed here.
void HxSrRndRenderStateManager::updateByObjectMultiPassApprovements() {
  for (HxSrRndRenderState* state = m_top; state; state = state->next) {
    if (!m_callback) {
      state->flags = (state->flags & HxSrRndRenderState::kByObjectMultiPass)
                         ? uint16_t(state->flags | HxSrRndRenderState::kByObjectApproved)
                         : uint16_t(state->flags & ~HxSrRndRenderState::kByObjectApproved);
    } else if (state->flags & HxSrRndRenderState::kByObjectMultiPass) {
      m_callback->renderStateUpdated(m_top);
    }
  }
}
