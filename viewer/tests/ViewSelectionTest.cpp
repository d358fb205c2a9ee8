/*
 * Sends mouse and wheel events to a real view widget and checks what ends up selected,
 * highlighted, hidden or moved. The fixture builds a small database, opens a view on it and fixes
 * the camera, so that a test can name a world point, turn it into a pixel and click there. Results
 * are read back from the view's highlighted selection set, from highlight and pick queries, or
 * from the rows of a dialog. Menus and dialogs block while they are open, so whatever reads and
 * closes them is set up before the call that opens them.
 */
#include "ViewerTestSupport.h"

#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIPanDragger.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QWheelEvent>

namespace {

// A 400 x 300 view from above over two unit squares side by side, "left" and "right", with a
// polyline along the right one's edge.
class ViewSelectionTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    auto model = database.openObject(HxSk::kForWrite)->createModel(L"Model").openObject(HxSk::kForWrite);
    left = square(*model, L"left", 0.0);
    right = square(*model, L"right", 2.0);
    right.openObject(HxSk::kForWrite)->appendPolyline({{2, 0, 0}, {3, 0, 0}});
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    HxSkUIGeneralOptions general;
    // This selectability makes the Geometry level available in the context menu; with "Default"
    // the whole level submenu is hidden.
    general.m_selectability = QStringLiteral("Geometries");
    view->setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
    view->resize(400, 300);
    view->setupDevice();
    // Set after setupDevice, which frames a new device by itself. A field of 4 by 3 units on 400
    // by 300 pixels gives 100 pixels to the unit and shows x from -0.5 to 3.5 and y from -1 to 2,
    // so the shapes that tests add above and below the squares are in sight.
    view->getActiveSkViewPtr()->setView({1.5, 0.5, 10}, {1.5, 0.5, 0}, {0, 1, 0}, 4, 3);
  }
  void TearDown() override
  {
    // The view works on the database, so it goes first, and the library is shut down last.
    view.reset();
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // Appends a unit square with its lower left corner at (x, 0). The face list holds the corner
  // count and then the corner indices, so x = 2 gives one face of four corners from (2, 0) to (3,
  // 1).
  static HxSkEntityId square(HxSkModel& model, const wchar_t* name, double x)
  {
    const HxSkEntityId e = model.appendEntity(name);
    e.openObject(HxSk::kForWrite)->appendShell({{x, 0, 0}, {x + 1, 0, 0}, {x + 1, 1, 0}, {x, 1, 0}}, {4, 0, 1, 2, 3});
    return e;
  }

  // The pixel that shows the world point (x, y, 0) under the current camera. With the fixture's
  // camera (1.5, 0.5) is the centre of the view and (0.5, 0.5) lies 100 pixels to its left. After
  // a pan or zoom the same point gives another pixel.
  QPoint at(double x, double y) const
  {
    const HxGePoint3d d = view->getActiveSkViewPtr()->worldToDeviceMatrix().transformPoint({x, y, 0});
    return QPoint(qRound(d.x), qRound(d.y));
  }

  // Qt's list of held buttons no longer contains the button being released, so the release carries
  // the left button as its cause but none as held.
  void click(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
  {
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, QPointF(p), QPointF(p), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
      QApplication::sendEvent(view.get(), &event);
    }
  }

  // The selected entities in the order the set holds them, which lets the tests check that an
  // added pick goes to the end. A view without a selection set gives an empty list.
  std::vector<HxSkEntityId> selected() const
  {
    std::vector<HxSkEntityId> out;
    if (!view->highlightedSelectionSet().isNull())
      for (const HxSkSelectionItem& item : *view->highlightedSelectionSet())
        out.push_back(item.entity);
    return out;
  }

  HxSkDatabaseId database;
  HxSkEntityId left, right;
  std::unique_ptr<HxSkUIBaseView> view;
};

} // namespace

