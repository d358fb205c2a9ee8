/*
 * Fills a read-only object properties panel from small in-memory scene databases and checks the
 * rows it builds, the values its slots write and the signals it sends. The usual path is that the
 * fixture makes a database and a panel, setHxSkObject fills the page for one object, helpers find
 * rows by their label text, and a slot or an apply button then changes the object, which is opened
 * again to read the result. Signal counts of updateViewer and regenViewer tell a write from a
 * skipped one, and most of them add up through a test, so the order of the steps matters. Modal
 * dialogs are answered by code queued before they open, because the call that opens one returns
 * only when it is closed. SceneFixture supplies a shared scene whose geometries the tests pick by
 * position.
 */
#include "ViewerTestSupport.h"

#include "common/HxSkUIColorComboBox.h"
#include "common/HxSkUIDynamicComboBox.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkByteUserData.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkCameraEntity.h"
#include "lumiste/HxSkCurveData.h"
#include "lumiste/HxSkGridData.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkMeshData.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkGsViewBackground.h"
#include "lumiste/HxSkRasterImage.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkLightEntity.h"
#include "lumiste/HxSkLinetype.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkSolidData.h"
#include "lumiste/HxSkTextData.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkNurbsData.h"
#include "lumiste/HxSkProgressiveMeshData.h"
#include "lumiste/HxSkPointCloudData.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkResult.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "properties/HxSkQPushButton.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "properties/HxSkUIReadOnlyComboBox.h"
#include "properties/PropertyText.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <cmath>
#include <memory>
#include <tuple>

namespace {

// The directory macro has to expand to a plain string literal, since it is joined to the rest at
// compile time inside QStringLiteral. The whole path is also what the "Filename:" row is expected
// to show.
const QString kSampleStl = QStringLiteral(HFN_SOURCE_DIR "/viewer/resources/samples/sample.stl");

// The item with the label anywhere in the panel's page, or null.
QTreeWidgetItem* findRow(const HxSkUILumisteObjectProperties& panel, const QString& label)
{
  // The iterator goes depth first, a parent before its children, so when a label such as "X:" or
  // "Type:" occurs several times the topmost row wins. On the circle page "Y:" therefore reads the
  // centre and not the normal.
  for (QTreeWidgetItemIterator it(panel.tree()); *it; ++it)
    if ((*it)->text(0) == label)
      return *it;
  // Tests use the null to assert that a row was left out, and callers that read from the row have
  // to check it first.
  return nullptr;
}

// The editor of a row: the widget in column 1, or the line edit inside its holder.
template <class Widget = QLineEdit>
Widget* rowEditor(const HxSkUILumisteObjectProperties& panel, const QString& label)
{
  // Works on the first row with the label, as findRow does. A repeated label further down the page
  // has to be reached through its parent item instead.
  QTreeWidgetItem* item = findRow(panel, label);
  if (!item)
    return nullptr;
  // The panel puts its editors into the tree as item widgets of column 1; column 0 carries the
  // label text.
  QWidget* widget = panel.tree()->itemWidget(item, 1);
  // The row's own widget is tried before its children because some rows hold the editor directly,
  // while others wrap it in a holder together with a button.
  if (auto* editor = qobject_cast<Widget*>(widget))
    return editor;
  // Null also comes back when the row exists but holds no widget of the type asked for. Tests rely
  // on that to say that a row has no button, as with the "Color" row of a shell.
  return widget ? widget->findChild<Widget*>() : nullptr;
}

// Gives the placeholder both for a label that is not on the page and for a row without a line
// edit, so a comparison fails with a readable text instead of a null access. The insert test uses
// the second case: its "Block transform" row loses the text once the transform is shown as a
// matrix.
QString rowText(const HxSkUILumisteObjectProperties& panel, const QString& label)
{
  const QLineEdit* edit = rowEditor(panel, label);
  return edit ? edit->text() : QStringLiteral("<no row>");
}

// Lists the labels in page order with children straight after their group, so one comparison
// covers both the presence and the order of rows. Nesting is not visible in the result; tests that
// care about it look at the parent or the children of an item.
QStringList labels(const HxSkUILumisteObjectProperties& panel)
{
  QStringList all;
  // Same depth-first walk as findRow, so an index in this list and the first hit of a label agree.
  for (QTreeWidgetItemIterator it(panel.tree()); *it; ++it)
    all << (*it)->text(0);
  return all;
}

// Gives each test its own SDK session, an empty database and a panel that has no active view yet.
// Tests that need a view call showView or build one themselves, and may put another database in
// the member as long as they remove the old one first.
class PropertiesPanelTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    // The base set-up runs before anything of the SDK or of the panel is created.
    ViewerTest::SetUp();
    // Starts the SDK before the first use of the factory, and is paired with hxSkUninitialize at
    // the end of TearDown.
    hxSkInitialize();
    database = hxSkGetFactory().createDatabase();
    panel = std::make_unique<HxSkUILumisteObjectProperties>();
  }
  void TearDown() override
  {
    // The order is the reverse of the dependencies: the panel was handed a plain pointer to the
    // view and ids of the database, and the view draws the database, so the panel goes first, then
    // the view, then the database, and the SDK last.
    panel.reset();
    view.reset();
    // Removes whatever database the member names by now, which may be an imported one. A test that
    // erases its database itself also comes through here with the id of the removed one.
    hxSkGetFactory().removeDatabase(database);
    hxSkUninitialize();
  }

  // A view of the database that reports the load times given.
  void showView(const QString& fileName, std::int64_t loadingMs, std::int64_t importMs, std::int64_t composingMs)
  {
    // The view starts from a null device id and setupDevice follows at once. The panel is given
    // the view at the very end, when the load times and the file name are already in place for the
    // next page to read.
    view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
    view->setupDevice();
    // The three times are in milliseconds; the page turns them into seconds, so 1500 shows as "1.5
    // s".
    HxSkUIDatabaseInfo times;
    times.setLoadingTime(loadingMs);
    times.setImportTime(importMs);
    times.setComposingEntitiesTime(composingMs);
    view->setLoadTimes(times);
    view->writeFileType(fileName);
    panel->setActiveView(view.get());
  }

  // An id and not an open object: tests open it for each access, and replace it when they import a
  // file.
  HxSkDatabaseId database;
  // Null until a test makes a view. The panel keeps only the pointer it is given, so this member
  // is the owner.
  std::unique_ptr<HxSkUIBaseView> view;
  // Owned here and not by a parent widget, so TearDown decides when it goes.
  std::unique_ptr<HxSkUILumisteObjectProperties> panel;
};

} // namespace

// Pins the text forms the property rows use. Coordinates and measures differ in how they treat
// large numbers, so a change to one formatter must not be carried over to the other unseen.
TEST(PropertyText, NumbersSecondsAndSizes)
{
  // Rounding noise is cut to zero, and the limit lies between the first two magnitudes: 5e-17
  // becomes "0" while -2e-16 is still shown. Six significant digits are kept, so the seven digits
  // of 1234567 turn into an exponent. A value that is not a number shows as "0" too.
  const std::pair<double, const char*> coordinates[] = {
      {5e-17, "0"}, {-2e-16, "-2e-16"}, {0.1, "0.1"}, {1234567, "1.23457e+06"}, {0, "0"}, {std::nan(""), "0"},
  };
  for (const auto& [value, text] : coordinates)
    EXPECT_EQ(PropertyText::coordinate(value), text) << value;

  // Small values keep six significant digits, as 0.785082789239 becomes 0.785083. Larger ones are
  // shown as whole numbers instead of an exponent: 1234567.891 gives 1234568 and 999999.7 rounds
  // up to 1000000. Only very large or very small magnitudes, here 2.5e16 and 3.2e-7, use the
  // exponent.
  const std::pair<double, const char*> measures[] = {
      {0.785082789239, "0.785083"}, {2400, "2400"},      {-12.5, "-12.5"},
      {1234567.891, "1234568"},     {0.99999999, "1"},   {0, "0"},
      {3.2e-7, "3.2e-07"},          {2.5e16, "2.5e+16"}, {0.00012345678, "0.000123457"},
      {999999.7, "1000000"},
  };
  for (const auto& [value, text] : measures)
    EXPECT_EQ(PropertyText::measure(value), text) << value;

  // The unit changes above the limit and not at it: 1024 is still bytes, while 1025 divided by
  // 1024 gives 1.001 KB. In the same way 1048576 stays 1024.000 KB. GB is the last unit, so 3
  // times 2 to the power 50 shows as 3 times 1048576, which is 3145728 GB.
  const std::pair<std::uint64_t, const char*> sizes[] = {
      {0, "0 bytes"},           {1024, "1024 bytes"},  {1025, "1.001 KB"},       {1536, "1.500 KB"},
      {1048576, "1024.000 KB"}, {1048577, "1.000 MB"}, {5ull << 30, "5.000 GB"}, {3ull << 50, "3145728.000 GB"},
  };
  for (const auto& [bytes, text] : sizes)
    EXPECT_EQ(PropertyText::byteSize(bytes), text) << bytes;

  // The argument is in milliseconds. A zero keeps its unit and shows no decimals.
  EXPECT_EQ(PropertyText::seconds(1500), "1.5 s");
  EXPECT_EQ(PropertyText::seconds(0), "0 s");
}

// Covers the one check the apply slots share: acceptNumbers parses the field, compares it with the
// range and either keeps the text or puts the last accepted one back with a reason in the tool
// tip.
TEST_F(PropertiesPanelTest, ApplyButtonRefusesTextThatIsNotANumberAndKeepsTheOldValue)
{
  struct Case
  {
    const char* typed;
    bool integers;
    // The upper end of the range; the lower end is 0 in every call of the loop, which is why "-1"
    // is refused.
    double maximum;
    bool accepted;
  };
  // Blanks around a number are accepted and stay in the field as typed. An empty text and a
  // decimal comma are refused, and with whole numbers asked for "12.5" is refused rather than
  // rounded. The limit itself is allowed: 255 passes and 256 does not.
  const Case cases[] = {
      {" 12.5 ", false, 1e300, true}, {"1e3", false, 1e300, true},   {"abc", false, 1e300, false},
      {"", false, 1e300, false},      {"12,5", false, 1e300, false}, {"12.5", true, 1e300, false},
      {"255", true, 255, true},       {"256", true, 255, false},     {"-1", true, 255, false},
  };
  for (const Case& c : cases) {
    // The button is made while the field holds "7", which makes 7 the value a refusal returns to.
    // The typed text has to be set after that, or it would itself be taken as the old value.
    QLineEdit field(QStringLiteral("7"));
    HxSkQPushButton button(QString(), &field);
    field.setText(QString::fromLatin1(c.typed));
    EXPECT_EQ(button.acceptNumbers(c.integers, 0, c.maximum), c.accepted) << c.typed;
    EXPECT_EQ(field.text(), c.accepted ? QString::fromLatin1(c.typed) : QStringLiteral("7")) << c.typed;
    // The tool tip is where a refusal gives its reason, so it has to be empty after an accepted
    // text and filled after a refused one.
    EXPECT_EQ(field.toolTip().isEmpty(), c.accepted) << c.typed;
  }

  // An accepted value becomes the one a later refusal goes back to.
  QLineEdit field(QStringLiteral("1"));
  HxSkQPushButton button(QString(), &field);
  field.setText("2");
  // Called without limits here. Accepting "2" replaces the "1" the button was made with, so the
  // refused "x" goes back to 2 and getValue reads that from the field.
  ASSERT_TRUE(button.acceptNumbers());
  field.setText("x");
  EXPECT_FALSE(button.acceptNumbers());
  EXPECT_EQ(button.getValue(), 2.0);
}

// Shows how a button reads its fields: by position, with fallbacks for a field that is absent or
// does not parse, and with a lock that is switched and not set.
TEST_F(PropertiesPanelTest, ApplyButtonGettersAndLock)
{
  // The rectangle takes its fields as minimum x, maximum x, minimum y, maximum y, so the order of
  // the constructor arguments decides which side each text goes to.
  QLineEdit a("0"), b("640"), c("0"), d("480");
  HxSkQPushButton rect(QString(), &a, &b, &c, &d);
  const HxSkDCRect r = rect.getDcRect();
  EXPECT_EQ(r.m_xMin, 0);
  EXPECT_EQ(r.m_xMax, 640);
  EXPECT_EQ(r.m_yMin, 0);
  EXPECT_EQ(r.m_yMax, 480);
  // The rectangle is read as whole numbers, so "12.5" does not parse and that side becomes 0
  // instead of 12.
  d.setText("12.5");
  EXPECT_EQ(rect.getDcRect().m_yMax, 0);

  // Only two fields are given, so the z of this button has no field and reads 0.
  HxSkQPushButton point(QString(), &a, &b);
  EXPECT_EQ(point.getPoint().y, 640.0);
  EXPECT_EQ(point.getZ(), 0.0);
  // A button may stand without a field at all, and its text is then empty.
  HxSkQPushButton none(QString(), nullptr);
  EXPECT_EQ(none.getText(), QString());

  EXPECT_TRUE(point.getLockStatus());
  // setLockStatus takes no value and flips the state. A new button is locked, so two calls bring
  // it back to locked, and the field is then read-only.
  point.setLockStatus();
  point.setLockStatus();
  EXPECT_TRUE(point.getLockStatus());
  EXPECT_TRUE(a.isReadOnly());
}

// A file with a name shows its times, type and path, and opens without an error. The rows for
// composing entities and for a separate load are absent for this kind of file.
TEST_F(PropertiesPanelTest, FilePageOfAnImportedStlShowsItsTimesAndType)
{
  // The fixture's empty database goes first, since the member is about to name the imported one
  // and TearDown removes only that.
  hxSkGetFactory().removeDatabase(database);
  database = hxSkGetFactory().importFile(toHxString(kSampleStl));
  ASSERT_FALSE(database.isNull());
  // The total is the sum of all parts, including the 40 ms without a row: 1500 + 250 + 40 + 0 =
  // 1790 ms, shown as "1.79 s".
  showView(kSampleStl, 1500, 250, 40);
  panel->setHxSkObject(database, kBrowserDatabase);

  EXPECT_EQ(rowText(*panel, "Loading:"), "1.5 s");
  EXPECT_EQ(rowText(*panel, "Import:"), "0.25 s");
  EXPECT_EQ(rowText(*panel, "Vectorization:"), "0 s");
  // Composing time counts in the total even where it has no row of its own.
  EXPECT_EQ(rowText(*panel, "Total:"), "1.79 s");
  EXPECT_EQ(rowText(*panel, "Type:"), "Model file");
  EXPECT_EQ(rowText(*panel, "Filename:"), kSampleStl);
  EXPECT_EQ(findRow(*panel, "Composing entities:"), nullptr);
  EXPECT_EQ(findRow(*panel, "Load:"), nullptr);
  EXPECT_FALSE(findRow(*panel, "Import:")->isExpanded());
  // Asserted for presence only; pressing the button is covered with the erased database further
  // down.
  ASSERT_NE(findRow(*panel, "Show statistic"), nullptr);
  EXPECT_TRUE(panel->lastError().isEmpty());
}

// The same panel shows two databases in turn, and the rows have to follow the file name of the
// view it has at the time: none, and then one with the ending of an IFC file.
TEST_F(PropertiesPanelTest, FilePageRowsFollowTheFileKind)
{
  // A new database is no file: its import shows the SDK's share, and there is no file name.
  showView(QString(), 1000, 2000, 500);
  panel->setHxSkObject(database, kBrowserDatabase);
  EXPECT_EQ(rowText(*panel, "Type:"), "Custom model");
  EXPECT_EQ(rowText(*panel, "SK API:"), "0 s");
  // The row hangs below "Import:" as a child, which the flat list of labels would not show.
  EXPECT_EQ(findRow(*panel, "SK API:")->parent(), findRow(*panel, "Import:"));
  EXPECT_EQ(findRow(*panel, "Filename:"), nullptr);

  // An imported file of the IFC family shows the time spent composing its entities.
  hxSkGetFactory().removeDatabase(database);
  database = hxSkGetFactory().importFile(toHxString(kSampleStl));
  // The contents are still the sample STL; the name alone makes the panel treat the file as one of
  // the IFC family, so the test needs no IFC import module. The total is 1000 + 2000 + 500 = 3500
  // ms.
  showView("model.ifc", 1000, 2000, 500);
  panel->setHxSkObject(database, kBrowserDatabase);
  // The full list is compared, so an extra or a reordered row fails here as well.
  EXPECT_EQ(labels(*panel), QStringList({"Source", "Loading:", "Import:", "Composing entities:", "Vectorization:",
                                         "Total:", "Type:", "Filename:", "Show statistic"}));
  EXPECT_EQ(rowText(*panel, "Composing entities:"), "0.5 s");
  EXPECT_EQ(rowText(*panel, "Total:"), "3.5 s");
}

// Repeats the check on a real IFC file. All times are 0, so the row for composing entities has to
// appear because of the kind of file and not because of a time above zero.
TEST_F(PropertiesPanelTest, FilePageOfAnIfcSample)
{
  const QString ifc = QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Basic_geometric_shape--Extruded_solid.ifc");
  HxSkResult result = eHxSkOk;
  // The result goes into a local id first. If the import gives nothing, the test is skipped while
  // the member still names the fixture's database, and TearDown finds something to remove.
  HxSkDatabaseId imported = hxSkGetFactory().importFile(toHxString(ifc), nullptr, nullptr, &result);
  if (imported.isNull())
    GTEST_SKIP() << "no IFC import module here (result " << result << ")";
  hxSkGetFactory().removeDatabase(database);
  database = imported;
  showView(ifc, 0, 0, 0);
  panel->setHxSkObject(database, kBrowserDatabase);
  EXPECT_NE(findRow(*panel, "Composing entities:"), nullptr);
  EXPECT_EQ(rowText(*panel, "Type:"), "Model file");
}

// Emptying the page must also tell the listeners, so that no other panel goes on showing the
// object shown before.
TEST_F(PropertiesPanelTest, FilePageWithoutADatabaseIsEmpty)
{
  std::vector<std::uint64_t> handles;
  // The signal has more than one signature, so the overload with the 64-bit handle is picked by
  // name. The lambda records each handle sent.
  QObject::connect(panel.get(), qOverload<std::uint64_t>(&HxSkUILumisteObjectProperties::chngeCurHandleSg),
                   [&handles](std::uint64_t handle) { handles.push_back(handle); });
  panel->onSetEmpty();
  EXPECT_EQ(panel->tree()->topLevelItemCount(), 0);
  // The single 0 stands for no object; the comparison also fails if the signal goes out twice.
  EXPECT_EQ(handles, std::vector<std::uint64_t>{0});
}

namespace {
// Declared early because the next test calls it, and defined in a later unnamed namespace. Within
// one source file these blocks are the same namespace, so both name one function.
QStringList statisticRows(QLayout* groups);
} // namespace

// Checks the statistic groups without the dialog that normally holds them, by taking the layout
// straight from its builder: first for a database with no geometry, then with one polyline.
TEST_F(PropertiesPanelTest, DatabaseStatisticCountsWhatTheDatabaseHolds)
{
  {
    // The inner block ends the write access before the panel and the checks open the same database
    // for reading.
    auto db = database.openObject(HxSk::kForWrite);
    db->createModel(HxString(L"a"));
    db->createModel(HxString(L"b"));
    db->createLayer(HxString(L"walls"));
    HxSkRasterImageDesc file;
    file.filePath = HxString(L"brick.png");
    db->createRasterImage(HxString(L"brick"), file);
    db->createBackground(HxSkGsViewBackground::kSolid, HxString(L"sky"));
    db->createVisualStyle(HxString(L"Sketchy"), HxSkVisualStyleId());
  }
  // A new database may bring visual styles of its own, so the expected number is read from the
  // database after "Sketchy" was added and is not written down here.
  const std::size_t visualStyles = database.openObject()->getVisualStyles().size();
  panel->setHxSkObject(database, kBrowserDatabase);
  // The caller takes the layout. Deleting a layout does not delete the widgets in it, so the group
  // boxes are deleted by hand each time before the pointer is reset or leaves the scope.
  std::unique_ptr<QLayout> groups(panel->buildDatabaseStatistic());
  ASSERT_NE(groups, nullptr);
  auto* objects = groups->itemAt(0)->widget();
  ASSERT_NE(objects, nullptr);
  QStringList shown;
  // Labels and line edits are gathered separately, each in the order they were created, so the two
  // lists below match each other row by row.
  for (QLabel* label : objects->findChildren<QLabel*>())
    shown << label->text();
  QStringList values;
  for (QLineEdit* edit : objects->findChildren<QLineEdit*>())
    values << edit->text();
  // A new database holds one linetype, layer, text style and material besides; raster images,
  // visual styles and backgrounds follow in their places.
  QStringList expectedLabels{"Number of models:",      "Number of linetypes:", "Number of layers:",
                             "Number of text styles:", "Number of materials:", "Number of raster images:"};
  // The twos are the models "a" and "b", and the default layer together with "walls".
  QStringList expectedValues{"2", "1", "2", "1", "1", "1"};
  expectedLabels << "Number of visual styles:"
                 << "Number of backgrounds:";
  expectedValues << QString::number(visualStyles) << "1";
  EXPECT_EQ(shown, expectedLabels);
  EXPECT_EQ(values, expectedValues);
  EXPECT_EQ(groups->count(), 1) << "no geometry and no file: no size group";
  for (int i = 0; i < groups->count(); ++i)
    delete groups->itemAt(i)->widget();

  // A geometry brings the size group with all three rows, the geometries' bytes first.
  {
    // Goes to the first model and leaves the second one empty, which is what makes the totals of
    // the database and of that model equal below.
    auto db = database.openObject(HxSk::kForWrite);
    auto model = db->getModels().front().openObject(HxSk::kForWrite);
    model->appendEntity().openObject(HxSk::kForWrite)->appendPolyline({{0, 0, 0}, {2, 0, 0}});
  }
  // Read again after the polyline was added; the value is a snapshot of the moment of the call.
  const HxSkDatabaseStatistic statistic = database.openObject()->getStatistic();
  EXPECT_GT(statistic.getObjectsSize(), 0u);
  // The database's figure has to be the sum over its models. With the geometry in the first model
  // alone, the sum is that model's own size.
  EXPECT_EQ(statistic.getObjectsSize(),
            database.openObject()->getModels().front().openObject()->getGeometryStatistic().getObjectsSize());
  // Resetting destroys the first layout, whose widgets are gone by now, and takes over the new one
  // with its second group.
  groups.reset(panel->buildDatabaseStatistic());
  ASSERT_EQ(groups->count(), 2);
  const QStringList rows = statisticRows(groups.get());
  // statisticRows puts a group's title in front of its rows, so the position of the title finds
  // the size group without counting the rows of the group before it.
  const int title = int(rows.indexOf("Database size"));
  ASSERT_GE(title, 0);
  // The title and its three rows are the last entries, which makes the list end at title + 4.
  ASSERT_EQ(rows.size(), title + 4);
  // Only the start of the text is compared, because the number of bytes depends on the memory the
  // records take.
  EXPECT_TRUE(rows[title + 1].startsWith("Geometries size: ")) << rows[title + 1].toStdString();
  EXPECT_EQ(rows[title + 2], "Database initial size: 0 bytes");
  EXPECT_EQ(rows[title + 3], "Attributes size: 0 bytes");
  for (int i = 0; i < groups->count(); ++i)
    delete groups->itemAt(i)->widget();
}

// Covers the calls without a real object behind them: folders that pass a count, kinds without a
// folder page, and faces or edges of a null geometry.
TEST_F(PropertiesPanelTest, DispatchFoldersAndSubEntities)
{
  // The number is shown as it is passed. The database holds no twelve layers, so the page cannot
  // have counted them.
  panel->setHxSkObject(12, kBrowserLayersFolder);
  EXPECT_EQ(labels(*panel), QStringList{"Number of layers:"});
  EXPECT_EQ(rowText(*panel, "Number of layers:"), "12");
  panel->setHxSkObject(3, kBrowserBackgroundsFolder);
  EXPECT_EQ(labels(*panel), QStringList{"Number of backgrounds:"});
  // With a count as its argument, a kind that is not a folder has no page. The tree still exists
  // and is empty, so callers can use it without a null check.
  for (int kind : {0, 28, int(kBrowserModel)}) {
    panel->setHxSkObject(4, BrowserItemType(kind));
    EXPECT_EQ(panel->tree()->topLevelItemCount(), 0) << kind;
  }

  // Two calls in a row show that the index list is replaced and not extended: after face 3 and
  // edge 5 only 5 is left.
  panel->setHxSkObject(HxSkGeometryDataId(), kBrowserFace, 3);
  panel->setHxSkObject(HxSkGeometryDataId(), kBrowserEdge, 5);
  EXPECT_EQ(panel->subEntityIndices(), std::vector<std::uint32_t>{5});
  // Leaving out the kind means a geometry, and a page for a whole geometry clears the sub-entity
  // indices.
  panel->setHxSkObject(HxSkGeometryDataId());
  EXPECT_EQ(panel->currentKind(), kBrowserGeometry);
  EXPECT_TRUE(panel->subEntityIndices().empty());
  // Every refill replaces the tree; the previous one is gone.
  EXPECT_EQ(panel->findChildren<QTreeWidget*>().size(), 1);
}

// Selected paths are counted by what they name and not by how many entries there are, so repeated
// entities and geometries must count once.
TEST_F(PropertiesPanelTest, SelectionPageCountsEntitiesGeometriesFacesAndEdges)
{
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>());
  // The ids are built from bare numbers with no objects behind them. That is enough because the
  // page counts ids and does not open them.
  const HxSkEntityId entity(database.database(), 1);
  HxSkSubItemPath faces;
  faces.geometries.push_back(HxSkGeometryDataId(database.database(), 2));
  // One path may carry several indices, so this single entry accounts for two faces.
  faces.subGeometry = {HxSkSubGeometryId::kFaces, {0, 4}};
  HxSkSubItemPath edge = faces;
  edge.subGeometry = {HxSkSubGeometryId::kEdges, {1}};
  HxSkSubItemPath whole = faces;
  whole.subGeometry = {};
  // Four entries name the same entity and three of them the same geometry, giving 1 and 1. The
  // faces entry gives 2 faces and the edge entry 1 edge, the entry for the whole geometry adds
  // neither, and the null entity is left out.
  set->append(entity, {});
  set->append(entity, faces);
  set->append(entity, edge);
  set->append(entity, whole);
  set->append(HxSkEntityId(), {});
  panel->setHxSkObject(set, kBrowserSelectionSet);
  const std::pair<const char*, const char*> rows[] = {
      {"Number of entities:", "1"}, {"Number of geometries:", "1"}, {"Number of faces:", "2"},
      {"Number of edges:", "1"},    {"Number of vertices:", "0"},
  };
  for (const auto& [label, value] : rows)
    EXPECT_EQ(rowText(*panel, label), value) << label;
}

// Read-only means three things on this page: no apply buttons, line edits that cannot be typed in,
// and check boxes that let mouse clicks pass through.
TEST_F(PropertiesPanelTest, LayerPageIsReadOnly)
{
  HxSkLayerId layer;
  {
    auto db = database.openObject(HxSk::kForWrite);
    layer = db->createLayer(HxString(L"walls"));
    auto opened = layer.openObject(HxSk::kForWrite);
    opened->setDescription(HxString(L"outer walls"));
    opened->setLineWeight(HxSkLineWeightDef(9));
    opened->setTotallyInvisible(true);
  }
  panel->setHxSkObject(layer, kBrowserLayer);
  // Labels are matched letter by letter, so the spelling used here has to be the one the panel
  // shows, "Decription:" included.
  EXPECT_EQ(labels(*panel), QStringList({"Name:", "Decription:", "Color", "Linetype:", "Lineweight:", "Transparency:",
                                         "Visible:", "Totally invisible:", "Material:", "By Block:"}));
  EXPECT_EQ(rowText(*panel, "Decription:"), "outer walls");
  EXPECT_EQ(rowText(*panel, "Lineweight:"), "9");
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Totally invisible:")->isChecked());
  EXPECT_TRUE(panel->findChildren<HxSkQPushButton*>().isEmpty());
  // Every line edit and every check box of the tree is looked at, so a row added later without its
  // read-only handling fails here.
  for (QLineEdit* edit : panel->tree()->findChildren<QLineEdit*>())
    EXPECT_TRUE(edit->isReadOnly());
  for (QCheckBox* box : panel->tree()->findChildren<QCheckBox*>())
    EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
  // Read-only mode paints no grey labels.
  EXPECT_EQ(findRow(*panel, "Transparency:")->foreground(0).style(), Qt::NoBrush);
}

