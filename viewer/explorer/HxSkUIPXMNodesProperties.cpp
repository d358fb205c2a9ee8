// The node properties panel of the model-tree explorer.
#include "explorer/HxSkUIPXMNodesProperties.h"

#include "controls/HxSkUINonCOMPropertyValueControls.h"
#include "explorer/PanelGuard.h"
#include "properties/PropertyColumnSplit.h"
#include "lumiste/HxSkDatabase.h"
#include "common/StringConversion.h"
#include "controls/HxSkUIPropertyDefControls.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkMaterialDef.h"
#include "lumiste/HxSkTextStyle.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "view/HxSkUIBaseView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The item has no parent, so the caller owns it until it is added to the tree. Expanding it has no
// effect before then, which is why callers expand only after adding.
QTreeWidgetItem* boldItem(const QString& text)
{
  auto* item = new QTreeWidgetItem(QStringList{text});
  QFont font = item->font(0);
  font.setBold(true);
  item->setFont(0, font);
  return item;
}

// A negative precision means Qt's default of six significant digits: 3.14159265 reads 3.14159 and
// 1234567 reads 1.23457e+06. A plain %1 ignores the user's locale, so the decimal sign is a dot.
QString number(double value)
{
  return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

// Divides as double, so fractions survive: 1500 gives "1.5 s".
QString seconds(std::int64_t milliseconds)
{
  return number(double(milliseconds) / 1000.0) + QStringLiteral(" s");
}

} // namespace

HxSkUIPXMNodesProperties::HxSkUIPXMNodesProperties(QWidget* parent) : HxSkUIBaseObjectProperties(parent)
{
  newTree();
  layOutTree();
}

HxSkUIPXMNodesProperties::~HxSkUIPXMNodesProperties()
{
  deleteControls();
}

// Makes a bare tree that no layout holds yet; layOutTree has to follow. Every setting is applied
// here again because each fill gets a fresh widget.
void HxSkUIPXMNodesProperties::newTree()
{
  deleteControls();
  delete m_tree;
  m_tree = new QTreeWidget(this);
  m_tree->setObjectName(QStringLiteral("PropertiesTree"));
  m_tree->setColumnCount(2);
  m_tree->setHeaderHidden(true);
  PropertyColumnSplit::install(m_tree);
  // Rows hold controls of differing heights, so the tree must measure each one instead of taking
  // the first row's height for all.
  m_tree->setUniformRowHeights(false);
}

// Qt refuses a second layout on a widget that has one, so the previous layout must be deleted
// before this runs, as actionsBeforeFilling does.
void HxSkUIPXMNodesProperties::layOutTree()
{
  m_layout = new QVBoxLayout;
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addWidget(m_tree);
  setLayout(m_layout);
}

void HxSkUIPXMNodesProperties::deleteControls()
{
  // The tree owns the placed controls; clearing it deletes them.
  if (m_tree)
    m_tree->clear();
  // The map holds bare pointers to items that clearing the tree has just deleted; keeping them
  // would let sectionItem hand out dead items.
  m_sections.clear();
}

bool HxSkUIPXMNodesProperties::actionsBeforeFilling(QSize& size)
{
  deleteControls();
  // Deleting a layout leaves its widgets alone, so the tree still has to be replaced by newTree.
  // m_layout pointed at the same object and is reset with it.
  delete layout();
  m_layout = nullptr;
  hideWhileFilling(size);
  newTree();
  return true;
}

void HxSkUIPXMNodesProperties::actionsAfterFilling(QSize size)
{
  layOutTree();
  restoreSize(size);
}

bool HxSkUIPXMNodesProperties::isActive() const
{
  return isVisible();
}

void HxSkUIPXMNodesProperties::initialize()
{
  // With an external frame in place, neither the base state nor the page is touched.
  if (!hasNoExternalFrame())
    return;
  HxSkUIBaseObjectProperties::initialize();
  // With no node held, fillProperties returns at once and the tree stays as it is.
  runPanelSlot(this, [&] { fillProperties(m_node); });
}

// Brackets the fill itself because it bypasses fillProperties. The held node is kept, so a later
// initialize can bring its page back.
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
  // The node is held before the fill because initialize and refreshFileInfoSl later refill from
  // m_node, not from the argument.
  m_node = node;
  runPanelSlot(this, [&] { fillProperties(node); });
}

