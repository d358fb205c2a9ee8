// The explorer base: item records, construction, emptying and the switch of the active view.
#include "explorer/HxSkUIBaseObjectExplorer.h"

#include "explorer/PanelGuard.h"
#include "view/HxSkUIBaseView.h"

#include <QHeaderView>
#include <QMetaMethod>
#include <QSignalBlocker>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace {
const Qt::ItemFlags kItemFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

HxSkUIBaseObjectExplorer::HxSkUIBaseObjectExplorer(QWidget* parent) : QTreeWidget(parent), m_pParent(parent)
{
  qRegisterMetaType<BrowserItemType>("BrowserItemType");
  qRegisterMetaType<HxSkEntityId>("HxSkEntityId");
  qRegisterMetaType<HxSkGeometryDataId>("HxSkGeometryDataId");
  qRegisterMetaType<HxSkDatabaseId>("HxSkDatabaseId");
  qRegisterMetaType<HxRxModelTreeBaseNodePtr>("HxRxModelTreeBaseNodePtr");
  setObjectName(QStringLiteral("ObjectExplorer"));
  setColumnCount(1);
  setHeaderHidden(true);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &HxSkUIBaseObjectExplorer::keepSelection);

  const auto icon = [](const char* name) { return QIcon(QStringLiteral(":/browserModel/") + QLatin1String(name)); };
  m_entityIcon = icon("entity.png");
  m_dbIcon = icon("db.png");
  m_geomIcon = icon("geom.png");
  m_modelIcon = icon("model.png");
  m_modelsFoldIcon = icon("modelFold.png");
  m_deviceIcon = icon("device.png");
  m_viewIcon = icon("view.png");
  m_materialIcon = icon("material.png");
  m_materialsFoldIcon = icon("materialsFold.png");
  m_lightIcon = icon("light.png");
  m_linetypeIcon = icon("linetype.png");
  m_linetypesFoldIcon = icon("linetypes.png");
  m_textStyleIcon = icon("txtstyle.png");
  m_textStylesFoldIcon = icon("txtstylesFold.png");
  m_imageIcon = icon("image.png");
  m_imagesFoldIcon = icon("imagesFold.png");
  m_blockIcon = icon("block.png");
  m_layerIcon = icon("layer.png");
  m_layersFoldIcon = icon("layers.png");
  // Backgrounds share the materials' images under icons of their own.
  m_backgroundIcon = icon("material.png");
  m_backgroundsFoldIcon = icon("materialsFold.png");

  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setUniformRowHeights(true);
}

HxSkUIBaseObjectExplorer::~HxSkUIBaseObjectExplorer()
{
  // The items go after this part of the explorer: no selection change may reach it then.
  blockSignals(true);
  for (const QMetaObject::Connection& c : m_viewConnections)
    disconnect(c);
  // The view outlives the tree: it keeps no item of it.
  if (m_pActiveView) {
    QList<QTreeWidgetItem*>& list = m_pActiveView->explorerSelection();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](QTreeWidgetItem* item) { return item && item->treeWidget() == this; }),
               list.end());
  }
  releaseItemsData();
}

HxSkUIBaseObjectExplorer::HxSkTreeItemData* HxSkUIBaseObjectExplorer::itemData(const QTreeWidgetItem* item)
{
  if (!item)
    return nullptr;
  const QVariant value = item->data(0, Qt::UserRole);
  if (!value.canConvert<void*>() || value.userType() != QMetaType::VoidStar)
    return nullptr;
  return static_cast<HxSkTreeItemData*>(value.value<void*>());
}

QTreeWidgetItem* HxSkUIBaseObjectExplorer::createItem(QTreeWidgetItem* parent, HxSkTreeItemData* data,
                                                      const QString& text)
{
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setData(0, Qt::DisplayRole, text);
  item->setData(0, Qt::TextAlignmentRole, int(Qt::AlignLeft | Qt::AlignVCenter));
  item->setData(0, Qt::UserRole, QVariant::fromValue(static_cast<void*>(data)));
  item->setFlags(kItemFlags);
  return item;
}

QTreeWidgetItem* HxSkUIBaseObjectExplorer::createGeometryItem(QTreeWidgetItem* parent,
                                                              const HxSkGeometryDataId& geometry, const QString& text,
                                                              bool subEntity)
{
  QTreeWidgetItem* item = createTreeItem(parent, kBrowserGeometry, text, 0, [&](HxSkTreeItemData& d) {
    (subEntity ? d.m_subEntityId : d.m_geometryId) = geometry;
  });
  item->setData(0, Qt::DecorationRole, subEntity ? m_entityIcon : m_geomIcon);
  return item;
}

void HxSkUIBaseObjectExplorer::releaseItemData(QTreeWidgetItem* item)
{
  delete itemData(item);
  if (item)
    item->setData(0, Qt::UserRole, QVariant());
}

