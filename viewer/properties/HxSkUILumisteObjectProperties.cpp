// The scene panel's state, the overloads that take a new object, the refill and its dispatch
// by kind, and the boundary that stops the SDK's errors.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "properties/HxSkQPushButton.h"
#include "tools/HxSkUICollisionDetectionResults.h"

#include <QTreeWidget>
#include <QVBoxLayout>

// Starts with an empty page made of the same parts a refill leaves behind, so the first
// actionsBeforeFilling finds a layout and a registered tree to delete.
HxSkUILumisteObjectProperties::HxSkUILumisteObjectProperties(QWidget* parent)
    : HxSkUIBaseObjectProperties(parent), m_applyIcon(QStringLiteral(":/browserModel/apply.png"))
{
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertiesTree"));
  setTree(m_tree);
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addWidget(m_tree);
  m_pageWidgets.append(m_tree);
}

HxSkUILumisteObjectProperties::~HxSkUILumisteObjectProperties() = default;

// m_databaseId, m_itemCount and m_selectionSet are not touched either, so the database set by
// onDatabaseChanged is still known after a layer or an entity is chosen.
void HxSkUILumisteObjectProperties::clearIds()
{
  m_modelId = {};
  m_linetypeId = {};
  m_textStyleId = {};
  m_blockId = {};
  m_layerId = {};
  m_entityId = {};
  m_geometryId = {};
  m_deviceId = {};
  m_viewId = {};
  m_materialId = {};
  m_rasterImageId = {};
  // A source-tree node left behind would keep the entity pages from telling the native panel
  // that a later selection has no source object; the background stays until the next one.
  m_node.reset();
}

// Runs when a new object is sent, not from initialize, so a rebuild of the same page starts with
// whatever these members hold.
void HxSkUILumisteObjectProperties::clearArrays()
{
  m_subEntities.clear();
  m_devicePalette.clear();
  m_toggledLayers.clear();
  m_vertexList.clear();
  m_doubleValues.clear();
  m_faceList.clear();
  m_vertexColors.clear();
  m_normals.clear();
  m_colors.clear();
  m_layers.clear();
  m_linetypes.clear();
  m_visibilities.clear();
  m_mappers.clear();
  m_materials.clear();
  m_transparencies.clear();
  m_points2d.clear();
  m_elementCount = 0;
  m_fillPattern = HxSkHatchPatternDef();
}

// The kind must be stored first, since initialize reaches fillPage, which switches on it. While
// the collision frame is shown, initialize returns early; the object and kind are kept all the
// same, and the page is built from them once the frame is closed.
void HxSkUILumisteObjectProperties::select(BrowserItemType type)
{
  m_kind = type;
  initialize();
}

// Each overload forgets the previous object, stores its own and rebuilds the page.
#define HXSK_PANEL_SET(IdType, member)                                                                                 \
  void HxSkUILumisteObjectProperties::setHxSkObject(IdType id, BrowserItemType type)                                   \
  {                                                                                                                    \
    clearIds();                                                                                                        \
    clearArrays();                                                                                                     \
    member = id;                                                                                                       \
    select(type);                                                                                                      \
  }

// The ids are cleared before the new one is stored, so the node overload, which takes a reference,
// must not be given m_node itself: it would be empty by the time it is assigned.
HXSK_PANEL_SET(HxSkDatabaseId, m_databaseId)
HXSK_PANEL_SET(HxSkModelId, m_modelId)
HXSK_PANEL_SET(HxSkLinetypeId, m_linetypeId)
HXSK_PANEL_SET(HxSkTextStyleId, m_textStyleId)
HXSK_PANEL_SET(HxSkBlockId, m_blockId)
HXSK_PANEL_SET(HxSkLayerId, m_layerId)
HXSK_PANEL_SET(HxSkEntityId, m_entityId)
HXSK_PANEL_SET(HxSkGeometryDataId, m_geometryId)
HXSK_PANEL_SET(HxSkGsDeviceId, m_deviceId)
HXSK_PANEL_SET(HxSkGsViewId, m_viewId)
HXSK_PANEL_SET(HxSkMaterialId, m_materialId)
HXSK_PANEL_SET(HxSkRasterImageId, m_rasterImageId)
HXSK_PANEL_SET(HxSkGsViewBackgroundId, m_backgroundId)
HXSK_PANEL_SET(const HxRxModelTreeBaseNodePtr&, m_node)
HXSK_PANEL_SET(int, m_itemCount)
HXSK_PANEL_SET(HxSkSelectionSetPtr, m_selectionSet)