void HxSkUIPXMNodesProperties::setHxSkObject(HxSkGeometryDataId geometry, BrowserItemType)
{
  // Without this, a later initialize or refreshFileInfoSl would replace the geometry's page with
  // that of the node chosen earlier.
  m_node.reset();
  // The qualified name is needed: this class's own fillProperties hides the base overload that
  // takes a geometry.
  runPanelSlot(this, [&] { HxSkUIBaseObjectProperties::fillProperties(geometry); });
}

// Calls the base initialize by its qualified name, since the override here would refill the page
// of the node that is about to be dropped.
void HxSkUIPXMNodesProperties::onSetEmpty()
{
  // Collision results of the file that went go with it.
  HxSkUIBaseObjectProperties::initialize();
  deleteControls();
  m_node.reset();
  if (m_tree)
    m_tree->clear();
}

// Unlike boldItem, the item is below its parent from the start, so it can be expanded at once,
// provided the parent is already in a tree.
QTreeWidgetItem* HxSkUIPXMNodesProperties::createSectionItem(QTreeWidgetItem* parent, const QString& name) const
{
  auto* item = new QTreeWidgetItem(parent, QStringList(name));
  makeItemTextBold(item, 0);
  item->setExpanded(true);
  return item;
}

// Properties naming the same section share one item. The reference into the map stores a new item
// straight away; it stays outside the tree until fillProperties adds it.
QTreeWidgetItem* HxSkUIPXMNodesProperties::sectionItem(const QString& name)
{
  QTreeWidgetItem*& item = m_sections[name];
  if (!item)
    item = boldItem(name);
  return item;
}

// Works in two passes: controls are made and sorted first, then sections enter the tree and the
// controls are placed in them. The top-level order is the entity's section, "File", then the
// property sets.
void HxSkUIPXMNodesProperties::fillProperties(const HxRxModelTreeBaseNodePtr& node)
{
  QSize size(-1, -1);
  // The node is tested first so that an empty one leaves the current page alone. Once
  // actionsBeforeFilling has run, actionsAfterFilling must follow or the panel stays hidden.
  if (!node || !actionsBeforeFilling(size))
    return;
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
    // A property for which no control is made is skipped, and its section appears only if another
    // property brings it in.
    if (HxSkUINonCOMPropertyControl* control = HxSkUINonCOMPropertyControl::createControl(property, true, nullptr))
      pending.push_back({control, QString::fromStdWString(property.sectionName.c_str()), property.weight});
  }
  // Lighter properties come first, and equal weights keep the node's order: weights 2, 1, 1 place
  // the second, the third, then the first. Sorting all sections together still leaves each one in
  // weight order.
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
  // QMap iterates in key order, so sections "Pset", "General" and "Dimensions" end up as General,
  // Dimensions, Pset.
  for (QTreeWidgetItem* section : m_sections)
    if (section->text(0) != QLatin1String("General"))
      m_tree->addTopLevelItem(section);
  for (const Pending& p : pending)
    addControlToTree(sectionItem(p.section), p.control, true);
  // Done last because an item can be expanded only once the tree holds it.
  for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
    m_tree->topLevelItem(i)->setExpanded(true);
  // The tree owns the items now; the map serves a single fill.
  m_sections.clear();
  actionsAfterFilling(size);
}

void HxSkUIPXMNodesProperties::fillEntityNodeProperties(const HxSkPXMTreeNode& node)
{
  // A node may be drawn by different entities in different views, so the rows describe the one in
  // the active view. When there is none, the section is left out altogether.
  const HxSkEntityId id = node.entityInView(m_activeView ? m_activeView->getActiveSkViewId() : HxSkGsViewId());
  if (id.isNull())
    return;
  // Only plain entities and inserts have rows; any other kind shows the section empty.
  QTreeWidgetItem* section = boldItem(QStringLiteral("Lumiste properties"));
  // Added before its rows are made, because controls can be placed only below an item the tree
  // holds.
  m_tree->addTopLevelItem(section);
  if (id.getType() == kHxSkEntity)
    addEntityRows(id, section);
  else if (id.getType() == kHxSkInsert)
    addInsertRows(id, section);
  section->setExpanded(true);
}

