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

// A second entry of the same flags is written right after the first; a temporary entry
// joins neither the writing order nor the counted data set.
TEST(PackageEntryManager, RegisteredEntriesKeepTheirBranchTemporaryOnesStayOutside)
{
  HxSrVisWrPackageEntryManager manager;
  const HxSrVisWrMemorySettings settings;
  HxSrVisWrPackageEntry* first = manager.getFreeEntry(kTriangles, 0, settings);
  manager.getFreeEntry(kTriangleStrip, 0, settings);
  manager.getFreeEntry(kLines, 0, settings);
  HxSrVisWrPackageEntry* second = manager.getFreeEntry(kTriangles, 0, settings);
  EXPECT_EQ(first->chainNext, second);
  EXPECT_EQ(chain(manager).size(), 4u);
  EXPECT_EQ(manager.findCompatible(kTriangles, nullptr, HxSrVisWrPackFlagsSetter::kMask), second)
      << "the newest entry of those flags drawing from its own arrays";

  HxSrVisWrPackageEntry* temporary = manager.getFreeEntryTemporary(kTriangles | 0x40, 0, settings);
  EXPECT_EQ(chain(manager).size(), 4u);
  EXPECT_EQ(manager.numEntries(), 5u);
  EXPECT_EQ(manager.findCompatible(kTriangles | 0x40, nullptr, HxSrVisWrPackFlagsSetter::kMask), nullptr);
  temporary->raiseDataSet(kWrColors);
  EXPECT_EQ(manager.dataSetUnion() & HxSrVisWrDataSetFlags::kColors, 0u);
  second->raiseDataSet(kWrColors);
  EXPECT_NE(manager.dataSetUnion() & HxSrVisWrDataSetFlags::kColors, 0u);
}
