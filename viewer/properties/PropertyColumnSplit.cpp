#include "properties/PropertyColumnSplit.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QTreeView>

#include <algorithm>

namespace {

// The width the rows of the column want, indentation and decoration included.
int columnWants(const QTreeView* tree, int column)
{
  return static_cast<const QAbstractItemView*>(tree)->sizeHintForColumn(column);
}

} // namespace

void PropertyColumnSplit::install(QTreeView* tree)
{
  new PropertyColumnSplit(tree);
}

int PropertyColumnSplit::nameWidth(int names, int values, int row)
{
  return std::max(0, std::min(names, std::max(row / 3, row - values)));
}

int PropertyColumnSplit::valueWidth(const QWidget* control)
{
  const auto* edit = qobject_cast<const QLineEdit*>(control);
  if (!edit)
    edit = control->findChild<const QLineEdit*>();
  if (!edit)
    return control->sizeHint().width();
  // A line edit's hint is a fixed number of characters: its text, frame and margins are what
  // it needs, and the rest of the control (a button beside it) keeps its hint.
  const QMargins margins = edit->textMargins() + edit->contentsMargins();
  const int frame = 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
  const int text = edit->fontMetrics().horizontalAdvance(edit->text()) + margins.left() + margins.right() + frame + 6;
  const int beside = edit == control ? 0 : std::max(0, control->sizeHint().width() - edit->sizeHint().width());
  return text + beside;
}

PropertyColumnSplit::PropertyColumnSplit(QTreeView* tree) : QObject(tree), m_tree(tree), m_viewport(tree->viewport())
{
  tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
  tree->header()->setStretchLastSection(true);
  tree->setTextElideMode(Qt::ElideRight);
  tree->viewport()->installEventFilter(this);
  connect(tree, &QTreeView::expanded, this, &PropertyColumnSplit::schedule);
  connect(tree, &QTreeView::collapsed, this, &PropertyColumnSplit::schedule);
  QAbstractItemModel* model = tree->model();
  connect(model, &QAbstractItemModel::rowsInserted, this, &PropertyColumnSplit::schedule);
  connect(model, &QAbstractItemModel::rowsRemoved, this, &PropertyColumnSplit::schedule);
  connect(model, &QAbstractItemModel::modelReset, this, &PropertyColumnSplit::schedule);
  connect(model, &QAbstractItemModel::layoutChanged, this, &PropertyColumnSplit::schedule);
  connect(model, &QAbstractItemModel::dataChanged, this, &PropertyColumnSplit::schedule);
}

// The viewport is compared with the one kept at install: the tree is not asked for it, as its
// children send their last events while the tree is being destroyed.
bool PropertyColumnSplit::eventFilter(QObject* watched, QEvent* event)
{
  if (event->type() == QEvent::Resize && watched == m_viewport)
    schedule();
  if (event->type() == QEvent::ToolTip && watched == m_viewport && showCutText(*static_cast<QHelpEvent*>(event)))
    return true;
  return QObject::eventFilter(watched, event);
}

// An elided name (or plain value) is one hover away from its whole text, above the cell's
// own tip when it has one.
bool PropertyColumnSplit::showCutText(const QHelpEvent& help) const
{
  const QModelIndex index = m_tree->indexAt(help.pos());
  if (!index.isValid() || m_tree->isFirstColumnSpanned(index.row(), index.parent()))
    return false;
  const QString text = index.data(Qt::DisplayRole).toString();
  const QRect cell = m_tree->visualRect(index);
  QStyleOptionViewItem option;
  option.initFrom(m_tree);
  option.rect = cell;
  if (text.isEmpty() || m_tree->itemDelegate(index)->sizeHint(option, index).width() <= cell.width())
    return false;
  const QString own = index.data(Qt::ToolTipRole).toString();
  QToolTip::showText(help.globalPos(), own.isEmpty() ? text : text + QLatin1Char('\n') + own, m_tree->viewport(), cell);
  return true;
}

// A panel fills its rows one by one: the split is fitted once, after the filling.
void PropertyColumnSplit::schedule()
{
  if (m_scheduled)
    return;
  m_scheduled = true;
  QMetaObject::invokeMethod(this, &PropertyColumnSplit::fit, Qt::QueuedConnection);
}

void PropertyColumnSplit::fit()
{
  m_scheduled = false;
  spanSections();
  const int row = m_tree->viewport()->width();
  const int width = nameWidth(columnWants(m_tree, 0), widestValue(row - row / 3), row);
  if (width <= 0)
    return;
  QHeaderView* header = m_tree->header();
  if (header->sectionSize(0) != width)
    header->resizeSection(0, width);
  // The stretched values column keeps a size of its own where the row is wider than it: it
  // is given the rest of the row, or it would stand past the row's end and scroll sideways.
  const int values = std::max(header->minimumSectionSize(), row - width);
  if (header->count() > 1 && header->sectionSize(1) != values)
    header->resizeSection(1, values);
}

// Calls `visit(row, parent)` for the rows under the root, going into a row's children when
// `descend(name)` allows.
template <typename Descend, typename Visit>
static void forEachRow(const QAbstractItemModel* model, Descend&& descend, Visit&& visit)
{
  std::vector<QModelIndex> parents{QModelIndex()};
  while (!parents.empty()) {
    const QModelIndex parent = parents.back();
    parents.pop_back();
    for (int row = 0; row < model->rowCount(parent); ++row) {
      visit(row, parent);
      const QModelIndex name = model->index(row, 0, parent);
      if (descend(name))
        parents.push_back(name);
    }
  }
}

// A section's title has no value beside it: it spans the row rather than being elided with
// the names.
void PropertyColumnSplit::spanSections()
{
  const QAbstractItemModel* model = m_tree->model();
  const auto sections = [model](const QModelIndex& name) { return model->hasChildren(name); };
  forEachRow(model, sections, [&](int row, const QModelIndex& parent) {
    const QModelIndex name = model->index(row, 0, parent), value = model->index(row, 1, parent);
    if (!model->hasChildren(name))
      return;
    const bool titleOnly = !m_tree->indexWidget(value) && value.data().toString().isEmpty();
    if (m_tree->isFirstColumnSpanned(row, parent) != titleOnly)
      m_tree->setFirstColumnSpanned(row, parent, titleOnly);
  });
}

// The widest of the values that can show whole in `room`, each at its own width: a control's
// text with its frame, a plain value's text with the cell's margins. The column's size hint
// would count a line edit's default width of some seventeen characters, and a value too long
// for the room (a file's name) is cut wherever the split stands: neither may cut the names
// beside the short values for nothing.
int PropertyColumnSplit::widestValue(int room) const
{
  const int cellMargins = 2 * (m_tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_tree) + 1);
  int widest = 0;
  const QAbstractItemModel* model = m_tree->model();
  const auto shown = [this](const QModelIndex& name) { return m_tree->isExpanded(name); };
  forEachRow(model, shown, [&](int row, const QModelIndex& parent) {
    const QModelIndex value = model->index(row, 1, parent);
    int wants = 0;
    if (const QWidget* control = m_tree->indexWidget(value); control && control->isVisible())
      wants = valueWidth(control);
    else if (!m_tree->isFirstColumnSpanned(row, parent))
      wants = m_tree->fontMetrics().horizontalAdvance(value.data().toString()) + cellMargins;
    if (wants <= room)
      widest = std::max(widest, wants);
  });
  return widest;
}
