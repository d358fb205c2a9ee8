// HxSkUICollideDragger: fixing side A, moving its copies, testing and undoing.
#include "view/draggers/HxSkUICollideDragger.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkSubEntityData.h"
#include "lumiste/HxSkVisualStyle.h"
#include "view/draggers/HxSkUISelectionOptions.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIMeasurementDragger.h"

#include <QMessageBox>

#include <algorithm>

namespace {

// Moves copies of the picked shells through the main model and tests them for collisions after
// each step. The flow hangs on m_collideState: picks are gathered in 0, processEnter fills the
// collide model and goes to 1, a press on a hovered gizmo axis goes to 2, and the release returns
// to 1. In state 2 drag turns pointer motion into a world vector for moveSideA, which renews the
// pairs and the two result sides that a later Enter emits. The looks that sources had before are
// kept in m_xrayEntities and m_transparentGeometries, so that dropCopies can give them back.
const wchar_t* const kCollideModelName = L"$HFN_SKVIEWER_COLLIDEMODEL";
const wchar_t* const kXRayStyleName = L"$X-Ray_for_collide";
const char* const kResultSettingsKey = "settings/selection_opt/collide_dragger_res";
constexpr double kTestTolerance = 1e-10;

// Judges by the type tag alone, without opening the geometry. A sub-entity answers false here, so
// callers have to search it with geometriesHoldShell.
bool isShellType(const HxSkGeometryDataId& geometry)
{
  const int type = geometry.getType();
  return type == HxSkGeometryData::kShell || type == HxSkGeometryData::kBrep;
}

// A shell that cannot be opened as one still counts: only a shell drawn as bare points does not.
bool showsFaces(const HxSkGeometryDataId& geometry)
{
  HxSkResult result = eHxSkOk;
  const auto shell = geometry.openAsShell(HxSk::kForRead, &result);
  return shell.isNull() || !shell->getShowOnlyVertices();
}

// Searches depth first, going down into sub-entities at any depth. An empty list answers false.
bool geometriesHoldShell(const std::vector<HxSkGeometryDataId>& geometries)
{
  for (const HxSkGeometryDataId& g : geometries) {
    if (isShellType(g))
      return showsFaces(g);
    // A sub-entity without a suitable shell does not end the search; the geometries after it are
    // still tried.
    if (g.getType() == HxSkGeometryData::kSubEntity && geometriesHoldShell(g.openAsSubEntity()->getGeometryDataList()))
      return true;
  }
  return false;
}

// A null id is treated as a light, so needHighlight passes over it without asking its type.
bool isLight(const HxSkEntityId& entity)
{
  return entity.isNull() || entity.getType() == kHxSkLight;
}

// The entity a pick names: at the nested level the innermost entity of its path, which an
// insert's block holds.
HxSkEntityId pickedEntity(const HxSkSelectionItem& item)
{
  // With no entities in the path, the pick's own entity is the answer. copyIntoCollideModel relies
  // on this: a result that differs from item.entity marks a nested pick.
  return item.path.entities.empty() ? item.entity : item.path.entities.front();
}

// Copies a shell or B-rep, or a sub-entity with the shells in it, placed in world
// coordinates; answers the copy, or null for a geometry with nothing to collide.
HxSkGeometryDataId copyShells(const HxSkGeometryDataId& source, HxSkEntity& target, const HxGeMatrix3d& placement)
{
  // The single source is wrapped in a list so that the recursive search can look inside a
  // sub-entity. The search only decides whether to copy; appendCopyOf then gets the sub-entity
  // itself.
  const bool holdsShell =
      source.getType() == HxSkGeometryData::kSubEntity ? geometriesHoldShell({source}) : isShellType(source);
  return holdsShell ? target.appendCopyOf(source, placement) : HxSkGeometryDataId();
}

} // namespace

