// Hostile drawings exported as File > Export to PDF exports them (every active device on the
// default paper, every view in the mode given): each ends within 10 s and 2 GB with a file,
// or with a message that says what went wrong, and a written file that shows something
// otherwise than asked says so.
#include "lumistepdf/HxSkPdfExport.h"

#include "gl/HxEglOffscreenContext.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/params/HxSkDwgImportParams.h"
#include "lumiste/params/HxSkPdfExportParams.h"

#include "NamedFileCases.h"
#include "PdfCheckTools.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string number(double value)
{
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", value);
  return text;
}

std::string drawing(const std::string& entities)
{
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities +
         "0\nENDSEC\n0\nEOF\n";
}

// A blue square and a diagonal in the model; the sheet's own viewport, 30 by 30 about (5, 5).
const std::string kModel = "0\nSOLID\n8\n0\n62\n5\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n"
                           "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
const std::string kSheet = "0\nVIEWPORT\n67\n1\n8\n0\n10\n5\n20\n5\n30\n0\n40\n30\n41\n30\n68\n1\n69\n1\n";

// The points of a star of n points on the unit circle, each edge jumping `jump` points on: its
// edges cross some n * (jump - 1) times (a star whose jump divides n traces a polygon of
// n / jump points that many times).
std::vector<std::pair<double, double>> star(int n, int jump)
{
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * double((long long)i * jump % n) / double(n);
    points.emplace_back(std::cos(a), std::sin(a));
  }
  return points;
}

// A polygon of `count` points on the unit circle, traced `turns` times.
std::vector<std::pair<double, double>> tracedCircle(int count, int turns)
{
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < count * turns; ++i) {
    const double a = 2.0 * M_PI * double(i % count) / double(count);
    points.emplace_back(std::cos(a), std::sin(a));
  }
  return points;
}

// `count` viewports of the sheet, 8 to a row, each 6 units square and clipped to the outline
// scaled by 3 about its centre.
std::string clippedViewports(const std::vector<std::pair<double, double>>& outline, int count = 1)
{
  std::string entities = kModel + kSheet;
  for (int k = 0; k < count; ++k) {
    const std::string handle = "C" + std::to_string(k + 1);
    const double x = 5 + 7 * (k % 8), y = 5 + 7 * (k / 8);
    entities += "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n" + std::to_string(k + 2) + "\n10\n" + number(x) + "\n20\n" +
                number(y) + "\n40\n6\n41\n6\n12\n0.5\n22\n0.5\n45\n3\n90\n65536\n340\n" + handle + "\n";
    entities += "0\nLWPOLYLINE\n5\n" + handle + "\n67\n1\n8\n0\n90\n" + std::to_string(outline.size()) + "\n70\n1\n";
    for (const auto& [px, py] : outline)
      entities += "10\n" + number(x + 3 * px) + "\n20\n" + number(y + 3 * py) + "\n";
  }
  return drawing(entities);
}

// A sheet of `count` viewports on the model, 40 to a row, each 0.7 units square or, given
// `sizes`, of as many sizes from 0.5 to 0.7 in turn.
std::string viewports(int count, int sizes = 1)
{
  std::string sheet = kSheet;
  for (int k = 0; k < count; ++k) {
    const std::string side = number(sizes > 1 ? 0.5 + 0.2 * (k % sizes) / (sizes - 1) : 0.7);
    sheet += "0\nVIEWPORT\n67\n1\n8\n0\n68\n2\n69\n" + std::to_string(k + 2) + "\n10\n" +
             number(0.5 + (k % 40) * 0.75) + "\n20\n" + number(0.5 + (k / 40) * 0.75) + "\n40\n" + side + "\n41\n" +
             side + "\n12\n0.5\n22\n0.5\n45\n1\n";
  }
  return drawing(kModel + sheet);
}

// A sheet's worth of texts in the model, 300 to a row.
std::string texts(int count)
{
  std::string entities;
  for (int i = 0; i < count; ++i)
    entities += "0\nTEXT\n8\n0\n10\n" + std::to_string(i % 300) + "\n20\n" + std::to_string(i / 300) +
                "\n30\n0\n40\n0.5\n1\nText " + std::to_string(i) + "\n";
  return drawing(entities);
}

// A text in a style whose font is named by its file, as a TrueType face is named in a text
// style's extended data.
std::string textInFontFile(const std::string& fontFile)
{
  const std::string tables = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n0\nSTYLE\n2\nNamed\n70\n0\n40\n0\n"
                             "41\n1\n50\n0\n71\n0\n42\n2.5\n3\nnamed.ttf\n4\n\n1001\nACAD\n1000\n" +
                             fontFile + "\n1071\n0\n0\nENDTAB\n0\nENDSEC\n";
  const std::string text = "0\nTEXT\n8\n0\n7\nNamed\n10\n0\n20\n0\n30\n0\n40\n1\n1\nNamedFontText\n";
  return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n" + tables + "0\nSECTION\n2\nENTITIES\n" + text +
         "0\nENDSEC\n0\nEOF\n";
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitized build runs the export two to three times slower, in two to three times the
// memory, and reserves address space of its own that no limit leaves room for.
constexpr double kSlowdown = 3.0;
constexpr bool kSanitized = true;
#else
constexpr double kSlowdown = 1.0;
constexpr bool kSanitized = false;
#endif

// The address space the process may take from now on (RLIM_INFINITY: as much as it likes).
void limitAddressSpace(rlim_t bytes)
{
  rlimit limit{};
  getrlimit(RLIMIT_AS, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_AS, &limit);
}

// The address space the process holds.
rlim_t addressSpaceHeld()
{
  std::ifstream statm("/proc/self/statm");
  rlim_t pages = 0;
  statm >> pages;
  return pages * rlim_t(sysconf(_SC_PAGESIZE));
}

double peakMegabytes()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return double(usage.ru_maxrss) / 1024.0;
}

