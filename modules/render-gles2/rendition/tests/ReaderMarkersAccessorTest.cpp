// The branches in force come from the external branch source when the client keeps them: their
// markers, styles and marker accessors, which go back to it.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "base/HxSrRndExternalStateBranchSource.h"
#include "base/HxSrRndMarkersAccessor.h"

namespace {

// A fixed accessor holding markers 5 and 6. Tests recognise it by address, so it needs no state of
// its own.
class ListedMarkers : public HxSrRndMarkersAccessor
{
public:
  bool isEmpty() const override { return false; }
  bool bounds(uint64_t& lowest, uint64_t& highest) const override
  {
    // Both ends are inclusive and have to agree with hasMarker.
    lowest = 5;
    highest = 6;
    return true;
  }
  bool hasMarker(uint64_t marker) const override { return marker == 5 || marker == 6; }
};

// A source whose branches 1 (`marked`, markers 5 and 6, style 4) and 2 (`unmarked`) are its
// own objects; it logs the accessors it is asked for and given back.
class MarkersSource : public HxRxObject, public HxSrRndExternalStateBranchSource
{
public:
  // Counting does nothing because the source is a by-value member of SourceClient: a smart pointer
  // letting go of it must not delete it.
  void addRef() override {}
  void release() override {}
  // An id other than 1 or 2 resolves to null, which is how the rendition learns that a branch does
  // not exist.
  Branch stateBranchGetPtr(uint64_t id) const override { return id == 1 ? marked : id == 2 ? unmarked : nullptr; }
  // The reverse lookup compares addresses and never reads through them. Both pointers have to be
  // set first, since a null `marked` would match a null branch.
  uint64_t stateBranchId(Branch branch) const override { return branch == marked ? 1 : branch == unmarked ? 2 : 0; }
  bool stateBranchIsEmpty(Branch branch) const override { return branch != marked; }
  Branch stateBranchGetChild(Branch, uint64_t) const override { return nullptr; }
  bool stateBranchHasMarkers(Branch branch) const override { return branch == marked; }
  bool stateBranchHasMarker(Branch branch, uint64_t marker) const override
  {
    return branch == marked && accessor.hasMarker(marker);
  }
  uint32_t stateBranchStyle(Branch branch) const override { return branch == marked ? 4 : 0; }
  // Each request is logged before the shared accessor is handed out, so a test can tell an
  // accessor that was asked for and refused from one never asked for.
  HxSrRndMarkersAccessor* stateBranchMarkers(Branch branch) const override
  {
    asked.push_back(branch);
    return &accessor;
  }
  // The accessor is a member of the source, so giving it back is recorded and frees nothing.
  void releaseMarkersAccessor(HxSrRndMarkersAccessor* given) const override { released.push_back(given); }

  Branch marked = nullptr;
  Branch unmarked = nullptr;
  mutable ListedMarkers accessor;
  mutable std::vector<const void*> asked;
  mutable std::vector<HxSrRndMarkersAccessor*> released;
};

// The client owns the source. The tests declare it before the rendition, so it is destroyed after
// the rendition that uses it.
class SourceClient : public DirectIdRenditionClient
{
public:
  HxSmartPtr<HxRxObject> externalStateBranchSource() override { return HxSmartPtr<HxRxObject>(&source); }
  MarkersSource source;
};

// The branches in force as the presentation sets them.
class BranchRendition : public LoggingRendition
{
public:
  // Writes the current branches directly, bypassing the lookup by id that mfSetHighlightBranch and
  // mfSetVisibilityBranch go through.
  void setBranches(Branch highlight, Branch visibility)
  {
    m_presentation.hlBranchProc.current = highlight;
    m_presentation.vsBranchProc.current = visibility;
  }
};

TEST(ReaderMarkersAccessor, TheSourceListsTheMarkersOfABranchInForce)
{
  SourceClient client;
  BranchRendition rendition;
  rendition.setupClientContext(&client, nullptr);
  // The records serve as two distinct addresses; the source reads nothing in them.
  HxSrRndBaseLocalRendition::StateBranchRec marked, unmarked;
  client.source.marked = &marked;
  client.source.unmarked = &unmarked;

  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), nullptr) << "no branch in force";
  rendition.setBranches(&unmarked, &marked);
  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), nullptr) << "a branch without markers";
  // Neither the missing branch nor the one without markers led to a request for an accessor.
  EXPECT_TRUE(client.source.asked.empty());
  HxSrRndMarkersAccessor* markers = rendition.mfVisibilityBranchMarkers();
  ASSERT_EQ(markers, &client.source.accessor);
  EXPECT_EQ(client.source.asked, std::vector<const void*>{&marked});
  rendition.setBranches(&marked, nullptr);
  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), &client.source.accessor);
  EXPECT_EQ(rendition.mfVisibilityBranchMarkers(), nullptr);

  rendition.mfReleaseMarkersAccessor(markers);
  // Releasing null must not reach the source: the log below holds a single entry.
  rendition.mfReleaseMarkersAccessor(nullptr);
  EXPECT_EQ(client.source.released, std::vector<HxSrRndMarkersAccessor*>{markers});
}

