/*
 * Drives the revision history panel: a branch chooser filters a list of commits, and checking out
 * a row loads that revision through the controller. Data flows from the controller into
 * m_branchNames and m_commits in updateBranches, and from there into tree rows in updateRevisions.
 * Checked-out, selected and step positions are indexes into m_commits, not row numbers, so they
 * hold only for the array as last loaded. Signals are blocked while combo and tree are refilled,
 * because their handlers can switch branches or move the selection. The properties group takes the
 * place of the list while changes are shown.
 */
#include "revisions/HxqRevTab.h"

#include "common/StringConversion.h"
#include "common/ErrorText.h"
#include "app/HxRevisionController.h"
#include "revisions/HxqBranchTree.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char kActivePrefix[] = "Active - ";
const QColor kCheckedOutColor(150, 168, 250, 255);

int commitIndexOf(const QTreeWidgetItem* item)
{
  return item->data(0, Qt::UserRole).toInt();
}

} // namespace

HxqRevTab::HxqRevTab(QWidget* parent, HxRxObject*) : QWidget(parent, Qt::WindowFlags())
{
  init();
}

HxqRevTab::~HxqRevTab()
{
  if (m_pRevisionTree && m_pRevisionTree->columnCount() >= 2)
    m_pRevisionTree->saveSettings();
}

HxRxObject* HxqRevTab::setupLayoutDiff(HxRxObject*, HxGsDevice*, HxRxObject*) { return nullptr; }
void HxqRevTab::syncView(HxRxObject*, HxGsDevice*) {}
void HxqRevTab::closeDiffView(HxRxObject*) {}
void HxqRevTab::setVisualStyle(const HxString&) {}

// Commit 0 counts as both checked out and selected; a step index of -1 makes getIndexesToDiff pair
// those two, and a diff mode of -1 keeps the slider disabled.
void HxqRevTab::resetIndexes()
{
  m_checkedOut = 0;
  m_selected = 0;
  m_stepIndex = -1;
  m_diffMode = -1;
  m_compareMode = false;
}

void HxqRevTab::buildWidgets()
{
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  m_pBranchesLabel = new QLabel(QObject::tr("Branches:"), this);
  m_pBranchCombo = new QComboBox(this);
  m_pBranchCombo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_pBranchesLabel->setBuddy(m_pBranchCombo);
  grid->addWidget(m_pBranchesLabel, 0, 0);
  grid->addWidget(m_pBranchCombo, 0, 1);
  layout->addLayout(grid);
  connect(m_pBranchCombo, &QComboBox::currentTextChanged, this, &HxqRevTab::currentBranchIndexChanged);

  m_pRevisionTree = new HxqBranchTree(this);
  m_pRevisionTree->setObjectName("revisions");
  m_pRevisionTree->setColumnCount(1);
  m_pRevisionTree->setHeaderHidden(true);
  m_pRevisionTree->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_pRevisionTree->restoreSettings();
  layout->addWidget(m_pRevisionTree);
  connect(m_pRevisionTree, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* item) { currentTreeItemChanged(item); }) &&
    connect(m_pRevisionTree, &QTreeWidget::itemPressed, this, &HxqRevTab::currentTreeitemPressed) &&
    connect(m_pRevisionTree, &QTreeWidget::itemDoubleClicked, this, &HxqRevTab::doubleClickedTreeItem);

  m_pPropertiesGroup = new QGroupBox(tr("Properties"), this);
  m_pPropertiesGroup->hide();
  auto* group = new QGridLayout(m_pPropertiesGroup);
  m_pDiffOnlyCheck = new QCheckBox(tr("Diff Only"), m_pPropertiesGroup);
  m_pDiffOnlyCheck->setChecked(true);
  m_pDiffOnlyCheck->setEnabled(false);
  m_pDiffSlider = new QSlider(Qt::Horizontal, m_pPropertiesGroup);
  m_pDiffSlider->setRange(0, 100);
  m_pDiffSlider->setValue(50);
  m_pDiffSlider->setEnabled(false);
  m_pChangesTable = new QTableWidget(1, 1, m_pPropertiesGroup);
  m_pChangesTable->horizontalHeader()->hide();
  m_pChangesTable->verticalHeader()->hide();
  m_pCloseButton = new QPushButton(tr("Close"), m_pPropertiesGroup);
  m_pViewDiffButton = new QPushButton(tr("View diff"), m_pPropertiesGroup);
  group->addWidget(m_pDiffOnlyCheck, 0, 0);
  group->addWidget(m_pDiffSlider, 0, 1, 1, 4);
  group->addWidget(m_pChangesTable, 2, 0, 1, 5);
  group->addWidget(m_pCloseButton, 3, 3);
  group->addWidget(m_pViewDiffButton, 3, 4);
  layout->addWidget(m_pPropertiesGroup);
  connect(m_pCloseButton, &QPushButton::clicked, this, &HxqRevTab::clickedBackButton) &&
    connect(m_pViewDiffButton, &QPushButton::clicked, this, &HxqRevTab::clickedDiffButton) &&
    connect(m_pDiffOnlyCheck, &QCheckBox::toggled, this, &HxqRevTab::diffOnlyChanged) &&
    connect(m_pDiffSlider, &QSlider::valueChanged, this, &HxqRevTab::diffSlidervalueChanged);
}

