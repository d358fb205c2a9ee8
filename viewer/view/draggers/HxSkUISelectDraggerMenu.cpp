// HxSkUISelectDragger: the context menu, the level and hover settings, the model commands
// and the selection output.
#include "view/draggers/HxSkUISelectDragger.h"

#include "common/StringConversion.h"
#include "explorer/GeometryTypeNames.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSubEntityData.h"
#include "view/HxSkUIBaseView.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Checkable entry of the level submenu. Only triggered() is connected, which Qt emits on
// activation but not on setChecked(), so the methods below can move the check marks without
// running the slots.
QAction* levelAction(QMenu* menu, const char* text, QObject* receiver, const char* slot)
{
  QAction* action = menu->addAction(HxSkUISelectDragger::tr(text));
  action->setCheckable(true);
  QObject::connect(action, SIGNAL(triggered()), receiver, slot);
  return action;
}

// The slot arrives as a SLOT() string and is looked up at run time, so a renamed slot still
// compiles but its entry no longer works.
QAction* commandAction(QMenu& menu, const char* text, QObject* receiver, const char* slot)
{
  QAction* action = menu.addAction(HxSkUISelectDragger::tr(text));
  action->setStatusTip(action->text());
  QObject::connect(action, SIGNAL(triggered()), receiver, slot);
  return action;
}

} // namespace

// Creates the actions that the other menu methods dereference without a check, so it has to run
// before the first right click or level change.
void HxSkUISelectDragger::buildContextMenu()
{
  m_pLevelMenu = m_contextMenu.addMenu(tr("Selection level"));
  m_pEntityLevelAction = levelAction(m_pLevelMenu, "Entity", this, SLOT(setEntitySelectLevel()));
  m_pNestedEntityLevelAction = levelAction(m_pLevelMenu, "Nested entity", this, SLOT(setNestedEntitySelectLevel()));
  m_pGeometryLevelAction = levelAction(m_pLevelMenu, "Geometry", this, SLOT(setGeometrySelectLevel()));
  m_pSubGeometryLevelAction = levelAction(m_pLevelMenu, "Sub geometry", this, SLOT(setSubGeometrySelectLevel()));
  // The numbers match those passed to chooseLevel(): 0 entity, 1 nested entity, 2 geometry, 3 sub
  // geometry.
  const int level = m_selectionOptions.getLevel();
  m_pEntityLevelAction->setChecked(level == 0);
  m_pNestedEntityLevelAction->setChecked(level == 1);
  m_pGeometryLevelAction->setChecked(level == 2);
  m_pSubGeometryLevelAction->setChecked(level == 3);
  // Needs all four level actions in place, since it sets the visibility of each when the submenu
  // is shown.
  setupSelectionLevelMenu();
  m_pHoverAction = m_contextMenu.addAction(tr("Highlight while hover"));
  m_pHoverAction->setCheckable(true);
  if (m_pHoverAction)
    m_pHoverAction->setChecked(m_bHoverHighlight);
  connect(m_pHoverAction, SIGNAL(triggered()), this, SLOT(enableHoverHighlight()));
  m_pIsolateAction = commandAction(m_contextMenu, "Isolate", this, SLOT(isolateSelectedObjects()));
  m_pHideAction = commandAction(m_contextMenu, "Hide", this, SLOT(hideSelectedObjects()));
  m_pUnisolateAction = commandAction(m_contextMenu, "Unisolate", this, SLOT(unisolateSelectedObjects()));
}

// Fits the submenu to the view and the current level. Nested entity is offered only under
// blocksCondition(), and sub geometry stays hidden. For example, with "Geometries" selectability,
// no blocks and level 1, the user sees Entity and Geometry, both unchecked.
void HxSkUISelectDragger::setupSelectionLevelMenu()
{
  const bool blocks = blocksCondition();
  const bool geometries = m_pView && m_pView->getGeneralOptions().m_selectability == QLatin1String("Geometries");
  if (!geometries && !blocks) {
    // Hiding the menu's own action removes the whole submenu from the context menu. The check
    // marks are left as they were on this path.
    m_pLevelMenu->menuAction()->setVisible(false);
    return;
  }
  const int level = m_selectionOptions.getLevel();
  m_pLevelMenu->menuAction()->setVisible(true);
  m_pEntityLevelAction->setVisible(true);
  m_pEntityLevelAction->setChecked(level == 0);
  m_pNestedEntityLevelAction->setVisible(blocks);
  m_pNestedEntityLevelAction->setChecked(blocks && level == 1);
  m_pGeometryLevelAction->setVisible(true);
  m_pGeometryLevelAction->setChecked(level == 2);
  m_pSubGeometryLevelAction->setVisible(false);
}

