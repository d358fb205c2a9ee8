// The folder pages (how many children an explorer folder holds), the selection page and the
// page of a node of the source model's tree.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "lumiste/HxSkPXMTreeNode.h"

#include <QLineEdit>
#include <QTreeWidget>

namespace {

struct FolderRow
{
  BrowserItemType kind;
  const char* label;
};

constexpr FolderRow kFolders[] = {
    {kBrowserDevicesFolder, "Number of devices:"},         {kBrowserMaterialsFolder, "Number of materials:"},
    {kBrowserLinetypesFolder, "Number of linetypes:"},     {kBrowserTextStylesFolder, "Number of textstyles:"},
    {kBrowserModelsFolder, "Number of models:"},           {kBrowserRasterImagesFolder, "Number of raster images:"},
    {kBrowserBlocksFolder, "Number of blocks:"},           {kBrowserLayersFolder, "Number of layers:"},
    {kBrowserBackgroundsFolder, "Number of backgrounds:"},
};

} // namespace

void HxSkUILumisteObjectProperties::fillFolderInfo(QTreeWidget* tree)
{
  for (const FolderRow& folder : kFolders)
    if (folder.kind == m_kind) {
      textRow(tree, nullptr, QLatin1String(folder.label), QStringLiteral("%1").arg(m_itemCount));
    }
}

void HxSkUILumisteObjectProperties::fillSelectedInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  if (!m_selectionSet)
    return;
  std::size_t entities = 0, geometries = 0, faces = 0, edges = 0, vertices = 0;
  for (const HxSkSelectionItem& item : *m_selectionSet) {
    if (item.entity.isNull())
      continue;
    const HxSkSubGeometryId& sub = item.path.subGeometry;
    if (item.path.geometries.empty())
      ++entities;
    else if (sub.indexes.empty())
      ++geometries;
    else
      (sub.type == HxSkSubGeometryId::kFaces   ? faces
       : sub.type == HxSkSubGeometryId::kEdges ? edges
                                               : vertices) += sub.indexes.size();
  }
  QTreeWidgetItem* misc = createMiscNode(tree, parent);
  const std::pair<const char*, std::size_t> rows[] = {
      {"Number of entities:", entities}, {"Number of geometries:", geometries}, {"Number of faces:", faces},
      {"Number of edges:", edges},       {"Number of vertices:", vertices},
  };
  for (const auto& [label, count] : rows)
    textRow(tree, misc, tr(label), QStringLiteral("%1").arg(count));
}

void HxSkUILumisteObjectProperties::fillPropertyExchangeModelTreeNode(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  // Held while the page fills: a signal sent from here may let the panel drop its node.
  const auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(m_node);
  if (!node)
    return;
  const HxSkEntityId entity =
      node->kind() == HxRxModelTreeBaseNode::kEntity ? node->entityInView(activeSkView()) : HxSkEntityId();
  // A kind beyond the entity's has no page here; its source object still has one there.
  const bool known = node->kind() <= HxRxModelTreeBaseNode::kEntity;
  if (known && entity.isNull()) {
    // Nothing of the scene shows the node: its source properties say more.
    if (tabIndex() >= 0)
      setTabEnabled(false);
    emit setNativePropertiesActiveSg();
  } else if (known) {
    m_entityId = entity;
    if (parent)
      parent->setExpanded(true);
    fillEntityInfo(tree);
  }
  // The native panel follows the node's own source object, after what the entity page sent.
  emit chngeCurHandleSg(node->getUniqueSourceID());
}
