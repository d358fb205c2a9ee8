// The palette's native-properties tab in the main window: an object chosen in the explorer
// shows the attributes its source file keeps; a format without a module leaves the tab empty.
#include "MainWindowTestSupport.h"

#include "app/HfnViewerMainWindow.h"
#include "app/HxSkUIPalettePanel.h"
#include "common/ViewerSettings.h"
#include "controls/HxSkUIObjectNativeProperties.h"
#include "explorer/HxSkUIBaseObjectExplorer.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkLumiste.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QFile>
#include <QMap>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QString kWallSample =
    QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc");
const QString kWallGlobalId = QStringLiteral("3ZYW59sxj8lei475l7EhLU");

class PaletteNativePropertiesTest : public MainWindowTestBase
{
protected:
  void SetUp() override
  {
    MainWindowTestBase::SetUp();
    ViewerSettings().setValue("settings/import_params/ifc/dontshow", true);
    ViewerSettings().setValue("settings/import_params/obj/flag", 1 | 8);
    createWindow();
    palette = window->findChild<HxSkUIPalettePanel*>();
    ASSERT_NE(palette, nullptr);
    native = palette->nativeProperties();
    tabs = palette->propertiesTabs();
  }

  // Chooses the first explorer item whose text holds the name, opening folders on the way.
  bool choose(const QString& name)
  {
    HxSkUIBaseObjectExplorer* explorer = palette->explorer();
    QTreeWidgetItem* found = explorer ? find(explorer->rootItem(), name, 8) : nullptr;
    if (found)
      explorer->setCurrentItem(found);
    return found != nullptr;
  }

  static QTreeWidgetItem* find(QTreeWidgetItem* item, const QString& name, int depth)
  {
    if (!item || item->text(0).contains(name))
      return item;
    item->setExpanded(true);
    for (int i = 0; depth > 0 && i < item->childCount(); ++i)
      if (QTreeWidgetItem* found = find(item->child(i), name, depth - 1))
        return found;
    return nullptr;
  }

  // The text of the native panel's row of that name, or "(none)".
  QString nativeRow(const QString& row) const
  {
    const QList<QTreeWidgetItem*> rows = native->tree()->findItems(row, Qt::MatchExactly | Qt::MatchRecursive);
    QWidget* control = rows.isEmpty() ? nullptr : native->tree()->itemWidget(rows.front(), 1);
    auto* edit = control ? control->findChild<QLineEdit*>() : nullptr;
    return edit ? edit->text() : QStringLiteral("(none)");
  }

  HxSkUIPalettePanel* palette = nullptr;
  HxSkUIObjectNativeProperties* native = nullptr;
  QTabWidget* tabs = nullptr;
};

TEST_F(PaletteNativePropertiesTest, TheNativeTabSitsBesideTheScenePanel)
{
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Lumiste");
  EXPECT_EQ(tabs->tabText(1), "Native");
  EXPECT_EQ(tabs->widget(1), native);
  EXPECT_EQ(native->objectName(), "NativeObjectProperties");
  EXPECT_EQ(native->tabIndex(), 1);
  EXPECT_TRUE(tabs->tabBar()->isHidden()) << "no view yet";
}

