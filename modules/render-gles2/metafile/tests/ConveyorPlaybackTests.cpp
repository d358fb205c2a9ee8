// The conveyor playback: geometry into the conveyor, traits switched and restored,
// visibility by view, aborts and drawables that select by themselves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetafileTestUtil.h"
#include "gi/HxGiContext.h"
#include "gi/HxGiConveyorContext.h"
#include "gi/HxGiConveyorGeometry.h"
#include "gi/HxGiDrawableDesc.h"
#include "gi/HxGiDrawableSelectPE.h"
#include "gi/HxGiPathNode.h"
#include "gs/HxGsInitialize.h"
#include "gs/HxGsViewImpl.h"
#include "kit/HxRxClass.h"
#include "kit/HxStaticRxObject.h"
#include "kit/HxString.h"
#include "playback/HxSrVisMetafileConveyorPlayback.h"

namespace {

using Lines = std::vector<std::string>;
using Wrapper = HxSrVisArrayWrapper;

// Records each call as a line of text, so a test can compare kind, count, positions and order at
// once. The x values identify the vertices, since addVertices places vertex i at x = i.
class Geometry : public HxGiConveyorGeometry {
 public:
  Lines calls;
  void polylineProc(int n, const HxGePoint3d* p, const HxGeVector3d* normal,
                    const HxGeVector3d* extrusion, int64_t marker) override {
    // Playback is expected to hand over bare points, without normal or extrusion.
    EXPECT_TRUE(!normal && !extrusion);
    calls.push_back("polyline " + std::to_string(n) + " x" + std::to_string(int(p[0].x)) +
                    " x" + std::to_string(int(p[n - 1].x)) + " m" + std::to_string(marker));
  }
  void polygonProc(int n, const HxGePoint3d* p, const HxGeVector3d* normal,
                   const HxGeVector3d* extrusion) override {
    EXPECT_TRUE(!normal && !extrusion);
    // The second point is the one recorded, so a triangle over vertices 0, 1, 2 reads "polygon 3
    // x1".
    calls.push_back("polygon " + std::to_string(n) + " x" + std::to_string(int(p[1].x)));
  }
  void polypointProc(int n, const HxGePoint3d* p, const HxCmEntityColor* colors,
                     const HxCmTransparency* transparency, const HxGeVector3d* normals,
                     const HxGeVector3d* extrusions, const int64_t* markers, int size) override {
    EXPECT_TRUE(!colors && !transparency && !normals && !extrusions && size == 0);
    // The marker is written only when a pointer came with the call, which lets a test tell "no
    // marker" from a marker value.
    calls.push_back("polypoint " + std::to_string(n) + " x" + std::to_string(int(p[0].x)) +
                    (markers ? " m" + std::to_string(*markers) : std::string()));
  }
};

// Holds real fill and flag values and counts the calls that set them, so a test sees both the
// final state and needless changes. Material and colour are ignored.
class Traits : public HxGiSubEntityTraits {
 public:
  FillType fill = kHxFillNever;
  uint32_t flags = 0;
  int sets = 0;
  void setMaterial(HxDbStub*) override {}
  HxDbStub* material() const override { return nullptr; }
  void setTrueColor(const HxCmEntityColor&) override {}
  HxCmEntityColor trueColor() const override { return HxCmEntityColor(); }
  FillType fillType() const override { return fill; }
  void setFillType(FillType f) override { fill = f, ++sets; }
  uint32_t drawFlags() const override { return flags; }
  void setDrawFlags(uint32_t f) override { flags = f, ++sets; }
};

class View : public HxGsViewImpl {
 public:
  int numVectorizers() const override { return 0; }
  HxGsBaseVectorizer* getVectorizer(int) override { return nullptr; }
};

class Path : public HxGiPathNode {
 public:
  int64_t marker = 0;
  int64_t selectionMarker() const override { return marker; }
};

// Opens a new drawable on each call, or null when opens is false, whatever id is asked for.
class Opener : public HxGiContext {
 public:
  bool opens = true;
  HxRxClass* drawableClass = nullptr;  // null: the drawable class itself
  HxSharedPtr<const HxGiDrawable> openDrawable(HxDbStub*) const override {
    return opens ? HxSharedPtr<const HxGiDrawable>(new Drawable(drawableClass))
                 : HxSharedPtr<const HxGiDrawable>();
  }

