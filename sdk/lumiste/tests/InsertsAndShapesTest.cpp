/*
 * Checks, through object ids opened for read or write, what a scene database accepts, refuses,
 * measures and removes for inserts, curves, solids, images, backgrounds and sub-entities. Each
 * test fills a database of its own from newDatabase(), changes objects through handles opened with
 * kForWrite, and reads the outcome by opening the ids again. Refused calls run inside errorOf,
 * whose result is compared with an expected error code. An id whose object was removed, or is of
 * another kind, is expected to open as null. Several tests also save the database to a temporary
 * directory, read it back as a second database and repeat their checks there.
 */
#include "SdkSession.h"
#include "TestFiles.h"

#include <cmath>

using InsertsAndShapes = SdkSession;

namespace {

// Unit square in the plane z 0, counter-clockwise seen from +Z. Corner 2 is (1, 1, 0), the one
// later tests follow through transformations, since a shift or scale along x or y shows up in it.
const std::vector<HxGePoint3d> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
// A face is its corner count followed by that many indices into the point list: here 4, then
// corners 0 to 3. The list {3, 0, 1, 2} used further down is a triangle in the same form.
const std::vector<std::int32_t> kSquareFace = {4, 0, 1, 2, 3};

} // namespace

// Builds the chain model, Wall, Door: the model places Wall, and Wall places Door. The refusals
// below depend on that chain being in place already.
TEST_F(InsertsAndShapes, InsertPlacesItsBlockAndRefusesToPlaceItself)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  const HxSkModelId model = database->createModel(hx("Model"));
  const HxSkBlockId door = database->createBlock(hx("Door"));
  const HxSkBlockId wall = database->createBlock(hx("Wall"));
  const HxSkEntityId doorInWall = wall.openObject(HxSk::kForWrite)->appendInsert(door, hx("Door 1"));
  const HxSkEntityId wallInModel = model.openObject(HxSk::kForWrite)->appendInsert(wall);
  EXPECT_EQ(wallInModel.getType(), kHxSkInsert);
  // The count is 1, not 2: the insert of Door inside the Wall block is not added to the model's
  // own insert of Wall.
  EXPECT_EQ(model.openObject()->getGeometryStatistic().getCount(HxSkGeometryStatistic::kInserts), 1u);
  EXPECT_TRUE(wallInModel.openObjectAsLight().isNull());

  // A block never places itself, directly or through another block.
  EXPECT_EQ(errorOf([&] { wall.openObject(HxSk::kForWrite)->appendInsert(wall); }), eHxSkInvalidInput);
  // Wall already places Door, so placing Wall inside Door would close the loop Door, Wall, Door.
  // Catching it takes a walk through the blocks that Wall places, not just a comparison of the two
  // ids.
  EXPECT_EQ(errorOf([&] { door.openObject(HxSk::kForWrite)->appendInsert(wall); }), eHxSkInvalidInput);
  const HxSkEntityId leaf = door.openObject(HxSk::kForWrite)->appendEntity(hx("Leaf"));
  // The same loop, reached one level lower: the entity Leaf belongs to Door, so a sub-insert of
  // Wall in it would also make Door contain itself.
  EXPECT_EQ(errorOf([&] { leaf.openObject(HxSk::kForWrite)->appendSubInsert(wall); }), eHxSkInvalidInput);
  // Changing the block of an existing insert is checked like a new insert. This one sits in Wall,
  // so it cannot be pointed at Wall.
  EXPECT_EQ(errorOf([&] { doorInWall.openObjectAsInsert(HxSk::kForWrite)->setBlock(wall); }), eHxSkInvalidInput);

  // Scaled, turned a quarter about +Z, then moved: block (1, 0, 0) lands at (5, 2, 0) + (0, 2, 0).
  const auto insert = wallInModel.openObjectAsInsert(HxSk::kForWrite);
  // The scale differs per axis so that a wrong order shows. Scaling first takes (1, 0, 0) to (2,
  // 0, 0), the turn to (0, 2, 0) and the move to (5, 4, 0). Turning first would give (0, 1, 0),
  // which the x scale of 2 leaves alone, and end at y 3.
  insert->setScaleFactors(HxGeScale3d(2, 1, 1));
  insert->setRotation(M_PI / 2);
  insert->setPosition(HxGePoint3d(5, 2, 0));
  const HxGePoint3d placed = insert->getBlockTransform().transformPoint(HxGePoint3d(1, 0, 0));
  // Compared with a tolerance because M_PI / 2 is a rounded value, so its cosine is tiny rather
  // than exactly zero.
  EXPECT_NEAR(placed.x, 5, 1e-12);
  EXPECT_NEAR(placed.y, 4, 1e-12);
  EXPECT_NEAR(placed.z, 0, 1e-12);
  EXPECT_EQ(errorOf([&] { insert->setScaleFactors(HxGeScale3d(1, 0, 1)); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { insert->setNormal(HxGeVector3d(0, 0, 0)); }), eHxSkInvalidInput);
  // The refused scale with a zero in it has changed nothing: the last accepted factors still
  // stand.
  EXPECT_EQ(insert->getScaleFactors(), HxGeScale3d(2, 1, 1));

  // Removing a block takes what places it along: no insert is left without its block.
  const HxSkGeometryDataId subInsert =
      model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite)->appendSubInsert(door);
  EXPECT_EQ(subInsert.openAsInsert()->getBlock(), door);
  // Door is placed twice, by an insert in Wall and by a sub-insert in an entity of the model, and
  // both have to go. The insert of Wall stays because Wall itself is still there, merely without
  // its door.
  database->removeBlock(door);
  EXPECT_TRUE(doorInWall.openObject().isNull());
  EXPECT_TRUE(subInsert.openObject().isNull());
  EXPECT_FALSE(wallInModel.openObject().isNull());
}

