#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "sdai/HxSpfLabelIndex.h"
#include "sdai/HxSpfRecordScanner.h"

namespace {

// Stand-ins for stubs: the index only keeps and hands back the pointers.
HxDbStub* stubFor(std::uint64_t label)
{
  return reinterpret_cast<HxDbStub*>(static_cast<std::uintptr_t>(label * 16 + 8));
}

// Fills the index as a reader does, from records with their stubs, in reverse
// order (any order): records that made no instance (null stubs) lie between the
// others, one under a label of the index.
void assignRecords(HxDAI::HxSpfLabelIndex& index, const std::vector<std::uint64_t>& labels)
{
  std::vector<HxDAI::HxSpfRecordSpan> spans;
  std::vector<HxDbStub*> stubs;
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) {
    const std::uint64_t label = *it;
    HxDAI::HxSpfRecordSpan dropped;
    dropped.label = label + 1;
    spans.push_back(dropped);
    stubs.push_back(nullptr);
    HxDAI::HxSpfRecordSpan span;
    span.label = label;
    spans.push_back(span);
    stubs.push_back(stubFor(label));
  }
  HxDAI::HxSpfRecordSpan second;
  second.label = labels.front(); // a second record of a label, which made no instance
  spans.push_back(second);
  stubs.push_back(nullptr);
  index.assign(spans, stubs);
}

// Labels dense enough for a table, and sparse ones that are searched bucket by
// bucket: clusters far apart (as files pasted together number them), runs
// spread evenly but too thinly for a table, and a few small labels beside
// labels near the top of the range (all in one or two buckets). Every label
// is found, every other one, before, between and after, is not.
TEST(SdaiSpfLabelIndex, FindsEveryLabelAndNoOther)
{
  std::vector<std::uint64_t> dense;
  for (std::uint64_t label = 1; label <= 500; label += 2)
    dense.push_back(label);
  std::vector<std::uint64_t> sparse;
  for (std::uint64_t cluster = 0; cluster < 40; ++cluster)
    for (std::uint64_t i = 0; i < 1 + cluster * 7; ++i)
      sparse.push_back(1000 + cluster * 1000003 + i * 3);
  std::vector<std::uint64_t> spread;
  for (std::uint64_t run = 0; run < 3000; ++run)
    for (std::uint64_t i = 0; i < run % 4 + 1; ++i)
      spread.push_back(5 + run * 29 + i * 2);
  std::vector<std::uint64_t> farApart = {7, 11, 13};
  for (std::uint64_t i = 0; i < 300; ++i)
    farApart.push_back((std::uint64_t(1) << 62) + i * 5);
  for (const std::vector<std::uint64_t>& labels : {dense, sparse, spread, farApart}) {
    HxDAI::HxSpfLabelIndex index;
    assignRecords(index, labels);
    for (std::uint64_t label : labels) {
      EXPECT_EQ(index.find(label), stubFor(label)) << label;
      EXPECT_EQ(index.find(label + 1), nullptr) << label + 1;
    }
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_EQ(index.find(labels.front() - 1), nullptr);
    EXPECT_EQ(index.find(labels.back() + 3), nullptr);
    EXPECT_EQ(index.find(~0ULL), nullptr);

    // A removed label is gone; its neighbours stay.
    const std::uint64_t middle = labels[labels.size() / 2];
    index.remove(middle);
    EXPECT_EQ(index.find(middle), nullptr);
    EXPECT_EQ(index.find(labels[labels.size() / 2 - 1]), stubFor(labels[labels.size() / 2 - 1]));
    EXPECT_EQ(index.find(labels[labels.size() / 2 + 1]), stubFor(labels[labels.size() / 2 + 1]));
    index.clear();
    EXPECT_EQ(index.find(labels.front()), nullptr);
  }
}

} // namespace
