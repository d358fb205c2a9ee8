// The metafiles built ahead for one update: found by display, each taken once.
#include "renderer/BuiltAhead.h"

#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lumistedevice::BuiltAhead;
using lumistedevice::DisplayEntity;

class NumberedMetafile : public HxSrVisBuiltMetafile
{
public:
  int number = 0;
  HxGeExtents3d extents() const override { return HxGeExtents3d(); }
  void addTo(HxSrVisRendition&, std::uint64_t) const override {}
};

BuiltAhead::Metafile numbered(int number)
{
  HxSmartPtr<NumberedMetafile> metafile = HxRxObjectImpl<NumberedMetafile>::createObject();
  metafile->number = number;
  return BuiltAhead::Metafile(metafile.get());
}

int numberOf(const BuiltAhead::Metafile& metafile)
{
  return metafile.isNull() ? -1 : static_cast<const NumberedMetafile*>(metafile.get())->number;
}

// Added in lists of any order (the entities, then those whose caps are cut), every display
// finds its own metafile once; another display, or one taken before, finds none.
TEST(BuiltAhead, EachDisplayTakesItsOwnMetafileOnce)
{
  std::vector<DisplayEntity> displays(8);
  const auto at = [&](std::size_t i) { return &displays[i]; };
  const std::vector<std::vector<std::size_t>> cases = {{}, {3}, {5, 1, 7}, {6, 0, 2, 4}};
  for (const std::vector<std::size_t>& cut : {std::vector<std::size_t>{}, std::vector<std::size_t>{3, 0}})
    for (const std::vector<std::size_t>& first : cases) {
      BuiltAhead ahead;
      std::vector<DisplayEntity*> firstDisplays, cutDisplays;
      std::vector<BuiltAhead::Metafile> firstMetafiles, cutMetafiles;
      for (std::size_t i : first)
        if (std::find(cut.begin(), cut.end(), i) == cut.end()) {
          firstDisplays.push_back(at(i));
          firstMetafiles.push_back(numbered(int(i)));
        }
      for (std::size_t i : cut) {
        cutDisplays.push_back(at(i));
        cutMetafiles.push_back(numbered(int(i)));
      }
      ahead.add(firstDisplays, firstMetafiles);
      ahead.add(cutDisplays, cutMetafiles);
      EXPECT_EQ(ahead.size(), firstDisplays.size() + cutDisplays.size());
      for (std::size_t i = 0; i < displays.size(); ++i) {
        const bool built = std::find(firstDisplays.begin(), firstDisplays.end(), at(i)) != firstDisplays.end() ||
                           std::find(cutDisplays.begin(), cutDisplays.end(), at(i)) != cutDisplays.end();
        EXPECT_EQ(numberOf(ahead.take(at(i))), built ? int(i) : -1) << i;
        EXPECT_TRUE(ahead.take(at(i)).isNull()) << "taken twice: " << i;
      }
    }
}

} // namespace