 private:
  struct Drawable : HxGiDrawable {
    explicit Drawable(HxRxClass* ownClass) : ownClass(ownClass) {}
    void worldDraw(HxGiWorldDraw*) const override {}
    // Reports the class chosen by the test, so one C++ type can pose as a drawable of a class made
    // at run time.
    HxRxClass* isA() const override { return ownClass ? ownClass : HxGiDrawable::isA(); }
    HxRxClass* ownClass;
  };
};

// A context whose parts can be removed one by one: each has flag turns its accessor's result into
// null. The traits are the exception and are always there.
class Context : public HxGiConveyorContext {
 public:
  // Mutable because the const accessor must return a reference that playback can change.
  mutable Traits traits;
  HxStaticRxObject<View> view;
  HxStaticRxObject<Opener> opener;
  Path path;
  HxGiDrawableDesc desc;
  bool abort = false, hasView = false, hasDesc = true, hasOpener = true, hasPath = true;

  HxGiSubEntityTraits& subEntityTraits() const override { return traits; }
  bool regenAbort() const override { return abort; }
  const HxGsViewImpl* gsView() const override { return hasView ? &view : nullptr; }
  const HxGiContext* giContext() const override { return hasOpener ? &opener : nullptr; }
  const HxGiDrawableDesc* currentDrawableDesc() const override { return hasDesc ? &desc : nullptr; }
  const HxGiPathNode* currentGiPath() const override { return hasPath ? &path : nullptr; }
};

// Answers with preset values. The marker count is filled in even when the answer is false, so a
// refusal can be checked to leave the caller's result alone.
class SelectPE : public HxGiDrawableSelectPE {
 public:
  bool answer = true;
  uint32_t count = 0;
  bool selectsItself(const HxGiPathNode&, uint32_t& markerCount) const override {
    markerCount = count;
    return answer;
  }
};

// Records what playback forwards instead of drawing. Only the selection marker's answer can be
// varied; the other callbacks that return a value return true.
class Forward : public HxSrVisMetafilePlaybackCallback {
 public:
  Lines calls;
  bool selectAnswer = true;
  bool throwOnPush = false;
  bool metafilePlayMetafile(uint64_t id) override { return note("metafile " + std::to_string(id)); }
  void metafilePushTransform(const HxGeMatrix3d&) override {
    // Thrown before the call is noted, in the middle of playback, to test what is cleaned up on
    // the way out.
    if (throwOnPush) throw HxError(kInvalidInput);
    note("push");
  }
  void metafilePopTransform() override { note("pop"); }
  bool metafileSelectMarker(uint64_t marker, const HxBaseMetafileContainer*) override {
    note("marker " + std::to_string(marker));
    return selectAnswer;
  }
  bool metafileTriangleProc(const HxGePoint3d*) override { return note("forwarded triangle"); }

