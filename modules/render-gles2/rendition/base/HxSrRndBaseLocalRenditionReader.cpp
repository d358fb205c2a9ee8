// What the metafile reader asks of the rendition while it plays: nested metafiles, the
// highlighting and visibility branches, and the selection style of a part.
#include "base/HxSrRndBaseLocalRendition.h"

#include <algorithm>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "manager/HxSrRndSgSceneGraphGlobal.h"

namespace {
// Decides, part by part, what is drawn, hidden or highlighted while a metafile plays.
// mfChangeMetafile settles the flags of a whole part from its branches, display flags and layers,
// and then lets mfCheckMarker refine them for one marker inside it. Both read the branch state in
// m_presentation, which mfSetHighlightBranch and mfSetVisibilityBranch fill when the reader names
// a branch itself. mfPushTransform and mfPopTransform keep the active query in the coordinates of
// the metafile being played, and mfPlayMetafile compares extents against that query, so pushes and
// pops have to balance.
enum PartFlags : uint32_t
{
  kHighlighted = 0x1,
  kHidden = 0x2
};
} // namespace

void HxSrRndBaseLocalRendition::mfPlayMetafile(uint64_t reference)
{
  uint64_t word = reference;
  // In own-id mode the reference is an id and has to be turned into the container's address before
  // anything below may cast it; an id the registry does not know becomes 0. Otherwise the
  // reference already is the address. Words below kFirstMetafileWord are codes rather than
  // metafiles and pass through unchanged.
  if ((m_renditionFlags & kOwnIdMode) && reference >= kFirstMetafileWord) {
    HxSrRndContainerRegistry::Handle entry = m_metafiles.byId(reference);
    word = entry ? uint64_t(reinterpret_cast<uintptr_t>(entry->container)) : 0;
  }
  // A nested metafile outside the query being drawn for is not played.
  if (m_activeQuery && word >= kFirstMetafileWord) {
    auto* container = reinterpret_cast<HxSrVisMetafileContainer*>(uintptr_t(word));
    HxGeExtents3d extents;
    // The metafile is skipped only when the scene graph can give its extents and they lie wholly
    // outside. A container that is no scene graph stream, or has no known extents, is played.
    if (HxSrRndSgStream* stream = sceneGraphStream(container))
      if (m_sceneGraph->getExtents(stream, extents) &&
          m_activeQuery->intersectWith(extents, HxSrRndSgShape::kIntersects) == HxSrRndSgShape::kOutside)
        return;
  }
  presentMetafilesList(&word, 1);
}

void HxSrRndBaseLocalRendition::mfPushTransform(const HxGeMatrix3d& matrix)
{
  if (!m_activeQuery)
    return;
  // The query moves the opposite way to the geometry: the inverse matrix brings it into the nested
  // metafile's own coordinates, so extents can be compared there without being transformed.
  const HxGeMatrix3d inverse = matrix.inverse();
  m_activeQuery = HxSrRndSgRef<HxSrRndSgQuery>::adopt(m_activeQuery->increaseQueryLevel(&inverse));
}

void HxSrRndBaseLocalRendition::mfPopTransform()
{
  if (m_activeQuery)
    m_activeQuery = HxSrRndSgRef<HxSrRndSgQuery>::adopt(m_activeQuery->decreaseQueryLevel());
}

uint32_t HxSrRndBaseLocalRendition::mfCheckMarker(uint64_t marker, uint32_t flags) const
{
  // Once the highlight branch lists markers, it alone decides the highlight bit: the incoming bit
  // is cleared first, so a marker that is not listed, or marker 0, ends up plain even in a
  // highlighted part. A branch without markers leaves the bit as it came.
  if (m_presentation.hlBranchProc.current && hasStateBranchMarkers(m_presentation.hlBranchProc)) {
    flags &= ~kHighlighted;
    if (marker && hasStateBranchMarker(marker, m_presentation.hlBranchProc))
      flags |= kHighlighted;
  }
  if (m_presentation.vsBranchProc.current && hasStateBranchMarkers(m_presentation.vsBranchProc)) {
    // A visibility branch lists the markers that are hidden.
    bool hidden = marker && hasStateBranchMarker(marker, m_presentation.vsBranchProc);
    flags = hidden ? flags | kHidden : flags & ~kHidden;
  }
  return flags;
}

