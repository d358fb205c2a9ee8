// The entry manager's writing order and its temporary entries.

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
