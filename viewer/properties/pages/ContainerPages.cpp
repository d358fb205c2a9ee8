// The model and block pages and the statistics of what they hold.
#include "properties/HxSkUILumisteObjectProperties.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace {

// One titled box of the statistics dialog. It appears when the counts of its rows and of
// alsoCounted add up to more than zero, and then only its rows with a count of their own get a
// line.
struct StatisticGroup
{
  const char* title;
  // Each pair is the type number handed to getCount and its label. The order here is the order on
  // screen, so type 24 is listed before type 22.
  std::vector<std::pair<int, const char*>> rows;
  // Types counted for whether the group shows, beyond its rows.
  std::vector<int> alsoCounted;
  // The entity counts sit close to their labels; the other groups keep the style's spacing.
  bool tight = false;
  // The points and faces, whose labels a block's dialog leaves at the font's own size.
  bool geometryInfo = false;
};

// The entries are filled by position: title, rows, alsoCounted, tight, geometryInfo. Type 14 has
// no row but counts for the second group, so a model holding just two objects of type 14 shows a
// "Geometry objects" box without lines instead of the message that it is empty.
const StatisticGroup kStatisticGroups[] = {
    {"Entity objects", {{0, "Number of entities:"}, {1, "Number of lights:"}, {2, "Number of inserts:"}}, {}, true},
    {"Geometry objects",
     {{3, "Number of polylines:"},       {4, "Number of circles:"},         {5, "Number of circle wedges:"},
      {6, "Number of circle arcs:"},     {7, "Number of ellipses:"},        {8, "Number of elliptic arcs:"},
      {9, "Number of polygons:"},        {10, "Number of text:"},           {11, "Number of shells:"},
      {12, "Number of spheres:"},        {13, "Number of cylinders:"},      {15, "Number of inserts:"},
      {16, "Number of sub entities:"},   {17, "Number of nurbs:"},          {18, "Number of raster images:"},
      {19, "Number of infinite lines:"}, {20, "Number of meshes:"},         {21, "Number of point clouds:"},
      {23, "Number of grids:"},          {24, "Number of colored shapes:"}, {22, "Number of rsc point clouds:"},
      {25, "Number of breps:"}},
     {14},
     false},
    {"Geometry info", {{26, "Number of points:"}, {27, "Number of faces:"}}, {}, false, true},
};

} // namespace

// Leaves the page without rows when the id opens nothing. The slots connected here take no object
// along; they open m_modelId again when they run.
void HxSkUILumisteObjectProperties::fillModelInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkModel> model = m_modelId.openObject();
  if (!model)
    return;
  tellNativePanelTheSourceOf(m_modelId);
  textRow(tree, parent, tr("Name:"), toQString(model->getName()));
  connect(addBtnToTree(tree, parent, tr("Show statistic"), QStringLiteral("...")), &QPushButton::clicked, this,
          &HxSkUILumisteObjectProperties::modelShowStatistic);
  selectabilityRow(tree, parent, model->getSelectability(), &HxSkUILumisteObjectProperties::modelSelectabilitySl);
  // The box gets its state while it is built and is connected afterwards, so filling the page does
  // not trigger sectionableSl.
  connect(addToTree(tree, parent, tr("Sectionable"), model->getSectionable()), &QCheckBox::stateChanged, this,
          &HxSkUILumisteObjectProperties::sectionableSl);
}

void HxSkUILumisteObjectProperties::fillBlockInfo(QTreeWidget* tree, QTreeWidgetItem* parent)
{
  const HxSkSmartPtr<HxSkBlock> block = m_blockId.openObject();
  if (!block)
    return;
  tellNativePanelTheSourceOf(m_blockId);
  textRow(tree, parent, tr("Name:"), toQString(block->getName()));
  // The number of entities directly in the block, taken from the list itself and not from the
  // statistic.
  textRow(tree, parent, tr("Number of objects:"), QStringLiteral("%1").arg(block->getEntities().size()));
  selectabilityRow(tree, parent, block->getSelectability(), &HxSkUILumisteObjectProperties::blockSelectabilitySl);
  connect(addBtnToTree(tree, parent, tr("Show statistic"), QStringLiteral("...")), &QPushButton::clicked, this,
          &HxSkUILumisteObjectProperties::blockShowStatistic);
}

void HxSkUILumisteObjectProperties::selectabilityRow(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                     const HxSkSelectabilityDef& selectability,
                                                     void (HxSkUILumisteObjectProperties::*slot)(const QString&))
{
  // The level is used as an index into the entries, so these must stand in the order of the
  // levels. textActivated fires on the user's choice alone, not on changes made by code.
  connect(addToTree(tree, parent, tr("Selectability:"), selectabilityEntries(),
                    selectabilityEntries()[selectability.getLevel()], false, selectability.getDefault()),
          &QComboBox::textActivated, this, slot);
}

