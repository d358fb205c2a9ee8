/*
 * Tests collision detection from the results panel to the interactive dragger, on three cubes of
 * which a and b overlap and c stands apart. The panel tests run a collision or hand in ready
 * pairs, then read the table, the visual styles and the stored settings. The dragger tests follow
 * its steps: merge takes the pick, processEnter copies it, a move tests the copies, and
 * processEscape gives the sources their look back. Database, model and view come from the fixture,
 * so expected counts rest on the cube positions set there.
 */
#include "ViewerTestSupport.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkVisualStyle.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "tools/HxSkUISelectionTree.h"
#include "view/draggers/HxSkUICollideDragger.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// A view over two overlapping boxes and a third one apart.
class CollisionTest : public ViewerTest
{
protected:
  // The cubes span 0 to 2, 1 to 3 and 5 to 6 on each axis, so a and b share the region 1 to 2 and
  // c touches neither. The library must be initialized before the database is made, and the view
  // must exist before the panel, which is handed its pointer.
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    model = database.openObject(HxSk::kForWrite)->createModel(L"Model");
    auto m = model.openObject(HxSk::kForWrite);
    a = appendCubeShell(*m, L"a", 0, 2);
    b = appendCubeShell(*m, L"b", 1, 3);
    c = appendCubeShell(*m, L"c", 5, 6);
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->setOptions(HxSkUIGeneralOptions(), HxSkUIPerformanceOptions(), HxSkUIGridOptions(),
                     HxSkUIAppearanceOptions());
    view->resize(400, 300);
    view->setupDevice();
    panel = std::make_unique<HxSkUICollisionDetectionResults>(view.get(), nullptr);
    panel->initDialog();
  }
  // Takes things down in reverse: the panel was given a pointer to the view, and both must be gone
  // before the library is shut down.
  void TearDown() override
  {
    panel.reset();
    view.reset();
    hxSkUninitialize();
  }

  QLineEdit* tolerance() const { return panel->findChild<QLineEdit*>(QStringLiteral("TreeQLineEdit")); }
  // A null id gives an empty name, so an entity without a style of its own can be compared like
  // the others.
  static QString styleName(const HxSkVisualStyleId& style)
  {
    return style.isNull() ? QString() : QString::fromStdWString(style.openObject()->getName().c_str());
  }

  HxSkDatabaseId database;
  HxSkModelId model;
  HxSkEntityId a, b, c;
  std::unique_ptr<HxSkUIBaseView> view;
  std::unique_ptr<HxSkUICollisionDetectionResults> panel;
};

TEST_F(CollisionTest, OverlappingBoxesGiveOneRowAndADoubleClickIsolatesThem)
{
  ASSERT_NE(panel->table(), nullptr);
  EXPECT_EQ(panel->getCaption(), QStringLiteral("Collisions"));
  // The user's way in: the "Collide all with all" button.
  QPushButton* run = nullptr;
  // The button is found by its caption, so a changed caption fails the assertion below.
  for (QPushButton* button : panel->findChildren<QPushButton*>())
    if (button->text() == QStringLiteral("Collide all with all"))
      run = button;
  ASSERT_NE(run, nullptr);
  run->click();
  QTableWidget* table = panel->table();
  ASSERT_EQ(table->rowCount(), 1);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Collision 1"));
  // Compared as sets, because the test leaves open which of the two boxes becomes side A.
  EXPECT_EQ(QSet<QString>({table->item(0, 1)->text(), table->item(0, 2)->text()}),
            QSet<QString>({QStringLiteral("a"), QStringLiteral("b")}));
  EXPECT_EQ(table->item(0, 3)->text(), QStringLiteral("-"));

  // The pair shows red and blue over the X-Ray style of the rest.
  emit table->itemDoubleClicked(table->item(0, 1));
  EXPECT_TRUE(panel->isIsolated());
  EXPECT_EQ(styleName(view->getActiveSkViewPtr()->getVisualStyle()), QStringLiteral("$X-Ray_for_collision"));
  const QString first = styleName(a.openObject()->getVisualStyle()),
                second = styleName(b.openObject()->getVisualStyle());
  EXPECT_EQ(QSet<QString>({first, second}),
            QSet<QString>({QStringLiteral("$ASideCollision"), QStringLiteral("$BSideCollision")}));
  // c has no style of its own; it takes the X-Ray look from the view.
  EXPECT_TRUE(c.openObject()->getVisualStyle().isNull());
  EXPECT_EQ(view->collidedPair().size(), 2u);

  panel->unisolateAllSl();
  EXPECT_FALSE(panel->isIsolated());
  EXPECT_TRUE(view->getActiveSkViewPtr()->getVisualStyle().isNull());
  EXPECT_TRUE(a.openObject()->getVisualStyle().isNull());
  EXPECT_TRUE(b.openObject()->getVisualStyle().isNull());
  EXPECT_TRUE(view->collidedPair().empty());
}