#undef HXSK_PANEL_SET

void HxSkUILumisteObjectProperties::setHxSkObject(HxSkGeometryDataId id, BrowserItemType type, std::uint32_t subEntity)
{
  // The push has to come after clearArrays, which empties m_subEntities; the list then holds
  // exactly this one entry.
  clearIds();
  clearArrays();
  m_geometryId = id;
  m_subEntities.push_back(subEntity);
  select(type);
}

void HxSkUILumisteObjectProperties::setHxSkObject(HxSkGeometryDataId id)
{
  setHxSkObject(id, kBrowserGeometry);
}

void HxSkUILumisteObjectProperties::onDatabaseChanged(HxSkDatabaseId id, const HxString& fileName)
{
  // Stored before the signal so that receivers asking the panel find the new id. The page is not
  // rebuilt here.
  m_databaseId = id;
  emit dbChangedSg(id, fileName);
}

void HxSkUILumisteObjectProperties::onSetEmpty()
{
  emit setEmptySg();
  // A null database id still selects the file info page, but keeps refreshFileInfoSl from
  // refilling it.
  setHxSkObject(HxSkDatabaseId(), kBrowserDatabase);
}

void HxSkUILumisteObjectProperties::refreshFileInfoSl()
{
  // view is null on a direct call or when the sender is no view, and the refill then goes ahead. A
  // view other than the active one is ignored.
  const auto* view = qobject_cast<HxSkUIBaseView*>(sender());
  if (m_kind == kBrowserDatabase && !m_databaseId.isNull() && (!view || view == m_activeView))
    initialize();
}

void HxSkUILumisteObjectProperties::updateWidget()
{
  emit updateViewer();
}

void HxSkUILumisteObjectProperties::onDraggerCollideSl(const HxSkCollidedResultPtr& sideA,
                                                       const HxSkCollidedResultPtr& sideB)
{
  showCollisionPairs(sideA, sideB);
}

void HxSkUILumisteObjectProperties::initialize()
{
  if (!canBeFilled())
    return;
  HxSkUIBaseObjectProperties::initialize();
  QSize size(-1, -1);
  // The result is not checked because this class's override returns true in every case. It also
  // deletes the old tree and nulls m_tree, so the new tree can only be made after it.
  actionsBeforeFilling(size);
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertiesTree"));
  setTree(m_tree);
  // The page stops where an error is raised; what was built stays, followed by the error.
  const ErrorText::Outcome outcome = ErrorText::runCatching([this] { fillPage(m_tree); });
  m_lastError = outcome.ok ? QString() : ErrorText::message(outcome);
  if (!outcome.ok)
    addLineEditTree(m_tree, nullptr, tr("Error:"), m_lastError);
  // Registered so that the next actionsBeforeFilling deletes this tree.
  m_pageWidgets.append(m_tree);
  // Needed after a caught error too: the panel has been hidden since actionsBeforeFilling, and
  // this call brings it back.
  actionsAfterFilling(size);
}