// A curve's box is where it runs, not its control polygon's: the conic through (0, 0) and
// (2, 0) pulled by a weight of 2 towards (1, 1) peaks at y 2/3, and half of it ends at x 1.
TEST_F(InsertsAndShapes, NurbsCurvesAreBoxedAlongTheCurve)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const HxSkEntityId entity = model.openObject(HxSk::kForWrite)->appendEntity();
  // Three points of degree 2 take 3 + 2 + 1 = 6 knots, and the threefold knots at both ends make
  // the curve start and end on its outer points. At parameter 0.5 the weighted shares are 0.25, 1
  // and 0.25, which sum to 1.5, so y is 1 / 1.5 = 2/3.
  const HxSkGeometryDataId conic =
      entity.openObject(HxSk::kForWrite)
          ->appendNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 2, 1}, {0, 0, 0, 1, 1, 1});
  const HxSkSmartPtr<HxSkGsView> view = db.openObject(HxSk::kForWrite)
                                            ->createGsDevice(L"Device")
                                            .openObject(HxSk::kForWrite)
                                            ->createView()
                                            .openObject(HxSk::kForWrite);
  // The view's world extents are compared with the model's below, so the model has to be added
  // before boxes() is first called.
  view->addModel(model);
  // Asks for the boxes anew on each call, from the geometry up through entity, model and database
  // to the view. The second call therefore shows whether a change to the curve reaches every one
  // of these levels.
  const auto boxes = [&] {
    return std::vector<HxGeExtents3d>{conic.openObject()->getExtents(), entity.openObject()->getExtents(),
                                      model.openObject()->getExtents(), db.openObject()->getExtents(),
                                      view->getWorldExtents()};
  };
  for (const HxGeExtents3d& box : boxes()) {
    ASSERT_TRUE(box.isValidExtents());
    // The control polygon would reach y 1 here, so a box taken from the control points fails this
    // check.
    EXPECT_NEAR(box.maxPoint().y, 2.0 / 3.0, 1e-12);
    EXPECT_EQ(box.minPoint(), HxGePoint3d(0, 0, 0));
    EXPECT_NEAR(box.maxPoint().x, 2.0, 1e-12);
  }
  // Parameter 0.5 lies at x (1 + 0.25 * 2) / 1.5 = 1, so the trimmed curve ends at its peak. Only
  // the geometry is touched, yet the boxes of all that contain it must shrink too.
  conic.openAsNurbs(HxSk::kForWrite)->setStartEnd(0.0, 0.5);
  for (const HxGeExtents3d& box : boxes())
    EXPECT_NEAR(box.maxPoint().x, 1.0, 1e-12);
}