// Sets up what lasts as long as the dragger: the options, the collide model, the see-through style
// and the menu. Copies are made only in processEnter. Without a view the gizmo is not initialised.
HxSkUICollideDragger::HxSkUICollideDragger(HxSkGsDeviceId& device, HxSkModelId& mainModel, HxSkModelId& draggersModel,
                                           HxSkUIBaseView* view, QWidget* parent)
    : HxSkUISelectDragger(device, mainModel, draggersModel, view, true, parent != nullptr, parent)
{
  // Side A's options have this key of their own, apart from kResultSettingsKey, so the selection
  // level and the result level are stored independently.
  m_settingsKey = QStringLiteral("settings/selection_opt/collide_dragger");
  m_bNotifySelection = false;
  m_bNeedFreeDrag = true;
  readStoredOptions();
  readResultOptions();
  m_bHoverHighlight = false;
  m_bNeedFreeDrag = true;
  auto database = mainModel.openObject()->getDatabase().openObject(HxSk::kForWrite);
  m_collideModelId = database->createModel(HxString(kCollideModelName));
  m_collideModelId.openObject(HxSk::kForWrite)->setSectionable(false);
  // The collide model takes the place of the draggers model passed in, so adding or removing the
  // draggers model in the view shows or hides the copies.
  m_draggersModelId = m_collideModelId;
  prepareXRayStyle();
  buildCollideMenu();
  if (view) {
    HxSkGsViewId active = view->getActiveSkViewId();
    m_axisControl.init(active);
  }
}

// Accepts the stored value only if it is, or converts to, the options record. Otherwise a default
// record supplies level, mode and pick box size. Hover is not read, since results have no use for
// it.
void HxSkUICollideDragger::readResultOptions()
{
  const QVariant value = ViewerSettings().value(QLatin1String(kResultSettingsKey));
  HxSkUISelectionOptions stored;
  if (value.userType() == qMetaTypeId<HxSkUISelectionOptions>() || value.canConvert<HxSkUISelectionOptions>())
    stored = value.value<HxSkUISelectionOptions>();
  m_resultOptions.setLevel(HxSkSelectionOptions::Level(stored.m_level));
  m_resultOptions.setMode(HxSkSelectionOptions::Mode(stored.m_mode));
  m_resultOptions.setPickBoxSize(stored.m_pickBox);
}

// Side A's sources show see-through, without edges, while their copies move.
void HxSkUICollideDragger::prepareXRayStyle()
{
  auto database = m_modelId.openObject()->getDatabase().openObject(HxSk::kForWrite);
  // The style belongs to the database and is looked up by name first, so a later dragger on the
  // same database reuses it instead of creating a second one.
  m_xrayStyleId = database->findVisualStyle(HxString(kXRayStyleName));
  if (m_xrayStyleId.isNull())
    m_xrayStyleId =
        database->createVisualStyle(HxString(kXRayStyleName), database->findVisualStyle(HxString(L"X-Ray")));
  HxSkResult result = eHxSkOk;
  // The options are set on a style that was found as well as on a new one. If no style could be
  // had, the empty pointer skips the block.
  if (auto style = m_xrayStyleId.isNull() ? HxSkSmartPtr<HxSkVisualStyle>()
                                          : m_xrayStyleId.openObject(HxSk::kForWrite, &result)) {
    style->setOption(HxSkVisualStyle::FaceModifiers, std::int32_t(HxSkVisualStyle::FaceOpacityFlag),
                     HxSkVisualStyle::kSet);
    // An opacity of 0.25 is 1 - 0.75, the counterpart of kSourceTransparency, so whole entities
    // and single geometries fade to the same degree.
    style->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.25, HxSkVisualStyle::kSet);
    style->setOption(HxSkVisualStyle::EdgeModel, std::int32_t(HxSkVisualStyle::NoEdges), HxSkVisualStyle::kSet);
  }
}