TEST_F(CollisionTest, ResultRowsCarryPathsToolTipsAndSortByNumber)
{
  // Eleven results, the ninth touching (distance 0), the others overlapping.
  std::vector<HxSkCollidedPair> pairs;
  const HxSkGeometryDataId shellA = a.openObject()->getGeometryDataList().front();
  const HxSkGeometryDataId shellB = b.openObject()->getGeometryDataList().front();
  // Pair i becomes Collision i + 1. Only the first pair names shells, which tests the longer text;
  // the distances run -0.5, -1.5 and so on to -10.5, except for the 0 at i = 8.
  for (int i = 0; i < 11; ++i)
    pairs.emplace_back(
        HxSkSubItemPath{{a}, i == 0 ? std::vector<HxSkGeometryDataId>{shellA} : std::vector<HxSkGeometryDataId>{}, {}},
        HxSkSubItemPath{{b}, i == 0 ? std::vector<HxSkGeometryDataId>{shellB} : std::vector<HxSkGeometryDataId>{}, {}},
        i == 8 ? 0.0 : -0.5 - i);
  pairs.emplace_back(HxSkSubItemPath{}, HxSkSubItemPath{{b}, {}, {}}, -1.0); // no entity: no row
  panel->findChild<QCheckBox*>(QStringLiteral("TreeQCheckBox"))->setChecked(true);
  panel->showCollisionResults(pairs, 1500);
  QTableWidget* table = panel->table();
  ASSERT_EQ(table->rowCount(), 11);
  // Looks rows up by their text, since sorting moves them; -1 means that no row has the number.
  const auto row = [table](int n) {
    for (int r = 0; r < table->rowCount(); ++r)
      if (table->item(r, 0)->text() == QStringLiteral("Collision %1").arg(n))
        return r;
    return -1;
  };
  // A pair with geometries names them and says which with which.
  EXPECT_EQ(table->item(row(1), 1)->text(), "a/Shell");
  EXPECT_EQ(table->item(row(1), 0)->toolTip(), "a/Shellb/Shell");
  EXPECT_EQ(table->item(row(2), 2)->toolTip(), "a\nwith\nb");
  EXPECT_EQ(table->item(row(9), 3)->foreground().color(), QColor(101, 108, 158)) << "touching only";
  EXPECT_NE(table->item(row(8), 3)->foreground().color(), QColor(101, 108, 158));

  // "Collision 10" sorts after "Collision 9"; distances by value.
  table->sortItems(0, Qt::AscendingOrder);
  // As plain text, Collision 10 would come right after Collision 1; sorted by number it lands in
  // row 9. Collision 11 has the lowest distance, -10.5, and so leads the second sort, its cells
  // still carrying pair index 10.
  EXPECT_EQ(table->item(9, 0)->text(), "Collision 10");
  table->sortItems(3, Qt::AscendingOrder);
  EXPECT_EQ(table->item(0, 0)->text(), "Collision 11");
  EXPECT_EQ(table->item(0, 0)->data(Qt::UserRole).toInt(), 10) << "the row keeps its pair";
  EXPECT_EQ(table->item(0, 3)->data(Qt::UserRole).toInt(), 10);

  // A slow second click on a name opens it for renaming; a click elsewhere starts over.
  panel->show();
  // The two clicks that open the editor must fall on the same item in a row. The handler is called
  // directly, so no real mouse events are involved.
  QTableWidgetItem* name = table->item(2, 0);
  panel->onItemClicked(name);
  panel->onItemClicked(table->item(3, 0));
  const auto editing = [table] { return table->viewport()->findChild<QLineEdit*>() != nullptr; };
  EXPECT_FALSE(editing());
  panel->onItemClicked(name);
  panel->onItemClicked(name);
  EXPECT_TRUE(editing());
  EXPECT_FALSE(name->flags() & Qt::ItemIsEditable) << "editable only while the editor opens";

  // Removing with nothing selected warns instead.
  table->clearSelection();
  ModalCloser closer;
  panel->removeSelectedCollisionsSl();
  EXPECT_EQ(closer.texts(), QStringList{"No one item selected."});
  EXPECT_EQ(table->rowCount(), 11);
}

