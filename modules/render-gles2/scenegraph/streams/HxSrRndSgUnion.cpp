// Union membership: members enter and leave, the counters follow them, and the union's
// stream flags, selection style and exploded flag follow the counters.
#include "graph/HxSrRndSgSceneGraph.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "roots/HxSrRndSgRootNode.h"
#include "streams/HxSrRndSgMultiPropsAccessor.h"
#include "streams/HxSrRndSgRecords.h"
#include "streams/HxSrRndSgStream.h"

namespace {
using Props = HxSrRndSgStreamProps;

// Folds a style into a 32-bit mask, so styles that are equal modulo 32 share a bit: 1 and 33 both
// give 0x2.
uint32_t styleBit(uint64_t style) { return 1u << (style % 32); }

bool isHighlighted(const HxSrRndSgRender* render) {
  return render->m_stream && (render->m_stream->streamFlags() & HxSrRndSgStream::kHighlighted);
}

// Whether the expansion holds an id property of the type, its own or through its group
// (on any nesting level for a multi-level expansion).
bool holdsIdProperty(const HxSrRndSgExpand& e, uint32_t type) {
  // The property manager is reached through the owner, so an expansion without one can't be looked
  // up.
  if (!e.m_owner) return false;
  if (e.m_flags & HxSrRndSgExpand::kMultiProps) return HxSrRndSgMultiPropsAccessor(&e).hasProperty(type) != 0;
  const HxSrRndSgStreamPropsManager& props = e.m_owner->streamPropsManager();
  if (props.idProperty(e.m_props, type)) return true;
  // The group word has one bit per property type; a clear bit settles the answer without visiting
  // the group. The head may be cast to the group adaptor only after hasGroupLink() has confirmed
  // the link.
  if (!e.m_props.hasGroupLink() || !(e.m_props.m_groupWord & (1u << type))) return false;
  const auto* ref = static_cast<const HxSrRndSgStreamPropsGroupAdaptor*>(e.m_props.m_head);
  return props.idProperty(ref->m_group->m_props, type) != nullptr;
}

void setBit(uint16_t& flags, uint16_t bit, bool on) { flags = uint16_t(on ? flags | bit : flags & ~bit); }
}  // namespace

uint64_t HxSrRndSgUnion::getSelectionStyle(const HxSrRndSgRender* render) {
  const HxSrRndSgExpand* e = render ? render->expand() : nullptr;
  if (!e) return 0;
  if (e->m_flags & HxSrRndSgExpand::kMultiProps)
    return HxSrRndSgMultiPropsAccessor(e).idValue(Props::kPropSelectionStyle, Props::kSourceAny);
  return e->getSelStyle();
}

// Clears the tallies only: the members stay linked, and the stream flags stay as they are until
// updateUnionFlags() runs.
void HxSrRndSgUnion::resetCounters() {
  for (uint16_t& c : m_counters) c = 0;
  m_selectionStyles = 0;
}

// The step is +1 for a member entering and -1 for one leaving. A member has to be counted out with
// the same stub flag, stream flags and id properties it was counted in with, otherwise the tallies
// drift, and a 16-bit one taken below 0 wraps to 65535.
void HxSrRndSgUnion::updateUnionCounters(const HxSrRndSgRender* render, int step) {
  auto add = [step](uint16_t& c) { c = uint16_t(c + step); };
  add(m_counters[kMembers]);
  // A stub adds to the member and stub tallies alone, so its stream's flags don't influence the
  // union.
  if (render->m_renderFlags & kStub) {
    add(m_counters[kStubs]);
    return;
  }
  if (!render->m_stream) return;
  const uint16_t flags = render->m_stream->streamFlags();
  if (flags & HxSrRndSgStream::kVisible) add(m_counters[kVisible]);
  if (flags & HxSrRndSgStream::kHighlighted) add(m_counters[kHighlighted]);
  if (flags & HxSrRndSgStream::kFaded) add(m_counters[kFaded]);
  if (const HxSrRndSgExpand* e = render->expand()) {
    if (holdsIdProperty(*e, Props::kPropHighlightBranch)) add(m_counters[kFirstBranch]);
    if (holdsIdProperty(*e, Props::kPropVisibilityBranch)) add(m_counters[kSecondBranch]);
  }
}

namespace {
// A member drawn through the union no longer counts as its tree node's own content.
HxSrRndSgRootNode* contentNodeOf(const HxSrRndSgRender* render) {
  return (render->m_renderFlags & HxSrRndSgRender::kStub) ? nullptr : hxSrRndSgTreeNodeOf(render);
}
}  // namespace

// Links the render at the tail and overwrites its links without looking at them, so it must not be
// in a union's list at this point. The flags are refreshed last because they are computed from the
// tallies and the style mask.
void HxSrRndSgUnion::appendGrouppedRender(HxSrRndSgRender* render) {
  render->m_renderFlags |= kGrouped;
  render->m_union = this;
  if (HxSrRndSgRootNode* node = contentNodeOf(render)) node->groupedActiveRender();
  render->m_unionPrev = m_lastMember;
  render->m_unionNext = nullptr;
  (m_lastMember ? m_lastMember->m_unionNext : m_firstMember) = render;
  m_lastMember = render;
  updateUnionCounters(render, +1);
  if (!(render->m_renderFlags & kStub) && isHighlighted(render)) m_selectionStyles |= styleBit(getSelectionStyle(render));
  updateUnionFlags();
}

