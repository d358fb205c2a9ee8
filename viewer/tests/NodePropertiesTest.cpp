/*
 * Fills the viewer's property panels from nodes, geometries, selections and databases built in
 * code, or from one imported IFC sample, and compares the resulting tree with the expected
 * captions, row order and displayed values. The helpers at the top read a panel the way a user
 * would: a section is a top-level item, a row is its child, and the value sits in a widget placed
 * in column 1. Tests that need a database initialize the library first, keep panels and opened
 * objects in an inner block, and remove the database and uninitialize after that block has ended.
 * Dialogs are modal, so the tests queue a timer before the click that opens one, and the timer
 * reads the dialog and closes it.
 */
#include "ViewerTestSupport.h"

#include "controls/HxSkUIObjectNativeProperties.h"
#include "controls/HxSkUIPropertyDefControls.h"
#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkPolylineData.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/params/HxSkIfcImportParams.h"
#include "pxm/PropertyInfo.h"
#include "view/HxSkUIBaseView.h"

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

// Returns the captions in tree order, so one comparison checks both which sections exist and how
// they are sorted.
QStringList topLevelTexts(const QTreeWidget* tree)
{
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    texts << tree->topLevelItem(i)->text(0);
  return texts;
}

// Lists direct children only. The item is dereferenced at once, so callers pass a section they
// know to exist.
QStringList childTexts(const QTreeWidgetItem* item)
{
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i)
    texts << item->child(i)->text(0);
  return texts;
}

// The match is exact and case-sensitive: "General" and "general" are two different sections. The
// result is null when there is no such section.
QTreeWidgetItem* section(const QTreeWidget* tree, const QString& name)
{
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    if (tree->topLevelItem(i)->text(0) == name)
      return tree->topLevelItem(i);
  return nullptr;
}

// The text shown beside the row of that name in the section.
QString rowText(const QTreeWidget* tree, const QString& sectionName, const QString& row)
{
  // A missing section does not stop the lookup: the loop condition tests the pointer, so the call
  // falls through to "(none)".
  QTreeWidgetItem* s = section(tree, sectionName);
  for (int i = 0; s && i < s->childCount(); ++i)
    if (s->child(i)->text(0) == row) {
      // Column 1 holds a container widget, so the edit is searched for among its descendants. With
      // several edits the first one found counts: a point (1, 2, 3) reads as "1", its x.
      auto* edit = tree->itemWidget(s->child(i), 1)->findChild<QLineEdit*>();
      // A row that exists but shows its value by a button or check box gives "(no edit)", which
      // keeps it distinct from the "(none)" of an absent row.
      return edit ? edit->text() : QStringLiteral("(no edit)");
    }
  return QStringLiteral("(none)");
}

// Builds a property without unit or children; tests that need either set them on the returned
// copy.
PropertyInfo property(const wchar_t* section, const wchar_t* name, HxRxPropertyVariant value, float weight)
{
  PropertyInfo p;
  p.sectionName = section;
  p.name = name;
  p.value = value;
  p.weight = weight;
  return p;
}

using NodePropertiesTest = ViewerTest;