// The menu offers the selection level of side A and the level of the results, nothing else.
void HxSkUICollideDragger::buildCollideMenu()
{
  // QMenu::clear deletes the actions the menu owns and no other widget shows, so the pointers to
  // the dropped entries are set to null below instead of being left dangling.
  m_contextMenu.clear();
  m_pHoverAction = m_pIsolateAction = m_pHideAction = m_pUnisolateAction = nullptr;
  m_pEntityLevelAction->setVisible(true);
  m_pNestedEntityLevelAction->setVisible(true);
  m_pGeometryLevelAction->setVisible(true);
  m_pSubGeometryLevelAction->setVisible(false);
  m_pLevelMenu->menuAction()->setVisible(true);
  m_contextMenu.addMenu(m_pLevelMenu);
  QMenu* results = m_contextMenu.addMenu(tr("Result level"));
  // Makes one checkable entry, ticked if its level is the current one. The slot arrives as text,
  // which is why the string form of connect is used.
  const auto entry = [&](const char* text, const char* slot, int level) {
    QAction* action = results->addAction(tr(text));
    action->setCheckable(true);
    action->setChecked(m_resultOptions.getLevel() == level);
    connect(action, SIGNAL(triggered()), this, slot);
    return action;
  };
  m_entityResultAction = entry("Entity", SLOT(setResultEntitySelectLevel()), 0);
  m_nestedEntityResultAction = entry("Nested entity", SLOT(setResultNestedEntitySelectLevel()), 1);
  m_geometryResultAction = entry("Geometry", SLOT(setResultGeometrySelectLevel()), 2);
  // Stays false when there is no device or it cannot be opened, which hides the nested level in
  // both menus.
  bool blocks = false;
  HxSkResult result = eHxSkOk;
  if (auto device = m_deviceId.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : m_deviceId.openObject(HxSk::kForRead, &result))
    device->getOption(HxSkGsDevice::BlocksCache, blocks);
  // Overrides the visibility set further up: nested picks are offered only while the device caches
  // blocks.
  m_pNestedEntityLevelAction->setVisible(blocks);
  m_nestedEntityResultAction->setVisible(blocks);
}

// Answers null for a level outside 0 to 2, so a caller with any other number must test the pointer
// before using it.
QAction* HxSkUICollideDragger::resultLevelAction(int level) const
{
  switch (level) {
  case 0: return m_entityResultAction;
  case 1: return m_nestedEntityResultAction;
  case 2: return m_geometryResultAction;
  default: return nullptr;
  }
}

// Keeps the three entries exclusive by hand, since they are not in an action group. The new level
// is stored at once but affects results only from the next moveSideA on; pairs already found keep
// the level they were tested with.
void HxSkUICollideDragger::chooseResultLevel(QAction* chosen, int level)
{
  for (QAction* action : {m_entityResultAction, m_nestedEntityResultAction, m_geometryResultAction})
    action->setChecked(action == chosen);
  m_resultOptions.setLevel(HxSkSelectionOptions::Level(level));
  HxSkUISelectionOptions record;
  record.m_level = qint8(m_resultOptions.getLevel());
  record.m_mode = qint8(m_resultOptions.getMode());
  record.m_pickBox = m_resultOptions.getPickBoxSize();
  record.m_hover = false;
  ViewerSettings().setValue(QLatin1String(kResultSettingsKey), QVariant::fromValue(record));
}

void HxSkUICollideDragger::setResultEntitySelectLevel()
{
  chooseResultLevel(m_entityResultAction, 0);
}
void HxSkUICollideDragger::setResultNestedEntitySelectLevel()
{
  chooseResultLevel(m_nestedEntityResultAction, 1);
}
void HxSkUICollideDragger::setResultGeometrySelectLevel()
{
  chooseResultLevel(m_geometryResultAction, 2);
}

// Brings the ticks of both menus in line with the options before the menu opens, so a level
// changed by other means is shown correctly.
unsigned HxSkUICollideDragger::processMouseRightBtn(int x, int y)
{
  const int level = m_selectionOptions.getLevel();
  m_pEntityLevelAction->setChecked(level == 0);
  m_pNestedEntityLevelAction->setChecked(level == 1);
  m_pGeometryLevelAction->setChecked(level == 2);
  for (int i = 0; i < 3; ++i)
    resultLevelAction(i)->setChecked(m_resultOptions.getLevel() == i);
  // exec blocks until the menu closes. The point goes from view to widget to screen coordinates,
  // which is what QMenu expects.
  if (m_pView)
    m_contextMenu.exec(m_pView->mapToGlobal(m_pView->toWidgetPoint(x, y)));
  return 0;
}

