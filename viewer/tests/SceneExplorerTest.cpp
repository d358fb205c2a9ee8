/*
 * Checks that the scene tree, the 3D view and the properties panel stay in step over one database.
 * Choosing an item sends a signal and highlights the object in the view; a pick in the view, made
 * by a mouse click or through selectSl, runs the other way and makes an item current. Deletions
 * start at the view and must reach both the database and the tree. The fixture needs its steps in
 * order: a database first, then openView, then showIn. Rows are listed when their parent opens, so
 * tests expand a path before they look an item up.
 */
#include "ViewerTestSupport.h"

#include "app/HxSkUIPalettePanel.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "lumiste/HxSkGsViewBackground.h"
#include "lumiste/HxSkRasterImage.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSubEntityData.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "lumiste/HxSkCollidedResult.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QEvent>
#include <QTest>
#include <QTabWidget>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Gives the first-column texts of the direct children in row order. An item that has not been
// opened yet may have no children, so the list is then empty.
QStringList childTexts(const QTreeWidgetItem* item)
{
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i)
    texts << item->child(i)->text(0);
  return texts;
}

// Returns the first child with exactly this text, or null if there is none. With duplicates, such
// as two polylines, the later ones cannot be reached this way. The item itself must not be null.
QTreeWidgetItem* childNamed(QTreeWidgetItem* item, const QString& text)
{
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == text)
      return item->child(i);
  return nullptr;
}

class SceneExplorerTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
  }
  // Goes against the order of creation: the explorer refers to a view and the views were made on
  // the database, so the database is removed once nothing uses it, and the library is shut down
  // last.
  void TearDown() override
  {
    explorer.reset();
    views.clear();
    // The id stays null if a test ends before it has a database, for instance when an import
    // fails.
    if (!database.isNull())
      hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // Needs the database to be set already. The returned pointer belongs to the views list and is
  // valid until TearDown clears it.
  HxSkUIBaseView* openView()
  {
    // The list holds pointers to the views, so a view stays where it is when a second one makes
    // the list grow.
    views.push_back(std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId()));
    HxSkUIBaseView* view = views.back().get();
    view->resize(400, 300);
    view->setupDevice();
    // The camera looks down at (1.5, 0.5) with a field of 4 by 3, so x runs from -0.5 to 3.5 and y
    // from -1 to 2. Both squares fit, and 400 by 300 pixels has the same proportions, at 100
    // pixels to the unit.
    view->getActiveSkViewPtr()->setView({1.5, 0.5, 10}, {1.5, 0.5, 0}, {0, 1, 0}, 4, 3);
    return view;
  }

  // Two unit squares side by side in the model "Model", "left" at x 0 and "right" at x 2.
  void buildSquares()
  {
    database = hxSkGetFactory().createDatabase();
    auto model = database.openObject(HxSk::kForWrite)->createModel(L"Model").openObject(HxSk::kForWrite);
    for (double x : {0.0, 2.0}) {
      const HxSkEntityId e = model->appendEntity(x == 0.0 ? L"left" : L"right");
      // The face list starts each face with its number of corners: 4, then corners 0 to 3, makes
      // one square face.
      e.openObject(HxSk::kForWrite)->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, {4, 0, 1, 2, 3});
      squares.push_back(e);
    }
  }

  // Replaces the explorer of an earlier call. The view is made active before the tree is filled. A
  // failed ASSERT leaves this helper alone and not the test that called it, and it needs the void
  // return type.
  void showIn(HxSkUIBaseView* view)
  {
    explorer = std::make_unique<HxSkUILumisteObjectExplorer>();
    explorer->setActiveView(view);
    ASSERT_TRUE(explorer->fill(database));
  }

  // Walks down from the root and opens each item it finds, which lists the children the next text
  // is looked up among. The last item is opened too. After a miss the item stays null through the
  // remaining texts, so the caller gets null; an empty path gives the root.
  QTreeWidgetItem* expandPath(const QStringList& texts)
  {
    QTreeWidgetItem* item = explorer->rootItem();
    for (const QString& text : texts) {
      item = item ? childNamed(item, text) : nullptr;
      if (item)
        item->setExpanded(true);
    }
    return item;
  }

  // Turns a world point on the plane z = 0 into a pixel of the view and sends a left press and
  // release there. For example, (2.5, 0.5) lies 3 units from the left edge of the field, so it
  // lands near pixel (300, 150). sendEvent returns after delivery, so a test can check the result
  // straight away.
  void click(HxSkUIBaseView* view, double x, double y)
  {
    const HxGePoint3d d = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint({x, y, 0});
    const QPoint p(qRound(d.x), qRound(d.y));
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      // The last button argument is the state after the event: the left button is down after the
      // press, and no button after the release.
      QMouseEvent event(type, QPointF(p), QPointF(p), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(view, &event);
    }
  }

  HxSkDatabaseId database;
  // Filled by buildSquares in the order left, right, so squares[0] is the left one.
  std::vector<HxSkEntityId> squares;
  std::vector<std::unique_ptr<HxSkUIBaseView>> views;
  std::unique_ptr<HxSkUILumisteObjectExplorer> explorer;
};

// Imports a small text file with three groups of one triangle each and checks both the order of
// the folders and the listing of the groups.
TEST_F(SceneExplorerTest, ObjGroupsAreListedUnderDatabaseFoldersInOrder)
{
  QTemporaryDir dir;
  const QString path = dir.filePath("groups.obj");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
             "g first\nf 1 2 3\ng second\nf 1 3 4\ng third\nf 2 3 4\n");
  file.close();
  database = hxSkGetFactory().importFile(path.toStdWString().c_str());
  ASSERT_FALSE(database.isNull());
  showIn(openView());

  QTreeWidgetItem* root = explorer->rootItem();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->text(0), "Database");
  // Folders may be absent, so neighbours are compared by their place in this list instead of
  // comparing the whole list. An unknown folder in second place or later has index -1 and fails
  // the comparison.
  const QStringList order{"Devices",       "Models", "Blocks",    "Linetypes",  "TextStyles",
                          "Raster images", "Layers", "Materials", "Backgrounds"};
  const QStringList folders = childTexts(root);
  ASSERT_TRUE(folders.contains("Models"));
  for (int i = 1; i < folders.size(); ++i)
    EXPECT_LT(order.indexOf(folders[i - 1]), order.indexOf(folders[i])) << folders.join(",").toStdString();

  QTreeWidgetItem* models = childNamed(root, "Models");
  models->setExpanded(true);
  ASSERT_GE(models->childCount(), 1);
  QTreeWidgetItem* model = models->child(0);
  EXPECT_EQ(model->childCount(), 0) << "entities are listed only on expansion";
  // Opening, closing and opening again must not list the entities twice; the exact comparison
  // below would show six rows instead of three.
  model->setExpanded(true);
  model->setExpanded(false);
  model->setExpanded(true);
  EXPECT_EQ(childTexts(model), (QStringList{"Entity<first>", "Entity<second>", "Entity<third>"}));
  QTreeWidgetItem* entity = model->child(0);
  entity->setExpanded(true);
  EXPECT_EQ(childTexts(entity), QStringList{"Shell"});
}