TEST_F(CollisionTest, IsolationGivesOwnStylesBackAndSlidersSetTheSideOpacity)
{
  // Written before the second panel is built, so that this panel starts from it; a stored 40
  // becomes a face opacity of 0.4.
  ViewerSettings().setValue(QStringLiteral("settings/collisions/opacity_a"), 40);
  HxSkUICollisionDetectionResults fresh(view.get(), nullptr);
  fresh.initDialog();
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkVisualStyleId sideA = db->findVisualStyle(HxString(L"$ASideCollision"));
  ASSERT_FALSE(sideA.isNull());
  EXPECT_DOUBLE_EQ(sideA.openObject()->getDoubleOption(HxSkVisualStyle::FaceOpacityAmount), 0.4);
  const HxSkVisualStyleId wire = db->findVisualStyle(HxString(L"Wireframe"));
  // Both entities get a style of their own first, one inside the colliding pair and one outside
  // it, so both ways of losing and regaining it are covered.
  a.openObject(HxSk::kForWrite)->setVisualStyle(wire);
  c.openObject(HxSk::kForWrite)->setVisualStyle(wire);
  ASSERT_TRUE(fresh.collideAll(0, 0, false));
  emit fresh.table()->itemDoubleClicked(fresh.table()->item(0, 0));
  EXPECT_TRUE(c.openObject()->getVisualStyle().isNull()) << "own styles are cleared while isolated";

  QSlider* sliderA = nullptr;
  // The property isA picks out the slider of side A.
  for (QSlider* slider : fresh.findChildren<QSlider*>())
    if (slider->property("isA").toBool())
      sliderA = slider;
  ASSERT_NE(sliderA, nullptr);
  EXPECT_EQ(sliderA->value(), 40);
  // Moving the slider changes the style at once, while the setting waits for closing: 0.7 in the
  // style, still 40 stored, then 70.
  sliderA->setValue(70);
  EXPECT_DOUBLE_EQ(sideA.openObject()->getDoubleOption(HxSkVisualStyle::FaceOpacityAmount), 0.7);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collisions/opacity_a")).toInt(), 40) << "stored on Close";

  // Closing while isolated has to undo the isolation as well as store the opacities.
  fresh.closeCollisionResultsSl();
  EXPECT_EQ(a.openObject()->getVisualStyle(), wire) << "its own style back, although it was isolated";
  EXPECT_EQ(c.openObject()->getVisualStyle(), wire);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collisions/opacity_a")).toInt(), 70);
}

// A pair that names an insert isolates what the insert places: its block's entities take the
// side's style and give their own back, and the view centres on where the block stands.
TEST_F(CollisionTest, IsolatingAnInsertStylesTheEntitiesOfItsBlock)
{
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId crates = db->createBlock(L"Crates");
  const HxSkEntityId crate = crates.openObject(HxSk::kForWrite)->appendEntity(L"crate");
  // Each face is a count followed by that many point indices, so the list holds the triangles
  // 0-1-2 and 0-2-3.
  crate.openObject(HxSk::kForWrite)
      ->appendShell({{5, 5, 5}, {6, 5, 5}, {6, 6, 5}, {5, 6, 6}}, {3, 0, 1, 2, 3, 0, 2, 3});
  const HxSkVisualStyleId wire = db->findVisualStyle(HxString(L"Wireframe"));
  crate.openObject(HxSk::kForWrite)->setVisualStyle(wire);
  const HxSkEntityId placed = model.openObject(HxSk::kForWrite)->appendInsert(crates, L"placed");
  // The block holds the crate at x 5 to 6; the insert shifts it by 10, so it shows at 15 to 16.
  // Together with a, which starts at 0, the box runs from 0 to 16 and its middle is 8.
  placed.openObjectAsInsert(HxSk::kForWrite)->setPosition({10, 0, 0});
  db.release();

  panel->showCollisionResults(
      {HxSkCollidedPair(HxSkSubItemPath{{placed, crate}, {}, {}}, HxSkSubItemPath{{a}, {}, {}}, -0.5)}, 10);
  ASSERT_EQ(panel->table()->rowCount(), 1);
  emit panel->table()->itemDoubleClicked(panel->table()->item(0, 0));
  ASSERT_TRUE(panel->isIsolated());
  EXPECT_EQ(
      QSet<QString>({styleName(crate.openObject()->getVisualStyle()), styleName(a.openObject()->getVisualStyle())}),
      QSet<QString>({QStringLiteral("$ASideCollision"), QStringLiteral("$BSideCollision")}));
  const HxGePoint3d* center = view->getDraggerViewCenter();
  ASSERT_NE(center, nullptr);
  EXPECT_DOUBLE_EQ(center->x, 8.0) << "the box holds the placed crate (x 15 to 16) and a (x 0 to 2)";

  panel->unisolateAllSl();
  EXPECT_EQ(crate.openObject()->getVisualStyle(), wire) << "the block's entity has its own style back";
}

