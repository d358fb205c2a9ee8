// The node properties panel of the model-tree explorer.
#include "explorer/HxSkUIPXMNodesProperties.h"

#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "explorer/PanelGuard.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "view/HxSkUIBaseView.h"

#include <QFont>
#include <QHeaderView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QTreeWidgetItem* boldItem(const QString& text)
{
  auto* item = new QTreeWidgetItem(QStringList{text});
  QFont font = item->font(0);
  font.setBold(true);
  item->setFont(0, font);
  return item;
}

QString seconds(std::int64_t milliseconds)
{
  return QStringLiteral("%1 s").arg(double(milliseconds) / 1000.0, 0, 'g', -1);
}
} // namespace

HxSkUIPXMNodesProperties::HxSkUIPXMNodesProperties(QWidget* parent) : HxSkUIBaseObjectProperties(parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  newTree();
}

HxSkUIPXMNodesProperties::~HxSkUIPXMNodesProperties()
{
  deleteControls();
}

void HxSkUIPXMNodesProperties::newTree()
{
  deleteControls();
  delete m_tree;
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertiesTree"));
  m_tree->setColumnCount(2);
  m_tree->setHeaderHidden(true);
  // The labels keep their whole width; the values take the rest.
  m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_tree->header()->setStretchLastSection(true);
  m_tree->setUniformRowHeights(false);
  layout()->addWidget(m_tree);
}

void HxSkUIPXMNodesProperties::deleteControls()
{
  // The tree owns the placed controls; clearing it deletes them.
  if (m_tree)
    m_tree->clear();
  m_sections.clear();
}

bool HxSkUIPXMNodesProperties::actionsBeforeFilling(QSize&)
{
  newTree();
  return true;
}

void HxSkUIPXMNodesProperties::initialize()
{
  if (!canBeFilled())
    return;
  HxSkUIBaseObjectProperties::initialize();
  runPanelSlot(this, [&] { fillProperties(m_node); });
}

void HxSkUIPXMNodesProperties::onClearCollisionResultsSl()
{
  HxSkUIBaseObjectProperties::onClearCollisionResultsSl();
  QSize size(-1, -1);
  actionsBeforeFilling(size);
  runPanelSlot(this, [&] { addFileInfo(); });
  actionsAfterFilling(size);
}

void HxSkUIPXMNodesProperties::refreshFileInfoSl()
{
  if (m_node && m_node->kind() == HxRxModelTreeBaseNode::kDatabase)
    runPanelSlot(this, [&] { fillProperties(m_node); });
}

void HxSkUIPXMNodesProperties::setHxSkObject(const HxRxModelTreeBaseNodePtr& node, BrowserItemType)
{
  m_node = node;
  runPanelSlot(this, [&] { fillProperties(node); });
}

void HxSkUIPXMNodesProperties::setHxSkObject(HxSkGeometryDataId geometry, BrowserItemType)
{
  m_node.reset();
  runPanelSlot(this, [&] { HxSkUIBaseObjectProperties::fillProperties(geometry); });
}

void HxSkUIPXMNodesProperties::onSetEmpty()
{
  m_node.reset();
  newTree();
}

QTreeWidgetItem* HxSkUIPXMNodesProperties::sectionItem(const QString& name)
{
  QTreeWidgetItem*& item = m_sections[name];
  if (!item)
    item = boldItem(name);
  return item;
}

