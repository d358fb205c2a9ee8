// A view's drawables recorded in a cache pass and played in the display pass: every kind
// of record writes the page content the view writes when it draws directly, and the
// metafiles are kept for later updates while the view stays as it was.
#include "PdfExportFixtures.h"
#include "export/PDF2dExportDevice.h"
#include "export/PdfExportParamsHolder.h"
#include "export/PDF2dExportView.h"
#include "gi/HxGiRasterImage.h"
#include "gs/HxGsBlockReferenceNode.h"
#include "gs/HxGsInitialize.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace SX_PDF_2D_EXPORT;

namespace {
// The text cases read this font from disk, so they depend on it being installed at exactly this
// path.
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using PdfExportTest::Sketch;

// One page: a device of 4000 x 4000 units with one view of 200 x 200 drawing units.
struct Page
{
  // Member order matters: the holder and the content stream are built from the document, and the
  // device, declared after the holder whose address it is given, is released before it.
  SX_PDF::PDFDocument document;
  PdfExportParamsHolder holder{document};
  std::shared_ptr<SX_PDF::PDFContentStream> pContent = document.newContentStream();
  HxSmartPtr<PDF2dExportDevice> pDevice = HxRxObjectImpl<PDF2dExportDevice>::createObject();
  // Does not own the view. The constructor's smart pointer is gone once it returns, so this stays
  // usable only while the device holds the view.
  PDF2dExportView* pView = nullptr;