 private:
  bool note(std::string s) {
    calls.push_back(std::move(s));
    return true;
  }
};

// A container with one float vertex array of n points along x.
void addVertices(HxSrVisFlatMetafileContainer& c, uint32_t n) {
  std::vector<float> v;
  // The y and z values stay zero; x alone carries the vertex number into the recorded text.
  for (uint32_t i = 0; i < n; ++i) v.insert(v.end(), {float(i), 0.f, 0.f});
  c.appendArray();
  c.array(0).setArray(Wrapper::kVertexes, v.data(), 3 * n, Wrapper::kDs32);
}

// EnableArray vertices 0, then DrawArrays of the given mode over [0, count).
void drawArrays(StreamBuilder& b, uint8_t mode, int32_t count) {
  b.type(kMrEnableArray).put(uint8_t(0)).put(uint32_t(0));
  b.type(kMrDrawArrays).put(mode).put(int32_t(0)).put(count);
}

// One stream holds array draws, a single point and records meant for the forward callback, so the
// test checks that each reaches the right receiver in order.
TEST(MetafileConveyorPlayback, FeedsPointsLinesAndTrianglesToTheConveyor) {
  HxSrVisMetafileContainer c;
  addVertices(c, 4);
  {
    StreamBuilder b(c);
    drawArrays(b, 3, 3);  // a line strip of three vertices
    drawArrays(b, 4, 3);  // one triangle
    b.type(kMrVPoint).put(7.f).put(0.f).put(0.f);
    b.type(kMrPushMatrix).put(uint8_t(0)).type(kMrPopMatrix).type(kMrMetafile).put(uint64_t(40));
  }
  Geometry g;
  Context context;
  Forward forward;
  HxSrVisMetafileConveyorPlayback playback;
  playback.setForwardCallback(&forward);
  EXPECT_TRUE(playback.play(&c, &g, &context, false, false));
  // The strip of three vertices arrives as two separate segments, 0 to 1 and 1 to 2. The single
  // point arrives as a segment with equal ends, x7 to x7.
  const Lines expected = {"polyline 2 x0 x1 m-1", "polyline 2 x1 x2 m-1", "polygon 3 x1",
                          "polyline 2 x7 x7 m-1"};
  EXPECT_EQ(g.calls, expected);
  EXPECT_EQ(forward.calls, (Lines{"push", "pop", "metafile 40"}));
  // The selection extension's class is not registered here: no drawable selects itself.
  EXPECT_FALSE(playback.canDrawablePerformSelectionItself(nullptr));
  // Without a forward callback the objects go nowhere; without a geometry nothing plays.
  playback.setForwardCallback(nullptr);
  g.calls.clear();
  // A null context is accepted and changes nothing in the geometry; a null geometry, below, makes
  // play return false.
  EXPECT_TRUE(playback.play(&c, &g, nullptr, false, false));
  EXPECT_EQ(g.calls, expected);
  EXPECT_FALSE(playback.play(&c, nullptr, &context, false, false));
}

// Playback changes fill type and draw flags for its own use and must put both back, even when a
// callback throws. The single push record is there to reach the callback that can throw.
TEST(MetafileConveyorPlayback, SwitchesTraitsToFilledContoursAndPutsThemBack) {
  HxSrVisMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrPushMatrix).put(uint8_t(0));
  }
  struct Row {
    HxGiSubEntityTraits::FillType fill;
    uint32_t flags;
    // Never filled with flags 0x1 needs both values changed and restored, so 4 calls. Fill already
    // on, or 0x10 already set, saves 2 calls each, and with both in place no setter is called.
    int sets;  // setter calls: one per change and one per restore
  } rows[] = {{HxGiSubEntityTraits::kHxFillNever, 0x1, 4},
              {HxGiSubEntityTraits::kHxFillAlways, 0x1, 2},
              {HxGiSubEntityTraits::kHxFillNever, 0x11, 2},
              {HxGiSubEntityTraits::kHxFillAlways, 0x10, 0}};
  for (const Row& r : rows) {
    for (bool throws : {false, true}) {
      Context context;
      context.traits.fill = r.fill;
      context.traits.flags = r.flags;
      Forward forward;
      forward.throwOnPush = throws;
      Geometry g;
      HxSrVisMetafileConveyorPlayback playback;
      playback.setForwardCallback(&forward);
      forward.calls.clear();
      // A run that throws nothing is expected to yield -1; the checks after it are the same for
      // both outcomes.
      EXPECT_EQ(thrownCode([&] { playback.play(&c, &g, &context, false, false); }),
                throws ? long(kInvalidInput) : -1L);
      EXPECT_EQ(context.traits.fill, r.fill);
      EXPECT_EQ(context.traits.flags, r.flags);
      EXPECT_EQ(context.traits.sets, r.sets) << r.flags << " " << throws;
    }
  }
}