void HxqRevTab::init()
{
  if (!m_pBranchCombo)
    buildWidgets();
  resetIndexes();
  if (m_pController && m_pController->database()) {
    show();
    updateBranches(false);
    resetIndexes();
  } else {
    hide();
  }
}

void HxqRevTab::setController(HxRevisionController* controller)
{
  m_pController = controller;
  init();
}

void HxqRevTab::updateBranches(bool keepCheckedOut)
{
  if (!m_pBranchCombo || !m_pController)
    return;
  // Clearing and filling the combo changes its current text, which would otherwise run
  // currentBranchIndexChanged and could switch the branch in the middle of the rebuild.
  m_pBranchCombo->blockSignals(true);
  const int oldCount = m_pBranchCombo->count();
  const QString remembered = oldCount >= 2 ? m_pBranchCombo->currentText() : QString();
  int toSelect = oldCount == 1 ? 1 : 0;

  m_pBranchCombo->clear();
  const HxString current = m_pController->currentBranchName();
  m_pBranchCombo->addItem("All");
  m_pBranchCombo->addItem(tr(kActivePrefix) + toQString(current));

  bool haveDigest = false;
  HxWfDigest checkedOutDigest;
  if (keepCheckedOut && !m_commits.isEmpty()) {
    if (m_checkedOut >= 0 && unsigned(m_checkedOut) < m_commits.size()) {
      // The digest identifies the checked-out commit across the reload, since its index can shift.
      // With 10 commits and index 0, one commit added ahead of it gives 11, and the search below
      // moves the index to 1.
      checkedOutDigest = m_commits[unsigned(m_checkedOut)].digest;
      haveDigest = true;
    }
  } else {
    m_checkedOut = 0;
    m_selected = 0;
  }
  const unsigned oldCommitCount = m_commits.size();
  m_pController->loadBranches(m_branchNames, m_commits);
  if (haveDigest && m_commits.size() != oldCommitCount)
    for (unsigned i = 0; i < m_commits.size(); ++i)
      if (m_commits[i].digest == checkedOutDigest)
        m_checkedOut = int(i);

  for (const HxString& name : m_branchNames) {
    // The current branch is already entry 1. Leaving it out here keeps entries 2 and up for the
    // other branches, which branchFilter relies on; a remembered branch that has become current is
    // not found, so the choice falls back to entry 0.
    if (name == current)
      continue;
    m_pBranchCombo->addItem(toQString(name));
    if (!remembered.isEmpty() && toQString(name) == remembered)
      toSelect = m_pBranchCombo->count() - 1;
  }
  m_pBranchCombo->setCurrentIndex(toSelect);
  m_pBranchCombo->blockSignals(false);
  m_selected = -1;
  updateRevisions();
}

// Turns the combo entry into the name commits are filtered by: entries 2 and up give their own
// text, entry 1 asks the controller because its text carries the prefix, and entry 0 gives an
// empty string, which lets every commit through.
QString HxqRevTab::branchFilter() const
{
  const int entry = m_pBranchCombo->currentIndex();
  if (entry >= 2)
    return m_pBranchCombo->currentText();
  if (entry == 1 && m_pController)
    return toQString(m_pController->currentBranchName());
  return QString();
}