TEST_F(CollisionTest, GeneralControlsStartFromTheSettingsAndOnlyTheTypeIsTyped)
{
  // Type, level and the model for all-with-all, in the order the panel builds them.
  const QList<QComboBox*> combos = panel->findChildren<QComboBox*>(QStringLiteral("TreeQComboBox"));
  // The combo boxes share one object name, so the test tells them apart by position; another box
  // built between them would shift the indices used here.
  ASSERT_EQ(combos.size(), 3);
  struct Case
  {
    const char* text;
    bool enabled;
    bool editable;
  };
  const Case cases[] = {{"Intersection", true, true}, {"Entity", false, false}, {"Model", true, false}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(combos[i]->currentText(), QString::fromLatin1(cases[i].text)) << i;
    EXPECT_EQ(combos[i]->isEnabled(), cases[i].enabled) << i;
    EXPECT_EQ(combos[i]->isEditable(), cases[i].editable) << i;
  }
  // The viewer's own "$" models are never offered.
  EXPECT_EQ(combos[2]->count(), 1);
  EXPECT_EQ(tolerance()->text(), QStringLiteral("0"));
  EXPECT_FALSE(panel->findChild<QCheckBox*>(QStringLiteral("TreeQCheckBox"))->isChecked());

  // A typed type joins the list; a run stores the row it stands in.
  combos[0]->setEditText(QStringLiteral("Near"));
  // Return commits the typed text. The new entry lands at index 2, and that index, not the text,
  // is what the run stores.
  QTest::keyClick(combos[0]->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(combos[0]->currentIndex(), 2);
  EXPECT_TRUE(panel->collideAll(0, 0, false));
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collision_dlg/type")).toInt(), 2);
}

TEST_F(CollisionTest, ToleranceThatIsNoNumberIsRefusedAndNotStored)
{
  // 0.25 is stored first so that a refused run can be told from one that wrote something else for
  // the unreadable text.
  ViewerSettings().setValue(QStringLiteral("settings/collision_dlg/tolerance"), 0.25);
  HxSkUICollisionDetectionResults fresh(view.get(), nullptr);
  fresh.initDialog();
  QLineEdit* edit = fresh.findChild<QLineEdit*>(QStringLiteral("TreeQLineEdit"));
  EXPECT_EQ(edit->text(), QStringLiteral("0.25"));
  edit->setText(QStringLiteral("abc"));
  EXPECT_FALSE(fresh.collideAll(0, 0, false));
  EXPECT_FALSE(fresh.status().isEmpty());
  EXPECT_EQ(fresh.table()->rowCount(), 0);
  EXPECT_EQ(ViewerSettings().value(QStringLiteral("settings/collision_dlg/tolerance")).toDouble(), 0.25);
}

TEST_F(CollisionTest, IntersectionOnlyByTypeAndTolerance)
{
  struct Case
  {
    int type;
    const char* tolerance;
    bool expected;
  };
  // Type 0 with a tolerance above 0 is the one case that gives true; a tolerance of 0 or type 1
  // turns the answer to false.
  const Case cases[] = {{0, "0", false}, {0, "0.5", true}, {1, "0.5", false}, {1, "0", false}};
  EXPECT_TRUE(HxSkUICollisionOptions().isIntersectionOnly()) << "without its controls";
  auto* type = panel->findChildren<QComboBox*>().at(0);
  for (const Case& c : cases) {
    type->setCurrentIndex(c.type);
    tolerance()->setText(QString::fromLatin1(c.tolerance));
    HxSkUICollisionOptions holder;
    holder.m_pType = type;
    holder.m_pTolerance = tolerance();
    EXPECT_EQ(holder.isIntersectionOnly(), c.expected) << c.type << " " << c.tolerance;
    holder.m_pType = nullptr; // the panel owns these controls
    holder.m_pTolerance = nullptr;
  }
}

TEST_F(CollisionTest, FailedSelectionRunIsReportedNotShownAsNoCollisions)
{
  // Side A names an entity of another database: the view refuses the run.
  auto other = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite)->createModel(L"Other");
  HxSkSelectionSet sideA, sideB;
  sideA.append(appendCubeShell(*other.openObject(HxSk::kForWrite), L"x", 0, 1), {});
  sideB.append(a, {});
  // This first run leaves one row in the table, so the empty table after the failure shows that
  // old results were removed.
  ASSERT_TRUE(panel->collideAll(0, 0, false));
  ASSERT_EQ(panel->table()->rowCount(), 1);
  EXPECT_FALSE(panel->collideSelected(sideA, sideB));
  EXPECT_EQ(panel->status(), QStringLiteral("The collision run failed."));
  EXPECT_EQ(panel->table()->rowCount(), 0);

  HxSkSelectionSet sideC;
  sideC.append(c, {});
  // a and c do not meet, so this run succeeds with no rows: the same empty table, told from a
  // failure by the return value and the empty status.
  EXPECT_TRUE(panel->collideSelected(sideB, sideC));
  EXPECT_TRUE(panel->status().isEmpty());
  EXPECT_EQ(panel->table()->rowCount(), 0);
}

