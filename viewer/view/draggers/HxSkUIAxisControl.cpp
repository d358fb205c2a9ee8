// HxSkUIAxisControl: the gizmo's view and model, its handles, hover and the move drag.
#include "view/draggers/HxSkUIAxisControl.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"

#include <algorithm>

namespace {

const HxSkColorDef kHoverColor(255, 128, 0);
// Floor for the density, so that the divisions by it in constructAxisGeometry() and scale() cannot
// meet a zero read from the view.
constexpr double kMinimumDensity = 1e-10;

struct AxisHandle
{
  const wchar_t* name;
  HxSkColorDef color;
  HxGeVector3d direction;
};

// The name is also the name of the handle's entity, and getTransform() finds the direction again
// by it, so names must differ. Directions must be unit vectors along a world axis: getTransform()
// multiplies by component, which is a projection only for those.
const AxisHandle kMoveHandles[] = {{L"X", HxSkColorDef(234, 47, 47), HxGeVector3d(1, 0, 0)},
                                   {L"Y", HxSkColorDef(40, 240, 50), HxGeVector3d(0, 1, 0)},
                                   {L"Z", HxSkColorDef(35, 72, 245), HxGeVector3d(0, 0, 1)}};

// A parent named Main gives $Main_AXISCONTROLMODEL and $Main_AXISCONTROLVIEW, so each parent
// view's name leads to its own pair.
HxString gizmoName(const HxSkGsView& parent, const wchar_t* suffix)
{
  return HxString(L"$") + parent.getName() + HxString(suffix);
}

} // namespace

// detach() comes first because it needs the model and the view to still open: it unlinks the view
// from the parent and empties the model. Only then are both removed from the database and the
// device.
HxSkUIAxisControl::~HxSkUIAxisControl()
{
  detach();
  if (auto model = m_gizmoModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_gizmoModelId.openObject())
    if (auto database = model->getDatabase().openObject(HxSk::kForWrite))
      database->removeModel(m_gizmoModelId);
  if (auto view = m_gizmoViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_gizmoViewId.openObject())
    if (auto device = view->getDevice().openObject(HxSk::kForWrite))
      device->removeView(m_gizmoViewId);
}

void HxSkUIAxisControl::init(HxSkGsViewId& parentView)
{
  m_parentViewId = parentView;
}

// Stops at the first handle that cannot be built; attachWith() then takes down those already made.
bool HxSkUIAxisControl::attach(const HxGePoint3d& origin)
{
  return attachWith(origin, [this] {
    for (const AxisHandle& handle : kMoveHandles)
      if (!constructAxisGeometry(HxString(handle.name), handle.color))
        return false;
    return true;
  });
}

// The gizmo model is shown in a view of its own over the parent: a "$" model that is not
// sectionable stays out of the parent's extents, ordinary picks and cuts.
bool HxSkUIAxisControl::attachWith(const HxGePoint3d& origin, const std::function<bool()>& buildHandles)
{
  // Set before the handles are built, since both the density and the handle geometry are taken at
  // m_origin.
  m_origin = origin;
  auto parent = m_parentViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_parentViewId.openObject(HxSk::kForWrite);
  if (!parent || parent->getDevice().isNull() || !makeGizmoModel(*parent))
    return false;
  showGizmoView(*parent);
  m_gizmoViewId.openObject(HxSk::kForWrite)->addModel(m_gizmoModelId);
  m_bAttached = true;
  // New handles are built unscaled and unmoved at the current density, so scale and
  // transformations start from identity. A leftover m_shownTransform would make the next
  // transformGizmo() undo a move the new entities never had.
  m_scale = 1.0;
  m_currentTransform = HxGeMatrix3d::kIdentity;
  m_shownTransform = HxGeMatrix3d::kIdentity;
  if (buildHandles())
    return true;
  // Half a gizmo would be shown and dragged as a whole one: take it all down.
  detach();
  return false;
}

// The gizmo is drawn in a view of its own over its parent, shaded flat, following the
// parent's camera. The device draws the views that follow its active view's camera, so the
// link stands for the view's place in the device: made on attach, dropped on detach.
void HxSkUIAxisControl::showGizmoView(HxSkGsView& parent)
{
  // The view is made once and reused by later attaches, or made again if its id no longer opens.
  // The link to the parent is added on every attach because detach() removes it.
  if (m_gizmoViewId.isNull() || !m_gizmoViewId.openObject()) {
    m_gizmoViewId = parent.getDevice().openObject(HxSk::kForWrite)->createView(gizmoName(parent, L"_AXISCONTROLVIEW"));
    m_gizmoViewId.openObject(HxSk::kForWrite)->setRenderMode(HxSkGsView::kFlatShaded);
  }
  parent.addSiblingView(m_gizmoViewId, true);
}