TEST_F(InsertsAndShapes, AddedGeometryTypesCheckWhatTheyHold)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);

  // Each axis point has its own radius, so this solid tapers from 1 at the bottom to 0.5 at the
  // top. The caps value 3 reads back as kBoth, while 4 is refused below.
  const HxSkGeometryDataId cylinder = entity->appendCylinder({{0, 0, 0}, {0, 0, 4}}, {1, 0.5}, 3);
  EXPECT_EQ(cylinder.openAsCylinder()->getCaps(), HxSkCylinderData::kBoth);
  EXPECT_DOUBLE_EQ(cylinder.openAsCylinder()->getExtents().minPoint().x, -1.0) << "reaches its widest radius";
  // A circle reaches its rim within its plane and stays flat across it.
  const HxGeExtents3d circle = entity->appendCircle({5, 5, 1}, 2, {0, 0, 1}).openObject()->getExtents();
  // Centre 5 plus and minus radius 2 gives 3 and 7 in x and y. The normal is +Z, so z stays at 1
  // instead of spreading by the radius.
  EXPECT_EQ(circle.minPoint(), HxGePoint3d(3, 3, 1));
  EXPECT_EQ(circle.maxPoint(), HxGePoint3d(7, 7, 1));
  // One axis point with two radii is refused, and so is a negative radius on the next line. Both
  // fail at creation, so no half-valid cylinder is expected from them.
  EXPECT_EQ(errorOf([&] { entity->appendCylinder({{0, 0, 0}}, {1, 2}, 0); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { entity->appendCylinder({{0, 0, 0}}, {-1}, 0); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { cylinder.openAsCylinder(HxSk::kForWrite)->setCaps(4); }), eHxSkInvalidInput);

  const HxSkGeometryDataId nurbs =
      entity->appendNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 2, 1}, {0, 0, 0, 1, 1, 1});
  // Both start at -1, a value outside the knot range, so the checks below hold only if the getter
  // writes them. A curve that was never trimmed runs over its knots, here 0 to 1.
  double start = -1, end = -1;
  nurbs.openAsNurbs()->getStartEnd(start, end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1);
  EXPECT_EQ(errorOf([&] {
              entity->appendNurbs(3, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}, {});
            }),
            eHxSkInvalidInput)
      << "too few points for the degree";
  // Six knots are the right number for three points of degree 2, which leaves the step from 1 back
  // to 0 as the fault being tested.
  EXPECT_EQ(errorOf([&] {
              entity->appendNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {}, {0, 1, 0, 1, 1, 1});
            }),
            eHxSkInvalidInput)
      << "decreasing knots";
  EXPECT_EQ(errorOf([&] { nurbs.openAsNurbs(HxSk::kForWrite)->setStartEnd(1, 0); }), eHxSkInvalidInput);

  const HxSkGeometryDataId shape =
      entity->appendColoredShape(kSquare, kSquareFace, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}});
  EXPECT_EQ(shape.openAsColoredShape()->getVertexColors().at(3), (HxSkRGBColor{9, 9, 9}));
  // A coloured shape takes one colour per vertex, so a single colour for the square's four corners
  // is refused.
  EXPECT_EQ(errorOf([&] { entity->appendColoredShape(kSquare, kSquareFace, {{1, 2, 3}}); }), eHxSkInvalidInput);

  const HxSkGeometryDataId brep = entity->appendBrep(kSquare, kSquareFace, 0.5);
  // The four-cornered face counts as one facet; it is not counted as the two triangles it could be
  // split into.
  EXPECT_EQ(brep.openAsBrep()->getFacetsCount(), 1u);
  EXPECT_EQ(errorOf([&] { brep.openAsBrep(HxSk::kForWrite)->setFacetRes(0); }), eHxSkInvalidInput);

  // Four points in two voxels of size 1; far points over a tiny voxel do not overflow.
  const HxSkGeometryDataId scan =
      entity->appendRcsPointCloud({{0.1, 0.1, 0}, {0.9, 0.2, 0}, {1.5, 0, 0}, {0.5, 0.5, 0.5}}, 1.0);
  // The points with x 0.1, 0.9 and 0.5 share the voxel from 0 to 1, and the one at x 1.5 falls in
  // the next. Sharing a voxel drops no point from the drawn count.
  EXPECT_EQ(scan.openAsRcsPointCloud()->getDrawnPointsCount(), 4);
  EXPECT_EQ(scan.openAsRcsPointCloud()->getVisibleVoxelsCount(), 2);
  // Dividing 1e300 by 1e-300 gives 1e600, beyond what a double can hold, so a plain cell index
  // would be infinite. The two points lie on opposite sides of zero and must still land in
  // separate voxels.
  const HxSkGeometryDataId far = entity->appendRcsPointCloud({{1e300, 0, 0}, {-1e300, 0, 0}}, 1e-300);
  EXPECT_EQ(far.openAsRcsPointCloud()->getVisibleVoxelsCount(), 2);

  // Each opens only as its own kind.
  EXPECT_TRUE(cylinder.openAsNurbs().isNull());
  // The brep was built from the same points and faces as a shell would be, yet its id does not
  // open as one: the kind decides, not the shape.
  EXPECT_TRUE(brep.openAsShell().isNull());
}