// Runs under Xvfb too, where the view has a GL context whose drawn scene can be rebuilt.
TEST_F(PropertiesPanelTest, LayerByBlockSwitchedOffRebuildsADeviceWithoutBlockCache)
{
  // This test needs a view that can draw, so it uses the helper for a fully set-up one instead of
  // showView.
  view = makeSetUpView(database);
  // Without a valid GL context there is no drawn scene to release and the count below would say
  // nothing, so the test is skipped and does not pass by chance.
  if (!view->context() || !view->context()->isValid())
    GTEST_SKIP() << "no GL context to draw into (the run under Xvfb has one)";
  panel->setActiveView(view.get());
  ReleaseCountingDriver driver;
  const HxSkLayerId layer = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"blocks"));
  layer.openObject(HxSk::kForWrite)->setByBlock(true);
  panel->setHxSkObject(layer, kBrowserLayer);
  // The same box is used down to the end. Its changes write to the layer without the page being
  // filled again, which would replace the tree and the box with it.
  QCheckBox* byBlock = rowEditor<QCheckBox>(*panel, "By Block:");
  ASSERT_NE(byBlock, nullptr);
  ASSERT_TRUE(byBlock->isChecked());

  // Off with the block cache on: the cached blocks follow the flag, nothing is rebuilt.
  view->deviceId().openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlocksCache, true);
  // Off needs a rebuild only when blocks are not cached, so the flag changes here while the count
  // of releases stays 0.
  byBlock->setChecked(false);
  EXPECT_FALSE(layer.openObject()->isByBlock());
  EXPECT_EQ(driver.releases, 0);
  // Checking it never rebuilds; off again without the block cache does.
  view->deviceId().openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::BlocksCache, false);
  byBlock->setChecked(true);
  EXPECT_EQ(driver.releases, 0);
  byBlock->setChecked(false);
  EXPECT_EQ(driver.releases, 1);
}

// Materials are chosen by name, so the test covers a name that is found, one that is not, and the
// empty one that takes the material away.
TEST_F(PropertiesPanelTest, LayerMaterialIsChosenByNameAndShownOnThePage)
{
  HxSkLayerId layer;
  HxSkMaterialId glass;
  {
    auto db = database.openObject(HxSk::kForWrite);
    layer = db->createLayer(HxString(L"windows"));
    glass = db->createMaterial(HxString(L"Glass"));
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(layer, kBrowserLayer);
  // A layer without a material shows an empty entry and not a missing row.
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Material:")->currentText(), "");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->layerMaterial("Glass");
  EXPECT_EQ(layer.openObject()->getMaterial(), glass);
  panel->layerMaterial("No such material");
  EXPECT_EQ(layer.openObject()->getMaterial(), glass) << "an unknown name sets nothing";
  // Two signals for one write: the unknown name leaves the material alone but still asks for a
  // repaint. A caller cannot take the signal as proof of a change here.
  EXPECT_EQ(updates.count(), 2);
  panel->setHxSkObject(layer, kBrowserLayer);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Material:")->currentText(), "Glass");
  // The empty name is a choice of its own, meaning no material, and is not treated like an unknown
  // name.
  panel->layerMaterial("");
  EXPECT_TRUE(layer.openObject()->getMaterial().isNull());
}

// Runs the texts one after the other through one button. The layer starts at 7, and the signal
// count grows through the table.
TEST_F(PropertiesPanelTest, LineweightAboveTheByteIsRefusedAndAnEqualValueWritesNothing)
{
  HxSkLayerId layer = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"walls"));
  layer.openObject(HxSk::kForWrite)->setLineWeight(HxSkLineWeightDef(7));
  panel->setHxSkObject(layer, kBrowserLayer);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  QLineEdit field("7");
  HxSkQPushButton apply(QString(), &field);
  // Connected the way the page wires its own buttons: the slot finds the button, and through it
  // the field, as the sender of the signal.
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::layerLineWeight);

  struct Case
  {
    const char* typed;
    // The value the layer holds after the click, whether it was written by this step or is still
    // there from an earlier one.
    int stored;
    int updates;
    const char* shown;
  };
  // 300 is above the 255 a byte can hold and "thick" is no number, so both leave 7 and bring the
  // field back to it. The first 12 is written, the second one equals the stored value and leaves
  // the count at 1, and 0 is a valid weight that raises it to 2.
  const Case cases[] = {
      {"300", 7, 0, "7"}, {"thick", 7, 0, "7"}, {"12", 12, 1, "12"}, {"12", 12, 1, "12"}, {"0", 0, 2, "0"},
  };
  for (const Case& c : cases) {
    field.setText(c.typed);
    apply.click();
    EXPECT_EQ(layer.openObject()->getLineWeight().getValue(), c.stored) << c.typed;
    EXPECT_EQ(updates.count(), c.updates) << c.typed;
    EXPECT_EQ(field.text(), c.shown) << c.typed;
  }
}

// Opening an object that is gone must end in a message and a stored error text, with the panel
// still working for the next object.
TEST_F(PropertiesPanelTest, ErrorsOfErasedObjectsStopAtThePanel)
{
  HxSkLayerId layer = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"walls"));
  panel->setHxSkObject(database, kBrowserDatabase);
  // The panel still holds the id of this database, and the layer id names an object that went with
  // it. Both are used on purpose below.
  hxSkGetFactory().removeDatabase(database);
  {
    // The statistics of a database that is gone: the null-object error is reported.
    ModalCloser closer;
    // The closer answers the message box that would otherwise block the test, and records its
    // text. One entry means that the error was reported once.
    panel->databaseShowStatistic();
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_TRUE(panel->lastError().startsWith("Error: ")) << panel->lastError().toStdString();

  // The page of an erased layer stays empty; the error stops the filling but does not leave the
  // call.
  panel->setHxSkObject(layer, kBrowserLayer);
  EXPECT_EQ(panel->tree()->topLevelItemCount(), 0);
  {
    ModalCloser closer;
    // A slot of the page meets the same erased layer, this time on a write.
    panel->layerVisibility(Qt::Checked);
  }
  EXPECT_FALSE(panel->lastError().isEmpty());
  // Still usable.
  panel->setHxSkObject(2, kBrowserModelsFolder);
  // The folder page needs no database, so it shows that the panel can still be filled after the
  // errors.
  EXPECT_EQ(rowText(*panel, "Number of models:"), "2");
}

namespace {

// Label and value of each row of the statistics groups, group titles on their own.
QStringList statisticRows(QLayout* groups)
{
  // Turns the groups into flat text, title first and then "label value" for each row, so that
  // tests can compare them as a list. The layout is only read and stays with the caller.
  QStringList rows;
  for (int i = 0; i < groups->count(); ++i) {
    // Items of the layout that are not group boxes, and those without a widget, are passed over.
    auto* box = qobject_cast<QGroupBox*>(groups->itemAt(i)->widget());
    if (!box)
      continue;
    rows << box->title();
    // Relies on each group box of the statistic builders having a grid layout, with the label in
    // column 0 and the line edit in column 1.
    auto* grid = static_cast<QGridLayout*>(box->layout());
    // A grid may report rows that hold nothing, so the cell is tested first. Column 1 is then read
    // without a test, as a label comes with its value.
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->itemAtPosition(r, 0))
        rows << qobject_cast<QLabel*>(grid->itemAtPosition(r, 0)->widget())->text() + " " +
                    qobject_cast<QLineEdit*>(grid->itemAtPosition(r, 1)->widget())->text();
  }
  return rows;
}

} // namespace

// Covers the pages of a model and of a block, both of which offer selectability by name, and the
// numbers in a model's statistic.
TEST_F(PropertiesPanelTest, ModelAndBlockPagesWithTheirStatistics)
{
  HxSkModelId model;
  HxSkBlockId block;
  {
    auto db = database.openObject(HxSk::kForWrite);
    model = db->createModel(HxString(L"Walls"));
    block = db->createBlock(HxString(L"Door"));
    auto opened = model.openObject(HxSk::kForWrite);
    // Five entities are appended but only the first gets geometry, so the count of entities and
    // the counts of geometries cannot be mistaken for each other.
    for (int i = 0; i < 5; ++i)
      opened->appendEntity();
    auto entity = opened->getEntities().front().openObject(HxSk::kForWrite);
    // A face list gives the number of corners and then their indices: 3, 0, 1, 2 and 3, 1, 3, 2
    // are two triangles over four points.
    entity->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {3, 0, 1, 2, 3, 1, 3, 2});
    entity->appendPolyline({{0, 0, 0}, {2, 0, 0}});
    entity->appendCircle({0, 0, 0}, 1, {0, 0, 1});
  }
  panel->setHxSkObject(model, kBrowserModel);
  EXPECT_EQ(labels(*panel), QStringList({"Name:", "Show statistic", "Selectability:", "Sectionable"}));
  EXPECT_EQ(rowText(*panel, "Name:"), "Walls");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Selectability:")->currentText(), "Default");

  // The chosen entry is written as it is, without a repaint; an unknown text makes it the default.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->modelSelectabilitySl("Faces");
  EXPECT_TRUE(model.openObject()->getSelectability().getFaces());
  panel->setHxSkObject(model, kBrowserModel);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Selectability:")->currentText(), "Faces");
  // Names are compared with their case, so "faces" matches no entry and the model falls back to
  // the default instead of keeping "Faces".
  panel->modelSelectabilitySl("faces");
  EXPECT_TRUE(model.openObject()->getSelectability().getDefault());
  EXPECT_EQ(updates.count(), 0);

  std::unique_ptr<QLayout> groups(
      panel->buildGeometryStatistic(model.openObject()->getGeometryStatistic(), "Model size", "Model size:"));
  ASSERT_NE(groups, nullptr);
  const QStringList rows = statisticRows(groups.get());
  // The seven points are the four of the shell, the two of the polyline and one for the circle.
  // The two faces are the shell's triangles.
  EXPECT_EQ(rows.mid(0, 9), QStringList({"Entity objects", "Number of entities: 5", "Geometry objects",
                                         "Number of polylines: 1", "Number of circles: 1", "Number of shells: 1",
                                         "Geometry info", "Number of points: 7", "Number of faces: 2"}));
  // The nine rows above plus the title and the single row of the size group.
  ASSERT_EQ(rows.size(), 11);
  // Only the entity counts and the size sit without spacing beside their labels.
  std::vector<int> spacings;
  // Reduces each group's spacing to 0 or 1, so the check says whether there is a gap without
  // fixing its width in pixels.
  for (int i = 0; i < groups->count(); ++i)
    if (auto* box = qobject_cast<QGroupBox*>(groups->itemAt(i)->widget()))
      spacings.push_back(static_cast<QGridLayout*>(box->layout())->horizontalSpacing() == 0 ? 0 : 1);
  EXPECT_EQ(spacings, (std::vector<int>{0, 1, 1, 0}));
  EXPECT_EQ(rows[9], "Model size");
  // The size follows the memory the records take, so only its form is fixed.
  EXPECT_TRUE(QRegularExpression("^Model size: [0-9.]+ (bytes|KB)$").match(rows[10]).hasMatch())
      << rows[10].toStdString();
  // takeAt removes the item from the layout and hands it over, so the widget and the item are both
  // deleted here; the unique_ptr then destroys an empty layout.
  while (QLayoutItem* item = groups->takeAt(0)) {
    delete item->widget();
    delete item;
  }

  panel->setHxSkObject(block, kBrowserBlock);
  EXPECT_EQ(labels(*panel), QStringList({"Name:", "Number of objects:", "Selectability:", "Show statistic"}));
  EXPECT_EQ(rowText(*panel, "Number of objects:"), "0");
  // Setting the text from code does not send textActivated, which Qt keeps for a choice made by
  // the user. The signal is therefore sent by hand on the next line to reach the slot.
  rowEditor<QComboBox>(*panel, "Selectability:")->setCurrentText("Edges");
  emit rowEditor<QComboBox>(*panel, "Selectability:")->textActivated(QStringLiteral("Edges"));
  EXPECT_TRUE(block.openObject()->getSelectability().getEdges());
  panel->blockSelectabilitySl("Vertices");
  EXPECT_TRUE(block.openObject()->getSelectability().getVertices());
  panel->setHxSkObject(block, kBrowserBlock);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Selectability:")->currentText(), "Vertices");
  EXPECT_EQ(updates.count(), 0);
  ModalCloser closer;
  panel->blockShowStatistic();
  // A block without geometry gets a plain message instead of a dialog with empty groups, and the
  // closer records that message.
  EXPECT_EQ(closer.texts(), QStringList{"Block is empty!"});
}

// Run by the high-density run of the suite (a scale factor of 2); skipped at other ratios.
TEST_F(PropertiesPanelTest, HighDensityScreensEnlargeRowTextsButNotABlocksPointAndFaceLabels)
{
  // The scale factor is read by Qt when the application starts, so it cannot be changed from
  // within the test. A run at another ratio is skipped.
  if (qEnvironmentVariable("QT_SCALE_FACTOR").toDouble() < 2)
    GTEST_SKIP() << "needs a device pixel ratio of 2 or more";
  panel->show();
  ASSERT_GE(panel->devicePixelRatioF(), 2.0);
  // The application font is shared by all tests in the process, so it is kept here and put back at
  // the end.
  const QFont appFont = QApplication::font();
  QFont thirteen = appFont;
  thirteen.setPointSize(13);
  QApplication::setFont(thirteen);
  QTreeWidget tree;
  // At this ratio a row set in 13 points comes out at 19. The row is added to a local tree because
  // only the editor's font matters.
  EXPECT_EQ(panel->addLineEditTree(&tree, nullptr, "Row:", "text")->font().pointSize(), 19);

  HxSkModelId model;
  {
    auto db = database.openObject(HxSk::kForWrite);
    model = db->createModel(HxString(L"Walls"));
    model.openObject(HxSk::kForWrite)
        ->appendEntity()
        .openObject(HxSk::kForWrite)
        ->appendPolyline({{0, 0, 0}, {2, 0, 0}});
  }
  const HxSkGeometryStatistic statistic = model.openObject()->getGeometryStatistic();
  // Entity and geometry counts are enlarged in both dialogs; points only in the model's.
  const auto labelSizes = [&](bool plainInfoLabels) {
    std::unique_ptr<QLayout> groups(panel->buildGeometryStatistic(statistic, "Size", "Size:", plainInfoLabels));
    std::vector<int> sizes;
    for (int i = 0; i < groups->count(); ++i)
      if (auto* box = qobject_cast<QGroupBox*>(groups->itemAt(i)->widget()))
        sizes.push_back(box->findChild<QLabel*>()->font().pointSize());
    while (QLayoutItem* item = groups->takeAt(0)) {
      delete item->widget();
      delete item;
    }
    return sizes;
  };
  // The two results differ in the third group alone, the one with points and faces, which stays at
  // 13 points when plain labels are asked for.
  EXPECT_EQ(labelSizes(false), (std::vector<int>{19, 19, 19, 19}));
  EXPECT_EQ(labelSizes(true), (std::vector<int>{19, 19, 13, 19}));
  QApplication::setFont(appFont);
}

// Shows which settings of a device lead to a regeneration and which to a repaint: the lineweight
// settings go through regenViewer, the background colour through updateViewer.
TEST_F(PropertiesPanelTest, DevicePageAndItsLineweightSlots)
{
  const HxSkGsDeviceId device = database.openObject(HxSk::kForWrite)->createGsDevice(HxString(L"Screen"));
  device.openObject(HxSk::kForWrite)->createView();
  panel->setHxSkObject(device, kBrowserDevice);
  EXPECT_EQ(rowText(*panel, "Number of views:"), "1");
  // A new device comes with a full palette, so the number is there without the test setting one.
  EXPECT_EQ(rowText(*panel, "Number of indexes:"), "256");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Line join style:")->currentText(), "Use object join style");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Line cap style:")->currentText(), "Use object cap style");
  EXPECT_TRUE(qobject_cast<HxSkUIReadOnlyComboBox*>(rowEditor<QComboBox>(*panel, "Line cap style:")));

  QSignalSpy regens(panel.get(), &HxSkUILumisteObjectProperties::regenViewer);
  const auto join = [&] { return device.openObject()->getLineWeightConfiguration(HxSkGsDevice::kLineJoinStyle); };
  // This is the entry the box shows already, so nothing is written and no regeneration is asked
  // for.
  panel->deviceLineJoinStyleLineWeightConfiguration("Use object join style");
  EXPECT_EQ(regens.count(), 0);
  panel->deviceLineJoinStyleLineWeightConfiguration("Miter");
  // The box texts map to numbers of the device: "Miter" is 0 for joins and "Round" is 2 for caps.
  EXPECT_EQ(join(), 0);
  EXPECT_EQ(regens.count(), 1);
  panel->deviceLineCapStyleLineWeightConfiguration("Round");
  panel->devicePointLineWeightConfiguration(Qt::Checked);
  EXPECT_EQ(device.openObject()->getLineWeightConfiguration(HxSkGsDevice::kLineCapStyle), 2);
  EXPECT_EQ(device.openObject()->getLineWeightConfiguration(HxSkGsDevice::kLineWeightPoints), 1);
  // One regeneration for each of the three changes: the join, the cap and the point setting.
  EXPECT_EQ(regens.count(), 3);

  // A default colour means white, and is written even over a white background.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The background is white already, so writing an explicit white is skipped.
  panel->deviceBgColor(HxSkColorDef(HxSkRGBColor{255, 255, 255}));
  EXPECT_EQ(updates.count(), 0);
  panel->deviceBgColor(HxSkColorDef());
  EXPECT_EQ(updates.count(), 1);
  panel->deviceBgColor(HxSkColorDef(HxSkRGBColor{0, 0, 64}));
  // Colours are stored with red in the lowest byte and blue in the third, so a blue of 64, which
  // is 0x40, gives 0x400000.
  EXPECT_EQ(device.openObject()->getBackgroundColor(), 0x400000u);
}

// The name row tells which kind of device draws the view and not the name the device was created
// with, as "Spare" shows.
TEST_F(PropertiesPanelTest, DevicePageNamesTheKindItsViewDrawsWithAndWhetherItIsActive)
{
  HxSkUIGeneralOptions general;
  general.m_device = HxSkUIGeneralOptions::kOpenGL;
  view = std::make_unique<HxSkUIBaseView>(database, HxSkGsDeviceId());
  // The options come before setupDevice, so that the device made there is already of the chosen
  // kind.
  view->setOptions(general, HxSkUIPerformanceOptions(), HxSkUIGridOptions(), HxSkUIAppearanceOptions());
  view->setupDevice();
  panel->setHxSkObject(view->deviceId(), kBrowserDevice);
  // Only the first three rows are compared; the rest of the page is covered by the previous test.
  EXPECT_EQ(labels(*panel).mid(0, 3), QStringList({"Active:", "Name:", "Number of views:"}));
  EXPECT_EQ(rowText(*panel, "Name:"), "OpenGL");
  QCheckBox* active = rowEditor<QCheckBox>(*panel, "Active:");
  ASSERT_NE(active, nullptr);
  EXPECT_TRUE(active->isChecked());
  EXPECT_TRUE(active->testAttribute(Qt::WA_TransparentForMouseEvents)) << "read-only in every mode";

  // A device no view draws keeps the kind a new device has.
  const HxSkGsDeviceId spare = database.openObject(HxSk::kForWrite)->createGsDevice(HxString(L"Spare"));
  // Made inactive so that both states of the "Active:" box are seen in this test.
  spare.openObject(HxSk::kForWrite)->setActive(false);
  panel->setHxSkObject(spare, kBrowserDevice);
  EXPECT_EQ(rowText(*panel, "Name:"), "OpenGLES2");
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Active:")->isChecked());
}

