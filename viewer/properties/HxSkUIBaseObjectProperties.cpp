/*
 * Gives the properties panels their shared behaviour: the look of the tree, row building,
 * selection counts, tab switching and hiding during a refill. A refill starts with
 * actionsBeforeFilling, which may refuse it, then adds rows through createChild and
 * addLineEditTree, and ends with actionsAfterFilling. hideWhileFilling and restoreSize work as a
 * pair through m_hiddenBeforeFill. Until setupTab has supplied a tab widget, the calls that switch
 * or enable a tab do nothing.
 */
#include "properties/HxSkUIBaseObjectProperties.h"

#include "controls/HxSkUINonCOMPropertyControl.h"
#include "properties/PropertyColumnSplit.h"
#include "tools/HxSkUIPaletteFrame.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

HxSkUIBaseObjectProperties::HxSkUIBaseObjectProperties(QWidget* parent) : QFrame(parent)
{}

HxSkUIBaseObjectProperties::~HxSkUIBaseObjectProperties()
{
  // The tree may delete its controls after this panel's members are gone.
  for (HxSkUINonCOMPropertyControl* control : std::as_const(m_placedControls))
    disconnect(control, nullptr, this, nullptr);
}

void HxSkUIBaseObjectProperties::setTree(QTreeWidget* tree)
{
  tree->setColumnCount(2);
  tree->setHeaderHidden(true);
  PropertyColumnSplit::install(tree);
  tree->setUniformRowHeights(true);
  tree->setStyleSheet(QStringLiteral(
      "QHeaderView::section { background-color: transparent; } QTreeWidget { border: 1px solid gray; } "));
  tree->setSelectionMode(QAbstractItemView::NoSelection);
  tree->setFocusPolicy(Qt::NoFocus);
}

void HxSkUIBaseObjectProperties::setActiveView(HxSkUIBaseView* view)
{
  m_activeView = view;
  if (m_tabWidget)
    m_tabWidget->tabBar()->setVisible(view != nullptr);
}

void HxSkUIBaseObjectProperties::setupTab(int index, QTabWidget* tabs)
{
  m_tabIndex = index;
  m_tabWidget = tabs;
}

bool HxSkUIBaseObjectProperties::isActive() const
{
  return !m_tabWidget || m_tabWidget->currentIndex() == m_tabIndex;
}

void HxSkUIBaseObjectProperties::hideWhileFilling(QSize& size)
{
  // Size and hidden state have to be read before the two calls below change them. For the same
  // reason calls must not nest: a second one before restoreSize would record the shrunken size and
  // a hidden panel, which would then stay hidden.
  size = this->size();
  m_hiddenBeforeFill = isHidden();
  resize(1, 1);
  hide();
}

void HxSkUIBaseObjectProperties::restoreSize(QSize size)
{
  if (size.isValid())
    resize(size);
  if (!m_hiddenBeforeFill)
    show();
  // Reset so that a restoreSize without a hideWhileFilling before it shows the panel.
  m_hiddenBeforeFill = false;
}

void HxSkUIBaseObjectProperties::initialize()
{
  // The frame dies at once, so this must not run inside one of its signals;
  // onClearCollisionResultsSl therefore uses deleteLater and nulls the pointer before it calls
  // initialize.
  delete m_externalFrame;
  m_externalFrame = nullptr;
}

QWidget* HxSkUIBaseObjectProperties::externalFrame() const
{
  // Defined here because the conversion to QWidget needs the full frame type, which the header
  // only forward-declares.
  return m_externalFrame;
}

void HxSkUIBaseObjectProperties::makeItemTextBold(QTreeWidgetItem* item, int column) const
{
  QFont font = item->data(column, Qt::FontRole).value<QFont>();
  font.setWeight(75);
  item->setData(column, Qt::FontRole, font);
}

QTreeWidgetItem* HxSkUIBaseObjectProperties::createChild(QTreeWidget* tree, QTreeWidgetItem* parent,
                                                         const QString& label, bool expanded)
{
  auto* item = new QTreeWidgetItem(0);
  item->setText(0, label);
  if (parent)
    parent->addChild(item);
  else
    tree->addTopLevelItem(item);
  // Has to follow the insertion: setExpanded does nothing on an item that is in no tree.
  item->setExpanded(expanded);
  return item;
}