TEST_F(ViewSelectionTest, PlainClicksReplaceControlClicksAdd)
{
  click(at(0.5, 0.5));
  EXPECT_EQ(selected(), std::vector<HxSkEntityId>{left});
  click(at(2.5, 0.5));
  EXPECT_EQ(selected(), std::vector<HxSkEntityId>{right});
  // Replacing the selection must also take the highlight off the entity that dropped out.
  EXPECT_FALSE(view->getActiveSkViewPtr()->isHighlighted(left));
  click(at(0.5, 0.5), Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<HxSkEntityId>{right, left}));
  click(at(0.5, 0.5), Qt::ControlModifier); // already selected: nothing changes
  EXPECT_EQ(selected(), (std::vector<HxSkEntityId>{right, left}));
  EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(left));
  EXPECT_TRUE(view->getActiveSkViewPtr()->isHighlighted(right));
}

// Both picks report the same insert as their entity and differ only in the path inside it.
// Recognising an already selected object by its entity alone would drop the second square as a
// duplicate.
TEST_F(ViewSelectionTest, ControlPicksOfTwoEntitiesInOneInsertAddBoth)
{
  // A block of two squares above the model's, placed once.
  auto db = database.openObject(HxSk::kForWrite);
  const HxSkBlockId block = db->createBlock(L"Pair");
  auto pair = block.openObject(HxSk::kForWrite);
  const HxSkEntityId first = pair->appendEntity(L"first");
  first.openObject(HxSk::kForWrite)->appendShell({{0, 1.2, 0}, {1, 1.2, 0}, {1, 1.8, 0}, {0, 1.8, 0}}, {4, 0, 1, 2, 3});
  const HxSkEntityId second = pair->appendEntity(L"second");
  second.openObject(HxSk::kForWrite)
      ->appendShell({{2, 1.2, 0}, {3, 1.2, 0}, {3, 1.8, 0}, {2, 1.8, 0}}, {4, 0, 1, 2, 3});
  pair = nullptr;
  const HxSkEntityId insert = left.getOwnerModel().openObject(HxSk::kForWrite)->appendInsert(block);
  db = nullptr;
  view->selectDragger()->setSelectionLevel(HxSkSelectionOptions::kNestedEntity);

  // Takes the front of each path, which is the innermost entity, here the square inside the block.
  // It needs an existing selection set, so it is called only after a pick.
  const auto nestedPicks = [&] {
    std::vector<HxSkEntityId> nested;
    for (const HxSkSelectionItem& item : *view->highlightedSelectionSet())
      nested.push_back(item.path.entities.front());
    return nested;
  };
  click(at(0.5, 1.5));
  EXPECT_EQ(selected(), std::vector<HxSkEntityId>{insert});
  click(at(2.5, 1.5), Qt::ControlModifier);
  EXPECT_EQ(nestedPicks(), (std::vector<HxSkEntityId>{first, second}));
  click(at(2.5, 1.5), Qt::ControlModifier); // already selected: nothing changes
  EXPECT_EQ(nestedPicks(), (std::vector<HxSkEntityId>{first, second}));
}

TEST_F(ViewSelectionTest, IsolateHideAndUnisolateWorkOnTheSelection)
{
  HxSkUISelectDragger* dragger = view->selectDragger();
  click(at(0.5, 0.5));
  dragger->isolateSelectedObjects();
  // Tells visibility by picking a single pixel at height 0.5, since an isolated-away or hidden
  // square cannot be hit. This goes to the Gs view directly and leaves the widget's selection
  // alone.
  auto visibleAt = [&](double x) {
    const QPoint p = at(x, 0.5);
    const HxGePoint2d point(p.x(), p.y());
    return !view->getActiveSkViewPtr()->select(&point, 1, HxSkSelectionOptions())->isEmpty();
  };
  EXPECT_TRUE(visibleAt(0.5));
  EXPECT_FALSE(visibleAt(2.5));
  dragger->unisolateSelectedObjects();
  EXPECT_TRUE(visibleAt(2.5));
  click(at(0.5, 0.5));
  dragger->hideSelectedObjects();
  EXPECT_FALSE(visibleAt(0.5));
  EXPECT_TRUE(visibleAt(2.5));
  dragger->unisolateSelectedObjects();
  EXPECT_TRUE(visibleAt(0.5));

  // "Isolate/Hide per session" reaches the dragger when the options change.
  for (bool perSession : {false, true}) {
    // Both values are tried in turn, so the dragger's starting value cannot satisfy both checks.
    HxSkUIGeneralOptions general = view->getGeneralOptions();
    general.m_isolateHide = perSession;
    view->setGeneralOptions(general);
    EXPECT_EQ(dragger->isIsolatePerSession(), perSession);
  }
}

