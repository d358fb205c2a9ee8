// State-branch changes reach the expansions that name the branch, also through nested
// branches, and stop once a branch or a reactor is gone.

#include <gtest/gtest.h>

#include <vector>

#include "manager/HxSrRndSgSceneGraphGlobal.h"
#include "manager/HxSrRndSgStateBranchController.h"

namespace {
using Reactors = HxSrRndSgStateBranchReactors;

// Records every notification in call order, so a test can check both which expansion was reported
// and under which branch.
struct Modified : HxSrRndSgStateBranchController::StateBranchModfifiedReactor {
  void stateBranchModified(HxSrRndSgExpand* e, uint64_t branch) override { seen.push_back({e, branch}); }
  uint64_t managerId() const override { return 0; }
  std::vector<std::pair<HxSrRndSgExpand*, uint64_t>> seen;
};

struct Counting : Reactors::Reactor {
  void stateBranchChanged(const Reactors::Requestor& r, uint64_t branch) override { seen.push_back({r.data, branch}); }
  std::vector<std::pair<uint64_t, uint64_t>> seen;
};

TEST(StateBranches, NestedBranchesRunTheirParentsActions) {
  HxSrRndSgStateBranchController controller;
  Modified modified;
  controller.setModificationReactor(&modified);
  // An invented address that serves only as an identity to compare; the test never dereferences
  // it.
  auto* blockRef = reinterpret_cast<HxSrRndSgExpand*>(0x1000);
  controller.stateBranchAdded(10, blockRef);
  controller.nestedStateBranchAdded(11, 10);
  controller.nestedStateBranchAdded(12, 10);
  // The parents now run 13 to 12 to 10, and 11 to 10. Only branch 10 names an expansion.
  controller.nestedStateBranchAdded(13, 12);  // two levels down

  controller.stateBranchUpdated(13);
  controller.stateBranchUpdated(11);
  controller.stateBranchUpdated(99);  // not registered: nothing
  // Updating 13 climbs through 12 to 10, and updating 11 climbs straight to 10. Both report 10,
  // the branch that holds the expansion, not the number that was updated.
  EXPECT_EQ(modified.seen, (std::vector<std::pair<HxSrRndSgExpand*, uint64_t>>{{blockRef, 10}, {blockRef, 10}}));

  EXPECT_TRUE(controller.doesStateBranchManaged(12));
  controller.stateBranchDeleted(12);
  EXPECT_FALSE(controller.doesStateBranchManaged(12));
  modified.seen.clear();
  controller.stateBranchUpdated(12);
  EXPECT_TRUE(modified.seen.empty());
}

// Two managers live side by side, so a monitor that reported a shared or fixed identity would fail
// for at least one of them.
TEST(StateBranches, EachManagersMonitorReportsThatManagerAsItsIdentity) {
  HxSrRndSgSceneGraphGlobal a, b;
  for (HxSrRndSgSceneGraphGlobal* m : {&a, &b}) {
    const auto* reactor = m->stateBranchController().modificationReactor();
    ASSERT_NE(reactor, nullptr);
    EXPECT_EQ(reactor->managerId(), uint64_t(reinterpret_cast<uintptr_t>(m)));
    EXPECT_EQ(m->managerId(), reactor->managerId());
  }
}

TEST(StateBranches, ReactorsAreToldOnRequestAndForgotten) {
  Reactors reactors;
  Counting a, b;
  const uint64_t ida = reactors.registerReactor(&a);
  const uint64_t idb = reactors.registerReactor(&b);
  EXPECT_EQ(ida, 1u);
  EXPECT_EQ(idb, 2u);
  reactors.appendBranchAction({0, 5}, 100, ida, true);  // new requestor: nobody to tell
  reactors.appendBranchAction({0, 6}, 100, ida, false);
  // The last argument decides whether a displaced reactor hears of the move. Requestor 5 now
  // belongs to b, and a gets {5, 100}; b is not called for its own registration.
  reactors.appendBranchAction({0, 5}, 100, idb, true);  // moved from a to b: a is told
  EXPECT_EQ(a.seen, (std::vector<std::pair<uint64_t, uint64_t>>{{5, 100}}));
  a.seen.clear();

  // Requestor 5 has moved to b, so 6 is all that a still handles under branch 100, and passing
  // true reports just that one.
  reactors.unregisterReactor(ida, true);  // a handled requestor 6 only
  EXPECT_EQ(a.seen, (std::vector<std::pair<uint64_t, uint64_t>>{{6, 100}}));
  a.seen.clear();
  reactors.executeBranchActions(100);
  EXPECT_TRUE(a.seen.empty());
  // Running the branch reaches b alone: requestor 6 went away together with a.
  EXPECT_EQ(b.seen, (std::vector<std::pair<uint64_t, uint64_t>>{{5, 100}}));
  EXPECT_EQ(reactors.registerReactor(&a), 3u);  // ids are not reused

  // Requestor 5 was the last one under branch 100. With false the emptied branch entry is kept, so
  // branch(100) still returns a list to look at.
  reactors.detachBranchAction({0, 5}, 100, false);
  EXPECT_TRUE(reactors.hasBranch(100));  // the entry stays, empty
  EXPECT_TRUE(reactors.branch(100)->empty());
}

}  // namespace