// Follows the whole path from import to display: the explorer's selection signal drives the panel,
// and the panel is never given a node directly.
TEST_F(NodePropertiesTest, IfcElementShowsItsSceneEntityAndItsPropertySets)
{
  hxSkInitialize();
  HxSkIfcImportParams params;
  // Both options have to be set before importFile receives the parameters. The explorer is filled
  // from the resulting node tree, and the panel expects property sets such as Pset_WallCommon on
  // its nodes.
  params.setNeedPXMTree(true);
  params.setNeedCollectPropertiesInPXM(true);
  HxSkDatabaseId database = hxSkGetFactory().importFile(
      HFN_SAMPLES_DIR L"/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc", &params);
  ASSERT_FALSE(database.isNull());
  {
    // The view, explorer and panel live in this inner block so that they are destroyed before the
    // database they show is removed.
    HxSkUIBaseView view(database, HxSkGsDeviceId());
    view.setupDevice();
    HxSkUIPXMObjectTreeExplorer explorer;
    explorer.setActiveView(&view);
    HxSkUIPXMNodesProperties panel;
    panel.setActiveView(&view);
    // The connection is made before fill(), because filling already chooses the file node and the
    // panel must hear of that. Signal and slot are both picked by qOverload with the same argument
    // pair, as setHxSkObject also accepts other kinds of object.
    QObject::connect(
        &explorer,
        qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg),
        &panel, qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(&HxSkUIPXMNodesProperties::setHxSkObject));
    ASSERT_TRUE(explorer.fill(database));
    EXPECT_TRUE(topLevelTexts(panel.tree()).startsWith("File")) << "the file node was chosen first";
    EXPECT_EQ(rowText(panel.tree(), "File", "Total"), "0 s");

    QTreeWidgetItem* item = explorer.rootItem();
    // Walks down one level per caption, from the project to the wall. Each item is expanded before
    // its children are read, and a prefix is enough for a match.
    for (const char* caption :
         {"IfcProject Default Project", "IfcSite Default Site", "IfcBuilding Default Building",
          "IfcBuildingStorey Default Building Storey", "IfcWallStandardCase Wall for Test Example"}) {
      item->setExpanded(true);
      QTreeWidgetItem* next = nullptr;
      // The search ends at the first child that fits, so a later sibling with the same prefix does
      // not replace it.
      for (int i = 0; i < item->childCount() && !next; ++i)
        if (item->child(i)->text(0).startsWith(caption))
          next = item->child(i);
      ASSERT_NE(next, nullptr) << caption;
      item = next;
    }
    // Making the wall current emits the connected signal, so the panel is already refilled when
    // the next line reads its tree.
    explorer.setCurrentItem(item);
    EXPECT_EQ(topLevelTexts(panel.tree()),
              (QStringList{"Lumiste properties", "General", "Material", "Pset_WallCommon"}));
    // The class name comes from the node's "General" section, while the scene entity's own
    // settings are in "Lumiste properties"; finding both shows that the two sources are merged in
    // one tree.
    EXPECT_EQ(rowText(panel.tree(), "General", "ClassName"), "IfcWallStandardCase");
    EXPECT_EQ(rowText(panel.tree(), "Material", "Name"), "Name of the material used for the wall");
    QTreeWidgetItem* isExternal = section(panel.tree(), "Pset_WallCommon");
    ASSERT_NE(isExternal, nullptr);
    QTreeWidgetItem* scene = section(panel.tree(), "Lumiste properties");
    ASSERT_NE(scene, nullptr);
    // The number of scene rows depends on what the sample sets for the wall, so at least one is
    // asked for instead of an exact list.
    EXPECT_GE(scene->childCount(), 1);
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// The properties are added in an unhelpful order on purpose: "Alpha" comes before "General", and
// weight 2 before weight 1. The panel has to sort both levels itself.
TEST_F(NodePropertiesTest, SectionsPutGeneralFirstAndOrderRowsByWeight)
{
  auto node = std::make_shared<HxRxModelTreeBaseNode>(L"node", HxRxModelTreeBaseNode::kEntity);
  node->addProperty(property(L"Alpha", L"a", HxRxPropertyVariant(std::int64_t(1)), 0.0f));
  node->addProperty(property(L"General", L"second", HxRxPropertyVariant(2.5), 2.0f));
  node->addProperty(property(L"General", L"first", HxRxPropertyVariant(true), 1.0f));
  // Differs from "General" in case alone. It becomes a section of its own and does not share the
  // first place.
  node->addProperty(property(L"general", L"lower", HxRxPropertyVariant(HxString(L"x")), 0.0f));
  // A property without a section name has no place in the tree, so neither a blank section nor the
  // row "hidden" may appear.
  node->addProperty(property(L"", L"hidden", HxRxPropertyVariant(HxString(L"y")), 0.0f));
  node->addProperty(property(L"Alpha", L"nothing", HxRxPropertyVariant(), 0.0f));
  HxSkUIPXMNodesProperties panel;
  panel.setHxSkObject(node, kBrowserModelTreeNode);
  EXPECT_EQ(topLevelTexts(panel.tree()), (QStringList{"General", "Alpha", "general"}));
  QTreeWidgetItem* general = section(panel.tree(), "General");
  ASSERT_EQ(general->childCount(), 2);
  EXPECT_EQ(general->child(0)->text(0), "first");
  // A boolean is shown by a check box, which rowText would report as "(no edit)", so the box is
  // looked up here.
  EXPECT_TRUE(panel.tree()->itemWidget(general->child(0), 1)->findChild<QCheckBox*>()->isChecked());
  EXPECT_EQ(rowText(panel.tree(), "General", "second"), "2.5");
  EXPECT_EQ(section(panel.tree(), "Alpha")->childCount(), 1) << "a property without value or children is left out";
}

// Properties a node lists from shared blocks show as if they were its own, in the order
// they were added: rows of one weight keep that order.
TEST_F(NodePropertiesTest, SharedBlocksShowInTheOrderTheyWereAdded)
{
  // Two sections alternate and all weights are 0, so the insertion order is the sole thing that
  // can order the rows within a section.
  const std::vector<PropertyInfo> all = {
      property(L"Set", L"from a block", HxRxPropertyVariant(std::int64_t(1)), 0.0f),
      property(L"Set", L"own", HxRxPropertyVariant(std::int64_t(2)), 0.0f),
      property(L"Set", L"second block", HxRxPropertyVariant(std::int64_t(3)), 0.0f),
      property(L"Other", L"also second", HxRxPropertyVariant(std::int64_t(4)), 0.0f),
      property(L"Set", L"own again", HxRxPropertyVariant(std::int64_t(5)), 0.0f),
      property(L"Other", L"last block", HxRxPropertyVariant(std::int64_t(6)), 0.0f),
  };
  // Copies the half-open range from first to first + count into a new constant vector: block(2, 2)
  // holds the entries 2 and 3.
  const auto block = [&](std::size_t first, std::size_t count) {
    return std::make_shared<const std::vector<PropertyInfo>>(all.begin() + first, all.begin() + first + count);
  };
  // The reference node gets the same six properties one at a time; the node with blocks must look
  // exactly like it.
  auto own = std::make_shared<HxRxModelTreeBaseNode>(L"own", HxRxModelTreeBaseNode::kEntity);
  for (const PropertyInfo& p : all)
    own->addProperty(p);
  auto shared = std::make_shared<HxRxModelTreeBaseNode>(L"shared", HxRxModelTreeBaseNode::kEntity);
  // The calls cover the list as 0, then 1, then nothing, then 2 and 3, then 4, then 5. Blocks and
  // single properties thus interleave, and the empty block in the middle must neither add an entry
  // nor end the iteration early.
  shared->addProperties(block(0, 1));
  shared->addProperty(all[1]);
  shared->addProperties(std::make_shared<const std::vector<PropertyInfo>>());
  shared->addProperties(block(2, 2));
  shared->addProperty(all[4]);
  shared->addProperties(block(5, 1));
  ASSERT_EQ(shared->properties().size(), all.size());
  std::size_t i = 0;
  // properties() has to run across the block borders as one sequence, so the running index into
  // the source list must match at each step.
  for (const PropertyInfo& p : shared->properties())
    EXPECT_EQ(p.name, all[i++].name) << i;
  // Catches an iteration that stops early although size() reports the full count.
  EXPECT_EQ(i, all.size());
  // Uses a fresh panel per node, so nothing from the previous fill can leak into the result.
  // Section captions come first in the list, followed by the rows of each section in turn.
  const auto shown = [](const HxRxModelTreeBaseNodePtr& node) {
    HxSkUIPXMNodesProperties panel;
    panel.setHxSkObject(node, kBrowserModelTreeNode);
    QStringList texts = topLevelTexts(panel.tree());
    for (int s = 0; s < panel.tree()->topLevelItemCount(); ++s)
      texts << childTexts(panel.tree()->topLevelItem(s));
    return texts;
  };
  EXPECT_EQ(shown(shared), shown(own));
  // "Other" comes before "Set" although "Set" was added first: sections are sorted, while rows of
  // equal weight stay as added.
  EXPECT_EQ(shown(own), (QStringList{"Other", "Set", "also second", "last block", "from a block", "own", "second block",
                                     "own again"}));
}

TEST_F(NodePropertiesTest, MeasuresReadWithTheirUnits)
{
  auto node = std::make_shared<HxRxModelTreeBaseNode>(L"node", HxRxModelTreeBaseNode::kEntity);
  const struct
  {
    const wchar_t* name;
    HxRxPropertyVariant value;
    const wchar_t* unit;
    const char* shown;
  } cases[] = {{L"Width", HxRxPropertyVariant(2400.0), L"mm", "2400 mm"},
               {L"Area", HxRxPropertyVariant(12.5), L"m\u00b2", "12.5 m\u00b2"},
               {L"Count", HxRxPropertyVariant(std::int64_t(3)), L"", "3"},
               {L"Label", HxRxPropertyVariant(HxString(L"x")), L"", "x"}};
  float weight = 0.0f;
  // The weights 0, 1, 2 and 3 keep the rows in the order of the table.
  for (const auto& c : cases) {
    PropertyInfo p = property(L"Qto", c.name, c.value, weight++);
    p.unit = c.unit;
    node->addProperty(p);
  }
  HxSkUIPXMNodesProperties panel;
  panel.setHxSkObject(node, kBrowserModelTreeNode);
  // The expected text is decoded as UTF-8 because the area's unit contains a character outside
  // ASCII.
  for (const auto& c : cases)
    EXPECT_EQ(rowText(panel.tree(), "Qto", QString::fromWCharArray(c.name)), QString::fromUtf8(c.shown));
}

// createControl picks the control class from the type of the value. The type name it reports is
// what the test compares.
TEST_F(NodePropertiesTest, ControlsByValueType)
{
  PropertyInfo set = property(L"S", L"set", HxRxPropertyVariant(), 0.0f);
  // The set has no value of its own, but a child is enough to make it a "collection"; with
  // neither, the panel would leave it out.
  set.children = {property(L"S", L"n", HxRxPropertyVariant(std::int64_t(7)), 0.0f)};
  const struct
  {
    PropertyInfo property;
    const char* type;
  } cases[] = {{property(L"S", L"b", HxRxPropertyVariant(false), 0), "bool"},
               {property(L"S", L"i", HxRxPropertyVariant(std::int64_t(3)), 0), "int"},
               {property(L"S", L"d", HxRxPropertyVariant(0.5), 0), "double"},
               {property(L"S", L"s", HxRxPropertyVariant(HxString(L"t")), 0), "HxString"},
               {set, "collection"}};
  for (const auto& c : cases) {
    // The control is created without a parent widget, so the unique_ptr is its owner and frees it
    // at the end of each round.
    std::unique_ptr<HxSkUINonCOMPropertyControl> control(
        HxSkUINonCOMPropertyControl::createControl(c.property, true, nullptr));
    ASSERT_NE(control, nullptr) << c.type;
    EXPECT_EQ(control->getPropertyType(), c.type);
  }
  std::unique_ptr<HxSkUINonCOMPropertyControl> collection(
      HxSkUINonCOMPropertyControl::createControl(set, true, nullptr));
  // A collection builds controls for its children as well, here one control for the one child "n".
  ASSERT_EQ(collection->getChildrenControls().size(), 1u);
  EXPECT_EQ(collection->getChildrenControls()[0]->getPropertyName(), "n");
}

// The coordinates appear in the order x, y, z and in short form: -2 has no decimals and 1e-3 is
// written out as 0.001. The control offers no type name of its own and reports "undefined".
TEST_F(NodePropertiesTest, APointShowsAsThreeReadOnlyEdits)
{
  HxSkUINonCOMPropertyPointVectorControl point(HxGePoint3d(1.5, -2, 1e-3), L"Position", QString(), nullptr);
  const QList<QLineEdit*> edits = point.findChildren<QLineEdit*>();
  ASSERT_EQ(edits.size(), 3);
  QStringList texts;
  for (QLineEdit* edit : edits) {
    EXPECT_TRUE(edit->isReadOnly());
    texts << edit->text();
  }
  EXPECT_EQ(texts, (QStringList{"1.5", "-2", "0.001"}));
  EXPECT_EQ(point.getPropertyType(), "undefined");
}

TEST_F(NodePropertiesTest, AMissingPropertyModuleGivesAnEmptyPanel)
{
  // The extension decides the module, and its case does not matter: "B.DWG" finds the same module
  // as a lower-case name would. An extension without a module gives an empty string.
  EXPECT_EQ(HxSkUIObjectNativeProperties::moduleForFile("a/B.DWG"), "Dwg2Lumiste");
  EXPECT_EQ(HxSkUIObjectNativeProperties::moduleForFile("a.obj"), "");
  HxSkUIObjectNativeProperties panel;
  EXPECT_FALSE(panel.setFileName("drawing.dgn"));
  // A handle arriving after the failed setFileName must be tolerated and add nothing to the tree.
  panel.chngeCurHandleSl(42);
  EXPECT_EQ(panel.tree()->topLevelItemCount(), 0);
}

// The order matters: the entity must exist when the node is linked to it and be gone before the
// panel reads the link. That leaves a node holding an id whose object can no longer be shown.
TEST_F(NodePropertiesTest, ANodeWhoseEntityWasErasedIsShownWithoutAnError)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  {
    auto model = database.openObject(HxSk::kForWrite)->createModel(L"Model").openObject(HxSk::kForWrite);
    const HxSkEntityId erased = model->appendEntity(L"gone");
    auto node = HxSkPXMTreeNode::create(L"node", HxRxModelTreeBaseNode::kEntity);
    node->linkEntity(erased);
    node->addProperty(property(L"General", L"a", HxRxPropertyVariant(std::int64_t(1)), 0.0f));
    model->removeEntity(erased);
    HxSkUIPXMNodesProperties panel;
    // Created before the fill so that a message box raised by the panel would be noticed; an empty
    // list of texts means that none came up.
    ModalCloser closer;
    panel.setHxSkObject(node, kBrowserModelTreeNode);
    EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join('|').toStdString();
    // The panel keeps the node even though its entity is gone.
    EXPECT_EQ(panel.node(), node);
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// The entries of the matrix dialog that the row's button opens, row by row.
QStringList matrixShownBy(const QTreeWidget* tree, QTreeWidgetItem* row)
{
  QStringList shown;
  QWidget* holder = tree->itemWidget(row, 1);
  // A row without a widget and a row without this button both end in "(no button)", so a failed
  // comparison tells the cause instead of crashing.
  auto* button = holder ? holder->findChild<QPushButton*>(QStringLiteral("TreeQPushBtn")) : nullptr;
  if (!button)
    return {"(no button)"};
  // Queued before the click, because click() does not return while the modal dialog is open. The
  // dialog's own event loop runs the timer, at a moment when the list captured by reference is
  // still alive.
  QTimer::singleShot(0, [&shown] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (auto* table = dialog ? dialog->findChild<QTableWidget*>(QStringLiteral("MatrixTable")) : nullptr)
      for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
          cells << table->item(r, c)->text();
        // Each matrix row becomes one string, such as "1 0 0 1" for the first row of a matrix that
        // moves by 1 along x.
        shown << cells.join(' ');
      }
    // The dialog is closed even when it holds no table; otherwise click() would wait for a user
    // and the test would hang.
    if (dialog)
      dialog->close();
  });
  button->click();
  return shown;
}