// The panel keeps its own copy of the palette beside the device's. This test makes sure the two do
// not drift apart when a write fails.
TEST_F(PropertiesPanelTest, PaletteChangeIsKeptOnlyWhenTheDeviceTakesIt)
{
  HxSkGsDeviceId device = database.openObject(HxSk::kForWrite)->createGsDevice(HxString(L"Screen"));
  panel->setHxSkObject(device, kBrowserDevice);
  QSignalSpy regens(panel.get(), &HxSkUILumisteObjectProperties::regenViewer);

  EXPECT_TRUE(panel->changePaletteEntry(3, QColor(10, 20, 30)));
  // Red 10, green 20 and blue 30 are 0x0A, 0x14 and 0x1E, and with red in the lowest byte they
  // read 0x1E140A.
  EXPECT_EQ(device.openObject()->getLogicalPalette()[3], 0x1E140Au);
  EXPECT_EQ(panel->devicePalette()[3], 0x1E140Au);
  EXPECT_EQ(regens.count(), 1);

  // Copied by value before the failing call, so the comparison below is with the state before it.
  const std::vector<std::uint32_t> before = panel->devicePalette();
  // The panel goes on holding the id of the removed device, so the next change has nothing to
  // write to.
  database.openObject(HxSk::kForWrite)->removeGsDevice(device);
  {
    ModalCloser closer;
    // The failure is told in three ways: the return value, a message to the user and the stored
    // error. No regeneration is asked for.
    EXPECT_FALSE(panel->changePaletteEntry(3, QColor(200, 0, 0)));
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_EQ(panel->devicePalette(), before);
  EXPECT_EQ(regens.count(), 1);
  EXPECT_FALSE(panel->lastError().isEmpty());
}

TEST_F(PropertiesPanelTest, ViewPageAndItsHiddenLayers)
{
  // This id hides the fixture member of the same name within the test; here it names a view of the
  // database and not the widget.
  HxSkGsViewId view;
  HxSkLayerId walls, doors;
  {
    auto db = database.openObject(HxSk::kForWrite);
    walls = db->createLayer(HxString(L"walls"));
    doors = db->createLayer(HxString(L"doors"));
    auto device = db->createGsDevice(HxString(L"Screen")).openObject(HxSk::kForWrite);
    view = device->createView();
    device->setActiveView(view);
    // Render modes are offered where the device draws without visual styles.
    device->setOption(HxSkGsDevice::UseVisualStyles, false);
    auto opened = view.openObject(HxSk::kForWrite);
    opened->addModel(db->createModel(HxString(L"Main")));
    // A model whose name starts with "$" is left out of the rows, but it still uses up its number:
    // the page goes from Model_0 to Model_2.
    opened->addModel(db->createModel(HxString(L"$draggers")));
    opened->addModel(db->createModel(HxString(L"Site")));
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(view, kBrowserView);
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Active:")->isChecked());
  EXPECT_EQ(rowText(*panel, "Model_0"), "Main");
  EXPECT_EQ(findRow(*panel, "Model_1"), nullptr);
  EXPECT_EQ(rowText(*panel, "Model_2"), "Site");
  ASSERT_NE(rowEditor<QComboBox>(*panel, "Mode:"), nullptr);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Mode:")->currentText(), "2DOptimized");
  // No layer is hidden: the grey row is left out in read-only mode, and its button with it.
  EXPECT_EQ(findRow(*panel, "Hidden layers"), nullptr);
  // Counts push buttons without a parent anywhere in the application. A button made for a row that
  // is then left out would end up among them.
  const auto strayButtons = [] {
    // Widgets given to deleteLater are still alive until their event is handled, so these events
    // are sent first and the count holds only what really stays.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList widgets = QApplication::allWidgets();
    return std::count_if(widgets.begin(), widgets.end(),
                         [](QWidget* w) { return qobject_cast<QPushButton*>(w) && !w->parentWidget(); });
  };
  // Taken as a starting value instead of expecting 0, since buttons from elsewhere may exist;
  // three more fills must not raise it.
  const auto stray = strayButtons();
  for (int fill = 0; fill < 3; ++fill)
    panel->setHxSkObject(view, kBrowserView);
  EXPECT_EQ(strayButtons(), stray);

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The second call finds the mode already set, which is why one signal is expected for two calls.
  panel->viewMode("GouraudShaded");
  panel->viewMode("GouraudShaded");
  EXPECT_EQ(view.openObject()->getRenderMode(), HxSkGsView::kGouraudShaded);
  EXPECT_EQ(updates.count(), 1);

  // A layer renamed since the dialog was built is passed over and the others still apply.
  walls.openObject(HxSk::kForWrite)->setName(HxString(L"outer walls"));
  // Each pair is a layer name and whether it is to be hidden. "walls" finds no layer after the
  // renaming, "doors" is hidden, and "0" is visible already, so one signal covers the whole call.
  panel->applyHiddenLayers({{"walls", true}, {"doors", true}, {"0", false}});
  EXPECT_FALSE(view.openObject()->isLayerHidden(walls));
  EXPECT_TRUE(view.openObject()->isLayerHidden(doors));
  EXPECT_EQ(updates.count(), 2);
  panel->setHxSkObject(view, kBrowserView);
  // The row comes back as soon as the view hides a layer, because it now has something to list.
  ASSERT_NE(findRow(*panel, "Hidden layers"), nullptr);

  {
    // Accepted without a change: nothing applies and nothing is signalled.
    ModalCloser closer;
    panel->showViewLayers();
    // The recorded title shows that the dialog did open, so the unchanged signal count is not due
    // to the dialog being skipped.
    EXPECT_EQ(closer.texts(), QStringList{"Hidden layers"});
  }
  EXPECT_EQ(updates.count(), 2);
  EXPECT_TRUE(view.openObject()->isLayerHidden(doors));
}

namespace {

// A flat progressive mesh of n by n vertices in quads.
HxSkGeometryDataId appendPlate(HxSkEntity& entity, int n)
{
  // Points are laid out row by row, so the point at (x, y) has the index y * n + x.
  std::vector<HxGePoint3d> vertices;
  std::vector<std::int32_t> faces;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      vertices.emplace_back(x, y, 0);
      // Each point that is not in the last row or column starts one quad, with its corners going
      // round the cell. For n = 20 that makes 400 points and 19 * 19 = 361 faces, the numbers the
      // level of detail test expects.
      if (x + 1 < n && y + 1 < n)
        faces.insert(faces.end(), {4, y * n + x, y * n + x + 1, (y + 1) * n + x + 1, (y + 1) * n + x});
    }
  return entity.appendProgressiveMesh(vertices, faces);
}

// Every object kind of the scene database, with one geometry of each type it holds.
struct SceneFixture
{
  // Builds the scene inside the database it is given and keeps only ids, so the fixture may go
  // away before the database but not the other way round. Tests usually make it first and show
  // pages after it.
  explicit SceneFixture(const HxSkDatabaseId& database)
  {
    auto db = database.openObject(HxSk::kForWrite);
    layer = db->createLayer(HxString(L"walls"));
    linetype = db->createLinetype(HxString(L"Dashes"));
    // The sign of an entry gives its kind: above zero a dash, below zero a space, and zero a dot.
    // The linetype pages rely on these three.
    linetype.openObject(HxSk::kForWrite)->setPattern({0.5, -0.25, 0.0});
    // The text style and the material are looked up and not created, since a new database brings
    // "Standard" and "Global" with it.
    textStyle = db->findTextStyle(HxString(L"Standard"));
    material = db->findMaterial(HxString(L"Global"));
    model = db->createModel(HxString(L"Main"));
    block = db->createBlock(HxString(L"Door"));
    device = db->createGsDevice(HxString(L"Screen"));
    view = device.openObject(HxSk::kForWrite)->createView();
    entity = model.openObject(HxSk::kForWrite)->appendEntity(HxString(L"Wall"));
    camera = model.openObject(HxSk::kForWrite)->appendCamera(HxString(L"Overview"));
    light = model.openObject(HxSk::kForWrite)->appendLight(HxString(L"Lamp"));
    insert = model.openObject(HxSk::kForWrite)->appendInsert(block, HxString(L"Door 1"));
    // A palette image of 256 BGRA entries, 4 by 1 indexes.
    HxSkRasterImageDesc palette;
    palette.type = HxSkRasterImage::kPaletteBased;
    palette.format = HxSkRasterImage::kBGRA;
    palette.width = 4;
    palette.height = 1;
    // 256 entries of four bytes, all zero. Only the number of entries and the presence of a
    // palette matter to the tests.
    palette.palette.assign(1024, 0);
    palette.pixels = {0, 1, 2, 3};
    paletteImage = db->createRasterImage(HxString(L"Indexed"), palette);
    // A tall RGB picture: rows of 30 bytes padded to 32.
    HxSkRasterImageDesc tall;
    tall.type = HxSkRasterImage::kBinary;
    tall.width = 10;
    tall.height = 400;
    // 400 rows of 32 bytes with every byte at 200, so the three channels are equal wherever a
    // pixel is read and the preview is an even grey.
    tall.pixels.assign(32 * 400, 200);
    tallImage = db->createRasterImage(HxString(L"Tall"), tall);
    HxSkRasterImageDesc mono;
    mono.type = HxSkRasterImage::kMonochrome;
    mono.width = 8;
    mono.height = 2;
    mono.inverted = true;
    // One bit for each pixel and rows padded to four bytes: the eight pixels of a row take one
    // byte and three of padding. The two rows are each other's opposite, which lets a test tell
    // which one is on top.
    mono.pixels = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
    monoImage = db->createRasterImage(HxString(L"Mono"), mono);
    backgrounds = {db->createBackground(HxSkGsViewBackground::kSolid, HxString(L"Plain")),
                   db->createBackground(HxSkGsViewBackground::kGradient, HxString(L"Sky")),
                   db->createBackground(HxSkGsViewBackground::kImage, HxString(L"Paper"), HxString(L"paper.png"))};
    // The insert sits on "walls", so its page has a layer to embed.
    insert.openObject(HxSk::kForWrite)->setLayer(layer);
    {
      // A sub-entity of a polyline and a nested sub-entity of a shell.
      const auto grouped =
          model.openObject(HxSk::kForWrite)->appendEntity(HxString(L"Grouped")).openObject(HxSk::kForWrite);
      // The inner group is made first, because the outer one takes its id as one of its members.
      const HxSkGeometryDataId inner =
          grouped->appendSubEntity({grouped->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2})});
      // Only the outer group is kept. It holds one polyline directly and one group, which is what
      // the counts of geometries and sub-entities are checked against.
      subEntity = grouped->appendSubEntity({grouped->appendPolyline({{0, 0, 0}, {1, 1, 1}}), inner});
    }
    auto e = entity.openObject(HxSk::kForWrite);
    e->setLayer(layer);
    const std::vector<HxGePoint3d> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // Tests refer to these by position, so the order must stay and new ones belong at the end. For
    // example 1 is the circle, 3 the shell, 5 the point cloud, 10 the elliptic arc, 15 the plate,
    // 18 the NURBS curve and 22 the placed image.
    geometries = {
        e->appendPolyline(square),
        e->appendCircle({1, 2, 3}, 2, {0, 0, 1}),
        e->appendPolygon(square),
        e->appendShell(square, {4, 0, 1, 2, 3}),
        e->appendMesh(2, 2, square),
        e->appendPointCloud(square),
        e->appendGrid({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 10, 10, 0, 0),
        e->appendCircleWedge({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}),
        e->appendCircleArc({1, 0, 0}, {0, 1, 0}, {-1, 0, 0}),
        e->appendEllipse({0, 0, 0}, {2, 0, 0}, {0, 1, 0}),
        e->appendEllipticArc({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, 0.5, 2),
        e->appendInfiniteLine({0, 0, 0}, {1, 1, 0}, HxSkInfiniteLineData::kLine),
        e->appendText(HxString(L"Door 1"), {1, 2, 0}, 0.25),
        e->appendSphere({0, 0, 5}, 1.5),
        e->appendBox({0, 0, 0}, 3, 2, 1),
        appendPlate(*e, 20),
        e->appendCylinder({{0, 0, 0}, {0, 0, 2}}, {0.5, 0.25}, HxSkCylinderData::kBoth),
        e->appendSubInsert(block),
        e->appendNurbs(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, {1, 2, 1}, {0, 0, 0, 1, 1, 1}),
        e->appendColoredShape(square, {4, 0, 1, 2, 3}, {}),
        e->appendBrep(square, {4, 0, 1, 2, 3}, 0.5),
        e->appendRcsPointCloud(square, 0.75),
        e->appendRasterImage(monoImage, {0, 0, 0}, {0.1, 0, 0}, {0, 0.1, 0}),
    };
  }

  HxSkLayerId layer;
  HxSkLinetypeId linetype;
  HxSkTextStyleId textStyle;
  HxSkMaterialId material;
  HxSkModelId model;
  HxSkBlockId block;
  HxSkGsDeviceId device;
  HxSkGsViewId view;
  // Carries all of the numbered geometries and lies on the layer "walls".
  HxSkEntityId entity;
  HxSkEntityId camera;
  HxSkEntityId light;
  HxSkEntityId insert;
  // The outer of the two nested groups; it belongs to the entity "Grouped" and not to the one
  // above.
  HxSkGeometryDataId subEntity;
  HxSkRasterImageId paletteImage;
  HxSkRasterImageId tallImage;
  HxSkRasterImageId monoImage;
  // In the order solid, gradient, image; the background test picks them by these positions.
  std::vector<HxSkGsViewBackgroundId> backgrounds;
  // The numbered list the tests index into.
  std::vector<HxSkGeometryDataId> geometries;
};

} // namespace

// A sweep over every kind of page with the same three demands: no error, at least one row, and
// nothing editable apart from the level of detail controls. New kinds of object are covered by
// adding a line to the table.
TEST_F(PropertiesPanelTest, EveryPageOfTheSceneFillsWithoutErrorAndReadOnly)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  // Each page is a call to be made later, because the overload of setHxSkObject depends on the
  // type of the id.
  std::vector<std::pair<std::string, std::function<void()>>> pages = {
      {"file", [&] { panel->setHxSkObject(database, kBrowserDatabase); }},
      {"layer", [&] { panel->setHxSkObject(scene.layer, kBrowserLayer); }},
      {"linetype", [&] { panel->setHxSkObject(scene.linetype, kBrowserLinetype); }},
      {"text style", [&] { panel->setHxSkObject(scene.textStyle, kBrowserTextStyle); }},
      {"material", [&] { panel->setHxSkObject(scene.material, kBrowserMaterial); }},
      {"model", [&] { panel->setHxSkObject(scene.model, kBrowserModel); }},
      {"block", [&] { panel->setHxSkObject(scene.block, kBrowserBlock); }},
      {"device", [&] { panel->setHxSkObject(scene.device, kBrowserDevice); }},
      {"view", [&] { panel->setHxSkObject(scene.view, kBrowserView); }},
      {"entity", [&] { panel->setHxSkObject(scene.entity, kBrowserEntity); }},
      {"camera", [&] { panel->setHxSkObject(scene.camera, kBrowserEntity); }},
      {"light", [&] { panel->setHxSkObject(scene.light, kBrowserEntity); }},
      {"insert", [&] { panel->setHxSkObject(scene.insert, kBrowserEntity); }},
      {"palette image", [&] { panel->setHxSkObject(scene.paletteImage, kBrowserRasterImage); }},
      {"binary image", [&] { panel->setHxSkObject(scene.tallImage, kBrowserRasterImage); }},
      {"monochrome image", [&] { panel->setHxSkObject(scene.monoImage, kBrowserRasterImage); }},
      {"sub-entity", [&] { panel->setHxSkObject(scene.subEntity, kBrowserGeometry); }},
  };
  // The id is captured by value, since the loop variable is gone when the call is made in the loop
  // below.
  for (const HxSkGsViewBackgroundId& background : scene.backgrounds)
    pages.emplace_back("background " + std::to_string(background.getType()),
                       [&, background] { panel->setHxSkObject(background, kBrowserBackground); });
  for (const HxSkGeometryDataId& geometry : scene.geometries)
    pages.emplace_back("geometry type " + std::to_string(geometry.getType()),
                       [&, geometry] { panel->setHxSkObject(geometry, kBrowserGeometry); });
  for (const auto& [name, show] : pages) {
    show();
    EXPECT_TRUE(panel->lastError().isEmpty()) << name << ": " << panel->lastError().toStdString();
    EXPECT_GT(panel->tree()->topLevelItemCount(), 0) << name;
    // A progressive mesh keeps its automatic level choice and its pixel thresholds usable.
    const QComboBox* autoLod = rowEditor<QComboBox>(*panel, "Automatical LOD select:");
    const QLineEdit* minPixels = rowEditor(*panel, "Min pixels threshold:");
    const QLineEdit* maxPixels = rowEditor(*panel, "Max pixels threshold:");
    EXPECT_EQ(panel->tree()->findChildren<HxSkQPushButton*>().size(), autoLod ? 2 : 0) << name;
    // On other pages both threshold pointers are null and match no field, so every line edit there
    // has to be read-only.
    for (QLineEdit* edit : panel->tree()->findChildren<QLineEdit*>())
      EXPECT_TRUE(edit->isReadOnly() || edit == minPixels || edit == maxPixels)
          << name << ": " << edit->text().toStdString();
    for (QComboBox* box : panel->tree()->findChildren<QComboBox*>())
      EXPECT_TRUE(box == autoLod || qobject_cast<HxSkUIReadOnlyComboBox*>(box) ||
                  box->objectName() == "ReadOnlyComboBox")
          << name;
  }

  // mid(2) on the list below starts after the first two rows, so the check is about the elements
  // and not the name.
  panel->setHxSkObject(scene.linetype, kBrowserLinetype);
  // A dash, a space and a dot: the dot has no size.
  EXPECT_EQ(labels(*panel).mid(2), QStringList({"Scaled to fit:", "Elements", "Element_0", "Type:", "Size:",
                                                "Element_1", "Type:", "Size:", "Element_2", "Type:"}));
  panel->setHxSkObject(scene.entity, kBrowserEntity);
  // Comes from the layer set on the entity itself, not from its geometries.
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Layer")->currentText(), "walls");
  EXPECT_EQ(rowText(*panel, "Num of geometries:"), QString::number(scene.geometries.size()));
  panel->setHxSkObject(scene.geometries[0], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of points:"), "4");
  ASSERT_NE(findRow(*panel, "Points"), nullptr);
  EXPECT_EQ(panel->vertexList().size(), 4u) << "the polyline's points, which \"Points\" lists";
  panel->setHxSkObject(scene.subEntity, kBrowserGeometry);
  // The counts are of direct members: the polyline is the one geometry and the inner group the one
  // sub-entity; the shell inside the inner group is not counted.
  EXPECT_EQ(rowText(*panel, "Num of geometries:"), "1");
  EXPECT_EQ(rowText(*panel, "Num of subentities:"), "1");
  EXPECT_EQ(findRow(*panel, "Common properties"), nullptr) << "a sub-entity has no common group";
  panel->setHxSkObject(scene.geometries[1], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Radius:"), "2");
  // "Y:" occurs more than once on this page; the first is the centre at (1, 2, 3), so 2 is
  // expected.
  EXPECT_EQ(rowText(*panel, "Y:"), "2");
  ASSERT_NE(findRow(*panel, "Common properties"), nullptr);
}

// Runs one number slot of each kind of object through the same steps: a refused text, which must
// leave the value, the field and the signals alone, and then an accepted one that is written once.
TEST_F(PropertiesPanelTest, NumberRowsRefuseTextThatIsNotANumber)
{
  const SceneFixture scene(database);
  using Slot = void (HxSkUILumisteObjectProperties::*)();
  struct Case
  {
    const char* name;
    std::function<void()> show;
    Slot slot;
    // Reads the value back from the database, so the check does not depend on what the page shows.
    std::function<double()> stored;
    const char* refused;
    const char* accepted;
  };
  const HxSkGeometryDataId circle = scene.geometries[1];
  // Most refused texts are no numbers at all. The opacity is the exception: "1.5" parses but lies
  // outside its range.
  const Case cases[] = {
      {"circle radius", [&] { panel->setHxSkObject(circle, kBrowserGeometry); },
       &HxSkUILumisteObjectProperties::circRadius, [&] { return circle.openAsCircle()->getRadius(); }, "wide", "2.5"},
      {"elliptic arc start", [&] { panel->setHxSkObject(scene.geometries[10], kBrowserGeometry); },
       &HxSkUILumisteObjectProperties::ellipArcStart,
       [&] { return scene.geometries[10].openAsEllipticArc()->getStart(); }, "late", "1.25"},
      {"text width factor", [&] { panel->setHxSkObject(scene.geometries[12], kBrowserGeometry); },
       &HxSkUILumisteObjectProperties::textWidth, [&] { return scene.geometries[12].openAsText()->getWidthFactor(); },
       "wide", "0.8"},
      {"arc thickness", [&] { panel->setHxSkObject(scene.geometries[8], kBrowserGeometry); },
       &HxSkUILumisteObjectProperties::circArcThickness,
       [&] { return scene.geometries[8].openAsCircleArc()->getThickness(); }, "thick", "0.5"},
      {"text size", [&] { panel->setHxSkObject(scene.textStyle, kBrowserTextStyle); },
       &HxSkUILumisteObjectProperties::txtStyleSize, [&] { return scene.textStyle.openObject()->getTextSize(); }, "big",
       "3.5"},
      {"opacity", [&] { panel->setHxSkObject(scene.material, kBrowserMaterial); },
       &HxSkUILumisteObjectProperties::materialOpacity, [&] { return scene.material.openObject()->getOpacity(); },
       "1.5", "0.25"},
      {"light intensity", [&] { panel->setHxSkObject(scene.light, kBrowserEntity); },
       &HxSkUILumisteObjectProperties::lightIntens, [&] { return scene.light.openObjectAsLight()->getIntensity(); },
       "bright", "2.5"},
      {"glyph size", [&] { panel->setHxSkObject(scene.camera, kBrowserEntity); },
       &HxSkUILumisteObjectProperties::cameraGlyphSize,
       [&] { return double(scene.camera.openObjectAsCamera()->getGlyphSize()); }, "big", "7"},
      {"dash size", [&] { panel->setHxSkObject(scene.linetype, kBrowserLinetype); },
       &HxSkUILumisteObjectProperties::linetypeElSize, [&] { return scene.linetype.openObject()->getPattern()[1]; },
       "-", "0.75"},
  };
  for (const Case& c : cases) {
    // The slots act on the object shown last, so the page has to be up before the button is
    // pressed.
    c.show();
    const double before = c.stored();
    QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
    // The button is made with "old" in the field, which is therefore the text a refusal brings
    // back.
    QLineEdit field("old");
    HxSkQPushButton apply(QString(), &field);
    // Names the element for the linetype slot, which reads it from the button that was pressed; 1
    // is the space of -0.25. The other cases use the same button with the property set.
    apply.setProperty("index", 1u);
    QObject::connect(&apply, &QPushButton::clicked, panel.get(), c.slot);
    field.setText(c.refused);
    apply.click();
    EXPECT_EQ(c.stored(), before) << c.name;
    EXPECT_EQ(field.text(), "old") << c.name;
    EXPECT_EQ(updates.count(), 0) << c.name;
    field.setText(c.accepted);
    apply.click();
    // A space keeps its sign: its size is what it spans.
    EXPECT_EQ(std::fabs(c.stored()), QString(c.accepted).toDouble()) << c.name;
    EXPECT_EQ(updates.count(), 1) << c.name;
  }
}

// Checks the first rows of the five curve pages and then the rule for writing: a type or point
// equal to the present one, within a tolerance for points, is skipped.
TEST_F(PropertiesPanelTest, CurvePagesShowTheirDefiningValuesAndWriteOnlyChanges)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId wedge = scene.geometries[7], arc = scene.geometries[8], ellipse = scene.geometries[9],
                           ellipticArc = scene.geometries[10], line = scene.geometries[11];
  // The tail that four of the five pages share. The infinite line has no thickness or fill and
  // goes straight on to its common group.
  const QStringList misc = {"Misc", "Thickness:", "Filled:"};
  struct Case
  {
    HxSkGeometryDataId geometry;
    QStringList firstRows;
  };
  const Case cases[] = {
      {wedge, QStringList{"Start", "X:", "Y:", "Z:", "Middle", "X:", "Y:", "Z:", "End", "X:", "Y:", "Z:"} + misc},
      {arc, QStringList{"Start", "X:", "Y:", "Z:", "Middle", "X:", "Y:", "Z:", "End", "X:", "Y:", "Z:"} + misc},
      {ellipse,
       QStringList{"Center", "X:", "Y:", "Z:", "Major point", "X:", "Y:", "Z:", "Minor point", "X:", "Y:", "Z:"} +
           misc},
      {ellipticArc, QStringList{"Center", "X:", "Y:", "Z:", "Major point", "X:", "Y:", "Z:", "Minor point",
                                "X:", "Y:", "Z:", "Start:", "End:"} +
                        misc},
      {line, {"First point", "X:", "Y:", "Z:", "Second point", "X:", "Y:", "Z:", "Type of line:", "Common properties"}},
  };
  for (const Case& c : cases) {
    panel->setHxSkObject(c.geometry, kBrowserGeometry);
    // The rows are compared as a flat list, so the group names between the coordinates show which
    // point each "X:" belongs to.
    EXPECT_EQ(labels(*panel).mid(0, c.firstRows.size()), c.firstRows) << c.geometry.getType();
  }
  panel->setHxSkObject(ellipticArc, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "End:"), "2");
  panel->setHxSkObject(line, kBrowserGeometry);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Type of line:")->currentText(), "Line");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The fixture made this geometry as a full line, so asking for the same type again must not
  // write.
  panel->infLineType(HxSkInfiniteLineData::kLine);
  EXPECT_EQ(updates.count(), 0) << "the type it has";
  panel->infLineType(HxSkInfiniteLineData::kRay);
  EXPECT_EQ(line.openAsInfiniteLine()->getLineType(), HxSkInfiniteLineData::kRay);
  EXPECT_EQ(updates.count(), 1);

  // The centre where it is, within the tolerance, writes nothing; elsewhere it moves.
  panel->setHxSkObject(ellipse, kBrowserGeometry);
  // The ellipse is centred at the origin. An x of 1e-12 is not equal to 0 but close enough to
  // count as unmoved.
  QLineEdit x("1e-12"), y("0"), z("0");
  HxSkQPushButton apply(QString(), &x, &y, &z);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::ellipseCenter);
  apply.click();
  EXPECT_EQ(updates.count(), 1);
  // A distance of 0.5 is well beyond the tolerance, so the centre moves and the count goes from 1
  // to 2.
  x.setText("0.5");
  apply.click();
  EXPECT_EQ(ellipse.openAsEllipse()->getCenter(), HxGePoint3d(0.5, 0, 0));
  EXPECT_EQ(updates.count(), 2);

  // Ticking the fill keeps the thickness.
  panel->setHxSkObject(wedge, kBrowserGeometry);
  // Set on the geometry while its page is already open. The fill slot must therefore keep the
  // thickness the geometry has now, not a value remembered from filling the page.
  wedge.openAsCircleWedge(HxSk::kForWrite)->setThickness(0.75);
  panel->circWedgeFilled(Qt::Checked);
  EXPECT_TRUE(wedge.openAsCircleWedge()->getFilled());
  EXPECT_EQ(wedge.openAsCircleWedge()->getThickness(), 0.75);
  EXPECT_EQ(updates.count(), 3);
}

// One button is rewired from slot to slot here, and the signal count runs on over the polyline,
// the circle and the polygon.
TEST_F(PropertiesPanelTest, PolylineCircleAndPolygonPagesKeepThicknessFillAndNormal)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId polyline = scene.geometries[0], circle = scene.geometries[1], polygon = scene.geometries[2];
  const QStringList vector = {"X:", "Y:", "Z:"};
  // The polygon has no thickness or normal rows; in their place stands the flag for the inverse
  // normal.
  const std::pair<HxSkGeometryDataId, QStringList> pages[] = {
      {polyline, QStringList{"Number of points:", "Points", "Misc", "Thickness:", "Filled:", "Normal"} + vector},
      {circle, QStringList{"Center"} + vector + QStringList{"Radius:", "Misc", "Normal"} + vector +
                   QStringList{"Thickness:", "Filled:"}},
      {polygon, {"Number of points:", "Points", "Misc", "Filled:", "Use inverse normal:", "Common properties"}},
  };
  for (const auto& [geometry, rows] : pages) {
    panel->setHxSkObject(geometry, kBrowserGeometry);
    EXPECT_EQ(labels(*panel).mid(0, rows.size()), rows) << geometry.getType();
  }
  panel->setHxSkObject(polyline, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of points:"), "4");

  // Fill and thickness of a polyline are written together: each keeps the other.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->polylineFilled(Qt::Checked);
  QLineEdit x("0.5"), y("0"), z("0");
  HxSkQPushButton apply(QString(), &x, &y, &z);
  // The old connection is dropped before the new one is made. Otherwise one click would run every
  // slot wired so far and the counts would be too high.
  const auto wire = [&](void (HxSkUILumisteObjectProperties::*slot)()) {
    QObject::disconnect(&apply, &QPushButton::clicked, nullptr, nullptr);
    QObject::connect(&apply, &QPushButton::clicked, panel.get(), slot);
  };
  wire(&HxSkUILumisteObjectProperties::polylineThickness);
  apply.click();
  // The second click repeats the value just written, and the expected total of two signals is one
  // for the fill and one for the thickness.
  apply.click();
  bool filled = false;
  // The thickness is the return value and the fill comes back through the argument, which shows
  // that the two are stored together.
  EXPECT_EQ(polyline.openAsPolyline()->getThickness(filled), 0.5);
  EXPECT_TRUE(filled);
  EXPECT_EQ(updates.count(), 2) << "the same thickness again writes nothing";
  // The same three fields now spell the normal (0, 1, 0) for the next slot.
  x.setText("0");
  y.setText("1");
  wire(&HxSkUILumisteObjectProperties::polylineNormal);
  apply.click();
  apply.click();
  EXPECT_EQ(polyline.openAsPolyline()->getNormal(), HxGeVector3d(0, 1, 0));
  EXPECT_EQ(updates.count(), 3);
  // New points keep what the points do not define.
  polyline.openAsPolyline(HxSk::kForWrite)->setPoints({{0, 0, 0}, {3, 0, 0}});
  EXPECT_EQ(polyline.openAsPolyline()->getThickness(filled), 0.5);
  EXPECT_EQ(polyline.openAsPolyline()->getNormal(), HxGeVector3d(0, 1, 0));

  // A circle's centre where it is writes nothing; its thickness and fill survive a new radius.
  panel->setHxSkObject(circle, kBrowserGeometry);
  // These are the coordinates the fixture gave the circle, so the centre slot has nothing to
  // change and the count stays at 3.
  x.setText("1");
  y.setText("2");
  z.setText("3");
  wire(&HxSkUILumisteObjectProperties::circCenter);
  apply.click();
  EXPECT_EQ(updates.count(), 3);
  wire(&HxSkUILumisteObjectProperties::circleThickness);
  x.setText("0.25");
  apply.click();
  panel->circFilled(Qt::Checked);
  wire(&HxSkUILumisteObjectProperties::circRadius);
  x.setText("4");
  apply.click();
  EXPECT_EQ(circle.openAsCircle()->getRadius(), 4.0);
  EXPECT_EQ(circle.openAsCircle()->getThickness(), 0.25);
  EXPECT_TRUE(circle.openAsCircle()->getFilled());
  // Three more writes since then: the thickness, the fill and the radius.
  EXPECT_EQ(updates.count(), 6);

  panel->setHxSkObject(polygon, kBrowserGeometry);
  // Both directions are tried, so the flag can be taken back as well as set; each change brings
  // one signal.
  panel->polygonInversedNormal(Qt::Checked);
  EXPECT_TRUE(polygon.openAsPolygon()->getUseInverseNormal());
  panel->polygonInversedNormal(Qt::Unchecked);
  EXPECT_FALSE(polygon.openAsPolygon()->getUseInverseNormal());
  EXPECT_EQ(updates.count(), 8);
  panel->setHxSkObject(polygon, kBrowserGeometry);
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Use inverse normal:")->isChecked());
}

// A geometry can have a colour for itself and for its edges and faces. The button on the colour
// row opens the parts, and geomColorsIsDefaut tells whether one of the parts was given a colour.
TEST_F(PropertiesPanelTest, GeometryColorsOfEdgesAndFacesThroughTheColorRowsButton)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId circle = scene.geometries[1], shell = scene.geometries[3];
  EXPECT_FALSE(panel->geomColorsIsDefaut()) << "no geometry shown";

  // Curves that can be filled open their part colours; a shell shows the combo box alone.
  panel->setHxSkObject(shell, kBrowserGeometry);
  EXPECT_EQ(rowEditor<QPushButton>(*panel, "Color"), nullptr);
  EXPECT_NE(rowEditor<HxSkUIColorComboBox>(*panel, "Color"), nullptr);
  panel->setHxSkObject(circle, kBrowserGeometry);
  // The button is kept for the rest of the test, which does not fill the page again.
  QPushButton* parts = rowEditor<QPushButton>(*panel, "Color");
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->text(), "...");
  EXPECT_TRUE(panel->geomColorsIsDefaut());

  // The colour of the whole does not count; an edge colour of its own does.
  circle.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(255, 0, 0));
  EXPECT_TRUE(panel->geomColorsIsDefaut());
  // Even an inherited colour such as ByLayer counts as set for a part, since its kind is no longer
  // the default one.
  circle.openObject(HxSk::kForWrite)->setColor(HxSkColorDef::byLayer(), HxSkGeometryData::kEdges);
  EXPECT_FALSE(panel->geomColorsIsDefaut());
  // Puts the edges back to the default so that the next checks are about the faces alone.
  circle.openObject(HxSk::kForWrite)->setColor(HxSkColorDef(), HxSkGeometryData::kEdges);

  // The dialog writes its boxes' colours when accepted, and nothing when cancelled.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The answer to the dialog is queued before the click. The click opens the dialog and returns
  // when it is closed, so code after it would come too late to press anything.
  const auto chooseFaces = [&](const HxSkColorDef& color, bool accept) {
    QTimer::singleShot(0, [color, accept] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Geometry color");
      const QList<HxSkUIColorComboBox*> boxes = dialog->findChildren<HxSkUIColorComboBox*>();
      // The dialog has one box each for the whole geometry, its edges and its faces, and the test
      // sets the third.
      ASSERT_EQ(boxes.size(), 3);
      boxes[2]->setColorToComboBox(color);
      accept ? dialog->accept() : dialog->reject();
    });
    // Blocks until the queued code has closed the dialog; the result can be checked as soon as
    // this returns.
    parts->click();
  };
  chooseFaces(HxSkColorDef(0, 0, 255), false);
  EXPECT_EQ(circle.openObject()->getColor(HxSkGeometryData::kFaces).getType(), HxSkColorDef::kDefault);
  EXPECT_EQ(updates.count(), 0);
  chooseFaces(HxSkColorDef(0, 0, 255), true);
  EXPECT_EQ(circle.openObject()->getColor(HxSkGeometryData::kFaces), HxSkColorDef(0, 0, 255));
  // Accepting writes back what all boxes hold, so the whole geometry must still be red because its
  // box was left as it was.
  EXPECT_EQ(circle.openObject()->getColor(), HxSkColorDef(255, 0, 0)) << "the other boxes keep their colours";
  EXPECT_EQ(updates.count(), 1);
  EXPECT_FALSE(panel->geomColorsIsDefaut());
}

