// The collision panel: building, runs, results and isolation of a pair.
#include "tools/HxSkUICollisionDetectionResults.h"
#include "explorer/GeometryTypeNames.h"
#include "tools/HxSkUINumColumnTableWidgetItem.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkShellData.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkGeometryData.h"
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include "common/ViewerSettings.h"
#include "tools/HxSkUISelectionTree.h"
#include "view/HxSkUIBaseView.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>
#include <functional>

namespace {

// Rows the results table shows at the least, and the letters a model's name shows at the least.
constexpr int kShownRows = 6;
constexpr int kShortNameLength = 16;

// Every group gets a vertical layout here, and addRow and the build methods cast to that type
// without a check.
QGroupBox* groupBox(const QString& title)
{
  auto* box = new QGroupBox(title);
  box->setObjectName(QStringLiteral("CollideListGroupBox"));
  new QVBoxLayout(box);
  return box;
}

// The box must come from groupBox, because addLayout is not part of the general QLayout and the
// cast relies on a QVBoxLayout. Adding the row to the box's layout also makes the box the parent
// of the label and the control.
void addRow(QGroupBox* box, const QString& label, QWidget* control)
{
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label));
  row->addWidget(control);
  static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
}

QString fromHx(const HxString& s)
{
  return QString::fromWCharArray(s.c_str());
}

// Runs with the wait cursor and answers the milliseconds taken.
template <class F>
qint64 timed(F&& run)
{
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The run blocks the event loop, so pending events are handled once beforehand to let the wait
  // cursor show.
  QApplication::processEvents();
  const qint64 start = QDateTime::currentMSecsSinceEpoch();
  run();
  const qint64 end = QDateTime::currentMSecsSinceEpoch();
  QApplication::restoreOverrideCursor();
  QApplication::processEvents();
  return end - start;
}

} // namespace