// A selection run asks one collision of every pair of records: those that went well show what
// they found, beside a word on those that failed; only a run whose every collision failed
// shows no rows.
TEST_F(CollisionTest, ASelectionRunShowsWhatItsCollisionsFoundAndNamesThoseThatFailed)
{
  // A record of another database's model: the view refuses that collision.
  auto other = hxSkGetFactory().createDatabase().openObject(HxSk::kForWrite)->createModel(L"Other");
  const HxSkEntityId x = appendCubeShell(*other.openObject(HxSk::kForWrite), L"x", 0, 1);
  // Wraps entities as one record of the selection tree. Records are paired across the two sides,
  // so two records against one make two tests.
  const auto record = [](const HxSkModelId& owner, std::vector<HxSkEntityId> entities) {
    auto set = HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(HxSkSelectionOptions()));
    for (const HxSkEntityId& entity : entities)
      set->append(entity, {});
    return HxSkUITreeSelectionData{owner, HxSkModelId(), set};
  };
  const HxSkUITreeSelectionData foreign = record(other, {x}), first = record(model, {a}), second = record(model, {b}),
                                apart = record(model, {c});
  struct Case
  {
    const char* what;
    std::vector<HxSkUITreeSelectionData> sideA, sideB;
    bool shown;
    int rows;
    QString status;
  };
  const QString oneFailed = QStringLiteral("1 of the 2 collision tests failed: the table lists what the others found.");
  // Foreign against b fails and a against b gives one row, which is 1 of 2 failed. Against c the
  // test that works finds nothing, yet the result still counts as shown, with 0 rows. When foreign
  // meets both a and b, both tests fail and the run as a whole does too.
  const Case cases[] = {
      {"all went well", {first}, {second}, true, 1, QString()},
      {"one of two failed", {foreign, first}, {second}, true, 1, oneFailed},
      {"one failed, the other found nothing", {first, foreign}, {apart}, true, 0, oneFailed},
      {"every one failed", {foreign}, {first, second}, false, 0, QStringLiteral("The collision run failed.")},
  };
  for (const Case& c : cases) {
    // Puts one row back before each case, so a count of 0 shows that the case itself emptied the
    // table.
    ASSERT_TRUE(panel->collideAll(0, 0, false)) << c.what;
    ASSERT_EQ(panel->table()->rowCount(), 1) << c.what;
    EXPECT_EQ(panel->collideRecords(c.sideA, c.sideB), c.shown) << c.what;
    EXPECT_EQ(panel->table()->rowCount(), c.rows) << c.what;
    EXPECT_EQ(panel->status().toStdString(), c.status.toStdString()) << c.what;
  }
}

TEST_F(CollisionTest, DraggerHighlightsWhatTheCopiesTouchAndEscapeGivesTheSourcesTheirLookBack)
{
  const HxSkGeometryDataId bShell = b.openObject()->getGeometryDataList().front();
  // b gets a transparency of its own so that the end can show that a side B shell is left as it
  // was, even after being highlighted.
  bShell.openObject(HxSk::kForWrite)->setTransparency(0.3);
  const HxSkVisualStyleId wire = database.openObject()->findVisualStyle(HxString(L"Wireframe"));
  a.openObject(HxSk::kForWrite)->setVisualStyle(wire);
  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = view->getActiveSkViewPtr()->getDevice();
  HxSkUICollideDragger dragger(device, main, draggers, view.get());
  // Side A: a whole, and c by its shell alone.
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  // The two picks take different ways: a is picked as an entity and gets a copy of its own, c
  // names a shell and only that shell is copied.
  sideA->append(a, {{a}, {}, {}});
  const HxSkGeometryDataId cShell = c.openObject()->getGeometryDataList().front();
  sideA->append(c, {{c}, {cShell}, {}});
  dragger.merge(sideA);
  auto v = view->getActiveSkViewPtr();
  EXPECT_TRUE(v->isHighlighted(a)) << "the picked sources show as selected";

  // processEnter fixes side A: it makes the copies and changes the look of the sources. Until then
  // there are no copies for moveSideA to move.
  ASSERT_EQ(dragger.processEnter(), unsigned(HxSkDragger::kRepaint));
  // The whole entity is drawn in the X-ray style, the picked shell made see-through.
  EXPECT_EQ(styleName(a.openObject()->getVisualStyle()), QStringLiteral("$X-Ray_for_collide"));
  EXPECT_DOUBLE_EQ(cShell.openObject()->getTransparency(), HxSkUICollideDragger::kSourceTransparency);
  QStringList copies;
  for (const HxSkEntityId& e : dragger.collideModel().openObject()->getEntities())
    copies << QString::fromStdWString(e.openObject()->getName().c_str());
  EXPECT_EQ(copies, (QStringList{"TempCollideModel", "a_copy"})) << "the shell goes to the holder entity";

  // In place the copy of a touches a (its own source, not highlighted) and b; moved far, nothing.
  ASSERT_EQ(dragger.moveSideA({0, 0, 0}), unsigned(HxSkDragger::kRepaint));
  EXPECT_FALSE(dragger.results().empty());
  EXPECT_TRUE(v->isHighlighted(b));
  EXPECT_FALSE(v->isHighlighted(a)) << "the sources lose their highlight once the copies move";
  // Ten units along x put the copies at 10 to 12 and 15 to 16, clear of all three cubes.
  dragger.moveSideA({10, 0, 0});
  EXPECT_TRUE(dragger.results().empty());
  EXPECT_FALSE(v->isHighlighted(b));

  int cleared = 0;
  // Connected just before the escape, so the count covers that call only and must be exactly one.
  QObject::connect(&dragger, &HxSkUICollideDragger::clearCollisionResultsSg, [&] { ++cleared; });
  dragger.processEscape();
  EXPECT_EQ(a.openObject()->getVisualStyle(), wire) << "its own style back";
  EXPECT_DOUBLE_EQ(cShell.openObject()->getTransparency(), 0.0);
  EXPECT_DOUBLE_EQ(bShell.openObject()->getTransparency(), 0.3) << "side B is never touched";
  EXPECT_TRUE(dragger.collideModel().openObject()->getEntities().empty());
  EXPECT_EQ(cleared, 1);
}

