// Imported drawings drawn through the device module into an offscreen GL context: each
// kind shows where the file puts it, in its colour, and nothing shows where it should not.
#include "DxfFixture.h"
#include "DxfOffscreenFixture.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

using namespace dxfimport_test;

namespace {

constexpr unsigned kSize = 64;
// The drawings span (0, 0) to (10, 10); the view shows that and a margin of 5%.
constexpr double kPixelsPerUnit = kSize / 10.5;

// A frame of solids on a layer that is off: it sets the drawing's extents, and would paint
// the whole view red if the layer showed.
const std::string kOffLayer = "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nOff\n70\n0\n62\n-1\n0\nENDTAB\n";
std::string offFrame(bool paper)
{
  const std::string space = paper ? "67\n1\n" : "";
  return "0\nSOLID\n" + space + "8\nOff\n10\n0\n20\n0\n11\n10\n21\n0\n12\n0\n22\n10\n13\n10\n23\n10\n";
}

struct Probe
{
  double x, y; // drawing coordinates
  char colour; // 'r', 'g', 'b', 'm' or '-' for the background
};

struct DrawCase
{
  const char* kind;
  std::string entities;
  std::string blocks;
  bool paper;
  std::vector<Probe> probes;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
  *os << c.kind;
}

using Pixel = std::array<int, 3>;

// What a pixel shows, by its strongest channels; lighting may darken a fill.
char classify(const Pixel& p)
{
  if (p[0] > 200 && p[1] > 200 && p[2] > 200)
    return '-';
  const int high = std::max({p[0], p[1], p[2]});
  if (high < 60)
    return 'k';
  const auto strong = [&](int c) { return c > high / 2; };
  if (strong(p[0]) && strong(p[2]) && !strong(p[1]))
    return 'm';
  if (strong(p[0]) && !strong(p[1]) && !strong(p[2]))
    return 'r';
  if (strong(p[1]) && !strong(p[0]) && !strong(p[2]))
    return 'g';
  if (strong(p[2]) && !strong(p[0]) && !strong(p[1]))
    return 'b';
  return '?';
}

class DxfOffscreen : public DxfOffscreenFixture
{
protected:
  DxfOffscreen() : DxfOffscreenFixture(kSize, kSize) {}

  // Draws the database's active device into the context, its active view filling it.
  void draw(const HxSkDatabaseId& db)
  {
    const HxSkGsDeviceId device = db.openObject()->getActiveGsDevice();
    ASSERT_FALSE(device.isNull());
    {
      auto d = device.openObject(HxSk::kForWrite);
      d->setOption(HxSkGsDevice::CreateGLContext, false);
      d->getActiveView().openObject(HxSk::kForWrite)->setDeviceRect(HxSkDCRect(0, kSize, kSize, 0));
    }
    m_gl->makeCurrent();
    device.openObject(HxSk::kForWrite)->update();
    m_pixels.assign(kSize * kSize * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
  }
  // What shows at a drawing point: the colour found within a pixel of it, the background
  // only when all of them show the background.
  char shownAt(double x, double y) const
  {
    const int px = int(kSize / 2.0 + (x - 5.0) * kPixelsPerUnit);
    const int py = int(kSize / 2.0 - (y - 5.0) * kPixelsPerUnit);
    char found = '-';
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int cx = std::clamp(px + dx, 0, int(kSize) - 1), cy = std::clamp(py + dy, 0, int(kSize) - 1);
        const std::uint8_t* p = m_pixels.data() + ((kSize - 1 - unsigned(cy)) * kSize + unsigned(cx)) * 4;
        const char c = classify({p[0], p[1], p[2]});
        if (c != '-')
          found = c;
      }
    return found;
  }