// Follows one selection in both directions: from the tree to the view's highlight, then from a
// click in the view back to the tree.
TEST_F(SceneExplorerTest, ChoosingAnItemHighlightsItAndAPickSelectsTheItem)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* left = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_NE(left, nullptr);
  QSignalSpy entityChosen(explorer.get(), &HxSkUIBaseObjectExplorer::entitySg);
  explorer->setCurrentItem(left);
  EXPECT_EQ(entityChosen.count(), 1);
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  EXPECT_TRUE(view->highlightedSelectionSet()->isMember(squares[0]));
  EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(squares[0]));
  EXPECT_EQ(view->explorerSelection(), QList<QTreeWidgetItem*>{left});

  // A folder tells its count and drops the selection.
  QSignalSpy modelsFolder(explorer.get(), &HxSkUIBaseObjectExplorer::modelsFoldSg);
  // Two steps up from the entity: its parent is the model, and that item's parent is the Models
  // folder.
  explorer->setCurrentItem(left->parent()->parent());
  ASSERT_EQ(modelsFolder.count(), 1);
  // The number sent is expected to be one less than getModels() holds. The folders for materials
  // and raster images differ: they are expected to report the full number.
  EXPECT_EQ(modelsFolder.front().front().toInt(), int(database.openObject()->getModels().size()) - 1);
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
  EXPECT_FALSE(view->getActiveSkViewPtr()->isHighlighted(squares[0]));

  QSignalSpy shown(explorer.get(), &HxSkUIBaseObjectExplorer::showEntityInfo);
  // This point is inside the right square, which spans x 2 to 3. The spy was made just before, so
  // it counts this pick and not the earlier choices.
  click(view, 2.5, 0.5);
  QTreeWidgetItem* right = childNamed(left->parent(), "Entity<right>");
  ASSERT_EQ(shown.count(), 1);
  EXPECT_EQ(explorer->currentItem(), right);
  EXPECT_TRUE(right->isSelected());
  // The item chosen first must lose its selection, or a pick would add to the tree's selection
  // instead of replacing it.
  EXPECT_FALSE(left->isSelected());
}

// Uses the explorer inside a palette, where choices made in the tree reach the properties panel,
// and follows the panel's page through an image, a background, a folder and an entity.
TEST_F(SceneExplorerTest, RasterImagesAndBackgroundsAreChosenIntoTheScenePropertiesPanel)
{
  buildSquares();
  const auto db = database.openObject(HxSk::kForWrite);
  HxSkRasterImageDesc file;
  file.filePath = L"plan.png";
  db->createRasterImage(L"Plan", file);
  db->createBackground(HxSkGsViewBackground::kGradient, L"Sky");
  HxSkUIBaseView* view = openView();
  // The palette is local, so it and its explorer are gone before TearDown drops the view they
  // show. The fixture's own explorer stays unset in this test.
  HxSkUIPalettePanel palette;
  // The test hands this panel to the palette and does not delete it itself.
  auto* panel = new HxSkUILumisteObjectProperties();
  palette.setScenePropertiesPanel(panel);
  palette.showView(view);
  auto* scene = qobject_cast<HxSkUILumisteObjectExplorer*>(palette.explorer());
  ASSERT_NE(scene, nullptr);
  const QStringList folders = childTexts(scene->rootItem());
  EXPECT_LT(folders.indexOf("Raster images"), folders.indexOf("Layers")) << folders.join(",").toStdString();
  EXPECT_EQ(folders.back(), "Backgrounds");

  QTreeWidgetItem* images = childNamed(scene->rootItem(), "Raster images");
  ASSERT_NE(images, nullptr);
  images->setExpanded(true);
  ASSERT_EQ(images->childCount(), 1);
  scene->setCurrentItem(images->child(0));
  EXPECT_EQ(panel->currentKind(), kBrowserRasterImage);
  QTreeWidgetItem* backgrounds = childNamed(scene->rootItem(), "Backgrounds");
  ASSERT_NE(backgrounds, nullptr);
  backgrounds->setExpanded(true);
  // A background has no object in the source file: the native tab is switched off.
  QSignalSpy nativeTab(scene, &HxSkUIBaseObjectExplorer::enableObjectNativePropertiesSg);
  scene->setCurrentItem(backgrounds->child(0));
  EXPECT_EQ(panel->currentKind(), kBrowserBackground);
  ASSERT_EQ(nativeTab.count(), 1);
  EXPECT_FALSE(nativeTab.front().front().toBool());
  QSignalSpy backgroundsFolder(scene, &HxSkUIBaseObjectExplorer::backgroundsFoldSg);
  scene->setCurrentItem(backgrounds);
  ASSERT_EQ(backgroundsFolder.count(), 1);
  EXPECT_EQ(backgroundsFolder.front().at(1).value<BrowserItemType>(), kBrowserBackgroundsFolder);
  // The folder sends the signal a second time, so the count rises from the one sent for the
  // background to two.
  EXPECT_EQ(nativeTab.count(), 2);
  EXPECT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  // An entity chosen in the tree shows the entity page.
  QTreeWidgetItem* item = scene->rootItem();
  // expandPath starts at the fixture's explorer, which is not set here, so the same walk is
  // written out for the palette's tree.
  for (const char* text : {"Models", "Model<Model>", "Entity<left>"}) {
    item = item ? childNamed(item, text) : nullptr;
    if (item)
      item->setExpanded(true);
  }
  ASSERT_NE(item, nullptr);
  scene->setCurrentItem(item);
  EXPECT_EQ(panel->currentKind(), kBrowserEntity);
}

