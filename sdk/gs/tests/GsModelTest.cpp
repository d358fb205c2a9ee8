// The graphics system's model of cached drawables: local viewport ids, the view properties
// kept per id, nodes and their portions, invalidation, nested plays and the viewport frame.
#include "gs/HxGsBaseContext.h"
#include "gs/HxGsBaseModel.h"
#include "gs/HxGsBaseVectorizeDevice.h"
#include "gs/HxGsBaseVectorizeViewMT.h"
#include "gs/HxGsBlockReferenceNode.h"
#include "gs/HxGsInitialize.h"

#include "gi/HxGiConveyorNode.h"
#include "gi/HxGiDrawable.h"
#include "kit/HxError.h"
#include "kit/HxRxObjectImpl.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class FrameView : public HxGsBaseVectorizeView
{};

// Each polyline is copied into a vector of its own, so a test can count the polylines and read
// their points after the update has returned.
class Sink : public HxGiGeometrySimplifier
{
public:
  void polylineOut(int count, const HxGePoint3d* points) override { polylines.emplace_back(points, points + count); }
  std::vector<std::vector<HxGePoint3d>> polylines;
};

// Draws nothing: the model tests use such a drawable only by its address, as the key its node is
// found under.
class Nothing : public HxGiDrawable
{
public:
  void worldDraw(HxGiWorldDraw*) const override {}
};

// Counts the records a metafile plays.
class CountedRecord : public HxGiGeometryMetafile::Record
{
public:
  explicit CountedRecord(int& plays) : m_plays(plays) {}
  void play(HxGiConveyorGeometry&, HxGiConveyorContext*) const override { ++m_plays; }
  std::size_t recordSize() const override { return sizeof(*this); }

private:
  // Refers to the counter of the test, which must outlive each portion that holds this record.
  int& m_plays;
};

// The metafile holds a single record, so one play of the portion raises `plays` by exactly one.
HxGsGeomPortion portionOf(int& plays)
{
  HxGsGeomPortion portion;
  portion.m_pGsMetafile = HxRxObjectImpl<HxGiGeometryMetafile>::createObject();
  portion.m_pGsMetafile->add(std::make_unique<CountedRecord>(plays));
  return portion;
}

// Ties initialisation to a scope: a failing ASSERT returns from the test early, and the destructor
// still gives the initialisation back.
struct GsInit
{
  GsInit() { hxgsInitialize(); }
  ~GsInit() { hxgsUninitialize(); }
};
} // namespace

TEST(HxGsBaseModel, ViewsGetLocalIdsInTheOrderTheyAskAndTheViewCachesItsIdPerModel)
{
  HxRxObjectImpl<FrameView> first, second;
  HxGsBaseModel model, other;
  // Finding only looks and gives no id: `second` still gets 0 on the next line, although `first`
  // was looked up before it.
  EXPECT_EQ(model.findLocalViewportId(first), -1);
  EXPECT_EQ(second.viewLocalId().getLocalViewportId(model), 0);
  EXPECT_EQ(first.viewLocalId().getLocalViewportId(model), 1);
  EXPECT_EQ(second.viewLocalId().getLocalViewportId(model), 0);
  // Another model gives ids of its own; the cache does not answer with the first model's.
  EXPECT_EQ(first.viewLocalId().getLocalViewportId(other), 0);
  // The view remembers one model at a time, so after `other` this asks `model` again, which must
  // answer with the id it gave before, 1, and not hand out a new one.
  EXPECT_EQ(first.viewLocalId().getLocalViewportId(model), 1);
  EXPECT_EQ(model.findLocalViewportId(first), 1);
}

TEST(HxGsBaseModel, ViewPropsAreKeptPerIdAndAnIdNeverGivenIsAnInvalidIndex)
{
  HxRxObjectImpl<FrameView> view;
  HxGsBaseModel model;
  // No view has asked for an id yet, so even 0 is out of range.
  EXPECT_THROW(model.hasViewProps(0), HxError_InvalidIndex);
  const int id = model.localViewportId(view);
  // An id that was given but has no properties yet is valid to ask about, yet reading its
  // properties raises the same error as a bad index.
  EXPECT_FALSE(model.hasViewProps(id));
  EXPECT_THROW(model.viewProps(id), HxError_InvalidIndex);
  // Both sides of the valid range: -1 stands for no id, and id + 1 is the first number not given
  // yet.
  for (const int bad : {-1, id + 1})
    EXPECT_THROW(model.setViewProps(bad, ViewProps()), HxError_InvalidIndex) << bad;
  ViewProps props;
  props.set(view);
  model.setViewProps(id, props);
  ASSERT_TRUE(model.hasViewProps(id));
  EXPECT_EQ(model.viewProps(id).difference(props), 0u);
}

TEST(HxGsBaseModel, InvalidatingDropsOnlyTheChangedViewsPortionsAndProps)
{
  HxRxObjectImpl<FrameView> changed, kept;
  HxGsBaseModel model;
  Nothing drawable;
  const int changedId = model.localViewportId(changed), keptId = model.localViewportId(kept);
  int plays = 0;
  HxGsEntityNode& node = model.newNode(&drawable, false);
  // Both views get a portion in the same node and properties in the model, so whatever is dropped
  // below must be chosen by id and not by node.
  for (const int id : {changedId, keptId}) {
    node.setGeomPortion(id, portionOf(plays));
    model.setViewProps(id, ViewProps());
  }
  // No difference, nothing to drop.
  model.invalidate(changed, 0);
  EXPECT_NE(node.geomPortion(changedId), nullptr);
  EXPECT_TRUE(model.hasViewProps(changedId));

  // A single change bit is enough to drop the portion and the properties together; the next lines
  // check that the other view keeps both.
  model.invalidate(changed, ViewProps::kCamera);
  EXPECT_EQ(node.geomPortion(changedId), nullptr);
  EXPECT_FALSE(model.hasViewProps(changedId));
  EXPECT_NE(node.geomPortion(keptId), nullptr);
  EXPECT_TRUE(model.hasViewProps(keptId));
}