void HxSkUIBaseObjectExplorer::releaseSubtreeData(QTreeWidgetItem* item)
{
  for (int i = 0; i < item->childCount(); ++i)
    releaseSubtreeData(item->child(i));
  releaseItemData(item);
}

void HxSkUIBaseObjectExplorer::releaseItemsData()
{
  // The data is not shown: with columns sized to their contents, each change the view heard
  // of would measure every row again, minutes for a large model's tree.
  const QSignalBlocker quiet(model());
  for (QTreeWidgetItemIterator it(this); *it; ++it)
    releaseItemData(*it);
}

void HxSkUIBaseObjectExplorer::setEmpty()
{
  letActiveViewGo();
  releaseItemsData();
  clear();
  finishEmptying();
}

void HxSkUIBaseObjectExplorer::letActiveViewGo()
{
  // The view outlives this tree: it must not keep the items that are about to go, which the
  // next explorer it drives would deselect.
  if (m_pActiveView)
    m_pActiveView->explorerSelection().clear();
  for (const QMetaObject::Connection& c : m_viewConnections)
    disconnect(c);
  m_viewConnections.clear();
  m_pActiveView = nullptr;
}

void HxSkUIBaseObjectExplorer::finishEmptying()
{
  letActiveViewGo();
  m_bEmpty = true;
  m_pDbItem = nullptr;
  emit dbSg(HxSkDatabaseId(), kBrowserDatabase);
  emit setEmptySg();
}

void HxSkUIBaseObjectExplorer::callDbChangedSg()
{
  const HxSkUIDatabaseInfo info = m_pActiveView ? m_pActiveView->getDatabaseInfo() : HxSkUIDatabaseInfo();
  emit dbChangedSg(m_dbId, info.m_fileName);
}

void HxSkUIBaseObjectExplorer::makeRootCurrent()
{
  if (!m_pDbItem)
    return;
  m_pDbItem->setSelected(true);
  if (currentItem() == m_pDbItem)
    setCurrentItem(nullptr);
  setCurrentItem(m_pDbItem);
}

void HxSkUIBaseObjectExplorer::setActiveView(HxSkUIBaseView* view)
{
  if (view == m_pActiveView)
    return;
  clearSelectedItems();
  disableHighLight(HxSkSelectionSetPtr());
  // A view that is no longer active must not drive this tree any more.
  for (const QMetaObject::Connection& c : m_viewConnections)
    disconnect(c);
  m_viewConnections.clear();
  if (m_pActiveView)
    m_pActiveView->resetActiveView();
  m_pActiveView = view;
  makeRootCurrent();
  if (!view)
    return;
  connectView(view);
  filterDependentGeometry();
  activeViewChanged();
}

void HxSkUIBaseObjectExplorer::connectView(HxSkUIBaseView* view)
{
  // By signature: a slot the concrete explorer does not declare gives no connection.
  const auto link = [&](QObject* from, const char* signal, QObject* to, const char* slot) {
    const QMetaObject* fromMeta = from->metaObject();
    const QMetaObject* toMeta = to->metaObject();
    const int s = fromMeta->indexOfSignal(signal);
    const int r = toMeta->indexOfSlot(slot);
    if (s < 0 || r < 0)
      return;
    const QMetaObject::Connection c = connect(from, fromMeta->method(s), to, toMeta->method(r), Qt::UniqueConnection);
    if (c)
      m_viewConnections.push_back(c);
  };
  link(view, "resetBrowserSg()", this, "resetBrowserSl()");
  link(view, "selectMultipleSg(HxSkSelectionSetPtr,bool,bool)", this,
       "selectMultipleSl(HxSkSelectionSetPtr,bool,bool)");
  link(view, "selectSg(HxSkSelectionSetPtr,bool,bool,HxSkModelId)", this,
       "selectSl(HxSkSelectionSetPtr,bool,bool,HxSkModelId)");
  link(view, "deleteSelectedSg(HxSkModelId)", this, "deleteSelectedSl(HxSkModelId)");
  link(this, "releaseSelectionSetSg()", view, "releaseSelectionSetSl()");
  link(view, "isolateSg()", this, "isolateSl()");
  link(view, "hideSg()", this, "hideSl()");
  link(view, "unIsolateSg()", this, "unIsolateSl()");
  link(this, "setNeedActionsWithModelSg(bool)", view, "setNeedActionsWithModelSl(bool)");
  link(view, "renderModeChangedSg()", this, "filterGeometrySl()");
  link(view, "clearHiddenNodesMapSg(HxSkDatabaseId)", this, "clearHiddenNodesMapSl(HxSkDatabaseId)");
}

void HxSkUIBaseObjectExplorer::resetBrowserSl()
{
  clearSelectedItems();
  disableHighLight(HxSkSelectionSetPtr());
  makeRootCurrent();
  if (m_pActiveView)
    m_pActiveView->resetActiveView();
}

void HxSkUIBaseObjectExplorer::guarded(const std::function<void()>& body)
{
  runPanelSlot(this, body);
}