// Rows for lists that are empty are left out of a read-only page, and that shifts the rows after
// them. The spatial tree setting is one that does not need a repaint.
TEST_F(PropertiesPanelTest, MeshVertexNormalsAndThePointCloudsSpatialTreeRows)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId mesh = scene.geometries[4], cloud = scene.geometries[5];
  // A mesh without vertex normals has a grey normals row, which read-only mode leaves out
  // as it does the shell's.
  panel->setHxSkObject(mesh, kBrowserGeometry);
  EXPECT_EQ(findRow(*panel, "Vertices normals"), nullptr);
  panel->setHxSkObject(scene.geometries[3], kBrowserGeometry);
  EXPECT_EQ(findRow(*panel, "Vertices normals"), nullptr);

  panel->setHxSkObject(cloud, kBrowserGeometry);
  QCheckBox* tree = rowEditor<QCheckBox>(*panel, "Use spatial tree for selection:");
  ASSERT_NE(tree, nullptr);
  // Off is the state of a new cloud, so the tick below is a real change.
  EXPECT_FALSE(tree->isChecked());
  // Without colours and normals their grey rows are left out: the flag follows the points.
  EXPECT_EQ(labels(*panel).indexOf("Use spatial tree for selection:"), labels(*panel).indexOf("Points") + 1);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->pointCloudUseSpatialTreeForSelection(Qt::Checked);
  EXPECT_TRUE(cloud.openAsPointCloud()->getUseSpatialTreeForSelection());
  EXPECT_EQ(updates.count(), 0) << "picks find the same points";
  // New points keep the setting.
  cloud.openAsPointCloud(HxSk::kForWrite)->setPoints({{0, 0, 0}});
  EXPECT_TRUE(cloud.openAsPointCloud()->getUseSpatialTreeForSelection());
  panel->setHxSkObject(cloud, kBrowserGeometry);
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Use spatial tree for selection:")->isChecked());
}

// Several rows can show a matrix, and each button has to open its own. The dialog is read while it
// is up, since it is gone when the click returns.
TEST_F(PropertiesPanelTest, MatrixButtonsShowTheValuesOfTheirOwnMatrix)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId circle = scene.geometries[1];
  HxGeMatrix3d moved;
  // The translation in z is so small that it has to appear as 0, while 4 and 5 show as they are.
  moved.setTranslation({4, 5, 1e-20});
  circle.openObject(HxSk::kForWrite)->setModelingMatrix(moved);

  // The dialog's cells, read while it runs; it is then closed.
  const auto shownCells = [](QPushButton* button) {
    // The list is captured by reference, which works because click does not return before the
    // queued code has run and the dialog is closed.
    QStringList cells;
    QTimer::singleShot(0, [&cells] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(dialog->windowTitle(), "Matrix");
      const QTableWidget* table = dialog->findChild<QTableWidget*>();
      ASSERT_NE(table, nullptr);
      for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
          cells << table->item(row, column)->text();
          // The matrix is for looking at; no cell may be edited, whatever the mode of the panel.
          EXPECT_FALSE(table->item(row, column)->flags() & Qt::ItemIsEditable);
        }
      dialog->accept();
    });
    button->click();
    return cells;
  };
  panel->setHxSkObject(circle, kBrowserGeometry);
  QPushButton* show = rowEditor<QPushButton>(*panel, "Show matrix");
  ASSERT_NE(show, nullptr);
  // A geometry's matrix belongs to no texture mapper: its button names none.
  EXPECT_EQ(show->property("mapper").userType(), int(QMetaType::VoidStar));
  EXPECT_EQ(show->property("mapper").value<void*>(), nullptr);
  const QStringList cells = shownCells(show);
  ASSERT_EQ(cells.size(), 16);
  // Cells are read row by row, so the fourth one is the x translation. In the same count cell 11
  // is the last of the third row, the z translation, and cell 15 the corner.
  EXPECT_EQ(cells.mid(0, 4), QStringList({"1", "0", "0", "4"}));
  EXPECT_EQ(cells[11], "0") << "a tiny value shows as 0";
  EXPECT_EQ(cells[15], "1");

  // An identity matrix shows "Identity" beside its button, which shows the identity.
  panel->setHxSkObject(scene.geometries[0], kBrowserGeometry);
  // The row has both the word and a button, and rowEditor picks the button out of the holder by
  // its type.
  QPushButton* identity = rowEditor<QPushButton>(*panel, "Modeling matrix");
  ASSERT_NE(identity, nullptr);
  EXPECT_EQ(shownCells(identity).mid(0, 4), QStringList({"1", "0", "0", "0"}));
}

// The grid stores its placement as one set of six values and its minor grid as another. A slot
// that changes one value has to read and write back the others unchanged, which is checked here
// after each kind of edit.
TEST_F(PropertiesPanelTest, GridPageShowsItsPlacementAndMinorGridAndWritesOnlyChanges)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId grid = scene.geometries[6];
  panel->setHxSkObject(grid, kBrowserGeometry);
  EXPECT_EQ(labels(*panel).mid(0, 25), QStringList({"Origin",
                                                    "X:",
                                                    "Y:",
                                                    "Z:",
                                                    "First point",
                                                    "X:",
                                                    "Y:",
                                                    "Z:",
                                                    "Second point",
                                                    "X:",
                                                    "Y:",
                                                    "Z:",
                                                    "First count:",
                                                    "Second count:",
                                                    "Type:",
                                                    "Minor grid parameters",
                                                    "Is enabled:",
                                                    "Color",
                                                    "X divide:",
                                                    "Y divide:",
                                                    "Misc",
                                                    "Style:",
                                                    "Crosses size:",
                                                    "Min area of cell:",
                                                    "Common properties"}));
  EXPECT_EQ(rowText(*panel, "First count:"), "10");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Type:")->currentText(), "Quadratic");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Style:")->currentText(), "kLines");
  // The flat list above cannot show it, so the parent is checked to prove that the row belongs to
  // the minor grid.
  EXPECT_EQ(findRow(*panel, "Is enabled:")->parent()->text(0), "Minor grid parameters");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // Gives all six placement values as one tuple; positions 3 and 4 are the first and second count.
  const auto readParams = [&grid] {
    HxGePoint3d origin, first, second;
    std::int32_t firstCount = 0, secondCount = 0, type = 0;
    grid.openAsGrid()->getParams(origin, first, second, firstCount, secondCount, type);
    return std::make_tuple(origin, first, second, firstCount, secondCount, type);
  };
  QLineEdit count("10");
  HxSkQPushButton countApply(QString(), &count);
  QObject::connect(&countApply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::gridSecondCount);
  // 10 is the count the fixture gave, so the first click writes nothing.
  countApply.click();
  EXPECT_EQ(updates.count(), 0) << "the count it has";
  count.setText("4");
  countApply.click();
  EXPECT_EQ(std::get<4>(readParams()), 4);
  EXPECT_EQ(std::get<3>(readParams()), 10) << "the other count is kept";
  // A fraction is refused and not cut to 2, unlike the pixel sizes of a shell.
  count.setText("2.5");
  countApply.click();
  EXPECT_EQ(std::get<4>(readParams()), 4) << "a count that is not an integer writes nothing";
  EXPECT_EQ(updates.count(), 1);

  // Moving the second axis end keeps the origin, the first end and the type.
  panel->gridType(HxSkGridData::kRadial);
  QLineEdit x("0"), y("3"), z("0");
  HxSkQPushButton pointApply(QString(), &x, &y, &z);
  QObject::connect(&pointApply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::gridSecondPoint);
  pointApply.click();
  // All six values are compared at once: the second point has moved to (0, 3, 0), the second count
  // is still the 4 entered before and the type is the radial one set just above.
  EXPECT_EQ(readParams(), std::make_tuple(HxGePoint3d(0, 0, 0), HxGePoint3d(1, 0, 0), HxGePoint3d(0, 3, 0),
                                          std::int32_t(10), std::int32_t(4), std::int32_t(HxSkGridData::kRadial)));
  // One for the count, one for the type and one for the moved point.
  EXPECT_EQ(updates.count(), 3);

  // The minor grid's flag and colour each keep the rest of its parameters.
  QLineEdit divisions("5");
  HxSkQPushButton divisionsApply(QString(), &divisions);
  QObject::connect(&divisionsApply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::gridMinorXDiv);
  divisionsApply.click();
  panel->gridMinorGridEnabled(Qt::Checked);
  panel->gridMinorColor(HxSkColorDef(255, 0, 0));
  bool enabled = false;
  HxSkColorDef color;
  std::int32_t xDivisions = 0, yDivisions = 0;
  // The minor grid is read as a whole, which shows that writing the flag and the colour after the
  // divisions did not reset them.
  grid.openAsGrid()->getMinorGrid(enabled, color, xDivisions, yDivisions);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(color, HxSkColorDef(255, 0, 0));
  EXPECT_EQ(xDivisions, 5);
  EXPECT_EQ(updates.count(), 6);

  // A style the grid refuses is reported and the old one kept.
  panel->gridStyle(HxSkGridData::kCrosses);
  EXPECT_EQ(grid.openAsGrid()->getStyle(), HxSkGridData::kCrosses);
  {
    ModalCloser closer;
    // The number stands for no style. The grid itself refuses it, and the panel turns the error
    // into a message without asking for a repaint.
    panel->gridStyle(7);
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_EQ(grid.openAsGrid()->getStyle(), HxSkGridData::kCrosses);
  EXPECT_EQ(updates.count(), 7);
  panel->setHxSkObject(grid, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "X divide:"), "5");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Style:")->currentText(), "kCrosses");
}

// The sphere keeps an axis and a prime meridian together, and the box checks its own directions.
// So one slot has to keep the other value, and another has to pass on a refusal.
TEST_F(PropertiesPanelTest, SphereAndBoxPagesWriteOnlyWhatChanged)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId sphere = scene.geometries[13], box = scene.geometries[14];
  panel->setHxSkObject(sphere, kBrowserGeometry);
  EXPECT_EQ(labels(*panel).mid(0, 14), QStringList({"Center", "X:", "Y:", "Z:", "Radius:", "Axis", "X:", "Y:", "Z:",
                                                    "Prime meridian", "X:", "Y:", "Z:", "Common properties"}));
  EXPECT_EQ(rowText(*panel, "Radius:"), "1.5");
  panel->setHxSkObject(box, kBrowserGeometry);
  // The box was made with 3, 2 and 1, and the width is the second of these.
  EXPECT_EQ(rowText(*panel, "Width:"), "2");

  // Changing the prime meridian keeps the axis; the same vector again writes nothing.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->setHxSkObject(sphere, kBrowserGeometry);
  QLineEdit x("0"), y("1"), z("0");
  HxSkQPushButton apply(QString(), &x, &y, &z);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::spherePrimeMeridian);
  apply.click();
  // Pressed twice on purpose: the second time the vector is the one just written, and the count
  // stays at 1.
  apply.click();
  HxGeVector3d axis, primeMeridian;
  sphere.openAsSphere()->getBasis(axis, primeMeridian);
  EXPECT_EQ(axis, HxGeVector3d(0, 0, 1));
  EXPECT_EQ(primeMeridian, HxGeVector3d(0, 1, 0));
  EXPECT_EQ(updates.count(), 1);

  // A zero direction is refused by the box and reported, the old one kept.
  panel->setHxSkObject(box, kBrowserGeometry);
  // Takes off the sphere slot before the box slot is wired to the same button, or both would run
  // on the next click.
  QObject::disconnect(&apply, nullptr, panel.get(), nullptr);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::boxBaseNormal);
  // Makes the vector (0, 0, 0), which has no direction.
  y.setText("0");
  {
    ModalCloser closer;
    apply.click();
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_FALSE(panel->lastError().isEmpty());
  EXPECT_EQ(box.openAsBox()->getBaseNormal(), HxGeVector3d(0, 0, 1));
  EXPECT_EQ(updates.count(), 1);
  // The box is centred on its position, so a length of 3 reaches 1.5 along x. The refused normal
  // has not turned it.
  EXPECT_DOUBLE_EQ(box.openObject()->getExtents().maxPoint().x, 1.5) << "a box reaches half its length along it";
}

// The page of an insert embeds the page of its layer, and that of its linetype when it has one.
// Labels such as "Linetype:" can therefore occur twice.
TEST_F(PropertiesPanelTest, InsertPageShowsItsBlockPlacementAndEmbeddedLayer)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.insert, kBrowserEntity);
  ASSERT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  EXPECT_EQ(labels(*panel).mid(0, 21), QStringList({"Name:",
                                                    "Block:",
                                                    "Normal",
                                                    "X:",
                                                    "Y:",
                                                    "Z:",
                                                    "Position",
                                                    "X:",
                                                    "Y:",
                                                    "Z:",
                                                    "Rotation:",
                                                    "Scale factor",
                                                    "X scale:",
                                                    "Y scale:",
                                                    "Z scale:",
                                                    "Block transform",
                                                    "Secondary properties",
                                                    "Color",
                                                    "Lineweight:",
                                                    "Layer:",
                                                    "Layer parameters"}));
  EXPECT_EQ(rowText(*panel, "Block:"), "Door");
  EXPECT_EQ(rowText(*panel, "Block transform"), "Identity");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Layer:")->currentText(), "walls");
  EXPECT_NE(findRow(*panel, "Linetype:"), nullptr);
  EXPECT_EQ(findRow(*panel, "Linetype parameters"), nullptr) << "the insert has no linetype of its own";
  EXPECT_NE(findRow(*panel, "Totally invisible:"), nullptr) << "the layer page sits under its row";

  // Scaled, the transform is shown as a matrix.
  scene.insert.openObjectAsInsert(HxSk::kForWrite)->setScaleFactors(HxGeScale3d(2, 3, 4));
  panel->setHxSkObject(scene.insert, kBrowserEntity);
  EXPECT_EQ(rowText(*panel, "Y scale:"), "3");
  EXPECT_EQ(rowText(*panel, "Block transform"), "<no row>");

  // The layer and linetype boxes write the insert's layer and linetype.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // Sent by hand, as choosing an entry from code does not send this signal. "walls" is already the
  // layer, so nothing is written.
  emit rowEditor<QComboBox>(*panel, "Layer:")->textActivated(QStringLiteral("walls"));
  EXPECT_EQ(updates.count(), 0) << "the layer it has already";
  // The embedded layer page comes first and has a "Linetype:" row too. The insert's own row is
  // therefore searched among the direct children of its group and not with findRow.
  QTreeWidgetItem* secondary = findRow(*panel, "Secondary properties");
  QTreeWidgetItem* linetypeRow = nullptr;
  for (int i = 0; i < secondary->childCount(); ++i)
    if (secondary->child(i)->text(0) == "Linetype:")
      linetypeRow = secondary->child(i);
  ASSERT_NE(linetypeRow, nullptr);
  auto* linetypeBox = qobject_cast<QComboBox*>(panel->tree()->itemWidget(linetypeRow, 1));
  ASSERT_NE(linetypeBox, nullptr);
  emit linetypeBox->textActivated(QStringLiteral("Dashes"));
  // An empty text takes the layer away, and this is the second of the two writes counted below.
  emit rowEditor<QComboBox>(*panel, "Layer:")->textActivated(QString());
  EXPECT_EQ(updates.count(), 2);
  const auto insert = scene.insert.openObjectAsInsert();
  EXPECT_EQ(toQString(insert->getLinetype().openObject()->getName()), "Dashes");
  EXPECT_TRUE(insert->getLayer().isNull());
  // The page was not filled again after these edits, and the lineweight row still shows the
  // insert's default.
  EXPECT_EQ(rowText(*panel, "Lineweight:"), "0");
}

// Goes through the later entries of the scene and checks the lists the panel loads with a page, or
// loads when a button is pressed. The list members are shared between pages, so their contents
// depend on what was shown or pressed last.
TEST_F(PropertiesPanelTest, LaterGeometryPagesFillTheirListsAndViewers)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  // Presses the button of a row and returns the titles of the dialogs that came up. The special
  // text tells a row without a button from a button that opened nothing.
  const auto press = [&](const QString& label) {
    ModalCloser closer;
    auto* button = rowEditor<QPushButton>(*panel, label);
    if (!button)
      return QStringList({"<no button>"});
    button->click();
    return closer.texts();
  };

  // The cylinder has two axis points and one radius for each, which fill two different lists.
  panel->setHxSkObject(scene.geometries[16], kBrowserGeometry);
  EXPECT_EQ(panel->vertexList().size(), 2u);
  EXPECT_EQ(panel->doubleValues(), (std::vector<double>{0.5, 0.25}));
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Caps:")->currentText(), "Both");
  EXPECT_EQ(press("Radiuses"), QStringList({"Radius"}));

  panel->setHxSkObject(scene.geometries[17], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Block:"), "Door");

  // The list of doubles holds the knots after the page; "Weights" loads the weights first.
  panel->setHxSkObject(scene.geometries[18], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Degree:"), "2");
  EXPECT_EQ(rowText(*panel, "Number of points:"), "3");
  // Six knots go with three control points of degree 2: 3 + 2 + 1.
  EXPECT_EQ(panel->doubleValues(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
  EXPECT_EQ(press("Weights"), QStringList({"Weight"}));
  // The same list now holds the weights. Code that needs the knots after this has to load them
  // again.
  EXPECT_EQ(panel->doubleValues(), (std::vector<double>{1, 2, 1}));

  // Without colours of its own the read-only panel leaves the colour button out, and the
  // list holds one default colour per vertex.
  panel->setHxSkObject(scene.geometries[19], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of faces:"), "5") << "the entries of the face list";
  EXPECT_EQ(findRow(*panel, "Points colors"), nullptr);
  EXPECT_EQ(panel->vertexColors().size(), 4u);
  // The viewer still opens for the face list, which is shown whether the panel is read-only or
  // not.
  EXPECT_EQ(press("Faces"), QStringList({"Faces"}));

  panel->setHxSkObject(scene.geometries[20], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Facet res:"), "0.5");
  EXPECT_EQ(findRow(*panel, "Show cache statistic"), nullptr) << "no cache while caching is off";

  panel->setHxSkObject(scene.geometries[21], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of drawn points:"), "4");
  // Four points far enough apart fall into a voxel each, so both numbers are 4.
  EXPECT_EQ(rowText(*panel, "Number of visible voxels:"), "4");

  panel->setHxSkObject(scene.geometries[3], kBrowserGeometry);
  // A square given as one face has four sides, and the same goes for the single cell of the 2 by 2
  // mesh below.
  EXPECT_EQ(rowText(*panel, "Number of edges:"), "4");
  EXPECT_EQ(press("Vertices"), QStringList({"Points"}));
  EXPECT_EQ(panel->faceList(), (std::vector<std::int32_t>{4, 0, 1, 2, 3})) << "loaded with the vertices";
  panel->setHxSkObject(scene.geometries[4], kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of edges:"), "4");
  EXPECT_EQ(rowText(*panel, "Number of faces:"), "1");
  EXPECT_EQ(panel->vertexList().size(), 4u) << "the mesh points, kept for \"Mesh points\"";

  panel->setHxSkObject(scene.geometries[5], kBrowserGeometry);
  // The cloud was made without colours or normals. The lists are filled to the number of points
  // all the same, so an editor can address each point.
  EXPECT_EQ(panel->vertexColors().size(), 4u);
  EXPECT_EQ(panel->normalList().size(), 4u) << "one default normal per point";
}

// Covers the three kinds of image, the palette viewer, the preview, and the conversion from each
// byte order. Every image here has rows padded to four bytes.
TEST_F(PropertiesPanelTest, RasterImagePagesShowTheirKindPaletteAndPreview)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.paletteImage, kBrowserRasterImage);
  EXPECT_EQ(rowText(*panel, "Format:"), "BGRA");
  EXPECT_EQ(rowText(*panel, "Palette size:"), "256");
  // 256 entries need an 8-bit index.
  EXPECT_EQ(rowText(*panel, "Bit per index:"), "8");
  ASSERT_NE(findRow(*panel, "Palette:"), nullptr);

  // The palette viewer shows each entry as its colour beside its number, blue first in BGRA.
  HxSkRasterImageDesc twoColours;
  twoColours.type = HxSkRasterImage::kPaletteBased;
  twoColours.format = HxSkRasterImage::kBGRA;
  twoColours.width = 2;
  twoColours.height = 1;
  // Two entries of four bytes, in the order blue, green, red, alpha. 30, 20, 10 reads as red 10,
  // green 20, blue 30 and so #0a141e; the second entry is pure red.
  twoColours.palette = {30, 20, 10, 0, 0, 0, 255, 0};
  twoColours.pixels = {0, 1, 0, 0};
  panel->setHxSkObject(database.openObject(HxSk::kForWrite)->createRasterImage(HxString(L"Two"), twoColours),
                       kBrowserRasterImage);
  QStringList swatches, numbers;
  // Captures by reference, which holds because the click below waits for the dialog to be closed.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "Raster image palette");
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
      // Both the colour fields and the numbers are labels; the ones with a style sheet are the
      // colour fields.
      if (label->styleSheet().isEmpty())
        numbers << label->text();
      else
        swatches << label->styleSheet();
    }
    dialog->accept();
  });
  rowEditor<QPushButton>(*panel, "Palette:")->click();
  EXPECT_EQ(swatches, QStringList({"background-color: #0a141e", "background-color: #ff0000"}));
  EXPECT_EQ(numbers, QStringList({"0", "1"}));

  // A 10 by 400 picture fits the 100 by 100 box as 2 by 100 (rounded down by Qt's scaling).
  panel->setHxSkObject(scene.tallImage, kBrowserRasterImage);
  QList<QLabel*> previews = panel->tree()->findChildren<QLabel*>();
  ASSERT_EQ(previews.size(), 1);
  // Asks for the picture as a value, so the copy does not depend on the label in the tree.
  const QPixmap preview = previews.front()->pixmap(Qt::ReturnByValue);
  ASSERT_FALSE(preview.isNull());
  EXPECT_EQ(preview.size(), QSize(2, 100));
  // A pixel away from the border, in the middle of the height; the source is even grey, so scaling
  // must not change it.
  EXPECT_EQ(preview.toImage().pixelColor(1, 50), QColor(200, 200, 200));

  // An RGBA palette entry keeps its colour and stores its alpha inverted; an index past the
  // palette shows black.
  HxSkRasterImageDesc indexed;
  indexed.type = HxSkRasterImage::kPaletteBased;
  indexed.format = HxSkRasterImage::kRGBA;
  indexed.width = 2;
  indexed.height = 1;
  // One entry only, so index 0 is inside the palette and index 7 is past its end. Both are seen in
  // one picture of two pixels.
  indexed.palette = {10, 20, 30, 0};
  indexed.pixels = {0, 7, 0, 0};
  const HxSkRasterImageId few = database.openObject(HxSk::kForWrite)->createRasterImage(HxString(L"Few"), indexed);
  const QImage mapped = HxSkUILumisteObjectProperties::imagePixmap(*few.openObject()).toImage();
  // The stored alpha is 0 and the picture is fully opaque at 255, which is the inversion at work.
  EXPECT_EQ(mapped.pixelColor(0, 0), QColor(10, 20, 30, 255));
  EXPECT_EQ(mapped.pixelColor(1, 0), QColor(0, 0, 0));

  // A red pixel shows red whichever byte order holds it; rows are padded to 4 bytes.
  struct Order
  {
    HxSkRasterImage::Format format;
    std::vector<std::uint8_t> redPixel;
  };
  // Each line holds one red pixel in its own order. The three-byte formats carry a fourth byte,
  // because the single row is padded to four.
  const Order orders[] = {{HxSkRasterImage::kRGB, {255, 0, 0, 0}},
                          {HxSkRasterImage::kBGR, {0, 0, 255, 0}},
                          {HxSkRasterImage::kRGBA, {255, 0, 0, 255}},
                          {HxSkRasterImage::kBGRA, {0, 0, 255, 255}}};
  for (const Order& order : orders) {
    HxSkRasterImageDesc binary;
    binary.type = HxSkRasterImage::kBinary;
    binary.format = order.format;
    binary.width = 1;
    binary.height = 1;
    binary.pixels = order.redPixel;
    const HxSkRasterImageId red = database.openObject(HxSk::kForWrite)->createRasterImage(HxString(L"Red"), binary);
    const QImage shown = HxSkUILumisteObjectProperties::imagePixmap(*red.openObject()).toImage();
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(255, 0, 0)) << "format " << order.format;
    // Removed at once, since the next format makes an image under the same name.
    database.openObject(HxSk::kForWrite)->removeRasterImage(red);
  }

  panel->setHxSkObject(scene.monoImage, kBrowserRasterImage);
  EXPECT_EQ(findRow(*panel, "Format:"), nullptr);
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Inverted:")->isChecked());
  const QImage mono = HxSkUILumisteObjectProperties::imagePixmap(*scene.monoImage.openObject()).toImage();
  // The first pixel of 0xF0 is set and that of 0x0F is not. White at y = 1 therefore means that
  // the first row of data is the lower one of the picture.
  EXPECT_EQ(mono.pixelColor(0, 1), QColor(Qt::white)) << "the first data row is the bottom row";
  EXPECT_EQ(mono.pixelColor(0, 0), QColor(Qt::black));

  // Placed in the scene: the image's size, its adjustments, and no clip boundary.
  panel->setHxSkObject(scene.geometries[22], kBrowserGeometry);
  // The width comes from the image the geometry refers to, eight pixels, and not from its size in
  // the scene.
  EXPECT_EQ(rowText(*panel, "Width:"), "8");
  EXPECT_EQ(rowText(*panel, "Brightness:"), "50");
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Clipped:")->isChecked());
  EXPECT_EQ(findRow(*panel, "Clip boundary"), nullptr) << "left out of the read-only panel";
}

// A background page has its own rows for each kind, and the slots have to check the kind before
// they write. The view page then chooses a background by its name.
TEST_F(PropertiesPanelTest, BackgroundPagesByKindAndTheChooserList)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.backgrounds[1], kBrowserBackground);
  EXPECT_EQ(labels(*panel), QStringList({"Name:", "Type:", "Top color:", "Middle color:", "Bottom color:", "Height:",
                                         "Horizon:", "Rotation:"}));
  EXPECT_EQ(rowText(*panel, "Type:"), "Gradient background");
  EXPECT_EQ(rowText(*panel, "Horizon:"), "0.5");
  panel->setHxSkObject(scene.backgrounds[2], kBrowserBackground);
  EXPECT_EQ(rowText(*panel, "Source filename:"), "paper.png");
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Maintain aspect ratio:")->isChecked());

  // A colour already set writes nothing; a gradient slot on an image background does nothing.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The image background is on show here and has no top color, so the call ends without a write or
  // a message.
  panel->bgTopColor(HxSkColorDef(1, 2, 3));
  EXPECT_EQ(updates.count(), 0);
  panel->setHxSkObject(scene.backgrounds[1], kBrowserBackground);
  // Passes the very colour the gradient has, so this covers the comparison and not the check of
  // the kind.
  panel->bgTopColor(scene.backgrounds[1].openAsGradientBackground()->getColorTop());
  EXPECT_EQ(updates.count(), 0);
  panel->bgTopColor(HxSkColorDef(1, 2, 3));
  EXPECT_EQ(updates.count(), 1);
  EXPECT_EQ(scene.backgrounds[1].openAsGradientBackground()->getColorTop(), HxSkColorDef(1, 2, 3));

  // The list starts with an empty name, which stands for no background.
  EXPECT_EQ(panel->getBackgroundsList(), QStringList({"", "Plain", "Sky", "Paper"}));
  EXPECT_EQ(toQString(panel->getBackgroundName(scene.backgrounds[2])), "Paper");
  EXPECT_TRUE(toQString(panel->getBackgroundName(HxSkGsViewBackgroundId())).isEmpty());

  // Another object's page leaves the background stored, unused by its rows.
  panel->setHxSkObject(scene.layer, kBrowserLayer);
  EXPECT_EQ(rowText(*panel, "Name:"), "walls");
  EXPECT_FALSE(labels(*panel).contains("Top color:"));
  // The id is the one set by the last background page, so the gradient and not the image is
  // expected.
  EXPECT_EQ(panel->backgroundId(), scene.backgrounds[1]);

  // The view page chooses among them by name; the one it has writes nothing.
  scene.view.openObject(HxSk::kForWrite)->setBackground(scene.backgrounds[1]);
  panel->setHxSkObject(scene.view, kBrowserView);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Background:")->currentText(), "Sky");
  // The spy has counted since the gradient edits, so the number is noted here and only the
  // difference is checked.
  const int before = updates.count();
  panel->viewBackground("Sky");
  panel->viewBackground("Paper");
  EXPECT_EQ(updates.count(), before + 1);
  EXPECT_EQ(scene.view.openObject()->getBackground(), scene.backgrounds[2]);
  // The empty name takes the background off the view; an id that is null is the expected result.
  panel->viewBackground("");
  EXPECT_TRUE(scene.view.openObject()->getBackground().isNull());
  EXPECT_EQ(panel->getTiling("Clamp"), 3);
  // The spelling "tile" matches no name and ends at 4, the value for a text that is not
  // recognised.
  EXPECT_EQ(panel->getTiling("tile"), 4) << "compared case-sensitively";
}

