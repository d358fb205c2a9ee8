// The frame of a view's vectorization: what its viewport keeps, read back from the file.
#include "PdfCheckTools.h"
#include "PdfExportFixtures.h"

#include "export/PdfExportClipStatus.h"
#include "module/PdfExportModule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace SX_PDF_2D_EXPORT;
using namespace PdfExportTest;

namespace {
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Words : public HxGiDrawable
{
public:
  struct Word
  {
    HxGePoint3d at;
    const wchar_t* text;
  };
  void worldDraw(HxGiWorldDraw* pWd) const override
  {
    HxGiTextStyle style;
    style.fontFile = kFont;
    style.height = 8.0;
    for (const Word& word : m_words)
      pWd->geometry().text(word.at, {1, 0, 0}, {0, 1, 0}, word.text, style);
  }
  std::vector<Word> m_words;
};

using PdfExportViewFrame = ModuleTest;

TEST_F(PdfExportViewFrame, WordsWhollyOutsideTheirViewportAreNotWrittenAndThoseItCutsAre)
{
  addSquareSheet();
  // The viewport takes the sheet's left half and shows the field x 0 to 100 over it.
  Words words;
  words.m_words = {{{10, 100, 0}, L"INSIDE"}, {{96, 60, 0}, L"ACROSS"}, {{150, 100, 0}, L"BEYOND"}};
  TestViewport viewport;
  viewport.maxX = 0.5;
  viewport.center = {50, 100, 0};
  viewport.width = 100;
  viewport.height = 200;
  viewport.drawables = {&words};
  m_pDrawing->m_viewports.push_back(viewport);
  for (const bool cache : {false, true}) {
    const std::string path =
        exportSquareSheet(cache ? "viewport-words-cached.pdf" : "viewport-words.pdf", kFontEmbedding, cache);
    ASSERT_FALSE(path.empty());
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << report;
    const std::string text = PdfTest::run("pdftotext '" + path + "' -").output;
    EXPECT_NE(text.find("INSIDE"), std::string::npos) << text;
    EXPECT_NE(text.find("ACR"), std::string::npos) << "a word the viewport's edge cuts is written: " << text;
    EXPECT_EQ(text.find("BEYOND"), std::string::npos) << "cache " << cache << ": " << text;
  }
}

TEST(ViewFrame, RoundingToLongIsHalfAwayFromZeroAndHeldAtTheEnds)
{
  const struct
  {
    double value;
    int64_t rounded;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.4999, 2},
      {-0.4, 0},
      {1e30, std::numeric_limits<int64_t>::max()},
      {-1e30, std::numeric_limits<int64_t>::min()},
      {9.223372036854775807e18, std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HxSafeRoundToLong(c.value), c.rounded) << c.value;
}

} // namespace