TEST_F(CollisionTest, OnlyPicksWithShellsShownWithFacesBecomeSideA)
{
  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = view->getActiveSkViewPtr()->getDevice();
  HxSkUICollideDragger dragger(device, main, draggers, view.get());
  auto m = model.openObject(HxSk::kForWrite);
  // Three picks that cannot serve as side A: a light, an entity with only a polyline, and a cube
  // whose shell shows just its vertices.
  const HxSkEntityId light = m->appendLight(L"lamp");
  const HxSkEntityId line = m->appendEntity(L"line");
  line.openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {1, 0, 0}});
  const HxSkEntityId dots = appendCubeShell(*m, L"dots", 8, 9);
  dots.openObject()->getGeometryDataList().front().openAsShell(HxSk::kForWrite)->setShowOnlyVertices(true);

  HxSkSelectionSetPtr refused(std::make_shared<HxSkSelectionSet>());
  for (const HxSkEntityId& e : {light, line, dots})
    refused->append(e, {{e}, {}, {}});
  {
    ModalCloser closer;
    dragger.merge(refused);
    EXPECT_EQ(closer.texts(),
              QStringList{"Any shell was not selected or selected shells have show only vertices property."});
  }
  // A refused merge may leave a null set or an empty one; both count as nothing picked.
  EXPECT_TRUE(dragger.selectionSet().isNull() || dragger.selectionSet()->isEmpty());

  HxSkSelectionSetPtr mixed(std::make_shared<HxSkSelectionSet>());
  // A mixed pick is filtered, not refused as a whole.
  mixed->append(light, {{light}, {}, {}});
  mixed->append(a, {{a}, {}, {}});
  dragger.merge(mixed);
  ASSERT_FALSE(dragger.selectionSet().isNull());
  ASSERT_EQ(dragger.selectionSet()->numItems(), 1u) << "the light is left out";
  EXPECT_EQ(dragger.selectionSet()->items().front().entity, a);
}