// Only what the entity sets for itself is listed.
void HxSkUIPXMNodesProperties::addEntityRows(const HxSkEntityId& id, QTreeWidgetItem* section)
{
  const HxSkSmartPtr<HxSkEntity> entity = id.openObject();
  const auto add = [&](HxSkUINonCOMPropertyControl* row) { placeRow(section, row); };
  // The default type means the entity sets no colour of its own, so there is no row; the
  // transparency, material and mapper tests below follow the same rule.
  if (entity->getColor().getType() != HxSkColorDef::kDefault)
    add(new HxSkUINonCOMPropertyCmEntityColorControl(id, entity->getColor(), L"Color", QStringLiteral("HxSkColorDef"),
                                                     nullptr));
  addLineWeightRow(id, *entity, section);
  // A transparency the entity sets is shown whatever its value, fully opaque included.
  if (const HxSkTransparencyDef transparency = entity->getTransparency();
      transparency.getType() != HxSkTransparencyDef::kDefault)
    add(new HxSkUINonCOMPropertyHxCmTransparencyControl(id, transparency, L"Transparency",
                                                        QStringLiteral("HxSkTransparencyDef"), nullptr));
  if (!entity->getLayer().isNull())
    add(new HxSkUIPropertyLayerControl(id, nullptr));
  if (const HxSkTextStyleId style = entity->getTextStyle(); !style.isNull())
    add(new HxSkUINonCOMPropertyLineEditControl(id, toQString(style.openObject()->getName()), L"Text style",
                                                QStringLiteral("HxSkTextStyleId"), nullptr));
  if (entity->getMaterialDef().getType() != HxSkMaterialDef::kDefault)
    add(new HxSkUIPropertyMaterialControl(id, nullptr));
  if (const HxSkMapperDef mapper = entity->getMapper(); mapper.getType() != HxSkMapperDef::kDefault)
    add(new HxSkUIPropertyMapperControl(mapper, L"Mapper", nullptr));
  // An entity is visible unless it says otherwise: only a hidden one has a row.
  if (!entity->getVisibility())
    add(new HxSkUIPropertyVisibilityControl(id, nullptr));
  // An identity matrix moves nothing and is left out. Any other gets a child section filled by
  // fillMatrixInfo, not a control placed through placeRow.
  if (const HxGeMatrix3d matrix = entity->getModelingMatrix(); !matrix.isIdentity())
    fillMatrixInfo(m_tree, createChild(m_tree, section, QStringLiteral("Modeling matrix"), true), matrix);
  if (const int mode = entity->getTargetDisplayMode(); mode != 0)
    add(new HxSkUINonCOMPropertyEnumControl(id, mode, {"EveryWhere", "Wireframe", "Render"}, L"Target display mode",
                                            QStringLiteral("HxSkGeometryData::TargetDisplayMode"), nullptr));
  // The neutral scale is 1, compared with a tolerance: 1.00000000005 counts as 1 and has no row,
  // while 0.5 has one.
  if (const double scale = entity->getLinetypeScale(); std::fabs(scale - 1.0) > 1e-10)
    add(new HxSkUIPropertyLinetypeScaleControl(id, nullptr));
  // The row exists only when the flag is on, so its box can be created checked.
  if (entity->getAutoRegen())
    add(new HxSkUINonCOMPropertyCheckBoxControl(id, true, L"Auto regen", QStringLiteral("bool"), nullptr));
}

// Where and how the insert places its block, then its own appearance.
void HxSkUIPXMNodesProperties::addInsertRows(const HxSkEntityId& id, QTreeWidgetItem* section)
{
  const HxSkSmartPtr<HxSkInsert> insert = id.openObjectAsInsert();
  if (insert.isNull())
    return;
  const auto add = [&](HxSkUINonCOMPropertyControl* row) { placeRow(section, row); };
  if (const HxSkBlockId block = insert->getBlock(); !block.isNull())
    add(new HxSkUINonCOMPropertyLineEditControl(id, toQString(block.openObject()->getName()), L"Block name",
                                                QStringLiteral("HxString"), nullptr));
  // Position, scale factors, rotation and normal are listed whatever their values, unlike an
  // entity's rows, which leave out defaults.
  add(new HxSkUIPropertyPoint3dControl(id, insert->getPosition(), L"Position", nullptr));
  add(new HxSkUIPropertyScaleControl(id, insert->getScaleFactors(), L"Scale factors", nullptr));
  add(new HxSkUINonCOMPropertyLineEditControl(id, number(insert->getRotation()), L"Rotation", QStringLiteral("double"),
                                              nullptr));
  add(new HxSkUIPropertyVector3dControl(id, insert->getNormal(), L"Normal", nullptr));
  // Shown even when it is the identity, unlike an entity's modeling matrix.
  fillMatrixInfo(m_tree, createChild(m_tree, section, QStringLiteral("Block transform"), true),
                 insert->getBlockTransform());
  addLineWeightRow(id, *insert, section);
  if (!insert->getLayer().isNull())
    add(new HxSkUIPropertyLayerControl(id, nullptr));
  // An insert has this row whether visible or hidden; a plain entity has it only when hidden.
  add(new HxSkUIPropertyVisibilityControl(id, nullptr));
}