  std::vector<std::uint8_t> m_pixels;
};

class DxfDraw : public DxfOffscreen, public ::testing::WithParamInterface<DrawCase>
{};

TEST_P(DxfDraw, ShowsEachKindInItsPlace)
{
  const DrawCase& c = GetParam();
  const std::string path = writeFile(drawing(c.entities + offFrame(c.paper), kOffLayer, c.blocks));
  HxSkDwgImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << result;
  if (c.paper) {
    // The sheet's device is the paper layout's: show it.
    for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices())
      if (narrow(device.openObject()->getName()) == "Layout1")
        db.openObject(HxSk::kForWrite)->setActiveGsDevice(device);
  }
  draw(db);
  for (const Probe& p : c.probes)
    EXPECT_EQ(shownAt(p.x, p.y), p.colour) << c.kind << " at " << p.x << ", " << p.y;
}

// Tall letters turned as their entities say: a "T" has its bar across the top of its cell and
// its stem alone at the bottom, or the other way round when upside down; an "L" has its foot
// to the right of its stem, or to the left when written backwards. A multiline text's groups
// past its embedded object (101) would turn it a quarter and move it off the view.
TEST_F(DxfDraw, TextsStandUprightOrTurnAsTheirFlagsSay)
{
  if (!m_gl)
    return;
  enum Shape
  {
    kBarOnTop,
    kBarBelow,
    kFootRight,
    kFootLeft
  };
  const struct
  {
    const char* what;
    std::string entity;
    Shape shape;
  } cases[] = {
      {"a text", "0\nTEXT\n8\n0\n62\n5\n10\n2\n20\n1\n40\n8\n1\nT\n", kBarOnTop},
      {"a text upside down", "0\nTEXT\n8\n0\n62\n5\n10\n2\n20\n9\n40\n8\n71\n4\n1\nT\n", kBarBelow},
      {"a multiline text past its embedded object",
       "0\nMTEXT\n8\n0\n62\n5\n10\n2\n20\n1\n40\n8\n71\n7\n1\nT\n"
       "101\nEmbedded Object\n70\n1\n10\n0\n20\n-1\n11\n0\n21\n-1\n40\n0\n71\n1\n",
       kBarOnTop},
      {"an L", "0\nTEXT\n8\n0\n62\n5\n10\n2\n20\n1\n40\n8\n1\nL\n", kFootRight},
      {"an L backwards", "0\nTEXT\n8\n0\n62\n5\n10\n8\n20\n1\n40\n8\n71\n2\n1\nL\n", kFootLeft},
  };
  for (const auto& c : cases) {
    const std::string path = writeFile(drawing(c.entity + offFrame(false), kOffLayer));
    HxSkDwgImportParams params;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
    std::filesystem::remove(path);
    ASSERT_EQ(result, eHxSkOk) << c.what;
    draw(db);
    // How wide the letter is in each row of the view from the top, where its ink lies in the
    // lowest rows, and how much of it each column holds.
    std::vector<int> widths, columns(kSize, 0);
    std::vector<std::vector<unsigned>> inkAt;
    for (unsigned y = 0; y < kSize; ++y) {
      inkAt.emplace_back();
      for (unsigned x = 0; x < kSize; ++x) {
        const std::uint8_t* p = m_pixels.data() + ((kSize - 1 - y) * kSize + x) * 4;
        if (classify({p[0], p[1], p[2]}) != '-') {
          inkAt.back().push_back(x);
          ++columns[x];
        }
      }
      widths.push_back(int(inkAt.back().size()));
    }
    const auto first = std::find_if(widths.begin(), widths.end(), [](int n) { return n > 0; });
    const auto last = std::find_if(widths.rbegin(), widths.rend(), [](int n) { return n > 0; });
    if (first == widths.end()) {
      ADD_FAILURE() << c.what << ": no text drawn";
      continue;
    }
    const int top = *std::max_element(first, first + 3);
    const int bottom = *std::max_element(last, last + 3);
    if (c.shape == kBarOnTop) {
      EXPECT_GT(top, 2 * bottom) << c.what << ": bar " << top << " pixels wide, stem " << bottom;
    }
    if (c.shape == kBarBelow) {
      EXPECT_GT(bottom, 2 * top) << c.what << ": bar " << bottom << " pixels wide, stem " << top;
    }
    if (c.shape == kFootRight || c.shape == kFootLeft) {
      const int stem = int(std::max_element(columns.begin(), columns.end()) - columns.begin());
      const std::vector<unsigned>& foot = inkAt[std::size_t(widths.rend() - last - 1)];
      double middle = 0.0;
      for (unsigned x : foot)
        middle += x / double(foot.size());
      if (c.shape == kFootRight)
        EXPECT_GT(middle, stem + 2.0) << c.what << ": foot about " << middle << ", stem at " << stem;
      else
        EXPECT_LT(middle, stem - 2.0) << c.what << ": foot about " << middle << ", stem at " << stem;
    }
  }
}