// Narrows the pick to items with usable shells and passes only those to the base class. If none is
// left, the user is warned and the existing selection stays as it was. A null pick is ignored
// silently, while an empty one leads to the warning.
void HxSkUICollideDragger::merge(HxSkSelectionSetPtr& picked)
{
  if (picked.isNull())
    return;
  HxSkSelectionSetPtr shells(std::make_shared<HxSkSelectionSet>(picked->getOptions()));
  for (const HxSkSelectionItem& item : *picked) {
    // An item with geometries is judged by the first one alone, the same one copyIntoCollideModel
    // copies later. An item without geometries is judged by its whole entity, and inserts and
    // lights fail the type test there.
    if (!item.path.geometries.empty()) {
      const HxSkGeometryDataId geometry = item.path.geometries.front();
      if (geometry.getType() == HxSkGeometryData::kSubEntity ? geometriesHoldShell({geometry})
                                                             : isShellType(geometry) && showsFaces(geometry))
        shells->append(item.entity, item.path);
    } else if (const HxSkEntityId entity = pickedEntity(item);
               !entity.isNull() && entity.getType() == kHxSkEntity && hasShell(entity))
      shells->append(item.entity, item.path);
  }
  if (!shells->isEmpty()) {
    HxSkUISelectDragger::merge(shells);
    return;
  }
  QMessageBox box(QMessageBox::Warning, tr("Warning"),
                  tr("Any shell was not selected or selected shells have show only vertices property."));
  box.exec();
}

// Expects an ordinary entity, not an insert or a null id; merge checks both before calling.
bool HxSkUICollideDragger::hasShell(const HxSkEntityId& entity) const
{
  return geometriesHoldShell(entity.openObject()->getGeometryDataList());
}

// An insert passes the style on to the entities of its block; a null style clears it.
void HxSkUICollideDragger::setVisualStylesToEntity(const HxSkEntityId& entity, const HxSkVisualStyleId& style)
{
  // Inserts are followed into their blocks recursively, so an insert inside a block is reached
  // too. Other types, such as lights, are left untouched.
  if (entity.getType() == kHxSkEntity) {
    auto e = entity.openObject(HxSk::kForWrite);
    // The entity's own style must be read before setVisualStyle replaces it, or dropCopies would
    // have nothing to restore. Clearing with a null style adds no record.
    if (!style.isNull())
      m_xrayEntities.emplace_back(entity, e->getVisualStyle());
    e->setVisualStyle(style);
  } else if (entity.getType() == kHxSkInsert)
    for (const HxSkEntityId& inner : entity.openObjectAsInsert()->getBlock().openObject()->getEntities())
      setVisualStylesToEntity(inner, style);
}

// Undoing comes first because dropCopies still needs the collide model. The model then leaves the
// view before the database removes it.
HxSkUICollideDragger::~HxSkUICollideDragger()
{
  processEscape();
  removeDraggersModelFromView();
  if (!m_collideModelId.isNull())
    m_collideModelId.openObject()->getDatabase().openObject(HxSk::kForWrite)->removeModel(m_collideModelId);
}

unsigned HxSkUICollideDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView)
{
  return HxSkUIBaseDragger::start(previous, cursor, extendedView);
}

