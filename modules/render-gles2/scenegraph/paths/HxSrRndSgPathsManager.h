#pragma once
// Explodes block references into streams of their own and keeps the tree of paths that
// results: for every exploded stream the expansion it came from, its siblings and
// children, and the stream whose content it instantiates. Renders can so be detached
// level by level, flags follow their ancestors, selection reports the top-level stream
// and new streams find their place before or after an exploded one.

#include <cstdint>

#include "ge/HxGeExtents3d.h"
#include "manager/HxSrRndSgStateBranchController.h"
#include "streams/HxSrRndSgRecords.h"

class HxSrRndSgSceneGraph;
class HxSrRndSgSceneGraphGlobal;
class HxSrRndSgStream;
class HxSrRndSgExpand;
class HxSrRndStateBranchClientInterface;
struct HxSrRndSgRender;

class HxSrRndSgPathsManager : public HxSrRndSgStateBranchController {
 public:
  // A stream to attach as a member of an exploded path: the container (one reference
  // held while it is set), its extents and the stream whose content it carries.
  class Definition {
   public:
    Definition() = default;
    ~Definition() { setContainer(nullptr); }
    Definition(const Definition&) = delete;
    Definition& operator=(const Definition&) = delete;
    // Takes a reference on the new container and drops the one on the previous.
    void setContainer(HxSrRndSgStream* container);
    HxSrRndSgStream* container() const { return m_container; }

    HxGeExtents3d m_extents;
    HxSrRndSgStream* m_source = nullptr;

   private:
    HxSrRndSgStream* m_container = nullptr;
  };

  explicit HxSrRndSgPathsManager(HxSrRndSgSceneGraphGlobal* manager) : m_manager(manager) {}

  // Attaches the members of a block-reference stream after prevRender and answers the
  // render attached last. A stream that calls no nested metafile, calls more than the
  // manager's limit or yields no member is marked kept whole and attached as it is.
  HxSrRndSgRender* explodeBlockRef(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* prevRender, HxSrRndSgStream* stream);
  // Attaches one member below parentStream and records it in the path tree.
  HxSrRndSgRender* attachRender(HxSrRndSgSceneGraph* graph, HxSrRndSgRender* prevRender, const Definition& definition,
                                HxSrRndSgStream* parentStream);

  // The stream flags a member inherits along its path (visible only when every level is);
  // mark adds the path-member bit.
  uint16_t loadParentMetafileFlags(HxSrRndSgStream* stream, bool mark) const;

  // With whole, detaches the render from its scene graph (which comes back here);
  // otherwise a render that is its stream's last takes its stream out of the path tree.
  void detachSubStream(HxSrRndSgRender* render, bool whole);
  void detachOwnerStream(HxSrRndSgExpand* expand, HxSrRndSgSceneGraph* graph);
  // Detaches every member of an exploded stream in the graph, then the stream itself
  // when it is a member of an enclosing path.
  void detachExplodedStream(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph);
  void detachIntermediateStream(HxSrRndSgStream* stream, HxSrRndSgSceneGraph* graph);

  // The render attached last (first in drawing order) among an exploded stream's members.
  HxSrRndSgRender* lastVisualRender(const HxSrRndSgExpand* expand, const HxSrRndSgSceneGraph* graph) const {
    return iterativeRenderFind(expand, graph, true);
  }
  HxSrRndSgRender* firstVisualRender(const HxSrRndSgExpand* expand, const HxSrRndSgSceneGraph* graph) const {
    return iterativeRenderFind(expand, graph, false);
  }

  // Registers the branch for the expansion; for an exploded block reference also each
  // nested block's child branch, whose changes then run this branch's actions.
  void stateBranchAdded(uint64_t branchId, HxSrRndSgExpand* expand) override;

  // Stores in a member's flags which state branches (bit 10 the first, bit 11 the
  // second) its levels name, and keeps the counters of the unions holding its renders.
  static void refreshBranchBits(HxSrRndSgExpand* member);

  // Whether the expansion of an exploded stream may be freed now. A top-level block
  // reference whose members are still attached stays, as its own parent, until the last
  // member leaves; a source stream's instances forget it.
  bool preDetachExplodedStreamCheck(HxSrRndSgStream* stream, HxSrRndSgExpand* expand);
  // The stream at the top of the expansion's path.
  static HxSrRndSgStream* unwindToParentStream(const HxSrRndSgExpand* expand);
  // Visits the members of an exploded stream that are not exploded themselves, depth
  // first from the newest child.
  template <class Visit>
  static void visitLeaves(HxSrRndSgExpand* expand, Visit visit) {
    for (HxSrRndSgExpand* child = expand->m_pathData ? expand->m_pathData->m_firstChild : nullptr; child;) {
      HxSrRndSgExpand* next = child->m_pathData->m_nextSibling;
      if (child->m_flags & HxSrRndSgExpand::kIntermediate)
        visitLeaves(child, visit);
      else
        visit(child);
      child = next;
    }
  }
  // Resets the state-branch properties of the top-level stream whose branches are no
  // longer managed.
  void safeUpdateParentStreamBranches(HxSrRndSgExpand* expand, HxSrRndSgSceneGraph* graph);

 private:
  HxSrRndSgRender* iterativeRenderFind(const HxSrRndSgExpand* expand, const HxSrRndSgSceneGraph* graph,
                                       bool last) const;
  // Whether the stream shows the content of a level above it in its path.
  static bool instantiatesAnAncestor(const HxSrRndSgExpand* expand, HxSrRndSgStream* stream);
  void unlinkChild(HxSrRndSgExpand* parent, HxSrRndSgExpand* child);
  void unlinkInstance(HxSrRndSgStream* source, HxSrRndSgExpand* instance);
  void resetUnmanagedBranches(HxSrRndSgStream* stream, HxSrRndSgExpand* expand, uint32_t type);
  void requestCoordinators(HxSrRndStateBranchClientInterface& branches, const void* branch, HxSrRndSgExpand* expand,
                           uint64_t branchId);

  HxSrRndSgSceneGraphGlobal* m_manager;
};