// A material groups its settings into channels, some with a map. Several slots share the same
// code, so the checks also look at a neighbouring channel to see that it was left alone.
TEST_F(PropertiesPanelTest, MaterialPageShowsEveryChannelAndItsMaps)
{
  const SceneFixture scene(database);
  {
    const auto material = scene.material.openObject(HxSk::kForWrite);
    HxSkMaterialColor diffuse;
    HxSkMaterialMap map;
    // Colour and map of the diffuse channel are written together. Both are read first, so that
    // setting the image does not reset the colour.
    material->getDiffuse(diffuse, map);
    map.setSourceRasterImage(scene.tallImage);
    map.setBlendFactor(0.5);
    material->setDiffuse(diffuse, map);
    HxSkMaterialMap bump;
    // This map names a file while the diffuse one refers to an image in the database, which gives
    // the two kinds of source a map can have.
    bump.setSourceFileName(HxString(L"bumps.png"));
    material->setBump(bump);
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.material, kBrowserMaterial);
  ASSERT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  // Only the top rows are gathered; the flat label list would mix in the rows of every channel.
  QStringList top;
  for (int i = 0; i < panel->tree()->topLevelItemCount(); ++i)
    top << panel->tree()->topLevelItem(i)->text(0);
  EXPECT_EQ(top, QStringList({"Name:", "Description:", "Ambient", "Diffuse", "Emission:", "Specular", "Opacity", "Bump",
                              "Secondary ambient:", "Secondary diffuse:", "Secondary specular:", "Secondary opacity:",
                              "Support non-texture mode:"}));
  QTreeWidgetItem* diffuseMap = findRow(*panel, "Material map");
  ASSERT_NE(diffuseMap, nullptr);
  EXPECT_FALSE(diffuseMap->isExpanded());
  QStringList mapRows;
  for (int i = 0; i < diffuseMap->childCount(); ++i)
    mapRows << diffuseMap->child(i)->text(0);
  // The size rows are there because the source is an image of the database whose width and height
  // are known.
  EXPECT_EQ(mapRows, QStringList({"Type:", "Image", "Width:", "Height:", "Blend factor", "Mapper"}));
  EXPECT_EQ(rowText(*panel, "Source filename:"), "bumps.png") << "the bump map's file";
  QTreeWidgetItem* opacityMap = findRow(*panel, "Opacity map");
  ASSERT_EQ(opacityMap->childCount(), 1) << "a map without source shows only its type";

  // A method already set writes nothing; another one changes only its own channel.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->materialSecondaryDiffuseMethod("Inherit");
  // The channel inherits already. The lower-case text also ends up as inherit, so neither call
  // writes.
  panel->materialSecondaryDiffuseMethod("inherit");
  EXPECT_EQ(updates.count(), 0);
  panel->materialSecondaryDiffuseMethod("Override");
  EXPECT_EQ(updates.count(), 1);
  HxSkMaterialColor secondary, emission;
  scene.material.openObject()->getSecondaryDiffuse(secondary);
  scene.material.openObject()->getEmission(emission);
  EXPECT_EQ(secondary.getMethod(), HxSkMaterialColor::kOverride);
  // The emission is a second channel with a method of its own and must not follow the change.
  EXPECT_EQ(emission.getMethod(), HxSkMaterialColor::kInherit);
  // A tiling of the diffuse map keeps the diffuse colour and the map's image.
  panel->materialMapVTil("Crop");
  HxSkMaterialColor diffuse;
  HxSkMaterialMap map;
  scene.material.openObject()->getDiffuse(diffuse, map);
  EXPECT_EQ(map.getMapper().vTiling(), HxSkTextureMapper::kCrop);
  // The tiling sits inside the map, which sits beside the colour, so the slot has to write back
  // all of it. An image lost here would mean that the map was rebuilt from nothing.
  EXPECT_EQ(map.getSourceRasterImage(), scene.tallImage);
  EXPECT_EQ(updates.count(), 2);
}

// The number rows of a NURBS curve and of a placed image, with accepted and refused values. The
// flag for the inverted clip differs from the others: it is written without a comparison.
TEST_F(PropertiesPanelTest, NurbsAndPlacedImageRowsWriteTheirValues)
{
  const SceneFixture scene(database);
  // What an apply button of one field with the text sends to the slot.
  const auto apply = [&](void (HxSkUILumisteObjectProperties::*slot)(), const QString& text) {
    QLineEdit field(text);
    HxSkQPushButton button(QString(), &field);
    QObject::connect(&button, &QPushButton::clicked, panel.get(), slot);
    button.click();
  };
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  const HxSkGeometryDataId nurbs = scene.geometries[18];
  panel->setHxSkObject(nurbs, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Degree:"), "2");
  apply(&HxSkUILumisteObjectProperties::nurbsEnd, "0.75");
  apply(&HxSkUILumisteObjectProperties::nurbsDegree, "1");
  apply(&HxSkUILumisteObjectProperties::nurbsDegree, "1.5"); // no whole degree: nothing
  double start = 0, end = 0;
  nurbs.openAsNurbs()->getStartEnd(start, end);
  EXPECT_EQ(end, 0.75);
  EXPECT_EQ(nurbs.openAsNurbs()->getDegree(), 1u);
  EXPECT_EQ(nurbs.openAsNurbs()->getControlPoints().size(), 3u) << "the points stay";
  // The end and the degree were written; the fraction for the degree was refused.
  EXPECT_EQ(updates.count(), 2);

  const HxSkGeometryDataId image = scene.geometries[22];
  panel->setHxSkObject(image, kBrowserGeometry);
  apply(&HxSkUILumisteObjectProperties::rImgBrightness, "70");
  apply(&HxSkUILumisteObjectProperties::rImgFade, "100");
  panel->rImgClipInverted(Qt::Checked);
  EXPECT_EQ(image.openAsRasterImage()->getBrightness(), 70);
  EXPECT_EQ(image.openAsRasterImage()->getFade(), 100);
  EXPECT_TRUE(image.openAsRasterImage()->isClipInverted());
  // Two from the curve and three from the image: brightness, fade and the clip flag.
  EXPECT_EQ(updates.count(), 5);
  panel->rImgClipInverted(Qt::Checked); // written again, without comparing
  EXPECT_TRUE(image.openAsRasterImage()->isClipInverted());
  EXPECT_EQ(updates.count(), 6);

  // What does not fit is refused at its field, with the reason, and writes nothing.
  struct Refusal
  {
    const char* typed;
    const char* reason;
  };
  // The texts cover both ends of the range and a fraction. The reason names the typed text and,
  // for a value out of range, the range itself.
  for (const Refusal& r : {Refusal{"101", "101 is outside 0 to 100"}, Refusal{"-5", "-5 is outside 0 to 100"},
                           Refusal{"1.5", "\"1.5\" is not a whole number"}}) {
    QLineEdit field(QString::fromLatin1(r.typed));
    HxSkQPushButton button(QString(), &field);
    QObject::connect(&button, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::rImgFade);
    button.click();
    EXPECT_EQ(field.toolTip(), QString::fromLatin1(r.reason)) << r.typed;
    // 100 is what the accepted edit above left, and it has to survive every refusal.
    EXPECT_EQ(image.openAsRasterImage()->getFade(), 100) << r.typed;
  }
  EXPECT_EQ(updates.count(), 6);
}

// A shell can carry a list of values for its edges and faces. The page shows a row for each list
// that is set, and the matching slot loads it as text.
TEST_F(PropertiesPanelTest, ShellPageListsTheAttributesItsEdgesAndFacesSet)
{
  HxSkGeometryDataId id;
  {
    const auto entity = database.openObject(HxSk::kForWrite)
                            ->createModel(HxString(L"Model"))
                            .openObject(HxSk::kForWrite)
                            ->appendEntity()
                            .openObject(HxSk::kForWrite);
    // Two triangles over a square, sharing the side between points 0 and 2, so the list of face
    // colours needs two entries.
    id = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 1, 2, 3, 0, 2, 3});
    const auto shell = id.openAsShell(HxSk::kForWrite);
    shell->setFaceColors({HxSkColorDef(255, 0, 0), HxSkColorDef(0, 0, 255)});
    // The visibilities are stored as numbers; the texts below show that 1 is visible and 2
    // invisible.
    shell->setEdgeVisibilities({1, 2});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(id, kBrowserGeometry);
  // The read-only panel shows the lists the shell sets, and leaves out the empty ones.
  EXPECT_NE(findRow(*panel, "Faces colors"), nullptr);
  EXPECT_NE(findRow(*panel, "Edge visibilities"), nullptr);
  EXPECT_EQ(findRow(*panel, "Faces layers"), nullptr);
  panel->shellFaceColor();
  // Both slots fill the same list of texts, so each has to be checked before the next one is
  // called.
  EXPECT_EQ(panel->elementTexts(), (QStringList{"255,0,0", "0,0,255"}));
  panel->shellEdgeVisibility();
  EXPECT_EQ(panel->elementTexts(), (QStringList{"Visible", "Invisible"}));

  // The display rows write what changed.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->shellShowNormals(Qt::Checked);
  // The second call finds the normals shown already. With the edge colour and the vertices flag
  // that makes three signals for four calls.
  panel->shellShowNormals(Qt::Checked);
  panel->shellSharpEdgesColor(HxSkRGBColorDef(255, 0, 0));
  panel->shellShowOnlyVertices(Qt::Checked);
  EXPECT_EQ(updates.count(), 3);
  double length = 0;
  HxSkRGBColor color;
  // The getter answers with the flag and gives length and colour through its arguments.
  EXPECT_TRUE(id.openAsShell()->getShowNormals(length, color));
  std::uint8_t lineweight = 0;
  id.openAsShell()->getShowSharpEdges(lineweight, color);
  EXPECT_EQ(color, (HxSkRGBColor{255, 0, 0}));
  EXPECT_TRUE(id.openAsShell()->getShowOnlyVertices());
}

// The size of the vertex marks is tied to whether they show at all, so the slot behaves
// differently in the two states.
TEST_F(PropertiesPanelTest, ShellVerticesSizeTakesWholePixelsAndOnlyWhileVerticesShow)
{
  HxSkGeometryDataId id;
  {
    const auto entity = database.openObject(HxSk::kForWrite)
                            ->createModel(HxString(L"Model"))
                            .openObject(HxSk::kForWrite)
                            ->appendEntity()
                            .openObject(HxSk::kForWrite);
    id = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(id, kBrowserGeometry);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  QLineEdit field("3");
  HxSkQPushButton apply(QString(), &field);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::shellVerticesSize);
  // Returns both the flag and the size. The size starts at -1, which is no valid mark size, so an
  // argument left unset would be noticed.
  const auto shown = [&id] {
    std::int32_t size = -1;
    const bool on = id.openAsShell()->getShowVertices(size);
    return std::make_pair(on, size);
  };
  // Hidden vertices keep their size.
  apply.click();
  EXPECT_FALSE(shown().first);
  EXPECT_EQ(updates.count(), 0);
  // Shown, they start at 5 pixels; a fractional size is cut to its whole pixels.
  panel->shellShowVertices(Qt::Checked);
  // The size 5 comes with switching the vertices on; the 3 tried before was not kept for later.
  EXPECT_EQ(shown(), std::make_pair(true, 5));
  field.setText("7.9");
  apply.click();
  EXPECT_EQ(shown(), std::make_pair(true, 7));
  // The field goes on showing what was typed, although 7 was stored.
  EXPECT_EQ(field.text(), "7.9");
  // 7 equals the stored size, so nothing is written. The two signals are from showing the vertices
  // and from the first size.
  field.setText("7");
  apply.click();
  EXPECT_EQ(updates.count(), 2);
}

// Follows the shell's lists of mappers, fills and mapper coordinates from the geometry to the
// rows, to the texts in the viewer, and compares the mesh, which supports fewer of them.
TEST_F(PropertiesPanelTest, ShellAndMeshPagesShowTheirMappersAndTheShellsFill)
{
  HxSkGeometryDataId shellId, meshId;
  {
    const auto entity = database.openObject(HxSk::kForWrite)
                            ->createModel(HxString(L"Model"))
                            .openObject(HxSk::kForWrite)
                            ->appendEntity()
                            .openObject(HxSk::kForWrite);
    shellId = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 1, 2, 3, 0, 2, 3});
    const auto shell = shellId.openAsShell(HxSk::kForWrite);
    shell->setMapperCoordinates({{0, 0}, {1, 0.5}});
    HxSkMapperDef sphere;
    sphere.setProjection(HxSkMapperDef::kSphere);
    // One mapper with a projection and one left at its default, so that the texts "Sphere" and
    // "Default" can both be seen.
    shell->setFaceMappers({sphere, HxSkMapperDef()});
    HxSkHatchPatternDef pattern;
    pattern.setLines({{0.5, {0, 0}, {0, 1}, {1, -0.5}}});
    shell->setFaceFillPattern(pattern);
    shell->setFaceFillDirections({{1, 0}});
    meshId = entity->appendMesh(2, 2, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    // The 2 by 2 mesh has a single face and needs one mapper.
    meshId.openAsMesh(HxSk::kForWrite)->setFaceMappers({sphere});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(shellId, kBrowserGeometry);
  // The read-only panel leaves out the fill origins the shell does not set.
  const QStringList shown = labels(*panel);
  // Shown because they are set; the order of the rows is checked apart from this.
  for (const char* row : {"Faces mappers", "Face fill pattern", "Faces fill directions", "Mapper coordinates"})
    EXPECT_TRUE(shown.contains(row)) << row;
  EXPECT_FALSE(shown.contains("Faces fill origins"));
  // In the order the page lists them: face lists, fills, orientation, vertex lists.
  EXPECT_LT(shown.indexOf("Faces mappers"), shown.indexOf("Face fill pattern"));
  EXPECT_LT(shown.indexOf("Faces fill directions"), shown.indexOf("Orientation:"));
  EXPECT_LT(shown.indexOf("Orientation:"), shown.indexOf("Mapper coordinates"));
  panel->shellFaceMapper();
  EXPECT_EQ(panel->elementTexts(), (QStringList{"Sphere", "Default"}));
  panel->shellMapCoord();
  EXPECT_EQ(panel->elementTexts(), (QStringList{"0; 0", "1; 0.5"}));
  {
    // The fill buttons load and show the list their "propID" names.
    ModalCloser closer;
    QPushButton pattern;
    // One slot serves several buttons and learns from this property which list to open: 0 is the
    // pattern and 2 the directions.
    pattern.setProperty("propID", 0);
    QObject::connect(&pattern, &QPushButton::clicked, panel.get(),
                     &HxSkUILumisteObjectProperties::onFaceDetailsClicked);
    pattern.click();
    EXPECT_EQ(panel->elementTexts(), QStringList{"0.5; 0, 0; 0, 1; 1 -0.5"});
    pattern.setProperty("propID", 2);
    pattern.click();
    EXPECT_EQ(panel->elementTexts(), QStringList{"1; 0"});
    // The closer was made before both clicks, so it holds both titles in the order the dialogs
    // came up.
    EXPECT_EQ(closer.texts(), (QStringList{"Face fill pattern", "Faces fill directions"}));
  }

  panel->setHxSkObject(meshId, kBrowserGeometry);
  EXPECT_NE(findRow(*panel, "Faces mappers"), nullptr);
  EXPECT_EQ(findRow(*panel, "Mapper coordinates"), nullptr) << "none set: left out of the read-only panel";
  EXPECT_EQ(findRow(*panel, "Face fill pattern"), nullptr) << "meshes show no fill rows";
}

// Each predicate answers true only if no part of the entity departs from the default kind. The
// test changes the part that is read last, so a predicate that stops too early would still say
// true and fail.
TEST_F(PropertiesPanelTest, EntityDefaultPredicatesLookAtEveryPart)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  const HxSkLayerId walls = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"Walls"));
  using Predicate = bool (HxSkUILumisteObjectProperties::*)() const;
  // Each case sets a part to a value (true) or back to the default kind (false).
  struct Case
  {
    const char* name;
    Predicate predicate;
    std::function<void(HxSkEntity&, HxSkEntity::Part, bool)> set;
  };
  // The first entry of a choice is the value set, the other the default. Two of the setters
  // capture by reference because they need ids from the scene.
  const Case cases[] = {
      {"colors", &HxSkUILumisteObjectProperties::entityAllColorsIsDefault,
       [](HxSkEntity& e, HxSkEntity::Part p, bool value) {
         e.setColor(value ? HxSkColorDef(1, 2, 3) : HxSkColorDef(), p);
       }},
      {"lineweights", &HxSkUILumisteObjectProperties::entityAllLineweightsIsDefault,
       [](HxSkEntity& e, HxSkEntity::Part p, bool value) {
         e.setLineWeight(value ? HxSkLineWeightDef(4) : HxSkLineWeightDef(), p);
       }},
      {"linetypes", &HxSkUILumisteObjectProperties::entityAllLinetypesIsDefault,
       [&](HxSkEntity& e, HxSkEntity::Part p, bool value) {
         e.setLinetype(value ? scene.linetype : HxSkLinetypeId(), p);
       }},
      {"transparencies", &HxSkUILumisteObjectProperties::entityAllTransparenciesIsDefault,
       [](HxSkEntity& e, HxSkEntity::Part p, bool value) {
         e.setTransparency(value ? HxSkTransparencyDef(0.5) : HxSkTransparencyDef(), p);
       }},
      {"layers", &HxSkUILumisteObjectProperties::entityAllLayersIsDefault,
       [&](HxSkEntity& e, HxSkEntity::Part p, bool value) { e.setLayer(value ? walls : HxSkLayerId(), p); }},
  };
  for (const Case& c : cases) {
    // New entities are on layer "0" and coloured by it: all parts of the default kind first;
    // then one part of another kind (the last one read) makes the whole answer false.
    const HxSkEntityId id = scene.model.openObject(HxSk::kForWrite)->appendEntity();
    // The parts are reset one by one, as the setter for all parts does not by itself prove that
    // the single ones are at their default.
    for (HxSkEntity::Part part : {HxSkEntity::kAllParts, HxSkEntity::kPolylines, HxSkEntity::kEdges, HxSkEntity::kFaces,
                                  HxSkEntity::kVertices, HxSkEntity::kTexts})
      c.set(*id.openObject(HxSk::kForWrite), part, false);
    panel->setHxSkObject(id, kBrowserEntity);
    // Calls a member function through a pointer; the inner parentheses are needed because the call
    // binds more tightly than ->*.
    EXPECT_TRUE((panel.get()->*c.predicate)()) << c.name;
    c.set(*id.openObject(HxSk::kForWrite), HxSkEntity::kTexts, true);
    EXPECT_FALSE((panel.get()->*c.predicate)()) << c.name;
  }
  panel->setHxSkObject(scene.geometries.front(), kBrowserGeometry);
  EXPECT_FALSE(panel->entityAllColorsIsDefault()) << "no entity shown";
}

// The dialogs for single parts keep the edits to themselves and write when they are accepted. The
// test therefore repeats the same edit with both endings.
TEST_F(PropertiesPanelTest, EntityPartDialogsWriteTheKeptValuesOnlyWhenAccepted)
{
  const SceneFixture scene(database);
  const HxSkEntityId id = scene.model.openObject(HxSk::kForWrite)->appendEntity();
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(id, kBrowserEntity);
  for (const char* row : {"Color", "Lineweight", "Transparency", "Layer", "Visibility", "Linetype scale"})
    EXPECT_NE(rowEditor<QPushButton>(*panel, row), nullptr) << row << " has its per-part button";

  // Types into the open dialog through the slot, then accepts or rejects it.
  const auto typeAndClose = [&](void (HxSkUILumisteObjectProperties::*slot)(), const QString& text, bool accept) {
    QTimer::singleShot(0, [this, slot, text, accept] {
      QLineEdit field(text);
      HxSkQPushButton button(QString(), &field);
      QObject::connect(&button, &QPushButton::clicked, panel.get(), slot);
      button.click();
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      accept ? dialog->accept() : dialog->reject();
    });
  };
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  typeAndClose(&HxSkUILumisteObjectProperties::entityLineweightEdges, "7", false);
  // Returns after the queued code has closed the dialog, here by rejecting it, so the edge
  // lineweight must still be of the default kind.
  panel->showEntityLineweights();
  EXPECT_EQ(id.openObject()->getLineWeight(HxSkEntity::kEdges).getType(), HxSkLineWeightDef::kDefault);
  typeAndClose(&HxSkUILumisteObjectProperties::entityLineweightEdges, "7", true);
  panel->showEntityLineweights();
  EXPECT_EQ(id.openObject()->getLineWeight(HxSkEntity::kEdges), HxSkLineWeightDef(7));
  EXPECT_EQ(id.openObject()->getLineWeight().getType(), HxSkLineWeightDef::kDefault) << "other parts stay";
  typeAndClose(&HxSkUILumisteObjectProperties::entityTransparencyFaces, "1.5", true); // past 1: refused
  panel->showEntityTransparency();
  EXPECT_EQ(id.openObject()->getTransparency(HxSkEntity::kFaces).getType(), HxSkTransparencyDef::kDefault);
  typeAndClose(&HxSkUILumisteObjectProperties::entityLinetypeScalePolylines, "3", true);
  panel->showEntityLinetypeScale();
  EXPECT_EQ(id.openObject()->getLinetypeScale(HxSkEntity::kPolylines), 3.0);
  // The accepted lineweight and the linetype scale. The rejected dialog and the one whose only
  // value was refused do not count.
  EXPECT_EQ(updates.count(), 2);

  QTimer::singleShot(0, [&] {
    // Slots can be called directly while the dialog is open; they change its kept values and the
    // accept below writes them.
    panel->entityVisibilityFaces(Qt::Unchecked);
    panel->entityLayerText("Missing");
    qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept();
  });
  panel->showEntityVisibilities();
  EXPECT_FALSE(id.openObject()->getVisibility(HxSkEntity::kFaces));
  EXPECT_TRUE(id.openObject()->getVisibility(HxSkEntity::kEdges));
  {
    ModalCloser closer;
    panel->showEntityLayers();
    // Opened and closed without an edit, which shows that both dialogs come up under their own
    // titles.
    panel->showEntityColors();
    EXPECT_EQ(closer.texts(), (QStringList{"Entity layers", "Entity color"}));
  }
  EXPECT_TRUE(id.openObject()->getLayer(HxSkEntity::kTexts).isNull()) << "no layer chosen in the dialog";
}

// An element shows different rows depending on its kind, and its editors carry the element's
// number. The test covers the rows of a dash, a dot, a text and a shape, and then edits by number.
TEST_F(PropertiesPanelTest, LinetypePageShowsEveryElementByItsKindAndWritesItsParameters)
{
  const SceneFixture scene(database);
  const HxSkTextStyleId notes = database.openObject(HxSk::kForWrite)->createTextStyle(HxString(L"Notes"));
  {
    // Elements are shared pointers made outside the linetype and handed over together as a list,
    // which replaces the pattern from the fixture.
    auto text = std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::kText, 0.5);
    text->setText(HxString(L"GAS"));
    text->setStyle(notes);
    auto shape = std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::kShape, 0.2);
    shape->setSourceNumber(131);
    scene.linetype.openObject(HxSk::kForWrite)
        ->setElements({std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::kDash, 1.0),
                       std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::kDot), text, shape});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.linetype, kBrowserLinetype);
  QTreeWidgetItem* elements = findRow(*panel, "Elements");
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->childCount(), 4);
  const auto rowsOf = [](QTreeWidgetItem* element) {
    QStringList texts;
    for (int i = 0; i < element->childCount(); ++i)
      texts << element->child(i)->text(0);
    return texts;
  };
  EXPECT_EQ(rowsOf(elements->child(0)), (QStringList{"Type:", "Size:"}));
  EXPECT_EQ(rowsOf(elements->child(1)), QStringList{"Type:"});
  EXPECT_EQ(rowsOf(elements->child(2)), (QStringList{"Type:", "Text:", "Size:", "Offset:", "Rotation:", "Scale:",
                                                     "TextStyle:", "UCS oriented:", "Upright:"}));
  EXPECT_EQ(rowsOf(elements->child(3)), (QStringList{"Type:", "Source number:", "Size:", "Offset:", "Rotation:",
                                                     "Scale:", "TextStyle:", "UCS oriented:", "Upright:"}));
  // The seventh child of the text element is its "TextStyle:" row. It is reached by position
  // because the shape has a row with the same label.
  EXPECT_EQ(qobject_cast<QComboBox*>(panel->tree()->itemWidget(elements->child(2)->child(6), 1))->currentText(),
            "Notes");
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Scaled to fit:")->isChecked());

  // An editor tells its slot which element it edits.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  QCheckBox upright;
  // 3 is the shape, the last of the four elements, so only that one may become upright.
  upright.setProperty("index", 3u);
  QObject::connect(&upright, &QCheckBox::stateChanged, panel.get(), &HxSkUILumisteObjectProperties::linetypeElUpRight);
  upright.setChecked(true);
  // An editor bound to an element of a kind without the parameter (the list changed under
  // the page) writes nothing there; the view is still repainted.
  QCheckBox dashUpright;
  dashUpright.setProperty("index", 0u);
  QObject::connect(&dashUpright, &QCheckBox::stateChanged, panel.get(),
                   &HxSkUILumisteObjectProperties::linetypeElUpRight);
  // Ticking the box sends stateChanged from code, unlike the activated signals of a combo box.
  dashUpright.setChecked(true);
  // The flag is written as the box says, whatever the linetype held.
  rowEditor<QCheckBox>(*panel, "Scaled to fit:")->setChecked(true);
  panel->linetypeScaledToFit(Qt::Checked);
  // One signal each for the shape, for the dash that has no such flag, for the tick on the page
  // and for the repeated call.
  EXPECT_EQ(updates.count(), 4) << "a flag already set is written again";
  const auto linetype = scene.linetype.openObject();
  EXPECT_TRUE(linetype->getElements()[3]->getUpright());
  EXPECT_FALSE(linetype->getElements()[2]->getUpright());
  EXPECT_FALSE(linetype->getElements()[0]->getUpright());
  // Asking an element of another kind for its shape gives null, and the test checks for that
  // before it uses the result.
  EXPECT_EQ(linetype->getElements()[0]->getAsShape(), nullptr);
  ASSERT_NE(linetype->getElements()[3]->getAsShape(), nullptr);
  EXPECT_EQ(linetype->getElements()[3]->getAsShape()->getSourceNumber(), 131);
  EXPECT_TRUE(linetype->getScaledToFit());
  // In the plain pattern the dash is positive and the dot zero; the text and the shape appear as
  // spaces of their size, so 0.5 and 0.2 come out negative.
  EXPECT_EQ(linetype->getPattern(), (std::vector<double>{1.0, 0.0, -0.5, -0.2}));
}

