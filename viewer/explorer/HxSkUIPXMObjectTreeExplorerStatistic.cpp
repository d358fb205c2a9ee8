// The model-tree explorer: the geometry statistic of an item.
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"

#include "common/HighDpiResolver.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// The edit has no parent yet; adding it to a layout that belongs to a widget hands it over.
// Read-only rather than disabled keeps the number selectable for copying.
QLineEdit* createLineEdit(const QString& text)
{
  auto* edit = new QLineEdit(text);
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setReadOnly(true);
  return edit;
}

QLineEdit* createLineEdit(int number)
{
  return createLineEdit(QStringLiteral("%1").arg(number));
}

// A group of the rows whose count is not zero.
QGroupBox* countsBox(const QString& title, const std::vector<std::pair<const char*, std::uint64_t>>& rows)
{
  // The box starts without a parent, and the caller's layout adopts it. If every count is zero,
  // only the titled frame remains.
  auto* box = new QGroupBox(title);
  box->setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; } "));
  auto* grid = new QGridLayout(box);
  // Spare width goes to the caption column, which keeps the number fields at the right.
  grid->setColumnStretch(0, 1);
  int row = 0;
  for (const auto& [text, count] : rows)
    if (count) {
      grid->addWidget(new QLabel(QString::fromLatin1(text)), row, 0);
      // The row advances only when a count is shown, so counts of 5, 0 and 2 fill rows 0 and 1
      // without a gap.
      grid->addWidget(createLineEdit(int(count)), row++, 1);
    }
  return box;
}
} // namespace

// Sums all seven counters. Recursive results are folded in through this operator, so a counter
// added to the struct must be added here too or nested geometry drops out of it.
HxSkUIPXMObjectTreeExplorer::GeomStatistic&
HxSkUIPXMObjectTreeExplorer::GeomStatistic::operator+=(const GeomStatistic& o)
{
  m_entities += o.m_entities;
  m_shells += o.m_shells;
  m_polylines += o.m_polylines;
  m_subEntities += o.m_subEntities;
  m_faces += o.m_faces;
  m_triangles += o.m_triangles;
  m_uncountedFaces += o.m_uncountedFaces;
  return *this;
}

// Walks the list and recurses into sub-entities at any depth. A sub-entity holding two shells and
// a polyline yields one sub-entity, two shells and one polyline, plus the faces and triangles of
// both shells. Other geometry types add nothing, and an empty list gives the initial statistic.
HxSkUIPXMObjectTreeExplorer::GeomStatistic
HxSkUIPXMObjectTreeExplorer::getGeomStatistic(const std::vector<HxSkGeometryDataId>& geometries)
{
  GeomStatistic statistic;
  for (const HxSkGeometryDataId& geometry : geometries)
    switch (geometry.getType()) {
    case HxSkGeometryData::kPolyline: ++statistic.m_polylines; break;
    case HxSkGeometryData::kShell: {
      ++statistic.m_shells;
      const HxSkSmartPtr<HxSkShellData> shell = geometry.openAsShell();
      // Starts at zero for each shell because its value is added to the running total after the
      // call.
      std::uint64_t uncounted = 0;
      statistic.m_faces += shell->getFacesCount();
      statistic.m_triangles += shell->getTrianglesCount(uncounted);
      statistic.m_uncountedFaces += uncounted;
      break;
    }
    case HxSkGeometryData::kSubEntity:
      ++statistic.m_subEntities;
      statistic += getGeomStatistic(geometry.openAsSubEntity()->getGeometryDataList());
      break;
    default: break;
    }
  return statistic;
}

// Adds up two sources: the entities that the item's tree node selects in the active view, and the
// contents of the sub-entity the item stands for. Either may be absent and then contributes
// nothing.
HxSkUIPXMObjectTreeExplorer::GeomStatistic HxSkUIPXMObjectTreeExplorer::statisticOf(const HxSkTreeItemData& data) const
{
  GeomStatistic statistic;
  // A node of another class casts to null, which skips the selection part below.
  auto node = std::dynamic_pointer_cast<HxSkPXMTreeNode>(data.m_node);
  // The file's own node stands for its first child.
  if (node && node->kind() == HxRxModelTreeBaseNode::kDatabase)
    node =
        node->childNodes().empty() ? nullptr : std::dynamic_pointer_cast<HxSkPXMTreeNode>(node->childNodes().front());
  if (node)
    if (const HxSkSelectionSetPtr set = node->selectionInView(activeGsView()); !set.isNull())
      for (const HxSkSelectionItem& item : *set) {
        // Counts selection items, not distinct entities.
        ++statistic.m_entities;
        statistic += getGeomStatistic(item.entity.openObject()->getGeometryDataList());
      }
  // A group item ("Group_n") stands for one sub-entity of its entity: its own geometry counts.
  const HxSkGeometryDataId subEntity =
      data.m_geometryId.getType() == HxSkGeometryData::kSubEntity ? data.m_geometryId : data.m_subEntityId;
  // The type is tested again because the fallback m_subEntityId has not been checked yet. Only the
  // contents are counted: a group of three shells shows three shells and not itself as a
  // sub-entity.
  if (!subEntity.isNull() && subEntity.getType() == HxSkGeometryData::kSubEntity)
    statistic += getGeomStatistic(subEntity.openAsSubEntity()->getGeometryDataList());
  return statistic;
}

// The item's record travels as a raw pointer in the data of the triggering action, so the slot
// does nothing when it is called without an action as sender.
void HxSkUIPXMObjectTreeExplorer::showGeomInfoAction()
{
  auto* action = qobject_cast<QAction*>(sender());
  const HxSkTreeItemData* data = action ? static_cast<HxSkTreeItemData*>(action->data().value<void*>()) : nullptr;
  if (!data || !m_pActiveView)
    return;
  GeomStatistic s;
  // s is assigned only after statisticOf() has returned, so a body that breaks off leaves no
  // half-filled counts.
  guarded([&] { s = statisticOf(*data); });
  const QString title = tr("Geometry statistic");
  // Triangles and uncounted faces need no test: they are gathered only together with a shell,
  // which m_shells already reports.
  if (!s.m_entities && !s.m_shells && !s.m_polylines && !s.m_subEntities && !s.m_faces) {
    QMessageBox::warning(this, title, tr("Geometry is empty!"), QMessageBox::Ok);
    return;
  }
  QDialog dialog(this);
  dialog.setWindowTitle(title);
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  dialog.setMinimumSize(HighDpiResolver::getSize(250, 250));
  // Created without a parent; setWidget() below passes it to the scroll area, which deletes it
  // along with the dialog.
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  column->addWidget(countsBox(tr("Entity objects"), {{"Number of entities", s.m_entities}}));
  column->addWidget(countsBox(tr("Geometry objects"), {{"Number of shells", s.m_shells},
                                                       {"Number of polylines", s.m_polylines},
                                                       {"Number of sub entities", s.m_subEntities}}));
  column->addWidget(countsBox(tr("Geometry info"), {{"Number of faces", s.m_faces},
                                                    {"Number of triangles", s.m_triangles},
                                                    {"Number of uncounted faces", s.m_uncountedFaces}}));
  auto* scroll = new QScrollArea(&dialog);
  scroll->setWidgetResizable(true);
  scroll->setWidget(content);
  scroll->setGeometry(10, 10, dialog.minimumWidth(), dialog.minimumHeight());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  buttons->setContentsMargins(5, 0, 5, 5);
  // The Close button has the reject role, so pressing it emits rejected() and ends exec().
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(scroll);
  layout->addWidget(buttons);
  dialog.exec();
}