// Does different work by state: in 0 it builds the copies, in 1 it hands over the last test, and
// in 2 it does nothing, so Enter cannot disturb a drag under way.
unsigned HxSkUICollideDragger::processEnter()
{
  if (m_collideState == 1) {
    // Both sides are null until moveSideA has run a test, so an Enter before the first move only
    // shows the prompt.
    if (m_resultA && m_resultB)
      emit onDraggerCollideSg(m_resultA, m_resultB);
    // Without a word an Enter before side A touched anything seemed to do nothing.
    prompt(m_results.empty() ? tr("Collide: side A touches nothing of the model yet. Drag an arrow of the gizmo "
                                  "until it runs into the model, then press Enter. Esc ends.")
                             : tr("Collide: the palette lists what side A touches. Drag again and press Enter to "
                                  "list anew. Esc ends."));
    return 0;
  }
  if (m_collideState != 0 || m_sideACopies)
    return 0;
  // Nothing picked, or nothing that could be copied: the user hears so and may pick again.
  if (!m_pSelectionSet || m_pSelectionSet->isEmpty()) {
    tellNothingToMove();
    return 0;
  }
  m_sideACopies = HxSkSelectionSetPtr(std::make_shared<HxSkSelectionSet>(m_selectionOptions));
  // One holder entity takes the copies of all geometry and nested picks, while an entity picked
  // whole gets a copy entity of its own.
  const HxSkEntityId geometryHolder =
      m_collideModelId.openObject(HxSk::kForWrite)->appendEntity(HxString(L"TempCollideModel"));
  for (const HxSkSelectionItem& item : *m_pSelectionSet)
    copyIntoCollideModel(item, geometryHolder);
  // If nothing could be copied, dropCopies also removes the empty holder, and the set goes back to
  // null. Left in place, it would make the check above refuse the next Enter.
  if (m_sideACopies->isEmpty()) {
    dropCopies();
    m_sideACopies = HxSkSelectionSetPtr();
    tellNothingToMove();
    return 0;
  }
  m_collideState = 1;
  addDraggersModelToView();
  HxGeExtents3d extents = sideAExtents();
  // Takes the middle of the box: corners (0, 0, 0) and (10, 4, 2) give (5, 2, 1). When only
  // geometries were picked the box is invalid and the gizmo sits at the origin.
  const HxGePoint3d centre = extents.isValidExtents()
                                 ? extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5
                                 : HxGePoint3d::kOrigin;
  m_axisControl.attach(centre);
  // The gizmo must be in sight: a centre off the viewport brings side A into view.
  if (auto view = getActiveSkViewPtr(); view && m_pView && !isInViewport(*view, centre))
    m_pView->zoomToExtents(&extents);
  prompt(tr("Collide: drag an arrow of the gizmo to move side A against the model, then press Enter for the "
            "results. Esc ends."));
  return kRepaint;
}

void HxSkUICollideDragger::prompt(const QString& text)
{
  if (m_pView)
    m_pView->showHint(text);
}

// Measures the sources, not the copies, which is equivalent at Enter because nothing has moved
// yet. Geometry picks and inserts add nothing, so the caller must test the box for validity.
HxGeExtents3d HxSkUICollideDragger::sideAExtents() const
{
  HxGeExtents3d extents;
  if (m_pSelectionSet)
    for (const HxSkSelectionItem& item : *m_pSelectionSet)
      if (item.path.geometries.empty() && item.entity.getType() == kHxSkEntity)
        extents.addExt(item.entity.openObject()->getExtents());
  return extents;
}

// Projects the point to device pixels and compares x and y only; depth plays no part. Points on
// the border count as inside.
bool HxSkUICollideDragger::isInViewport(const HxSkGsView& view, const HxGePoint3d& point)
{
  const HxGePoint3d pixel = view.worldToDeviceMatrix().transformPoint(point);
  const HxSkDCRect rect = view.getDeviceRect();
  // The limits may come in either order, so they are sorted first. With limits 600 and 0, a pixel
  // at 300 is tested against 0 to 600 and lies inside.
  const auto within = [](double v, std::int64_t a, std::int64_t b) {
    return v >= double(std::min(a, b)) && v <= double(std::max(a, b));
  };
  return within(pixel.x, rect.m_xMin, rect.m_xMax) && within(pixel.y, rect.m_yMin, rect.m_yMax);
}

