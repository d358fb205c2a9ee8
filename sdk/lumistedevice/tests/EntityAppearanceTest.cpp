// How an entity's transparency, material and layer end up in its display batches, and which
// entities a layer's or material's change vectorizes again.
#include "vectorizer/DeviceVectorizer.h"

#include "DeviceTestScene.h"
#include "TestCube.h"
#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <vector>

using namespace lumistedevice;

namespace {

// The fixture puts one red cube into a model that the view shows, so a test only changes
// properties, runs a DeviceVectorizer over the device and reads the batches back through
// displayOf(). Entities that a test appends to the model later are displayed too, since the view
// refers to the model as a whole.
class EntityAppearanceTest : public DeviceTestScene
{
protected:
  void SetUp() override
  {
    // The base goes first: it initialises the SDK and creates the database, device and view used
    // below.
    DeviceTestScene::SetUp();
    model = db.openObject(HxSk::kForWrite)->createModel(L"Model");
    cube = appendRedUnitCube(*model.openObject(HxSk::kForWrite));
    view.openObject(HxSk::kForWrite)->addModel(model);
  }
  // Searches the view's display list by handle. An entity left out of the display raises
  // std::runtime_error, which the layer test relies on; a view missing from the map would raise
  // std::out_of_range from at() instead, so the two cannot be confused. The reference is into what
  // the vectorizer displays, so read it before the next update.
  const DisplayEntity& displayOf(const DeviceVectorizer& v, const HxSkEntityId& entity) const
  {
    for (const auto& e : v.views().at(view.getHandle()).entities)
      if (e->entity == entity.getHandle())
        return *e;
    throw std::runtime_error("entity not displayed");
  }
  // Opacity is the complement of the transparency the batches carry: material(0.25) would give
  // faces of transparency 0.75.
  HxSkMaterialId material(double opacity)
  {
    const HxSkMaterialId id = db.openObject(HxSk::kForWrite)->createMaterial(L"m" + std::to_wstring(++m_materials));
    id.openObject(HxSk::kForWrite)->setOpacity(opacity);
    return id;
  }