// The element slots repaint after every apply, also when the value was already the element's;
// only the text slot stays quiet then. A style name the database lacks writes nothing.
TEST_F(PropertiesPanelTest, LinetypeElementSlotsRepaintAfterEveryApplyButTheUnchangedText)
{
  const SceneFixture scene(database);
  const HxSkTextStyleId notes = database.openObject(HxSk::kForWrite)->createTextStyle(HxString(L"Notes"));
  {
    auto text = std::make_shared<HxSkLinetypeElement>(HxSkLinetypeElement::kText, 0.5);
    text->setText(HxString(L"GAS"));
    text->setStyle(notes);
    scene.linetype.openObject(HxSk::kForWrite)->setElements({text});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.linetype, kBrowserLinetype);
  // Fetches the element anew on each use, so the checks see what is stored at that moment.
  const auto element = [&] { return scene.linetype.openObject()->getElements()[0]; };
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  QLineEdit field;
  HxSkQPushButton apply(QString(), &field);
  apply.setProperty("index", 0u);
  // Connects for a single click and then takes the connection off by its handle, so one button can
  // serve several slots in turn.
  const auto press = [&](void (HxSkUILumisteObjectProperties::*slot)(), const char* typed) {
    const QMetaObject::Connection wired = QObject::connect(&apply, &QPushButton::clicked, panel.get(), slot);
    field.setText(typed);
    apply.click();
    QObject::disconnect(wired);
  };
  struct Case
  {
    const char* name;
    std::function<void()> apply;
    int updates;
    std::function<bool()> holds;
  };
  // The cases run in order and build on each other: "same size" relies on the 0.5 the element was
  // made with, and "same text" has to come before "new text".
  const Case cases[] = {
      {"same size", [&] { press(&HxSkUILumisteObjectProperties::linetypeElSize, "0.5"); }, 1,
       [&] { return element()->getSize() == 0.5; }},
      {"new size", [&] { press(&HxSkUILumisteObjectProperties::linetypeElSize, "0.75"); }, 1,
       [&] { return element()->getSize() == 0.75; }},
      {"same text", [&] { press(&HxSkUILumisteObjectProperties::linetypeElText, "GAS"); }, 0,
       [&] { return element()->getText() == HxString(L"GAS"); }},
      {"new text", [&] { press(&HxSkUILumisteObjectProperties::linetypeElText, "OIL"); }, 1,
       [&] { return element()->getText() == HxString(L"OIL"); }},
      {"unknown style",
       [&] {
         // The slot reads the style name and the index from its sender, so a line edit can stand
         // in for the combo box. Setting its text sends the signal.
         QLineEdit chooser;
         chooser.setProperty("index", 0u);
         QObject::connect(&chooser, &QLineEdit::textChanged, panel.get(),
                          &HxSkUILumisteObjectProperties::linetypeElTxtStyle);
         chooser.setText("Missing");
       },
       1, [&] { return element()->getStyle() == notes; }},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so the expected numbers count that case alone.
    updates.clear();
    c.apply();
    EXPECT_EQ(updates.count(), c.updates) << c.name;
    EXPECT_TRUE(c.holds()) << c.name;
  }
}

// The font of a style is stored as one set of five values, while the page has a row for each.
// Changing one of them must keep the other four.
TEST_F(PropertiesPanelTest, TextStylePageShowsItsFontAndFlagsAndWritesThem)
{
  const SceneFixture scene(database);
  // Typeface, bold, italic, charset, and pitch with family: italic is on and bold off, so both can
  // be followed below.
  scene.textStyle.openObject(HxSk::kForWrite)->setFont(HxString(L"Serif"), false, true, 0, 2);
  panel->setHxSkObject(scene.textStyle, kBrowserTextStyle);
  EXPECT_EQ(labels(*panel), QStringList({"Filename:", "Big font filename:", "Alignment mode:", "Backwards:", "Font",
                                         "Typeface:", "Bold:", "Italic:", "Charset:", "PitchAndFamily:",
                                         "Obliquing angle:", "Shape status:", "Upside down:", "Vertical:", "Text size:",
                                         "Width factor:", "Underlined:", "Overlined:", "Striked:"}));
  EXPECT_EQ(rowText(*panel, "Typeface:"), "Serif");
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Italic:")->isChecked());
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Alignment mode:")->currentText(), "Left");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  QSignalSpy regenerations(panel.get(), &HxSkUILumisteObjectProperties::regenViewer);
  panel->txtStyleFontBold(Qt::Checked);
  panel->txtStyleVertical(Qt::Checked);
  panel->txtStyleAlign(4);
  panel->txtStyleStriked(Qt::Checked);
  // Font, vertical flag and alignment ask for a repaint. The strike-through is the fourth call and
  // shows up in the other spy.
  EXPECT_EQ(updates.count(), 3);
  EXPECT_EQ(regenerations.count(), 1) << "a decoration regenerates the text";
  const auto style = scene.textStyle.openObject();
  HxString typeface;
  bool bold = false, italic = false;
  int charset = 0, pitch = 0;
  style->getFont(typeface, bold, italic, charset, pitch);
  EXPECT_TRUE(bold);
  EXPECT_TRUE(italic) << "the other font values stay";
  EXPECT_TRUE(style->getFlag(HxSkTextStyle::kVertical));
  EXPECT_TRUE(style->getFlag(HxSkTextStyle::kStriked));
  // The alignment is passed as a number and stored as that number.
  EXPECT_EQ(style->getAlignmentMode(), 4);
}

// These three slots look at the lock of the button besides the text, so a value can be valid and
// still not be applied.
TEST_F(PropertiesPanelTest, TextStyleNumbersAreAppliedOnlyWhileTheirButtonIsLocked)
{
  const SceneFixture scene(database);
  panel->setHxSkObject(scene.textStyle, kBrowserTextStyle);
  using Slot = void (HxSkUILumisteObjectProperties::*)();
  const std::tuple<Slot, std::function<double()>> cases[] = {
      {&HxSkUILumisteObjectProperties::txtStyleSize, [&] { return scene.textStyle.openObject()->getTextSize(); }},
      {&HxSkUILumisteObjectProperties::txtStyleWidthFact,
       [&] { return scene.textStyle.openObject()->getWidthFactor(); }},
      {&HxSkUILumisteObjectProperties::txtStyleObAngle,
       [&] { return scene.textStyle.openObject()->getObliquingAngle(); }},
  };
  // Every round makes its own button, and a new button starts locked; the values of one round
  // cannot be left over in the next.
  for (const auto& [slot, stored] : cases) {
    QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
    QLineEdit field;
    HxSkQPushButton apply(QString(), &field);
    QObject::connect(&apply, &QPushButton::clicked, panel.get(), slot);
    field.setText("0.5");
    apply.click();
    EXPECT_EQ(stored(), 0.5);
    apply.click();
    EXPECT_EQ(updates.count(), 1) << "the same value again writes nothing";
    // Flips the new button from locked to unlocked. The 0.75 typed after it is a valid number, so
    // it is the lock alone that keeps it from being written.
    apply.setLockStatus();
    field.setText("0.75");
    apply.click();
    EXPECT_EQ(stored(), 0.5) << "an unlocked button writes nothing";
    EXPECT_EQ(updates.count(), 1);
  }
}

// Attenuation and shadow settings are each stored as one object. Changing a single value has to
// read the object, change it and write it back with the rest unchanged.
TEST_F(PropertiesPanelTest, LightPageShowsAttenuationAndShadowsAndWritesOnlyChanges)
{
  const SceneFixture scene(database);
  {
    const auto light = scene.light.openObjectAsLight(HxSk::kForWrite);
    HxSkShadowParameters shadows;
    shadows.setShadowMapSize(300);
    shadows.setShadowMapSoftness(5);
    light->setShadowParameters(shadows);
  }
  panel->setHxSkObject(scene.light, kBrowserEntity);
  ASSERT_NE(findRow(*panel, "Light attenuation"), nullptr);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Attenuation type:")->currentText(), "None");
  EXPECT_EQ(rowText(*panel, "End limit:"), "10");
  ASSERT_NE(findRow(*panel, "Light shadow parameters"), nullptr);
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Shadows on:")->isChecked());
  // The box can only show sizes from its list and falls back to 256. The light itself is not
  // changed by showing the page.
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Shadow map size:")->currentText(), "256") << "300 is no listed size";
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Shadow map softness:")->currentText(), "7x7");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->lightUseLim(Qt::Checked);
  panel->lightAtType(2);
  // The argument is the position in the list and not the size: entry 4 stands for 1024.
  panel->lightShadowMapSize(4);
  panel->lightShadowMapSize(4); // 1024 already: nothing written
  panel->lightShadowOn(Qt::Checked);
  // Limits, attenuation type, shadow map size and the shadow flag, each written once.
  EXPECT_EQ(updates.count(), 4);
  const auto light = scene.light.openObjectAsLight();
  EXPECT_TRUE(light->getLightAttenuation().getUseLimits());
  EXPECT_EQ(light->getLightAttenuation().getEndLimit(), 10.0) << "the limits stay";
  EXPECT_EQ(light->getLightAttenuation().getAttenuationType(), 2);
  EXPECT_EQ(light->getShadowParameters().getShadowMapSize(), 1024);
  EXPECT_TRUE(light->getShadowParameters().getShadowsOn());

  // An apply with the value the light has writes nothing.
  QLineEdit field(QString::number(light->getIntensity()));
  HxSkQPushButton apply(QString(), &field);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::lightIntens);
  apply.click();
  EXPECT_EQ(updates.count(), 4);
}

// The same filling code serves the page itself and pages inside others, so it has to put its rows
// under the item it gets.
TEST_F(PropertiesPanelTest, CameraAndLightPagesFillUnderTheItemTheyAreGiven)
{
  const SceneFixture scene(database);
  using Fill = void (HxSkUILumisteObjectProperties::*)(QTreeWidget*, QTreeWidgetItem*);
  const std::tuple<HxSkEntityId, Fill, QStringList> cases[] = {
      {scene.camera, &HxSkUILumisteObjectProperties::fillCameraInfo, {"Position", "Perspective:", "Assigment:"}},
      {scene.light, &HxSkUILumisteObjectProperties::fillLightInfo, {"Color", "Type:", "Light shadow parameters"}},
  };
  for (const auto& [entity, fill, expected] : cases) {
    panel->setHxSkObject(entity, kBrowserEntity);
    const int topLevel = panel->tree()->topLevelItemCount();
    // The holder is itself a top item of the tree, which accounts for the one extra item allowed
    // below.
    auto* holder = new QTreeWidgetItem(panel->tree(), QStringList(QStringLiteral("Holder")));
    (panel.get()->*fill)(panel->tree(), holder);
    QStringList children;
    for (int i = 0; i < holder->childCount(); ++i)
      children << holder->child(i)->text(0);
    for (const QString& label : expected)
      EXPECT_TRUE(children.contains(label)) << label.toStdString() << " under the holder";
    // A row created without its parent would end up at the top and raise this number.
    EXPECT_EQ(panel->tree()->topLevelItemCount(), topLevel + 1) << "nothing added at the top";
  }
}

// A curve page puts its rows, its "Misc" group with them, under the item it is given; the
// common group stays at the top.
TEST_F(PropertiesPanelTest, CurvePagesFillUnderTheItemTheyAreGiven)
{
  const SceneFixture scene(database);
  // The first number is the position in the scene's list, the second the direct children expected
  // under the holder. The coordinates lie one level deeper and are not listed.
  const std::pair<std::size_t, QStringList> cases[] = {
      {0, {"Number of points:", "Points", "Misc"}},
      {1, {"Center", "Radius:", "Misc"}},
      {2, {"Number of points:", "Points", "Misc"}},
      {7, {"Start", "Middle", "End", "Misc"}},
      {8, {"Start", "Middle", "End", "Misc"}},
      {9, {"Center", "Major point", "Minor point", "Misc"}},
      {10, {"Center", "Major point", "Minor point", "Start:", "End:", "Misc"}},
      {11, {"First point", "Second point", "Type of line:"}},
      {5, {"Number of points:", "Point size:", "Points", "Use spatial tree for selection:"}},
      {15,
       {"Number of vertices:", "Number of faces:", "Number of LODs:", "LOD:", "Ignore face normals:",
        "Progressive mesh generated", "Automatical LOD select:", "Min pixels threshold:", "Max pixels threshold:"}},
  };
  for (const auto& [index, expected] : cases) {
    panel->setHxSkObject(scene.geometries[index], kBrowserGeometry);
    const int topLevel = panel->tree()->topLevelItemCount();
    auto* holder = new QTreeWidgetItem(panel->tree(), QStringList(QStringLiteral("Holder")));
    // Fills the same geometry a second time in the same tree, now below the holder, beside the
    // rows of the first filling.
    panel->fillGeometryInfo(panel->tree(), holder);
    EXPECT_TRUE(panel->lastError().isEmpty()) << index;
    QStringList children;
    for (int i = 0; i < holder->childCount(); ++i)
      children << holder->child(i)->text(0);
    EXPECT_EQ(children, expected) << index;
    EXPECT_EQ(panel->tree()->topLevelItemCount(), topLevel + 2) << index << ": the holder and the common group";
    // The common group is looked for in the last place, since it is added after the holder.
    EXPECT_EQ(panel->tree()->topLevelItem(panel->tree()->topLevelItemCount() - 1)->text(0), "Common properties");
  }
}

// The point sizes of a point cloud and of an RCS cloud are read as whole numbers their
// geometry can hold and handed to the SDK, which says which sizes it draws: one it refuses
// is reported and leaves the size as it was.
TEST_F(PropertiesPanelTest, PointSizesGoToTheSdkWhichRefusesThoseItDoesNotDraw)
{
  const SceneFixture scene(database);
  using Slot = void (HxSkUILumisteObjectProperties::*)();
  // Both kinds of cloud have a size but no common way to read it, so the kind decides how to open
  // the geometry.
  const auto pointSize = [](const HxSkGeometryDataId& geometry) {
    return geometry.getType() == HxSkGeometryData::kPointCloud ? int(geometry.openAsPointCloud()->getPointSize())
                                                               : geometry.openAsRcsPointCloud()->getPointSize();
  };
  struct Case
  {
    const char* what;
    HxSkGeometryDataId geometry;
    Slot slot;
    const char* typed;
    int size;
    bool reported;
  };
  // Two different refusals are told apart. 300 is beyond a byte and "x" is no number, so the field
  // stops them without an error. 5 and -2 can be held as numbers and reach the geometry, whose
  // refusal is reported with its reason.
  const Case cases[] = {
      {"cloud", scene.geometries[5], &HxSkUILumisteObjectProperties::pointCloudPointSize, "3", 3, false},
      {"cloud past its byte", scene.geometries[5], &HxSkUILumisteObjectProperties::pointCloudPointSize, "300", 1,
       false},
      {"cloud of a size not drawn", scene.geometries[5], &HxSkUILumisteObjectProperties::pointCloudPointSize, "5", 1,
       true},
      {"RCS cloud", scene.geometries[21], &HxSkUILumisteObjectProperties::rcsPointCloudPointSize, "3", 3, false},
      {"RCS cloud of a size not drawn", scene.geometries[21], &HxSkUILumisteObjectProperties::rcsPointCloudPointSize,
       "5", 1, true},
      {"RCS cloud of a negative size", scene.geometries[21], &HxSkUILumisteObjectProperties::rcsPointCloudPointSize,
       "-2", 1, true},
      {"RCS cloud of no number", scene.geometries[21], &HxSkUILumisteObjectProperties::rcsPointCloudPointSize, "x", 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share two geometries, so the size is set back to 1 first; otherwise the 3 from an
    // earlier case would still be there.
    if (c.geometry.getType() == HxSkGeometryData::kPointCloud)
      c.geometry.openAsPointCloud(HxSk::kForWrite)->setPointSize(1);
    else
      c.geometry.openAsRcsPointCloud(HxSk::kForWrite)->setPointSize(1);
    panel->setHxSkObject(c.geometry, kBrowserGeometry);
    QLineEdit field(QStringLiteral("1"));
    HxSkQPushButton apply(QStringLiteral("Apply"), &field);
    QObject::connect(&apply, &QPushButton::clicked, panel.get(), c.slot);
    field.setText(QString::fromLatin1(c.typed));
    // Created before the click, since the message box would block inside it. It also records
    // nothing when no message comes.
    ModalCloser closer;
    apply.click();
    EXPECT_EQ(pointSize(c.geometry), c.size);
    EXPECT_EQ(panel->lastError().contains(QStringLiteral("a point size is 1, 2 or 3")), c.reported)
        << panel->lastError().toStdString();
    EXPECT_EQ(closer.texts().size(), c.reported ? 1 : 0);
  }
}

// First reads a full set of attributes from the page and then edits some of them through the
// slots, including a name that finds nothing and a flag that is already as asked.
TEST_F(PropertiesPanelTest, EntityPageShowsItsWholeAppearanceAndItsEditsWriteOnlyChanges)
{
  const SceneFixture scene(database);
  const HxSkTextStyleId notes = database.openObject(HxSk::kForWrite)->createTextStyle(HxString(L"Notes"));
  {
    const auto entity = scene.entity.openObject(HxSk::kForWrite);
    entity->setLineWeight(HxSkLineWeightDef(13));
    entity->setTransparency(HxSkTransparencyDef(0.25));
    entity->setTextStyle(notes);
    entity->setLinetypeScale(0.5);
    entity->setTargetDisplayMode(2);
    entity->setSelectability(HxSkSelectabilityDef(HxSkSelectabilityDef::kFaces));
    entity->setSectionable(false);
    // Cast is off and receive is on, the two differing so that a mix-up of the rows would be seen.
    entity->setShadowParameters(false, true);
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.entity, kBrowserEntity);
  EXPECT_EQ(rowText(*panel, "Lineweight"), "13");
  EXPECT_EQ(rowText(*panel, "Transparency"), "0.25");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "TextStyle:")->currentText(), "Notes");
  ASSERT_NE(rowEditor<QComboBox>(*panel, "Visual style:"), nullptr);
  EXPECT_EQ(rowText(*panel, "Modeling matrix"), "Identity");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Target display mode:")->currentText(), "Render");
  EXPECT_EQ(rowText(*panel, "Linetype scale"), "0.5");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Selectability:")->currentText(), "Faces");
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Sectionable:")->isChecked());
  for (const char* group : {"Shell normals visibility", "Shell sharp edges visibility", "Shadows behavior"})
    EXPECT_NE(findRow(*panel, group), nullptr) << group;
  EXPECT_FALSE(rowEditor<QCheckBox>(*panel, "Cast shadows:")->isChecked());
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Receive shadows:")->isChecked());
  EXPECT_EQ(rowText(*panel, "Shell sharp edges lineweight:"), "5");

  // The slots write what changed and ask for a repaint only then.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->entityDispMode(1);
  panel->entitySelectabilitySl("Vertices");
  panel->entityTxtStyle("Missing");
  // Cast is off already, so this call changes nothing; receive is switched off by the next one.
  panel->entityShadowCast(Qt::Unchecked);
  panel->entityShadowReceive(Qt::Unchecked);
  panel->entityShellShowNormals(Qt::Checked);
  EXPECT_EQ(updates.count(), 3);
  const auto entity = scene.entity.openObject();
  EXPECT_EQ(entity->getTargetDisplayMode(), 1);
  EXPECT_TRUE(entity->getSelectability().getVertices());
  EXPECT_EQ(entity->getTextStyle(), notes) << "a name that finds no style changes nothing";
  bool cast = true, receive = true;
  entity->getShadowParameters(cast, receive);
  // Only receive is checked, as that is the flag that changed.
  EXPECT_FALSE(receive);
  EXPECT_TRUE(entity->getShowShellNormals()) << "the wall's shells show their normals";
}

// A sub-entity's page writes the sub-entity: its shells show their normals, not the entity's
// others, and its lineweight and layer are its own.
TEST_F(PropertiesPanelTest, SubEntityPageWritesTheSubEntity)
{
  // The group lies in an entity of its own, so a write that went to an entity instead can be seen
  // by comparing.
  const SceneFixture scene(database);
  const HxSkLayerId walls = database.openObject(HxSk::kForWrite)->createLayer(HxString(L"frames"));
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.subEntity, kBrowserGeometry);
  EXPECT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  EXPECT_EQ(findRow(*panel, "Sectionable:"), nullptr);
  EXPECT_EQ(findRow(*panel, "Common properties"), nullptr);
  EXPECT_EQ(rowText(*panel, "Lineweight"), "0");
  EXPECT_TRUE(panel->entityAllColorsIsDefault());
  // The predicates for parts work on the sub-entity as well, and answer true before the edits.
  EXPECT_TRUE(panel->entityAllLayersIsDefault());

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->entityShellShowNormals(Qt::Checked);
  panel->entityShellShowNormals(Qt::Checked);
  panel->geomLayer("frames");
  QLineEdit field("6");
  HxSkQPushButton apply(QString(), &field);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::geomLineweight);
  apply.click();
  // Normals, layer and lineweight give one signal each, and the repeated call for the normals
  // gives none.
  EXPECT_EQ(updates.count(), 3) << "showing normals already shown writes nothing";
  const auto group = scene.subEntity.openAsSubEntity();
  EXPECT_TRUE(group->getShowShellNormals());
  EXPECT_EQ(group->getLayer(), walls);
  EXPECT_EQ(group->getLineWeight().getValue(), 6u);
  EXPECT_FALSE(panel->entityAllLayersIsDefault());
  EXPECT_FALSE(scene.entity.openObject()->getShowShellNormals()) << "another entity keeps its look";
}

// A sub-entity's page has an entity's rows but "Sectionable:", each per-part row with its
// "..." button, and its per-part dialogs, text style, auto regen and selectability write the
// sub-entity.
TEST_F(PropertiesPanelTest, SubEntityPageHasTheEntityRowsAndItsPerPartDialogsWriteIt)
{
  const SceneFixture scene(database);
  const HxSkTextStyleId notes = database.openObject(HxSk::kForWrite)->createTextStyle(HxString(L"Notes"));
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.subEntity, kBrowserGeometry);
  ASSERT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  // The labels are filtered to those an entity page has, in page order. "Sectionable:" is among
  // the names looked for but must not turn up in the result.
  QStringList rows;
  for (const QString& label : labels(*panel))
    if (QStringList{"Color", "Lineweight", "Linetype:", "Transparency", "Layer",
                    "TextStyle:", "Material:", "Visual style:", "Visibility", "Modeling matrix",
                    "Target display mode:", "Linetype scale", "Auto regen:", "Selectability:", "Sectionable:"}
            .contains(label))
      rows << label;
  EXPECT_EQ(rows, QStringList({"Color", "Lineweight", "Linetype:", "Transparency", "Layer",
                               "TextStyle:", "Material:", "Visual style:", "Visibility", "Modeling matrix",
                               "Target display mode:", "Linetype scale", "Auto regen:", "Selectability:"}));
  for (const char* row : {"Color", "Lineweight", "Transparency", "Layer", "Visibility", "Linetype scale"})
    EXPECT_NE(rowEditor<QPushButton>(*panel, row), nullptr) << row << " has its per-part button";

  // Queued before the dialog is opened, as in the test for entities; the button is pressed while
  // the dialog is up and the accept writes the value to the sub-entity.
  QTimer::singleShot(0, [this] {
    QLineEdit field("7");
    HxSkQPushButton button(QString(), &field);
    QObject::connect(&button, &QPushButton::clicked, panel.get(),
                     &HxSkUILumisteObjectProperties::entityLineweightPolylines);
    button.click();
    qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept();
  });
  panel->showEntityLineweights();
  QTimer::singleShot(0, [this] {
    panel->entityVisibilityVertices(Qt::Unchecked);
    qobject_cast<QDialog*>(QApplication::activeModalWidget())->accept();
  });
  panel->showEntityVisibilities();
  {
    ModalCloser closer;
    panel->showEntityColors();
    EXPECT_EQ(closer.texts(), QStringList{"Entity color"});
  }
  panel->entityTxtStyle("Notes");
  panel->entityAutoRegen(Qt::Checked);
  panel->entitySelectabilitySl("Faces");
  const auto group = scene.subEntity.openAsSubEntity();
  EXPECT_EQ(group->getLineWeight(HxSkEntity::kPolylines), HxSkLineWeightDef(7));
  // Setting the lineweight of the polylines must not reach the one that stands for the whole
  // group.
  EXPECT_EQ(group->getLineWeight().getType(), HxSkLineWeightDef::kDefault) << "the whole keeps its own";
  EXPECT_FALSE(group->getVisibility(HxSkEntity::kVertices));
  EXPECT_TRUE(group->getVisibility(HxSkEntity::kAllParts));
  EXPECT_EQ(group->getTextStyle(), notes);
  EXPECT_TRUE(group->getAutoRegen());
  EXPECT_TRUE(group->getSelectability().getFaces());
  EXPECT_FALSE(panel->entityAllLineweightsIsDefault());
  // The same part on another entity is still at its default, so the dialog has written to the
  // sub-entity and nowhere else.
  EXPECT_EQ(scene.entity.openObject()->getLineWeight(HxSkEntity::kPolylines).getType(), HxSkLineWeightDef::kDefault);
}

// Mapper settings are chosen by text. The group starts folded and opens on the next page once the
// entity has a mapper of its own.
TEST_F(PropertiesPanelTest, EntityMapperRowsAndTheirEdits)
{
  const SceneFixture scene(database);
  panel->setHxSkObject(scene.entity, kBrowserEntity);
  QTreeWidgetItem* group = findRow(*panel, "Mapper");
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->isExpanded()) << "an entity without a mapper of its own";
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Auto transform:")->currentText(), "None");
  EXPECT_EQ(rowText(*panel, "Transform"), "Identity");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->entityMapperAutoTr("Model");
  panel->entityMapperAutoTr("Model");
  panel->entityMapperProjection("Cylinder");
  // The repeated "Model" is skipped; the first "Model" and "Cylinder" are the two writes.
  EXPECT_EQ(updates.count(), 2) << "a value already set writes nothing";
  // The lower-case spelling is no known name. Texts that match nothing end at the sphere, so this
  // moves the mapper away from the cylinder.
  panel->entityMapperProjection("sphere");
  EXPECT_EQ(scene.entity.openObject()->getMapper().projection(), HxSkMapperDef::kSphere) << "any other text";
  panel->setHxSkObject(scene.entity, kBrowserEntity);
  EXPECT_TRUE(findRow(*panel, "Mapper")->isExpanded());
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Auto transform:")->currentText(), "Model");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Projection:")->currentText(), "Sphere");
}

// An importer may store the handle of the source object as user data. The page looks it up and
// sends it on, or reports that there is none.
TEST_F(PropertiesPanelTest, EntityPagesTellTheNativePanelTheSourceHandleTheImporterKept)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  {
    // The user data is kept under this registered application, so the name must match the one the
    // panel looks for.
    const HxSkRegAppId app = database.openObject(HxSk::kForWrite)->registerApp(HxString(L"ExGsLumisteDevice"));
    const std::uint64_t handle = 0x2A1F;
    // Eight bytes, the full width of a handle, taken straight from the variable's memory.
    scene.entity.openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&handle, sizeof handle));
    const std::uint32_t tooShort = 7;
    scene.camera.openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&tooShort, sizeof tooShort));
  }
  EXPECT_EQ(HxSkUILumisteObjectProperties::getSourceObjectHandle(scene.entity, database), 0x2A1F);
  // Without a database the application cannot be looked up, and the answer is -1 as for an object
  // without a handle.
  EXPECT_EQ(HxSkUILumisteObjectProperties::getSourceObjectHandle(scene.entity, HxSkDatabaseId()), -1);
  std::vector<std::uint64_t> handles;
  QObject::connect(panel.get(), qOverload<std::uint64_t>(&HxSkUILumisteObjectProperties::chngeCurHandleSg),
                   [&handles](std::uint64_t handle) { handles.push_back(handle); });
  QSignalSpy disabled(panel.get(), &HxSkUILumisteObjectProperties::enableObjectNativePropertiesSg);
  panel->setHxSkObject(scene.entity, kBrowserEntity);
  EXPECT_EQ(handles, std::vector<std::uint64_t>{0x2A1F});
  EXPECT_EQ(disabled.count(), 0);
  // Fewer than eight bytes, or none at all, leave the native panel nothing to show.
  for (const HxSkEntityId& id : {scene.camera, scene.light}) {
    panel->setHxSkObject(id, kBrowserEntity);
    EXPECT_EQ(handles.size(), 1u);
  }
  // One signal for the camera and one for the light; no handle was sent for either.
  EXPECT_EQ(disabled.count(), 2);

  // A light hands its source handle on before its page; a camera never looks one up.
  {
    // The application was registered above, so it is looked up here instead of being registered a
    // second time.
    const HxSkRegAppId app = database.openObject()->findRegisteredApp(HxString(L"ExGsLumisteDevice"));
    const std::uint64_t lamp = 0x51, eye = 0x52;
    scene.light.openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&lamp, sizeof lamp));
    scene.camera.openObject(HxSk::kForWrite)->setUserData(app, HxSkByteUserData(&eye, sizeof eye));
  }
  panel->setHxSkObject(scene.light, kBrowserEntity);
  panel->setHxSkObject(scene.camera, kBrowserEntity);
  // The camera now has a full eight bytes but its 0x52 does not appear, which shows that it is not
  // read. Its page adds the third signal instead.
  EXPECT_EQ(handles, (std::vector<std::uint64_t>{0x2A1F, 0x51}));
  EXPECT_EQ(disabled.count(), 3);
}