class PdfExportHostile : public ::testing::Test
{
protected:
  void SetUp() override
  {
    if (!hfn::gl::HxEglOffscreenContext::create(8, 8))
      GTEST_SKIP() << "no offscreen GL";
    ASSERT_EQ(hxSkInitialize(), eHxSkOk);
    path = "/tmp/hfn-pdf-hostile-" + std::to_string(getpid()) + ".pdf";
  }
  void TearDown() override
  {
    std::remove(path.c_str());
    hxSkUninitialize();
  }

  struct Exported
  {
    HxSkResult result = eHxSkInvalidInput;
    std::string message;
    double seconds = 0.0;
  };

  // Imports the drawing and exports it with every view in that mode, the export given that
  // much address space beyond what the process holds.
  Exported exportDrawing(const std::string& dxf, HxSkGsView::RenderMode mode, rlim_t room = RLIM_INFINITY)
  {
    const std::string source = path + ".dxf";
    std::ofstream(source, std::ios::binary) << dxf;
    HxSkDwgImportParams importParams;
    HxSkResult imported = eHxSkImportFailed;
    HxSkDatabaseId db = hxSkGetFactory().importFile(HxString(source.c_str()), &importParams, nullptr, &imported);
    std::remove(source.c_str());
    Exported exported;
    if (db.isNull()) {
      ADD_FAILURE() << "not imported: " << imported;
      return exported;
    }
    auto database = db.openObject();
    for (const HxSkGsDeviceId& device : database->getGsDevices())
      for (const HxSkGsViewId& view : device.openObject()->getViews())
        view.openObject(HxSk::kForWrite)->setRenderMode(mode);
    HxSkPdfExportParams params;
    params.setFilePath(HxString(path.c_str()));
    hxSkAddDefaultPdfDevices(*database, params);
    HxString message;
    const auto start = std::chrono::steady_clock::now();
    limitAddressSpace(room == RLIM_INFINITY ? room : addressSpaceHeld() + room);
    exported.result = hxSkExportToPdf(db, params, &message);
    limitAddressSpace(RLIM_INFINITY);
    exported.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    exported.message = message.toStdString();
    hxSkGetFactory().removeDatabase(db);
    return exported;
  }

  // Written and sound within the limits, or refused with a message.
  void expectEndedWell(const Exported& exported, const char* what)
  {
    EXPECT_LT(exported.seconds, 10.0 * kSlowdown) << what;
    EXPECT_LT(peakMegabytes(), 2048.0 * kSlowdown) << what;
    if (exported.result != eHxSkOk) {
      EXPECT_FALSE(exported.message.empty()) << what;
      return;
    }
    std::string report;
    EXPECT_TRUE(PdfTest::qpdfCheckPasses(path, &report)) << what << ": " << report;
  }

  std::string path;
};

// A shaded viewport clipped to a self-crossing star: the clip union swept every band between
// crossings (a 1,001-point star took 20 GB, and wrote through a null pointer under a limit).
// A star of a hundred thousand crossings is clipped whole; past the clip's budget the picture
// is clipped to the outline's box and the export says so. An outline that runs over itself
// (a circle traced three times took 24 s, a polygon of 33,333 points traced three times over
// 60 s) is clipped whole, and a sheet of viewports shares one budget: 40 viewports of a
// hundred thousand crossings each took 16 s, each clipped whole.
TEST_F(PdfExportHostile, ViewportsClippedToSelfCrossingStarsExportInGoodTime)
{
  const std::string boxed = "A viewport's clip outline is too intricate to be cut in good time: its picture is "
                            "clipped to the outline's bounding box";
  const struct
  {
    const char* name;
    std::vector<std::pair<double, double>> outline;
    int viewports;
    std::string message;
  } cases[] = {
      {"a 1,001-point star", star(1001, 100), 1, ""},
      {"a 1,001-point star of 500,000 crossings", star(1001, 499), 1, boxed},
      {"a 20,000-point star", star(20000, 9999), 1, boxed},
      {"a circle traced 3 times", tracedCircle(2222, 3), 1, ""},
      {"a 99,999-point star, every third", star(99999, 3), 1, ""},
      // Four fit the sheet's budget of twice one clip's.
      {"40 viewports of 1,001-point stars", star(1001, 100), 40,
       "36 viewports' clip outlines are too intricate to be cut in good time: their pictures are clipped to the "
       "outlines' bounding boxes"},
  };
  for (const auto& c : cases) {
    const Exported exported = exportDrawing(clippedViewports(c.outline, c.viewports), HxSkGsView::kGouraudShaded);
    ASSERT_EQ(exported.result, eHxSkOk) << c.name << ": " << exported.message;
    expectEndedWell(exported, c.name);
    EXPECT_EQ(exported.message, c.message) << c.name;
  }
}

