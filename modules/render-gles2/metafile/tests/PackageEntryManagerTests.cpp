// The entry manager's writing order, its temporary entries and what a release of
// everything gives back.

#include <gtest/gtest.h>

#include <vector>

#include "writer/HxSrVisWrPackageEntryManager.h"

namespace {
constexpr uint32_t kTriangles = 2, kTriangleStrip = 10, kLines = 1;

std::vector<uint32_t> chain(const HxSrVisWrPackageEntryManager& manager)
{
  std::vector<uint32_t> flags;
  for (const HxSrVisWrPackageEntry* e = manager.head(); e; e = e->chainNext)
    flags.push_back(e->packFlags);
  return flags;
}
} // namespace

// Registered entries are written by priority whatever order they came in, a second entry
// of the same flags right after the first; a temporary entry joins neither the writing
// order nor the counted data set.
TEST(PackageEntryManager, RegisteredEntriesFollowPriorityTemporaryOnesStayOutside)
{
  HxSrVisWrPackageEntryManager manager;
  const HxSrVisWrMemorySettings settings;
  HxSrVisWrPackageEntry* first = manager.getFreeEntry(kTriangles, 0, settings);
  manager.getFreeEntry(kLines, 0, settings);
  EXPECT_EQ(chain(manager), (std::vector<uint32_t>{kTriangles, kLines})) << "the second branch";
  manager.getFreeEntry(kTriangleStrip, 0, settings);
  EXPECT_EQ(chain(manager), (std::vector<uint32_t>{kTriangles, kTriangleStrip, kLines}));
  HxSrVisWrPackageEntry* second = manager.getFreeEntry(kTriangles, 0, settings);
  EXPECT_EQ(first->chainNext, second);
  EXPECT_EQ(chain(manager), (std::vector<uint32_t>{kTriangles, kTriangles, kTriangleStrip, kLines}));
  manager.getFreeEntry(kTriangles | 0x20, 0, settings);
  EXPECT_EQ(chain(manager).front(), kTriangles | 0x20) << "an indexed branch goes ahead of all";
  EXPECT_EQ(manager.findCompatible(kTriangles, nullptr, HxSrVisWrPackFlagsSetter::kMask), second)
      << "the newest entry of those flags drawing from its own arrays";

  HxSrVisWrPackageEntry* temporary = manager.getFreeEntryTemporary(kTriangles | 0x40, 0, settings);
  EXPECT_EQ(chain(manager).size(), 5u);
  EXPECT_EQ(manager.numEntries(), 6u);
  EXPECT_EQ(manager.findCompatible(kTriangles | 0x40, nullptr, HxSrVisWrPackFlagsSetter::kMask), nullptr);
  temporary->raiseDataSet(kWrColors);
  EXPECT_EQ(manager.dataSetUnion() & HxSrVisWrDataSetFlags::kColors, 0u);
  second->raiseDataSet(kWrColors);
  EXPECT_NE(manager.dataSetUnion() & HxSrVisWrDataSetFlags::kColors, 0u);
}

// Releasing everything gives back every entry handed out, clones outside the writing order
// too, and starts the counts afresh; with nothing handed out but temporary entries it
// leaves them and their counts, so their own release later counts them out exactly once.
TEST(PackageEntryManager, ReleasingAllGivesBackEveryEntryAndKeepsTheCountsTrue)
{
  const HxSrVisWrMemorySettings settings;
  constexpr uint32_t kInterest = (HxSrVisWrTouchFlags::kNone & ~0x10000u) | 0x1u;
  {
    SCOPED_TRACE("a clone alone");
    HxSrVisWrPackageEntryManager manager;
    HxSrVisWrPackageEntry source;
    source.packFlags = kTriangles;
    source.interestFlags = kInterest;
    HxSrVisWrPackageEntry* clone = manager.cloneEntry(source, nullptr, settings);
    EXPECT_EQ(manager.interestUnion(), kInterest);
    manager.releaseActiveEntries(&settings);
    EXPECT_EQ(manager.numActive(), 1u) << "nothing registered: the clone stays";
    EXPECT_EQ(manager.interestUnion(), kInterest) << "and keeps its count";
    manager.releaseEntry(*clone);
    EXPECT_EQ(manager.interestUnion(), HxSrVisWrTouchFlags::kNone);
    EXPECT_EQ(manager.head(), nullptr);
    manager.countInterest(kInterest, +1);
    EXPECT_EQ(manager.interestUnion(), kInterest) << "no count left below zero";
  }
  {
    SCOPED_TRACE("registered entries, a clone in the order and one outside it");
    HxSrVisWrPackageEntryManager manager;
    HxSrVisWrPackageEntry* first = manager.getFreeEntry(kTriangles, 0, settings);
    first->interestFlags = kInterest;
    manager.countInterest(kInterest, +1);
    first->raiseDataSet(kWrColors);
    HxSrVisWrPackageEntry* inOrder = manager.cloneEntry(*first, nullptr, settings);
    manager.linkAfter(first, *inOrder);
    HxSrVisWrPackageEntry* outside = manager.cloneEntry(*first, nullptr, settings);
    manager.releaseActiveEntries(&settings);
    EXPECT_EQ(manager.numActive(), 0u);
    EXPECT_EQ(manager.numFree(), manager.numEntries());
    EXPECT_EQ(manager.head(), nullptr);
    EXPECT_EQ(manager.dataSetUnion(), 0u);
    EXPECT_EQ(manager.interestUnion(), HxSrVisWrTouchFlags::kNone);
    EXPECT_FALSE(outside->registered) << "a holder of the clone sees it released";
    // The oldest released comes back first.
    EXPECT_EQ(manager.getFreeEntry(kLines, 0, settings), first);
  }
  {
    SCOPED_TRACE("clones left in the order without their registered source");
    HxSrVisWrPackageEntryManager manager;
    HxSrVisWrPackageEntry* source = manager.getFreeEntry(kTriangles, 0, settings);
    HxSrVisWrPackageEntry* clone = manager.cloneEntry(*source, nullptr, settings);
    manager.linkAfter(source, *clone);
    manager.releaseEntry(*source);
    manager.releaseActiveEntries(&settings);
    EXPECT_EQ(manager.head(), nullptr) << "nothing of the old order is written later";
    EXPECT_EQ(manager.numActive(), 0u);
  }
}

// A clone draws from the base it is given only where its source drew from a base.
TEST(PackageEntryManager, AClonesBaseFollowsItsSources)
{
  HxSrVisWrPackageEntryManager manager;
  const HxSrVisWrMemorySettings settings;
  HxSrVisWrPackageEntry* base = manager.getFreeEntry(kTriangles, 0, settings);
  HxSrVisWrPackageEntry* own = manager.getFreeEntry(kLines, 0, settings);
  HxSrVisWrPackageEntry* inheriting = manager.getFreeEntry(kTriangleStrip, 0, settings);
  inheriting->rebase(base);
  ASSERT_EQ(inheriting->baseEntry, base);
  HxSrVisWrPackageEntry* newBase = manager.getFreeEntry(kTriangles | 0x40, 0, settings);
  EXPECT_EQ(manager.cloneEntry(*inheriting, newBase, settings)->baseEntry, newBase);
  EXPECT_EQ(manager.cloneEntry(*own, newBase, settings)->baseEntry, nullptr);
  EXPECT_EQ(manager.cloneEntry(*inheriting, nullptr, settings)->baseEntry, nullptr);
}