// Returns a layout the caller owns, or null when no group has anything to show. A size without any
// counted type still gives null, because the size box is added only after that test.
QLayout* HxSkUILumisteObjectProperties::buildGeometryStatistic(const HxSkGeometryStatistic& statistic,
                                                               const QString& sizeTitle, const QString& sizeLabel,
                                                               bool plainInfoLabels)
{
  // Held by a unique_ptr so that the early return for an empty statistic frees it.
  auto column = std::make_unique<QVBoxLayout>();
  bool empty = true;
  for (const StatisticGroup& group : kStatisticGroups) {
    std::uint64_t total = 0;
    for (const auto& [type, label] : group.rows)
      total += statistic.getCount(type);
    for (int type : group.alsoCounted)
      total += statistic.getCount(type);
    if (total == 0)
      continue;
    empty = false;
    QGroupBox* box = createGroupBox(tr(group.title));
    column->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setColumnStretch(0, 1);
    if (group.tight)
      grid->setHorizontalSpacing(0);
    int gridRow = 0;
    // Types with a zero count are skipped without using up a grid row: with counts 4, 0 and 2 the
    // lines land in rows 0 and 1.
    for (const auto& [type, label] : group.rows)
      if (const std::uint64_t count = statistic.getCount(type)) {
        // Both flags are needed: a block's dialog changes the labels of the points and faces and
        // leaves those of the other groups styled.
        const bool plain = plainInfoLabels && group.geometryInfo;
        grid->addWidget(plain ? new QLabel(tr(label)) : createLabel(tr(label)), gridRow, 0);
        grid->addWidget(createLineEdit(QStringLiteral("%1").arg(count), true), gridRow++, 1);
      }
  }
  if (empty)
    return nullptr;
  if (statistic.getObjectsSize() != 0) {
    QGroupBox* box = createGroupBox(sizeTitle);
    column->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(0);
    fillStatisticLineEdit(grid, statistic.getObjectsSize(), sizeLabel, 0);
  }
  // Ownership passes to the caller here; the boxes get a parent once the layout is set on a
  // widget.
  return column.release();
}

// Builds all texts from kind: "Block" gives "Block statistic", "Block size" and "Block is empty!".
void HxSkUILumisteObjectProperties::showGeometryStatistic(const HxSkGeometryStatistic& statistic, const QString& kind,
                                                          bool plainInfoLabels)
{
  QLayout* groups =
      buildGeometryStatistic(statistic, tr("%1 size").arg(kind), tr("%1 size:").arg(kind), plainInfoLabels);
  const QString title = tr("%1 statistic").arg(kind);
  if (!groups) {
    QMessageBox::information(nullptr, title, tr("%1 is empty!").arg(kind), QMessageBox::Ok);
    return;
  }
  showStatisticDialog(groups, title);
}

void HxSkUILumisteObjectProperties::modelShowStatistic()
{
  // The opened model is a temporary that lives until the whole call ends, so the statistic stays
  // valid while it is shown.
  if (!m_modelId.isNull())
    runEdit([this] { showGeometryStatistic(m_modelId.openObject()->getGeometryStatistic(), tr("Model")); });
}

void HxSkUILumisteObjectProperties::blockShowStatistic()
{
  if (!m_blockId.isNull())
    runEdit([this] { showGeometryStatistic(m_blockId.openObject()->getGeometryStatistic(), tr("Block"), true); });
}

// Matches whole texts, case included. The texts in selectabilityEntries must therefore agree with
// these literals, or a choice ends up as the default value.
HxSkSelectabilityDef HxSkUILumisteObjectProperties::selectabilityFromText(const QString& text)
{
  // A text that names no entry leaves the fresh, default value.
  HxSkSelectabilityDef selectability;
  if (text == QLatin1String("Default"))
    selectability.setDefault();
  else if (text == QLatin1String("Geometries"))
    selectability.setGeometries(true);
  else if (text == QLatin1String("Faces"))
    selectability.setFaces(true);
  else if (text == QLatin1String("Edges"))
    selectability.setEdges(true);
  else if (text == QLatin1String("Vertices"))
    selectability.setVertices(true);
  return selectability;
}

// Picks read the selectability as they happen: nothing to repaint.
void HxSkUILumisteObjectProperties::modelSelectabilitySl(const QString& text)
{
  // Capturing by reference relies on runEdit calling the lambda before it returns, since text
  // belongs to the caller.
  if (!m_modelId.isNull())
    runEdit([&] { m_modelId.openObject(HxSk::kForWrite)->setSelectability(selectabilityFromText(text)); });
}

void HxSkUILumisteObjectProperties::blockSelectabilitySl(const QString& text)
{
  if (!m_blockId.isNull())
    runEdit([&] { m_blockId.openObject(HxSk::kForWrite)->setSelectability(selectabilityFromText(text)); });
}

void HxSkUILumisteObjectProperties::sectionableSl(int state)
{
  // A partly checked state counts as off, because just Qt::Checked gives true.
  if (!m_modelId.isNull())
    runEdit([&] { m_modelId.openObject(HxSk::kForWrite)->setSectionable(state == Qt::Checked); });
}