// The render must be a member of this union, as its neighbours, or the list's ends, are rewired
// from its own links.
void HxSrRndSgUnion::removeGrouppedRender(HxSrRndSgRender* render) {
  render->m_renderFlags &= uint16_t(~kGrouped);
  render->m_union = nullptr;
  if (HxSrRndSgRootNode* node = contentNodeOf(render)) node->ungroupedActiveRender();
  (render->m_unionPrev ? render->m_unionPrev->m_unionNext : m_firstMember) = render->m_unionNext;
  (render->m_unionNext ? render->m_unionNext->m_unionPrev : m_lastMember) = render->m_unionPrev;
  render->m_unionPrev = render->m_unionNext = nullptr;
  updateUnionCounters(render, -1);
  if (!(render->m_renderFlags & kStub) && isHighlighted(render)) {
    const uint32_t rest = m_selectionStyles & ~styleBit(getSelectionStyle(render));
    if (m_counters[kHighlighted] == 1)
      m_selectionStyles = rest;
    else if (rest != 0)
      recalcSelectionStyles(render);
    // With nothing left besides its bit, the remaining highlighted members share its style.
  }
  updateUnionFlags();
}

void HxSrRndSgUnion::substituteGrouppedRender(HxSrRndSgRender* oldRender, HxSrRndSgRender* newRender) {
  oldRender->m_renderFlags &= uint16_t(~kGrouped);
  oldRender->m_union = nullptr;
  if (HxSrRndSgRootNode* node = contentNodeOf(oldRender)) node->ungroupedActiveRender();
  // The new render takes over the old one's position, so the member order is kept; the links have
  // to be read before they are cleared on the old render.
  newRender->m_unionPrev = oldRender->m_unionPrev;
  newRender->m_unionNext = oldRender->m_unionNext;
  (newRender->m_unionPrev ? newRender->m_unionPrev->m_unionNext : m_firstMember) = newRender;
  (newRender->m_unionNext ? newRender->m_unionNext->m_unionPrev : m_lastMember) = newRender;
  oldRender->m_unionPrev = oldRender->m_unionNext = nullptr;
  // Counting one out and one in leaves the member tally unchanged, and the flags are worked out
  // once, after both steps.
  updateUnionCounters(oldRender, -1);
  updateUnionCounters(newRender, +1);
  updateUnionFlags();
}

// The mask doesn't tell how many members share a bit, so dropping a style safely takes a walk over
// the whole list. The skipped member is left out whether or not it is still linked.
void HxSrRndSgUnion::recalcSelectionStyles(const HxSrRndSgRender* skip) {
  m_selectionStyles = 0;
  for (const HxSrRndSgRender* m = m_firstMember; m; m = m->m_unionNext)
    if (m != skip && !(m->m_renderFlags & kStub) && isHighlighted(m)) m_selectionStyles |= styleBit(getSelectionStyle(m));
}

void HxSrRndSgUnion::updateUnionFlags() {
  const uint16_t n = m_counters[kMembers];
  const uint16_t visible = m_counters[kVisible];
  const uint16_t highlighted = m_counters[kHighlighted];
  const uint16_t faded = m_counters[kFaded];
  const uint16_t before = m_stream ? m_stream->streamFlags() : 0;
  uint16_t flags = before;
  const bool dying = (m_renderFlags & kUnionDying) != 0;

  setBit(flags, HxSrRndSgStream::kVisible, visible > 0);
  // One visible member is enough to make the union visible, but partial visibility also explodes
  // it: with 2 visible out of 3, both flags are set. A stub explodes it whatever the other tallies
  // say.
  bool mixed = m_counters[kStubs] > 0 || (visible > 0 && visible < n);
  // Highlighting needs all the members: with 1 highlighted out of 3 the union's own flag is
  // cleared and the union counts as mixed.
  if (highlighted < n) {
    setBit(flags, HxSrRndSgStream::kHighlighted, false);
    setBit(flags, HxSrRndSgStream::kFaded, faded == n);
    mixed = mixed || highlighted > 0 || (faded < n && faded > 0);
  } else {
    setBit(flags, HxSrRndSgStream::kHighlighted, true);
    // Clearing the lowest set bit leaves something only when several styles are present: 0x6 & 0x5
    // is 0x4, so mixed, while 0x4 & 0x3 is 0, a single style that the union can take on itself.
    if (m_selectionStyles & (m_selectionStyles - 1)) {
      mixed = true;
    } else if (!dying) {
      applySelectionStyle();
    }
    setBit(flags, HxSrRndSgStream::kFaded, faded == n);
    mixed = mixed || (faded < n && faded > 0);
  }
  // A member with a highlight or visibility branch of its own explodes the union even when all the
  // other states agree.
  mixed = mixed || m_counters[kFirstBranch] > 0 || m_counters[kSecondBranch] > 0;
  setBit(m_renderFlags, kExplodedUnion, mixed);
  // A dying union gets its earlier display flags back unchanged, though its exploded flag has
  // still been updated above.
  if (m_stream) m_stream->setDisplayFlags(dying ? before : flags);
}

void HxSrRndSgUnion::applySelectionStyle() {
  HxSrRndSgExpand* e = expand();
  if (!e || !e->m_owner) return;
  uint64_t style = 0;
  // Finds the lowest set bit, so a mask of 0x8 gives style 3. The test for an empty mask is
  // essential: styleBit() repeats after 32, and the loop would never end.
  if (m_selectionStyles)
    while (!(m_selectionStyles & styleBit(style))) ++style;
  HxSrRndSgStreamPropsManager& props = e->m_owner->streamPropsManager();
  // Style 0 is expressed by the absence of the property, so it is removed rather than stored as 0.
  if (style != 0)
    props.setIdProperty(e->m_props, Props::kPropSelectionStyle, style, true);
  else if (holdsIdProperty(*e, Props::kPropSelectionStyle))
    props.resetProperty(e->m_props, Props::kPropSelectionStyle);
}