// Opens the context menu at a view position and returns 0 in every case.
unsigned HxSkUISelectDragger::processMouseRightBtn(int x, int y)
{
  if (!m_pView)
    return 0;
  // Without a selection of its own the dragger adopts the view's highlighted set, so that Isolate
  // and Hide have something to work on.
  const HxSkSelectionSetPtr viewSet = m_pView->highlightedSelectionSet();
  if (m_pSelectionSet.isNull())
    m_pSelectionSet = viewSet;
  const bool any =
      (!viewSet.isNull() && !viewSet->isEmpty()) || (!m_pSelectionSet.isNull() && !m_pSelectionSet->isEmpty());
  // Isolate and Hide need at least one selected item; Unisolate takes no selection and stays
  // enabled.
  m_pIsolateAction->setEnabled(any);
  m_pHideAction->setEnabled(any);
  m_pUnisolateAction->setEnabled(true);
  if (m_bModelTreeMode)
    m_pNestedEntityLevelAction->setVisible(blocksCondition());
  // exec() blocks until the menu closes, and the slot of the chosen action has run by then. It
  // expects screen coordinates, hence the two conversions.
  m_contextMenu.exec(m_pView->mapToGlobal(m_pView->toWidgetPoint(x, y)));
  return 0;
}

// Common path of the four level slots. The actions are in no exclusive group, so the loop keeps a
// single one checked; it also restores the mark when the user clicks the level already in use,
// which Qt has just unchecked.
void HxSkUISelectDragger::chooseLevel(QAction* chosen, int level)
{
  for (QAction* action :
       {m_pEntityLevelAction, m_pNestedEntityLevelAction, m_pGeometryLevelAction, m_pSubGeometryLevelAction})
    action->setChecked(action == chosen);
  m_selectionOptions.setLevel(HxSkSelectionOptions::Level(level));
  // Stored before the signal, so receivers that read the stored options find the new level.
  storeOptions();
  emit resetBrowserSg();
  // The held set was picked at the previous level and is not carried over to the new one.
  releaseSelectionSet();
}

void HxSkUISelectDragger::setEntitySelectLevel()
{
  chooseLevel(m_pEntityLevelAction, 0);
}
void HxSkUISelectDragger::setNestedEntitySelectLevel()
{
  chooseLevel(m_pNestedEntityLevelAction, 1);
}
void HxSkUISelectDragger::setGeometrySelectLevel()
{
  chooseLevel(m_pGeometryLevelAction, 2);
}
void HxSkUISelectDragger::setSubGeometrySelectLevel()
{
  chooseLevel(m_pSubGeometryLevelAction, 3);
}

// Sets the level from code. Unlike chooseLevel() it stores nothing, emits nothing and keeps the
// selection held.
void HxSkUISelectDragger::setSelectionLevel(int level)
{
  m_selectionOptions.setLevel(HxSkSelectionOptions::Level(level));
  setupSelectionLevelMenu();
}

// Flips the member and then copies it to the action, so the flag, not the check mark, decides the
// state.
void HxSkUISelectDragger::enableHoverHighlight()
{
  m_bHoverHighlight = !m_bHoverHighlight;
  m_bNeedFreeDrag = m_bHoverHighlight;
  if (m_pHoverAction)
    m_pHoverAction->setChecked(m_bHoverHighlight);
  storeOptions();
  // The last hovered set must lose its highlight before it is released; afterwards nothing here
  // would know what to switch off.
  if (!m_bHoverHighlight && !m_pHoveredSet.isNull()) {
    HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
    if (!view.isNull())
      highlightHovered(view, false);
    m_pHoveredSet.release();
  }
  // GPU selection serves hovering only: with m_bUseGPUForHovering true and hover just switched
  // off, the device option becomes false.
  if (!m_deviceId.isNull())
    m_deviceId.openObject(HxSk::kForWrite)
        ->setOption(HxSkGsDevice::UseGPUSelection, m_bUseGPUForHovering && m_bHoverHighlight);
}

// While hover is off the choice is only remembered; enableHoverHighlight() passes it to the device
// when hover is switched on.
void HxSkUISelectDragger::setUseGPUForHovering(bool use)
{
  if (use == m_bUseGPUForHovering)
    return;
  m_bUseGPUForHovering = use;
  if (m_bHoverHighlight && !m_deviceId.isNull())
    m_deviceId.openObject(HxSk::kForWrite)->setOption(HxSkGsDevice::UseGPUSelection, use);
}

// Lets go of the set without taking its highlight off in the view.
void HxSkUISelectDragger::releaseSelectionSet()
{
  m_pSelectionSet.release();
}

// When this is off, Isolate and Hide only emit their signals and leave the model to the receivers.
void HxSkUISelectDragger::setNeedActionsWithModelSl(bool need)
{
  m_bNeedActionsWithModel = need;
}

void HxSkUISelectDragger::afterModelChange()
{
  if (m_pExtendedView)
    m_pExtendedView->setViewExtentsForCaching(nullptr);
  if (!m_deviceId.isNull())
    m_deviceId.openObject()->invalidate();
}

// The set is released only after the model has used it, and resetBrowserSg goes out once the model
// has changed and no selection is held.
void HxSkUISelectDragger::applyModelCommand(bool isolate)
{
  if (!m_bNeedActionsWithModel)
    return;
  HxSkSmartPtr<HxSkModel> model = m_modelId.openObject(HxSk::kForWrite);
  if (isolate)
    model->isolate(m_pSelectionSet, m_bIsolatePerSession);
  else
    model->hide(m_pSelectionSet, m_bIsolatePerSession);
  m_pSelectionSet.release();
  afterModelChange();
  emit resetBrowserSg();
}