// Every table object's page tells the native panel the handle its import kept, as an entity's
// does; without one (or with fewer than eight bytes) the native panel has nothing to show.
TEST_F(PropertiesPanelTest, TableObjectPagesTellTheNativePanelTheSourceHandleTheImporterKept)
{
  // Runs the same steps over nine kinds of object: no user data, then too few bytes, then a full
  // handle.
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  std::vector<std::uint64_t> handles;
  QObject::connect(panel.get(), qOverload<std::uint64_t>(&HxSkUILumisteObjectProperties::chngeCurHandleSg),
                   [&handles](std::uint64_t handle) { handles.push_back(handle); });
  QSignalSpy disabled(panel.get(), &HxSkUILumisteObjectProperties::enableObjectNativePropertiesSg);
  const HxSkRegAppId app = database.openObject(HxSk::kForWrite)->registerApp(HxString(L"ExGsLumisteDevice"));
  // How each page is shown, and how its object keeps user data.
  struct Page
  {
    const char* name;
    std::function<void()> show;
    std::function<void(const HxSkByteUserData&)> keep;
    std::function<qint64()> lookUp;
  };
  // Builds the calls for one kind. The id, the kind and the application are copied into the
  // lambdas, because these are used after this helper has returned.
  const auto page = [&](const char* name, const auto& id, BrowserItemType kind) {
    return Page{name, [this, id, kind] { panel->setHxSkObject(id, kind); },
                [id, app](const HxSkByteUserData& data) { id.openObject(HxSk::kForWrite)->setUserData(app, data); },
                [this, id] { return HxSkUILumisteObjectProperties::getSourceObjectHandle(id, database); }};
  };
  const Page pages[] = {
      page("linetype", scene.linetype, kBrowserLinetype),
      page("layer", scene.layer, kBrowserLayer),
      page("text style", scene.textStyle, kBrowserTextStyle),
      page("material", scene.material, kBrowserMaterial),
      page("model", scene.model, kBrowserModel),
      page("block", scene.block, kBrowserBlock),
      page("device", scene.device, kBrowserDevice),
      page("view", scene.view, kBrowserView),
      page("raster image", scene.paletteImage, kBrowserRasterImage),
  };
  // Every page gets another number, so a handle left over from the page before would not pass.
  std::uint64_t next = 0x3C;
  for (const Page& p : pages) {
    handles.clear();
    disabled.clear();
    p.show();
    EXPECT_TRUE(handles.empty()) << p.name;
    // Showing an object without user data sends this signal once and no handle.
    EXPECT_EQ(disabled.count(), 1) << p.name;
    const std::uint32_t tooShort = 7;
    p.keep(HxSkByteUserData(&tooShort, sizeof tooShort));
    EXPECT_EQ(p.lookUp(), -1) << p.name;
    const std::uint64_t handle = next++;
    p.keep(HxSkByteUserData(&handle, sizeof handle));
    EXPECT_EQ(p.lookUp(), qint64(handle)) << p.name;
    p.show();
    EXPECT_EQ(handles, std::vector<std::uint64_t>{handle}) << p.name;
    // Still the one from the first showing: with a handle present the second showing does not send
    // it again.
    EXPECT_EQ(disabled.count(), 1) << p.name;
    EXPECT_TRUE(panel->lastError().isEmpty()) << p.name << ": " << panel->lastError().toStdString();
    EXPECT_GT(panel->tree()->topLevelItemCount(), 0) << p.name << ": the page still fills";
  }
  // A null id has no object to read from and also gives -1.
  EXPECT_EQ(HxSkUILumisteObjectProperties::getSourceObjectHandle(HxSkLinetypeId(), database), -1);
}

// An entity node shows the entity drawing it; a node of another kind, or one that nothing
// draws, hands over to the native panel; a kind beyond the entity's gets no page and keeps the
// panel's tab. In every case the native panel then follows the node's own source object.
TEST_F(PropertiesPanelTest, ATreeNodeShowsItsEntityOrHandsOverToTheNativePanel)
{
  const SceneFixture scene(database);
  std::vector<std::uint64_t> handles;
  QObject::connect(panel.get(), qOverload<std::uint64_t>(&HxSkUILumisteObjectProperties::chngeCurHandleSg),
                   [&handles](std::uint64_t handle) { handles.push_back(handle); });
  QSignalSpy native(panel.get(), &HxSkUILumisteObjectProperties::setNativePropertiesActiveSg);
  // The last four fields say what is expected and how the node is set up: linked to an entity or
  // not, a page or not, how often it hands over, and whether a handle is sent.
  const struct
  {
    const wchar_t* caption;
    int kind;
    bool linked;
    bool page;
    int handedOver;
    bool handleSent;
  } cases[] = {
      {L"Wall", HxRxModelTreeBaseNode::kEntity, true, true, 0, true},
      {L"Storey", HxRxModelTreeBaseNode::kEntity, false, false, 1, true},
      {L"Insert", HxRxModelTreeBaseNode::kBlockReference, true, false, 1, true},
      {L"Layout", HxRxModelTreeBaseNode::kModel, true, false, 1, true},
      {L"Beyond", HxRxModelTreeBaseNode::kEntity + 1, true, false, 0, true},
  };
  for (const auto& c : cases) {
    // The node is created on its own, without a tree around it, and only linked when the case asks
    // for it.
    const auto node = HxSkPXMTreeNode::create(HxString(c.caption), c.kind);
    if (c.linked)
      node->linkEntity(scene.entity);
    handles.clear();
    native.clear();
    panel->setHxSkObject(HxRxModelTreeBaseNodePtr(node), kBrowserModelTreeNode);
    const QString name = QString::fromWCharArray(c.caption);
    // This row belongs to the entity page, so its presence tells whether that page was filled.
    EXPECT_EQ(findRow(*panel, "Num of geometries:") != nullptr, c.page) << name.toStdString();
    if (c.page) {
      EXPECT_EQ(rowText(*panel, "Num of geometries:"), QString::number(scene.geometries.size()));
    }
    EXPECT_EQ(native.count(), c.handedOver) << name.toStdString();
    // The node's handle comes last, after whatever the entity page sent.
    ASSERT_EQ(!handles.empty(), c.handleSent) << name.toStdString();
    if (c.handleSent) {
      // A linked node passes on the handle of its entity, also when its kind gets no page; a node
      // without an entity passes on 0.
      EXPECT_EQ(handles.back(), c.linked ? scene.entity.getHandle() : 0u) << name.toStdString();
    }
  }
}

// The common group is the same for all geometries. The circle gets values of its own first, so
// that every row checked here shows something other than a default.
TEST_F(PropertiesPanelTest, CommonGeometryRowsShowTheGeometrysOwnAppearance)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  const HxSkGeometryDataId circle = scene.geometries[1];
  {
    const auto geometry = circle.openObject(HxSk::kForWrite);
    geometry->setLayer(scene.layer);
    geometry->setLinetype(scene.linetype);
    geometry->setLineWeight(HxSkLineWeightDef(30));
    geometry->setTargetDisplayMode(HxSkGeometryData::kWireframe);
  }
  panel->setHxSkObject(circle, kBrowserGeometry);
  QTreeWidgetItem* common = findRow(*panel, "Common properties");
  ASSERT_NE(common, nullptr);
  QStringList rows;
  // Only the children of the group are gathered, because rows such as "Color" may occur elsewhere
  // on a page.
  for (int i = 0; i < common->childCount(); ++i)
    rows << common->child(i)->text(0);
  EXPECT_EQ(rows, QStringList({"Color", "Layer:", "Linetype:", "Lineweight:", "Transparency:", "Visibility:",
                               "Modeling matrix", "Linetype scale:", "Target display mode:"}));
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Layer:")->currentText(), "walls");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Linetype:")->currentText(), "Dashes");
  EXPECT_EQ(rowText(*panel, "Lineweight:"), "30");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Target display mode:")->currentText(), "Wireframe");
  EXPECT_EQ(rowText(*panel, "Modeling matrix"), "Identity");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->geomDispMode(HxSkGeometryData::kWireframe);
  EXPECT_EQ(updates.count(), 0) << "the mode it has";
  panel->geomDispMode(HxSkGeometryData::kRender);
  panel->geomLayer("no such layer");
  // The change to the render mode is the one write; the mode it had and the unknown layer name add
  // nothing.
  EXPECT_EQ(updates.count(), 1);
  EXPECT_EQ(circle.openObject()->getTargetDisplayMode(), HxSkGeometryData::kRender);
  EXPECT_EQ(circle.openObject()->getLayer(), scene.layer) << "a name that finds no layer writes nothing";

  // A visibility left to the entity shows the geometry as its entity does: visible.
  const std::pair<HxSkGeometryData::Visibility, bool> visibilities[] = {
      {HxSkGeometryData::kInheritVisibility, true},
      {HxSkGeometryData::kVisible, true},
      {HxSkGeometryData::kInvisible, false},
  };
  for (const auto& [visibility, shown] : visibilities) {
    // The page is filled again for each value, since the tick is set when the row is built.
    circle.openObject(HxSk::kForWrite)->setVisibility(visibility);
    panel->setHxSkObject(circle, kBrowserGeometry);
    ASSERT_NE(rowEditor<QCheckBox>(*panel, "Visibility:"), nullptr);
    EXPECT_EQ(rowEditor<QCheckBox>(*panel, "Visibility:")->isChecked(), shown) << int(visibility);
  }

  // The shown geometry's layer is the one the layer slots act on.
  panel->layerVisibility(Qt::Unchecked);
  EXPECT_FALSE(scene.layer.openObject()->isVisible());
}

namespace {

// The "Linetype:" row under the insert's secondary properties (the layer page has its own).
QComboBox* insertLinetypeBox(const HxSkUILumisteObjectProperties& panel)
{
  // Looks among the direct children of one group only. A page without that group, and a group
  // without the row, both give null.
  QTreeWidgetItem* secondary = findRow(panel, "Secondary properties");
  for (int i = 0; secondary && i < secondary->childCount(); ++i)
    if (secondary->child(i)->text(0) == "Linetype:")
      return qobject_cast<QComboBox*>(panel.tree()->itemWidget(secondary->child(i), 1));
  return nullptr;
}

} // namespace

// A linetype can be inherited, predefined or a named one of the database, and the one box offers
// all three. Each kind is chosen, stored, and shown again on a fresh page.
TEST_F(PropertiesPanelTest, GeometryLinetypeBoxSetsInheritedPredefinedAndNamedLinetypes)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  const HxSkGeometryDataId circle = scene.geometries[1];
  panel->setHxSkObject(circle, kBrowserGeometry);
  ASSERT_NE(rowEditor<QComboBox>(*panel, "Linetype:"), nullptr);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Linetype:")->currentText(), "") << "the default linetype";
  // The box offers the kinds first, then the predefined and the database's linetypes.
  HxSkUIDynamicComboBox::reset();
  // The empty entry stands for the default, and the database's own linetypes come at the end,
  // "Continuous" from the new database and "Dashes" from the scene.
  EXPECT_EQ(HxSkUIDynamicComboBox::entries(database, HxSkUIDynamicComboBox::Linetypes),
            QStringList({"", "ByBlock", "ByLayer", "Solid", "DashDot", "Dashed", "Dotted", "Dash2Dot", "Dash3Dot",
                         "LongDash", "LongDashShortDash", "LongDash2ShortDash", "Continuous", "Dashes"}));

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  struct Choice
  {
    const char* name;
    HxSkLinetypeDef value;
  };
  const Choice choices[] = {
      {"ByLayer", HxSkLinetypeDef::byLayer()},
      {"ByBlock", HxSkLinetypeDef::byBlock()},
      {"LongDashShortDash", HxSkLinetypeDef::predefined(HxSkLinetypeDef::kLongDashShortDash)},
      {"Solid", HxSkLinetypeDef::predefined(HxSkLinetypeDef::kSolid)},
      {"Dashes", HxSkLinetypeDef(scene.linetype)},
  };
  for (const Choice& choice : choices) {
    SCOPED_TRACE(choice.name);
    // The signal is sent by hand because a text set from code does not count as the user's choice.
    emit rowEditor<QComboBox>(*panel, "Linetype:")->textActivated(QString::fromLatin1(choice.name));
    EXPECT_EQ(circle.openObject()->getLinetypeDef(), choice.value);
    // Fills the page anew, so the text checked next comes from the stored linetype and not from
    // the box as it was left.
    panel->setHxSkObject(circle, kBrowserGeometry);
    EXPECT_EQ(rowEditor<QComboBox>(*panel, "Linetype:")->currentText(), choice.name);
  }
  EXPECT_EQ(updates.count(), 5);
  EXPECT_EQ(circle.openObject()->getLinetype(), scene.linetype) << "the id of a named linetype";
  panel->geomLinetype("No such linetype");
  panel->geomLinetype("Dashes");
  EXPECT_EQ(updates.count(), 5) << "an unknown name and the linetype it has write nothing";
  panel->geomLinetype("");
  // The empty name is not an unknown one: it puts the default kind back.
  EXPECT_EQ(circle.openObject()->getLinetypeDef().getType(), HxSkLinetypeDef::kDefault);
}

// The insert goes through the same kinds of linetype as a geometry. In addition the page of a
// named linetype is embedded, and has to come and go with it.
TEST_F(PropertiesPanelTest, InsertLinetypeBoxSetsInheritedPredefinedAndNamedLinetypes)
{
  const SceneFixture scene(database);
  scene.insert.openObjectAsInsert(HxSk::kForWrite)->setLinetype(scene.linetype);
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(scene.insert, kBrowserEntity);
  ASSERT_NE(insertLinetypeBox(*panel), nullptr);
  EXPECT_EQ(insertLinetypeBox(*panel)->currentText(), "Dashes");
  EXPECT_NE(findRow(*panel, "Linetype parameters"), nullptr);

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  emit insertLinetypeBox(*panel)->textActivated(QStringLiteral("ByLayer"));
  EXPECT_EQ(scene.insert.openObjectAsInsert()->getLinetypeDef(), HxSkLinetypeDef::byLayer());
  // An inherited linetype is kept as a kind without an id, so code that asks for the id must
  // expect null.
  EXPECT_TRUE(scene.insert.openObjectAsInsert()->getLinetype().isNull()) << "no linetype id to draw with";
  // Without a linetype of its own the row is grey and the linetype's page is gone.
  panel->setHxSkObject(scene.insert, kBrowserEntity);
  EXPECT_EQ(findRow(*panel, "Linetype parameters"), nullptr);

  panel->insertLinetype("Dash2Dot");
  EXPECT_EQ(scene.insert.openObjectAsInsert()->getLinetypeDef(),
            HxSkLinetypeDef::predefined(HxSkLinetypeDef::kDash2Dot));
  panel->insertLinetype("Dash2Dot");
  panel->insertLinetype("Dashes");
  EXPECT_EQ(scene.insert.openObjectAsInsert()->getLinetypeDef(), HxSkLinetypeDef(scene.linetype));
  // ByLayer, Dash2Dot and Dashes are the three writes; the second Dash2Dot is skipped.
  EXPECT_EQ(updates.count(), 3) << "the linetype it has writes nothing";
  panel->setHxSkObject(scene.insert, kBrowserEntity);
  EXPECT_EQ(insertLinetypeBox(*panel)->currentText(), "Dashes");
  EXPECT_NE(findRow(*panel, "Linetype parameters"), nullptr);
}

// Entities and layers share the way a material is chosen, so both slots run through the same list
// of names.
TEST_F(PropertiesPanelTest, MaterialRowsShowAndSetInheritedMaterials)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  // The entity's material row and the layer's, each through its own slot.
  const std::function<void(const QString&)> setters[] = {[&](const QString& name) {
                                                           // The page is shown before the call, because the
                                                           // slot acts on the object on show, and again after
                                                           // it, so that the row is read from what was stored.
                                                           panel->setHxSkObject(scene.entity, kBrowserEntity);
                                                           panel->entityMaterial(name);
                                                           panel->setHxSkObject(scene.entity, kBrowserEntity);
                                                         },
                                                         [&](const QString& name) {
                                                           panel->setHxSkObject(scene.layer, kBrowserLayer);
                                                           panel->layerMaterial(name);
                                                           panel->setHxSkObject(scene.layer, kBrowserLayer);
                                                         }};
  for (const auto& set : setters) {
    for (const char* name : {"ByBlock", "ByLayer", "Global"}) {
      set(QString::fromLatin1(name));
      ASSERT_NE(rowEditor<QComboBox>(*panel, "Material:"), nullptr) << name;
      EXPECT_EQ(rowEditor<QComboBox>(*panel, "Material:")->currentText(), name);
    }
    set(QString());
    EXPECT_EQ(rowEditor<QComboBox>(*panel, "Material:")->currentText(), "");
  }
  // The last step of the loop set the empty name, so the entity is back at the default kind.
  EXPECT_EQ(scene.entity.openObject()->getMaterialDef().getType(), HxSkMaterialDef::kDefault);
  scene.entity.openObject(HxSk::kForWrite)->setMaterial(HxSkMaterialDef::byBlock());
  EXPECT_TRUE(scene.entity.openObject()->getMaterial().isNull()) << "an inherited material has no id";
  scene.layer.openObject(HxSk::kForWrite)->setMaterial(HxSkMaterialDef::byLayer());
  EXPECT_EQ(scene.layer.openObject()->getMaterialDef().getInheritedMaterial(), HxSkMaterialDef::kByLayer);

  // The layer page names the layer's linetype.
  scene.layer.openObject(HxSk::kForWrite)->setLinetype(HxSkLinetypeDef(scene.linetype));
  panel->setHxSkObject(scene.layer, kBrowserLayer);
  EXPECT_EQ(rowText(*panel, "Linetype:"), "Dashes");
}

// The settings for how facets are drawn, first read from the page and then written, with attention
// to values that are close to the stored one.
TEST_F(PropertiesPanelTest, ShellPageShowsHowItsFacetsShow)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId shell = scene.geometries[3];
  {
    const auto s = shell.openAsShell(HxSk::kForWrite);
    s->setVertexOrientation(HxSkFacetDisplayData::kClockwise);
    s->setDisableLighting(true);
    // The flag, the lineweight and the colour are set together; 3 is what the lineweight row shows
    // below.
    s->setShowSharpEdges(true, 3, HxSkRGBColor{1, 2, 3});
  }
  panel->setHxSkObject(shell, kBrowserGeometry);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Orientation:")->currentText(), "Clockwise");
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Disable lighting:")->isChecked());
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Show sharp edges:")->isChecked());
  EXPECT_EQ(rowText(*panel, "Sharp edges lineweight:"), "3");
  for (const char* group : {"Vertices visibility", "Normals visibility", "Sharp edges visibility"})
    EXPECT_NE(findRow(*panel, group), nullptr) << group;

  // Showing vertices starts them at 5 pixels; the same state again writes nothing.
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The first call switches the marks on at 5 pixels, the second finds them on, so one signal is
  // sent.
  panel->shellShowVertices(Qt::Checked);
  panel->shellShowVertices(Qt::Checked);
  std::int32_t size = 0;
  EXPECT_TRUE(shell.openAsShell()->getShowVertices(size));
  EXPECT_EQ(size, 5);
  EXPECT_EQ(updates.count(), 1);

  // A normals length within 1e-10 of the present one writes nothing; a farther one is written.
  shell.openAsShell(HxSk::kForWrite)->setShowNormals(false, 2.5, HxSkRGBColor{4, 5, 6});
  panel->setHxSkObject(shell, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Normals length:"), "2.5");
  QLineEdit lengthField;
  HxSkQPushButton applyLength(QString(), &lengthField);
  QObject::connect(&applyLength, &QPushButton::clicked, panel.get(),
                   &HxSkUILumisteObjectProperties::shellNormalsLength);
  const struct
  {
    const char* text;
    double stored;
    int updates;
  } lengths[] = {{"2.50000000001", 2.5, 1}, {"2.5001", 2.5001, 2}};
  // The count goes on from the 1 of the vertices. 2.50000000001 is off by 1e-11 and skipped;
  // 2.5001 is off by 1e-4 and written, which makes 2.
  for (const auto& entered : lengths) {
    lengthField.setText(entered.text);
    applyLength.click();
    double length = 0;
    HxSkRGBColor color;
    // The flag stays off in both rounds, so writing the length has kept it.
    EXPECT_FALSE(shell.openAsShell()->getShowNormals(length, color)) << entered.text;
    EXPECT_EQ(length, entered.stored) << entered.text;
    EXPECT_EQ(updates.count(), entered.updates) << entered.text;
  }
}

// The shell's display colours are plain RGB: their boxes offer no inherited entries, answer
// in RGB and write the colour the user picks.
TEST_F(PropertiesPanelTest, ShellDisplayColorBoxesAnswerInRgb)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId shell = scene.geometries[3];
  using Read = std::function<HxSkRGBColor(const HxSkShellData&)>;
  // Each row is paired with the way to read its colour, as the getters return other values along
  // with it.
  const std::pair<const char*, Read> rows[] = {
      {"Normals color:",
       [](const HxSkShellData& s) {
         double length = 0;
         HxSkRGBColor color;
         s.getShowNormals(length, color);
         return color;
       }},
      {"Sharp edges color:",
       [](const HxSkShellData& s) {
         std::uint8_t lineweight = 0;
         HxSkRGBColor color;
         s.getShowSharpEdges(lineweight, color);
         return color;
       }},
      {"Color for override:",
       [](const HxSkShellData& s) {
         bool on = false;
         return s.getVertexColorOverride(on);
       }},
  };
  for (const auto& [label, read] : rows) {
    panel->setHxSkObject(shell, kBrowserGeometry);
    auto* box = rowEditor<HxSkUIColorComboBox>(*panel, label);
    ASSERT_NE(box, nullptr) << label;
    // An inherited entry has no meaning for a plain RGB colour, and -1 says that the box does not
    // contain it.
    EXPECT_EQ(box->findText("ByBlock"), -1) << label;
    // The signal exists for two types of colour, and only the RGB one is listened to. A count of 1
    // shows that the box answers in that type.
    QSignalSpy rgb(box, qOverload<const HxSkRGBColorDef&>(&HxSkUIColorComboBox::colorChanged));
    // The entry is looked up by its name, since its position in the list may change.
    emit box->activated(box->findText("Magenta"));
    EXPECT_EQ(rgb.count(), 1) << label;
    EXPECT_EQ(read(*shell.openAsShell()), (HxSkRGBColor{255, 0, 255})) << label;
  }
}

// The text page mixes slots that compare before they write with one that does not, and the running
// count of signals tells them apart.
TEST_F(PropertiesPanelTest, TextPageShowsItsPlacementDecorationsAndStyle)
{
  const SceneFixture scene(database);
  panel->onDatabaseChanged(database, HxString());
  const HxSkGeometryDataId text = scene.geometries[12];
  text.openAsText(HxSk::kForWrite)->setRotation(1.23456789);
  panel->setHxSkObject(text, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Text:"), "Door 1");
  // Measures keep six significant digits, so 1.23456789 shows as 1.23457.
  EXPECT_EQ(rowText(*panel, "Rotation:"), "1.23457");
  EXPECT_EQ(rowText(*panel, "Text size:"), "0.25");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Alignment mode:")->currentText(), "Left");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Underlined:")->currentText(), "Inherit");
  const QComboBox* noStyle = rowEditor<QComboBox>(*panel, "TextStyle:");
  ASSERT_NE(noStyle, nullptr);
  EXPECT_EQ(noStyle->currentText(), "") << "a text in no style";

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // An empty name is taken as a request for the default style, where other boxes would take the
  // value away.
  panel->textTxtStyle(QString());
  EXPECT_EQ(text.openAsText()->getTextStyle(), scene.textStyle) << "no name takes the default style";
  panel->setHxSkObject(text, kBrowserGeometry);
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "TextStyle:")->currentText(), "Standard");
  panel->textTxtStyle("Standard");
  EXPECT_EQ(updates.count(), 1) << "the style it has";

  // Checking "Non rotatable:" writes even when it changes nothing; a mode writes only a change.
  panel->textNonRotatable(Qt::Unchecked);
  // The flag was off already and still leads to a signal.
  EXPECT_EQ(updates.count(), 2);
  panel->textOverlined(HxSkTextData::kInherit);
  EXPECT_EQ(updates.count(), 2);
  panel->textOverlined(HxSkTextData::kOff);
  EXPECT_EQ(text.openAsText()->getOverlined(), HxSkTextData::kOff);
  EXPECT_EQ(updates.count(), 3);

  QLineEdit field("Door 1");
  HxSkQPushButton apply(QString(), &field);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::textText);
  apply.click();
  EXPECT_EQ(updates.count(), 3) << "the string it has";
  // A letter outside ASCII makes sure that the text is not narrowed on its way into the database
  // and back.
  field.setText(QString::fromUtf8("T\u00fcr 2"));
  apply.click();
  EXPECT_EQ(toQString(text.openAsText()->getString()), QString::fromUtf8("T\u00fcr 2"));
  EXPECT_EQ(updates.count(), 4);
}