// Makes only the empty frame. The groups, the table and the status label come with initDialog,
// which is why many methods test their control pointers before using them.
HxSkUICollisionDetectionResults::HxSkUICollisionDetectionResults(HxSkUIBaseView* view, QWidget* parent)
    : HxSkUIPaletteFrame(parent), m_pView(view)
{
  setObjectName(QStringLiteral("CollideResultDialog"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
  if (m_pView)
    m_modelId = m_pView->mainModelId();
  m_pMainLayout = new QVBoxLayout(this);
  m_pSplitter = new QSplitter(Qt::Vertical, this);
  // The two parts are laid out again when the handle is let go, not at each step of the drag.
  m_pSplitter->setOpaqueResize(false);
  m_pSplitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  prepareVisualStyles();
}

// The isolation of a pair lives in the view, so it has to be undone even when the panel goes away
// without its Close button.
HxSkUICollisionDetectionResults::~HxSkUICollisionDetectionResults()
{
  unisolateAllSl();
}

// Without an active view nothing is built and the table pointer stays unset, which
// showCollisionResults tests afterwards. The order matters: the models are gathered before the
// combo box that lists them, and the general group comes before the selection group, which reads
// the level from it.
void HxSkUICollisionDetectionResults::initDialog()
{
  if (!m_pView || m_pView->getActiveSkViewId().isNull())
    return;
  // A '$' anywhere in the name keeps a model out of the list, not just one at the start.
  for (const HxSkModelId& model : m_pView->getActiveSkViewPtr()->getModels())
    if (!fromHx(model.openObject()->getName()).contains(QLatin1Char('$')))
      m_models.push_back(model);
  m_pMainLayout->addWidget(buildGeneralGroup());
  m_pMainLayout->addWidget(buildAllWithAllGroup());
  m_pSplitter->addWidget(buildSelectionGroup());
  m_pSplitter->addWidget(buildResultsGroup());
  m_pSplitter->setCollapsible(0, false);
  m_pSplitter->setCollapsible(1, false);
  // What the splitter gains goes to the results.
  m_pSplitter->setStretchFactor(0, 0);
  m_pSplitter->setStretchFactor(1, 1);
  m_pMainLayout->addWidget(m_pSplitter);
  m_pStatus = new QLabel;
  m_pStatus->setObjectName(QStringLiteral("CollisionStatusLabel"));
  m_pMainLayout->addWidget(m_pStatus);
  auto* remove = new QPushButton(tr("Remove selected collisions"));
  connect(remove, &QPushButton::clicked, this, &HxSkUICollisionDetectionResults::removeSelectedCollisionsSl);
  auto* close = new QPushButton(tr("Close"));
  m_pCloseButton = close;
  connect(close, &QPushButton::clicked, this, &HxSkUICollisionDetectionResults::closeCollisionResultsSl);
  m_pMainLayout->addWidget(remove);
  m_pMainLayout->addWidget(close);
}

QGroupBox* HxSkUICollisionDetectionResults::buildGeneralGroup()
{
  QGroupBox* box = groupBox(tr("General"));
  m_options.m_pType = new QComboBox;
  m_options.m_pType->setObjectName(QStringLiteral("TreeQComboBox"));
  m_options.m_pType->setEditable(true);
  m_options.m_pType->addItems({tr("Intersection"), tr("Clearance")});
  m_options.m_pLevel = new QComboBox;
  m_options.m_pLevel->setObjectName(QStringLiteral("TreeQComboBox"));
  m_options.m_pLevel->addItems({tr("Entity"), tr("Geometry")});
  m_options.m_pLevel->setEnabled(false);
  m_options.m_pTolerance = new QLineEdit(QStringLiteral("0"));
  m_options.m_pTolerance->setObjectName(QStringLiteral("TreeQLineEdit"));
  m_options.m_pCalculateDistance = new QCheckBox;
  m_options.m_pCalculateDistance->setObjectName(QStringLiteral("TreeQCheckBox"));
  addRow(box, tr("Collision type"), m_options.m_pType);
  addRow(box, tr("Collision level"), m_options.m_pLevel);
  addRow(box, tr("Tolerance"), m_options.m_pTolerance);
  addRow(box, tr("Calculate distance"), m_options.m_pCalculateDistance);
  // Loaded before buildSelectionGroup connects the level box, so setting the stored level does not
  // run collisionLevelChanged, and the trees are created with the right level from the beginning.
  m_options.loadValues();
  // A file with stored model trees collides whole entities: its tree items stand for them.
  if (holdsModelTrees() && m_options.m_pLevel->currentIndex() != 0) {
    // The level box has no slot connected yet, so the forced level must be saved explicitly.
    m_options.m_pLevel->setCurrentIndex(0);
    m_options.saveValues();
  }
  return box;
}

QGroupBox* HxSkUICollisionDetectionResults::buildAllWithAllGroup()
{
  QGroupBox* box = groupBox(tr("All with all"));
  m_pModelBox = new QComboBox;
  m_pModelBox->setObjectName(QStringLiteral("TreeQComboBox"));
  // A model named after a long file name must not widen the palette: the box shows its start
  // and the whole name in its tool tip.
  m_pModelBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_pModelBox->setMinimumContentsLength(kShortNameLength);
  // One entry for each model in the order of m_models, because collideAll uses the position in the
  // box as an index into that list. Sorting or filtering the box alone would make it collide the
  // wrong model.
  for (const HxSkModelId& model : m_models) {
    const QString name = fromHx(model.openObject()->getName());
    m_pModelBox->addItem(name);
    m_pModelBox->setItemData(m_pModelBox->count() - 1, name, Qt::ToolTipRole);
  }
  addRow(box, tr("Model for collision"), m_pModelBox);
  auto* run = new QPushButton(tr("Collide all with all"));
  connect(run, &QPushButton::clicked, this, &HxSkUICollisionDetectionResults::collideAllSg);
  box->layout()->addWidget(run);
  return box;
}

// With no model in the list the box answers -1, which collideAll turns down.
void HxSkUICollisionDetectionResults::collideAllSg()
{
  collideAll(m_pModelBox->currentIndex(), m_options.m_pLevel->currentIndex(), m_options.isIntersectionOnly());
}

QGroupBox* HxSkUICollisionDetectionResults::buildSelectionGroup()
{
  QGroupBox* box = groupBox(tr("Selection"));
  m_pCollideSelection = new QPushButton(tr("Collide selection"));
  // Stays off until itemSelectionChangedSl finds something marked on both sides.
  m_pCollideSelection->setEnabled(false);
  // The cast picks the form without arguments, which reads the two trees; the other form takes
  // ready selection sets.
  connect(m_pCollideSelection, &QPushButton::clicked, this,
          QOverload<>::of(&HxSkUICollisionDetectionResults::collideSelected));
  box->layout()->addWidget(m_pCollideSelection);
  const HxSkSelectionOptions::Level level = getLevelFromInt(m_options.m_pLevel->currentIndex());
  const HxSkDatabaseId database = m_pView->getActiveSkViewPtr()->getDatabase();
  auto* columns = new QHBoxLayout;
  // The pairs carry the addresses of the member pointers, so the loop fills m_pSideA and m_pSideB
  // themselves and not copies.
  for (auto [tree, label] : {std::make_pair(&m_pSideA, tr("Side A")), std::make_pair(&m_pSideB, tr("Side B"))}) {
    *tree = new HxSkUISelectionTree(database, level, this);
    connect(*tree, &QTreeWidget::itemSelectionChanged, this, &HxSkUICollisionDetectionResults::itemSelectionChangedSl);
    connect(this, &HxSkUICollisionDetectionResults::onLevelChangeSg, *tree, &HxSkUISelectionTree::onLevelChangeSl);
    auto* column = new QVBoxLayout;
    column->addWidget(new QLabel(label));
    column->addWidget(*tree);
    columns->addLayout(column);
  }
  static_cast<QVBoxLayout*>(box->layout())->addLayout(columns);
  // Connected last, when both trees exist and the stored level has been applied.
  connect(m_options.m_pLevel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &HxSkUICollisionDetectionResults::collisionLevelChanged);
  return box;
}

// Both trees get the new level before the signal goes out, because the signal runs their
// onLevelChangeSl, which should find the new level already set.
void HxSkUICollisionDetectionResults::collisionLevelChanged(int index)
{
  m_options.saveValues();
  for (HxSkUISelectionTree* tree : {m_pSideA, m_pSideB})
    if (tree)
      tree->setLevel(getLevelFromInt(index));
  emit onLevelChangeSg();
}

// A null model, or a model or database that does not open, counts as having no stored trees, and
// the level then stays as it was loaded.
bool HxSkUICollisionDetectionResults::holdsModelTrees() const
{
  auto model = m_modelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_modelId.openObject();
  auto database = model ? model->getDatabase().openObject() : HxSkSmartPtr<HxSkDatabase>();
  return database && !database->getPXMTreeStorages().empty();
}

// Only switches the button on. Once both sides have had a marked item it is left enabled, and the
// run works with whatever the trees then hold.
void HxSkUICollisionDetectionResults::itemSelectionChangedSl()
{
  if (m_pCollideSelection && !m_pCollideSelection->isEnabled() && !m_pSideA->markedItems().isEmpty() &&
      !m_pSideB->markedItems().isEmpty())
    m_pCollideSelection->setEnabled(true);
}

// Gives collideRecords the first side when two different whole models meet. A null model, or one
// that does not open, yields an empty set and never a null pointer, so the caller can dereference
// the result. Before the level box exists, level 0 (entity) applies.
HxSkSelectionSetPtr HxSkUICollisionDetectionResults::getEntitiesFromModel(const HxSkModelId& model) const
{
  HxSkSelectionOptions options;
  options.setLevel(getLevelFromInt(m_options.m_pLevel ? m_options.m_pLevel->currentIndex() : 0));
  HxSkSelectionSetPtr set(std::make_shared<HxSkSelectionSet>(options));
  if (auto opened = model.isNull() ? HxSkSmartPtr<HxSkModel>() : model.openObject())
    for (const HxSkEntityId& entity : opened->getEntities())
      addEntityToSelectionSet(entity, *set);
  return set;
}

namespace {

// Nested inserts deeper than this are left out, so a block that places itself ends.
constexpr int kMaxBlockDepth = 64;

// An entity goes in if it has a shell to collide; an insert is replaced by the contents of its
// block, one level deeper. Counting starts at 0, so depth 64 is still handled and 65 is dropped.
// Without that bound a block holding an insert of itself would recurse until the stack ran out.
// Entities of any other type are left out.
void addCollidable(const HxSkEntityId& entity, HxSkSelectionSet& set, int depth)
{
  if (entity.isNull() || depth > kMaxBlockDepth)
    return;
  if (entity.getType() == kHxSkEntity) {
    if (HxSkUICollisionDetectionResults::hasShell(entity))
      set.append(entity, HxSkSubItemPath{{entity}, {}, {}});
    return;
  }
  if (entity.getType() != kHxSkInsert)
    return;
  auto insert = entity.openObjectAsInsert();
  const HxSkBlockId block = insert ? insert->getBlock() : HxSkBlockId();
  if (auto opened = block.isNull() ? HxSkSmartPtr<HxSkBlock>() : block.openObject())
    for (const HxSkEntityId& inner : opened->getEntities())
      addCollidable(inner, set, depth + 1);
}

// The first shell or B-rep decides; a sub-entity is searched the same way and only a yes from
// it is final.
int shellAnswer(const std::vector<HxSkGeometryDataId>& geometries, int depth)
{
  // The order of the list counts. A sub-entity without a shell followed by a plain shell gives 1,
  // since the search goes on after the sub-entity's no. A shell that shows only its vertices
  // followed by a plain one gives 0, since the first shell ends the search.
  for (const HxSkGeometryDataId& geometry : geometries) {
    const int type = geometry.getType();
    if (type == HxSkGeometryData::kShell || type == HxSkGeometryData::kBrep) {
      auto shell = geometry.openAsShell();
      // A shell or B-rep that openAsShell gives nothing for still counts as a yes; only one known
      // to show just its vertices is a no.
      return !shell || !shell->getShowOnlyVertices() ? 1 : 0;
    }
    if (type == HxSkGeometryData::kSubEntity && depth < kMaxBlockDepth)
      if (auto sub = geometry.openAsSubEntity(); sub && shellAnswer(sub->getGeometryDataList(), depth + 1) == 1)
        return 1;
  }
  return 0;
}

} // namespace

void HxSkUICollisionDetectionResults::addEntityToSelectionSet(const HxSkEntityId& entity, HxSkSelectionSet& set)
{
  addCollidable(entity, set, 0);
}

// Answers for the entity's own geometry. An insert gets false here even if its block holds shells,
// as following inserts is the work of addCollidable.
bool HxSkUICollisionDetectionResults::hasShell(const HxSkEntityId& entity)
{
  auto opened = entity.isNull() || entity.getType() != kHxSkEntity ? HxSkSmartPtr<HxSkEntity>() : entity.openObject();
  return opened && shellAnswer(opened->getGeometryDataList(), 0) == 1;
}

bool HxSkUICollisionDetectionResults::hasShell(const HxSkGeometryDataId& subEntity)
{
  auto opened = subEntity.isNull() || subEntity.getType() != HxSkGeometryData::kSubEntity
                    ? HxSkSmartPtr<HxSkSubEntityData>()
                    : subEntity.openAsSubEntity();
  // Starts at depth 1 because the sub-entity itself is already one level down.
  return opened && shellAnswer(opened->getGeometryDataList(), 1) == 1;
}

void HxSkUICollisionDetectionResults::collideSelected()
{
  if (m_pSideA && m_pSideB)
    collideRecords(m_pSideA->getSelectedItems(), m_pSideB->getSelectedItems());
}

// Each pair of records asks the view for one collision: items with items, items with a whole
// model, a model with itself, or one model's collidable entities with another whole model.
bool HxSkUICollisionDetectionResults::collideRecords(const std::vector<HxSkUITreeSelectionData>& sideA,
                                                     const std::vector<HxSkUITreeSelectionData>& sideB)
{
  if (!m_pView || m_pView->getActiveSkViewId().isNull())
    return false;
  // A pair isolated by an earlier run is released first, so the new run starts from the normal
  // view. This happens even if the tolerance is then refused.
  if (!m_pView->collidedPair().empty())
    unisolateAllSl();
  HxSkCollisionOptions options;
  if (!runOptions(options))
    return false;
  HxSkSmartPtr<HxSkGsView> view = m_pView->getActiveSkViewPtr();
  // Each record of side A meets each of side B, so 2 and 3 records make 6 calls, all given the
  // same list of pairs. An empty side makes no call at all, which runAndShow treats as a run that
  // found nothing and not as a failure.
  return runAndShow([&](std::vector<HxSkCollidedPair>& pairs) {
    RunOutcome outcome;
    for (const HxSkUITreeSelectionData& a : sideA)
      for (const HxSkUITreeSelectionData& b : sideB) {
        HxSkResult result = eHxSkOk;
        // A record with a whole model is used through that model's id and its m_pSelection is not
        // touched. Without one, m_pSelection must be set, since it is dereferenced unchecked.
        if (a.m_wholeModel.isNull() && b.m_wholeModel.isNull())
          result = view->collide(*b.m_pSelection, *a.m_pSelection, pairs, options);
        else if (a.m_wholeModel.isNull())
          result = view->collide(*a.m_pSelection, b.m_wholeModel, pairs, options);
        else if (b.m_wholeModel.isNull())
          result = view->collide(*b.m_pSelection, a.m_wholeModel, pairs, options);
        else if (a.m_wholeModel == b.m_wholeModel)
          result = view->collide(a.m_wholeModel, pairs, options);
        else
          result = view->collide(*getEntitiesFromModel(a.m_wholeModel), b.m_wholeModel, pairs, options);
        ++outcome.calls;
        // The comparison adds 1 for a failed call and 0 otherwise; the loop goes on, so one
        // failure does not cost the results of the others.
        outcome.failed += result != eHxSkOk;
      }
    return outcome;
  });
}

QGroupBox* HxSkUICollisionDetectionResults::buildResultsGroup()
{
  m_pResultsGroup = groupBox(tr("Results"));
  m_pReturnButton = new QPushButton(tr("Return to normal view"));
  m_pReturnButton->setEnabled(false);
  connect(m_pReturnButton, &QPushButton::clicked, this, &HxSkUICollisionDetectionResults::unisolateAllSl);
  // Showing results takes a set table pointer as the sign that the panel has been built.
  m_pTable = new QTableWidget(0, 4);
  m_pTable->setObjectName(QStringLiteral("CollisionResultsTableWidget"));
  m_pTable->setHorizontalHeaderLabels({tr("Name"), tr("Object 1"), tr("Object 2"), tr("Distance")});
  m_pTable->verticalHeader()->hide();
  // The two objects' names take the width; the number and the distance keep what they need.
  QHeaderView* header = m_pTable->horizontalHeader();
  header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header->setSectionResizeMode(1, QHeaderView::Stretch);
  header->setSectionResizeMode(2, QHeaderView::Stretch);
  header->setSectionResizeMode(3, QHeaderView::ResizeToContents);
  // A name too long for its cell keeps its start and its end ("_copy" tells the moved copy).
  m_pTable->setWordWrap(false);
  m_pTable->setTextElideMode(Qt::ElideMiddle);
  // Room for the header, six rows and the frame's upper and lower edge. With a header of 24, rows
  // of 30 and a frame of 1 pixel that is 24 + 180 + 2 = 206.
  m_pTable->setMinimumHeight(header->sizeHint().height() +
                             kShownRows * m_pTable->verticalHeader()->defaultSectionSize() +
                             2 * m_pTable->frameWidth());
  m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_pTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_pTable->verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:hover{ background-color: lightgray; }"));
  m_pTable->horizontalHeader()->setHighlightSections(false);
  m_pTable->setFocusPolicy(Qt::NoFocus);
  connect(m_pTable, &QTableWidget::itemDoubleClicked, this, &HxSkUICollisionDetectionResults::onItemDoubleClicked);
  connect(m_pTable, &QTableWidget::itemClicked, this, &HxSkUICollisionDetectionResults::onItemClicked);
  m_pResultsGroup->layout()->addWidget(m_pReturnButton);
  m_pResultsGroup->layout()->addWidget(m_pTable);
  auto* opacity = new QHBoxLayout;
  opacity->addWidget(new QLabel(tr("Opacity 1:")));
  // The same two keys are written in closeCollisionResultsSl and must stay equal there, or the
  // opacity is not found again the next time.
  m_pOpacityA = opacitySlider(QStringLiteral("settings/collisions/opacity_a"), true);
  opacity->addWidget(m_pOpacityA);
  opacity->addWidget(new QLabel(tr("Opacity 2:")));
  m_pOpacityB = opacitySlider(QStringLiteral("settings/collisions/opacity_b"), false);
  opacity->addWidget(m_pOpacityB);
  static_cast<QVBoxLayout*>(m_pResultsGroup->layout())->addLayout(opacity);
  // Hidden until showCollisionResults has something to present.
  m_pResultsGroup->hide();
  return m_pResultsGroup;
}

// Any index but 0 and 1, including the -1 of a box without a choice, gives the nested entity
// level. A caller that must refuse such an index has to pass ok, as collideAll does; the others
// simply take the level.
HxSkSelectionOptions::Level HxSkUICollisionDetectionResults::getLevelFromInt(int index, bool* ok)
{
  if (ok)
    *ok = index == 0 || index == 1;
  return index == 0   ? HxSkSelectionOptions::kEntity
         : index == 1 ? HxSkSelectionOptions::kGeometry
                      : HxSkSelectionOptions::kNestedEntity;
}

QString HxSkUICollisionDetectionResults::status() const
{
  return m_pStatus ? m_pStatus->text() : QString();
}

void HxSkUICollisionDetectionResults::report(const QString& text)
{
  if (m_pStatus)
    m_pStatus->setText(text);
}

// The options are overwritten even when the tolerance cannot be read, so on false the caller must
// stop and not use them. The reason is already in the status label by then.
bool HxSkUICollisionDetectionResults::runOptions(HxSkCollisionOptions& options)
{
  bool ok = false;
  options = m_options.options(&ok);
  if (!ok)
    report(tr("The tolerance must be a number."));
  return ok;
}

bool HxSkUICollisionDetectionResults::collideAll(int modelIndex, int levelIndex, bool)
{
  if (!m_pView || m_pView->getActiveSkViewId().isNull())
    return false;
  // The earlier isolation is undone before the indexes are checked, so even a refused call brings
  // back the normal view.
  unisolateAllSl();
  bool levelOk = false;
  getLevelFromInt(levelIndex, &levelOk);
  // The test for a negative index has to come before the cast: -1 as a size_t would be a huge
  // number.
  if (!levelOk || modelIndex < 0 || std::size_t(modelIndex) >= m_models.size())
    return false;
  // Remembered beyond the run: closeCollisionResultsSl reaches the database through this model to
  // remove the visual styles.
  m_modelId = m_models[std::size_t(modelIndex)];
  HxSkCollisionOptions options;
  if (m_modelId.isNull() || !runOptions(options))
    return false;
  return runAndShow([&](std::vector<HxSkCollidedPair>& pairs) {
    // One call, so the outcome is either 0 or 1 failure, and runAndShow sees a failure as the
    // whole run having failed.
    return RunOutcome{1, m_pView->getActiveSkViewPtr()->collide(m_modelId, pairs, options) != eHxSkOk};
  });
}

bool HxSkUICollisionDetectionResults::collideSelected(const HxSkSelectionSet& sideA, const HxSkSelectionSet& sideB)
{
  if (!m_pView || m_pView->getActiveSkViewId().isNull())
    return false;
  unisolateAllSl();
  HxSkCollisionOptions options;
  if (!runOptions(options))
    return false;
  return runAndShow([&](std::vector<HxSkCollidedPair>& pairs) {
    return RunOutcome{1, m_pView->getActiveSkViewPtr()->collide(sideA, sideB, pairs, options) != eHxSkOk};
  });
}

// A run whose every collision failed is no "no collisions": it says so and leaves the table
// empty. One whose other collisions went well shows what they found and names the failures.
bool HxSkUICollisionDetectionResults::runAndShow(const std::function<RunOutcome(std::vector<HxSkCollidedPair>&)>& run)
{
  std::vector<HxSkCollidedPair> pairs;
  RunOutcome outcome;
  const qint64 elapsed = timed([&] { outcome = run(pairs); });
  // Failures must be above zero as well, or a run without calls (0 of 0) would pass for a failed
  // one. With 6 calls, 6 failures give the message and false, while 2 failures fill the table and
  // report "2 of the 6".
  if (outcome.failed > 0 && outcome.failed == outcome.calls) {
    if (m_pTable)
      m_pTable->setRowCount(0);
    report(tr("The collision run failed."));
    return false;
  }
  showCollisionResults(pairs, static_cast<unsigned long>(elapsed));
  // Comes after showCollisionResults, which may only just have built the status label. An empty
  // text clears the message of an earlier run.
  report(outcome.failed == 0 ? QString()
                             : tr("%1 of the %2 collision tests failed: the table lists what the others found.")
                                   .arg(outcome.failed)
                                   .arg(outcome.calls));
  return true;
}

// A null id gives an empty text, while an entity without a name, or of a type other than these
// two, gives "NoName", so a cell in the table is not left blank for an existing object.
QString HxSkUICollisionDetectionResults::getEntityName(const HxSkEntityId& entity) const
{
  if (entity.isNull())
    return QString();
  QString name;
  if (entity.getType() == kHxSkEntity)
    name = fromHx(entity.openObject()->getName());
  else if (entity.getType() == kHxSkInsert)
    name = fromHx(entity.openObjectAsInsert()->getName());
  return name.isEmpty() ? QStringLiteral("NoName") : name;
}

QString HxSkUICollisionDetectionResults::getGeometryName(const HxSkGeometryDataId& geometry) const
{
  return geometry.isNull() ? QString() : geometryTypeName(geometry.getType());
}

// The slash is there even without a geometry: an entity "Wall" alone becomes "Wall/". A sub-entity
// is shown by its own name, other geometry by the name of its type.
QString HxSkUICollisionDetectionResults::sideText(const HxSkEntityId& entity, const HxSkGeometryDataId& geometry) const
{
  QString text;
  if (geometry.isNull())
    text = QString();
  else if (geometry.getType() == HxSkGeometryData::kSubEntity)
    text = fromHx(geometry.openAsSubEntity()->getName());
  else
    text = getGeometryName(geometry);
  return getEntityName(entity) + QLatin1Char('/') + text;
}

QString HxSkUICollisionDetectionResults::createToolTip(const HxSkEntityId& first, const HxSkEntityId& second) const
{
  return getEntityName(first) + QStringLiteral("\nwith\n") + getEntityName(second);
}

QString HxSkUICollisionDetectionResults::createToolTip(const HxSkEntityId& first, const HxSkEntityId& second,
                                                       const HxSkGeometryDataId& firstGeometry,
                                                       const HxSkGeometryDataId& secondGeometry) const
{
  return sideText(first, firstGeometry) + sideText(second, secondGeometry);
}

// Entities come first, from the outside in as the path lists them, then the geometries, for
// example "House/Wall/" followed by the geometry's name. An item without a path falls back to its
// entity's name.
QString HxSkUICollisionDetectionResults::createItemPath(const HxSkSelectionItem& item) const
{
  if (item.path.entities.empty())
    return getEntityName(item.entity);
  QStringList names;
  for (const HxSkEntityId& entity : item.path.entities)
    names << getEntityName(entity);
  QString path = names.join(QLatin1Char('/'));
  for (const HxSkGeometryDataId& geometry : item.path.geometries)
    path += QLatin1Char('/') + (geometry.getType() == HxSkGeometryData::kSubEntity
                                    ? fromHx(geometry.openAsSubEntity()->getName())
                                    : getGeometryName(geometry));
  return path;
}

QString HxSkUICollisionDetectionResults::createToolTip(const HxSkSelectionItem& first,
                                                       const HxSkSelectionItem& second) const
{
  return createItemPath(first) + QStringLiteral("\nwith\n") + createItemPath(second);
}

void HxSkUICollisionDetectionResults::onItemClicked(QTableWidgetItem* item)
{
  // One rename memory for the whole program: the last name clicked and when.
  static QTableWidgetItem* s_clicked = nullptr;
  // The remembered item is only compared and never dereferenced, so it does no harm if its row has
  // been removed since.
  static qint64 s_firstClick = 0;
  if (!item || item->column() != 0)
    return;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  if (!s_clicked) {
    s_clicked = item;
    s_firstClick = now;
    return;
  }
  // Two clicks on the same name less than 800 ms apart start a rename: clicks at 0 and 500 do,
  // clicks at 0 and 900 do not. Either way the second click empties the memory, so a third counts
  // as a first one again.
  const bool again = s_clicked == item && now - s_firstClick < 800;
  s_clicked = nullptr;
  s_firstClick = 0;
  if (!again || !m_pTable)
    return;
  // editItem opens no editor on a cell without this flag. It is taken away right after, so that no
  // other double click or key can start an edit.
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  m_pTable->editItem(item);
  item->setFlags(item->flags() & ~Qt::ItemIsEditable);
}

void HxSkUICollisionDetectionResults::showCollisionResults(const std::vector<HxSkCollidedPair>& pairs,
                                                           unsigned long elapsed)
{
  // Results may arrive before the panel is built. If initDialog finds no active view the table is
  // still missing afterwards, and nothing is shown.
  if (!m_pTable)
    initDialog();
  if (!m_pTable)
    return;
  saveCamera();
  // The cells keep an index into this copy and not their row number, because sorting and removing
  // rows change the latter.
  m_results = pairs;
  // With sorting on, filling the sort column could move the new row at once, and the next setItem
  // would write into another row.
  m_pTable->setSortingEnabled(false);
  m_pTable->hide();
  m_pTable->setRowCount(0);
  // Without distances no row is muted and the last column shows "-". With them, a pair at 0 or 2.5
  // is muted and one at -0.5 is not, as a negative distance means an overlap.
  const bool distance = m_options.isCalculateDistance();
  int n = 0;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const HxSkCollidedPair& pair = pairs[i];
    // A pair lacking an entity on either side gets no row but still uses up its index. If the
    // second of three is skipped, the rows read "Collision 1" with index 0 and "Collision 2" with
    // index 2.
    if (pair.first().entities.empty() || pair.second().entities.empty())
      continue;
    // The last entry of a path is the innermost one, so that is the object the row names.
    const HxSkEntityId a = pair.first().entities.back(), b = pair.second().entities.back();
    const HxSkGeometryDataId geometryA =
        pair.first().geometries.empty() ? HxSkGeometryDataId() : pair.first().geometries.back();
    const HxSkGeometryDataId geometryB =
        pair.second().geometries.empty() ? HxSkGeometryDataId() : pair.second().geometries.back();
    QString textA = getEntityName(a), textB = getEntityName(b), toolTip;
    // Geometry is named only when both sides have one; otherwise the row and its tool tip stay
    // with the entities.
    if (!geometryA.isNull() && !geometryB.isNull()) {
      textA += QLatin1Char('/') + getGeometryName(geometryA);
      textB += QLatin1Char('/') + getGeometryName(geometryB);
      toolTip = createToolTip(a, b, geometryA, geometryB);
    } else
      toolTip = createToolTip(a, b);
    // Touching or apart: the row is quieter than a true overlap.
    const bool muted = distance && !(pair.distance() < -1e-10);
    const int row = m_pTable->rowCount();
    m_pTable->insertRow(row);
    const int index = int(i);
    const QString shown = distance ? QStringLiteral("%1").arg(pair.distance()) : QStringLiteral("-");
    m_pTable->setItem(row, 0, createTableItem(0, QStringLiteral("Collision %1").arg(++n), index, muted, toolTip));
    m_pTable->setItem(row, 1, createTableItem(1, textA, index, muted, toolTip));
    m_pTable->setItem(row, 2, createTableItem(2, textB, index, muted, toolTip));
    m_pTable->setItem(row, 3, createTableItem(3, shown, index, muted, toolTip));
  }
  m_pTable->setSortingEnabled(true);
  m_pTable->show();
  // The title gives seconds above 1000 ms only: 1500 becomes "1.5 sec", 1000 stays "1000 msec",
  // and 0 leaves the plain title.
  QString title = tr("Results");
  if (elapsed > 1000)
    title = tr("Results (%1 sec)").arg(double(elapsed) / 1000.0);
  else if (elapsed > 0)
    title = tr("Results (%1 msec)").arg(elapsed);
  m_pResultsGroup->setTitle(title);
  m_pResultsGroup->show();
  bringResultsIntoView();
}

// In a short palette the area scrolls: once laid out, it scrolls to the rows just shown.
void HxSkUICollisionDetectionResults::bringResultsIntoView()
{
  // Looks for the nearest scroll area among the ancestors; a panel placed outside one needs no
  // scrolling.
  QScrollArea* area = nullptr;
  for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget())
    area = qobject_cast<QScrollArea*>(w);
  if (!area)
    return;
  // The timer fires after this method has returned, and the widgets may be gone by then, so they
  // are held by guarded pointers. The area is the timer's context object, which drops the call if
  // the area itself is destroyed.
  QPointer<QWidget> results(m_pResultsGroup);
  QPointer<QWidget> close(m_pCloseButton);
  // "Close" below them too, when the area is tall enough for both.
  QTimer::singleShot(0, area, [area, results, close] {
    if (close)
      area->ensureWidgetVisible(close, 0, 0);
    // Comes second because the later call wins when the area cannot hold both.
    if (results)
      area->ensureWidgetVisible(results, 0, 0);
  });
}