// Letters stand as close as in print: four capitals are about four times as wide as one is
// tall, where letters in cells as wide as they are tall would take half as much again. The
// capitals are the text's height tall, standing on its baseline.
TEST_F(DxfDraw, LettersStandAsCloseAsInPrint)
{
  if (!m_gl)
    return;
  const std::string text = "0\nTEXT\n8\n0\n62\n5\n10\n1\n20\n4\n40\n2\n1\nHHHH\n";
  const std::string path = writeFile(drawing(text + offFrame(false), kOffLayer));
  HxSkDwgImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkOk);
  draw(db);
  unsigned left = kSize, right = 0, top = kSize, bottom = 0;
  for (unsigned y = 0; y < kSize; ++y)
    for (unsigned x = 0; x < kSize; ++x) {
      const std::uint8_t* p = m_pixels.data() + ((kSize - 1 - y) * kSize + x) * 4;
      if (classify({p[0], p[1], p[2]}) == '-')
        continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  ASSERT_LT(left, right) << "no text drawn";
  const double width = right - left + 1.0, height = bottom - top + 1.0;
  EXPECT_GT(width / height, 3.0) << width << " by " << height << " pixels";
  EXPECT_LT(width / height, 5.0) << width << " by " << height << " pixels";
  EXPECT_NEAR(height, 2.0 * kPixelsPerUnit, 2.0);
  const double baselineRow = kSize / 2.0 - (4.0 - 5.0) * kPixelsPerUnit;
  EXPECT_NEAR(bottom + 1.0, baselineRow, 1.5);
}

// Insert trees of far more placements than a picture can hold, from a few hundred bytes: the
// import, the view's extents and a drawing of the view each end in good time, the extents
// hold every placement, the picture shows the tree's first levels with the boxes of what lies
// below them across the whole drawing, and the device says how much of the tree it left out.
TEST_F(DxfDraw, InsertTreesOfBillionsOfPlacementsAreBoxedAndDrawnInGoodTime)
{
  if (!m_gl)
    return;
  const struct
  {
    const char* file;
    HxGePoint3d low, high; // the box around every placed line
  } cases[] = {
      // 100 by 100 copies of a block holding 100 by 100 copies of a line.
      {"InsertArrayOfInsertArrays.dxf", {0, 0, 0}, {99 * 200 + 99 * 2 + 1, 99 * 200 + 99 * 2 + 1, 0}},
      // A block placing two of the next, 40 levels deep: 2^40 lines.
      {"BlocksThatPlaceTwoOfTheNext40Deep.dxf", {0, 0, 0}, {2097155, 2097155, 0}},
  };
  using Clock = std::chrono::steady_clock;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto start = Clock::now();
    HxSkDwgImportParams params;
    HxSkResult result = eHxSkImportFailed;
    HxSkDatabaseId db = hxSkGetFactory().importFile(hx(dataFile(c.file)), &params, nullptr, &result);
    ASSERT_EQ(result, eHxSkOk);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "import";

    start = Clock::now();
    const HxSkGsDeviceId device = db.openObject()->getActiveGsDevice();
    const HxGeExtents3d box = device.openObject()->getActiveView().openObject()->getWorldExtents();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(3)) << "extents";
    ASSERT_TRUE(box.isValidExtents());
    EXPECT_NEAR(box.minPoint().x, c.low.x, 1e-6);
    EXPECT_NEAR(box.minPoint().y, c.low.y, 1e-6);
    EXPECT_NEAR(box.maxPoint().x, c.high.x, 1e-6 * c.high.x);
    EXPECT_NEAR(box.maxPoint().y, c.high.y, 1e-6 * c.high.y);

    // The view frames the whole drawing.
    const HxGePoint3d middle((c.low.x + c.high.x) / 2, (c.low.y + c.high.y) / 2, 0);
    device.openObject()
        ->getActiveView()
        .openObject(HxSk::kForWrite)
        ->setView(middle + HxGeVector3d(0, 0, 1), middle, {0, 1, 0}, (c.high.x - c.low.x) * 1.05,
                  (c.high.y - c.low.y) * 1.05);
    start = Clock::now();
    draw(db);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20)) << "drawing";
    const std::string notes = narrow(device.openObject()->getDrawingNotes());
    EXPECT_NE(notes.find("placements in one picture: it draws their first"), std::string::npos) << notes;
    EXPECT_NE(notes.find("and the boxes of the blocks below."), std::string::npos) << notes;
    // The levels drawn and the boxes below them spread over the drawing, not one corner of it.
    int quarters[2][2] = {};
    for (unsigned y = 0; y < kSize; ++y)
      for (unsigned x = 0; x < kSize; ++x) {
        const std::uint8_t* p = m_pixels.data() + (y * kSize + x) * 4;
        if (classify({p[0], p[1], p[2]}) != '-')
          ++quarters[y * 2 / kSize][x * 2 / kSize];
      }
    for (const auto& row : quarters)
      for (int drawn : row)
        EXPECT_GT(drawn, 0);
    hxSkGetFactory().removeDatabase(db);
  }
}