// Every shell of the pick is copied, however it is held: in sub-entities, as a B-rep, or in
// the block of an insert (a nested pick, copied where the insert places it).
TEST_F(CollisionTest, CopiesHoldEveryShellOfThePickAndFindWhatTheyTouch)
{
  auto m = model.openObject(HxSk::kForWrite);
  const HxSkEntityId nested = appendCubeShell(*m, L"nested", 10, 11);
  {
    auto e = nested.openObject(HxSk::kForWrite);
    // The cube's shell is put into a sub-entity and that into another, so it sits two levels down.
    const HxSkGeometryDataId cube = e->getGeometryDataList().front();
    const HxSkGeometryDataId inner = e->appendSubEntity({cube});
    e->appendSubEntity({inner});
  }
  const HxSkEntityId solid = m->appendEntity(L"solid");
  // The face list gives four triangles over four points, a closed tetrahedron with its corner at x
  // 20.
  solid.openObject(HxSk::kForWrite)
      ->appendBrep({{20, 0, 0}, {21, 0, 0}, {20, 1, 0}, {20, 0, 1}}, {3, 0, 2, 1, 3, 0, 1, 3, 3, 0, 3, 2, 3, 1, 2, 3},
                   1.0);
  const HxSkBlockId parts = database.openObject(HxSk::kForWrite)->createBlock(L"Parts");
  const HxSkEntityId pin = appendCubeShell(*parts.openObject(HxSk::kForWrite), L"pin", 0, 1);
  const HxSkEntityId placed = m->appendInsert(parts, L"bracket");
  // The pin lies at 0 to 1 inside its block and shows at x 30 to 31 in the model, which is where
  // its copy has to start.
  placed.openObjectAsInsert(HxSk::kForWrite)->setPosition({30, 0, 0});
  m.release();

  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = view->getActiveSkViewPtr()->getDevice();
  struct Case
  {
    const char* what;
    HxSkSelectionItem pick;
    double x; // where the source starts along x; its copy is moved over a corner of a
    HxGeVector3d step;
    // An entity picked whole has a copy of its own beside the holder of picked parts; a
    // part an insert places is copied into that holder.
    std::size_t collideEntities;
  };
  // Every step brings the copy to x 0.5 to 1.5 with y and z from -0.5 to 0.5. That cuts into a,
  // which starts at 0, but stays short of b, which starts at 1, so each case finds exactly one
  // result. For the nested cube: 10 - 9.5 = 0.5 and 10 - 10.5 = -0.5.
  const Case cases[] = {
      {"shells in nested sub-entities", {nested, {{nested}, {}, {}}}, 10, {-9.5, -10.5, -10.5}, 2},
      {"a B-rep", {solid, {{solid}, {}, {}}}, 20, {-19.5, -0.5, -0.5}, 2},
      {"an entity an insert places", {placed, {{pin, placed}, {}, {}}}, 30, {-29.5, -0.5, -0.5}, 1},
  };
  for (const Case& c : cases) {
    HxSkUICollideDragger dragger(device, main, draggers, view.get());
    HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
    sideA->append(c.pick.entity, c.pick.path);
    dragger.merge(sideA);
    ASSERT_EQ(dragger.processEnter(), unsigned(HxSkDragger::kRepaint)) << c.what;
    const std::vector<HxSkEntityId> copies = dragger.collideModel().openObject()->getEntities();
    ASSERT_EQ(copies.size(), c.collideEntities) << c.what;
    // The last entity holds the copy in each case: the entity's own copy when there are two, the
    // holder itself when there is one.
    const HxGeExtents3d copied = copies.back().openObject()->getExtents();
    EXPECT_NEAR(copied.minPoint().x, c.x, 1e-9) << c.what << ": the copy stands where its source shows";
    dragger.moveSideA(c.step);
    ASSERT_EQ(dragger.results().size(), 1u) << c.what;
    EXPECT_EQ(dragger.results().front().second().entities.front(), a) << c.what;
    EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(a)) << c.what;
  }
  // The copy was moved, not its source: pin still starts at the origin of its block.
  EXPECT_EQ(pin.openObject()->getExtents().minPoint(), HxGePoint3d(0, 0, 0)) << "the block's entity stays";
}

// Enter with nothing to move says so and fixes nothing: a pick afterwards still works.
TEST_F(CollisionTest, EnterWithNothingPickedSaysSoAndLetsThePickFollow)
{
  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = view->getActiveSkViewPtr()->getDevice();
  HxSkUICollideDragger dragger(device, main, draggers, view.get());
  {
    ModalCloser closer;
    // Returns 0 instead of kRepaint and leaves the state at 0, so the same dragger can still take
    // a pick; the successful Enter below moves the state to 1.
    EXPECT_EQ(dragger.processEnter(), 0u);
    EXPECT_EQ(closer.texts(), QStringList{"Nothing to move: select objects with shells first, then press Enter."});
  }
  EXPECT_EQ(dragger.collideState(), 0);
  EXPECT_TRUE(dragger.collideModel().openObject()->getEntities().empty());
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(a, {{a}, {}, {}});
  dragger.merge(sideA);
  EXPECT_EQ(dragger.processEnter(), unsigned(HxSkDragger::kRepaint));
  EXPECT_EQ(dragger.collideState(), 1);
}

TEST_F(CollisionTest, ResultLevelIsStoredAtOnceAndUsedByTheNextTest)
{
  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = view->getActiveSkViewPtr()->getDevice();
  const QString key = QStringLiteral("settings/selection_opt/collide_dragger_res");
  {
    // The inner scope ends this dragger before the next one is made, so the two share the level
    // through the settings.
    HxSkUICollideDragger dragger(device, main, draggers, view.get());
    EXPECT_EQ(dragger.resultLevel(), 0);
    EXPECT_TRUE(dragger.resultLevelAction(0)->isChecked());
    EXPECT_FALSE(ViewerSettings().contains(key));
    HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
    sideA->append(a, {{a}, {}, {}});
    dragger.merge(sideA);
    dragger.processEnter();
    dragger.moveSideA({0, 0, 0});
    ASSERT_FALSE(dragger.results().empty());
    EXPECT_TRUE(dragger.results().front().second().geometries.empty()) << "entities at level 0";

    dragger.resultLevelAction(2)->trigger();
    EXPECT_TRUE(dragger.resultLevelAction(2)->isChecked());
    EXPECT_FALSE(dragger.resultLevelAction(0)->isChecked());
    EXPECT_TRUE(ViewerSettings().contains(key)) << "written at once";
    // The new level is seen in the results of another test, so the copies are moved by nothing
    // once more to get one.
    dragger.moveSideA({0, 0, 0});
    ASSERT_FALSE(dragger.results().empty());
    EXPECT_FALSE(dragger.results().front().second().geometries.empty()) << "geometries from the next move on";
    dragger.processEscape();
  }
  // A new dragger starts at the stored level; the selection's own key is not touched.
  HxSkUICollideDragger next(device, main, draggers, view.get());
  EXPECT_EQ(next.resultLevel(), 2);
  EXPECT_FALSE(ViewerSettings().contains(QStringLiteral("settings/selection_opt/collide_dragger")));
}