void HxqRevTab::updateRevisions()
{
  if (!m_pRevisionTree)
    return;
  const HxString filter = toHxString(branchFilter());
  m_pRevisionTree->blockSignals(true);
  m_pRevisionTree->clear();
  if (!m_commits.isEmpty()) {
    m_pRevisionTree->setColumnCount(4);
    m_pRevisionTree->setHeaderLabels({QString(), "description", "author", "date"});
    m_pRevisionTree->setHeaderHidden(false);
    for (unsigned i = 0; i < m_commits.size(); ++i) {
      const HxCommitDescription& commit = m_commits[i];
      if (!filter.isEmpty() && !commit.branches.contains(filter))
        continue;
      auto* item = new QTreeWidgetItem(m_pRevisionTree, {QString(), toQString(commit.message), toQString(commit.author),
                                                         toQString(commit.dateText)});
      // Row and commit numbers part ways under a filter: if only commits 0 and 3 pass, row 1
      // stores 3.
      item->setData(0, Qt::UserRole, int(i));
      if (!commit.message.isEmpty())
        for (int column = 1; column <= 3; ++column)
          item->setData(column, Qt::ToolTipRole, toQString(commit.message));
    }
  }
  if (QTreeWidgetItem* row = branchItemByIndex(m_checkedOut)) {
    // Saved once, before the row is tinted, so clickedSwitchRevButton can give a row its ordinary
    // background back.
    if (!m_pDefaultBrush)
      m_pDefaultBrush = std::make_shared<QBrush>(row->background(1));
    setRowBrush(m_checkedOut, QBrush(kCheckedOutColor));
  }
  if (m_selected >= 0) {
    if (QTreeWidgetItem* row = branchItemByIndex(m_selected)) {
      m_pRevisionTree->setCurrentItem(row);
      row->setSelected(true);
    } else {
      m_selected = -1;
    }
  }
  m_pRevisionTree->updateGraphData(&m_commits, m_branchNames, filter);
  m_pRevisionTree->blockSignals(false);
  m_pRevisionTree->header()->setSectionResizeMode(QHeaderView::Interactive);
}

QTreeWidgetItem* HxqRevTab::branchItemByIndex(int commitIndex) const
{
  if (commitIndex < 0 || !m_pRevisionTree)
    return nullptr;
  const int rows = m_pRevisionTree->topLevelItemCount();
  // With no row filtered out, rows were added in commit order and the index is the row number;
  // otherwise the stored indexes are searched. A commit that has no row gives null.
  if (unsigned(rows) == m_commits.size())
    return commitIndex < rows ? m_pRevisionTree->topLevelItem(commitIndex) : nullptr;
  for (int r = 0; r < rows; ++r)
    if (commitIndexOf(m_pRevisionTree->topLevelItem(r)) == commitIndex)
      return m_pRevisionTree->topLevelItem(r);
  return nullptr;
}

void HxqRevTab::setRowBrush(int commitIndex, const QBrush& brush)
{
  if (QTreeWidgetItem* row = branchItemByIndex(commitIndex))
    for (int column = 0; column < m_pRevisionTree->columnCount(); ++column)
      row->setBackground(column, brush);
}

void HxqRevTab::setGearVisible(int commitIndex, bool visible)
{
  QTreeWidgetItem* row = branchItemByIndex(commitIndex);
  if (!row)
    return;
  const int last = m_pRevisionTree->columnCount() - 1;
  const bool hasIcon = !row->icon(last).isNull();
  if (visible && !hasIcon) {
    QPixmap gear(":/images/rev/gear.png");
    if (!gear.isNull())
      gear.setMask(gear.createHeuristicMask());
    row->setIcon(last, gear.isNull() ? QIcon() : QIcon(gear));
  } else if (!visible && hasIcon) {
    row->setIcon(last, QIcon());
  }
}

// Moves the gear from the old row to the new one. m_selected changes between the two calls because
// each needs its own index; an old index of -1 finds no row and is skipped.
void HxqRevTab::selectItem(QTreeWidgetItem* item)
{
  if (!item || commitIndexOf(item) == m_selected)
    return;
  setGearVisible(m_selected, false);
  m_selected = commitIndexOf(item);
  setGearVisible(m_selected, true);
}

void HxqRevTab::currentTreeItemChanged(QTreeWidgetItem* item)
{
  selectItem(item);
}

void HxqRevTab::doubleClickedTreeItem(QTreeWidgetItem* item, int)
{
  if (!item)
    return;
  // The first click of a double click has already made the row current, so the switch
  // runs whether or not the selection changes here.
  selectItem(item);
  clickedSwitchRevButton();
}