TEST_F(ViewSelectionTest, SelectionOutputListsPathsByLevel)
{
  // Empty: a warning, no table.
  ModalCloser warning;
  view->selectDragger()->showSelectionOutput();
  EXPECT_EQ(warning.texts(), QStringList{QStringLiteral("Selection set is empty!")});

  // The dialog is modal; a timer reads its rows and closes it.
  const auto output = [&] {
    QStringList rows;
    // Queued before the dialog opens and run by the dialog's own event loop. The captured rows
    // stay valid because showSelectionOutput returns only after the dialog is closed. A missing
    // cell reads as "-", which keeps it apart from a cell with empty text.
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      const auto text = [](const QTableWidgetItem* cell) { return cell ? cell->text() : QStringLiteral("-"); };
      if (auto* table = dialog ? dialog->findChild<QTableWidget*>() : nullptr)
        for (int r = 0; r < table->rowCount(); ++r)
          rows << text(table->item(r, 0)) + QLatin1Char(' ') + text(table->item(r, 1));
      if (dialog)
        dialog->close();
    });
    view->selectDragger()->showSelectionOutput();
    return rows;
  };
  view->selectDragger()->setSelectionLevel(HxSkSelectionOptions::kGeometry);
  click(at(2.5, 0.5));
  // The entity, then its geometry by the name of its type.
  EXPECT_EQ(output(), (QStringList{QStringLiteral("%1 right").arg(right.getHandle()), QStringLiteral("0 Shell")}));

  // A sub-entity on the path is listed by its handle and name, outermost first.
  HxSkGeometryDataId frame;
  {
    const auto entity = left.openObject(HxSk::kForWrite);
    // The new shell is first appended to the entity and then wrapped in a sub-entity, which puts
    // one more step on the path of a pick. It lies at y 1.2 to 1.8, clear of the square, so a
    // click at (0.5, 1.5) can only meet this shell.
    frame = entity->appendSubEntity(
        {entity->appendShell({{0, 1.2, 0}, {1, 1.2, 0}, {1, 1.8, 0}, {0, 1.8, 0}}, {4, 0, 1, 2, 3})});
    frame.openAsSubEntity(HxSk::kForWrite)->setName(L"Frame");
  }
  click(at(0.5, 1.5));
  EXPECT_EQ(output(), (QStringList{QStringLiteral("%1 left").arg(left.getHandle()),
                                   QStringLiteral("%1 Frame").arg(frame.getHandle()), QStringLiteral("0 Shell")}));

  // A light placed by an insert: its row on the path stays empty, at the end of the table.
  HxSkEntityId lamp, insert;
  {
    auto db = database.openObject(HxSk::kForWrite);
    const HxSkBlockId block = db->createBlock(L"Lamp");
    lamp = block.openObject(HxSk::kForWrite)->appendLight(L"lamp");
    lamp.openObject(HxSk::kForWrite)
        ->appendShell({{2, 1.2, 0}, {3, 1.2, 0}, {3, 1.8, 0}, {2, 1.8, 0}}, {4, 0, 1, 2, 3});
    insert = left.getOwnerModel().openObject(HxSk::kForWrite)->appendInsert(block, L"lamp post");
  }
  click(at(2.5, 1.5));
  // The path has two entities, the insert and the light, but only the insert and the geometry fill
  // a row. The third row has no cells at all, hence "- -".
  EXPECT_EQ(output(), (QStringList{QStringLiteral("%1 lamp post").arg(insert.getHandle()), QStringLiteral("0 Shell"),
                                   QStringLiteral("- -")}));
  // At the entity level an insert is listed by its own name.
  view->selectDragger()->setSelectionLevel(HxSkSelectionOptions::kEntity);
  click(at(2.5, 1.5));
  EXPECT_EQ(output(), QStringList{QStringLiteral("%1 lamp post").arg(insert.getHandle())});
  // A light of its own shows no name.
  const HxSkEntityId spot = left.getOwnerModel().openObject(HxSk::kForWrite)->appendLight(L"spot");
  spot.openObject(HxSk::kForWrite)
      ->appendShell({{0, -0.8, 0}, {1, -0.8, 0}, {1, -0.2, 0}, {0, -0.2, 0}}, {4, 0, 1, 2, 3});
  click(at(0.5, -0.5));
  // The name cell exists but is empty, so the row is the handle followed by the joining space.
  EXPECT_EQ(output(), QStringList{QStringLiteral("%1 ").arg(spot.getHandle())});
}