// A paper layout's viewport onto the model, and what it shows where on the sheet. The model
// holds a blue square one unit to the right of (102, 202), a red one just above that point on
// the layer "Held" (which the viewport freezes), another red one on "Held" just below it in a
// block inserted on layer 0, and a green one four units to the left, outside the viewport's
// field.
struct ViewportCase
{
  const char* kind;
  // The viewport's groups: 10/20 its centre on the sheet, 40/41 its size, 12/22 the view
  // centre, 16/26/36 the direction, 17/27/37 the target, 45 the view height, 51 the twist.
  std::string view;
  std::vector<Probe> probes;
  // Entities of the sheet besides the viewports: the boundary one clips to.
  std::string sheetEntities = std::string();
};

void PrintTo(const ViewportCase& c, std::ostream* os)
{
  *os << c.kind;
}

class DxfDrawViewport : public DxfOffscreen, public ::testing::WithParamInterface<ViewportCase>
{};

const std::string kHeldLayer = "0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nOff\n70\n0\n62\n-1\n"
                               "0\nLAYER\n5\nA1\n2\nHeld\n70\n0\n62\n1\n0\nENDTAB\n";

std::string square(double x, double y, int colour, const std::string& layer)
{
  const auto n = [](double v) { return std::to_string(v) + "\n"; };
  return "0\nSOLID\n8\n" + layer + "\n62\n" + std::to_string(colour) + "\n10\n" + n(x) + "20\n" + n(y) + "11\n" +
         n(x + 1) + "21\n" + n(y) + "12\n" + n(x) + "22\n" + n(y + 1) + "13\n" + n(x + 1) + "23\n" + n(y + 1);
}

// Six by six units about the sheet's centre.
const std::string kCentred = "10\n5\n20\n5\n40\n6\n41\n6\n";
// That viewport centred on the blue square at scale two.
const std::string kOnTheSquare = kCentred + "12\n0\n22\n0\n17\n103.5\n27\n202\n37\n0\n45\n3\n";