void HxqRevTab::clickedSwitchRevButton()
{
  if (m_selected < 0 || m_selected == m_checkedOut || !m_pController)
    return;
  const HxString branchBefore = m_pController->currentBranchName();
  // A storage that cannot be written keeps the revision it had; the user learns why.
  bool loaded = false;
  // Until the load has succeeded no index or brush is touched, so after a failed switch the list
  // still marks the same row as checked out.
  if (!ErrorText::guard(this, [&] { loaded = m_pController->loadDatabaseAtRevision(m_commits[unsigned(m_selected)]); }) ||
      !loaded)
    return;
  if (m_pDefaultBrush)
    setRowBrush(m_checkedOut, *m_pDefaultBrush);
  setRowBrush(m_selected, QBrush(kCheckedOutColor));
  // This has to precede updateBranches, which takes the digest of the commit at m_checkedOut to
  // find it again after the reload.
  m_checkedOut = m_selected;
  if (m_pController->currentBranchName() != branchBefore)
    updateBranches(true);
  emit revisionChanged();
}

void HxqRevTab::currentBranchIndexChanged(const QString& text)
{
  m_selected = -1;
  updateRevisions();
  const int entry = m_pBranchCombo->currentIndex();
  if (entry == 0 || !m_pController)
    return;
  QString name = text;
  // "Active - main" becomes "main". The entry is tested too, so a branch at entry 2 or above whose
  // own name starts this way keeps its full name.
  if (entry == 1 && name.startsWith(tr(kActivePrefix)))
    name = name.mid(tr(kActivePrefix).size());
  if (toHxString(name) != m_pController->currentBranchName()) {
    bool switched = false;
    if (!ErrorText::guard(this, [&] { switched = m_pController->switchToBranch(toHxString(name)); }) || !switched)
      return;
    updateBranches(true);
    // Runs this handler again for the new current branch, which lists its commits.
    m_pBranchCombo->setCurrentIndex(1);
    // The switch lands on the first row listed for the new branch; clickedSwitchRevButton does
    // nothing if that commit is already checked out.
    if (QTreeWidgetItem* first = m_pRevisionTree->topLevelItem(0))
      m_selected = commitIndexOf(first);
    clickedSwitchRevButton();
  } else if (entry >= 2) {
    // This entry names the branch that is already current, so the combo is out of date and is
    // rebuilt with that branch as entry 1.
    updateBranches(true);
  }
}

void HxqRevTab::currentTreeitemPressed(QTreeWidgetItem* item, int column)
{
  const int last = m_pRevisionTree->columnCount() - 1;
  // Only a press on the selected row's last column opens the menu. Column 0 is excluded for a tree
  // that still has a single column, where first and last are the same, and (0, 0) is the position
  // the tree starts with.
  if (!item || column == 0 || column != last || commitIndexOf(item) != m_selected ||
      m_pRevisionTree->mousePos() == QPoint(0, 0))
    return;
  auto* menu = new QMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const auto addAction = [menu](const QString& text, const char* name) {
    menu->addAction(text)->setObjectName(name);
  };
  if (m_selected != m_checkedOut)
    addAction(tr("Open"), "open");
  if (m_selected >= 0 && m_selected < int(m_commits.size()) - 1)
    addAction(tr("Properties"), "property");
  if (m_selected != m_checkedOut)
    addAction(tr("Compare"), "compare");
  connect(menu, &QMenu::triggered, this, &HxqRevTab::menuTriggered);
  menu->popup(m_pRevisionTree->viewport()->mapToGlobal(m_pRevisionTree->mousePos()));
}

void HxqRevTab::menuTriggered(QAction* action)
{
  const QString name = action->objectName();
  if (name == "open") {
    clickedSwitchRevButton();
  } else if (name == "property") {
    clickedPropertyButton();
  } else if (name == "compare") {
    m_compareMode = true;
    m_stepIndex = -1;
  }
}

void HxqRevTab::clickedPropertyButton()
{
  // Setting the step index makes getIndexesToDiff use this commit and its first parent: commit 2
  // with its first parent at 4 compares 4 with 2.
  m_stepIndex = m_selected;
  m_compareMode = false;
  updateChanges(false);
}