TEST_F(PaletteNativePropertiesTest, AWallChosenInTheSceneExplorerShowsItsGlobalId)
{
  open(kWallSample);
  ASSERT_NE(qobject_cast<HxSkUILumisteObjectExplorer*>(palette->explorer()), nullptr);
  EXPECT_EQ(tabs->widget(0)->objectName(), "ObjectProperties");
  ASSERT_TRUE(choose("Wall for Test Example"));
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId);
  EXPECT_EQ(nativeRow("Name"), "Wall for Test Example");
  EXPECT_TRUE(tabs->isTabEnabled(1));
  EXPECT_EQ(tabs->currentIndex(), 0) << "the scene page stays in front";

  // A geometry of the wall shows the wall's source object, after another object's.
  QTreeWidgetItem* wall = palette->explorer()->currentItem();
  ASSERT_TRUE(choose("Window for Test Example"));
  wall->setExpanded(true);
  ASSERT_GT(wall->childCount(), 0);
  palette->explorer()->setCurrentItem(wall->child(0));
  EXPECT_EQ(window->findChild<HxSkUILumisteObjectProperties*>()->currentKind(), kBrowserGeometry);
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId) << wall->child(0)->text(0).toStdString();

  // The window's own choice replaces the rows, and the native tab the user brought to the
  // front stays there.
  native->setActive();
  ASSERT_TRUE(choose("Window for Test Example"));
  EXPECT_EQ(nativeRow("GlobalId"), "0tA4DSHd50le6Ov9Yu0I9X");
  EXPECT_EQ(tabs->currentIndex(), 1);

  // A source-tree node the scene panel names reaches the native panel as the object it draws.
  const HxSkEntityId wallEntity = [&] {
    for (const HxSkModelId& model : window->currentView()->databaseId().openObject()->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities())
        if (entity.openObject()->getName() == HxString(L"Wall for Test Example"))
          return entity;
    return HxSkEntityId();
  }();
  ASSERT_FALSE(wallEntity.isNull());
  const HxSkPXMTreeNodePtr node = HxSkPXMTreeNode::create(L"Wall", HxRxModelTreeBaseNode::kEntity);
  node->linkEntity(wallEntity);
  emit window->findChild<HxSkUILumisteObjectProperties*>()->chngeCurHandleSg(node);
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId);

  // Closing the file empties the panel.
  window->fileTabs()->tabCloseRequested(0);
  EXPECT_EQ(native->tree()->topLevelItemCount(), 0);
  EXPECT_EQ(native->getActiveView(), nullptr);
}