TEST_F(InsertsAndShapes, RasterImagesCheckTheirDataAndGoWithWhatShowsThem)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  // 3 by 2 RGB pixels: rows of 9 bytes padded to 12.
  HxSkRasterImageDesc rgb;
  rgb.type = HxSkRasterImage::kBinary;
  rgb.format = HxSkRasterImage::kRGB;
  rgb.width = 3;
  rgb.height = 2;
  // Two rows of 12 bytes make 24.
  rgb.pixels.assign(24, 7);
  const HxSkRasterImageId image = database->createRasterImage(hx("Photo"), rgb);
  double width = 0, height = 0;
  image.openObject()->getSize(width, height);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // 18 bytes are two rows of 9 without padding: every pixel is there, but the size does not match
  // the padded rows, so the data is refused.
  rgb.pixels.resize(18);
  EXPECT_EQ(errorOf([&] { database->createRasterImage(hx("Unpadded"), rgb); }), eHxSkInvalidInput);
  HxSkRasterImageDesc palette;
  palette.type = HxSkRasterImage::kPaletteBased;
  palette.format = HxSkRasterImage::kBGRA;
  palette.width = 4;
  palette.height = 1;
  // At four bytes per BGRA entry, 1024 bytes hold 256 entries, as many as a one-byte pixel can
  // index. The row of four such pixels is already a multiple of 4 and needs no padding.
  palette.palette.assign(1024, 0);
  palette.pixels.assign(4, 1);
  EXPECT_EQ(database->createRasterImage(hx("Indexed"), palette).openObject()->getPaletteDataSize(), 1024u);
  // One byte less leaves the last palette entry incomplete, which is refused although no pixel
  // uses that entry.
  palette.palette.resize(1023);
  EXPECT_EQ(errorOf([&] { database->createRasterImage(hx("Partial"), palette); }), eHxSkInvalidInput);
  HxSkRasterImageDesc file;
  file.filePath = hx("/nowhere/plan.png");
  // An image made from a path does not need its file to exist: it is created all the same and
  // reports itself as not loaded.
  EXPECT_FALSE(database->createRasterImage(hx("Plan"), file).openObject()->isLoaded());
  // Image names are unique within the database, and the first image already holds this one.
  EXPECT_EQ(errorOf([&] { database->createRasterImage(hx("Photo"), file); }), eHxSkDuplicateName);

  const HxSkModelId model = database->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  // The two vectors are the steps of one pixel, not the edges of the whole image. With 3 by 2
  // pixels the far corner is 1 + 3 * 0.5 = 2.5 across and 1 + 2 * 0.5 = 2 up.
  const HxSkGeometryDataId placed = entity->appendRasterImage(image, {1, 1, 0}, {0.5, 0, 0}, {0, 0.5, 0});
  const auto raster = placed.openAsRasterImage(HxSk::kForWrite);
  EXPECT_EQ(raster->getImage(), image);
  // Three half-unit pixels across, two up: the placed image, not only its origin.
  EXPECT_EQ(raster->getExtents().minPoint(), HxGePoint3d(1, 1, 0));
  EXPECT_EQ(raster->getExtents().maxPoint(), HxGePoint3d(2.5, 2, 0));
  EXPECT_EQ(entity->getExtents().maxPoint(), HxGePoint3d(2.5, 2, 0));
  EXPECT_FALSE(raster->isClipped());
  raster->setClipBoundary({{0, 0}, {2, 0}, {2, 1}});
  EXPECT_TRUE(raster->isClipped());
  EXPECT_EQ(errorOf([&] { raster->setBrightness(101); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { raster->setFade(-1); }), eHxSkInvalidInput);
  // The refused 101 is neither stored nor clamped to a limit: brightness keeps the 50 it has had
  // since the geometry was created.
  EXPECT_EQ(raster->getBrightness(), 50);
  // The placement is still held open through raster at this point, and its id must open as null
  // afterwards all the same.
  database->removeRasterImage(image);
  EXPECT_TRUE(placed.openObject().isNull()) << "no raster geometry is left without its image";
}