// On success first is the commit with the earlier date, whichever role it had; on failure the two
// values must not be used as indexes.
bool HxqRevTab::getIndexesToDiff(int& first, int& second) const
{
  if (m_stepIndex >= 0) {
    // A revision's own changes are those against its first parent; the next commit in date
    // order can be on another branch.
    first = m_stepIndex;
    second = firstParentIndex(first);
    if (second < 0)
      second = unsigned(first + 1) < m_commits.size() ? first + 1 : first;
  } else {
    first = m_checkedOut;
    second = m_selected;
  }
  // Checked before m_commits is indexed below. Equal indexes leave nothing to compare, as for the
  // last commit when its parent is not listed: index 4 of 5 commits gives first = second = 4.
  if (first < 0 || second < 0 || first == second || unsigned(std::max(first, second)) >= m_commits.size())
    return false;
  if (m_commits[unsigned(first)].commitInfo.annotation.date > m_commits[unsigned(second)].commitInfo.annotation.date)
    std::swap(first, second);
  return true;
}

// Returns -1 when the commit has no parent or its first parent is not among the loaded commits, so
// callers must test before indexing.
int HxqRevTab::firstParentIndex(int commitIndex) const
{
  if (commitIndex < 0 || unsigned(commitIndex) >= m_commits.size())
    return -1;
  const HxArray<HxString>& parents = m_commits[unsigned(commitIndex)].parentIds;
  if (parents.isEmpty())
    return -1;
  for (unsigned i = 0; i < m_commits.size(); ++i)
    if (m_commits[i].id == parents[0])
      return int(i);
  return -1;
}

void HxqRevTab::showHistory(bool shown)
{
  m_pBranchesLabel->setVisible(shown);
  m_pBranchCombo->setVisible(shown);
  m_pRevisionTree->setVisible(shown);
}

void HxqRevTab::updateChanges(bool keepShown)
{
  int first = -1;
  int second = -1;
  if (!getIndexesToDiff(first, second))
    return;
  // isHidden reports the group's own state, so it stays right while the whole panel is hidden,
  // where isVisible would be false.
  const bool wasShown = !m_pPropertiesGroup->isHidden();
  if (!wasShown)
    m_pPropertiesGroup->show();
  m_pDiffOnlyCheck->setEnabled(m_diffMode >= 0);
  m_pDiffSlider->setEnabled(m_diffMode >= 0);
  m_pViewDiffButton->setEnabled(m_diffMode < 0);
  showHistory(false);
  if (keepShown && wasShown)
    return;

  m_pPropertiesGroup->setTitle(m_compareMode ? tr("Compare revisions") : tr("Revision properties"));
  m_pChangesTable->clearContents();
  m_pChangesTable->setColumnCount(2);
  m_pChangesTable->setHorizontalHeaderLabels({tr("Entity"), tr("Operation")});
  m_pChangesTable->verticalHeader()->hide();
  m_pChangesTable->horizontalHeader()->show();
  m_pChangesTable->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft);

  // Lets go of the databases of the previous comparison before new ones are asked for, so a failed
  // getDifferences leaves none of the old ones here.
  m_pOlderDb.reset();
  m_pNewerDb.reset();
  HxArray<HxString> entities;
  HxArray<HxString> operations;
  if (m_pController)
    ErrorText::guard(this, [&] {
      m_pController->getDifferences(m_commits[unsigned(first)], m_commits[unsigned(second)], entities, operations,
                                    nullptr, &m_pOlderDb, &m_pNewerDb);
    });
  // operations is read with the same row number as entities, so the two must have equal length. If
  // nothing was filled in, the table gets zero rows.
  m_pChangesTable->setRowCount(int(entities.size()));
  for (unsigned row = 0; row < entities.size(); ++row) {
    const HxString texts[2] = {entities[row], operations[row]};
    for (int column = 0; column < 2; ++column) {
      auto* cell = new QTableWidgetItem(toQString(texts[column]));
      cell->setFlags(cell->flags() & ~(Qt::ItemIsSelectable | Qt::ItemIsEditable));
      m_pChangesTable->setItem(int(row), column, cell);
    }
  }
  m_pChangesTable->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Half the width for each of the two columns, less a pixel: a 400 pixel table gives 199.
  m_pChangesTable->horizontalHeader()->setDefaultSectionSize(m_pChangesTable->width() / 2 - 1);
}

void HxqRevTab::clickedBackButton()
{
  if (!m_pPropertiesGroup->isHidden()) {
    m_pPropertiesGroup->hide();
    showHistory(true);
  }
  m_stepIndex = -1;
  m_compareMode = false;
}

void HxqRevTab::diffOnlyChanged(bool) {}
void HxqRevTab::diffSlidervalueChanged(int) {}
void HxqRevTab::clickedCommitButton() {}
void HxqRevTab::clickedDiffButton() {}