// The level of detail may be changed on an otherwise read-only panel. The test moves the slider,
// edits the thresholds, saves the scene and reads it back to see that the level was stored.
TEST_F(PropertiesPanelTest, LevelOfDetailIsTheEditorLeftAndSurvivesASavedStream)
{
  const SceneFixture scene(database);
  const HxSkGeometryDataId plate = scene.geometries[15];
  panel->setHxSkObject(plate, kBrowserGeometry);
  EXPECT_EQ(rowText(*panel, "Number of LODs:"), "2");
  EXPECT_EQ(rowText(*panel, "Number of vertices:"), "400");
  EXPECT_EQ(rowText(*panel, "Number of faces:"), "361");
  EXPECT_FALSE(rowEditor(*panel, "Min pixels threshold:")->isReadOnly());
  EXPECT_FALSE(rowEditor(*panel, "Max pixels threshold:")->isReadOnly());
  EXPECT_TRUE(rowEditor<QCheckBox>(*panel, "Ignore face normals:")->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(qobject_cast<HxSkUIReadOnlyComboBox*>(rowEditor<QComboBox>(*panel, "Automatical LOD select:")));

  QSlider* lod = rowEditor<QSlider>(*panel, "LOD:");
  ASSERT_NE(lod, nullptr);
  // With two reduced levels the slider goes from 0 to 2, and it starts at the top, the full mesh.
  EXPECT_EQ(lod->maximum(), 2);
  EXPECT_EQ(lod->value(), 2);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // Moving the slider alone writes nothing; the level is applied on release. The release is sent
  // by hand, as setValue does not send it.
  lod->setValue(0);
  EXPECT_EQ(updates.count(), 0);
  emit lod->sliderReleased();
  EXPECT_EQ(updates.count(), 1);
  // The coarsest level merges the plate into four corners: one face is left across them.
  EXPECT_EQ(rowText(*panel, "Number of vertices:"), "4");
  EXPECT_EQ(rowText(*panel, "Number of faces:"), "1");

  // The thresholds are written through the page's own apply buttons, whole pixels only.
  const auto thresholds = [&plate] {
    std::uint32_t minimum = 0, maximum = 0;
    plate.openAsProgressiveMesh()->getPixelThresholds(minimum, maximum);
    return std::make_pair(minimum, maximum);
  };
  // Known starting values, set after the slider part, so the page has to be filled again to show
  // them.
  plate.openAsProgressiveMesh(HxSk::kForWrite)->setPixelThresholds(100, 900);
  panel->setHxSkObject(plate, kBrowserGeometry);
  updates.clear();
  // The edits follow one another and each starts from what the last one left. 100 is the present
  // value, 250.7 is cut to 250, -3 is refused, and 4000 changes the upper value alone.
  const struct
  {
    const char* row;
    const char* text;
    std::pair<std::uint32_t, std::uint32_t> expected;
    int updateCount;
  } edits[] = {{"Min pixels threshold:", "100", {100, 900}, 0},
               {"Min pixels threshold:", "250.7", {250, 900}, 1},
               {"Max pixels threshold:", "-3", {250, 900}, 1},
               {"Max pixels threshold:", "4000", {250, 4000}, 2}};
  for (const auto& edit : edits) {
    rowEditor(*panel, edit.row)->setText(edit.text);
    // Uses the button of the page's own row, so the wiring made by the page is tested as well.
    rowEditor<HxSkQPushButton>(*panel, edit.row)->click();
    EXPECT_EQ(thresholds(), edit.expected) << edit.row << " " << edit.text;
    EXPECT_EQ(updates.count(), edit.updateCount) << edit.row << " " << edit.text;
  }

  // The directory is deleted together with its contents when this object leaves the scope.
  QTemporaryDir dir;
  const QString path = dir.filePath("plate.lsf");
  database.openObject()->writeFile(toHxString(path));
  const HxSkDatabaseId reread = hxSkGetFactory().readFile(toHxString(path));
  ASSERT_FALSE(reread.isNull());
  // Makes the test fail if the file holds no progressive mesh, in which case the check inside the
  // loops would not run at all.
  bool found = false;
  for (const HxSkEntityId& entity : reread.openObject()->findModel(HxString(L"Main")).openObject()->getEntities())
    for (const HxSkGeometryDataId& geometry : entity.openObject()->getGeometryDataList())
      if (geometry.getType() == HxSkGeometryData::kProgressiveMesh) {
        EXPECT_EQ(geometry.openAsProgressiveMesh()->getLOD(), 0u);
        found = true;
      }
  EXPECT_TRUE(found);
  // The id read back is const, so a copy that can be changed is passed. The database from the file
  // is not the fixture's and has to be removed here.
  HxSkDatabaseId done = reread;
  hxSkGetFactory().removeDatabase(done);
}

// The button turns the view on show into a camera of the main model. The position is checked by
// calculation, since a perspective camera is moved along its line of sight.
TEST_F(PropertiesPanelTest, ViewPageSavesWhatTheViewShowsAsACameraOfTheMainModel)
{
  database.openObject(HxSk::kForWrite)->createModel(HxString(L"Main"));
  panel->onDatabaseChanged(database, HxString());
  showView(QString(), 0, 0, 0);
  const HxSkGsViewId shown = view->getActiveSkViewId();
  ASSERT_FALSE(shown.isNull());
  ASSERT_FALSE(view->mainModelId().isNull());
  // Position, target, up direction, field width and height, and projection. The view looks from
  // (0, -10, 5) to (1, 2, 0).
  shown.openObject(HxSk::kForWrite)->setView({0, -10, 5}, {1, 2, 0}, {0, 0, 1}, 8, 6, HxSkGsView::kPerspective);
  const auto cameras = [&] {
    std::vector<HxSkEntityId> found;
    for (const HxSkEntityId& entity : view->mainModelId().openObject()->getEntities())
      if (entity.getType() == kHxSkCamera)
        found.push_back(entity);
    return found;
  };
  // The number is compared before and after, so cameras that are already there do not matter.
  const std::size_t before = cameras().size();
  panel->setHxSkObject(shown, kBrowserView);
  QPushButton* save = rowEditor<QPushButton>(*panel, "Save as camera:");
  ASSERT_NE(save, nullptr);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  save->click();
  const std::vector<HxSkEntityId> after = cameras();
  ASSERT_EQ(after.size(), before + 1);
  const auto camera = after.back().openObjectAsCamera();
  // A perspective camera stands at its lens's focal distance from the target, on the line
  // from the target to the view's position.
  const double width = shown.openObject()->fieldWidth(), height = shown.openObject()->fieldHeight();
  // The focal distance for a lens length of 50 grows with the diagonal of the field; for 8 by 6
  // the diagonal is 10 and the distance about 11.9.
  const double focal = 50.0 / 42.0 * std::hypot(width, height);
  // Position minus target is (-1, -12, 5). Its length is the root of 1 + 144 + 25 = 170, so this
  // is the unit vector from the target towards the viewer.
  const HxGeVector3d towards = HxGeVector3d(-1, -12, 5) * (1.0 / std::sqrt(170.0));
  EXPECT_TRUE(camera->getPosition().isEqualTo(HxGePoint3d(1, 2, 0) + towards * focal))
      << camera->getPosition().x << " " << camera->getPosition().y << " " << camera->getPosition().z;
  EXPECT_EQ(camera->getTarget(), HxGePoint3d(1, 2, 0));
  EXPECT_TRUE(camera->isPerspective());
  EXPECT_EQ(camera->getFieldWidth(), width);
  EXPECT_EQ(camera->getFieldHeight(), height);
  EXPECT_EQ(updates.count(), 0);
  // A parallel camera keeps the view's position.
  shown.openObject(HxSk::kForWrite)->setProjection(HxSkGsView::kParallel);
  save->click();
  // Compared exactly, because here the position is taken over and not calculated.
  EXPECT_EQ(cameras().back().openObjectAsCamera()->getPosition(), HxGePoint3d(0, -10, 5));

  // Without a view widget there is no main model to keep a camera in.
  panel->setActiveView(nullptr);
  panel->setHxSkObject(shown, kBrowserView);
  EXPECT_EQ(findRow(*panel, "Save as camera:"), nullptr);
}

// Covers rows of the view page that are chosen by name or entered as numbers, all with the rule
// that an equal value is skipped.
TEST_F(PropertiesPanelTest, ViewPageWritesLensLengthAndLineweightModeAndScale)
{
  const SceneFixture scene(database);
  panel->setHxSkObject(scene.view, kBrowserView);
  const QStringList rows = labels(*panel);
  const int perspective = rows.indexOf("Is perspective:");
  ASSERT_GE(perspective, 0);
  // The four rows are expected next to each other, whatever comes before them on the page.
  EXPECT_EQ(rows.mid(perspective, 4),
            QStringList({"Is perspective:", "Lens length:", "Lineweight mode:", "Lineweight scale:"}));
  EXPECT_EQ(rowText(*panel, "Lens length:"), "50");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Lineweight mode:")->currentText(), "DeviceFixed");
  EXPECT_EQ(rowText(*panel, "Lineweight scale:"), "1");

  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  panel->viewLineweightMode("DeviceFixed");
  EXPECT_EQ(updates.count(), 0) << "the mode it has";
  panel->viewLineweightMode("WorldFixed");
  EXPECT_EQ(scene.view.openObject()->getLineweightMode(), HxSkGsView::kWorldFixed);
  // A text that is no mode name is taken as "Indexed", which is a change from "WorldFixed" and
  // therefore counts as a write.
  panel->viewLineweightMode("anything else");
  EXPECT_EQ(scene.view.openObject()->getLineweightMode(), HxSkGsView::kIndexed);
  EXPECT_EQ(updates.count(), 2);

  // Applied values are written when they change only.
  QLineEdit field("35");
  HxSkQPushButton apply(QString(), &field);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::viewLensLenght);
  apply.click();
  apply.click();
  EXPECT_EQ(scene.view.openObject()->getLensLength(), 35.0);
  // Frees the button from the lens slot before it is wired to the next one.
  QObject::disconnect(&apply, &QPushButton::clicked, nullptr, nullptr);
  QObject::connect(&apply, &QPushButton::clicked, panel.get(), &HxSkUILumisteObjectProperties::viewLineweightScale);
  field.setText("2.5");
  apply.click();
  EXPECT_EQ(scene.view.openObject()->getLineweightScale(), 2.5);
  // Two modes, one lens length and one scale; the second click with 35 added nothing.
  EXPECT_EQ(updates.count(), 4);

  panel->setHxSkObject(scene.view, kBrowserView);
  EXPECT_EQ(rowText(*panel, "Lens length:"), "35");
  EXPECT_EQ(rowEditor<QComboBox>(*panel, "Lineweight mode:")->currentText(), "Indexed");
}

// Entering what the camera already has writes nothing and asks for no repaint; a new value
// is written once.
TEST_F(PropertiesPanelTest, CameraPageWritesOnlyChangedValues)
{
  // For each value the present one is entered first and must be skipped, then a new one must be
  // written once. Single numbers are carried in the x of a vector, so that all cases have one
  // form.
  const SceneFixture scene(database);
  panel->setHxSkObject(scene.camera, kBrowserEntity);
  const auto camera = [&] { return scene.camera.openObjectAsCamera(); };
  // 17 significant digits are enough for a double to come back exactly, so entering the present
  // value cannot differ through rounding.
  const auto text = [](double v) { return QString::number(v, 'g', 17); };
  struct Case
  {
    const char* name;
    void (HxSkUILumisteObjectProperties::*slot)();
    std::function<HxGeVector3d()> present;
    HxGeVector3d entered;
    std::function<bool()> written;
  };
  // The direction is stored through the target, which has to end up at the position plus the
  // entered vector. The glyph size is cut to whole pixels, so 7.9 is stored as 7.
  const Case cases[] = {
      {"direction",
       &HxSkUILumisteObjectProperties::cameraDirection,
       [&] { return camera()->getDirection(); },
       {1, 0, 0},
       [&] { return camera()->getTarget().isEqualTo(camera()->getPosition() + HxGeVector3d(1, 0, 0)); }},
      {"position",
       &HxSkUILumisteObjectProperties::cameraPosition,
       [&] { return camera()->getPosition().asVector(); },
       {3, 2, 1},
       [&] { return camera()->getPosition() == HxGePoint3d(3, 2, 1); }},
      {"up vector",
       &HxSkUILumisteObjectProperties::cameraUpVector,
       [&] { return camera()->getUpVector(); },
       {0, 0, 1},
       [&] { return camera()->getUpVector().isEqualTo(HxGeVector3d(0, 0, 1)); }},
      {"field width",
       &HxSkUILumisteObjectProperties::cameraFWidth,
       [&] { return HxGeVector3d(camera()->getFieldWidth(), 0, 0); },
       {12.5, 0, 0},
       [&] { return camera()->getFieldWidth() == 12.5; }},
      {"glyph size",
       &HxSkUILumisteObjectProperties::cameraGlyphSize,
       [&] { return HxGeVector3d(camera()->getGlyphSize(), 0, 0); },
       {7.9, 0, 0},
       [&] { return camera()->getGlyphSize() == 7u; }},
  };
  for (const Case& c : cases) {
    QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
    QLineEdit x, y, z;
    HxSkQPushButton apply(QString(), &x, &y, &z);
    QObject::connect(&apply, &QPushButton::clicked, panel.get(), c.slot);
    // Read before anything is entered, for use both as the text and in the comparisons.
    const HxGeVector3d present = c.present();
    x.setText(text(present.x));
    y.setText(text(present.y));
    z.setText(text(present.z));
    apply.click();
    EXPECT_EQ(updates.count(), 0) << c.name << ": the present value";
    EXPECT_TRUE(c.present() == present) << c.name;
    // If the new value happens to be the present one, nothing would be written, so there is no
    // second part to check.
    if (c.entered == present)
      continue;
    x.setText(text(c.entered.x));
    y.setText(text(c.entered.y));
    z.setText(text(c.entered.z));
    apply.click();
    EXPECT_EQ(updates.count(), 1) << c.name;
    EXPECT_TRUE(c.written()) << c.name;
  }
}

// The button's text depends on the view and on the camera assigned to it, and it has to change by
// itself after each click.
TEST_F(PropertiesPanelTest, CameraButtonTellsWhatAClickDoes)
{
  const SceneFixture scene(database);
  panel->setHxSkObject(scene.camera, kBrowserEntity);
  const auto button = [&] {
    // Looks for the three texts in turn. "none" keeps the comparison valid when no such button is
    // found.
    return findButton<QPushButton>(panel.get(), "No active view")         ? "No active view"
           : findButton<QPushButton>(panel.get(), "Assign active view")   ? "Assign active view"
           : findButton<QPushButton>(panel.get(), "Unassign active view") ? "Unassign active view"
                                                                          : "none";
  };
  // No view has been given to the panel at this point.
  EXPECT_STREQ(button(), "No active view");

  showView(QString(), 0, 0, 0);
  const HxSkGsViewId active = view->getActiveSkViewId();
  ASSERT_FALSE(active.isNull());
  // Filled again, because the panel got its view after the page was built.
  panel->setHxSkObject(scene.camera, kBrowserEntity);
  QSignalSpy updates(panel.get(), &HxSkUILumisteObjectProperties::updateViewer);
  // The numbers add up: assigning a camera asks for a repaint and taking it off does not, which is
  // why the second step stays at 1.
  const std::tuple<const char*, bool, int> clicks[] = {
      {"Assign active view", true, 1}, {"Unassign active view", false, 1}, {"Assign active view", true, 2}};
  for (const auto& [before, assigned, signalCount] : clicks) {
    // The button is looked up afresh in each round by its present text, and the page is not filled
    // in between by the test.
    ASSERT_STREQ(button(), before);
    findButton<QPushButton>(panel.get(), before)->click();
    EXPECT_EQ(active.openObject()->getAssignedCamera() == scene.camera, assigned) << before;
    EXPECT_EQ(updates.count(), signalCount) << before;
  }
  EXPECT_STREQ(button(), "Unassign active view");
}

// The pages for one face or one vertex, including indices beyond the geometry, which a shell and a
// mesh treat differently.
TEST_F(PropertiesPanelTest, FaceAndVertexPagesOfShellsMeshesAndPointClouds)
{
  HxSkGeometryDataId shell, mesh, cloud;
  {
    auto e =
        database.openObject(HxSk::kForWrite)->createModel(HxString(L"M")).openObject(HxSk::kForWrite)->appendEntity();
    auto entity = e.openObject(HxSk::kForWrite);
    const std::vector<HxGePoint3d> square = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    shell = entity->appendShell(square, {3, 0, 1, 2, 3, 1, 3, 2});
    std::vector<HxGePoint3d> grid;
    // Twelve points in four rows of three, each with its column as x and its row as y. The mesh
    // over them has 3 * 2 = 6 faces.
    for (int i = 0; i < 12; ++i)
      grid.emplace_back(i % 3, i / 3, 0);
    mesh = entity->appendMesh(4, 3, grid);
    cloud = entity->appendPointCloud(square, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
  }
  struct Case
  {
    const char* name;
    HxSkGeometryDataId geometry;
    std::uint32_t face;
    std::vector<HxGePoint3d> corners;
  };
  // Mesh faces are counted along the rows, two in each, so face 4 is the first one of the third
  // row, with points at y = 2 and y = 3. A shell face past the last gives no corners and no error.
  const Case faces[] = {
      {"shell face 0", shell, 0, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
      {"shell face past the last", shell, 7, {}},
      {"mesh face 4", mesh, 4, {{0, 2, 0}, {1, 2, 0}, {0, 3, 0}, {1, 3, 0}}},
  };
  for (const Case& c : faces) {
    panel->setHxSkObject(c.geometry, kBrowserFace, c.face);
    EXPECT_TRUE(panel->lastError().isEmpty()) << c.name;
    EXPECT_EQ(panel->vertexList(), c.corners) << c.name;
    EXPECT_EQ(rowText(*panel, "Number of vertices:"), QString::number(c.corners.size())) << c.name;
    // The number of the face is used for the page but is not kept among the selected indices.
    EXPECT_TRUE(panel->subEntityIndices().empty()) << c.name;
  }
  EXPECT_EQ(rowText(*panel, "Z:"), "0") << "a face without a normal of its own";
  // One normal for each of the six faces, pointing down, so the page must now show -1 where it
  // showed 0.
  mesh.openAsMesh(HxSk::kForWrite)->setFaceNormals(std::vector<HxGeVector3d>(6, HxGeVector3d(0, 0, -1)));
  panel->setHxSkObject(mesh, kBrowserFace, 4);
  EXPECT_EQ(rowText(*panel, "Z:"), "-1") << "the normal the face keeps";

  // A corner outside the mesh is an invalid index, stopped at the panel.
  panel->setHxSkObject(mesh, kBrowserFace, 8);
  EXPECT_FALSE(panel->lastError().isEmpty());
  EXPECT_NE(findRow(*panel, "Face info"), nullptr);

  panel->setHxSkObject(cloud, kBrowserVertex, 2);
  EXPECT_EQ(labels(*panel).mid(0, 3), QStringList({"Vertex info", "Index:", "Position:"}));
  // The point with index 2 is (0, 1, 0).
  EXPECT_EQ(rowText(*panel, "Y:"), "1");
  EXPECT_NE(findRow(*panel, "Color:"), nullptr);
  EXPECT_EQ(findRow(*panel, "Mapping coordinates"), nullptr);
}

namespace {

// Opens the next list dialog through `open`, runs the edit in it and presses its OK; false
// when no dialog came up.
bool editInNextDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& edit)
{
  // Unlike the single queued call used elsewhere, this repeats until a dialog is there, so it also
  // works when the dialog takes some time to open.
  bool ran = false;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // The timer goes on firing while the edit runs or the dialog closes. The flag makes sure that
    // the edit is done once.
    if (!dialog || ran)
      return;
    ran = true;
    edit(*dialog);
    dialog->accept();
  });
  timer.start(10);
  // Blocks while a dialog is open. If none comes up it returns straight away, and the flag is
  // still false.
  open();
  return ran;
}

// The editor of the dialog's row for the entry at the index.
template <class Widget>
Widget* entryEditor(QDialog& dialog, unsigned index)
{
  // A property that was not set converts to 0, so without the validity test any widget would pass
  // as the editor of entry 0.
  for (Widget* widget : dialog.findChildren<Widget*>())
    if (widget->property("index").isValid() && widget->property("index").toUInt() == index)
      return widget;
  return nullptr;
}

// Clicks an apply button standing for the entry, with the texts in its fields, wired to the slot.
void applyEntry(HxSkUILumisteObjectProperties& panel, void (HxSkUILumisteObjectProperties::*slot)(), unsigned index,
                const QStringList& texts)
{
  // value() gives an empty text for a position beyond the list, so fewer than three texts can be
  // passed.
  QLineEdit x(texts.value(0)), y(texts.value(1)), z(texts.value(2));
  // Fields that have no text are left out of the button, which then has as many fields as the
  // entry has numbers.
  HxSkQPushButton apply(QString(), &x, texts.size() > 1 ? &y : nullptr, texts.size() > 2 ? &z : nullptr);
  // The slot reads from this property which entry of the list is meant.
  apply.setProperty("index", index);
  QObject::connect(&apply, &QPushButton::clicked, &panel, slot);
  apply.click();
}

} // namespace

// Every array viewer of a shell keeps what its editors send and writes the list back on OK;
// the read-only panel makes its editors locked, so the test sends what they would.
TEST_F(PropertiesPanelTest, ArrayViewersWriteTheirEditedListsBackToTheShell)
{
  // Covers the viewers in one table: press the row's button, change one entry in the dialog,
  // accept, and compare the whole list, so that a change to a neighbouring entry is noticed too.
  HxSkGeometryDataId id;
  HxSkLayerId glass;
  HxSkLinetypeId fence;
  HxSkMaterialId steel;
  {
    const auto db = database.openObject(HxSk::kForWrite);
    glass = db->createLayer(HxString(L"Glass"));
    fence = db->createLinetype(HxString(L"Fence"));
    steel = db->createMaterial(HxString(L"Steel"));
    const auto entity =
        db->createModel(HxString(L"Model")).openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
    id = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {3, 0, 1, 2, 3, 1, 3, 2});
    const auto shell = id.openAsShell(HxSk::kForWrite);
    // A list may name a layer for some edges and leave others null; the null ones have to stay
    // null when another entry is edited.
    shell->setEdgeLayers({glass, {}, {}});
    shell->setEdgeLinetypes({{}, fence});
    shell->setEdgeVisibilities({1, 1});
    shell->setFaceNormals({{0, 0, 1}, {0, 0, 1}});
    HxSkMapperDef box;
    box.setProjection(HxSkMapperDef::kBox);
    shell->setFaceMappers({box, box});
    shell->setFaceMaterials({steel, {}});
    // The -1.0 stands beside a real value, and the edit of the other entry must bring it back
    // unchanged.
    shell->setFaceTransparencies({-1.0, 0.25});
    shell->setVertexColors({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}});
    shell->setMapperCoordinates({{0, 0}, {1, 0}});
  }
  panel->onDatabaseChanged(database, HxString());
  panel->setHxSkObject(id, kBrowserGeometry);
  const auto shell = [&] { return id.openAsShell(); };
  using P = HxSkUILumisteObjectProperties;
  // Calls the signal by its name, as if the user had chosen the text. The box is checked first,
  // since entryEditor may give null.
  const auto activate = [](QComboBox* box, const QString& text) {
    ASSERT_NE(box, nullptr);
    QMetaObject::invokeMethod(box, "textActivated", Q_ARG(QString, text));
  };

  struct Case
  {
    const char* button;
    std::function<void(QDialog&)> edit;
    std::function<bool()> written;
  };
  // The order matters little here, as each case has a list of its own. Entries that are refused
  // inside a dialog, such as a transparency of 1.5, are left as they were while the rest of the
  // list is written.
  const Case cases[] = {
      {"Edge layers", [&](QDialog& d) { activate(entryEditor<QComboBox>(d, 2), "Glass"); },
       [&] {
         // Entry 2 was null and becomes the glass layer; 0 and 1 are as before.
         return shell()->getEdgeLayers() == std::vector<HxSkLayerId>{glass, {}, glass};
       }},
      {"Edge linetypes",
       [&](QDialog& d) {
         activate(entryEditor<QComboBox>(d, 0), "Fence");
         activate(entryEditor<QComboBox>(d, 1), "ByLayer"); // an edge cannot hold it: kept
       },
       [&] {
         return shell()->getEdgeLinetypes() == std::vector<HxSkLinetypeId>{fence, fence};
       }},
      {"Edge visibilities", [&](QDialog& d) { emit entryEditor<QCheckBox>(d, 1)->stateChanged(Qt::Unchecked); },
       [&] {
         // Unticking an edge stores 2, the number for invisible, and leaves the other at 1.
         return shell()->getEdgeVisibilities() == std::vector<int>{1, 2};
       }},
      {"Faces normals",
       [&](QDialog&) {
         applyEntry(*panel, &P::writeVector, 1, {"1", "0", "0"});
       },
       [&] {
         return shell()->getFaceNormals() == std::vector<HxGeVector3d>{{0, 0, 1}, {1, 0, 0}};
       }},
      {"Faces mappers",
       [&](QDialog& d) {
         ASSERT_NE(entryEditor<QComboBox>(d, 0), nullptr);
         // Choosing position 0 in the box turns the mapper into the default kind.
         QMetaObject::invokeMethod(entryEditor<QComboBox>(d, 0), "activated", Q_ARG(int, 0));
       },
       [&] {
         const std::vector<HxSkMapperDef> mappers = shell()->getFaceMappers();
         return mappers.size() == 2 && mappers[0].getType() == HxSkMapperDef::kDefault &&
                mappers[1].projection() == HxSkMapperDef::kBox;
       }},
      {"Faces materials", [&](QDialog& d) { activate(entryEditor<QComboBox>(d, 1), "Steel"); },
       [&] {
         return shell()->getFaceMaterials() == std::vector<HxSkMaterialId>{steel, steel};
       }},
      {"Faces transparencies",
       [&](QDialog&) {
         applyEntry(*panel, &P::writeDefTransparency, 0, {"1.5"}); // above 1: refused
         applyEntry(*panel, &P::writeDefTransparency, 1, {"0.5"});
       },
       [&] {
         return shell()->getFaceTransparencies() == std::vector<double>{-1.0, 0.5};
       }},
      {"Vertices colors",
       [&](QDialog& d) { emit entryEditor<HxSkUIColorComboBox>(d, 3)->colorChanged(HxSkRGBColorDef(90, 80, 70)); },
       [&] {
         const std::vector<HxSkRGBColor> colors = shell()->getVertexColors();
         // The first colour is checked beside the changed last one, to see that the list was not
         // shifted.
         return colors.size() == 4 && colors[0] == HxSkRGBColor{1, 2, 3} && colors[3] == HxSkRGBColor{90, 80, 70};
       }},
      {"Mapper coordinates",
       [&](QDialog&) {
         applyEntry(*panel, &P::writePoint2d, 1, {"0.5", "0.25"});
       },
       [&] {
         return shell()->getMapperCoordinates() == std::vector<HxGePoint2d>{{0, 0}, {0.5, 0.25}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    auto* button = rowEditor<QPushButton>(*panel, c.button);
    ASSERT_NE(button, nullptr);
    // The dialog has been accepted when this returns, so the shell can be read at once.
    EXPECT_TRUE(editInNextDialog([&] { button->click(); }, c.edit));
    EXPECT_TRUE(c.written());
    EXPECT_TRUE(panel->lastError().isEmpty()) << panel->lastError().toStdString();
  }

  // A viewer closed without a change writes nothing back.
  const std::vector<HxSkLayerId> layers = shell()->getEdgeLayers();
  EXPECT_TRUE(editInNextDialog([&] { rowEditor<QPushButton>(*panel, "Edge layers")->click(); }, [](QDialog&) {}));
  EXPECT_EQ(shell()->getEdgeLayers(), layers);

  // A face entry applies at once; one the shell refuses is reported and changes nothing.
  {
    ModalCloser closer;
    rowEditor<QPushButton>(*panel, "Faces")->click();
  }
  // The list is loaded by pressing "Faces": two triangles with their leading counts make eight
  // entries.
  ASSERT_EQ(panel->faceList().size(), 8u);
  // The index is into the flat list with its counts, so 3 is the last corner of the first
  // triangle, which changes from point 2 to point 3.
  applyEntry(*panel, &P::setFace, 3, {"3"});
  EXPECT_EQ(shell()->getFaces(), (std::vector<std::int32_t>{3, 0, 1, 3, 3, 1, 3, 2}));
  {
    ModalCloser closer;
    // Entry 1 is a corner, and the shell has only the points 0 to 3, so 99 cannot be accepted.
    applyEntry(*panel, &P::setFace, 1, {"99"});
    EXPECT_EQ(closer.texts().size(), 1);
  }
  EXPECT_FALSE(panel->lastError().isEmpty());
  EXPECT_EQ(shell()->getFaces(), (std::vector<std::int32_t>{3, 0, 1, 3, 3, 1, 3, 2}));
  // The panel's copy must fall back together with the shell's, or the next edit would send the
  // refused value again.
  EXPECT_EQ(panel->faceList(), shell()->getFaces());
}

// The shell page reads the shell's own vertex colours: the row shows when it sets them.
TEST_F(PropertiesPanelTest, ShellPageKeepsTheVertexColorsItReads)
{
  // Looks at the same shell before and after it gets vertex colours, since the list in the panel
  // is filled in both cases.
  HxSkGeometryDataId id;
  {
    const auto entity = database.openObject(HxSk::kForWrite)
                            ->createModel(HxString(L"Model"))
                            .openObject(HxSk::kForWrite)
                            ->appendEntity()
                            .openObject(HxSk::kForWrite);
    id = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {3, 0, 1, 2});
  }
  panel->setHxSkObject(id, kBrowserGeometry);
  EXPECT_EQ(findRow(*panel, "Vertices colors"), nullptr) << "none set: left out of the read-only panel";
  // Three default-made colours, one for each point, although the shell itself has none.
  EXPECT_EQ(panel->vertexColors(), std::vector<HxSkRGBColor>(3)) << "one default colour per vertex";
  id.openAsShell(HxSk::kForWrite)->setVertexColors({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // The colours were set on the geometry directly, so the page is filled again to read them.
  panel->setHxSkObject(id, kBrowserGeometry);
  EXPECT_NE(findRow(*panel, "Vertices colors"), nullptr);
  EXPECT_EQ(panel->vertexColors(), (std::vector<HxSkRGBColor>{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
}
