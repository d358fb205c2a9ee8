#include "params/import/HxSkUIViewsChooseDialog.h"

#include "common/StringConversion.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a window manager's title bar takes beside the title: the icon and three buttons.
constexpr int kTitleBarButtonsRoom = 120;

// The row of that exact text among the parent's children (or the top level), made
// and expanded when missing.
QTreeWidgetItem* folderRow(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& text)
{
  const int count = parent ? parent->childCount() : tree->topLevelItemCount();
  for (int i = 0; i < count; ++i) {
    QTreeWidgetItem* child = parent ? parent->child(i) : tree->topLevelItem(i);
    if (child->text(0) == text)
      return child;
  }
  auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
  row->setText(0, text);
  row->setExpanded(true);
  return row;
}

// Depth (1 for the top level) of the first row in tree order whose text contains text.
int depthOfRowContaining(QTreeWidgetItem* item, const QString& text, int depth)
{
  for (int i = 0; i < item->childCount(); ++i) {
    QTreeWidgetItem* child = item->child(i);
    if (child->text(0).contains(text))
      return depth;
    if (const int found = depthOfRowContaining(child, text, depth + 1))
      return found;
  }
  return 0;
}

} // namespace

void getItemLongestText(QTreeWidgetItem* item, const QFontMetrics& metrics, int& width, QString& text)
{
  const int itemWidth = metrics.horizontalAdvance(item->text(0));
  if (itemWidth > width) {
    width = itemWidth;
    text = item->text(0);
  }
  for (int i = 0; i < item->childCount(); ++i)
    getItemLongestText(item->child(i), metrics, width, text);
}

HxSkUIViewsChooseDialog::HxSkUIViewsChooseDialog(HxSkFilerFeedbackForChooseObject& feedback, QWidget* parent)
    : QDialog(parent)
{
  setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowStaysOnTopHint);
  setWindowTitle(toQString(feedback.getCaption()));
  setMinimumSize(300, 400);
  m_items = feedback.getFilerFeedbackItemForChooseArrayPtr();
  m_caption = feedback.getCaption();

  m_tree = createTree(m_items);
  m_tree->header()->hide();
  m_tree->setSelectionMode(QAbstractItemView::NoSelection);
  m_tree->setFocusPolicy(Qt::NoFocus);
  m_tree->resizeColumnToContents(0);
  m_tree->resizeColumnToContents(1);

  m_ok = new QPushButton(tr("Ok"), this);
  m_cancel = new QPushButton(tr("Cancel"), this);
  connect(m_ok, &QPushButton::released, this, &HxSkUIViewsChooseDialog::submitChanges);
  connect(m_cancel, &QPushButton::released, this, &HxSkUIViewsChooseDialog::cancelChanges);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(m_cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tree);
  layout->addLayout(buttons);
  adjustSize();
  fitWidth();
}

QTreeWidget* HxSkUIViewsChooseDialog::createTree(HxSkFilerFeedbackItemForChooseArray* items)
{
  auto* tree = new QTreeWidget(this);
  tree->setColumnCount(2);
  if (!items)
    return tree;
  for (int i = 0; i < int(items->size()); ++i) {
    const HxSkFilerFeedbackItemForChoose& item = (*items)[i];
    // Empty levels are kept: "A\\\\B" has an empty folder between A and B.
    const QStringList levels = toQString(item.m_name).split(QLatin1Char('\\'));
    QTreeWidgetItem* parent = nullptr;
    for (int level = 0; level + 1 < levels.size(); ++level)
      parent = folderRow(tree, parent, levels[level]);
    auto* box = new QCheckBox;
    box->setChecked(item.m_bChosen);
    m_checkBoxes.append(box);
    auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    leaf->setText(0, QLatin1Char('<') + levels.last() + QLatin1Char('>'));
    tree->setItemWidget(leaf, 1, box);
  }
  return tree;
}

void HxSkUIViewsChooseDialog::fitWidth()
{
  int textWidth = 0;
  QString longest;
  getItemLongestText(m_tree->invisibleRootItem(), QFontMetrics(m_tree->font()), textWidth, longest);
  const int depth = std::max(1, depthOfRowContaining(m_tree->invisibleRootItem(), longest, 1));
  const int boxWidth = m_checkBoxes.isEmpty() ? 0 : m_checkBoxes.first()->sizeHint().width();
  const int width = depth * style()->pixelMetric(QStyle::PM_TreeViewIndentation) +
                    style()->pixelMetric(QStyle::PM_ScrollBarExtent) + boxWidth + textWidth;
  // The title names the file asked about: the dialog is wide enough for the title bar to show
  // it whole beside the window's icon and buttons.
  const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(windowTitle());
  // The size holds: a window manager draws a resize strip under a window that can be resized.
  const QSize contents = sizeHint().expandedTo(minimumSize());
  setFixedSize(std::max({width, titleWidth + kTitleBarButtonsRoom, contents.width()}),
               std::max(height(), contents.height()));
}

void HxSkUIViewsChooseDialog::submitChanges()
{
  bool anyChosen = false;
  for (int i = 0; i < m_checkBoxes.size(); ++i) {
    const bool chosen = m_checkBoxes[i]->isChecked();
    (*m_items)[i].m_bChosen = chosen;
    anyChosen |= chosen;
  }
  if (anyChosen) {
    accept();
    return;
  }
  QMessageBox::critical(this, tr("Empty choise"),
                        tr("It is need to choose at least one view.\nPlease choose view(s) which "
                           "should be imported."),
                        QMessageBox::Ok);
}

void HxSkUIViewsChooseDialog::cancelChanges()
{
  close();
}