void HxSkUISelectDragger::isolateSelectedObjects()
{
  // Emitted first, while the selection is still held; applyModelCommand() may release it.
  emit isolateSg();
  applyModelCommand(true);
}

void HxSkUISelectDragger::hideSelectedObjects()
{
  emit hideSg();
  applyModelCommand(false);
}

// Runs whatever m_bNeedActionsWithModel says, and signals after the model has changed, the reverse
// of the order in Isolate and Hide.
void HxSkUISelectDragger::unisolateSelectedObjects()
{
  m_modelId.openObject(HxSk::kForWrite)->unisolate(m_bIsolatePerSession);
  afterModelChange();
  emit unIsolateSg();
}

void HxSkUISelectDragger::deleteSelectedObjects()
{
  // Nothing is deleted here: the receivers of this signal do that. The selection is released only
  // after both signals, so directly connected slots can still use it.
  emit deleteSelectedSg(m_modelId);
  emit resetBrowserSg();
  m_pSelectionSet.release();
  if (m_pExtendedView)
    m_pExtendedView->setViewExtentsForCaching(nullptr);
}

namespace {

// One line of the selection output. Geometry that is not a sub-entity has handle 0.
struct OutputRow
{
  quint64 handle;
  QString name;
};

// A plain entity and an insert are named by their own names; other kinds show none.
QString entityOutputName(const HxSkEntityId& entity)
{
  switch (entity.getType()) {
  case kHxSkEntity: return toQString(entity.openObject()->getName());
  case kHxSkInsert: return toQString(entity.openObjectAsInsert()->getName());
  default: return QString();
  }
}

// A sub-entity is an object of its own, with a handle and a name; other geometry is named by
// its type.
OutputRow geometryOutputRow(const HxSkGeometryDataId& geometry)
{
  // Opened as a sub-entity only when the type says so; a null pointer sends all other geometry to
  // the type name below.
  const HxSkSmartPtr<HxSkSubEntityData> subEntity = geometry.getType() == HxSkGeometryData::kSubEntity
                                                        ? geometry.openAsSubEntity()
                                                        : HxSkSmartPtr<HxSkSubEntityData>();
  if (subEntity.isNull())
    return {0, geometryTypeName(geometry.getType())};
  return {geometry.getHandle(), toQString(subEntity->getName())};
}

// The path of every item, from its last entity to its first and then from its last geometry to
// its first. Lights on a path get no row of their own but keep their place: their rows stay
// empty at the end of the table.
void collectPathRows(const HxSkSubItemPath& path, std::vector<OutputRow>& rows, int& emptyRows)
{
  for (auto e = path.entities.rbegin(); e != path.entities.rend(); ++e) {
    if (e->getType() == kHxSkLight)
      ++emptyRows;
    else
      rows.push_back({e->getHandle(), toQString(e->openObject()->getName())});
  }
  for (auto g = path.geometries.rbegin(); g != path.geometries.rend(); ++g)
    rows.push_back(geometryOutputRow(*g));
}

QTableWidget* outputTable(const std::vector<OutputRow>& rows, int emptyRows, QWidget* parent)
{
  // A path of two entities, a light and one geometry gives three rows and one empty row, so the
  // table has four. The parent owns the table, and the table owns its items.
  auto* table = new QTableWidget(int(rows.size()) + emptyRows, 2, parent);
  table->setHorizontalHeaderLabels({HxSkUISelectDragger::tr("Handle"), HxSkUISelectDragger::tr("Name")});
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    table->setItem(int(r), 0, new QTableWidgetItem(QStringLiteral("%1").arg(rows[r].handle)));
    table->setItem(int(r), 1, new QTableWidgetItem(rows[r].name));
  }
  return table;
}

} // namespace

// Only a null set brings the warning; a set without items opens the dialog with an empty table.
void HxSkUISelectDragger::showSelectionOutput()
{
  if (m_pSelectionSet.isNull()) {
    QMessageBox box(QMessageBox::Warning, tr("Selection path"), tr("Selection set is empty!"), QMessageBox::Ok,
                    m_pView);
    box.exec();
    return;
  }
  std::vector<OutputRow> rows;
  int emptyRows = 0;
  // Taken from the set's own options, because setSelectionLevel() can change the dragger's level
  // while an older set is still held.
  const bool paths = m_pSelectionSet->getOptions().getLevel() >= HxSkSelectionOptions::kGeometry;
  for (const HxSkSelectionItem& item : *m_pSelectionSet) {
    if (paths)
      collectPathRows(item.path, rows, emptyRows);
    else
      rows.push_back({item.entity.getHandle(), entityOutputName(item.entity)});
  }
  QDialog dialog(m_pView);
  dialog.setWindowTitle(tr("Selection path"));
  // Close has the reject role, so rejected() is the only signal to connect.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(outputTable(rows, emptyRows, &dialog));
  layout->addWidget(buttons);
  dialog.exec();
}