// The point follows geometry marker 2. It is drawn without a view, where the mode has no effect,
// and in a view of mode 1, but dropped in a view of mode 2.
TEST(MetafileConveyorPlayback, GeometryKindsFollowTheViewsRenderMode) {
  HxSrVisMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrGeomMarker).put(uint8_t(2));
    b.type(kMrVPoint).put(1.f).put(0.f).put(0.f);
  }
  struct Row {
    bool hasView;
    int mode;
    size_t calls;
  } rows[] = {{false, 2, 1}, {true, 1, 1}, {true, 2, 0}};
  for (const Row& r : rows) {
    Context context;
    context.hasView = r.hasView;
    context.view.setMode(r.mode);
    Geometry g;
    HxSrVisMetafileConveyorPlayback playback;
    EXPECT_TRUE(playback.play(&c, &g, &context, false, false));
    EXPECT_EQ(g.calls.size(), r.calls) << r.hasView << " " << r.mode;
  }
}

// The point after the marker shows whether playback went on. It goes on only when a forward
// callback exists and accepts the marker. On abort the callback is not even asked, hence 0
// forwarded calls although one is set.
TEST(MetafileConveyorPlayback, SelectionMarkersStopOnAbortOrWithoutAForwardAnswer) {
  HxSrVisMetafileContainer c;
  {
    StreamBuilder b(c);
    b.type(kMrSelectionMarker).put(uint64_t(5));
    b.type(kMrVPoint).put(1.f).put(0.f).put(0.f);
  }
  struct Row {
    bool abort, forward, answer, played;
    size_t forwarded;
  } rows[] = {{false, true, true, true, 1},
              {false, true, false, false, 1},
              {false, false, true, false, 0},
              {true, true, true, false, 0}};
  for (const Row& r : rows) {
    Context context;
    context.abort = r.abort;
    Forward forward;
    forward.selectAnswer = r.answer;
    Geometry g;
    HxSrVisMetafileConveyorPlayback playback;
    if (r.forward) playback.setForwardCallback(&forward);
    EXPECT_EQ(playback.play(&c, &g, &context, true, false), r.played);
    EXPECT_EQ(forward.calls.size(), r.forwarded);
    EXPECT_EQ(g.calls.size(), r.played ? 1u : 0u);
  }
}

// Runs each test between initialisation and uninitialisation of the class registry. The extension
// objects are fixture members, so they are destroyed after TearDown, when nothing registered
// points to them any longer.
class SelfSelecting : public ::testing::Test {
 protected:
  // Registers the drawable class and its extension classes; the last uninitialisation
  // drops them with whatever extension a test left registered.
  void SetUp() override { hxgsInitialize(); }
  void TearDown() override { hxgsUninitialize(); }
  HxStaticRxObject<SelectPE> pe;
  HxStaticRxObject<View> notAnExtension;  // outlives its registration
};

// Breaks one link of the query per round, in the order of the enum; only kNone leaves the chain
// whole. A refusal must return false and leave the result at zero.
TEST_F(SelfSelecting, EachStepOfTheDrawableQueryCanRefuse) {
  enum Break { kNone, kNoContext, kNoDesc, kNoOpener, kNotOpened, kNoExtension, kNoPath, kRefused };
  for (int step = kNone; step <= kRefused; ++step) {
    Context context;
    context.path.marker = 40;
    pe.count = 3;
    pe.answer = step != kRefused;
    context.hasDesc = step != kNoDesc;
    context.hasOpener = step != kNoOpener;
    context.opener.opens = step != kNotOpened;
    context.hasPath = step != kNoPath;
    if (step != kNoExtension) HxGiDrawable::desc()->addX(HxGiDrawableSelectPE::desc(), &pe);
    HxSrVisMetafileConveyorPlayback playback;
    Geometry g;
    HxSrVisMetafileContainer empty;
    // The query works on the context given to the last play, so an empty metafile is played just
    // to supply it. Leaving play out is the case without a context.
    if (step != kNoContext) playback.play(&empty, &g, &context, false, false);
    uint64_t resume = 0;
    EXPECT_EQ(playback.canDrawablePerformSelectionItself(&resume), step == kNone) << step;
    // The result is the path's marker plus the extension's count: 40 + 3 = 43.
    EXPECT_EQ(resume, step == kNone ? 43u : 0u);
    // The current marker needs only the context and its path, so it stays 40 in the rounds where a
    // later link is broken.
    EXPECT_EQ(playback.getCurrentSelectionMarker(), step == kNoPath || step == kNoContext ? 0u : 40u);
    // The registration belongs to the class, not to this round; left in place it would give the
    // kNoExtension round an extension.
    HxGiDrawable::desc()->delX(HxGiDrawableSelectPE::desc());
  }
}

