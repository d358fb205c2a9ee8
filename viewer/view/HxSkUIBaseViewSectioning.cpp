// HxSkUIBaseView: cutting planes, their outline entities and the cutting-plane tool.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkShellData.h"
#include "view/HxSkUISectioningOptions.h"
#include "view/draggers/HxSkUICuttingPlaneDragger.h"
#include "view/draggers/HxSkUIMeasurementDragger.h"

#include <QProgressDialog>

#include <cmath>
#include <cstdio>
#include <cstring>

// Keeps three things in step for a cutting plane: the plane in the active view, its outline entity
// in the sectioning model, and the plane's index stored in that entity as user data. Adding a
// plane also attaches the view that shows the outlines; the removal methods take the outlines away
// and drop that view once the active view has no planes. The cutting-plane dragger is started and
// ended through startDragger and finishDragger. A separate check, offered at most once per model,
// repairs shells so that cuts can be filled.
const wchar_t* const HxSkUIBaseView::kSectioningModelName = L"$HFN_SKVIEWER_SECTIONING";

namespace {

const wchar_t* const kSectioningApp = L"HFN_SKVIEWER_SECTIONING";

// A square in the plane around the model's centre, as wide as the model's diagonal.
std::vector<HxGePoint3d> planeOutline(const HxGePlane& plane, const HxGeExtents3d& extents)
{
  // Without valid extents the outline is a square of side 1 around the plane's own point.
  HxGePoint3d center = plane.pointOnPlane();
  double half = 0.5;
  if (extents.isValidExtents()) {
    const HxGePoint3d middle = extents.minPoint() + (extents.maxPoint() - extents.minPoint()) * 0.5;
    // The model's middle is dropped onto the plane along its normal, because the plane's own point
    // may lie far from the model. For a box from (0,0,0) to (2,4,4) and the plane z = 0 facing up,
    // the middle (1,2,2) lands on (1,2,0). The diagonal is 6, so half is 3, and with the u axis
    // along x the corners run from (-2,-1,0) to (4,5,0).
    center = middle - plane.normal() * plane.signedDistanceTo(middle);
    // The lower bound keeps the square from collapsing when the extents are a single point.
    half = std::max(0.5 * (extents.maxPoint() - extents.minPoint()).length(), 1e-6);
  }
  const HxGeVector3d u = plane.uAxis().normal() * half;
  const HxGeVector3d v = plane.normal().crossProduct(plane.uAxis().normal()) * half;
  // The first corner is repeated at the end to close the polyline.
  return {center - u - v, center + u - v, center + u + v, center - u + v, center - u - v};
}

} // namespace

bool HxSkUIBaseView::planeIndexOf(const HxSkEntityId& planeEntity, unsigned& index) const
{
  // m_regAppId is 0 until an application has been registered, and then no entity can carry an
  // index. The caller's index is written only when the result is true.
  auto entity = planeEntity.isNull() || m_regAppId == 0 ? HxSkSmartPtr<HxSkEntity>() : planeEntity.openObject();
  HxSkByteUserData data;
  if (!entity || !entity->getUserData(m_regAppId, data) || data.getSize() < sizeof index)
    return false;
  std::memcpy(&index, data.getBytes().data(), sizeof index);
  return true;
}

// The outline is sized by the main model as a whole: the view's own extents are cut by the
// planes already there.
HxGeExtents3d HxSkUIBaseView::mainModelExtents() const
{
  HxGeExtents3d extents;
  if (auto model = m_mainModel.isNull() ? HxSkSmartPtr<HxSkModel>() : m_mainModel.openObject())
    for (const HxSkEntityId& entity : model->getEntities())
      extents.addExt(entity.openObject()->getExtents());
  return extents;
}

