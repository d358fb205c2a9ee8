// The native-properties panel over an imported IFC file: the chosen entity's attributes as
// the file holds them, by section; an empty panel, and no message, when they cannot be read.
#include "ViewerTestSupport.h"

#include "controls/HxSkUIObjectNativeProperties.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "lumiste/HxSkPXMTreeStorage.h"
#include "lumiste/params/HxSkIfcImportParams.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

// The expected ids, names and references in the tests below are values from this sample, so
// another file here means new expectations. HFN_SAMPLES_DIR has to be a string literal macro,
// because it is joined to the path at compile time.
const QString kWallSample =
    QStringLiteral(HFN_SAMPLES_DIR "/ifc/IFC4--Building_element_configuration--Wall_with_opening_and_window.ifc");

// Captions keep the tree's order and any repeats, which lets a test check both.
QStringList sections(const QTreeWidget* tree)
{
  QStringList texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i)
    texts << tree->topLevelItem(i)->text(0);
  return texts;
}

// The edit text of the row of that name in the section.
QString rowText(const QTreeWidget* tree, const QString& sectionName, const QString& row)
{
  for (int i = 0; i < tree->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* s = tree->topLevelItem(i);
    // The section name is tested in the loop condition, so a section of another name ends the
    // inner loop before its first row.
    for (int j = 0; s->text(0) == sectionName && j < s->childCount(); ++j)
      if (s->child(j)->text(0) == row) {
        // The value sits in a widget placed on column 1, not in the item's text, so the line edit
        // is searched for among that widget's children. "(no edit)" marks a row that exists
        // without one, "(none)" a row that was not found.
        auto* edit = tree->itemWidget(s->child(j), 1)->findChild<QLineEdit*>();
        return edit ? edit->text() : QStringLiteral("(no edit)");
      }
  }
  return QStringLiteral("(none)");
}

class NativePropertiesPanelTest : public ViewerTest
{
protected:
  void SetUp() override
  {
    ViewerTest::SetUp();
    hxSkInitialize();
  }
  void TearDown() override
  {
    // The database goes before hxSkUninitialize() ends the library session. The id is still null
    // when a test imported nothing.
    if (!m_database.isNull())
      hxSkGetFactory().removeDatabase(m_database);
    hxSkUninitialize();
  }

  // Imports the file and answers the handle of the entity of that name.
  quint64 importAndFind(const QString& path, const wchar_t* name, HxSkIfcImportParams* params = nullptr)
  {
    // The id is kept in the fixture for the panel and for TearDown. It holds one database, so
    // import once per test.
    m_database = hxSkGetFactory().importFile(path.toStdWString().c_str(), params);
    // EXPECT is used because gtest's ASSERT macros return without a value and compile only in void
    // functions.
    EXPECT_FALSE(m_database.isNull());
    for (const HxSkModelId& model : m_database.openObject()->getModels())
      for (const HxSkEntityId& entity : model.openObject()->getEntities())
        if (entity.openObject()->getName() == name)
          return entity.getHandle();
    // Zero means that no entity has the name; callers assert against it.
    return 0;
  }

  HxSkDatabaseId m_database;
};

TEST_F(NativePropertiesPanelTest, AWallListsItsAttributesBySection)
{
  const quint64 wall = importAndFind(kWallSample, L"Wall for Test Example");
  ASSERT_NE(wall, 0u);
  HxSkUIObjectNativeProperties panel;
  ASSERT_TRUE(panel.setDatabase(m_database));
  ModalCloser closer;
  panel.chngeCurHandleSl(wall);
  EXPECT_TRUE(closer.texts().isEmpty());

  const QStringList shown = sections(panel.tree());
  ASSERT_FALSE(shown.isEmpty());
  EXPECT_EQ(shown.front(), "IfcRoot");
  // removeDuplicates() changes the list and returns how many entries it dropped, hence the copy
  // and the expected 0.
  EXPECT_EQ(QStringList(shown).removeDuplicates(), 0) << "each section once";
  EXPECT_LT(shown.indexOf("IfcProduct"), shown.indexOf("IfcElement"));
  EXPECT_EQ(rowText(panel.tree(), "IfcRoot", "GlobalId"), "3ZYW59sxj8lei475l7EhLU");
  EXPECT_EQ(rowText(panel.tree(), "IfcRoot", "Name"), "Wall for Test Example");
  EXPECT_EQ(rowText(panel.tree(), "IfcRoot", "Description"), "Description of Wall");
  EXPECT_EQ(rowText(panel.tree(), "IfcProduct", "ObjectPlacement"), "#46");
  EXPECT_EQ(rowText(panel.tree(), "IfcObject", "ObjectType"), "(none)") << "unset attributes are left out";
  // IsDefinedBy is an inverse attribute in IFC, so its value comes from the relationship that
  // points at the wall. Finding it also shows that the IfcObject section exists, so the "(none)"
  // above means a missing row.
  EXPECT_EQ(rowText(panel.tree(), "IfcObject", "IsDefinedBy"), "(#60)");

  // Another choice replaces the rows; a handle that names nothing leaves the panel empty.
  panel.chngeCurHandleSl(~quint64(0) - 1);
  // The wall's rows were showing before this call, so a count of 0 proves they were cleared.
  EXPECT_EQ(panel.tree()->topLevelItemCount(), 0);
}