void HxSkUIPXMNodesProperties::addLineWeightRow(const HxSkEntityId& id, const HxSkEntity& entity,
                                                QTreeWidgetItem* section)
{
  const HxSkLineWeightDef lineweight = entity.getLineWeight();
  // A weight of 0 gets no row even when it is set explicitly.
  if (lineweight.getType() != HxSkLineWeightDef::kDefault && lineweight.getValue() != 0)
    placeRow(section, new HxSkUIPropertyLineWeightControl(id, nullptr));
}

// The entity's rows edit the entity: the view draws each edit.
void HxSkUIPXMNodesProperties::placeRow(QTreeWidgetItem* section, HxSkUINonCOMPropertyControl* row)
{
  addControlToTree(section, row, true);
  // The active view is read at the time of the edit, not when the row is made, so a view changed
  // in between is the one redrawn. The panel as context ends the connection with it.
  connect(row, &HxSkUINonCOMPropertyControl::editedSg, this, [this] {
    if (m_activeView)
      m_activeView->update();
  });
}

void HxSkUIPXMNodesProperties::showMatrix()
{
  // Works only as a slot: the matrix travels in the sender's "matrix" property. A direct call, or
  // a list of any length but sixteen, shows nothing.
  const QVariantList entries = sender() ? sender()->property("matrix").toList() : QVariantList();
  if (entries.size() != 16)
    return;
  // Lives on the stack while exec blocks; the table, the buttons and the layout are its children
  // and go with it.
  QDialog dialog(this);
  dialog.setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  dialog.setMinimumSize(300, 125);
  dialog.setWindowTitle(QStringLiteral("Matrix"));
  auto* table = new QTableWidget(4, 4, &dialog);
  table->setObjectName(QStringLiteral("MatrixTable"));
  table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setFocusPolicy(Qt::NoFocus);
  table->setStyleSheet(QStringLiteral("background-color: white;"));
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      // Rounding noise of a rotation reads as the zero it stands for.
      const double value = entries[r * 4 + c].toDouble();
      // The entries run row by row, so row 1, column 3 is entry 7. A value such as 6.1e-17 reads
      // 0, while 2e-16 is kept.
      auto* cell = new QTableWidgetItem(number(std::fabs(value) < 1e-16 ? 0.0 : value));
      cell->setFlags(cell->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
      table->setItem(r, c, cell);
    }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  // A Close button has the reject role, so pressing it emits rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->setAlignment(Qt::AlignCenter);
  layout->addWidget(table);
  layout->addWidget(buttons);
  dialog.exec();
}

// Appends to the current tree without clearing it, so callers run it between actionsBeforeFilling
// and actionsAfterFilling.
void HxSkUIPXMNodesProperties::addFileInfo()
{
  QTreeWidgetItem* file = boldItem(QStringLiteral("File"));
  m_tree->addTopLevelItem(file);
  file->setExpanded(true);
  // Without an active view the rows are still made, from a default-constructed info.
  const HxSkUIDatabaseInfo info = m_activeView ? m_activeView->getDatabaseInfo() : HxSkUIDatabaseInfo();
  const auto row = [&](const wchar_t* name, std::int64_t ms) {
    // Placed directly and not through placeRow: these rows belong to no entity, so editing them
    // needs no redraw.
    addControlToTree(
        file, new HxSkUINonCOMPropertyLineEditControl(seconds(ms), name, QStringLiteral("double"), nullptr), true);
  };
  // The file kind decides which stages are listed: a scene stream has only its load, an imported
  // file has each stage apart, and any other kind has only the import.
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
  // The total is asked of the info itself, not added up from the rows listed above.
  row(L"Total", info.total());
}