bool HxSkUIBaseView::addCuttingPlane(const HxGePlane& plane)
{
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  if (!active || !active->addCuttingPlane(plane))
    return false;
  // The new plane is taken to be the last one: when the view now counts three planes, its index is
  // 2.
  const unsigned index = active->numCuttingPlanes() - 1;
  auto database = m_database.openObject(HxSk::kForWrite);
  if (m_sectioningModel.isNull() || !m_sectioningModel.openObject()) {
    m_sectioningModel = database->createModel(HxString(kSectioningModelName));
    m_sectioningModel.openObject(HxSk::kForWrite)->setSectionable(false);
  }
  m_regAppId = database->registerApp(HxString(kSectioningApp));
  // Must follow the creation of the model, which a newly made sectioning view takes as its
  // content.
  attachSectioningView(*active);

  wchar_t name[64];
  // The counter is not lowered when a plane is removed, so a new outline does not take the name of
  // one still in the model.
  std::swprintf(name, 64, L"$_CUTTINGPLANE_ENTITY%d", m_planesDrawn++);
  const HxSkEntityId planeId = m_sectioningModel.openObject(HxSk::kForWrite)->appendEntity(HxString(name));
  auto entity = planeId.openObject(HxSk::kForWrite);
  entity->setColor(HxSkColorDef(175, 175, 175));
  entity->setLineWeight(HxSkLineWeightDef(3));
  entity->appendPolyline(planeOutline(plane, mainModelExtents()));
  entity->setUserData(m_regAppId, HxSkByteUserData(&index, sizeof index));
  // The tool hears of the plane last, when the entity already has its outline and its index.
  if (auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(m_dragger.get()))
    tool->onCuttingPlaneAdded(planeId);
  emit cuttingPlanesChangedSg();
  update();
  return true;
}

void HxSkUIBaseView::removeCuttingPlanes()
{
  // The view's planes go first: onRemoveCuttingPlane drops the sectioning view only when the
  // active view counts none.
  if (HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr())
    while (active->numCuttingPlanes() > 0)
      active->removeCuttingPlane(0);
  if (auto model =
          m_sectioningModel.isNull() ? HxSkSmartPtr<HxSkModel>() : m_sectioningModel.openObject(HxSk::kForWrite))
    for (const HxSkEntityId& entity : model->getEntities())
      onRemoveCuttingPlane(entity);
  if (auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(m_dragger.get()))
    tool->onRemoveCuttingPlanes();
  emit cuttingPlanesChangedSg();
  update();
}

// The plane indexes kept in the remaining entities move down past the removed one, as the
// active view's do, so that a tool started later reads them right.
void HxSkUIBaseView::onRemoveCuttingPlane(const HxSkEntityId& planeEntity)
{
  if (auto model =
          m_sectioningModel.isNull() ? HxSkSmartPtr<HxSkModel>() : m_sectioningModel.openObject(HxSk::kForWrite)) {
    unsigned removed = 0;
    // The index is read before the entity is removed, since it is stored in the entity.
    const bool indexed = planeIndexOf(planeEntity, removed);
    model->removeEntity(planeEntity);
    for (const HxSkEntityId& other : model->getEntities()) {
      unsigned index = 0;
      // With planes 0, 1 and 2, removing 1 turns the stored 2 into 1 and leaves 0 alone. Only the
      // entities are handled here; the plane in the active view is the caller's to remove.
      if (indexed && planeIndexOf(other, index) && index > removed) {
        --index;
        other.openObject(HxSk::kForWrite)->setUserData(m_regAppId, HxSkByteUserData(&index, sizeof index));
      }
    }
  }
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  if (!active || active->numCuttingPlanes() > 0 || m_sectioningView.isNull())
    return;
  active->removeSiblingView(m_sectioningView);
  if (m_sectioningView.openObject())
    m_device.openObject(HxSk::kForWrite)->removeView(m_sectioningView);
  // A null id makes the next attachSectioningView create a new view.
  m_sectioningView = HxSkGsViewId();
}

// The outlines are drawn in a view of their own over the active one, in wireframe, following
// its camera, so that the active view's cutting planes never clip them.
void HxSkUIBaseView::attachSectioningView(HxSkGsView& active)
{
  // An existing view is used again as long as its id still opens.
  if (m_sectioningView.isNull() || !m_sectioningView.openObject()) {
    m_sectioningView = m_device.openObject(HxSk::kForWrite)->createView(HxString(kSectioningModelName));
    auto view = m_sectioningView.openObject(HxSk::kForWrite);
    view->setRenderMode(HxSkGsView::kWireframe);
    view->addModel(m_sectioningModel);
  }
  active.addSiblingView(m_sectioningView, true);
}