uint32_t HxSrRndBaseLocalRendition::mfChangeMetafile(const HxSrVisMetafileContainer* metafile, uint64_t marker,
                                                     uint32_t flags, bool keepStyle)
{
  // While one part of a composite metafile is drawn alone, the other parts are hidden.
  if (metafile && m_presentation.mfRenderPass.singleMetafile &&
      uint64_t(reinterpret_cast<uintptr_t>(metafile)) != m_presentation.mfRenderPass.singleMetafile)
    return flags | kHidden;
  if (metafile && m_presentation.mfRenderPass.excludedMetafiles.count(uint64_t(reinterpret_cast<uintptr_t>(metafile))))
    return flags | kHidden;
  if (metafile && m_unionWithRemovedParts && readerState &&
      (readerState->displayFlags & HxSrRndReaderState::kRemovedUnionSubStreams) &&
      m_sceneGraph->isUnionSubStreamRemoved(m_unionWithRemovedParts, reinterpret_cast<uintptr_t>(metafile)))
    return flags | kHidden;
  // A part takes the branches its stream properties name, unless the reader chose its own.
  if (!m_presentation.hlBranchProc.hasBranch)
    m_presentation.hlBranchProc.current = streamBranch(metafile, HxSrVisPropertyDef::kHighlightBranch);
  if (!m_presentation.vsBranchProc.hasBranch)
    m_presentation.vsBranchProc.current = streamBranch(metafile, HxSrVisPropertyDef::kVisibilityBranch);
  Branch hl = m_presentation.hlBranchProc.current;
  Branch vs = m_presentation.vsBranchProc.current;
  // The bits collect the findings: 0x1 the highlight branch lists markers, 0x2 it is empty and so
  // covers the whole part, 0x4 the visibility branch is empty and hides the whole part, 0x8 the
  // part is off by display flag or layer, 0x10 its display flags highlight it.
  uint32_t bits = 0;
  if (hl && hasStateBranchMarkers(m_presentation.hlBranchProc))
    bits |= 0x1;
  if (hl && isStateBranchEmpty(m_presentation.hlBranchProc))
    bits |= 0x2;
  if (vs && isStateBranchEmpty(m_presentation.vsBranchProc))
    bits |= 0x4;
  if (metafile && (!(metafile->displayFlags() & 0x1) || hiddenByLayers(*metafile)))
    bits |= 0x8;
  if (metafile && (metafile->displayFlags() & 0x2))
    bits |= 0x10;
  // Hidden is worked out afresh here, whereas without a metafile the incoming highlight bit is
  // kept. For example, bits 0x11 give a highlighted part through 0x10, and mfCheckMarker may still
  // clear that for a marker the branch does not list.
  uint32_t answer = (bits & 0xC) ? flags | kHidden : flags & ~kHidden;
  if (metafile)
    answer = (bits & 0x12) ? answer | kHighlighted : answer & ~kHighlighted;
  // The mask includes 0x1, although that bit alone does not highlight the part, because single
  // markers may still be highlighted and need the style in place. A highlight branch's style goes
  // before the stream's own; the stream is asked only when 0x10 is set, which implies a metafile.
  if ((bits & 0x13) && !(answer & kHidden)) {
    uint32_t style = (hl && (bits & 0x3)) ? stateBranchStyle(hl) : streamSelectionStyle(metafile);
    const HxSrRndHighlightingStyle* current = readerState ? readerState->highlightingStyle : nullptr;
    // A missing current style counts as index 0, so style 0 causes no switch then.
    if (style != (current ? current->index : 0))
      mfSwitchSelectionStyle(style, keepStyle ? kSwitchAndKeep : kSwitchToOther);
  }
  return marker ? mfCheckMarker(marker, answer) : answer;
}

// A part (a union member) on a hidden layer is not drawn; the layer state of the metafile
// being played stays as it was.
bool HxSrRndBaseLocalRendition::hiddenByLayers(const HxSrVisMetafileContainer& part)
{
  const uint8_t saved = m_presentation.layerProc.layerState;
  const bool visible = isLayerVisible(&part, m_currentOverlayRef ? m_currentOverlayRef->viewport->viewportId : kNoId);
  m_presentation.layerProc.layerState = saved;
  return !visible;
}

bool HxSrRndBaseLocalRendition::mfSetHighlightBranch(uint64_t id)
{
  setStateBranch(id, m_presentation.hlBranchProc);
  // hasBranch is set only if the id led to a branch. When it did not, mfChangeMetafile is free
  // again to take the branch from the next part's stream properties.
  m_presentation.hlBranchProc.hasBranch = m_presentation.hlBranchProc.current != nullptr;
  m_hlBranch = uint64_t(reinterpret_cast<uintptr_t>(m_presentation.hlBranchProc.current));
  return m_presentation.hlBranchProc.hasBranch;
}

bool HxSrRndBaseLocalRendition::mfSetVisibilityBranch(uint64_t id)
{
  setStateBranch(id, m_presentation.vsBranchProc);
  m_presentation.vsBranchProc.hasBranch = m_presentation.vsBranchProc.current != nullptr;
  m_vsBranch = uint64_t(reinterpret_cast<uintptr_t>(m_presentation.vsBranchProc.current));
  return m_presentation.vsBranchProc.hasBranch;
}

HxSrRndMarkersAccessor* HxSrRndBaseLocalRendition::mfHighlightBranchMarkers() const
{
  return stateBranchMarkers(m_presentation.hlBranchProc.current);
}

HxSrRndMarkersAccessor* HxSrRndBaseLocalRendition::mfVisibilityBranchMarkers() const
{
  return stateBranchMarkers(m_presentation.vsBranchProc.current);
}

void HxSrRndBaseLocalRendition::mfReleaseMarkersAccessor(HxSrRndMarkersAccessor* accessor) const
{
  releaseMarkersAccessor(accessor);
}