TEST_F(PaletteNativePropertiesTest, ANodeOfTheSourceTreeHandsOverToTheNativeTab)
{
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  open(kWallSample);
  ASSERT_NE(qobject_cast<HxSkUIPXMObjectTreeExplorer*>(palette->explorer()), nullptr);
  EXPECT_EQ(tabs->widget(0)->objectName(), "PXMNodeProperties");
  EXPECT_EQ(native->getActiveView(), window->currentView());

  // A node the view draws keeps the node page in front; the native tab has its source.
  ASSERT_TRUE(choose("Wall for Test Example"));
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId);
  EXPECT_EQ(tabs->currentIndex(), 0);

  // A geometry of the wall shows on the node page in place of the wall's property sets.
  const auto topLevelTexts = [this] {
    QStringList texts;
    const QTreeWidget* tree = qobject_cast<HxSkUIBaseObjectProperties*>(tabs->widget(0))->tree();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
      texts << tree->topLevelItem(i)->text(0);
    return texts;
  };
  ASSERT_TRUE(topLevelTexts().contains("Pset_WallCommon"));
  HxSkGeometryDataId geometry;
  for (const HxSkModelId& model : window->currentView()->databaseId().openObject()->getModels())
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      if (geometry.isNull() && entity.getType() == kHxSkEntity)
        if (const auto list = entity.openObject()->getGeometryDataList(); !list.empty())
          geometry = list.front();
  ASSERT_FALSE(geometry.isNull());
  auto* tree = qobject_cast<HxSkUIPXMObjectTreeExplorer*>(palette->explorer());
  emit tree->hierarcyTreeNodeSg(geometry);
  EXPECT_FALSE(topLevelTexts().contains("Pset_WallCommon"));
  EXPECT_TRUE(topLevelTexts().contains("General")) << topLevelTexts().join(", ").toStdString();
  EXPECT_EQ(tabs->currentIndex(), 0);

  // Nothing of the scene draws the storey: the native tab comes to the front.
  ASSERT_TRUE(choose("Default Building Storey"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_TRUE(native->isActive());

  // A drawn node leaves the tab the user looks at in front.
  ASSERT_TRUE(choose("Wall for Test Example"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId);

  // The native panel asks for the node page back.
  emit native->openObjectPropertiesTabSg();
  EXPECT_EQ(tabs->currentIndex(), 0);
}

// A wall chosen in the source tree shows its property set with its values on the node page,
// though the import collected no other properties; the native tab follows the references
// of its attributes to the instances they name, and reads a storey that draws nothing.
TEST_F(PaletteNativePropertiesTest, PropertySetsShowAndReferencesLeadToTheirInstances)
{
  window->importParameters()->ifcParams.setNeedPXMTree(true);
  ASSERT_FALSE(window->importParameters()->ifcParams.getNeedCollectPropertiesInPXM());
  open(kWallSample);
  auto* nodePage = qobject_cast<HxSkUIBaseObjectProperties*>(tabs->widget(0));
  ASSERT_NE(nodePage, nullptr);
  ASSERT_TRUE(choose("Wall for Test Example"));
  QTreeWidgetItem* pset = nullptr;
  for (int i = 0; i < nodePage->tree()->topLevelItemCount(); ++i)
    if (nodePage->tree()->topLevelItem(i)->text(0) == "Pset_WallCommon")
      pset = nodePage->tree()->topLevelItem(i);
  ASSERT_NE(pset, nullptr);
  QMap<QString, QWidget*> rows;
  for (int i = 0; i < pset->childCount(); ++i)
    rows[pset->child(i)->text(0)] = nodePage->tree()->itemWidget(pset->child(i), 1);
  ASSERT_TRUE(rows.value("IsExternal") && rows.value("ThermalTransmittance"));
  auto* isExternal = rows["IsExternal"]->findChild<QCheckBox*>();
  ASSERT_NE(isExternal, nullptr);
  EXPECT_TRUE(isExternal->isChecked());
  EXPECT_FALSE(rows["LoadBearing"]->findChild<QCheckBox*>()->isChecked());
  EXPECT_EQ(rows["ThermalTransmittance"]->findChild<QLineEdit*>()->text(),
            "0.24 W\u00b7m\u207b\u00b2\u00b7K\u207b\u00b9")
      << "a derived unit the file does not assign is the SI one";

  // The wall's property definition leads to the relation, the relation to the set.
  ASSERT_EQ(nativeRow("GlobalId"), kWallGlobalId);
  const QList<QTreeWidgetItem*> definedBy =
      native->tree()->findItems("IsDefinedBy", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(definedBy.size(), 1);
  ASSERT_GE(definedBy.front()->childCount(), 1);
  EXPECT_EQ(definedBy.front()->child(0)->text(0), "#60");
  emit native->tree()->itemActivated(definedBy.front()->child(0), 0);
  // The page changes once the click is over: the activated row goes with it.
  QCoreApplication::processEvents();
  EXPECT_EQ(nativeRow("GlobalId"), "29JB4VSyHEhx7go0x$VxZ2");
  // A list names each of its instances, a single reference the one it names.
  const QList<QTreeWidgetItem*> related =
      native->tree()->findItems("RelatedObjects", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(related.size(), 1);
  ASSERT_EQ(related.front()->childCount(), 1);
  emit native->tree()->itemActivated(related.front()->child(0), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(nativeRow("GlobalId"), kWallGlobalId) << "back at the wall";
  // A single reference leads to the one instance it names: the structure the wall is in.
  const QList<QTreeWidgetItem*> contained =
      native->tree()->findItems("ContainedInStructure", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(contained.size(), 1);
  ASSERT_EQ(contained.front()->childCount(), 1);
  emit native->tree()->itemActivated(contained.front()->child(0), 0);
  QCoreApplication::processEvents();
  const QList<QTreeWidgetItem*> structure =
      native->tree()->findItems("RelatingStructure", Qt::MatchExactly | Qt::MatchRecursive);
  ASSERT_EQ(structure.size(), 1);
  EXPECT_EQ(structure.front()->childCount(), 0);
  emit native->tree()->itemActivated(structure.front(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(nativeRow("Name"), "Default Building Storey");

  // The storey has no entity; its attributes come from the file all the same.
  ASSERT_TRUE(choose("Default Building Storey"));
  EXPECT_EQ(nativeRow("GlobalId"), "2GNgSHJ5j9BRUjqT$7tE8w");
  EXPECT_EQ(nativeRow("Name"), "Default Building Storey");
}

TEST_F(PaletteNativePropertiesTest, AnObjHasNoNativePropertiesAndKeepsTheScenePanelCurrent)
{
  open(writeFile("quad.obj", "o Quad\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"));
  ASSERT_NE(qobject_cast<HxSkUILumisteObjectExplorer*>(palette->explorer()), nullptr);
  ASSERT_TRUE(choose("Entity<"));
  EXPECT_FALSE(native->hasModule());
  EXPECT_EQ(native->tree()->topLevelItemCount(), 0);
  EXPECT_FALSE(tabs->isTabEnabled(1));
  EXPECT_EQ(tabs->currentIndex(), 0);
}

} // namespace