TEST_F(ViewSelectionTest, ContextMenuShowsLevelsByTheSelectability)
{
  HxSkUISelectDragger* dragger = view->selectDragger();
  QMenu* levels = nullptr;
  // The level submenu is found as the entry that has a menu of its own; with several such entries
  // the last would win.
  for (QAction* action : dragger->contextMenu().actions())
    if (action->menu())
      levels = action->menu();
  ASSERT_NE(levels, nullptr);
  EXPECT_TRUE(levels->menuAction()->isVisible()); // "Geometries" selectability
  QStringList shown;
  for (QAction* action : levels->actions())
    if (action->isVisible())
      shown << action->text();
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Entity"), QStringLiteral("Geometry")}));

  // Isolate and Hide need a selection; the menu is read while it is open.
  bool isolateEnabled = true;
  auto readAndClose = [&] {
    for (QAction* action : dragger->contextMenu().actions())
      if (action->text() == QLatin1String("Isolate"))
        isolateEnabled = action->isEnabled();
    dragger->contextMenu().close();
  };
  // processMouseRightBtn does not return while the menu is open, so the reader has to be queued
  // first.
  QTimer::singleShot(0, readAndClose);
  dragger->processMouseRightBtn(10, 10);
  EXPECT_FALSE(isolateEnabled);
  click(at(0.5, 0.5));
  QTimer::singleShot(0, readAndClose);
  dragger->processMouseRightBtn(10, 10);
  EXPECT_TRUE(isolateEnabled);

  HxSkUIGeneralOptions general = view->generalOptions();
  general.m_selectability = QStringLiteral("Default");
  view->setGeneralOptions(general);
  EXPECT_FALSE(levels->menuAction()->isVisible());
}

TEST_F(ViewSelectionTest, HoverHighlightsWhatIsUnderThePointerButKeepsTheSelection)
{
  HxSkUISelectDragger* dragger = view->selectDragger();
  // This call is a toggle: the same call at the end of the test switches hovering off again.
  dragger->enableHoverHighlight();
  ASSERT_TRUE(dragger->isHoverHighlight());
  auto move = [&](QPoint p) {
    QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
  };
  auto highlighted = [&](const HxSkEntityId& e) { return view->getActiveSkViewPtr()->isHighlighted(e); };
  move(at(2.5, 0.5));
  EXPECT_TRUE(highlighted(right));
  move(at(1.5, 0.5)); // empty space between the squares
  EXPECT_FALSE(highlighted(right));
  click(at(0.5, 0.5));
  // Hovers over the selected square and leaves it, since leaving is the moment at which a hover
  // highlight is removed and could take the selection's highlight with it.
  move(at(0.5, 0.5));
  move(at(1.5, 0.5));
  EXPECT_TRUE(highlighted(left)); // selected at the entity level: stays highlighted
  dragger->enableHoverHighlight();
  EXPECT_FALSE(dragger->isHoverHighlight());
}

