// Imported drawings drawn through the device module into an offscreen GL context: each
// kind shows where the file puts it, in its colour, and nothing shows where it should not.
#include "DxfFixture.h"

#include "gl/HxEglOffscreenContext.h"
#include "kit/HxRxDynamicLinker.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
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

class DxfOffscreen : public ::testing::Test
{
protected:
  void SetUp() override
  {
    std::string error;
    m_gl = hfn::gl::HxEglOffscreenContext::create(kSize, kSize, &error);
    if (!m_gl)
      GTEST_SKIP() << "no offscreen GL: " << error;
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    m_module = hxrxDynamicLinker()->loadModule(HxString(L"ExLumisteDevice.sxv"), false);
  }
  void TearDown() override
  {
    if (!m_gl)
      return;
    m_module = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"ExLumisteDevice.sxv"));
    hxSkUninitialize();
  }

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

  std::unique_ptr<hfn::gl::HxEglOffscreenContext> m_gl;
  HxRxModulePtr m_module;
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

// A tall "T" stands on its foot: its bar is across the top of its cell, its stem alone at the
// bottom (a glyph drawn upside down has them the other way round).
TEST_F(DxfDraw, TextsStandUpright)
{
  if (!m_gl)
    return;
  const std::string text = "0\nTEXT\n8\n0\n62\n5\n10\n2\n20\n1\n40\n8\n1\nT\n";
  const std::string path = writeFile(drawing(text + offFrame(false), kOffLayer));
  HxSkDwgImportParams params;
  HxSkResult result = eHxSkImportFailed;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_EQ(result, eHxSkOk);
  draw(db);
  // Rows of the view from the top, and how wide the letter is in each.
  std::vector<int> widths;
  for (unsigned y = 0; y < kSize; ++y) {
    int n = 0;
    for (unsigned x = 0; x < kSize; ++x) {
      const std::uint8_t* p = m_pixels.data() + ((kSize - 1 - y) * kSize + x) * 4;
      n += classify({p[0], p[1], p[2]}) != '-' ? 1 : 0;
    }
    widths.push_back(n);
  }
  const auto first = std::find_if(widths.begin(), widths.end(), [](int n) { return n > 0; });
  const auto last = std::find_if(widths.rbegin(), widths.rend(), [](int n) { return n > 0; });
  ASSERT_NE(first, widths.end()) << "no text drawn";
  const int top = *std::max_element(first, first + 3);
  const int bottom = *std::max_element(last, last + 3);
  EXPECT_GT(top, 2 * bottom) << "bar " << top << " pixels wide, stem " << bottom;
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
  const std::string path = writeFile(drawing(model + sheet + viewport + offFrame(true), kHeldLayer, mark));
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