// The collision tool's pairs reach the scene panel through the tree, and clearing them
// closes the frame again.
TEST_F(SceneExplorerTest, CollisionResultsPassThroughTheTreeToTheScenePanel)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  HxSkUIPalettePanel palette;
  auto* panel = new HxSkUILumisteObjectProperties();
  palette.setScenePropertiesPanel(panel);
  palette.showView(view);
  panel->setActiveView(view);
  auto* scene = qobject_cast<HxSkUILumisteObjectExplorer*>(palette.explorer());
  ASSERT_NE(scene, nullptr);
  // Each side of the collision is a path of one entity with no geometry: left on one side, right
  // on the other.
  HxSkSubItemPath left;
  HxSkSubItemPath right;
  left.entities.push_back(squares[0]);
  right.entities.push_back(squares[1]);

  HxSkCollidedResultPtr sideA(std::make_shared<HxSkCollidedResult>());
  HxSkCollidedResultPtr sideB(std::make_shared<HxSkCollidedResult>());
  sideA->append(left);
  sideB->append(right);
  // A report missing one side is not passed on.
  scene->onDraggerCollideSl(sideA, HxSkCollidedResultPtr());
  EXPECT_EQ(panel->externalFrame(), nullptr);
  scene->onDraggerCollideSl(sideA, sideB);
  auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(panel->externalFrame());
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->table(), nullptr);
  // One path on either side makes one pair and so one row, with the names of its two entities in
  // columns 1 and 2.
  ASSERT_EQ(frame->table()->rowCount(), 1);
  EXPECT_EQ(frame->table()->item(0, 1)->text() + "/" + frame->table()->item(0, 2)->text(), "left/right");
  // While the results are shown, the second properties tab has to be disabled.
  const bool nativeEnabled = palette.propertiesTabs()->isTabEnabled(1);
  EXPECT_FALSE(nativeEnabled);

  scene->onClearCollisionResultsSl();
  EXPECT_EQ(panel->externalFrame(), nullptr);
  // Closing the frame must also leave selection in the view enabled, so that normal picking works
  // again.
  EXPECT_TRUE(view->isSelectionEnabled());
}

// An icon that is missing from the resources loads as an empty icon, so the row shows none.
QImage iconImage(const QIcon& icon)
{
  // QImage equality also compares size and format, so both helpers convert to the same format. An
  // icon larger than 32 by 32 would be scaled down here and no longer match its resource.
  return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A name missing from the resources gives a null image, which the icon test checks for before it
// compares.
QImage resourceImage(const QString& name)
{
  return QImage(QStringLiteral(":/browserModel/") + name).convertToFormat(QImage::Format_ARGB32);
}

// Returns at the first pixel that is not fully transparent. A null image has no rows, so the
// result for it is false.
bool hasVisiblePixels(const QImage& image)
{
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0)
        return true;
  return false;
}

// Compares the icon of one row of each listed kind with its resource, then checks that a longer
// list of icon resources can be loaded and seen.
TEST_F(SceneExplorerTest, EveryRowShowsTheIconOfItsKind)
{
  buildSquares();
  const auto db = database.openObject(HxSk::kForWrite);
  db->createLayer(L"Walls");
  showIn(openView());
  // The path is given from the root down, and an empty one stands for the root itself.
  struct Row
  {
    QStringList path;
    const char* icon;
  };
  const Row rows[] = {{{}, "db.png"},
                      {{"Models"}, "modelFold.png"},
                      {{"Models", "Model<Model>"}, "model.png"},
                      {{"Models", "Model<Model>", "Entity<left>"}, "entity.png"},
                      {{"Models", "Model<Model>", "Entity<left>", "Shell"}, "geom.png"},
                      {{"Layers"}, "layers.png"},
                      {{"Devices"}, "device.png"}};
  for (const Row& row : rows) {
    QTreeWidgetItem* item = row.path.isEmpty() ? explorer->rootItem() : expandPath(row.path);
    ASSERT_NE(item, nullptr) << row.path.join('/').toStdString();
    const QImage expected = resourceImage(QLatin1String(row.icon));
    ASSERT_FALSE(expected.isNull()) << row.icon;
    // Two fully transparent images would be equal too, so equality alone does not prove that the
    // row shows an icon.
    EXPECT_TRUE(hasVisiblePixels(expected)) << row.icon;
    EXPECT_EQ(iconImage(item->icon(0)), expected) << row.path.join('/').toStdString();
  }
  const char* names[] = {"apply.png", "block.png",     "db.png",         "device.png",        "entity.png",
                         "geom.png",  "image.png",     "imagesFold.png", "layer.png",         "layers.png",
                         "light.png", "linetype.png",  "linetypes.png",  "material.png",      "materialsFold.png",
                         "model.png", "modelFold.png", "txtstyle.png",   "txtstylesFold.png", "view.png"};
  // Several of these icons belong to no row above, so this loop is what covers them.
  for (const char* name : names)
    EXPECT_TRUE(hasVisiblePixels(resourceImage(QLatin1String(name)))) << name;
}

// Builds one named sub-entity around a polyline and one unnamed sub-entity around another, then
// opens them level by level.
TEST_F(SceneExplorerTest, ASubEntityListsWhatItHoldsWhenItOpens)
{
  buildSquares();
  const auto left = squares[0].openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = left->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  // Grouping the line moves it out of the entity's own listing: below, the entity shows its shell
  // and two sub-entities but no polyline.
  const HxSkGeometryDataId named = left->appendSubEntity({line});
  named.openAsSubEntity(HxSk::kForWrite)->setName(L"Frame");
  const HxSkGeometryDataId inner = left->appendSubEntity({left->appendPolyline({{0, 0, 0}, {1, 0, 0}})});
  left->appendSubEntity({inner});
  showIn(openView());
  QTreeWidgetItem* entity = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_NE(entity, nullptr);
  // The named sub-entity uses up no number, so the unnamed one after it is 0 and not 1.
  EXPECT_EQ(childTexts(entity), (QStringList{"Shell", "SubEntity<Frame>", "SubEntity<0>"}));
  QTreeWidgetItem* group = entity->child(1);
  // The expansion mark has to show although the children are not listed yet; without it a user
  // could not open the row.
  EXPECT_EQ(group->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_EQ(iconImage(group->icon(0)), resourceImage("entity.png")) << "a sub-entity shows as an entity";
  QSignalSpy chosen(explorer.get(), &HxSkUIBaseObjectExplorer::geomSg);
  explorer->setCurrentItem(group);
  // A sub-entity is announced by the same signal as a geometry, with its own id as the argument.
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen[0][0].value<HxSkGeometryDataId>(), named);
  group->setExpanded(true);
  EXPECT_EQ(childTexts(group), QStringList{"Polyline"});
  // Unnamed sub-entities are numbered within each listing.
  QTreeWidgetItem* outer = entity->child(2);
  outer->setExpanded(true);
  // The inner sub-entity is 0 as well: numbering starts afresh in this listing, so the same text
  // can appear at two levels.
  EXPECT_EQ(childTexts(outer), QStringList{"SubEntity<0>"});
}

