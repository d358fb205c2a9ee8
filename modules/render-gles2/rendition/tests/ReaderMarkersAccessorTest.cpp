// The markers of the branches in force come from the external branch source, and go back to it.
#include <gtest/gtest.h>

#include "RenditionTestUtil.h"
#include "base/HxSrRndMarkersAccessor.h"

namespace {

class ListedMarkers : public HxSrRndMarkersAccessor
{
public:
  bool isEmpty() const override { return false; }
  bool bounds(uint64_t& lowest, uint64_t& highest) const override
  {
    lowest = 5;
    highest = 6;
    return true;
  }
  bool hasMarker(uint64_t marker) const override { return marker == 5 || marker == 6; }
};

// A source whose one branch with markers is `marked`; it logs what it is asked.
class MarkersSource : public HxRxObject, public HxSrRndStateBranchMarkersSource
{
public:
  void addRef() override {}
  void release() override {}
  bool stateBranchHasMarkers(const void* branch) const override { return branch == marked; }
  HxSrRndMarkersAccessor* stateBranchMarkers(const void* branch) const override
  {
    asked.push_back(branch);
    return &accessor;
  }
  void releaseMarkersAccessor(HxSrRndMarkersAccessor* given) const override { released.push_back(given); }

  const void* marked = nullptr;
  mutable ListedMarkers accessor;
  mutable std::vector<const void*> asked;
  mutable std::vector<HxSrRndMarkersAccessor*> released;
};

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
  void setBranches(const StateBranchRec* highlight, const StateBranchRec* visibility)
  {
    m_hlBranchProc.current = highlight;
    m_vsBranchProc.current = visibility;
  }
};

TEST(ReaderMarkersAccessor, TheSourceListsTheMarkersOfABranchInForce)
{
  SourceClient client;
  BranchRendition rendition;
  rendition.setupClientContext(&client, nullptr);
  HxSrRndBaseLocalRendition::StateBranchRec marked, unmarked;
  client.source.marked = &marked;

  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), nullptr) << "no branch in force";
  rendition.setBranches(&unmarked, &marked);
  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), nullptr) << "a branch without markers";
  EXPECT_TRUE(client.source.asked.empty());
  HxSrRndMarkersAccessor* markers = rendition.mfVisibilityBranchMarkers();
  ASSERT_EQ(markers, &client.source.accessor);
  EXPECT_EQ(client.source.asked, std::vector<const void*>{&marked});
  rendition.setBranches(&marked, nullptr);
  EXPECT_EQ(rendition.mfHighlightBranchMarkers(), &client.source.accessor);
  EXPECT_EQ(rendition.mfVisibilityBranchMarkers(), nullptr);

  rendition.mfReleaseMarkersAccessor(markers);
  rendition.mfReleaseMarkersAccessor(nullptr);
  EXPECT_EQ(client.source.released, std::vector<HxSrRndMarkersAccessor*>{markers});
}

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
  ListedMarkers stray;
  r.rendition.mfReleaseMarkersAccessor(&stray); // nothing to give it back to
}

} // namespace