TEST_F(InsertsAndShapes, BackgroundsOpenOnlyAsTheirKind)
{
  const HxSkDatabaseId db = newDatabase();
  const auto database = db.openObject(HxSk::kForWrite);
  const HxSkGsViewBackgroundId gradient = database->createBackground(HxSkGsViewBackground::kGradient, hx("Sky"));
  const HxSkGsViewBackgroundId image =
      database->createBackground(HxSkGsViewBackground::kImage, hx("Paper"), hx("paper.png"));
  EXPECT_EQ(gradient.getType(), HxSkGsViewBackground::kGradient);
  // Opening an id as the wrong kind gives null rather than an error, so callers have to test the
  // result before using it.
  EXPECT_TRUE(gradient.openAsSolidBackground().isNull());
  EXPECT_EQ(gradient.openAsGradientBackground()->getColorBottom(), HxSkColorDef(0, 0, 0));
  EXPECT_EQ(ascii(image.openAsImageBackground()->getSourceFileName()), "paper.png");
  EXPECT_EQ(errorOf([&] { database->createBackground(3, hx("Odd")); }), eHxSkInvalidInput);
  // Kind 0 is accepted as a kind, unlike 3 above, so this call fails on the name alone, which the
  // gradient already has.
  EXPECT_EQ(errorOf([&] { database->createBackground(0, hx("Sky")); }), eHxSkDuplicateName);
  const HxSkGsViewId view = database->createGsDevice(hx("Screen")).openObject(HxSk::kForWrite)->createView();
  // The view is given the background before it is removed, so that the reference it holds can be
  // seen to clear.
  view.openObject(HxSk::kForWrite)->setBackground(gradient);
  database->removeBackground(gradient);
  EXPECT_EQ(database->getBackgrounds(), std::vector<HxSkGsViewBackgroundId>{image});
  EXPECT_TRUE(view.openObject()->getBackground().isNull()) << "a view loses a background that goes";
  // The id of a removed background can still be asked for its type and answers -1.
  EXPECT_EQ(gradient.getType(), -1);
}

TEST_F(InsertsAndShapes, SubEntitiesGroupGeometriesOfTheirEntity)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const HxSkEntityId entityId = model.openObject(HxSk::kForWrite)->appendEntity();
  const auto entity = entityId.openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = entity->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  const HxSkGeometryDataId shell = entity->appendShell(kSquare, kSquareFace);
  const HxSkGeometryDataId far = entity->appendPolyline({{9, 9, 9}, {10, 9, 9}});
  // Grouping moves geometries rather than copying them: shell and far leave the entity's own list,
  // keep their ids and are then listed by the group alone. The group takes its place after line.
  const HxSkGeometryDataId group = entity->appendSubEntity({shell, far});
  EXPECT_EQ(group.getType(), HxSkGeometryData::kSubEntity);
  EXPECT_EQ(entity->getGeometryDataList(), (std::vector<HxSkGeometryDataId>{line, group}));
  EXPECT_EQ(group.openAsSubEntity()->getGeometryDataList(), (std::vector<HxSkGeometryDataId>{shell, far}));
  EXPECT_EQ(entity->getExtents().maxPoint().x, 10) << "what the sub-entity holds counts";
  const HxSkGeometryStatistic statistic = model.openObject()->getGeometryStatistic();
  EXPECT_EQ(statistic.getCount(HxSkGeometryStatistic::kSubEntities), 1u);
  EXPECT_EQ(statistic.getCount(HxSkGeometryStatistic::kPolylines), 2u) << "one of them inside the sub-entity";
  EXPECT_EQ(statistic.getCount(HxSkGeometryStatistic::kShells), 1u);
  // Now the entity lists line and outer, outer holds group, and group holds shell and far. The
  // saved copy and the removals below rely on this nesting.
  const HxSkGeometryDataId outer = entity->appendSubEntity({group});
  EXPECT_EQ(errorOf([&] { entity->appendSubEntity({shell}); }), eHxSkInvalidInput) << "not in the entity's own list";
  // A sub-entity cannot be created empty, although it may lose members later on.
  EXPECT_EQ(errorOf([&] { entity->appendSubEntity({}); }), eHxSkInvalidInput);
  // The nested sub-entities survive a saved stream.
  const auto dir = freshTempDir("lumiste_subentity_test");
  const std::wstring path = (dir / "groups.lsf").wstring();
  db.openObject()->writeFile(HxString(path.c_str()));
  HxSkDatabaseId copy = hxSkGetFactory().readFile(HxString(path.c_str()));
  ASSERT_FALSE(copy.isNull());
  const HxSkEntityId copied = copy.openObject()->getModels().front().openObject()->getEntities().front();
  const std::vector<HxSkGeometryDataId> top = copied.openObject()->getGeometryDataList();
  ASSERT_EQ(top.size(), 2u);
  // Entry 1 is the copy of outer, its first member the copy of group, and the 2 counts that one's
  // shell and polyline.
  EXPECT_EQ(top[1].openAsSubEntity()->getGeometryDataList().front().openAsSubEntity()->getGeometryDataList().size(),
            2u);
  // This database came from readFile and not from newDatabase(), so the test removes it itself.
  hxSkGetFactory().removeDatabase(copy);

  // A sub-entity gives up only what it holds itself.
  EXPECT_EQ(errorOf([&] { group.openAsSubEntity(HxSk::kForWrite)->removeGeometryData(line); }), eHxSkInvalidObjectId);
  // The polyline is inside outer only by way of group. Removal looks at direct members and does
  // not search deeper.
  EXPECT_EQ(errorOf([&] { outer.openAsSubEntity(HxSk::kForWrite)->removeGeometryData(far); }), eHxSkInvalidObjectId);
  // The polyline is a direct member here, so the missing write access is the reason for the
  // refusal.
  EXPECT_EQ(errorOf([&] { group.openAsSubEntity()->removeGeometryData(far); }), eHxSkNotOpenedForWrite);
  // Removing a member deletes it; it does not return to the entity's own list, and its id opens as
  // null.
  group.openAsSubEntity(HxSk::kForWrite)->removeGeometryData(far);
  EXPECT_TRUE(far.openObject().isNull());
  EXPECT_EQ(group.openAsSubEntity()->getGeometryDataList(), std::vector<HxSkGeometryDataId>{shell});

  // Removing a sub-entity removes what it holds.
  entity->removeGeometryData(outer);
  // The removal runs down two levels, from outer to group and on to the shell.
  EXPECT_TRUE(shell.openObject().isNull());
  EXPECT_TRUE(group.openObject().isNull());
  EXPECT_EQ(entity->getGeometryDataList(), std::vector<HxSkGeometryDataId>{line});
}