void HxSkUILumisteObjectProperties::fillPage(QTreeWidget* tree)
{
  switch (m_kind) {
  case kBrowserDatabase: fillFileInfo(tree); break;
  case kBrowserLayer: fillLayerInfo(tree); break;
  case kBrowserModel: fillModelInfo(tree, nullptr); break;
  case kBrowserDevice: fillDeviceInfo(tree, nullptr); break;
  case kBrowserView: fillViewInfo(tree, nullptr); break;
  case kBrowserEntity: fillEntityInfo(tree); break;
  case kBrowserLinetype: fillLinetypeInfo(tree); break;
  case kBrowserTextStyle: fillTextStyleInfo(tree, nullptr); break;
  case kBrowserMaterial: fillMaterialInfo(tree); break;
  case kBrowserRasterImage: fillRasterImageInfo(tree, nullptr); break;
  case kBrowserBackground: fillBackgroundInfo(tree, nullptr); break;
  case kBrowserModelTreeNode: fillPropertyExchangeModelTreeNode(tree, nullptr); break;
  case kBrowserFace:
  case kBrowserEdge:
  case kBrowserVertex: {
    // The subtraction relies on the face, edge and vertex kinds having consecutive values in that
    // order: kBrowserEdge gives index 1, "Edge info".
    static const char* const kTitles[] = {"Face info", "Edge info", "Vertex info"};
    QTreeWidgetItem* item =
        HxSkUIBaseObjectProperties::createChild(tree, nullptr, tr(kTitles[m_kind - kBrowserFace]), false);
    makeItemTextBold(item, 0);
    fillSubGeometryInfo(tree, item);
    item->setExpanded(true);
    break;
  }
  case kBrowserGeometry: fillGeometryInfo(tree); break;
  case kBrowserBlock: fillBlockInfo(tree, nullptr); break;
  case kBrowserSelectionSet: fillSelectedInfo(tree, nullptr); break;
  // A kind without a case of its own gets the folder page.
  default: fillFolderInfo(tree); break;
  }
}

bool HxSkUILumisteObjectProperties::actionsBeforeFilling(QSize& size)
{
  m_progressiveMeshShown = false;
  setTabEnabled(true);
  // Deleting a layout leaves its widgets alive, so they are deleted separately below. It has to go
  // because setLayout in actionsAfterFilling would not replace a layout still installed.
  delete m_layout;
  m_layout = nullptr;
  hideWhileFilling(size);
  for (QWidget* widget : m_pageWidgets)
    delete widget;
  m_pageWidgets.clear();
  // The tree was among the widgets just deleted. showCollisionDetectionResults also calls this
  // method and, finding null here, has no tree to hide.
  m_tree = nullptr;
  return true;
}

void HxSkUILumisteObjectProperties::actionsAfterFilling(QSize size)
{
  m_layout = new QVBoxLayout();
  if (m_tree)
    m_layout->addWidget(m_tree);
  m_layout->setContentsMargins(0, 0, 0, 0);
  setLayout(m_layout);
  restoreSize(size);
  // Paints at once instead of waiting for the event loop.
  repaint();
}

// Runs the body of an edit and reports an error to the user, where initialize writes it into the
// page. A success clears m_lastError. Changes the body made before the error are not undone here.
void HxSkUILumisteObjectProperties::runEdit(const std::function<void()>& body)
{
  const ErrorText::Outcome outcome = ErrorText::runCatching(body);
  m_lastError = outcome.ok ? QString() : ErrorText::message(outcome);
  if (!outcome.ok)
    ErrorText::report(this, m_lastError);
}

// Meant for slots, as sender() is null outside a signal's call. A null result tells the slot to
// write nothing: the sender is another kind of object or a field was refused.
HxSkQPushButton* HxSkUILumisteObjectProperties::acceptedSender(bool integers, double minimum, double maximum)
{
  auto* button = qobject_cast<HxSkQPushButton*>(sender());
  return button && button->acceptNumbers(integers, minimum, maximum) ? button : nullptr;
}

HxSkQPushButton* HxSkUILumisteObjectProperties::lockedSender()
{
  auto* button = qobject_cast<HxSkQPushButton*>(sender());
  // An unlocked button gives null before its fields are checked, so none is restored or marked. A
  // locked one is checked with the default arguments, which accept fractions and set no range.
  return button && button->getLockStatus() ? acceptedSender() : nullptr;
}