// Sixty thousand texts, shaded: drawn as a picture within the limits; where the address space
// runs out while they are drawn, the export says "Out of memory" and the program goes on (the
// offscreen rendition's destructor threw while it unwound, and the vectorizer held an
// exception for every entity that failed, until none could be raised at all: both ended the
// program).
TEST_F(PdfExportHostile, SixtyThousandShadedTextsExportOrRunOutOfMemoryAndSaySo)
{
  const std::string drawing = texts(60000);
  const Exported exported = exportDrawing(drawing, HxSkGsView::kGouraudShaded);
  ASSERT_EQ(exported.result, eHxSkOk) << exported.message;
  expectEndedWell(exported, "unlimited");
  if (kSanitized)
    return;
  // A tenth of a gigabyte beyond what the process holds already: memory runs out on the way.
  // (Tighter or looser limits let memory run out inside the GL's own driver, whose code
  // compiler then ends the program by itself.)
  const Exported limited = exportDrawing(drawing, HxSkGsView::kGouraudShaded, (rlim_t(1) << 30) / 10);
  if (limited.result != eHxSkOk) {
    EXPECT_EQ(limited.message, "Out of memory");
  }
}

// A sheet of a thousand shaded viewports: each was drawn by a device of its own, made with a
// view for every viewport of the sheet, and through an offscreen context and device made
// again for each picture (13 s and 327 MB; 5,000 ran out of memory). Two thousand end in
// good time too, and so does a sheet of viewports in five sizes in turn, whose pictures each
// made a context of their own (17.5 s): the pictures of an export share one.
TEST_F(PdfExportHostile, SheetsOfThousandsOfShadedViewportsExportInGoodTime)
{
  const struct
  {
    int count, sizes;
  } cases[] = {{1000, 1}, {2000, 1}, {1000, 5}};
  for (const auto& c : cases) {
    const Exported exported = exportDrawing(viewports(c.count, c.sizes), HxSkGsView::kGouraudShaded);
    const std::string what = std::to_string(c.count) + " viewports of " + std::to_string(c.sizes) + " sizes";
    ASSERT_EQ(exported.result, eHxSkOk) << what << ": " << exported.message;
    expectEndedWell(exported, what.c_str());
    // The model page and the sheet.
    EXPECT_EQ(PdfTest::pdfinfoField(path, "Pages"), "2") << what;
  }
}

// A text style's font file that leads to /dev/zero made the vector exports read it until
// memory ran out, a pipe made them wait for ever and a folder failed them ("Internal error."),
// and a file of another kind left the text out without a word. Each is now passed over: the
// text is written in the fallback font, and the export names the file and why. A name that
// is no file (a typeface's) falls back without a word, and a good font file is used.
TEST_F(PdfExportHostile, TextStylesWhoseFontFilesCannotBeReadFallBackAndSaySo)
{
  std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  const std::string mono((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(mono.empty());
  const NamedFileCases files("pdf-export", mono, 300ull << 20, ".ttf");
  for (const NamedFileCase& c : files.cases())
    for (const HxSkGsView::RenderMode mode : {HxSkGsView::kWireframe, HxSkGsView::kHiddenLine}) {
      const std::string what = c.label + (mode == HxSkGsView::kWireframe ? ", wireframe" : ", hidden line");
      const Exported exported = exportDrawing(textInFontFile(c.path), mode);
      ASSERT_EQ(exported.result, eHxSkOk) << what << ": " << exported.message;
      expectEndedWell(exported, what.c_str());
      EXPECT_NE(PdfTest::run("pdftotext '" + path + "' -").output.find("NamedFontText"), std::string::npos) << what;
      const std::string fonts = PdfTest::run("pdffonts '" + path + "'").output;
      EXPECT_NE(fonts.find(c.good ? "DejaVuSansMono" : "DejaVuSans "), std::string::npos) << what << "\n" << fonts;
      EXPECT_EQ(PdfTest::objectsText(path).find("not a file of this kind"), std::string::npos) << what;
      if (c.good || c.label == "a missing file") {
        EXPECT_EQ(exported.message, "") << what;
        continue;
      }
      EXPECT_EQ(exported.message.rfind("The font file \"" + c.path + "\" is not used (", 0), 0u)
          << what << ": " << exported.message;
      EXPECT_NE(exported.message.find(c.reason.empty() ? "it is no font" : c.reason), std::string::npos)
          << what << ": " << exported.message;
      EXPECT_NE(exported.message.find("): its texts are written in DejaVu Sans"), std::string::npos)
          << what << ": " << exported.message;
    }
}

} // namespace