void HxSkUIPXMNodesProperties::fillProperties(const HxRxModelTreeBaseNodePtr& node)
{
  if (!node)
    return;
  newTree();
  struct Pending
  {
    HxSkUINonCOMPropertyControl* control;
    QString section;
    float weight;
  };
  std::vector<Pending> pending;
  for (const PropertyInfo& property : node->properties()) {
    if (property.sectionName.isEmpty())
      continue;
    if (HxSkUINonCOMPropertyControl* control = HxSkUINonCOMPropertyControl::createControl(property, true, nullptr))
      pending.push_back({control, QString::fromStdWString(property.sectionName.c_str()), property.weight});
  }
  std::stable_sort(pending.begin(), pending.end(),
                   [](const Pending& a, const Pending& b) { return a.weight < b.weight - 1e-10f; });

  if (const auto sk = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node); sk && !sk->linkedEntities().empty())
    fillEntityNodeProperties(*sk);
  if (node->kind() == HxRxModelTreeBaseNode::kDatabase)
    addFileInfo();
  // "General" leads the property sets; the others follow by name. Sections go into the tree
  // before their controls, which can only be placed in rows the tree holds.
  for (const Pending& p : pending)
    sectionItem(p.section);
  if (QTreeWidgetItem* general = m_sections.value(QStringLiteral("General")))
    m_tree->addTopLevelItem(general);
  for (QTreeWidgetItem* section : m_sections)
    if (section->text(0) != QLatin1String("General"))
      m_tree->addTopLevelItem(section);
  for (const Pending& p : pending)
    addControlToTree(sectionItem(p.section), p.control, true);
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    m_tree->topLevelItem(i)->setExpanded(true);
  m_sections.clear();
}

void HxSkUIPXMNodesProperties::fillEntityNodeProperties(const HxSkPXMTreeNode& node)
{
  const HxSkEntityId id = node.entityInView(m_activeView ? m_activeView->getActiveSkViewId() : HxSkGsViewId());
  if (id.isNull() || id.getType() != kHxSkEntity)
    return;
  QTreeWidgetItem* section = boldItem(QStringLiteral("Lumiste properties"));
  m_tree->addTopLevelItem(section);
  const HxSkSmartPtr<HxSkEntity> entity = id.openObject();
  std::vector<HxSkUINonCOMPropertyControl*> rows;
  if (entity->getColor().getType() != HxSkColorDef::kDefault)
    rows.push_back(new HxSkUINonCOMPropertyCmEntityColorControl(id, entity->getColor(), L"Color",
                                                                QStringLiteral("HxSkColorDef"), nullptr));
  if (!entity->getLayer().isNull())
    rows.push_back(new HxSkUIPropertyLayerControl(id, nullptr));
  if (!entity->getMaterial().isNull())
    rows.push_back(new HxSkUIPropertyMaterialControl(id, nullptr));
  rows.push_back(new HxSkUIPropertyVisibilityControl(id, nullptr));
  if (entity->getAutoRegen())
    rows.push_back(new HxSkUINonCOMPropertyCheckBoxControl(id, true, L"Auto regen", QStringLiteral("bool"), nullptr));
  for (HxSkUINonCOMPropertyControl* row : rows)
    addControlToTree(section, row, true);
  section->setExpanded(true);
}

void HxSkUIPXMNodesProperties::addFileInfo()
{
  QTreeWidgetItem* file = boldItem(QStringLiteral("File"));
  m_tree->addTopLevelItem(file);
  file->setExpanded(true);
  const HxSkUIDatabaseInfo info = m_activeView ? m_activeView->getDatabaseInfo() : HxSkUIDatabaseInfo();
  const auto row = [&](const wchar_t* name, std::int64_t ms) {
    addControlToTree(
        file, new HxSkUINonCOMPropertyLineEditControl(seconds(ms), name, QStringLiteral("double"), nullptr), true);
  };
  if (info.m_fileKind == HxSkDatabase::kSceneStream)
    row(L"Load", info.getLoadingTime());
  else if (info.m_fileKind == HxSkDatabase::kImportedFile) {
    row(L"Loading", info.getLoadingTime());
    if (m_activeView && m_activeView->sourceFileType() == 9)
      row(L"Composing entities", info.getComposingEntitiesTime());
    row(L"Import", info.getImportTime());
    row(L"PXM creation", info.getPXMCreationTime());
  } else
    row(L"Import", info.getImportTime());
  row(L"Vectorization", info.m_vectorization);
  row(L"Total", info.total());
}