// Nests a polyline two sub-entities deep and checks that choosing it highlights the owning entity
// together with the path to the polyline.
TEST_F(SceneExplorerTest, AGeometryInsideASubEntityIsHighlightedInItsEntity)
{
  buildSquares();
  const auto left = squares[0].openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = left->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  const HxSkGeometryDataId inner = left->appendSubEntity({line});
  left->appendSubEntity({inner});
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* polyline =
      expandPath({"Models", "Model<Model>", "Entity<left>", "SubEntity<0>", "SubEntity<0>", "Polyline"});
  ASSERT_NE(polyline, nullptr);
  QSignalSpy geometryChosen(explorer.get(), &HxSkUIBaseObjectExplorer::geomSg);
  explorer->setCurrentItem(polyline);
  EXPECT_EQ(geometryChosen.count(), 1);
  const HxSkSelectionSetPtr held = view->highlightedSelectionSet();
  ASSERT_FALSE(held.isNull());
  ASSERT_TRUE(held->isMember(squares[0]));
  // The set holds one item for the entity and its path, not one for each level passed on the way.
  ASSERT_EQ(held->numItems(), 1u);
  // The path runs from the polyline out through both sub-entities.
  EXPECT_EQ(held->items()[0].path.geometries.size(), 3u);
  EXPECT_EQ(held->items()[0].path.geometries.front(), line);
}

// A sub-entity chosen in the tree highlights what it holds, through its entity.
TEST_F(SceneExplorerTest, ASubEntityChosenInTheTreeIsHighlightedInItsEntity)
{
  buildSquares();
  HxSkGeometryDataId group;
  {
    const auto left = squares[0].openObject(HxSk::kForWrite);
    group = left->appendSubEntity({left->appendPolyline({{0, 0, 0}, {1, 1, 0}})});
  }
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* item = expandPath({"Models", "Model<Model>", "Entity<left>", "SubEntity<0>"});
  ASSERT_NE(item, nullptr);
  explorer->setCurrentItem(item);
  const HxSkSelectionSetPtr held = view->highlightedSelectionSet();
  ASSERT_FALSE(held.isNull());
  ASSERT_EQ(held->numItems(), 1u);
  EXPECT_EQ(held->items()[0].entity, squares[0]);
  // The path ends at the sub-entity that was chosen: it names the group and not the polyline in
  // it.
  EXPECT_EQ(held->items()[0].path.geometries, std::vector<HxSkGeometryDataId>{group});
  // The style is asked for by the entity, since the sub-entity is highlighted through it. An index
  // of 0 is valid, hence the comparison with 0 inclusive.
  EXPECT_GE(view->getActiveSkViewPtr()->getHighlightStyleIndex(squares[0]), 0) << "the view draws it highlighted";
}

// The entity's page tells the native panel the entity's source handle, not the tree; a
// sub-entity chosen in the tree sends its own handle, or, without one, turns the panel off.
TEST_F(SceneExplorerTest, TheTreeLeavesAnEntitysSourceHandleToItsPage)
{
  buildSquares();
  {
    const auto left = squares[0].openObject(HxSk::kForWrite);
    left->appendSubEntity({left->appendPolyline({{0, 0, 0}, {1, 1, 0}})});
  }
  const HxSkRegAppId app = database.openObject(HxSk::kForWrite)->registerApp(L"ExGsLumisteDevice");
  const quint64 handle = 0x51;
  // The handle is stored as the raw bytes of a 64-bit number under the registered application, so
  // its size is part of the data.
  squares[0].openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&handle, sizeof handle));
  HxSkUIBaseView* view = openView();
  showIn(view);
  struct Case
  {
    QStringList path;
    int disables; // enableObjectNativePropertiesSg(false) sent by the tree
  };
  // The entity carries a handle, yet the tree must stay silent about it. The sub-entity has none
  // of its own, so the tree sends one disabling signal.
  const Case cases[] = {
      {{"Models", "Model<Model>", "Entity<left>"}, 0},
      {{"Models", "Model<Model>", "Entity<left>", "SubEntity<0>"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.join('/').toStdString());
    QTreeWidgetItem* item = expandPath(c.path);
    ASSERT_NE(item, nullptr);
    // The spies are made after the path is opened and anew in each round, so they count what this
    // one choice sends.
    QSignalSpy handles(explorer.get(), &HxSkUIBaseObjectExplorer::chngeCurHandleSg);
    QSignalSpy disables(explorer.get(), &HxSkUIBaseObjectExplorer::enableObjectNativePropertiesSg);
    explorer->setCurrentItem(item);
    // Zero is expected in both cases, for different reasons: the entity's handle is left to its
    // page, and the sub-entity has no handle to send.
    EXPECT_EQ(handles.count(), 0);
    EXPECT_EQ(disables.count(), c.disables);
  }
}

// The first choice after a file opens is drawn at once: the view repaints with the highlight.
TEST_F(SceneExplorerTest, TheFirstHighlightOfAFreshViewIsPainted)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  showIn(view);
  QTreeWidgetItem* entity = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_NE(entity, nullptr);
  // Lets paints still pending from showing the window and filling the tree run first; otherwise
  // they would be counted as the highlight's repaint.
  QTest::qWait(50);
  struct PaintCounter : QObject
  {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
      // The comparison adds 1 for a paint event and 0 for others. Returning false lets the event
      // go on to the view, so the painting still takes place.
      paints += event->type() == QEvent::Paint;
      return false;
    }
  } counter;
  view->installEventFilter(&counter);
  ASSERT_TRUE(view->highlightedSelectionSet().isNull());
  explorer->setCurrentItem(entity->child(0));
  // A requested repaint may wait in the event queue, so the queue gets time to run before the
  // count is read.
  QTest::qWait(50);
  view->removeEventFilter(&counter);
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  // The number of paints may vary with the window system, so one or more is enough.
  EXPECT_GE(counter.paints, 1);
}