  HxSkModelId model;
  HxSkEntityId cube;
  // Counts up for each material, so that names within a test differ: "m1", "m2" and so on.
  int m_materials = 0;
};

// Faces and edges of the cube: the geometry's own transparency wins over the entity's, the
// entity's over its layer's; a material clears the shaded faces only, on top of the rest; a
// hidden line's background faces stay opaque.
TEST_F(EntityAppearanceTest, TransparencyComesFromTheGeometryTheEntityOrItsLayerAndTheMaterialClearsFaces)
{
  struct Case
  {
    const char* name;
    HxSkGsView::RenderMode mode;
    // Runs after the reset in the loop below, so it states only what differs from an opaque cube
    // with no material, lying on the layer.
    std::function<void(HxSkEntity&, HxSkGeometryData&, HxSkLayer&)> set;
    // The transparency expected of the triangle batch and of the line batch.
    float faces, edges;
  };
  const HxSkLayerId layer = db.openObject(HxSk::kForWrite)->createLayer(L"layer");
  const HxSkMaterialId half = material(0.5);
  const auto flat = HxSkGsView::kFlatShadedWithWireframe;
  const Case cases[] = {
      {"nothing clear", flat, [](HxSkEntity&, HxSkGeometryData&, HxSkLayer&) {}, 0.0f, 0.0f},
      {"entity", flat,
       [](HxSkEntity& e, HxSkGeometryData&, HxSkLayer&) { e.setTransparency(HxSkTransparencyDef(0.2)); }, 0.2f, 0.2f},
      {"geometry over entity", flat,
       [](HxSkEntity& e, HxSkGeometryData& g, HxSkLayer&) {
         e.setTransparency(HxSkTransparencyDef(0.2));
         g.setTransparency(0.6);
       },
       0.6f, 0.6f},
      {"layer", flat, [](HxSkEntity&, HxSkGeometryData&, HxSkLayer& l) { l.setTransparency(HxSkTransparencyDef(0.4)); },
       0.4f, 0.4f},
      {"entity over layer", flat,
       [](HxSkEntity& e, HxSkGeometryData&, HxSkLayer& l) {
         l.setTransparency(HxSkTransparencyDef(0.4));
         e.setTransparency(HxSkTransparencyDef(0.2));
       },
       0.2f, 0.2f},
      {"material", flat, [&](HxSkEntity& e, HxSkGeometryData&, HxSkLayer&) { e.setMaterial(half); }, 0.5f, 0.0f},
      {"material and entity", flat,
       [&](HxSkEntity& e, HxSkGeometryData&, HxSkLayer&) {
         // What passes through multiplies: the material lets half remain and the entity half of
         // that, so the faces come to 1 - 0.5 * 0.5 = 0.75. The edges ignore the material and keep
         // the entity's 0.5.
         e.setMaterial(half);
         e.setTransparency(HxSkTransparencyDef(0.5));
       },
       0.75f, 0.5f},
      {"hidden line", HxSkGsView::kHiddenLine,
       [&](HxSkEntity& e, HxSkGeometryData&, HxSkLayer&) {
         // The same settings as the case before, so the render mode alone accounts for the faces
         // dropping from 0.75 to 0.
         e.setMaterial(half);
         e.setTransparency(HxSkTransparencyDef(0.5));
       },
       0.0f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The cube, its geometry and the layer are shared by all cases, so each is put back first;
      // otherwise the 0.6 set on the geometry would still override the entity in later cases.
      auto e = cube.openObject(HxSk::kForWrite);
      e->setTransparency(HxSkTransparencyDef());
      e->setMaterial(HxSkMaterialDef());
      e->setLayer(layer);
      auto l = layer.openObject(HxSk::kForWrite);
      l->setTransparency(HxSkTransparencyDef());
      auto g = e->getGeometryDataList().front().openObject(HxSk::kForWrite);
      // Zero on the geometry does not count as a value of its own: the entity's or layer's
      // transparency still shows through.
      g->setTransparency(0.0);
      c.set(*e, *g, *l);
    }
    view.openObject(HxSk::kForWrite)->setRenderMode(c.mode);
    // A new vectorizer for each case, so nothing is carried over from the previous one.
    DeviceVectorizer v(device);
    v.update();
    const DisplayEntity& display = displayOf(v, cube);
    // Must hold before the batches are indexed: faces come first, edges second.
    ASSERT_EQ(display.batches.size(), 2u);
    EXPECT_EQ(display.batches[0].kind, DisplayBatch::kTriangles);
    EXPECT_NEAR(display.batches[0].transparency, c.faces, 1e-6);
    EXPECT_EQ(display.batches[1].kind, DisplayBatch::kLines);
    EXPECT_NEAR(display.batches[1].transparency, c.edges, 1e-6);
  }
}

// The parts of an entity's geometry keep their own transparency and visibility: the cube's
// faces and edges, a polyline's line, a text; a part's layer switched off hides the part.
TEST_F(EntityAppearanceTest, ThePartsOfAnEntitysGeometryKeepTheirOwnTransparencyAndVisibility)
{
  const HxSkEntityId curve = model.openObject(HxSk::kForWrite)->appendEntity(L"curve");
  {
    auto c = curve.openObject(HxSk::kForWrite);
    c->appendPolyline({{0, 0, 0}, {1, 0, 0}});
    c->appendText(L"A", {0, 0, 0}, 1.0);
  }
  const HxSkLayerId off = db.openObject(HxSk::kForWrite)->createLayer(L"off");
  off.openObject(HxSk::kForWrite)->setVisible(false);
  using Part = HxSkEntity::Part;
  struct Case
  {
    const char* name;
    std::function<void(HxSkEntity&)> set;
    // Per batch in drawing order: the cube's faces and edges, the curve's line, its text;
    // -1 for a batch that is not drawn.
    std::array<float, 4> expected;
  };
  // The part and value are captured by copy, because the returned function runs long after this
  // call has ended.
  const auto clear = [](Part part, double value) {
    return [part, value](HxSkEntity& e) { e.setTransparency(HxSkTransparencyDef(value), part); };
  };
  const Case cases[] = {
      {"faces", clear(HxSkEntity::kFaces, 0.3), {0.3f, 0.0f, 0.0f, 0.0f}},
      {"edges", clear(HxSkEntity::kEdges, 0.6), {0.0f, 0.6f, 0.0f, 0.0f}},
      {"polylines", clear(HxSkEntity::kPolylines, 0.4), {0.0f, 0.0f, 0.4f, 0.0f}},
      {"texts", clear(HxSkEntity::kTexts, 0.5), {0.0f, 0.0f, 0.0f, 0.5f}},
      {"a part over the whole",
       [](HxSkEntity& e) {
         // Edges take their own 0.7, while faces, polylines and texts have none and fall back to
         // the entity's 0.2.
         e.setTransparency(HxSkTransparencyDef(0.2));
         e.setTransparency(HxSkTransparencyDef(0.7), HxSkEntity::kEdges);
       },
       {0.2f, 0.7f, 0.2f, 0.2f}},
      {"faces hidden", [](HxSkEntity& e) { e.setVisibility(false, HxSkEntity::kFaces); }, {-1.0f, 0.0f, 0.0f, 0.0f}},
      {"texts on a layer that is off",
       [&](HxSkEntity& e) { e.setLayer(off, HxSkEntity::kTexts); },
       {0.0f, 0.0f, 0.0f, -1.0f}},
  };
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kFlatShadedWithWireframe);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both entities get the same setting, which shows that a part's value stays with that part:
    // kEdges leaves the curve's line alone, and kPolylines the cube's edges.
    for (const HxSkEntityId& entity : {cube, curve}) {
      auto e = entity.openObject(HxSk::kForWrite);
      e->setTransparency(HxSkTransparencyDef());
      for (const Part part : {HxSkEntity::kFaces, HxSkEntity::kEdges, HxSkEntity::kPolylines, HxSkEntity::kTexts}) {
        // A default transparency on a part means it has none of its own and follows the entity; a
        // null layer id likewise takes the part off its separate layer.
        e->setTransparency(HxSkTransparencyDef(), part);
        e->setVisibility(true, part);
        e->setLayer(HxSkLayerId(), part);
      }
      c.set(*e);
    }
    DeviceVectorizer v(device);
    v.update();
    std::vector<const DisplayBatch*> drawn;
    // Gathers the cube's batches before the curve's, whatever order the view lists them in, to
    // match the columns of the expected values.
    for (const HxSkEntityId& entity : {cube, curve})
      for (const DisplayBatch& batch : displayOf(v, entity).batches)
        drawn.push_back(&batch);
    const DisplayBatch::Kind kinds[] = {DisplayBatch::kTriangles, DisplayBatch::kLines, DisplayBatch::kLines,
                                        DisplayBatch::kText};
    // Advances only past batches that are drawn, while k walks all four parts. With the faces
    // hidden, k = 0 is skipped and the cube's edges at k = 1 are compared with drawn[0].
    std::size_t next = 0;
    for (std::size_t k = 0; k < c.expected.size(); ++k) {
      if (c.expected[k] < 0.0f)
        continue;
      ASSERT_LT(next, drawn.size());
      EXPECT_EQ(drawn[next]->kind, kinds[k]) << k;
      EXPECT_NEAR(drawn[next]->transparency, c.expected[k], 1e-6) << k;
      ++next;
    }
    // A hidden part that was still drawn would leave a batch over here.
    EXPECT_EQ(next, drawn.size()) << "no batch of a hidden part";
  }
}