void HxSkUIBaseObjectProperties::setHxSkObject(HxSkSelectionSetPtr set, BrowserItemType)
{
  QSize size(-1, -1);
  if (!actionsBeforeFilling(size))
    return;
  // m_tree is read after actionsBeforeFilling because an override may replace it; when it is null
  // no rows are added.
  fillSelectedInfo(set, m_tree, nullptr);
  actionsAfterFilling(size);
}

void HxSkUIBaseObjectProperties::fillSelectedInfo(const HxSkSelectionSetPtr& set, QTreeWidget* tree,
                                                  QTreeWidgetItem* parent)
{
  if (!tree)
    return;
  // An item with an empty geometry path adds one entity, whatever is picked on it. With a path and
  // no picks it adds one geometry; with a path, 3 faces and 2 edges it adds 3 and 2 but no
  // geometry. A null set leaves four rows of 0.
  std::size_t entities = 0, geometries = 0, faces = 0, edges = 0;
  if (set)
    for (HxSkSelectionSetIterator it(*set); !it.done(); it.next()) {
      if (it.getEntity().isNull())
        continue;
      const std::vector<std::uint32_t> pickedFaces = it.getFaces(), pickedEdges = it.getEdges();
      if (it.getSubItemPath().geometries.empty())
        ++entities;
      else if (pickedFaces.empty() && pickedEdges.empty())
        ++geometries;
      else {
        faces += pickedFaces.size();
        edges += pickedEdges.size();
      }
    }
  QTreeWidgetItem* misc = createChild(tree, parent, QStringLiteral("Misc"), true);
  makeItemTextBold(misc, 0);
  const std::pair<const char*, std::size_t> rows[] = {
      {"Number of entities:", entities},
      {"Number of geometries:", geometries},
      {"Number of faces:", faces},
      {"Number of edges:", edges},
  };
  for (const auto& [label, count] : rows)
    addLineEditTree(tree, misc, tr(label), QStringLiteral("%1").arg(count));
}

QLineEdit* HxSkUIBaseObjectProperties::addLineEditTree(QTreeWidget* tree, QTreeWidgetItem* parent, const QString& label,
                                                       const QString& text)
{
  QTreeWidgetItem* item = createChild(tree, parent, label, true);
  auto* edit = new QLineEdit();
  edit->setObjectName(QStringLiteral("TreeQLineEdit"));
  edit->setText(text);
  edit->setCursorPosition(0);
  edit->setStyleSheet(QStringLiteral("background-color: white;"));
  edit->setReadOnly(true);
  enlargeFont(edit);
  // The tree takes ownership of the edit. The item must already be in the tree, which createChild
  // has seen to.
  tree->setItemWidget(item, 1, edit);
  return edit;
}

void HxSkUIBaseObjectProperties::setComboBoxDropDownListWidth(QComboBox* box, int extraWidth)
{
  const QFontMetrics metrics(box->view()->font());
  int widest = 0;
  for (int i = 0; i < box->count(); ++i)
    widest = std::max(widest, metrics.horizontalAdvance(box->itemText(i)));
  // Room for the scroll bar is added only when the list is longer than the box shows at once. With
  // a widest text of 120, an extra width of 10, icons of 16 and a scroll bar of 17 the list needs
  // 163; a box 200 wide keeps it at 200.
  const int scrollBar =
      box->count() > box->maxVisibleItems() ? box->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
  box->view()->setMinimumWidth(std::max(box->width(), scrollBar + extraWidth + widest + box->iconSize().width()));
}

void HxSkUIBaseObjectProperties::setActive()
{
  if (m_tabIndex >= 0 && m_tabWidget)
    m_tabWidget->setCurrentIndex(m_tabIndex);
}

void HxSkUIBaseObjectProperties::setTabEnabled(bool enabled)
{
  if (m_tabIndex >= 0 && m_tabWidget)
    m_tabWidget->setTabEnabled(m_tabIndex, enabled);
}

void HxSkUIBaseObjectProperties::onEnableLumistePropertiesTab()
{
  setTabEnabled(true);
  setActive();
}

void HxSkUIBaseObjectProperties::enlargeFont(QWidget* widget) const
{
  // The fraction is dropped, so a ratio of 1.5 counts as 1 and leaves the font alone. At 2, 9
  // points become 9 + 4 = 13; at 3 they become 9 + 3 = 12.
  const int ratio = int(devicePixelRatioF());
  if (ratio < 2)
    return;
  QFont font = widget->font();
  font.setPointSize(font.pointSize() + font.pointSize() / ratio);
  widget->setFont(font);
}