TEST_P(DxfDrawViewport, ShowsTheModelInItsRectangle)
{
  if (!m_gl)
    return;
  const ViewportCase& c = GetParam();
  const std::string model = square(103, 201.5, 5, "0") + square(101.5, 202.5, 1, "Held") + square(97.5, 201.5, 3, "0") +
                            "0\nINSERT\n8\n0\n2\nMark\n10\n101.5\n20\n200.5\n30\n0\n";
  const std::string mark = "0\nBLOCK\n2\nMark\n70\n0\n10\n0\n20\n0\n30\n0\n" + square(0, 0, 1, "Held") + "0\nENDBLK\n";
  // The layout's own viewport (id 1) draws nothing.
  const std::string viewport = "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n2\n" + c.view + "331\nA1\n";
  const std::string sheet = "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n";
  const std::string path =
      writeFile(drawing(model + sheet + viewport + c.sheetEntities + offFrame(true), kHeldLayer, mark));
  HxSkDwgImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_TRUE(result == eHxSkOk || result == eHxSkImportedWithWarnings) << result;
  for (const HxSkGsDeviceId& device : db.openObject()->getGsDevices())
    if (narrow(device.openObject()->getName()) == "Layout1")
      db.openObject(HxSk::kForWrite)->setActiveGsDevice(device);
  draw(db);
  for (const Probe& p : c.probes)
    EXPECT_EQ(shownAt(p.x, p.y), p.colour) << c.kind << " at " << p.x << ", " << p.y;
}