bool HxSkUIAxisControl::makeGizmoModel(const HxSkGsView& parent)
{
  // A model left by an earlier attach is used again; detach() has emptied it.
  if (!m_gizmoModelId.isNull() && m_gizmoModelId.openObject())
    return true;
  auto database = parent.getDatabase().openObject(HxSk::kForWrite);
  if (!database)
    return false;
  m_gizmoModelId = database->createModel(gizmoName(parent, L"_AXISCONTROLMODEL"));
  if (m_gizmoModelId.isNull())
    return false;
  m_gizmoModelId.openObject(HxSk::kForWrite)->setSectionable(false);
  return true;
}

// The gizmo view and model stay for the next attach, which builds the handles anew.
void HxSkUIAxisControl::detach()
{
  m_bAttached = false;
  // The handle entities go with the model's content: none stays highlighted.
  m_hoveredAxisId = HxSkEntityId();
  m_shownTransform = HxGeMatrix3d::kIdentity;
  auto model = m_gizmoModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_gizmoModelId.openObject(HxSk::kForWrite);
  auto parent = m_parentViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_parentViewId.openObject(HxSk::kForWrite);
  if (!model || !parent || m_gizmoViewId.isNull() || !m_gizmoViewId.openObject())
    return;
  parent->removeSiblingView(m_gizmoViewId);
  for (const HxSkEntityId& entity : model->getEntities())
    model->removeEntity(entity);
}

double HxSkUIAxisControl::pixelDensity() const
{
  auto parent = m_parentViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_parentViewId.openObject();
  if (!parent)
    return 0.0;
  const HxGePoint2d density = parent->getNumPixelsInUnitSquare(m_origin);
  // The denser direction counts, so a length meant as 75 pixels does not exceed that in either
  // direction.
  return std::max({density.x, density.y, kMinimumDensity});
}

HxSkSmartPtr<HxSkEntity> HxSkUIAxisControl::beginHandle(const HxString& name, const HxSkColorDef& color)
{
  auto model = m_gizmoModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_gizmoModelId.openObject(HxSk::kForWrite);
  if (!model || m_parentViewId.isNull() || !m_parentViewId.openObject())
    return {};
  // Read at the same origin for every handle of an attach, so they share one scale. scale() later
  // compares the current density with this value.
  m_basePixelsPerUnit = pixelDensity();
  auto entity = model->appendEntity(name).openObject(HxSk::kForWrite);
  entity->setColor(color);
  return entity;
}

bool HxSkUIAxisControl::constructAxisGeometry(const HxString& name, const HxSkColorDef& color)
{
  const auto handle = std::find_if(std::begin(kMoveHandles), std::end(kMoveHandles),
                                   [&](const AxisHandle& h) { return HxString(h.name) == name; });
  if (handle == std::end(kMoveHandles))
    return false;
  auto entity = beginHandle(name, color);
  if (!entity)
    return false;
  // World length of one pixel at the origin. With 20 pixels per unit it is 0.05, so the shaft is
  // 3.75 units long and the tip lies at 4.5.
  const double pixel = 1.0 / m_basePixelsPerUnit;
  const HxGeVector3d d = handle->direction;
  const HxGePoint3d shaftEnd = m_origin + d * (kArmPixels * pixel);
  // shaftEnd appears twice on purpose: the thickness jumps there from 1 to 6 pixels, which forms
  // the base of the arrowhead, and then runs down to 0 at 90 pixels.
  entity->appendTube({m_origin, shaftEnd, shaftEnd, m_origin + d * (90.0 * pixel)}, {pixel, pixel, 6.0 * pixel, 0.0}, 3,
                     50);
  // Must stay the second geometry of the entity: highlight() shows and hides the guide as
  // geometries[1].
  auto guide = entity->appendInfiniteLine(m_origin, shaftEnd, 1).openObject(HxSk::kForWrite);
  guide->setVisibility(false);
  guide->setColor(color);
  return true;
}

bool HxSkUIAxisControl::hover(int x, int y)
{
  if (m_gizmoViewId.isNull())
    return false;
  auto view = m_gizmoViewId.openObject();
  HxSkSelectionSetPtr picked;
  if (view) {
    const HxGePoint2d point(x, y);
    picked = view->select(&point, 1, HxSkSelectionOptions(), m_gizmoModelId);
  }
  // Only a single hit counts as a handle. No hit, or several at once, falls through and clears the
  // highlight.
  if (picked && picked->numItems() == 1) {
    const HxSkEntityId candidate = picked->items().front().entity;
    // Highlighting the same handle again would save the hover colour as its own, and the real
    // colour would be lost.
    if (candidate == m_hoveredAxisId)
      return false;
    // The old handle is switched off first because m_savedColor holds one colour: it must be given
    // back before the new handle's colour overwrites it. On the first hover the old id is null and
    // highlight() does nothing.
    highlight(m_hoveredAxisId, false);
    highlight(candidate, true);
    m_hoveredAxisId = candidate;
    return true;
  }
  if (m_hoveredAxisId.isNull())
    return false;
  highlight(m_hoveredAxisId, false);
  m_hoveredAxisId = HxSkEntityId();
  return true;
}

