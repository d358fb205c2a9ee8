// The render stream traverser writes its words in order, and the stream of a large scene
// never holds more than twice the room its words take.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "traversal/HxSrRndSgTraverser.h"

TEST(RenderStreamOutput, WordsComeInOrderAndTheStreamIsNeverMoreThanHalfEmpty)
{
  struct Case
  {
    const char* name;
    size_t orders;
    size_t reserved; // what the stream held from an earlier frame
  };
  const Case cases[] = {{"one product", 1, 0}, {"a large scene", 60000, 0}, {"a frame after a larger one", 300, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint64_t> words;
    words.reserve(c.reserved);
    HxSrRndSgRenderStreamTraverser traverser(nullptr, nullptr, 2, nullptr, nullptr, &words);
    traverser.addRef();
    size_t worstRoom = 0;
    for (size_t i = 0; i < c.orders; ++i) {
      traverser.injectDrawOrder(double(i));
      if (words.capacity() > c.reserved && words.size() > 16)
        worstRoom = std::max(worstRoom, words.capacity() * 100 / words.size());
    }
    ASSERT_EQ(words.size(), 2 * c.orders);
    for (size_t i = 0; i < c.orders; ++i) {
      ASSERT_EQ(words[2 * i], uint64_t(HxSrRndSgRenderStreamTraverser::kDrawOrder)) << i;
      double order;
      std::memcpy(&order, &words[2 * i + 1], sizeof order);
      ASSERT_EQ(order, double(i));
    }
    EXPECT_LE(worstRoom, 200u) << "capacity in percent of the words written";
    if (c.reserved) {
      EXPECT_EQ(words.capacity(), c.reserved) << "a steady scene does not allocate";
    }
  }
}