// Opening an insert shows the entities of the block it places. The second insert places an empty
// block, to test that a row with nothing below it offers no expansion.
TEST_F(SceneExplorerTest, AnInsertListsTheEntitiesItPlaces)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId block = db->createBlock(L"Cell");
  const HxSkEntityId cell = block.openObject(HxSk::kForWrite)->appendEntity(L"cell");
  cell.openObject(HxSk::kForWrite)->appendShell({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}}, {3, 0, 1, 2});
  const HxSkBlockId empty = db->createBlock(L"Empty");
  const auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
  model->appendInsert(block, L"placed");
  model->appendInsert(empty, L"nothing");
  db = nullptr;
  showIn(openView());
  QTreeWidgetItem* placed = expandPath({"Models", "Model<Model>", "Insert<placed>"});
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(childTexts(placed), QStringList{"Entity<cell>"});
  QTreeWidgetItem* nothing = childNamed(placed->parent(), "Insert<nothing>");
  ASSERT_NE(nothing, nullptr);
  EXPECT_NE(nothing->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  // Looks the opened insert up again: its expansion mark must still be there once its children are
  // listed.
  QTreeWidgetItem* fresh = childNamed(placed->parent(), "Insert<placed>");
  EXPECT_EQ(fresh->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
}

// Two views share one explorer, and the active one changes back and forth. A click must reach the
// tree from the active view alone, and just once.
TEST_F(SceneExplorerTest, AViewNoLongerActiveDrivesNothing)
{
  buildSquares();
  HxSkUIBaseView* first = openView();
  HxSkUIBaseView* second = openView();
  showIn(first);
  explorer->setActiveView(second);
  explorer->setActiveView(first);
  // This makes the second view active for the second time. If each activation added a connection,
  // the click on it below would be announced twice.
  explorer->setActiveView(second);
  expandPath({"Models", "Model<Model>"});
  QSignalSpy shown(explorer.get(), &HxSkUIBaseObjectExplorer::showEntityInfo);
  click(first, 0.5, 0.5);
  EXPECT_EQ(shown.count(), 0);
  click(second, 0.5, 0.5);
  EXPECT_EQ(shown.count(), 1) << "one connection per view, however often it was active";
}

// Runs the menu and the deletion on what the view has highlighted, not on the tree item the menu
// is opened for.
TEST_F(SceneExplorerTest, DeleteAndContextMenuWorkOnTheViewSelection)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* model = expandPath({"Models", "Model<Model>"});
  QTreeWidgetItem* left = childNamed(model, "Entity<left>");
  // The test owns the menu it gets back, and resetting the pointer below deletes the first menu
  // before the second is used.
  std::unique_ptr<QMenu> menu(explorer->buildContextMenu(left));
  EXPECT_TRUE(menu->actions().isEmpty()) << "nothing highlighted, nothing to isolate";
  click(view, 0.5, 0.5);
  menu.reset(explorer->buildContextMenu(left));
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[0]->text(), "Isolate");
  menu->actions()[0]->trigger();
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
  // Isolating hides the others and not the chosen one: right becomes hidden for the session while
  // left stays visible.
  EXPECT_TRUE(squares[0].getOwnerModel().openObject()->isHiddenForSession(squares[1]));
  EXPECT_FALSE(squares[0].getOwnerModel().openObject()->isHiddenForSession(squares[0]));

  // Isolate cleared the highlight, so the square has to be picked again before there is something
  // to delete.
  click(view, 0.5, 0.5);
  view->deleteSelectedSl(squares[0].getOwnerModel());
  EXPECT_TRUE(squares[0].openObject().isNull());
  // The item is looked up anew after the deletion instead of trusting the pointer taken before it,
  // and the remaining square must be listed.
  model = expandPath({"Models", "Model<Model>"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(childTexts(model), QStringList{"Entity<right>"});
}

// With a selection at geometry level, deleting takes the shell and leaves the entity with its
// polyline, whereas the previous test deletes the whole entity.
TEST_F(SceneExplorerTest, AGeometryLevelDeleteTakesTheGeometryFromItsEntity)
{
  buildSquares();
  squares[0].openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* left = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_EQ(childTexts(left), (QStringList{"Shell", "Polyline"}));
  const HxSkGeometryDataId shell = squares[0].openObject()->getGeometryDataList().front();

  // The view holds a geometry-level pick of the shell.
  HxSkSelectionOptions options;
  options.setLevel(HxSkSelectionOptions::kGeometry);
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
  // The three parts of a path are its entities, its geometries and a sub-geometry; the last is
  // empty as the pick is the whole shell.
  pick->append(squares[0], HxSkSubItemPath{{squares[0]}, {shell}, {}});
  // The second argument chooses between replacing the selection, as here, and appending to it.
  view->selectSl(pick, false, true, squares[0].getOwnerModel());
  EXPECT_EQ(explorer->currentItem(), left->child(0));
  view->deleteSelectedSl(squares[0].getOwnerModel());

  EXPECT_EQ(squares[0].openObject()->getGeometryDataList().size(), 1u);
  EXPECT_TRUE(shell.openObject().isNull());
  // The same item pointer is read after the deletion, so the entity's row must survive and lose
  // one child.
  EXPECT_EQ(childTexts(left), QStringList{"Polyline"});
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
}

// Deleting the view's pick from a model that lists nothing deletes nothing and leaves the
// view its pick.
TEST_F(SceneExplorerTest, ADeleteInAModelWithoutItemsKeepsThePick)
{
  buildSquares();
  // The square belongs to the other model, so this one has no entity that the pick could match.
  const HxSkModelId empty = database.openObject(HxSk::kForWrite)->createModel(L"Empty");
  HxSkUIBaseView* view = openView();
  showIn(view);
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  pick->append(squares[0], HxSkSubItemPath{{squares[0]}, {}, {}});
  view->selectSl(pick, false, true, squares[0].getOwnerModel());
  ASSERT_FALSE(view->highlightedSelectionSet().isNull());
  // The model passed here is not the one that owns the pick. The call must then have no effect at
  // all, clearing of the highlight included.
  view->deleteSelectedSl(empty);
  EXPECT_FALSE(view->highlightedSelectionSet().isNull());
  EXPECT_FALSE(squares[0].openObject().isNull());
}

// A pick of faces or edges chooses the geometry's item and shows the page of the one face or
// edge; several in replace mode show the selection set, in append mode the first of them.
TEST_F(SceneExplorerTest, AFaceEdgeOrVertexPickShowsItsSubEntityPage)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  QTreeWidgetItem* entity = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_NE(entity, nullptr);
  const HxSkGeometryDataId shell = squares[0].openObject()->getGeometryDataList().front();
  struct Case
  {
    HxSkSubGeometryId::Type type;
    std::vector<std::int32_t> indexes;
    bool append;
    int kind; // 0: the selection set's page, -1: no page
    quint32 index;
  };
  // The indexes are passed on as picked. In the append case with vertices 3 and 1, the page shown
  // is that of 3, the first; faces 1 and 0 in replace mode lead to the set's page instead.
  const Case cases[] = {
      {HxSkSubGeometryId::kFaces, {0}, false, kBrowserFace, 0},
      {HxSkSubGeometryId::kEdges, {2}, false, kBrowserEdge, 2},
      {HxSkSubGeometryId::kVertices, {3}, false, kBrowserVertex, 3},
      {HxSkSubGeometryId::kVertices, {3, 1}, true, kBrowserVertex, 3},
      {HxSkSubGeometryId::kFaces, {1, 0}, false, 0, 0},
      {HxSkSubGeometryId::kFaces, {1, 0}, true, kBrowserFace, 1},
      {HxSkSubGeometryId::kFaces, {}, false, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.type) << ", " << c.indexes.size() << " indexes, append "
                                    << c.append);
    // Clears what the previous case left behind, so that the rounds do not depend on each other.
    view->setHighlightedSelectionSet(HxSkSelectionSetPtr());
    if (c.append) {
      HxSkSelectionOptions options;
      options.setLevel(HxSkSelectionOptions::kSubGeometry);
      // An append case starts from an empty set at the same level as the pick, which gives the
      // pick a set to join.
      view->setHighlightedSelectionSet(HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(options)));
    }
    QSignalSpy sub(explorer.get(), &HxSkUIBaseObjectExplorer::subGeomSg);
    QSignalSpy set(explorer.get(), &HxSkUIBaseObjectExplorer::showSelectedInfo);
    HxSkSelectionOptions options;
    options.setLevel(HxSkSelectionOptions::kSubGeometry);
    HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
    HxSkSubItemPath path{{squares[0]}, {shell}, {}};
    path.subGeometry.type = c.type;
    path.subGeometry.indexes = c.indexes;
    pick->append(squares[0], path);
    view->selectSl(pick, c.append, true, squares[0].getOwnerModel());
    // The shell's item is chosen in each case, even for the last one, which has no indexes and
    // shows no page.
    EXPECT_EQ(explorer->currentItem(), entity->child(0));
    // ASSERT is used because the arguments of the first signal are read below, which needs it to
    // exist.
    ASSERT_EQ(sub.count(), c.kind > 0 ? 1 : 0);
    EXPECT_EQ(set.count(), c.kind == 0 ? 1 : 0);
    if (c.kind > 0) {
      EXPECT_EQ(sub[0][0].value<HxSkGeometryDataId>(), shell);
      EXPECT_EQ(sub[0][1].value<BrowserItemType>(), BrowserItemType(c.kind));
      EXPECT_EQ(sub[0][2].value<quint32>(), c.index);
    }
  }
}