// In state 1 a press counts only if an axis is already hovered, and that is set by the preceding
// drag calls. A press beside the gizmo changes nothing.
unsigned HxSkUICollideDragger::nextpoint(int x, int y)
{
  if (m_collideState == 0)
    return HxSkUISelectDragger::nextpoint(x, y);
  if (m_collideState == 1 && m_axisControl.isAttached() && !m_axisControl.hoveredAxis().isNull()) {
    m_axisControl.start(x, y);
    m_collideState = 2;
  }
  return 0;
}

unsigned HxSkUICollideDragger::drag(int x, int y)
{
  switch (m_collideState) {
  case 0: return HxSkUISelectDragger::drag(x, y);
  case 1: return m_axisControl.isAttached() && m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
  default: {
    HxGeMatrix3d step;
    m_axisControl.getTransform(x, y, step);
    // Reads the translation off the matrix by sending the origin through it. A step of 3 along x
    // takes (0, 0, 0) to (3, 0, 0), and the difference is the vector (3, 0, 0). moveSideA adds it
    // to earlier moves, so it has to be relative to the previous call.
    return moveSideA(step.transformPoint(HxGePoint3d::kOrigin) - HxGePoint3d::kOrigin);
  }
  }
}

// Ends the axis drag but keeps the copies where they are. The hover test runs again at once, so
// the axis under the pointer is ready for another press without a mouse move.
unsigned HxSkUICollideDragger::nextpointup(int x, int y)
{
  if (m_collideState != 2 || !m_axisControl.isAttached())
    return 0;
  m_axisControl.finish();
  m_collideState = 1;
  return m_axisControl.hover(x, y) ? unsigned(kRepaint) : 0u;
}

// Rescales the gizmo on any kind of view change, so its size keeps up with the view.
unsigned HxSkUICollideDragger::notifyAboutViewChange(int)
{
  if (m_axisControl.isAttached())
    m_axisControl.scale();
  return 0;
}

// A geometry pick copies that geometry into the holder entity and makes the source
// see-through; a nested pick copies the shells of the inner entity into the holder too and
// leaves its source as it is; an entity pick copies all the entity's shells, in sub-entities
// too, into an entity of its own and draws the source in the X-ray style. Copies of what an
// insert places are placed where the insert shows it. Inserts picked whole and lights are
// left out.
void HxSkUICollideDragger::copyIntoCollideModel(const HxSkSelectionItem& item, const HxSkEntityId& geometryHolder)
{
  if (item.entity.isNull())
    return;
  // The path's matrix carries the positions of the inserts passed through, so a copy lands in
  // world coordinates where its source is seen.
  const HxGeMatrix3d placement = HxSkUIMeasurementDragger::getSubItemPathMatrix(item.path);
  if (!item.path.geometries.empty()) {
    const HxSkGeometryDataId source = item.path.geometries.front();
    // The source is faded only if a copy was really made; a geometry without shells keeps its
    // look.
    if (appendHeldCopy(source, geometryHolder, placement))
      makeSourceTransparent(source);
    return;
  }
  const HxSkEntityId picked = pickedEntity(item);
  if (picked.getType() != kHxSkEntity)
    return;
  // The picked entity lies in a block here, and a block can be shown by several inserts. Changing
  // its style would change the look of all of them.
  if (picked != item.entity) {
    for (const HxSkGeometryDataId& g : picked.openObject()->getGeometryDataList())
      appendHeldCopy(g, geometryHolder, placement);
    return;
  }
  auto source = picked.openObject();
  const QString name = QString::fromWCharArray(source->getName().c_str()) + QStringLiteral("_copy");
  const HxSkEntityId copy =
      m_collideModelId.openObject(HxSk::kForWrite)->appendEntity(HxString(name.toStdWString().c_str()));
  auto target = copy.openObject(HxSk::kForWrite);
  for (const HxSkGeometryDataId& g : source->getGeometryDataList())
    copyShells(g, *target, placement);
  setVisualStylesToEntity(item.entity, m_xrayStyleId);
  // The path names the copy without geometries, so the test takes the entity as a whole.
  m_sideACopies->append(copy, HxSkSubItemPath{{copy}, {}, {}});
}