// A sub-entity's parts are numbered as an entity's: its whole is its look as a geometry, its
// edges' and faces' colours the geometry's own, and the other parts' values kept apart.
TEST_F(InsertsAndShapes, SubEntityPartsAreItsGeometryLookOrKeptAsAnEntityKeepsThem)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  const HxSkGeometryDataId groupId = entity->appendSubEntity({entity->appendShell(kSquare, kSquareFace)});
  auto group = groupId.openAsSubEntity(HxSk::kForWrite);
  // Edge colour goes to a value the geometry has anyway, so it can be read back through
  // HxSkGeometryData::kEdges. Text colour has no such place and must be kept for the sub-entity
  // separately.
  group->setColor(HxSkColorDef(1, 2, 3), HxSkEntity::kEdges);
  group->setColor(HxSkColorDef(4, 5, 6), HxSkEntity::kTexts);
  group->setTransparency(HxSkTransparencyDef(0.25), HxSkEntity::kAllParts);
  // Set after the whole, so the checks below can show that a value for one part neither replaces
  // the whole's 0.25 nor is hidden by it.
  group->setTransparency(HxSkTransparencyDef(0.5), HxSkEntity::kFaces);
  group->setLinetypeScale(2.0, HxSkEntity::kPolylines);
  EXPECT_EQ(group->getColor(HxSkGeometryData::kEdges), HxSkColorDef(1, 2, 3)) << "the geometry's edge colour";
  EXPECT_EQ(group->getColor(HxSkEntity::kTexts), HxSkColorDef(4, 5, 6));
  // Colours were set for edges and texts only, so the whole still has the default colour.
  EXPECT_EQ(group->getColor().getType(), HxSkColorDef::kDefault);
  EXPECT_EQ(group->getTransparency(), 0.25) << "the whole is the geometry's transparency";
  EXPECT_EQ(group->getTransparency(HxSkEntity::kFaces).getValue(), 0.5);
  // Without a part the getter answers for the whole, which stays at 1.0 although polylines were
  // given 2.0.
  EXPECT_EQ(group->getLinetypeScale(), 1.0);
  EXPECT_EQ(group->getLinetypeScale(HxSkEntity::kPolylines), 2.0);
  // A number cast to the enum is still checked, and 64 is refused on reading too, not only on
  // writing.
  EXPECT_EQ(errorOf([&] { group->getColor(HxSkEntity::Part(64)); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { group->setLinetypeScale(0.0, HxSkEntity::kEdges); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { group->setTransparency(HxSkTransparencyDef(2.0), HxSkEntity::kTexts); }), eHxSkInvalidInput);
  EXPECT_EQ(entity->getColor(HxSkEntity::kTexts).getType(), HxSkColorDef::kDefault) << "the entity keeps its own";
  // Gives up the write handle first, so the next check rests on a handle opened for reading alone.
  group.release();
  EXPECT_EQ(errorOf([&] { groupId.openAsSubEntity()->setAutoRegen(true); }), eHxSkNotOpenedForWrite);
}

TEST_F(InsertsAndShapes, FacetDisplayIsCheckedKeptWithTheShapeAndSaved)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  const HxSkGeometryDataId shellId = entity->appendShell(kSquare, kSquareFace);
  auto shell = shellId.openAsShell(HxSk::kForWrite);
  shell->setShowNormals(true, 0.25, HxSkRGBColor{9, 8, 7});
  shell->setBackFaceCulling(HxSkFacetDisplayData::kCullingOff);
  EXPECT_EQ(errorOf([&] { shell->setBackFaceCulling(3); }), eHxSkInvalidInput);
  EXPECT_EQ(errorOf([&] { shell->setShowVertices(true, -1); }), eHxSkInvalidInput);
  // Replaces the square with a triangle on the same points. Display settings belong to the shell
  // and not to its faces, so they must outlast this call.
  shell->setShell(kSquare, {3, 0, 1, 2});
  double length = 0;
  HxSkRGBColor color;
  EXPECT_TRUE(shell->getShowNormals(length, color)) << "kept when the shape is replaced";
  shell.release();

  const auto dir = freshTempDir("lumiste_facets_test");
  const std::wstring path = (dir / "facets.lsf").wstring();
  db.openObject()->writeFile(HxString(path.c_str()));
  HxSkDatabaseId copy = hxSkGetFactory().readFile(HxString(path.c_str()));
  ASSERT_FALSE(copy.isNull());
  const HxSkGeometryDataId copied = copy.openObject()
                                        ->getModels()
                                        .front()
                                        .openObject()
                                        ->getEntities()
                                        .front()
                                        .openObject()
                                        ->getGeometryDataList()
                                        .front();
  // Culling was set to a value of its own before saving, so both it and the normals' length and
  // colour have to come back from the stream.
  EXPECT_EQ(copied.openAsShell()->getBackFaceCulling(), HxSkFacetDisplayData::kCullingOff);
  EXPECT_TRUE(copied.openAsShell()->getShowNormals(length, color));
  EXPECT_EQ(length, 0.25);
  EXPECT_EQ(color, (HxSkRGBColor{9, 8, 7}));
  hxSkGetFactory().removeDatabase(copy);
}