// A geometry-level pick inside a sub-entity that was never opened finds its item: the
// sub-entities on its path open on the way, and a delete then takes the geometry.
TEST_F(SceneExplorerTest, APickInsideAClosedSubEntityOpensItAndIsDeleted)
{
  buildSquares();
  const auto left = squares[0].openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = left->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  const HxSkGeometryDataId inner = left->appendSubEntity({line});
  const HxSkGeometryDataId outer = left->appendSubEntity({inner});
  const HxSkModelId model = squares[0].getOwnerModel();
  HxSkUIBaseView* view = openView();
  showIn(view);
  // Opens the tree as far as the entity. The rows inside the sub-entities are left for the pick to
  // list.
  QTreeWidgetItem* entity = expandPath({"Models", "Model<Model>", "Entity<left>"});
  ASSERT_NE(entity, nullptr);
  HxSkSelectionOptions options;
  options.setLevel(HxSkSelectionOptions::kGeometry);
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
  // The geometries go from the picked line outwards, so the tree has to open them from the back:
  // outer, then inner, then the line.
  pick->append(squares[0], HxSkSubItemPath{{squares[0]}, {line, inner, outer}, {}});
  view->selectSl(pick, false, true, model);
  QTreeWidgetItem* current = explorer->currentItem();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->text(0), "Polyline");
  ASSERT_NE(current->parent(), nullptr);
  // The entity lists its shell and then the outer sub-entity, so its last child is the outer one,
  // two levels above the polyline.
  EXPECT_EQ(current->parent()->parent(), entity->child(entity->childCount() - 1)) << "inside both sub-entities";

  view->deleteSelectedSl(model);
  EXPECT_TRUE(line.openObject().isNull());
  // The inner sub-entity loses its one geometry but is itself kept, now empty.
  EXPECT_TRUE(inner.openAsSubEntity()->getGeometryDataList().empty());
}

// Deleting reaches what the pick stands for: a geometry inside a sub-entity is taken from the
// sub-entity, a nested entity from the block the insert places.
TEST_F(SceneExplorerTest, DeletingANestedPickTakesItFromItsSubEntityOrBlock)
{
  buildSquares();
  const auto left = squares[0].openObject(HxSk::kForWrite);
  const HxSkGeometryDataId line = left->appendPolyline({{0, 0, 0}, {1, 1, 0}});
  const HxSkGeometryDataId kept = left->appendPolyline({{0, 1, 0}, {1, 0, 0}});
  const HxSkGeometryDataId group = left->appendSubEntity({line, kept});
  const auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId block = db->createBlock(L"Door");
  const HxSkEntityId leaf = block.openObject(HxSk::kForWrite)->appendEntity(L"leaf");
  const HxSkGeometryDataId panel = leaf.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 1, 0}});
  const HxSkGeometryDataId handle = leaf.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {0, 0.2, 0}});
  block.openObject(HxSk::kForWrite)->appendEntity(L"frame");
  const HxSkModelId model = squares[0].getOwnerModel();
  const HxSkEntityId insert = model.openObject(HxSk::kForWrite)->appendInsert(block, L"door");
  HxSkUIBaseView* view = openView();
  showIn(view);
  // Puts one pick at the given level into the view, replacing the last one. The entity is the one
  // placed in the model; the path tells how deep the pick goes.
  const auto pickAt = [&](HxSkSelectionOptions::Level level, const HxSkEntityId& entity, const HxSkSubItemPath& path) {
    HxSkSelectionOptions options;
    options.setLevel(level);
    HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>(options));
    pick->append(entity, path);
    view->selectSl(pick, false, true, model);
  };

  QTreeWidgetItem* groupItem = expandPath({"Models", "Model<Model>", "Entity<left>", "SubEntity<0>"});
  ASSERT_EQ(childTexts(groupItem), (QStringList{"Polyline", "Polyline"}));
  pickAt(HxSkSelectionOptions::kGeometry, squares[0], HxSkSubItemPath{{squares[0]}, {line, group}, {}});
  // Takes any message box the deletions might raise, so that the test does not wait on it and can
  // report its text.
  ModalCloser closer;
  view->deleteSelectedSl(model);
  EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
  EXPECT_TRUE(line.openObject().isNull());
  // The second polyline is the control: the deletion must take the picked one and neither its
  // neighbour nor the group.
  EXPECT_EQ(group.openAsSubEntity()->getGeometryDataList(), std::vector<HxSkGeometryDataId>{kept});
  groupItem = expandPath({"Models", "Model<Model>", "Entity<left>", "SubEntity<0>"});
  ASSERT_NE(groupItem, nullptr);
  EXPECT_EQ(childTexts(groupItem), QStringList{"Polyline"});

  // A geometry picked inside the insert is taken from the block's entity that holds it.
  QTreeWidgetItem* leafItem = expandPath({"Blocks", "Block<Door>", "Entity<leaf>"});
  ASSERT_EQ(childTexts(leafItem), (QStringList{"Polyline", "Polyline"}));
  // Entities in a path also run from the inside out: leaf lies in the block, and insert is what
  // stands in the model.
  pickAt(HxSkSelectionOptions::kGeometry, insert, HxSkSubItemPath{{leaf, insert}, {panel}, {}});
  // The model passed is the one that holds the insert, although the geometry is removed from an
  // entity of the block.
  view->deleteSelectedSl(model);
  EXPECT_TRUE(panel.openObject().isNull());
  EXPECT_EQ(leaf.openObject()->getGeometryDataList(), std::vector<HxSkGeometryDataId>{handle});
  EXPECT_EQ(childTexts(leafItem), QStringList{"Polyline"});

  QTreeWidgetItem* blockItem = expandPath({"Blocks", "Block<Door>"});
  ASSERT_EQ(childTexts(blockItem), (QStringList{"Entity<leaf>", "Entity<frame>"}));
  // The same entities without a geometry, at nested-entity level, mean the leaf as a whole.
  pickAt(HxSkSelectionOptions::kNestedEntity, insert, HxSkSubItemPath{{leaf, insert}, {}, {}});
  view->deleteSelectedSl(model);
  EXPECT_TRUE(leaf.openObject().isNull());
  // The block keeps its frame, so the deletion reached the leaf and not the block or the insert.
  EXPECT_EQ(block.openObject()->getEntities().size(), 1u);
  blockItem = expandPath({"Blocks", "Block<Door>"});
  ASSERT_NE(blockItem, nullptr);
  EXPECT_EQ(childTexts(blockItem), QStringList{"Entity<frame>"});
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());
}