// The copy goes into the holder entity and into side A as the holder's geometry; false for
// a geometry with nothing to collide.
bool HxSkUICollideDragger::appendHeldCopy(const HxSkGeometryDataId& source, const HxSkEntityId& geometryHolder,
                                          const HxGeMatrix3d& placement)
{
  const HxSkGeometryDataId copy = copyShells(source, *geometryHolder.openObject(HxSk::kForWrite), placement);
  if (copy.isNull())
    return false;
  // The path names both the holder and this one copy, so each picked geometry stays a separate
  // item although all share one entity.
  m_sideACopies->append(geometryHolder, HxSkSubItemPath{{geometryHolder}, {copy}, {}});
  return true;
}

void HxSkUICollideDragger::tellNothingToMove()
{
  QMessageBox::information(m_pView, tr("Collide"),
                           tr("Nothing to move: select objects with shells first, then press Enter."));
}

// The copies leave the collide model and the sources take back their own look.
void HxSkUICollideDragger::dropCopies()
{
  // The guard allows a call without a collide model; the looks of the sources are still restored
  // below.
  if (!m_collideModelId.isNull()) {
    auto model = m_collideModelId.openObject(HxSk::kForWrite);
    for (const HxSkEntityId& e : model->getEntities())
      model->removeEntity(e);
  }
  for (const auto& [entity, ownStyle] : m_xrayEntities) {
    HxSkResult result = eHxSkOk;
    if (auto e = entity.openObject(HxSk::kForWrite, &result))
      e->setVisualStyle(ownStyle);
  }
  // Emptying the list makes a repeated call harmless. When the destructor runs after an Escape, it
  // does not overwrite styles that were changed in between.
  m_xrayEntities.clear();
  for (const auto& [geometry, transparency] : m_transparentGeometries) {
    HxSkResult result = eHxSkOk;
    if (auto g = geometry.openObject(HxSk::kForWrite, &result))
      g->setTransparency(transparency);
  }
  m_transparentGeometries.clear();
}

// Unlike dropCopies, this keeps both records, so the looks can be switched back and forth as often
// as needed. Before side A is copied the lists are empty and nothing happens.
void HxSkUICollideDragger::showSourcesAsTheyAre(bool own)
{
  for (const auto& [entity, ownStyle] : m_xrayEntities) {
    HxSkResult result = eHxSkOk;
    if (auto e = entity.openObject(HxSk::kForWrite, &result))
      e->setVisualStyle(own ? ownStyle : m_xrayStyleId);
  }
  for (const auto& [geometry, transparency] : m_transparentGeometries) {
    HxSkResult result = eHxSkOk;
    if (auto g = geometry.openObject(HxSk::kForWrite, &result))
      g->setTransparency(own ? transparency : kSourceTransparency);
  }
}

void HxSkUICollideDragger::makeSourceTransparent(const HxSkGeometryDataId& geometry)
{
  auto g = geometry.openObject(HxSk::kForWrite);
  // The old transparency has to be recorded before the next line overwrites it.
  m_transparentGeometries.emplace_back(geometry, g->getTransparency());
  g->setTransparency(kSourceTransparency);
}