TEST(HxGsBaseModel, NodesAreMadePerDrawableOfTheirKind)
{
  // Declared before the model, so it is destroyed after it: the classes stay registered while the
  // model and its nodes go away.
  GsInit init;
  HxGsBaseModel model;
  Nothing plain, placing;
  EXPECT_EQ(model.drawableGsNode(&plain), nullptr);
  EXPECT_EQ(model.newNode(&plain, false).nodeType(), HxGsEntityNode::kEntityNode);
  // The second argument alone picks the kind of node; both drawables here are of the same class.
  HxGsEntityNode& reference = model.newNode(&placing, true);
  EXPECT_EQ(reference.nodeType(), HxGsEntityNode::kBlockReferenceNode);
  ASSERT_FALSE(HxGsBlockReferenceNode::cast(&reference).isNull());
  EXPECT_TRUE(HxGsBlockReferenceNode::cast(&reference)->isReference());
  EXPECT_EQ(model.drawableGsNode(&placing), &reference);
  EXPECT_EQ(model.cachedDrawables().size(), 2u);
  // Erasing takes the drawable, not the node, and afterwards the model answers null for it, as it
  // did before the node was made.
  model.eraseNode(&plain);
  EXPECT_EQ(model.drawableGsNode(&plain), nullptr);
  // A null node is refused with an error and not stored.
  EXPECT_THROW(model.addNode(HxGsEntityNodePtr()), HxError);
}

TEST(HxGsBlockReferenceNode, MarksTheDrawablesOfAClassThatCarriesItAsExtension)
{
  GsInit init;
  Nothing drawable;
  EXPECT_FALSE(HxGsBlockReferenceNode::isExtensionOf(&drawable));
  EXPECT_FALSE(HxGsBlockReferenceNode::isExtensionOf(nullptr));
  // The extension is attached to the class descriptor and not to the object, so a drawable that
  // existed before is recognised from here on.
  HxGiDrawable::desc()->addX(HxGsBlockReferenceNode::desc(),
                             HxRxObjectImpl<HxGsBlockReferenceNode>::createObject().get());
  EXPECT_TRUE(HxGsBlockReferenceNode::isExtensionOf(&drawable));
  // The descriptor is shared by all drawables, so the extension is taken off again, and the same
  // drawable stops being recognised at once.
  HxGiDrawable::desc()->delX(HxGsBlockReferenceNode::desc());
  EXPECT_FALSE(HxGsBlockReferenceNode::isExtensionOf(&drawable));
}

TEST(HxGsBaseVectorizer, PlaysANestedPortionsMetafileIntoTheContext)
{
  HxRxObjectImpl<FrameView> view;
  HxGsBaseModel model;
  HxGsBaseContext context(&model, HxGiEmptyGeometry::kVoid, nullptr);
  int plays = 0;
  HxGsGeomPortion empty;
  // A missing portion and a portion without a metafile are both accepted and give 0; the portion
  // with a metafile below gives 1, and its record runs once.
  EXPECT_EQ(view.playNestedMetafile(nullptr, context, nullptr), 0);
  EXPECT_EQ(view.playNestedMetafile(&empty, context, nullptr), 0);
  const HxGsGeomPortion portion = portionOf(plays);
  EXPECT_EQ(view.playNestedMetafile(&portion, context, nullptr), 1);
  EXPECT_EQ(plays, 1);
}

TEST(HxGsBaseVectorizeView, DrawsTheViewportFrameOnlyWhileTheBorderIsVisible)
{
  HxSmartPtr<HxGsBaseVectorizeDevice> pDevice = HxRxObjectImpl<HxGsBaseVectorizeDevice>::createObject();
  HxGsDCRect output;
  output.m_max = {400, 200};
  pDevice->onSize(output);
  for (const bool visible : {false, true}) {
    // A new view for each case, so the check below sees the default, no border, and not what the
    // previous case set.
    HxRxObjectImpl<FrameView> view;
    Sink sink;
    view.setDevice(pDevice.get());
    // The right half of the device: x runs from 0.5 * 400 = 200 to 400, and y over the full
    // height, 0 to 200.
    view.setViewport(0.5, 0.0, 1.0, 1.0);
    view.output().setDestGeometry(sink);
    EXPECT_FALSE(view.isViewportBorderVisible());
    view.setViewportBorderVisibility(visible);
    view.update();
    if (!visible) {
      EXPECT_TRUE(sink.polylines.empty());
      continue;
    }
    ASSERT_EQ(sink.polylines.size(), 1u);
    const std::vector<HxGePoint3d>& frame = sink.polylines.front();
    // The frame is one closed polyline: four corners from the minimum corner on, then the first
    // again, hence five points.
    const double expected[][2] = {{200, 0}, {400, 0}, {400, 200}, {200, 200}, {200, 0}};
    ASSERT_EQ(frame.size(), 5u);
    for (size_t i = 0; i < frame.size(); ++i) {
      EXPECT_EQ(frame[i].x, expected[i][0]) << i;
      EXPECT_EQ(frame[i].y, expected[i][1]) << i;
    }
  }
}