// Calls go in pairs, on and then off, for one handle at a time, since the colour to restore is
// kept in a single member.
void HxSkUIAxisControl::highlight(const HxSkEntityId& handle, bool on)
{
  if (handle.isNull())
    return;
  auto entity = handle.openObject(HxSk::kForWrite);
  const std::vector<HxSkGeometryDataId> geometries = entity->getGeometryDataList();
  if (on) {
    m_savedColor = entity->getColor();
    entity->setColor(kHoverColor);
  } else
    entity->setColor(m_savedColor);
  if (geometries.size() > 1)
    geometries[1].openObject(HxSk::kForWrite)->setVisibility(on);
}

// With the current transformation at identity, the first getTransform() of the drag returns the
// whole move since this point.
void HxSkUIAxisControl::start(int x, int y)
{
  m_currentTransform = HxGeMatrix3d::kIdentity;
  m_startPoint = toEyeToWorld(x, y);
}

HxGePoint3d HxSkUIAxisControl::toEyeToWorld(int x, int y) const
{
  auto parent = m_parentViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_parentViewId.openObject();
  // Without a parent every point maps to the origin, so a drag measures no movement.
  return parent ? parent->deviceToWorld(x, y) : HxGePoint3d::kOrigin;
}

HxString HxSkUIAxisControl::hoveredName() const
{
  auto entity = m_hoveredAxisId.isNull() ? HxSkSmartPtr<HxSkEntity>() : m_hoveredAxisId.openObject();
  return entity ? entity->getName() : HxString();
}

bool HxSkUIAxisControl::getTransform(int x, int y, HxGeMatrix3d& transform)
{
  const HxString name = hoveredName();
  const auto handle = std::find_if(std::begin(kMoveHandles), std::end(kMoveHandles),
                                   [&](const AxisHandle& h) { return HxString(h.name) == name; });
  if (m_hoveredAxisId.isNull() || handle == std::end(kMoveHandles))
    return false;
  // Measured from the start of the drag, not from the previous move; stepTo() turns the total into
  // a step. On the X handle a total move of (3, 2, 0) becomes (3, 0, 0), and if the next total is
  // (5, 1, 0) the caller receives a step of 2 along X.
  const HxGeVector3d moved = toEyeToWorld(x, y) - m_startPoint;
  const HxGeVector3d& d = handle->direction;
  const HxGeVector3d along(moved.x * d.x, moved.y * d.y, moved.z * d.z);
  transform = stepTo(HxGeMatrix3d::translation(along));
  return true;
}

HxGeMatrix3d HxSkUIAxisControl::stepTo(const HxGeMatrix3d& t)
{
  // The step satisfies step * old = t, so applying the returned steps one after another gives the
  // total t. It must be computed before m_currentTransform is overwritten.
  const HxGeMatrix3d step = t * m_currentTransform.inverse();
  m_currentTransform = t;
  applyCurrentTransform();
  return step;
}

void HxSkUIAxisControl::applyCurrentTransform()
{
  // The scaling is applied first, about the origin the drag began at, and the drag after it.
  // m_origin does not move until finish(), so the two do not mix.
  transformGizmo(m_currentTransform * HxGeMatrix3d::scaling(m_scale, m_origin));
}

void HxSkUIAxisControl::transformGizmo(const HxGeMatrix3d& transform)
{
  auto model = m_gizmoModelId.isNull() ? HxSkSmartPtr<HxSkModel>() : m_gizmoModelId.openObject(HxSk::kForWrite);
  if (!model)
    return;
  // The entities already carry m_shownTransform, so only the difference is applied. Going from
  // scale 2 to scale 3 about the same origin, they are scaled by 1.5.
  const HxGeMatrix3d step = transform * m_shownTransform.inverse();
  for (const HxSkEntityId& entity : model->getEntities())
    entity.openObject(HxSk::kForWrite)->transformBy(step);
  m_shownTransform = transform;
}

// Leaves the handles where the drag put them. Take scale 2 about 0 and a drag of 5 along X: shown
// is 2x + 5, and multiplying by the inverse drag gives 2(x - 5) + 5, which is scale 2 about the
// new origin 5. applyCurrentTransform() then asks for just that, so its step is identity. Without
// the correction the step would move the handles again. The origin and m_shownTransform must both
// be updated before m_currentTransform is reset.
void HxSkUIAxisControl::finish()
{
  m_origin.transformBy(m_currentTransform);
  // The drag becomes part of the handles' built shape.
  m_shownTransform = m_shownTransform * m_currentTransform.inverse();
  m_startPoint = HxGePoint3d::kOrigin;
  m_currentTransform = HxGeMatrix3d::kIdentity;
  applyCurrentTransform();
}

void HxSkUIAxisControl::scale()
{
  if (m_parentViewId.isNull() || !m_parentViewId.openObject() || m_gizmoModelId.isNull() ||
      !m_gizmoModelId.openObject())
    return;
  // Built at 20 pixels per unit and now seen at 40, the gizmo gets scale 0.5: the 3.75 unit arm
  // becomes 1.875 units, again 75 pixels. The parent check above also keeps the 0 that
  // pixelDensity() returns without a parent out of the division.
  m_scale = m_basePixelsPerUnit / pixelDensity();
  applyCurrentTransform();
}