  // The drawable is drawn later, in update(), so it must outlive the page; the tests declare their
  // sketch first for that reason.
  Page(bool cache, uint32_t flags, const HxGiDrawable& drawable)
  {
    holder.params().m_flags = flags;
    holder.params().m_searchableText = 2;
    holder.params().m_deviceOption1 = true;
    holder.m_currentContent = pContent.get();
    holder.m_currentPage = document.newDictionary(true, "/Page");
    holder.m_currentPage.replaceKey("/Resources", document.newDictionary(false));
    holder.m_currentPage.replaceKey("/Contents", QPDFObjectHandle::newArray({pContent->stream()}));
    pDevice->setParams(&holder);
    HxGsDCRect rect;
    rect.m_max = {4000, 4000};
    pDevice->onSize(rect);
    pDevice->enableBlockCachSupport(cache);
    HxGsViewImplPtr pGsView = pDevice->createView();
    // Centred on (100, 100) with a 200 x 200 field, the view shows drawing 0..200 across 0..4000
    // device units. One drawing unit is therefore 20 device units, which gives the coordinates the
    // tests look for: x = 500 becomes 10000, y = 20 becomes 400.
    pGsView->setView({100, 100, 10}, {100, 100, 0}, {0, 1, 0}, 200, 200);
    pGsView->add(&drawable);
    pDevice->addView(pGsView);
    pView = static_cast<PDF2dExportView*>(pGsView.get());
  }
  // The content one update writes.
  std::string update()
  {
    // The stream's text grows with each update, so the length beforehand marks where this update's
    // share begins. A second update may differ from the first, since it starts from the page state
    // the first one left.
    const size_t before = pContent->text().size();
    pDevice->update();
    return pContent->text().substr(before);
  }
};

// Lies wholly inside the page, so the viewport clip leaves it alone. The first point is repeated
// to close the square.
void frame(HxGiWorldDraw* pWd)
{
  const HxGePoint3d points[] = {{20, 20, 0}, {180, 20, 0}, {180, 180, 0}, {20, 180, 0}, {20, 20, 0}};
  pWd->geometry().polyline(5, points);
}

struct RecordCase
{
  const char* name;
  uint32_t flags;
  std::function<void(HxGiWorldDraw*)> draw;
  // What the content must hold, so that the case shows its record kind at work.
  const char* expected;
};

const HxGiRasterImageRGB& checkerImage()
{
  // Built once and kept until the program ends, so the pointer given to rasterImage stays valid
  // for the direct page, the recording and every later playback.
  static const HxGiRasterImageRGB image = [] {
    HxGiRasterImageRGB checker(4, 2);
    for (unsigned y = 0; y < 2; ++y)
      for (unsigned x = 0; x < 4; ++x)
        (x + y) % 2 ? checker.setPixel(x, y, 250, 10, 10) : checker.setPixel(x, y, 10, 10, 250);
    return checker;
  }();
  return image;
}

HxGiTextStyle trueTypeStyle()
{
  HxGiTextStyle style;
  style.fontFile = kFont;
  style.height = 12.0;
  return style;
}

// Names become test names, so they must be unique and hold only letters, digits and underscores.
const RecordCase kRecordCases[] = {
    {"traits_and_polylines", 0,
     [](HxGiWorldDraw* pWd) {
       pWd->subEntityTraits().setTrueColor(HxCmEntityColor(200, 0, 0));
       pWd->subEntityTraits().setLineWeight(1.0);
       frame(pWd);
       pWd->subEntityTraits().setTrueColor(HxCmEntityColor(0, 0, 200));
       pWd->subEntityTraits().setLineWeight(0.25);
       const HxGePoint3d diagonal[] = {{20, 20, 0}, {180, 180, 0}};
       pWd->geometry().polyline(2, diagonal);
     },
     " RG\n"},
    {"viewport_clip_switched_off", 0,
     [](HxGiWorldDraw* pWd) {
       // A line out past the page's edge keeps its far end while the clip is off.
       auto* pView = dynamic_cast<PDF2dExportView*>(pWd);
       // The world draw handed to a drawable is the view itself, which is why the cast works. The
       // switch has to travel with the records: the far end at 500 * 20 = 10000 survives only if
       // the clip is off when the line is played.
       pView->enableViewportClip(false);
       const HxGePoint3d past[] = {{20, 20, 0}, {500, 20, 0}};
       pWd->geometry().polyline(2, past);
       // Switching back on before the second line shows that the records keep the order of
       // switches and geometry; a switch applied once for the whole metafile would treat both
       // lines alike.
       pView->enableViewportClip(true);
       const HxGePoint3d again[] = {{20, 40, 0}, {500, 40, 0}};
       pWd->geometry().polyline(2, again);
     },
     "10000 400 l\n"},
    {"elliptic_arc", 0,
     [](HxGiWorldDraw* pWd) {
       pWd->geometry().ellipArc({100, 100, 0}, {50, 0, 0}, {0, 25, 0}, 0.0, M_PI);
     },
     " c\n"},
    {"nurbs_curve", 0,
     [](HxGiWorldDraw* pWd) {
       const std::vector<HxGePoint3d> points = {{20, 20, 0}, {60, 150, 0}, {100, 20, 0}, {140, 150, 0}, {180, 20, 0}};
       // A cubic with 5 points needs 5 + 3 + 1 = 9 knots. The ends are clamped and the single
       // inner knot at 0.5 makes two spans; the empty weight list leaves the curve non-rational.
       const double knots[] = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
       pWd->geometry().nurbs(HxGeNurbCurve3d(3, HxGeKnotVector(9, knots), points, std::vector<double>(), false));
     },
     " c\n"},
    {"filled_shell_with_a_hole", 0,
     [](HxGiWorldDraw* pWd) {
       pWd->subEntityTraits().setFillType(HxGiSubEntityTraits::kHxFillAlways);
       const HxGePoint3d points[] = {{40, 40, 0}, {160, 40, 0}, {160, 160, 0}, {40, 160, 0},
                                     {80, 80, 0}, {120, 80, 0}, {120, 120, 0}, {80, 120, 0}};
       // Each loop is its vertex count followed by its indices, and a negative count marks a hole
       // in the face before it: 1 + 4 + 1 + 4 = 10 entries. The even-odd fill f* leaves the inner
       // square empty.
       const int faces[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
       pWd->geometry().shell(8, points, 10, faces);
     },
     "f*\n"},
    {"raster_image", 0,
     [](HxGiWorldDraw* pWd) {
       pWd->geometry().rasterImage({50, 50, 0}, {10, 0, 0}, {0, 10, 0}, &checkerImage());
     },
     " Do\n"},
    {"true_type_text", kFontEmbedding,
     [](HxGiWorldDraw* pWd) {
       pWd->geometry().text({30, 100, 0}, {1, 0, 0}, {0, 1, 0}, L"CACHE", trueTypeStyle());
     },
     " Tj\n"},
    {"outlines_with_hidden_copy", kTrueTypeAsGeometry | kFontEmbedding,
     [](HxGiWorldDraw* pWd) {
       // Drawn as outlines, the text would not be searchable, so a copy goes out in PDF text
       // rendering mode 3, which paints nothing; finding "3 Tr" shows that copy was written.
       pWd->geometry().text({30, 100, 0}, {1, 0, 0}, {0, 1, 0}, L"CACHE", trueTypeStyle());
     },
     "3 Tr\n"},
};

class RecordKinds : public ::testing::TestWithParam<RecordCase>
{};
} // namespace

TEST_P(RecordKinds, PlayTheContentTheDirectPassWrites)
{
  const RecordCase& c = GetParam();
  Sketch sketch(c.draw);
  Page direct(false, c.flags, sketch);
  const std::string expected = direct.update();
  // Guards the comparison below: without it, two passes that both failed to write this kind of
  // record would still agree.
  ASSERT_NE(expected.find(c.expected), std::string::npos) << expected;
  EXPECT_EQ(direct.pView->cachedMetafile(&sketch), nullptr);

  Page cached(true, c.flags, sketch);
  // Both pages share the sketch and the direct update has already drawn it, so the count restarts
  // here to cover the cached page alone.
  sketch.m_draws = 0;
  EXPECT_EQ(cached.update(), expected);
  const auto pMetafile = cached.pView->cachedMetafile(&sketch);
  ASSERT_NE(pMetafile, nullptr);
  EXPECT_GT(pMetafile->recordCount(), 0u);
  EXPECT_GT(pMetafile->memorySize(), 0u);

  // A later update plays the kept metafile without drawing the drawable again, into the
  // page state the first one left.
  const std::string again = cached.update();
  // Must be read before the next line, whose direct update draws the same sketch again and raises
  // the count.
  EXPECT_EQ(sketch.m_draws, 1);
  EXPECT_EQ(again, direct.update());

  // Without the view that recorded them, the records have nothing to write into.
  PDF2dExportGeometry bare;
  SX_PDF::PDFContentText elsewhere;
  bare.setParams(&cached.holder);
  bare.setContent(&elsewhere);
  pMetafile->play(bare);
  EXPECT_EQ(elsewhere.text(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordKinds, ::testing::ValuesIn(kRecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(ExportViewCache, TheViewportClipCutsWhatLeavesThePageUnlessSwitchedOff)
{
  for (const bool on : {true, false}) {
    Sketch sketch([on](HxGiWorldDraw* pWd) {
      dynamic_cast<PDF2dExportView*>(pWd)->enableViewportClip(on);
      const HxGePoint3d past[] = {{20, 40, 0}, {500, 40, 0}};
      pWd->geometry().polyline(2, past);
    });
    Page page(false, 0, sketch);
    const std::string content = page.update();
    EXPECT_EQ(content.find("10000 800 l"), on ? std::string::npos : content.find("10000")) << on;
    // The clipped line ends at 4001, one unit past the 4000-unit page, and y = 40 becomes 800.
    EXPECT_EQ(content.find("4001 800 l") != std::string::npos, on) << content;
  }
}

TEST(ExportViewCache, ADrawableTakenOffTheViewLosesItsMetafile)
{
  Sketch first(frame), second(frame);
  Page page(true, 0, first);
  page.pView->add(&second);
  page.update();
  ASSERT_NE(page.pView->cachedMetafile(&second), nullptr);
  page.pView->erase(&second);
  const std::string content = page.update();
  EXPECT_EQ(page.pView->cachedMetafile(&second), nullptr);
  EXPECT_NE(page.pView->cachedMetafile(&first), nullptr);
  // Still the one draw from the recording: after the erase, the second update neither plays nor
  // redraws it, and the lines found below come from the first sketch.
  EXPECT_EQ(second.m_draws, 1);
  EXPECT_NE(content.find(" l\n"), std::string::npos);
}

TEST(ExportViewCache, AHiddenViewIsNeitherRecordedNorDrawn)
{
  for (bool cache : {false, true}) {
    Sketch sketch(frame);
    Page page(cache, 0, sketch);
    page.pView->hide();
    EXPECT_EQ(page.update().find(" l\n"), std::string::npos) << cache;
    EXPECT_EQ(sketch.m_draws, 0) << cache;
    EXPECT_EQ(page.pView->cachedMetafile(&sketch), nullptr) << cache;
  }
}

TEST(ExportViewCache, ADrawableWhoseRecordingFailsIsRecordedAgainNextTime)
{
  bool fail = true;
  // Captures by reference, so clearing the flag later changes what this same sketch does. It
  // throws after the frame is drawn, which leaves a recording that already holds geometry and must
  // still be discarded.
  Sketch sketch([&](HxGiWorldDraw* pWd) {
    frame(pWd);
    if (fail)
      throw HxError(kNullPtr);
  });
  Page page(true, 0, sketch);
  EXPECT_THROW(page.update(), HxError);
  EXPECT_EQ(page.pView->cachedMetafile(&sketch), nullptr);

  fail = false;
  Sketch plain(frame);
  Page direct(false, 0, plain);
  // Compared with a first direct update, because the failed one must have left no trace in the
  // page state. The direct page has its own sketch, so the count below holds just the failed and
  // the repeated recording.
  EXPECT_EQ(page.update(), direct.update());
  EXPECT_EQ(sketch.m_draws, 2);
  EXPECT_NE(page.pView->cachedMetafile(&sketch), nullptr);
}

TEST(ExportViewCache, AViewThatChangedSinceTheRecordingIsRecordedAnew)
{
  struct Change
  {
    const char* name;
    std::function<void(HxGsViewImpl&)> apply;
  };
  // Each change moves the frame on the page. Its left edge, at x = 20, starts at 400 units; the
  // camera shift puts it at (20 - 20) * 20 = 0, and the doubled field at (20 + 100) * 10 = 1200.
  const Change changes[] = {
      {"camera",
       [](HxGsViewImpl& v) {
         v.setView({120, 100, 10}, {120, 100, 0}, {0, 1, 0}, 200, 200);
       }},
      {"field",
       [](HxGsViewImpl& v) {
         v.setView({100, 100, 10}, {100, 100, 0}, {0, 1, 0}, 400, 400);
       }},
      {"viewport", [](HxGsViewImpl& v) { v.setViewport(0.0, 0.0, 0.5, 0.5); }},
  };
  for (const Change& change : changes) {
    Sketch sketch(frame);
    Page page(true, 0, sketch);
    const std::string before = page.update();
    change.apply(*page.pView);
    const std::string after = page.update();
    EXPECT_EQ(sketch.m_draws, 2) << change.name;
    EXPECT_NE(after, before) << change.name;

    // The page holds what a view drawing directly writes after the same change, into the
    // page state its first update left.
    Sketch plain(frame);
    Page direct(false, 0, plain);
    // Brings the direct page to its second update as well, so both start from the same page state
    // when the change is applied.
    direct.update();
    change.apply(*direct.pView);
    EXPECT_EQ(after, direct.update()) << change.name;

    // Unchanged again, the new metafile serves.
    page.update();
    EXPECT_EQ(sketch.m_draws, 2) << change.name;
  }
}

TEST(ExportViewCache, AViewsChangedPropsInvalidateItsModelOnce)
{
  Sketch sketch(frame);
  Page page(true, 0, sketch);
  page.update();
  HxGsBaseModel& model = *page.pView->gsModel();
  const int id = model.findLocalViewportId(*page.pView);
  // Recording stored the view's properties under this id; they are what invalidateViewModelChanges
  // compares with the view's present ones.
  ASSERT_TRUE(model.hasViewProps(id));
  // Unchanged, nothing goes.
  invalidateViewModelChanges(*page.pView);
  EXPECT_NE(page.pView->cachedMetafile(&sketch), nullptr);

  page.pView->setView({120, 100, 10}, {120, 100, 0}, {0, 1, 0}, 200, 200);
  invalidateViewModelChanges(*page.pView);
  EXPECT_EQ(page.pView->cachedMetafile(&sketch), nullptr);
  // The stored properties go together with the metafiles, so the call below finds nothing to
  // compare and the next update has to record and store afresh.
  EXPECT_FALSE(model.hasViewProps(id));
  // Once invalidated, the model keeps nothing more to compare until the view records again.
  invalidateViewModelChanges(*page.pView);
  page.update();
  EXPECT_EQ(sketch.m_draws, 2);
  ASSERT_TRUE(model.hasViewProps(id));
  ViewProps now;
  now.set(*page.pView);
  EXPECT_EQ(model.viewProps(id).difference(now), 0u);
}

TEST(ExportViewCache, NeitherPassDrawsTheViewportBorder)
{
  for (const bool cache : {false, true}) {
    Sketch plain(frame), bordered(frame);
    Page without(cache, 0, plain), with(cache, 0, bordered);
    with.pView->setViewportBorderVisibility(true);
    EXPECT_EQ(with.update(), without.update()) << cache;
    EXPECT_FALSE(with.pView->isViewportBorderVisible()) << cache;
  }
}

namespace {
// Claims to be a block reference whatever the view asks, so a false answer in the cached cases
// proves that the drawable's own claim was not used.
class PlacingSketch : public Sketch
{
public:
  using Sketch::Sketch;
  bool isBlockReference() const override { return true; }
};
} // namespace

TEST(ExportViewCache, ABlockReferenceIsToldByItsNodeWhenTheViewDrawsCachedDrawables)
{
  enum NodeKind
  {
    kNoNode,
    kEntity,
    kReference,
    kNoReference
  };
  const struct
  {
    const char* name;
    bool cache;
    uint32_t flags;
    NodeKind node;
    bool expected;
  } cases[] = {
      {"drawn directly, the drawable decides", false, 0, kNoNode, true},
      {"cached, flags without the block bit", true, 0, kReference, false},
      {"cached, a reference node", true, PDF2dExportView::kDrawableIsBlockReference, kReference, true},
      {"cached, a reference node that is no reference", true, PDF2dExportView::kDrawableIsBlockReference, kNoReference,
       false},
      {"cached, an entity node, no extension", true, PDF2dExportView::kDrawableIsBlockReference, kEntity, false},
      {"cached, no node, no extension", true, PDF2dExportView::kDrawableIsBlockReference, kNoNode, false},
  };
  for (const auto& c : cases) {
    PlacingSketch sketch(frame);
    Page page(c.cache, 0, sketch);
    HxGsBaseModel& model = *page.pView->gsModel();
    if (c.node != kNoNode) {
      // No update runs in this test, so the model has a node for the sketch only if one is made
      // here. Anything but kEntity asks for a block reference node, which is what makes the
      // downcast below valid.
      HxGsEntityNode& node = model.newNode(&sketch, c.node != kEntity);
      if (c.node == kNoReference)
        static_cast<HxGsBlockReferenceNode&>(node).setReference(false);
    }
    EXPECT_EQ(page.pView->isBlockRef(c.flags, &sketch), c.expected) << c.name;
  }
}

TEST(ExportViewCache, ADrawableClassCarryingTheBlockReferenceExtensionIsABlockReference)
{
  // The drawable and node classes live while the graphics system is initialised.
  struct GsInit
  {
    // Declared before the sketch and the page, so it is destroyed after them, and the uninitialise
    // runs even when an ASSERT leaves the test early.
    GsInit() { hxgsInitialize(); }
    ~GsInit() { hxgsUninitialize(); }
  } init;
  ASSERT_NE(HxGiDrawable::desc(), nullptr);
  ASSERT_NE(HxGsBlockReferenceNode::desc(), nullptr);
  Sketch sketch(frame);
  Page page(true, 0, sketch);
  const uint32_t flags = PDF2dExportView::kDrawableIsBlockReference;
  EXPECT_FALSE(page.pView->isBlockRef(flags, &sketch));
  // The extension goes on the class, not on this one sketch, so it has to come off again below.
  // Keep to EXPECT in between: a failing ASSERT would return before delX.
  HxGiDrawable::desc()->addX(HxGsBlockReferenceNode::desc(),
                             HxRxObjectImpl<HxGsBlockReferenceNode>::createObject().get());
  EXPECT_TRUE(page.pView->isBlockRef(flags, &sketch));
  // Its node, once it has one, answers instead.
  page.pView->gsModel()->newNode(&sketch, false);
  // An entity node is no reference in itself, so the answer still follows the extension: true
  // while the class carries it, false once delX has removed it.
  EXPECT_TRUE(page.pView->isBlockRef(flags, &sketch));
  HxGiDrawable::desc()->delX(HxGsBlockReferenceNode::desc());
  EXPECT_FALSE(page.pView->isBlockRef(flags, &sketch));
}