// A pick inside an insert selects the block's own item, through a nested insert too: block
// "Row" holds "post" (x 0 to 1) and an insert of block "Cell", whose "cell" lies at x 2 to 3;
// the model holds one insert of "Row".
TEST_F(SceneExplorerTest, APickInsideAnInsertSelectsTheBlocksItem)
{
  database = hxSkGetFactory().createDatabase();
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId cellBlock = db->createBlock(L"Cell");
  const HxSkBlockId rowBlock = db->createBlock(L"Row");
  const HxSkEntityId cell = cellBlock.openObject(HxSk::kForWrite)->appendEntity(L"cell");
  cell.openObject(HxSk::kForWrite)->appendShell({{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {2, 1, 0}}, {4, 0, 1, 2, 3});
  auto row = rowBlock.openObject(HxSk::kForWrite);
  const HxSkEntityId post = row->appendEntity(L"post");
  post.openObject(HxSk::kForWrite)->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {4, 0, 1, 2, 3});
  // Neither insert is given a placement, and the points picked below use the blocks' own
  // coordinates, so cell is still found at x 2 to 3.
  row->appendInsert(cellBlock);
  row = nullptr;
  const HxSkModelId model = db->createModel(L"Model");
  const HxSkEntityId top = model.openObject(HxSk::kForWrite)->appendInsert(rowBlock);
  db = nullptr;
  HxSkUIBaseView* view = openView();
  showIn(view);
  expandPath({"Models", "Model<Model>"});

  struct Case
  {
    double x;
    HxSkEntityId entity;
    const char* block;
    const char* item;
  };
  // Both points are tried at both levels, which makes four rounds: x 0.5 hits post one insert
  // deep, and x 2.5 hits cell two inserts deep.
  for (const Case& c : {Case{0.5, post, "Block<Row>", "Entity<post>"}, Case{2.5, cell, "Block<Cell>", "Entity<cell>"}})
    for (const auto level : {HxSkSelectionOptions::kNestedEntity, HxSkSelectionOptions::kGeometry}) {
      SCOPED_TRACE(std::string(c.item) + (level == HxSkSelectionOptions::kGeometry ? " geometry" : " nested"));
      HxSkSelectionOptions options;
      options.setMode(HxSkSelectionOptions::kPoint);
      options.setLevel(level);
      const HxGePoint3d at = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint({c.x, 0.5, 0});
      const HxGePoint2d point(at.x, at.y);
      // Asks the view for the pick at one device point, which allows a level to be set for each
      // round. The result reaches the tree when selectSl passes it on.
      const HxSkSelectionSetPtr pick = view->getActiveSkViewPtr()->select(&point, 1, options);
      ASSERT_EQ(pick->numItems(), 1u);
      // The item names the insert in the model, while the front of its path is the innermost
      // entity that was hit.
      ASSERT_EQ(pick->items()[0].entity, top);
      ASSERT_EQ(pick->items()[0].path.entities.front(), c.entity);
      QSignalSpy entityShown(explorer.get(), &HxSkUIBaseObjectExplorer::showEntityInfo);
      QSignalSpy geometryShown(explorer.get(), &HxSkUIBaseObjectExplorer::geomSg);
      view->selectSl(pick, false, true, model);

      QTreeWidgetItem* blockItem = expandPath({"Blocks", c.block});
      ASSERT_NE(blockItem, nullptr);
      QTreeWidgetItem* entityItem = childNamed(blockItem, c.item);
      ASSERT_NE(entityItem, nullptr);
      // The test opens the tree no further than the block, so the geometry's row exists only if
      // the picks themselves opened the entity.
      QTreeWidgetItem* chosen = level == HxSkSelectionOptions::kGeometry ? entityItem->child(0) : entityItem;
      ASSERT_NE(chosen, nullptr);
      EXPECT_EQ(explorer->currentItem(), chosen);
      EXPECT_TRUE(chosen->isSelected());
      EXPECT_TRUE(blockItem->isExpanded()) << "the block's item is revealed";
      EXPECT_EQ(view->explorerSelection(), QList<QTreeWidgetItem*>{chosen});
      if (level == HxSkSelectionOptions::kGeometry) {
        ASSERT_EQ(geometryShown.count(), 1);
        EXPECT_EQ(geometryShown.front().front().value<HxSkGeometryDataId>(),
                  c.entity.openObject()->getGeometryDataList().front());
      } else {
        ASSERT_EQ(entityShown.count(), 1);
        // The tree selects the block's entity, but the signal carries the insert that stands in
        // the model, so the two differ on purpose here.
        EXPECT_EQ(entityShown.front().front().value<HxSkEntityId>(), top);
      }
    }
}

} // namespace