TEST_F(CollisionTest, DraggingTheGizmoArrowMovesTheCopiesAndTestsThemAgain)
{
  auto active = view->getActiveSkViewPtr();
  // 400 pixels for 16 units give 25 pixels a unit, with the origin in the middle of the view. Cube
  // a fits inside the window of -8 to 8 by -6 to 6, which is why no zoom starts.
  active->setDeviceRect(HxSkDCRect(0, 400, 0, 300));
  active->setView({0, 0, 20}, {0, 0, 0}, {0, 1, 0}, 16.0, 12.0);
  const auto at = [&](const HxGePoint3d& world) {
    // Rounding to whole pixels shifts a point by up to half a pixel, 0.02 units here. Two such
    // points bound a drag, hence the tolerance of 0.05 further down.
    const HxGePoint3d p = active->worldToDeviceMatrix().transformPoint(world);
    return std::make_pair(int(std::lround(p.x)), int(std::lround(p.y)));
  };
  HxSkModelId main = model, draggers = view->draggersModelId();
  HxSkGsDeviceId device = active->getDevice();
  HxSkUICollideDragger dragger(device, main, draggers, view.get());
  HxSkSelectionSetPtr sideA(std::make_shared<HxSkSelectionSet>());
  sideA->append(a, {{a}, {}, {}});
  dragger.merge(sideA);
  dragger.processEnter();
  ASSERT_TRUE(dragger.axisControl().isAttached());
  EXPECT_FALSE(view->isAnimationRunning()) << "side A in sight: no zoom";
  EXPECT_TRUE(dragger.axisControl().origin().isEqualTo({1, 1, 1})) << "the centre of side A";

  // Press on the X arrow and drag: half a unit right the copy (0.5..2.5) still cuts into b;
  // 4.5 units right it is clear of everything.
  const auto arrow = at({2.0, 1.0, 1.0});
  // Moving over the arrow first makes it the hovered axis; the press that follows starts the drag
  // and puts the dragger in state 2.
  dragger.drag(arrow.first, arrow.second);
  ASSERT_FALSE(dragger.axisControl().hoveredAxis().isNull());
  dragger.nextpoint(arrow.first, arrow.second);
  EXPECT_EQ(dragger.collideState(), 2);
  const auto near = at({2.5, 1.0, 1.0});
  EXPECT_EQ(dragger.drag(near.first, near.second), unsigned(HxSkDragger::kRepaint));
  EXPECT_FALSE(dragger.results().empty());
  EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(b));
  // From 2.0 to 6.5 is a move of 4.5, which puts the copy at x 4.5 to 6.5. That overlaps c along
  // x, but the copy stays at y and z 0 to 2 while c starts at 5, so nothing is hit.
  const auto moved = at({6.5, 1.0, 1.0});
  EXPECT_EQ(dragger.drag(moved.first, moved.second), unsigned(HxSkDragger::kRepaint));
  EXPECT_TRUE(dragger.results().empty());
  EXPECT_FALSE(view->getActiveSkViewPtr()->isHighlighted(b));
  // The copy of a follows "TempCollideModel", which holds the geometry-level copies.
  EXPECT_NEAR(dragger.collideModel().openObject()->getEntities().back().openObject()->getExtents().minPoint().x, 4.5,
              0.05);
  // Releasing the button returns the dragger to state 1, and the gizmo now stands at 1 + 4.5 =
  // 5.5.
  dragger.nextpointup(moved.first, moved.second);
  EXPECT_EQ(dragger.collideState(), 1);
  EXPECT_TRUE(dragger.axisControl().origin().isEqualTo({5.5, 1, 1}, HxGeTol(0.05)));

  dragger.processEscape();
  EXPECT_FALSE(dragger.axisControl().isAttached());

  // Side A out of sight: fixing it brings it into the view.
  active->setView({40, 40, 20}, {40, 40, 0}, {0, 1, 0}, 4.0, 3.0);
  // The window now spans x 38 to 42 and y 38.5 to 41.5, far from a at 0 to 2, so fixing side A has
  // to start the zoom. The same selection set serves again for this second dragger.
  HxSkUICollideDragger far(device, main, draggers, view.get());
  far.merge(sideA);
  far.processEnter();
  EXPECT_TRUE(view->isAnimationRunning()) << "the zoom to side A is under way";
}

} // namespace