INSTANTIATE_TEST_SUITE_P(
    Views, DxfDrawViewport,
    ::testing::Values(
        // The view centre is given about the target: (102, 202) lands on the viewport's centre.
        ViewportCase{"plan view at scale one",
                     kCentred + "12\n2\n22\n2\n17\n100\n27\n200\n37\n0\n45\n6\n",
                     {{6.5, 5, 'b'}, {3.5, 5, '-'}, {5, 6, '-'}, {5, 4, '-'}, {1, 5, '-'}, {5, 5, '-'}}},
        ViewportCase{"plan view at scale two",
                     kCentred + "12\n0\n22\n0\n17\n102\n27\n202\n37\n0\n45\n3\n",
                     {{7.5, 5, 'b'}, {6.3, 5, '-'}, {9, 5, '-'}}},
        // Centred on the blue square at scale two, the viewport shows it over (4, 4) to (6, 6)
        // of the sheet; one that clips to a boundary (flag 0x10000 of its 90, the boundary's
        // handle in 340) shows it only inside that boundary's outline.
        ViewportCase{"clipped to a circle",
                     kOnTheSquare + "90\n65536\n340\nC1\n",
                     {{5, 5, 'b'}, {5.8, 5.8, '-'}, {4.2, 4.2, '-'}},
                     "0\nCIRCLE\n5\nC1\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n0.7\n"},
        ViewportCase{"clipped to a triangle",
                     kOnTheSquare + "90\n65536\n340\nC2\n",
                     {{4.5, 4.5, 'b'}, {5.7, 5.7, '-'}},
                     "0\nLWPOLYLINE\n5\nC2\n67\n1\n8\n0\n90\n3\n70\n1\n10\n4\n20\n4\n10\n6\n20\n4\n10\n4\n20\n6\n"},
        ViewportCase{"clipped to an ellipse",
                     kOnTheSquare + "90\n65536\n340\nC3\n",
                     {{5, 5, 'b'}, {5, 5.8, '-'}, {5, 4.2, '-'}},
                     "0\nELLIPSE\n5\nC3\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n11\n0.9\n21\n0\n31\n0\n40\n0.5\n41\n0\n"
                     "42\n6.283185307179586\n"},
        // A boundary named but missing keeps the rectangle.
        ViewportCase{
            "clipped to a boundary it lacks", kOnTheSquare + "90\n65536\n340\nC9\n", {{5, 5, 'b'}, {5.8, 5.8, 'b'}}},
        // A twist turns the model on the sheet counter-clockwise.
        ViewportCase{"twisted a quarter turn",
                     kCentred + "12\n0\n22\n0\n17\n102\n27\n202\n37\n0\n45\n6\n51\n90\n",
                     {{5, 6.5, 'b'}, {6.5, 5, '-'}, {5, 3.5, '-'}}},
        // Seen from below, the model's x runs the other way.
        ViewportCase{"seen from below",
                     kCentred + "12\n0\n22\n0\n16\n0\n26\n0\n36\n-1\n17\n102\n27\n202\n37\n0\n45\n6\n",
                     {{3.5, 5, 'b'}, {6.5, 5, '-'}}},
        // Four by four units about (4, 4): the view and its clip go there, not mirrored about
        // the sheet's centre, and a grey border goes round all four sides.
        ViewportCase{"off the sheet's centre",
                     "10\n4\n20\n4\n40\n4\n41\n4\n12\n0\n22\n0\n17\n102\n27\n202\n37\n0\n45\n4\n",
                     {{5.5, 3.7, 'b'},
                      {5.5, 6.5, '-'},
                      {7, 4, '-'},
                      {4, 4, '-'},
                      {2, 5.5, '?'},
                      {6, 5.5, '?'},
                      {4, 2, '?'},
                      {4, 6, '?'}}}),
    [](const ::testing::TestParamInfo<ViewportCase>& info) {
      std::string name;
      for (const char* p = info.param.kind; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

const std::string kNestedBlocks =
    "0\nBLOCK\n2\nInner\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nSOLID\n8\n0\n62\n6\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n0\nENDBLK\n"
    "0\nBLOCK\n2\nOuter\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nINSERT\n8\n0\n2\nInner\n10\n1\n20\n1\n30\n0\n41\n2\n42\n2\n43\n2\n0\nENDBLK\n";

// A dimension's block, with a filled arrow head as AutoCAD draws them, and what its groups
// 41, 42, 70 and 71 would make of it read as an insert's: scales of 3 and 2, 32 columns of 5
// rows.
const std::string kDimensionBlock = "0\nBLOCK\n2\n*D1\n70\n1\n10\n0\n20\n0\n30\n0\n"
                                    "0\nSOLID\n8\n0\n62\n6\n10\n4\n20\n4\n11\n6\n21\n4\n12\n4\n22\n6\n13\n6\n23\n6\n"
                                    "0\nENDBLK\n";
const std::string kDimension = "0\nDIMENSION\n8\n0\n2\n*D1\n10\n6\n20\n6\n11\n5\n21\n6.5\n70\n32\n71\n5\n"
                               "41\n3\n42\n2\n44\n1\n45\n1\n13\n4\n23\n4\n14\n6\n24\n4\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, DxfDraw,
    ::testing::Values(
        DrawCase{"layer switched off", "", "", false, {{5, 5, '-'}, {1, 9, '-'}}},
        DrawCase{"solid hatch with a hole",
                 "0\nHATCH\n8\n0\n62\n3\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n2\n"
                 "92\n3\n72\n0\n73\n1\n93\n4\n10\n2\n20\n2\n10\n8\n20\n2\n10\n8\n20\n8\n10\n2\n20\n8\n97\n0\n"
                 "92\n2\n72\n0\n73\n1\n93\n4\n10\n4\n20\n4\n10\n6\n20\n4\n10\n6\n20\n6\n10\n4\n20\n6\n97\n0\n"
                 "75\n0\n76\n1\n98\n0\n",
                 "",
                 false,
                 {{3, 3, 'g'}, {7, 7, 'g'}, {5, 5, '-'}}},
        // Colour 7 is the one that shows on the background: black on this white one.
        DrawCase{"solid hatch in colour 7",
                 "0\nHATCH\n8\n0\n10\n0\n20\n0\n30\n0\n2\nSOLID\n70\n1\n71\n0\n91\n1\n"
                 "92\n3\n72\n0\n73\n1\n93\n4\n10\n2\n20\n2\n10\n8\n20\n2\n10\n8\n20\n8\n10\n2\n20\n8\n97\n0\n"
                 "75\n0\n76\n1\n98\n0\n",
                 "",
                 false,
                 {{3, 3, 'k'}, {7, 7, 'k'}, {1, 5, '-'}}},
        DrawCase{"bulged polyline",
                 "0\nLWPOLYLINE\n8\n0\n62\n5\n90\n2\n70\n0\n43\n0.8\n10\n2\n20\n6\n42\n1\n10\n8\n20\n6\n",
                 "",
                 false,
                 {{5, 3, 'b'}, {5, 6, '-'}, {5, 8.5, '-'}}},
        DrawCase{"spline",
                 "0\nSPLINE\n8\n0\n62\n1\n70\n8\n71\n2\n72\n6\n73\n3\n74\n0\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
                 "10\n2\n20\n2\n30\n0\n10\n5\n20\n8\n30\n0\n10\n8\n20\n2\n30\n0\n",
                 "",
                 false,
                 {{5, 5, 'r'}, {5, 8, '-'}}},
        DrawCase{"nested block insert",
                 "0\nINSERT\n8\n0\n2\nOuter\n10\n4\n20\n4\n30\n0\n",
                 kNestedBlocks,
                 false,
                 {{6, 6, 'm'}, {4.5, 4.5, '-'}, {7.5, 7.5, '-'}}},
        // The wipeout comes after the square and hides its middle in the background's colour.
        DrawCase{"wipeout over a fill",
                 "0\nSOLID\n8\n0\n62\n5\n10\n2\n20\n2\n11\n8\n21\n2\n12\n2\n22\n8\n13\n8\n23\n8\n"
                 "0\nWIPEOUT\n8\n0\n10\n4\n20\n4\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n"
                 "13\n1\n23\n1\n71\n1\n91\n2\n14\n-0.5\n24\n-0.5\n14\n0.5\n24\n0.5\n",
                 "",
                 false,
                 {{3, 3, 'b'}, {7, 7, 'b'}, {5, 5, '-'}}},
        // An arrow four units long at the leader's first vertex, a third of that wide.
        DrawCase{"leader with its arrow",
                 "0\nLEADER\n8\n0\n62\n1\n71\n1\n76\n2\n10\n2\n20\n5\n30\n0\n10\n8\n20\n5\n30\n0\n"
                 "1001\nACAD\n1000\nDSTYLE\n1002\n{\n1070\n41\n1040\n4.0\n1002\n}\n",
                 "",
                 false,
                 {{5, 5.4, 'r'}, {5, 5.9, '-'}, {7, 5.4, '-'}, {7, 5, 'r'}}},
        DrawCase{"dimension drawn once where its block lies",
                 kDimension,
                 kDimensionBlock,
                 false,
                 {{5, 5, 'm'}, {3, 3, '-'}, {7, 5, '-'}, {8.5, 8.5, '-'}, {5, 7.5, '-'}}},
        // QCAD writes dimensions without a block: the lines come from the definition points,
        // here the extension lines up from (2, 2) and (8, 2) and the dimension line at y 6.
        DrawCase{"dimension drawn from its definition points",
                 "0\nDIMENSION\n8\n0\n62\n1\n10\n2\n20\n6\n70\n0\n13\n2\n23\n2\n14\n8\n24\n2\n1\n \n",
                 "",
                 false,
                 {{4, 6, 'r'}, {2, 4, 'r'}, {8, 4, 'r'}, {5, 4, '-'}, {5, 2, '-'}}},
        // A fitted text runs from its first point to its alignment point: four letters, one in
        // each quarter, their bars across at half their height, nothing beyond its ends.
        DrawCase{"fitted text between its points",
                 "0\nTEXT\n8\n0\n62\n5\n10\n1\n20\n5\n11\n9\n21\n5\n40\n2\n72\n5\n1\nHHHH\n",
                 "",
                 false,
                 {{2, 6, 'b'}, {8, 6, 'b'}, {0.3, 6, '-'}, {9.7, 6, '-'}, {5, 8, '-'}}},
        DrawCase{"paper-space layout",
                 "0\nSOLID\n67\n1\n8\n0\n62\n5\n10\n3\n20\n3\n11\n7\n21\n3\n12\n3\n22\n7\n13\n7\n23\n7\n",
                 "",
                 true,
                 {{5, 5, 'b'}, {1.5, 1.5, '-'}}}),
    [](const ::testing::TestParamInfo<DrawCase>& info) {
      std::string name;
      for (const char* p = info.param.kind; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

} // namespace