TEST_F(ViewSelectionTest, TheEntityUnderThePointerIsPickedOnTheGpuWhateverTheDeviceOptionWas)
{
  HxSkUISelectDragger* dragger = view->selectDragger();
  const auto gpuOption = [&] {
    bool on = false;
    view->deviceId().openObject()->getOption(HxSkGsDevice::UseGPUSelection, on);
    return on;
  };
  // The pick may switch the device option while it works, but must leave it as found. Both
  // starting values are tried, with a hit on the right square and a miss in the gap between the
  // squares.
  for (const bool before : {false, true}) {
    view->deviceId().openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, before);
    EXPECT_EQ(dragger->getEntityUnderCursor(at(2.5, 0.5).x(), at(2.5, 0.5).y()), right) << before;
    EXPECT_TRUE(dragger->getEntityUnderCursor(at(1.5, 0.5).x(), at(1.5, 0.5).y()).isNull()) << before;
    EXPECT_EQ(gpuOption(), before);
  }
  // Hover picks use the GPU only while hovering is on and the general option asks for it.
  dragger->setUseGPUForHovering(true);
  dragger->enableHoverHighlight();
  EXPECT_TRUE(gpuOption());
  dragger->enableHoverHighlight();
  EXPECT_FALSE(gpuOption());
}

TEST_F(ViewSelectionTest, MiddleButtonPansWithoutSelectingAndTheWheelZoomsAboutThePointer)
{
  // The drag goes 40 pixels right and 10 down. At 100 pixels to the unit the scene moves by 0.4
  // and 0.1 units, and the world point grabbed at the start must end up under the pointer.
  const QPoint from = at(0.5, 0.5), to = from + QPoint(40, 10);
  const HxGePoint3d grabbed = view->getActiveSkViewPtr()->deviceToWorld(from.x(), from.y());
  auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(p), QPointF(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &event);
  };
  // A middle click on an object pans with the active cursor from the start and picks nothing.
  send(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
  // Read between press and release, while the pan dragger is the active one.
  auto* pan = dynamic_cast<HxSkUIPanDragger*>(view->activeDragger().get());
  ASSERT_NE(pan, nullptr);
  EXPECT_EQ(view->cursor(), pan->m_panActiveCursor);
  send(QEvent::MouseButtonRelease, from, Qt::MiddleButton, Qt::NoButton);
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());

  send(QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
  EXPECT_TRUE(view->isTemporaryNavigation());
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
  send(QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
  EXPECT_FALSE(view->isTemporaryNavigation());
  EXPECT_TRUE(view->getActiveSkViewPtr()->deviceToWorld(to.x(), to.y()).isEqualTo(grabbed, HxGeTol(1e-9, 1e-9)));
  EXPECT_TRUE(view->highlightedSelectionSet().isNull());

  // Taken again after the pan, because the zoom must hold still whatever is under the pointer now.
  const HxGePoint3d under = view->getActiveSkViewPtr()->deviceToWorld(to.x(), to.y());
  const double width = view->getActiveSkViewPtr()->fieldWidth();
  const QPointF pointer(to);
  // Qt counts 120 for one notch of a common wheel, so 240 is two notches. Turning forward zooms
  // in, which makes the field narrower.
  QWheelEvent wheel(pointer, pointer, QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.get(), &wheel);
  EXPECT_LT(view->getActiveSkViewPtr()->fieldWidth(), width);
  EXPECT_TRUE(view->getActiveSkViewPtr()->deviceToWorld(to.x(), to.y()).isEqualTo(under, HxGeTol(1e-9, 1e-9)));
}