// Moving an entity scales the measures of its curves and solids with it, and leaves those of
// its lines and shells, which have none, at their defaults, as a saved copy reads them.
TEST_F(InsertsAndShapes, MovingAnEntityScalesTheMeasuresOfItsCurvesAndSolids)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  const auto entity = model.openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
  const HxSkGeometryDataId circle = entity->appendCircle({1, 0, 0}, 2, {0, 0, 1});
  // A thickness other than zero is needed for the scaling to show: 0.5 becomes 1.
  circle.openAsCircle(HxSk::kForWrite)->setThickness(0.5);
  entity->appendSphere({0, 0, 0}, 1.5);
  entity->appendBox({0, 0, 0}, 1, 2, 3);
  entity->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  entity->appendShell(kSquare, kSquareFace);
  // The right-hand factor applies first: corner (1, 1, 0) is scaled to (2, 2, 0) and then lifted
  // to (2, 2, 5). The other order would lift it first and end at z 10.
  entity->transformBy(HxGeMatrix3d::translation({0, 0, 5}) * HxGeMatrix3d::scaling(2.0));

  // Runs the same checks on the moved database and on its saved copy, with which naming the one
  // that failed. The indices follow the order of the append calls: circle, sphere, box, polyline,
  // shell.
  const auto expectScaled = [&](const HxSkDatabaseId& scene, const char* which) {
    const std::vector<HxSkGeometryDataId> list =
        scene.openObject()->getModels().front().openObject()->getEntities().front().openObject()->getGeometryDataList();
    // Guards the indexing below. A failed ASSERT returns from this lambda only, so the test itself
    // goes on.
    ASSERT_EQ(list.size(), 5u) << which;
    const auto movedCircle = list[0].openAsCircle();
    EXPECT_EQ(movedCircle->getRadius(), 4) << which;
    EXPECT_EQ(movedCircle->getThickness(), 1) << which;
    EXPECT_EQ(list[1].openAsSphere()->getRadius(), 3) << which;
    const auto movedBox = list[2].openAsBox();
    EXPECT_EQ(movedBox->getLength(), 2) << which;
    EXPECT_EQ(movedBox->getWidth(), 4) << which;
    EXPECT_EQ(movedBox->getHeight(), 6) << which;
    const auto movedLine = list[3].openAsPolyline();
    // Starts as true so that the getter has to clear it for the check to pass.
    bool filled = true;
    EXPECT_EQ(movedLine->getThickness(filled), 0) << which;
    EXPECT_FALSE(filled) << which;
    EXPECT_EQ(movedLine->getNormal(), HxGeVector3d(0, 0, 1)) << which;
    EXPECT_EQ(list[4].openAsShell()->getVertices().at(2), HxGePoint3d(2, 2, 5)) << which;
  };
  expectScaled(db, "moved");
  const auto dir = freshTempDir("lumiste_moved_shapes_test");
  const std::wstring path = (dir / "moved.lsf").wstring();
  db.openObject()->writeFile(HxString(path.c_str()));
  HxSkDatabaseId copy = hxSkGetFactory().readFile(HxString(path.c_str()));
  ASSERT_FALSE(copy.isNull());
  expectScaled(copy, "read back");
  hxSkGetFactory().removeDatabase(copy);
}