// Moves the copies, clears what the last test left behind, then tests again and highlights the new
// hits. It works from state 1 as well as 2, but not before side A has been copied.
unsigned HxSkUICollideDragger::moveSideA(const HxGeVector3d& step)
{
  if (m_collideState == 0 || !m_sideACopies)
    return 0;
  if (m_bSourceHighlighted) {
    if (m_pSelectionSet)
      highlight(m_pSelectionSet, false);
    m_bSourceHighlighted = false;
  }
  // The whole collide model moves by the step's transformation, whatever its copies hold.
  const HxGeMatrix3d move = HxGeMatrix3d::translation(step);
  // Goes through the model's entities, not the items of m_sideACopies, because the holder appears
  // there once for each geometry. Three geometry picks would otherwise turn a step of 2 into one
  // of 6.
  for (const HxSkEntityId& copy : m_collideModelId.openObject()->getEntities())
    copy.openObject(HxSk::kForWrite)->transformBy(move);
  auto view = getActiveSkViewPtr();
  if (!view)
    return 0;
  // The old highlight must go before the results are replaced, since m_highlightedResult is what
  // tells which paths to clear.
  highlightResults(false);
  m_results.clear();
  // New objects replace the old results, so a receiver still holding the pair emitted by an
  // earlier Enter does not lose its contents.
  if (m_resultA && m_resultB) {
    m_resultA = HxSkCollidedResultPtr(std::make_shared<HxSkCollidedResult>());
    m_resultB = HxSkCollidedResultPtr(std::make_shared<HxSkCollidedResult>());
  }
  HxSkCollisionOptions options;
  options.setLevel(m_resultOptions.getLevel());
  options.setTolerance(kTestTolerance);
  std::vector<HxSkCollidedPair> pairs;
  // The copies are tested against the whole main model, side A's sources included. If the test
  // fails, m_results stays empty and nothing is highlighted.
  if (view->collide(*m_sideACopies, m_modelId, pairs, options) != eHxSkOk)
    return 0;
  m_results = std::move(pairs);
  hxSkSplitCollidedPairs(m_results, m_resultA, m_resultB);
  // Only side B is marked, because side A consists of the copies being moved.
  m_highlightedResult = m_resultB;
  highlightResults(true);
  return kRepaint;
}

void HxSkUICollideDragger::highlightResults(bool on)
{
  auto view = getActiveSkViewPtr();
  if (!view || !m_highlightedResult)
    return;
  for (auto it = m_highlightedResult->newIterator(); !it.done(); it.step()) {
    const HxSkSubItemPath& path = it.item();
    if (path.entities.empty())
      continue;
    const HxSkSelectionItem item{path.entities.front(), path};
    // Filtering applies only to switching on. Switching off reaches each path, so no mark is left
    // behind if needHighlight would answer differently by then.
    if (!on || needHighlight(item))
      view->highlight(item.entity, item.path, on);
  }
  // Dropping the pointer makes a second call to switch off do nothing.
  if (!on)
    m_highlightedResult = HxSkCollidedResultPtr();
}

// Lights among the sources are passed over, so a light in side A does not stop the scan.
bool HxSkUICollideDragger::needHighlight(const HxSkSelectionItem& item) const
{
  if (isLight(item.entity))
    return false;
  if (!m_pSelectionSet)
    return true;
  for (const HxSkSelectionItem& source : *m_pSelectionSet) {
    if (isLight(source.entity))
      continue;
    // A source picked whole covers all of its geometries. A source picked by geometry covers only
    // that one: if one face set of an entity is in side A, a hit on another geometry of the same
    // entity is still highlighted.
    if (source.entity == item.entity &&
        (source.path.geometries.empty() || source.path == item.path || source.path.geometries == item.path.geometries))
      return false;
  }
  return true;
}

// Everything back as it was: copies, highlight, and each source's own style and transparency.
unsigned HxSkUICollideDragger::processEscape()
{
  // This comes first, while m_highlightedResult still names the marked paths. The selection set is
  // released last, as its own highlight has to be removed through it.
  highlightResults(false);
  removeDraggersModelFromView();
  if (m_pSelectionSet && m_bSourceHighlighted && m_collideState != 2)
    highlight(m_pSelectionSet, false);
  m_bSourceHighlighted = false;
  m_axisControl.detach();
  dropCopies();
  m_results.clear();
  // Tells listeners that pairs handed over earlier no longer apply.
  emit clearCollisionResultsSg();
  disableTemporaryObjects();
  m_frameMode = 0;
  m_pSelectionSet = HxSkSelectionSetPtr();
  return kRepaint;
}