// Accepts a null section and then returns null, so a call can be nested around section() without a
// check in between.
QTreeWidgetItem* rowNamed(QTreeWidgetItem* section, const QString& name)
{
  for (int i = 0; section && i < section->childCount(); ++i)
    if (section->child(i)->text(0) == name)
      return section->child(i);
  return nullptr;
}

} // namespace

// One panel is reused for all the geometries, so each step also checks that the rows of the
// previous object are gone.
TEST_F(NodePropertiesTest, AGeometryShowsItsOwnAppearanceAndWhatItsTypeHolds)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  {
    const auto db = database.openObject(HxSk::kForWrite);
    const auto entity =
        db->createModel(L"Model").openObject(HxSk::kForWrite)->appendEntity().openObject(HxSk::kForWrite);
    HxSkUIPXMNodesProperties panel;
    const HxSkGeometryDataId line = entity->appendPolyline({{0, 0, 0}, {1, 2, 3}});
    panel.setHxSkObject(line, kBrowserGeometry);
    EXPECT_EQ(topLevelTexts(panel.tree()), QStringList{"General"}) << "nothing of its own beyond the defaults";
    // The end point is (1, 2, 3), and rowText returns its x.
    EXPECT_EQ(rowText(panel.tree(), "General", "End"), "1") << "the first of the point's three edits";
    ASSERT_NE(section(panel.tree(), "General"), nullptr);
    EXPECT_EQ(section(panel.tree(), "General")->child(1)->text(0), "End");

    const HxSkGeometryDataId path = entity->appendPolyline({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    // Each setter gives the path a value of its own, and each such value brings one row in
    // "Lumiste properties". The line above has none of them and therefore lacks the whole section.
    path.openObject(HxSk::kForWrite)->setLayer(db->findLayer(L"0"));
    path.openObject(HxSk::kForWrite)->setLineWeight(HxSkLineWeightDef(13));
    path.openObject(HxSk::kForWrite)->setTransparency(0.25);
    path.openObject(HxSk::kForWrite)->setMaterial(HxSkMaterialDef(db->createMaterial(L"Steel")));
    path.openObject(HxSk::kForWrite)->setVisibility(HxSkGeometryData::kVisible);
    panel.setHxSkObject(path, kBrowserGeometry);
    EXPECT_EQ(topLevelTexts(panel.tree()), (QStringList{"Lumiste properties", "General"}));
    EXPECT_EQ(childTexts(section(panel.tree(), "Lumiste properties")),
              (QStringList{"Layer", "Lineweight", "Transparency", "Material", "Visibility"}));
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Layer"), "0");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Lineweight"), "13");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Transparency"), "0.25");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Material"), "Steel");
    // Looked up by class, since the text of the row could not tell this control from an ordinary
    // check box.
    auto* visibility = panel.tree()->findChild<HxSkUIPropertyVisibilityControl*>();
    ASSERT_NE(visibility, nullptr) << "the visibility control, not a plain check box";
    EXPECT_EQ(visibility->getPropertyType(), "HxSkVisibilityDef");
    EXPECT_TRUE(visibility->findChild<QCheckBox*>()->isChecked());
    path.openObject(HxSk::kForWrite)->setMaterial(HxSkMaterialDef::byBlock());
    path.openObject(HxSk::kForWrite)->setVisibility(HxSkGeometryData::kInvisible);
    // The object is handed over again so that the rows are built from the changed material and
    // visibility.
    panel.setHxSkObject(path, kBrowserGeometry);
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Material"), "ByBlock");
    EXPECT_FALSE(panel.tree()->findChild<HxSkUIPropertyVisibilityControl*>()->findChild<QCheckBox*>()->isChecked());
    // With three points the path shows a count, where the two-point line showed its start and end.
    EXPECT_EQ(rowText(panel.tree(), "General", "Points"), "3");
    // The points themselves are listed in a table on demand.
    auto* points = panel.tree()->findChild<HxSkUIPointsArrayControl*>();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->getPropertyType(), "HxGePoint3dArray");
    QStringList listed;
    // As with the matrix, the reader is queued first and runs inside the dialog's event loop. It
    // takes the first two columns, so the point (1, 1, 0) is listed as "1 1".
    QTimer::singleShot(0, [&listed] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (auto* table = dialog ? dialog->findChild<QTableWidget*>(QStringLiteral("PointsTable")) : nullptr)
        for (int r = 0; r < table->rowCount(); ++r)
          listed << table->item(r, 0)->text() + QLatin1Char(' ') + table->item(r, 1)->text();
      if (dialog)
        dialog->close();
    });
    points->findChild<QPushButton*>(QStringLiteral("ShowPointsButton"))->click();
    EXPECT_EQ(listed, (QStringList{"0 0", "1 0", "1 1"}));

    panel.setHxSkObject(entity->appendCircle({0, 0, 0}, 1, {0, 0, 1}), kBrowserGeometry);
    // The "General" section itself is still expected, just without rows; section() returning null
    // would crash here.
    EXPECT_EQ(section(panel.tree(), "General")->childCount(), 0) << "a circle has no summary of its own";

    // A thick polyline tells its normal, thickness and fill; a flat one only its normal.
    path.openAsPolyline(HxSk::kForWrite)->setThickness(0.5, true);
    // The path now has a thickness of 0.5 and is filled, which adds two rows behind the normal.
    panel.setHxSkObject(path, kBrowserGeometry);
    EXPECT_EQ(childTexts(section(panel.tree(), "General")), (QStringList{"Points", "Normal", "Thickness", "Filled"}));
    EXPECT_EQ(rowText(panel.tree(), "General", "Thickness"), "0.5");
    // The flat line has neither a "Thickness" nor a "Filled" row, so the rows of the thick path
    // must not remain.
    panel.setHxSkObject(line, kBrowserGeometry);
    EXPECT_EQ(childTexts(section(panel.tree(), "General")), (QStringList{"Start", "End", "Normal"}));

    // A shell names the attributes it keeps; a moved one shows its matrix behind a button.
    const HxSkGeometryDataId shell = entity->appendShell({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {3, 0, 1, 2});
    panel.setHxSkObject(shell, kBrowserGeometry);
    EXPECT_EQ(childTexts(section(panel.tree(), "General")), (QStringList{"Faces", "Vertices"}));
    {
      // Opened in a block of its own so that the write access ends before the panel reads the
      // shell.
      const auto faces = shell.openAsShell(HxSk::kForWrite);
      // The sizes follow the shell: one normal and one colour for its single face, and three
      // texture coordinates and three colours for its three vertices.
      faces->setFaceNormals({{0, 0, 1}});
      faces->setFaceColors({HxSkColorDef(255, 0, 0)});
      faces->setMapperCoordinates({{0, 0}, {1, 0}, {1, 1}});
      faces->setVertexColors({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
      HxGeMatrix3d moved;
      moved.setTranslation({1, 2, 3});
      faces->setModelingMatrix(moved);
    }
    panel.setHxSkObject(shell, kBrowserGeometry);
    EXPECT_EQ(
        childTexts(section(panel.tree(), "General")),
        (QStringList{"Faces", "Vertices", "Face normals", "Faces colors", "Texture coordinates", "Vertex colors"}));
    QTreeWidgetItem* common = section(panel.tree(), "Lumiste properties");
    ASSERT_NE(common, nullptr);
    QTreeWidgetItem* matrixRow = rowNamed(common, "Modeling matrix");
    ASSERT_NE(matrixRow, nullptr);
    // "(no edit)" proves that the row is there and shows its value by something other than an
    // edit.
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Modeling matrix"), "(no edit)");
    // The translation (1, 2, 3) stands in the last column, with the identity in the other three.
    EXPECT_EQ(matrixShownBy(panel.tree(), matrixRow), (QStringList{"1 0 0 1", "0 1 0 2", "0 0 1 3", "0 0 0 1"}));

    // The panel keeps the controls it placed, in order, and only while the tree holds them.
    const auto placedNames = [&] {
      QStringList names;
      for (HxSkUINonCOMPropertyControl* control : panel.placedControls())
        names << control->getPropertyName();
      return names;
    };
    EXPECT_EQ(placedNames(), (QStringList{"Faces", "Vertices", "Face normals", "Faces colors", "Texture coordinates",
                                          "Vertex colors"}));
    // A B-rep counts its body as one object.
    const HxSkGeometryDataId brep =
        entity->appendBrep({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {3, 0, 1, 2, 3, 0, 2, 3}, 0.1);
    // The eight numbers of the face list make two triangles, 0 1 2 and 0 2 3, over the four
    // corners; the panel nevertheless counts one object.
    panel.setHxSkObject(brep, kBrowserGeometry);
    EXPECT_EQ(rowText(panel.tree(), "General", "Objects"), "1");
    EXPECT_EQ(rowText(panel.tree(), "General", "Type"), "Entity");
    EXPECT_EQ(placedNames(), (QStringList{"Caching", "Facet resolution", "Objects", "Type"}))
        << "the shell's controls went with its tree";

    // A selection handed to the node panel is counted under "Misc".
    HxSkSelectionSetPtr picked(std::make_shared<HxSkSelectionSet>());
    picked->append(entity->getId(), HxSkSubItemPath{{entity->getId()}, {}, {}});
    picked->append(entity->getId(), HxSkSubItemPath{{entity->getId()}, {shell}, {}});
    picked->append(entity->getId(), HxSkSubItemPath{{entity->getId()}, {brep}, {HxSkSubGeometryId::kFaces, {0, 1}}});
    // The palette hands it over through the panel's base.
    static_cast<HxSkUIBaseObjectProperties&>(panel).setHxSkObject(picked, kBrowserSelectionSet);
    QStringList counts;
    QTreeWidgetItem* misc = section(panel.tree(), "Misc");
    // Here the widget in column 1 is the edit itself, not a container around it, so it is cast
    // instead of searched. Rows without an edit are skipped.
    for (int i = 0; misc && i < misc->childCount(); ++i)
      if (auto* edit = qobject_cast<QLineEdit*>(panel.tree()->itemWidget(misc->child(i), 1)))
        counts << misc->child(i)->text(0) + ' ' + edit->text();
    EXPECT_EQ(counts, (QStringList{"Number of entities: 1", "Number of geometries: 1", "Number of faces: 2",
                                   "Number of edges: 0"}));
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// The collision results hide the node's page; closing them leaves only the "File" section,
// and the next refill shows the held node again.
TEST_F(NodePropertiesTest, ClosingCollisionResultsLeavesTheFileSection)
{
  // The node stays in the panel while the results are shown, which is what lets a later refill
  // bring it back.
  auto node = std::make_shared<HxRxModelTreeBaseNode>(L"node", HxRxModelTreeBaseNode::kEntity);
  node->addProperty(property(L"General", L"first", HxRxPropertyVariant(true), 1.0f));
  HxSkUIPXMNodesProperties panel;
  panel.setHxSkObject(node, kBrowserModelTreeNode);
  panel.showCollisionDetectionResults(true);
  ASSERT_NE(panel.externalFrame(), nullptr);
  // A refill while the results frame is up must leave the tree empty; the node's rows would
  // otherwise be built beneath the frame.
  panel.initialize();
  EXPECT_EQ(topLevelTexts(panel.tree()), QStringList()) << "no refill under the frame";

  // Closing removes the frame but does not refill from the node, hence "File" alone. The explicit
  // initialize() below is what restores "General".
  panel.onClearCollisionResultsSl();
  EXPECT_EQ(panel.externalFrame(), nullptr);
  EXPECT_EQ(topLevelTexts(panel.tree()), QStringList{"File"});
  panel.initialize();
  EXPECT_EQ(topLevelTexts(panel.tree()), QStringList{"General"});

  // Emptying the panel, as closing the file does, takes the results away with the node.
  panel.showCollisionDetectionResults(true);
  ASSERT_NE(panel.externalFrame(), nullptr);
  // Unlike closing the results, this also drops the node, so there is nothing left for a refill to
  // show.
  panel.onSetEmpty();
  EXPECT_EQ(panel.externalFrame(), nullptr);
  EXPECT_EQ(panel.node(), nullptr);
  EXPECT_EQ(topLevelTexts(panel.tree()), QStringList());
  // The hiding must not outlast the frame: a node set after the panel was emptied appears without
  // any further call.
  panel.setHxSkObject(node, kBrowserModelTreeNode);
  EXPECT_EQ(topLevelTexts(panel.tree()), QStringList{"General"}) << "the next node is shown, not hidden";
}

// Counts the hiding and showing of a widget.
class ShownCounter : public QObject
{
public:
  // Each comparison adds 0 or 1 to its counter. Returning false passes the event on, so watching a
  // widget does not change how it behaves.
  bool eventFilter(QObject*, QEvent* event) override
  {
    hides += event->type() == QEvent::Hide;
    shows += event->type() == QEvent::Show;
    return false;
  }
  int hides = 0, shows = 0;
};

// A fill hides a panel and shows it again at its size, so that no half-built page is
// painted; a panel on a page the palette does not show stays hidden, and the panel is active
// exactly while it shows. The collision frame takes the panel's place at its size.
TEST_F(NodePropertiesTest, AFillHidesThePanelAndGivesItsSizeBack)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  auto node = std::make_shared<HxRxModelTreeBaseNode>(L"node", HxRxModelTreeBaseNode::kEntity);
  node->addProperty(property(L"General", L"first", HxRxPropertyVariant(true), 1.0f));
  {
    // addTab hands both panels to the tab widget, which deletes them when it goes out of scope,
    // before the database is removed.
    QTabWidget tabs;
    auto* nodes = new HxSkUIPXMNodesProperties;
    auto* scene = new HxSkUILumisteObjectProperties;
    tabs.addTab(nodes, QStringLiteral("Nodes"));
    tabs.addTab(scene, QStringLiteral("Scene"));
    // The index given to each panel must match the order of the addTab calls, because the test
    // later uses tabIndex() to bring a page to the front.
    nodes->setupTab(0, &tabs);
    scene->setupTab(1, &tabs);
    // The window is really shown at a fixed size; without that no panel would be visible and there
    // would be no hide or show to count.
    tabs.resize(320, 240);
    tabs.show();
    // The two panels are filled with different kinds of object, so the call is wrapped in a
    // function and the checks can be shared.
    struct Panel
    {
      const char* what;
      HxSkUIBaseObjectProperties* panel;
      std::function<void()> fill;
    };
    const Panel panels[] = {
        {"node panel", nodes, [&] { nodes->setHxSkObject(node, kBrowserModelTreeNode); }},
        {"scene panel", scene, [&] { scene->setHxSkObject(database, kBrowserDatabase); }},
    };
    for (const Panel& p : panels)
      for (const bool inFront : {true, false}) {
        SCOPED_TRACE(std::string(p.what) + (inFront ? " in front" : " behind the other tab"));
        // With two tabs, 1 minus the panel's index is the other one: 0 gives 1 and 1 gives 0.
        tabs.setCurrentIndex(inFront ? p.panel->tabIndex() : 1 - p.panel->tabIndex());
        // Taken after the tab switch and before the fill, so it is the size the panel must have
        // again afterwards. It is compared only while the panel is in front.
        const QSize size = tabs.currentWidget()->size();
        ShownCounter counter;
        // The filter is installed after the tab switch and removed straight after the fill, so the
        // hiding and showing caused by changing tabs is not counted.
        p.panel->installEventFilter(&counter);
        p.fill();
        p.panel->removeEventFilter(&counter);
        EXPECT_GT(p.panel->tree()->topLevelItemCount(), 0);
        // In front, the fill hides the panel once and shows it once. Behind the other tab it is
        // hidden already and must stay so, which makes both counts 0.
        EXPECT_EQ(counter.hides, inFront ? 1 : 0);
        EXPECT_EQ(counter.shows, inFront ? 1 : 0);
        EXPECT_EQ(p.panel->isVisible(), inFront);
        EXPECT_EQ(p.panel->isActive(), inFront);
        if (inFront) {
          EXPECT_EQ(p.panel->size(), size);
          p.panel->showCollisionDetectionResults(true);
          ASSERT_NE(p.panel->externalFrame(), nullptr);
          EXPECT_TRUE(p.panel->isVisible());
          EXPECT_EQ(p.panel->size(), size) << "the frame in the panel's place";
          // Takes the frame away again so that the next round starts with the panel's own page.
          p.panel->onClearCollisionResultsSl();
        }
      }
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// The rows of an entity's own lineweight, linetype scale, layer, material and visibility edit
// the entity: what the user gives them goes into the entity, once, and what the entity cannot
// take (or the control cannot read) leaves it as it was, the row showing its value again.
TEST_F(NodePropertiesTest, TheEntitysOwnRowsEditTheEntity)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  {
    const auto db = database.openObject(HxSk::kForWrite);
    const HxSkLayerId walls = db->createLayer(L"Walls");
    const HxSkMaterialId glass = db->createMaterial(L"Glass");
    const HxSkEntityId id = db->createModel(L"Model").openObject(HxSk::kForWrite)->appendEntity(L"wall");
    // Puts all five settings in one string, so an edit that changes the wrong setting fails too.
    // The entity is opened anew at each call and therefore reports its current values.
    const auto state = [&] {
      const auto e = id.openObject();
      const HxSkMaterialDef material = e->getMaterialDef();
      return QStringLiteral("%1 %2 %3 %4 %5")
          .arg(e->getLineWeight().getValue())
          .arg(e->getLinetypeScale())
          .arg(e->getLayer() == walls ? "Walls" : "0")
          .arg(material.getType() == HxSkMaterialDef::kMaterial  ? "Glass"
               : material.getType() == HxSkMaterialDef::kDefault ? "none"
                                                                 : "inherited")
          .arg(e->getVisibility() ? "shown" : "hidden");
    };
    // One edit and its outcome: the text typed or the entry chosen, the entity's state afterwards,
    // the number of edit signals, and what the control shows in the end. For the check box the
    // given text is not used, as it is simply clicked.
    struct Case
    {
      const char* what;
      std::function<HxSkUINonCOMPropertyControl*()> make;
      QString given;
      QString after;
      int edits;
      QString shown;
    };
    // The state that the loop sets before each case. A refused edit must lead back to exactly this
    // string.
    const QString before = QStringLiteral("13 2.5 0 Glass hidden");
    // Refused input covers a number out of range (300), a fraction where a whole number is needed
    // (1.5), a scale of 0 and plain text; the row then returns to 13 or 2.5. " 0.5 " is accepted
    // in spite of its spaces and stays as typed. Choosing the layer the entity already has counts
    // as no edit.
    const Case cases[] = {
        {"lineweight", [&] { return new HxSkUIPropertyLineWeightControl(id, nullptr); }, "25", "25 2.5 0 Glass hidden",
         1, "25"},
        {"lineweight too wide", [&] { return new HxSkUIPropertyLineWeightControl(id, nullptr); }, "300", before, 0,
         "13"},
        {"lineweight of no number", [&] { return new HxSkUIPropertyLineWeightControl(id, nullptr); }, "1.5", before, 0,
         "13"},
        {"linetype scale", [&] { return new HxSkUIPropertyLinetypeScaleControl(id, nullptr); }, " 0.5 ",
         "13 0.5 0 Glass hidden", 1, " 0.5 "},
        {"linetype scale of 0", [&] { return new HxSkUIPropertyLinetypeScaleControl(id, nullptr); }, "0", before, 0,
         "2.5"},
        {"linetype scale of no number", [&] { return new HxSkUIPropertyLinetypeScaleControl(id, nullptr); }, "x",
         before, 0, "2.5"},
        {"layer", [&] { return new HxSkUIPropertyLayerControl(id, nullptr); }, "Walls", "13 2.5 Walls Glass hidden", 1,
         "Walls"},
        {"the same layer", [&] { return new HxSkUIPropertyLayerControl(id, nullptr); }, "0", before, 0, "0"},
        {"material by layer", [&] { return new HxSkUIPropertyMaterialControl(id, nullptr); }, "ByLayer",
         "13 2.5 0 inherited hidden", 1, "ByLayer"},
        {"no material", [&] { return new HxSkUIPropertyMaterialControl(id, nullptr); }, "", "13 2.5 0 none hidden", 1,
         ""},
        {"visibility", [&] { return new HxSkUIPropertyVisibilityControl(id, nullptr); }, "checked",
         "13 2.5 0 Glass shown", 1, "checked"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      {
        // Undoes the previous case. The write access ends with this block, before the control is
        // made and reads the entity.
        const auto e = id.openObject(HxSk::kForWrite);
        e->setLineWeight(HxSkLineWeightDef(13));
        e->setLinetypeScale(2.5);
        e->setLayer(db->findLayer(L"0"));
        e->setMaterial(glass);
        e->setVisibility(false);
      }
      // The control is made after the reset, so it starts from the values above; having no parent,
      // it belongs to the unique_ptr.
      std::unique_ptr<HxSkUINonCOMPropertyControl> control(c.make());
      // Attached before any input, so the count covers the whole edit and would reveal an edit
      // reported twice.
      QSignalSpy edits(control.get(), &HxSkUINonCOMPropertyControl::editedSg);
      QString shown;
      if (auto* edit = control->findChild<QLineEdit*>()) {
        EXPECT_FALSE(edit->isReadOnly());
        // setText does not emit editingFinished, so the signal is sent by hand, as pressing Enter
        // or leaving the field would do.
        edit->setText(c.given);
        emit edit->editingFinished();
        shown = edit->text();
      } else if (auto* box = control->findChild<QComboBox*>()) {
        // findText returns -1 for an entry the list does not offer, and the assertion then stops
        // the test before that index is used.
        const int index = box->findText(c.given);
        ASSERT_GE(index, 0);
        // Setting the index in code does not emit activated, which Qt keeps for a choice by the
        // user, so it is emitted here.
        box->setCurrentIndex(index);
        emit box->activated(index);
        shown = box->currentText();
      } else if (auto* check = control->findChild<QCheckBox*>()) {
        EXPECT_TRUE(check->isEnabled());
        // click() toggles the box and emits its signals as a mouse click would. The entity starts
        // hidden, so the box goes from clear to checked.
        check->click();
        shown = check->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
      }
      // The strings are compared as std::string so that a failure prints them readably.
      EXPECT_EQ(state().toStdString(), c.after.toStdString());
      EXPECT_EQ(edits.count(), c.edits);
      EXPECT_EQ(shown.toStdString(), c.shown.toStdString());
    }
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}

// The scene section lists what a plain entity sets for itself, and where an insert places its
// block; a matrix row opens the matrix in a dialog.
TEST_F(NodePropertiesTest, TheSceneSectionShowsTheEntitysOwnSettingsAndTheInsertsPlacement)
{
  hxSkInitialize();
  HxSkDatabaseId database = hxSkGetFactory().createDatabase();
  {
    const auto db = database.openObject(HxSk::kForWrite);
    const auto model = db->createModel(L"Model").openObject(HxSk::kForWrite);
    const HxSkEntityId plain = model->appendEntity(L"plain");
    {
      const auto e = plain.openObject(HxSk::kForWrite);
      e->appendPolyline({{0, 0, 0}, {1, 0, 0}});
      e->setLineWeight(HxSkLineWeightDef(13));
      e->setTransparency(HxSkTransparencyDef(0.5));
      e->setLayer(db->findLayer(L"0"));
      e->setTextStyle(db->findTextStyle(L"Standard"));
      // A translation with one tiny entry added at row 0, column 1. The dialog must print that
      // 1e-17 as 0 and not in exponent form.
      HxGeMatrix3d matrix = HxGeMatrix3d::translation({1, 2, 3});
      matrix(0, 1) = 1e-17;
      e->setModelingMatrix(matrix);
      e->setTargetDisplayMode(2);
      e->setLinetypeScale(2.5);
    }
    const HxSkBlockId door = db->createBlock(L"Door");
    door.openObject(HxSk::kForWrite)->appendEntity(L"leaf");
    const HxSkEntityId insert = model->appendInsert(door, L"placed");
    {
      // Scale and rotation are set along with the position, so the block transform differs from a
      // plain translation.
      const auto placed = insert.openObjectAsInsert(HxSk::kForWrite);
      placed->setPosition({4, 5, 6});
      placed->setScaleFactors({2, 2, 2});
      placed->setRotation(1.5);
    }
    // The node carries no properties itself, so the rows in the scene section come from the linked
    // entity.
    const auto nodeOf = [](const HxSkEntityId& entity) {
      auto node = HxSkPXMTreeNode::create(L"node", HxRxModelTreeBaseNode::kEntity);
      node->linkEntity(entity);
      return node;
    };

    HxSkUIPXMNodesProperties panel;
    panel.setHxSkObject(nodeOf(plain), kBrowserModelTreeNode);
    QTreeWidgetItem* scene = section(panel.tree(), "Lumiste properties");
    ASSERT_NE(scene, nullptr);
    // "Color" is listed although no colour was set above; the other rows each match one of the
    // setters.
    EXPECT_EQ(childTexts(scene), (QStringList{"Color", "Lineweight", "Transparency", "Layer", "Text style",
                                              "Modeling matrix", "Target display mode", "Linetype scale"}));
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Lineweight"), "13");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Transparency"), "0.5");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Text style"), "Standard");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Linetype scale"), "2.5");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Modeling matrix"), "(no edit)")
        << "a matrix other than the identity shows its button alone";
    EXPECT_EQ(matrixShownBy(panel.tree(), rowNamed(scene, "Modeling matrix")),
              (QStringList{"1 0 0 1", "0 1 0 2", "0 0 1 3", "0 0 0 1"}))
        << "an entry below 1e-16 reads 0";

    // Visible unless it says otherwise, an entity has a visibility row only when hidden.
    for (const bool visible : {true, false}) {
      const HxSkEntityId other = model->appendEntity(L"other");
      other.openObject(HxSk::kForWrite)->setVisibility(visible);
      panel.setHxSkObject(nodeOf(other), kBrowserModelTreeNode);
      QTreeWidgetItem* rows = section(panel.tree(), "Lumiste properties");
      ASSERT_NE(rows, nullptr);
      QTreeWidgetItem* row = rowNamed(rows, "Visibility");
      EXPECT_EQ(row != nullptr, !visible) << childTexts(rows).join('|').toStdString();
      if (row) {
        EXPECT_FALSE(panel.tree()->itemWidget(row, 1)->findChild<QCheckBox*>()->isChecked());
      }
    }

    panel.setHxSkObject(nodeOf(insert), kBrowserModelTreeNode);
    scene = section(panel.tree(), "Lumiste properties");
    ASSERT_NE(scene, nullptr);
    // The placement rows come first. "Layer" and "Visibility" follow although the test set neither
    // on the insert.
    EXPECT_EQ(childTexts(scene), (QStringList{"Block name", "Position", "Scale factors", "Rotation", "Normal",
                                              "Block transform", "Layer", "Visibility"}));
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Block name"), "Door");
    // The position is a point with three edits, and the first one holds the x of (4, 5, 6).
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Position"), "4");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Rotation"), "1.5");
    EXPECT_EQ(rowText(panel.tree(), "Lumiste properties", "Block transform"), "(no edit)");
    // Rotation and scale fill the left three columns with fractions, so just the end of each row
    // is compared: the last column holds the position 4, 5, 6.
    const QStringList transform = matrixShownBy(panel.tree(), rowNamed(scene, "Block transform"));
    ASSERT_EQ(transform.size(), 4);
    EXPECT_TRUE(transform[0].endsWith(" 4") && transform[1].endsWith(" 5") && transform[2].endsWith(" 6"))
        << transform.join('|').toStdString();
    EXPECT_EQ(transform[3], "0 0 0 1");
  }
  hxSkGetFactory().removeDatabase(database);
  hxSkUninitialize();
}