// The display stream names branches by id: the source resolves them, and its answers decide
// which markers are highlighted or hidden.
TEST(ReaderMarkersAccessor, BranchesNamedByIdAreTheSources)
{
  SourceClient client;
  BranchRendition rendition;
  rendition.setupClientContext(&client, nullptr);
  // Plain ints will do as branches, since a branch is an opaque pointer to the source.
  int marked = 0, unmarked = 0;
  client.source.marked = &marked;
  client.source.unmarked = &unmarked;
  HxSrVisStateBranchDef own;
  own.markers = {7};
  rendition.onStateBranchAdded(3, own); // the source keeps the branches, not the table

  // Id 3 exists in the rendition's own table but not in the source, so setting it fails.
  EXPECT_FALSE(rendition.mfSetHighlightBranch(3));
  ASSERT_TRUE(rendition.mfSetHighlightBranch(1));
  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), &client.source.accessor);
  EXPECT_EQ(rendition.stateBranchStyle(rendition.stateBranchGetPtr(1)), 4u);
  EXPECT_EQ(rendition.stateBranchId(rendition.stateBranchGetPtr(2)), 2u);
  EXPECT_EQ(rendition.mfCheckMarker(5, 0), 0x1u) << "a listed marker is highlighted";
  // The highlight bit passed in is cleared for 7, although the branch added to the own table lists
  // that marker.
  EXPECT_EQ(rendition.mfCheckMarker(7, 0x1), 0x0u) << "any other is not";

  ASSERT_TRUE(rendition.mfSetVisibilityBranch(1));
  // Highlight branch 1 is still in force and lists 6 as well, so 0x1 and 0x2 add up to 0x3.
  EXPECT_EQ(rendition.mfCheckMarker(6, 0), 0x3u) << "a visibility branch lists hidden markers";
  ASSERT_TRUE(rendition.mfSetVisibilityBranch(2));
  // The hidden bit passed in, 0x2, survives, and highlight branch 1 again adds 0x1.
  EXPECT_EQ(rendition.mfCheckMarker(6, 0x2), 0x3u) << "a branch without markers leaves the flag";
  EXPECT_EQ(rendition.mfVisibilityBranchMarkers(), nullptr);
}

// Without an external source the branches can still be set by id, but a null accessor tells the
// caller that there is no list to walk.
TEST(ReaderMarkersAccessor, TheOwnBranchTableOffersNoAccessor)
{
  ScriptedRendition r;
  HxSrVisStateBranchDef marked;
  marked.markers = {5, 6};
  r.rendition.onStateBranchAdded(1, marked);
  ASSERT_TRUE(r.rendition.mfSetHighlightBranch(1));
  ASSERT_TRUE(r.rendition.mfSetVisibilityBranch(1));
  EXPECT_EQ(r.rendition.mfHighlightBranchMarkers(), nullptr);
  EXPECT_EQ(r.rendition.mfVisibilityBranchMarkers(), nullptr);
  // The object lives on the stack, so the rendition must not delete what it is given here.
  ListedMarkers stray;
  r.rendition.mfReleaseMarkersAccessor(&stray); // nothing to give it back to
}

} // namespace