// The node of the model tree named so, depth first.
HxRxModelTreeBaseNodePtr findNode(const HxRxModelTreeBaseNodePtr& node, const wchar_t* caption)
{
  // A node is tested before its children, so the first match in preorder wins; null means no match
  // in this subtree.
  if (node->caption() == caption)
    return node;
  for (const HxRxModelTreeBaseNodePtr& child : node->childNodes())
    if (HxRxModelTreeBaseNodePtr found = findNode(child, caption))
      return found;
  return nullptr;
}

TEST_F(NativePropertiesPanelTest, AModelTreeNodeShowsTheAttributesOfTheEntityItDraws)
{
  HxSkIfcImportParams params;
  // This must be set before the import, which is what builds the tree storage read below.
  params.setNeedPXMTree(true);
  ASSERT_NE(importAndFind(kWallSample, L"Wall for Test Example", &params), 0u);
  const std::vector<HxSkPXMTreeStorageId> storages = m_database.openObject()->getPXMTreeStorages();
  ASSERT_EQ(storages.size(), 1u);
  const HxRxModelTreeBaseNodePtr root = storages.front().openObject()->getModelTree()->getRootNode();
  HxSkUIObjectNativeProperties panel;
  ASSERT_TRUE(panel.setDatabase(m_database));

  // Tree captions put the IFC type before the name, unlike the plain entity name that
  // importAndFind() compares.
  panel.chngeCurNodeSl(findNode(root, L"IfcWindow Window for Test Example"));
  EXPECT_EQ(rowText(panel.tree(), "IfcRoot", "GlobalId"), "0tA4DSHd50le6Ov9Yu0I9X");
  EXPECT_EQ(rowText(panel.tree(), "IfcWindow", "PredefinedType"), "WINDOW");
  EXPECT_EQ(rowText(panel.tree(), "IfcWindow", "OverallHeight"), "1000");

  // The root is chosen after the window, so the empty panel also shows that the window's rows were
  // removed.
  panel.chngeCurNodeSl(root);
  EXPECT_EQ(panel.tree()->topLevelItemCount(), 0) << "the file's node draws nothing";
}

TEST_F(NativePropertiesPanelTest, WithoutTheModulesThatReadThePropertiesThePanelStaysEmpty)
{
  // A copy of the sample whose schema, once imported, is one no module reads.
  const QString copy =
      QDir::temp().filePath(QStringLiteral("native_panel_%1.ifc").arg(QCoreApplication::applicationPid()));
  // QFile::copy() does not overwrite, so a leftover of the same name would make it fail.
  QFile::remove(copy);
  ASSERT_TRUE(QFile::copy(kWallSample, copy));
  // The copy takes over the sample's permissions, which may be read-only, and it is rewritten
  // below.
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
  // The import comes first, while the schema is still IFC4, so the wall has a handle before the
  // file is changed.
  const quint64 wall = importAndFind(copy, L"Wall for Test Example");
  ASSERT_NE(wall, 0u);
  {
    // The inner scope destroys the QFile, which flushes and closes it before the panel is used.
    QFile file(copy);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The match is byte for byte, spaces included; a sample that writes its header differently
    // would stay unchanged.
    text.replace("FILE_SCHEMA (('IFC4'))", "FILE_SCHEMA (('IFC_NO_SUCH_SCHEMA'))");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  }

  HxSkUIObjectNativeProperties panel;
  ModalCloser closer;
  ASSERT_TRUE(panel.setDatabase(m_database));
  panel.chngeCurHandleSl(wall);
  EXPECT_EQ(panel.tree()->topLevelItemCount(), 0) << "no schema module for the file";

  EXPECT_FALSE(panel.setModule(QStringLiteral("NoSuchImporter")));
  panel.chngeCurHandleSl(wall);
  EXPECT_EQ(panel.tree()->topLevelItemCount(), 0) << "no importer module";
  // One closer spans both attempts, so neither the unknown schema nor the unknown module may raise
  // a message.
  EXPECT_TRUE(closer.texts().isEmpty());
  QFile::remove(copy);
}

} // namespace