// A copy of a sub-entity holds copies of everything in it, however deep, moved by the
// transformation, and the source stays as it was; moving an entity moves its sub-entities'
// geometry with it.
TEST_F(InsertsAndShapes, CopiesOfSubEntitiesGoDeepAndMoveWithTheirEntity)
{
  const HxSkDatabaseId db = newDatabase();
  const HxSkModelId model = db.openObject(HxSk::kForWrite)->createModel(hx("Model"));
  auto m = model.openObject(HxSk::kForWrite);
  const auto source = m->appendEntity(hx("source")).openObject(HxSk::kForWrite);
  const HxSkGeometryDataId shell = source->appendShell(kSquare, kSquareFace);
  const HxSkGeometryDataId brep = source->appendBrep(kSquare, kSquareFace, 0.5);
  // The brep is grouped first and the result grouped again with the shell, since a sub-entity is
  // built from what stands in the entity's own list. The nesting is outer with shell and inner,
  // and inner with brep.
  const HxSkGeometryDataId inner = source->appendSubEntity({brep});
  const HxSkGeometryDataId outer = source->appendSubEntity({shell, inner});
  outer.openAsSubEntity(HxSk::kForWrite)->setName(hx("outer"));

  const auto target = m->appendEntity(hx("target")).openObject(HxSk::kForWrite);
  const HxSkGeometryDataId copy = target->appendCopyOf(outer, HxGeMatrix3d::translation({0, 0, 5}));
  ASSERT_EQ(target->getGeometryDataList(), std::vector<HxSkGeometryDataId>{copy}) << "the copy's parts sit in it";
  EXPECT_EQ(copy.openAsSubEntity()->getName(), hx("outer"));
  const std::vector<HxSkGeometryDataId> parts = copy.openAsSubEntity()->getGeometryDataList();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].openAsShell()->getVertices().at(2), HxGePoint3d(1, 1, 5));
  ASSERT_EQ(parts[1].getType(), HxSkGeometryData::kSubEntity);
  const std::vector<HxSkGeometryDataId> deepest = parts[1].openAsSubEntity()->getGeometryDataList();
  ASSERT_EQ(deepest.size(), 1u);
  // The copied brep needs an id of its own; if it shared the source's, moving the target would
  // move the source as well.
  EXPECT_NE(deepest[0], brep);
  EXPECT_EQ(deepest[0].openAsBrep()->getFacetVertices().at(2), HxGePoint3d(1, 1, 5));
  // A value that the transformation does not touch has to be carried over too, even two levels
  // down.
  EXPECT_DOUBLE_EQ(deepest[0].openAsBrep()->getFacetRes(), 0.5);
  EXPECT_EQ(brep.openAsBrep()->getFacetVertices().at(2), HxGePoint3d(1, 1, 0)) << "the source did not move";

  // Follows the copy's deepest part through a second move, from (1, 1, 5) to (3, 1, 5). The ids
  // fetched before the move stay valid, as the geometry is changed in place.
  target->transformBy(HxGeMatrix3d::translation({2, 0, 0}));
  EXPECT_EQ(deepest[0].openAsBrep()->getFacetVertices().at(2), HxGePoint3d(3, 1, 5));
  // The target holds nothing but the copy, so this box can come only from geometry inside nested
  // sub-entities.
  EXPECT_EQ(target->getExtents().minPoint(), HxGePoint3d(2, 0, 5));
}