// What each folder lists, and what it counts: objects of the tools ("$...") stay out of most
// folders but not of the raster images or backgrounds; unnamed ones are numbered in order.
TEST_F(SceneExplorerTest, FoldersListObjectsByTheirNamesAndNumberTheUnnamed)
{
  buildSquares();
  const auto db = database.openObject(HxSk::kForWrite);
  // One unnamed, one named and one tool material, created in this order, which is also the order
  // expected in the listing.
  for (const wchar_t* name : {L"", L"Brick", L"$Tool"})
    db->createMaterial(name);
  HxSkRasterImageDesc file;
  file.filePath = L"plan.png";
  db->createRasterImage(L"Plan", file);
  file.filePath = L"scan.png";
  db->createRasterImage(L"$Scan", file);
  db->createBackground(HxSkGsViewBackground::kSolid, L"$Paper");
  db->createTextStyle(L"$SnapTextStyle");
  showIn(openView());
  const struct
  {
    const char* folder;
    QStringList listed;
  } cases[] = {{"Raster images", {"Raster image<Plan>", "Raster image<$Scan>"}},
               {"Backgrounds", {"Background<$Paper>"}}};
  for (const auto& c : cases)
    EXPECT_EQ(childTexts(expandPath({c.folder})), c.listed) << c.folder;
  QStringList materials = childTexts(expandPath({"Materials"}));
  // This has to come before the filter, which would drop the tool's material and make the check
  // pass without proving anything.
  EXPECT_FALSE(materials.contains("Material<$Tool>"));
  // The database may hold materials that this test did not create, so those with other names are
  // left out of the comparison.
  materials = materials.filter(QRegularExpression("^Material<([0-9]+|Brick)>$"));
  EXPECT_EQ(materials, (QStringList{"Material<0>", "Material<Brick>"}));
  for (const QString& text : childTexts(expandPath({"TextStyles"})))
    EXPECT_FALSE(text.contains('$')) << text.toStdString();

  // A folder's count is that of the database's objects, those of the tools included.
  QSignalSpy materialsCount(explorer.get(), &HxSkUIBaseObjectExplorer::materialsFoldSg);
  QSignalSpy imagesCount(explorer.get(), &HxSkUIBaseObjectExplorer::imagesFoldSg);
  explorer->setCurrentItem(childNamed(explorer->rootItem(), "Materials"));
  explorer->setCurrentItem(childNamed(explorer->rootItem(), "Raster images"));
  ASSERT_EQ(materialsCount.count(), 1);
  // Compared with the database and not with the listed rows, which leave out the tool's material.
  EXPECT_EQ(materialsCount[0][0].toInt(), int(db->getMaterials().size()));
  ASSERT_EQ(imagesCount.count(), 1);
  // Plan and $Scan: here the number of rows and the number sent agree.
  EXPECT_EQ(imagesCount[0][0].toInt(), 2);
  EXPECT_EQ(iconImage(childNamed(explorer->rootItem(), "Raster images")->icon(0)), resourceImage("imagesFold.png"));
  EXPECT_EQ(iconImage(expandPath({"Raster images"})->child(0)->icon(0)), resourceImage("image.png"));
}

// Emptying the tree takes its folders with it: a pick from the view afterwards finds nothing
// and touches no item of the tree that went.
TEST_F(SceneExplorerTest, APickAfterTheTreeWasEmptiedFindsNothing)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  ASSERT_NE(expandPath({"Models", "Model<Model>"}), nullptr);
  // The pick holds ids and no tree items, so it can still be used after the tree is gone.
  HxSkSelectionSetPtr pick(std::make_shared<HxSkSelectionSet>());
  pick->append(squares[0], HxSkSubItemPath{{squares[0]}, {}, {}});
  const HxSkModelId model = squares[0].getOwnerModel();

  // A null database makes fill return false, and the rows of the previous database must go as
  // well.
  EXPECT_FALSE(explorer->fill(HxSkDatabaseId()));
  EXPECT_EQ(explorer->topLevelItemCount(), 0);
  view->selectSl(pick, false, true, model);
  view->deleteSelectedSl(model);
  EXPECT_FALSE(squares[0].openObject().isNull()) << "nothing listed, nothing deleted";

  // The second round empties the tree by the other way, setEmpty, and makes the view active again,
  // to see that the reconnected view still finds no items.
  ASSERT_TRUE(explorer->fill(database));
  explorer->setEmpty();
  explorer->setActiveView(view);
  QSignalSpy shown(explorer.get(), &HxSkUIBaseObjectExplorer::showEntityInfo);
  view->selectSl(pick, false, true, model);
  EXPECT_EQ(shown.count(), 0);
  EXPECT_EQ(explorer->topLevelItemCount(), 0);
}

// The view outlives the explorer that empties: it keeps none of the items that went, so that
// the next explorer it drives (on a return to its file) deselects nothing that is gone.
TEST_F(SceneExplorerTest, EmptyingTheTreeLeavesTheViewNoItemsOfIt)
{
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  // The view now remembers a pointer to this item. Emptying the tree deletes the item, so the view
  // must forget it at the same moment.
  explorer->setCurrentItem(expandPath({"Models", "Model<Model>", "Entity<left>"}));
  ASSERT_EQ(view->explorerSelection().size(), 1);
  explorer->setEmpty();
  EXPECT_TRUE(view->explorerSelection().isEmpty());
  EXPECT_TRUE(explorer->isEmpty());
  {
    // The inner scope destroys this explorer while the view lives on, which tests destruction as a
    // second way of losing the items.
    HxSkUILumisteObjectExplorer next;
    next.setActiveView(view);
    EXPECT_TRUE(next.fill(database));
    // Filling a tree must not choose anything by itself; the view's list stays empty until the
    // choice below.
    EXPECT_TRUE(view->explorerSelection().isEmpty());
    QTreeWidgetItem* models = childNamed(next.rootItem(), "Models");
    ASSERT_NE(models, nullptr);
    models->setExpanded(true);
    next.setCurrentItem(childNamed(models, "Model<Model>"));
    ASSERT_EQ(view->explorerSelection().size(), 1);
  }
  EXPECT_TRUE(view->explorerSelection().isEmpty()) << "nor of a tree that was destroyed";
}

TEST_F(SceneExplorerTest, EmptyingTheTreeTellsTheViewNoRowChanges)
{
  // The columns are sized to their contents: every row change the view hears of measures all
  // rows again, so letting a large model's tree go row by row took minutes.
  buildSquares();
  HxSkUIBaseView* view = openView();
  showIn(view);
  // Opens the model so that there are rows below the folders; an almost empty tree would have
  // little to announce.
  ASSERT_NE(expandPath({"Models", "Model<Model>"}), nullptr);
  // Listens on the tree's own model, where a row that is changed while the tree goes would be
  // reported.
  QSignalSpy changed(explorer->model(), &QAbstractItemModel::dataChanged);
  explorer->setEmpty();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(explorer->topLevelItemCount(), 0);
}