void HxSkUIBaseView::runCuttingPlaneDragger()
{
  if (getActiveSkViewId().isNull() || dynamic_cast<HxSkUICuttingPlaneDragger*>(m_dragger.get()))
    return;
  // Measurements stay shown while planes cut the model (they are not sectionable): the
  // measuring dragger waits behind the cutting-plane tool and comes back when it ends.
  const bool keepMeasuring = dynamic_cast<HxSkUIMeasurementDragger*>(m_dragger.get()) != nullptr;
  ErrorText::guard(this, [this, keepMeasuring] {
    // When the running dragger is not kept, startDragger finishes it before the new tool starts.
    startDragger(HxSharedPtr<HxSkDragger>(new HxSkUICuttingPlaneDragger(m_device, m_draggersModel, this)),
                 keepMeasuring);
  });
}

void HxSkUIBaseView::finishCuttingPlaneDragger()
{
  auto* tool = dynamic_cast<HxSkUICuttingPlaneDragger*>(m_dragger.get());
  if (!tool)
    return;
  // The request comes first because finishDragger does nothing while the dragger's canFinish() is
  // false.
  tool->requestFinish();
  finishDragger();
  update();
}

namespace {

// The first two fields count single shells, leftOut counts whole entities.
struct ShellCheckCounts
{
  int shells = 0;
  int repaired = 0;
  int leftOut = 0;
};

// Checks and repairs the entity's shells; true when every one of them is closed.
bool checkEntityShells(const HxSkEntityId& entityId, ShellCheckCounts& counts)
{
  bool closed = true;
  for (const HxSkGeometryDataId& geometry : entityId.openObject()->getGeometryDataList()) {
    if (geometry.getType() != HxSkGeometryData::kShell)
      continue;
    bool repaired = false;
    // The call stands left of the && so that the remaining shells are still checked and repaired
    // after one was found open. An entity without shells counts as closed.
    closed = geometry.openAsShell(HxSk::kForWrite)->checkAndFixTopology(&repaired) && closed;
    ++counts.shells;
    counts.repaired += repaired ? 1 : 0;
  }
  return closed;
}

} // namespace

void HxSkUIBaseView::checkAndFixShellsTopologyForSectionFilling()
{
  auto model = m_mainModel.isNull() ? HxSkSmartPtr<HxSkModel>() : m_mainModel.openObject(HxSk::kForWrite);
  if (!model || model->getShellsCheckedForSectionFilling())
    return;
  // Asked once per model, whatever the answer.
  model->setShellsCheckedForSectionFilling(true);
  if (!askSuppressibleQuestion(tr("Cutting plane: Geometry check"),
                               tr("Filling the cuts needs closed shells with their faces turned outwards.\n"
                                  "Check the model's shells now and repair what can be repaired?"),
                               2, this))
    return;
  const std::vector<HxSkEntityId> entities = model->getEntities();
  QProgressDialog progress(tr("Checking the shells for section filling..."), QString(), 0, int(entities.size()), this);
  progress.setWindowTitle(tr("Cutting plane: Geometry check"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  ShellCheckCounts counts;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    // The loop does not ask whether the dialog was cancelled, so it runs through to the last
    // entity.
    progress.setValue(int(i));
    if (!checkEntityShells(entities[i], counts)) {
      // One shell that stays open takes the whole entity out of sectioning, its closed shells
      // included.
      entities[i].openObject(HxSk::kForWrite)->setSectionable(false);
      ++counts.leftOut;
    }
  }
  // Reaching the maximum lets the progress dialog close before the results are shown.
  progress.setValue(int(entities.size()));
  showSuppressibleInformation(tr("Cutting plane: Geometry check results"),
                              tr("Shells checked: %1\nShells repaired: %2\nObjects left out of section filling: %3")
                                  .arg(counts.shells)
                                  .arg(counts.repaired)
                                  .arg(counts.leftOut),
                              0, this);
  if (!m_device.isNull())
    m_device.openObject()->invalidate();
  update();
}