// Switching a layer, or editing a material, vectorizes again the entities that read it and no
// other; a layer switched off leaves its entities out of the display.
TEST_F(EntityAppearanceTest, ALayerOrMaterialChangedRedrawsOnlyTheEntitiesThatReadIt)
{
  const HxSkEntityId other = appendRedUnitCube(*model.openObject(HxSk::kForWrite));
  const HxSkLayerId layer = db.openObject(HxSk::kForWrite)->createLayer(L"layer");
  const HxSkMaterialId half = material(0.5);
  cube.openObject(HxSk::kForWrite)->setLayer(layer);
  other.openObject(HxSk::kForWrite)->setMaterial(half);
  // Flat shading gives the cubes no edge batch, so batches.front() is the faces.
  view.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kFlatShaded);
  DeviceVectorizer v(device);
  v.update();
  // The counter runs on over the vectorizer's life, so the later checks compare against this
  // value: one for each cube.
  const std::uint64_t first = v.vectorizations();
  EXPECT_EQ(first, 2u);
  v.update();
  EXPECT_EQ(v.vectorizations(), first) << "nothing changed";

  layer.openObject(HxSk::kForWrite)->setTransparency(HxSkTransparencyDef(0.4));
  v.update();
  EXPECT_EQ(v.vectorizations(), first + 1) << "the cube on the layer";
  EXPECT_NEAR(displayOf(v, cube).batches.front().transparency, 0.4, 1e-6);

  half.openObject(HxSk::kForWrite)->setOpacity(0.25);
  v.update();
  EXPECT_EQ(v.vectorizations(), first + 2) << "the other cube, of the material";
  EXPECT_NEAR(displayOf(v, other).batches.front().transparency, 0.75, 1e-6);

  // A layer that only a part of the other cube lies on.
  const HxSkLayerId faces = db.openObject(HxSk::kForWrite)->createLayer(L"faces");
  other.openObject(HxSk::kForWrite)->setLayer(faces, HxSkEntity::kFaces);
  v.update();
  // Counted afresh, since moving the faces to another layer may itself have vectorized the cube;
  // only the switch that follows is measured.
  const std::uint64_t parted = v.vectorizations();
  faces.openObject(HxSk::kForWrite)->setVisible(false);
  v.update();
  EXPECT_EQ(v.vectorizations(), parted + 1) << "the other cube, whose faces lie on the layer";
  // The entity is still listed, with no batches, so displayOf() does not throw here as it does for
  // an entity whose whole layer is off.
  EXPECT_TRUE(displayOf(v, other).batches.empty()) << "its faces hidden, in flat shading it has no edges";

  layer.openObject(HxSk::kForWrite)->setVisible(false);
  v.update();
  EXPECT_THROW(displayOf(v, cube), std::runtime_error);
  layer.openObject(HxSk::kForWrite)->setVisible(true);
  v.update();
  // Back on display with the 0.4 its layer was given before it was switched off.
  EXPECT_NEAR(displayOf(v, cube).batches.front().transparency, 0.4, 1e-6);
}

} // namespace