// The extension is looked up on the opened drawable's own class, which inherits the
// drawable class's extension unless it registers its own.
TEST_F(SelfSelecting, TheExtensionComesFromTheDrawablesOwnClass) {
  // Derives from the drawable class and starts without an extension of its own.
  HxRxClass* panel = newHxRxClass(L"TestPanelDrawable", HxGiDrawable::desc(), nullptr, 0, 0, 0,
                                  HxString::kEmpty, HxString::kEmpty, nullptr, 0, nullptr, nullptr);
  HxStaticRxObject<SelectPE> panelPE;
  pe.count = 3;
  panelPE.count = 7;
  HxGiDrawable::desc()->addX(HxGiDrawableSelectPE::desc(), &pe);
  // The order matters: the first round finds the inherited extension, 40 + 3 = 43. The second adds
  // one to the panel class, which then wins with 40 + 7 = 47.
  for (bool ownExtension : {false, true}) {
    if (ownExtension) panel->addX(HxGiDrawableSelectPE::desc(), &panelPE);
    Context context;
    context.path.marker = 40;
    context.opener.drawableClass = panel;
    HxSrVisMetafileConveyorPlayback playback;
    Geometry g;
    HxSrVisMetafileContainer empty;
    playback.play(&empty, &g, &context, false, false);
    uint64_t resume = 0;
    EXPECT_TRUE(playback.canDrawablePerformSelectionItself(&resume));
    EXPECT_EQ(resume, ownExtension ? 47u : 43u);
  }
  // Deleted while its parent class is still registered, before TearDown runs.
  deleteHxRxClass(panel);
}

// Registers a view under the extension's class. The query must then throw instead of answering
// false, so a wrong registration is not mistaken for a drawable that declines.
TEST_F(SelfSelecting, AnExtensionOfAnotherTypeFailsTheCast) {
  HxGiDrawable::desc()->addX(HxGiDrawableSelectPE::desc(), &notAnExtension);
  Context context;
  HxSrVisMetafileConveyorPlayback playback;
  Geometry g;
  HxSrVisMetafileContainer empty;
  playback.play(&empty, &g, &context, false, false);
  EXPECT_EQ(thrownCode([&] { playback.canDrawablePerformSelectionItself(nullptr); }),
            long(kNotThatKindOfClass));
}

// The rows mark the limits of the single call. With a willing drawable, 101 points go as one
// polypoint, but 100 still go one by one as zero-length segments. A single point also goes as a
// polypoint, this time with the path's marker 40. An unwilling drawable gets 101 separate calls.
TEST_F(SelfSelecting, PointSetsGoToTheDrawableInOneCall) {
  HxGiDrawable::desc()->addX(HxGiDrawableSelectPE::desc(), &pe);
  struct Row {
    int32_t points;
    bool selects;
    std::string first;
    size_t calls;
  } rows[] = {{101, true, {"polypoint 1 x0"}, 1},
              {101, false, {"polyline 2 x0 x0 m-1"}, 101},
              {100, true, {"polyline 2 x0 x0 m-1"}, 100},
              {1, true, {"polypoint 1 x0 m40"}, 1}};
  for (const Row& r : rows) {
    HxSrVisMetafileContainer c;
    addVertices(c, uint32_t(r.points));
    {
      StreamBuilder b(c);
      drawArrays(b, 0, r.points);
    }
    Context context;
    context.path.marker = 40;
    pe.answer = r.selects;
    Geometry g;
    HxSrVisMetafileConveyorPlayback playback;
    EXPECT_TRUE(playback.play(&c, &g, &context, true, false));
    // Stops the test on a wrong count, so the first recorded call is read only when it exists.
    ASSERT_EQ(g.calls.size(), r.calls) << r.points;
    EXPECT_EQ(g.calls[0], r.first) << r.points;
  }
}

}  // namespace