void HxSkUICollisionDetectionResults::removeSelectedCollisionsSl()
{
  if (!m_pTable)
    return;
  if (m_pTable->selectedItems().isEmpty()) {
    QMessageBox::warning(this, tr("Remove collisions"), tr("No one item selected."));
    return;
  }
  // Only table rows go; m_results keeps all its pairs, so the indexes stored in the remaining rows
  // stay right.
  QList<int> rows;
  for (const QModelIndex& index : m_pTable->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // Rows are removed from the bottom up. For rows 2 and 5, taking 2 first would move 5 to 4, and
  // the second removal would hit the wrong row.
  std::sort(rows.begin(), rows.end(), std::greater<int>());
  for (int row : rows)
    m_pTable->removeRow(row);
}

void HxSkUICollisionDetectionResults::closeCollisionResultsSl()
{
  // Done first, while the visual styles removed below still exist.
  unisolateAllSl();
  if (auto model = m_modelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_modelId.openObject())
    if (auto database = model->getDatabase().openObject(HxSk::kForWrite))
      for (HxSkVisualStyleId* style : {&m_xRayStyle, &m_sideAStyle, &m_sideBStyle}) {
        // Each id is reset after the removal, so closing again does not remove a style twice. If
        // the model or the database does not open, the ids are left as they are.
        if (!style->isNull())
          database->removeVisualStyle(*style);
        *style = HxSkVisualStyleId();
      }
  ViewerSettings settings;
  if (m_pOpacityA)
    settings.setValue(QStringLiteral("settings/collisions/opacity_a"), m_pOpacityA->value());
  if (m_pOpacityB)
    settings.setValue(QStringLiteral("settings/collisions/opacity_b"), m_pOpacityB->value());
  // The last statement on purpose: a listener may destroy the panel in answer, and no member is
  // used after it.
  emit killMeSg();
}
