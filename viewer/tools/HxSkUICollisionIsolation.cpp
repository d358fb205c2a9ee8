// HxSkUICollisionDetectionResults: isolating a pair in the X-Ray style and the normal view.
#include "tools/HxSkUICollisionDetectionResults.h"

#include "common/ViewerSettings.h"
#include "lumiste/HxSkBlock.h"
#include "lumiste/HxSkInsert.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkVisualStyle.h"
#include "view/HxSkUIBaseView.h"

#include <QPushButton>
#include <QSlider>
#include <QTableWidgetItem>

#include <algorithm>

namespace {

// The names are the link between the steps: prepareVisualStyles makes the styles under them, and
// the double-click and opacity slots look them up again by the same text. A renamed constant would
// no longer match styles already present in a database.
const wchar_t* const kXRayStyle = L"$X-Ray_for_collision";
const wchar_t* const kSideAStyle = L"$ASideCollision";
const wchar_t* const kSideBStyle = L"$BSideCollision";
constexpr int kSet = HxSkVisualStyle::kSet;

// An existing style is returned as it is and the base is not consulted, so repeated calls yield
// the same style instead of duplicates. The base matters only when the style is first created.
HxSkVisualStyleId findOrCreate(HxSkDatabase& database, const wchar_t* name, const wchar_t* base)
{
  HxSkVisualStyleId style = database.findVisualStyle(HxString(name));
  return style.isNull() ? database.createVisualStyle(HxString(name), database.findVisualStyle(HxString(base))) : style;
}

// A key that was never stored reads as 100, which is fully opaque.
int storedOpacity(const QString& key)
{
  return ViewerSettings().value(key, 100).toInt();
}

// A side style: one colour, seen through by the stored opacity.
void setSideOptions(HxSkVisualStyle& style, const HxSkColorDef& color, int opacity)
{
  style.setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::Mono), kSet);
  style.setOption(HxSkVisualStyle::FaceMonoColor, color, kSet);
  // The opacity flag is added to the bits already there, so the other face modifiers of the style
  // survive.
  const std::int32_t modifiers = style.getIntOption(HxSkVisualStyle::FaceModifiers);
  style.setOption(HxSkVisualStyle::FaceModifiers, modifiers | HxSkVisualStyle::FaceOpacityFlag, kSet);
  // The percentage becomes a fraction, and 100.0 keeps the division in floating point: 40 gives
  // 0.4, where an integer division would give 0.
  style.setOption(HxSkVisualStyle::FaceOpacityAmount, opacity / 100.0, kSet);
}

} // namespace

// Without a view or a database it returns early and the three style ids keep their former values.
// Otherwise the options are written on each call, also to styles that already existed, so the
// stored opacities are applied anew.
void HxSkUICollisionDetectionResults::prepareVisualStyles()
{
  const HxSkDatabaseId databaseId = m_pView ? m_pView->databaseId() : HxSkDatabaseId();
  auto database = databaseId.isNull() ? HxSkSmartPtr<HxSkDatabase>() : databaseId.openObject(HxSk::kForWrite);
  if (!database)
    return;
  m_xRayStyle = findOrCreate(*database, kXRayStyle, L"X-Ray");
  m_sideAStyle = findOrCreate(*database, kSideAStyle, L"Shaded");
  m_sideBStyle = findOrCreate(*database, kSideBStyle, L"Shaded");
  if (auto xray = m_xRayStyle.isNull() ? HxSkSmartPtr<HxSkVisualStyle>() : m_xRayStyle.openObject(HxSk::kForWrite)) {
    xray->setOption(HxSkVisualStyle::FaceColorMode, std::int32_t(HxSkVisualStyle::Mono), kSet);
    // Unlike the side styles, the modifiers are replaced here, not merged: the opacity flag is the
    // only one left. With the amount of 0.01 the faces are drawn at one percent.
    xray->setOption(HxSkVisualStyle::FaceModifiers, std::int32_t(HxSkVisualStyle::FaceOpacityFlag), kSet);
    xray->setOption(HxSkVisualStyle::FaceOpacityAmount, 0.01, kSet);
    xray->setOption(HxSkVisualStyle::EdgeModel, std::int32_t(HxSkVisualStyle::NoEdges), kSet);
  }
  if (!m_sideAStyle.isNull())
    setSideOptions(*m_sideAStyle.openObject(HxSk::kForWrite), HxSkColorDef(255, 0, 0),
                   storedOpacity(QStringLiteral("settings/collisions/opacity_a")));
  if (!m_sideBStyle.isNull())
    setSideOptions(*m_sideBStyle.openObject(HxSk::kForWrite), HxSkColorDef(0, 0, 255),
                   storedOpacity(QStringLiteral("settings/collisions/opacity_b")));
}

QSlider* HxSkUICollisionDetectionResults::opacitySlider(const QString& key, bool sideA)
{
  auto* slider = new QSlider(Qt::Horizontal);
  slider->setRange(1, 100);
  slider->setTickInterval(10);
  slider->setTickPosition(QSlider::TicksBelow);
  // onOpacityChanged serves both sliders and reads this property from its sender to tell the sides
  // apart.
  slider->setProperty("isA", sideA);
  // The value is set before the signal is connected, so building the slider does not run
  // onOpacityChanged while the panel's slider members may still be null.
  slider->setValue(storedOpacity(key));
  connect(slider, &QSlider::valueChanged, this, &HxSkUICollisionDetectionResults::onOpacityChanged);
  return slider;
}

void HxSkUICollisionDetectionResults::onOpacityChanged(int)
{
  // sender() is null when the slot is called directly and not through a signal, and then nothing
  // happens. The new value is read from the slider member, not from the argument, hence the check
  // of both pointers.
  QObject* source = sender();
  if (!source || m_modelId.isNull() || !m_pOpacityA || !m_pOpacityB)
    return;
  auto database = m_modelId.openObject()->getDatabase().openObject(HxSk::kForWrite);
  const bool sideA = source->property("isA").toBool();
  const HxSkVisualStyleId style = database->findVisualStyle(HxString(sideA ? kSideAStyle : kSideBStyle));
  if (!style.isNull())
    style.openObject(HxSk::kForWrite)
        ->setOption(HxSkVisualStyle::FaceOpacityAmount, (sideA ? m_pOpacityA : m_pOpacityB)->value() / 100.0, kSet);
  if (m_pView) {
    if (!m_pView->deviceId().isNull())
      m_pView->deviceId().openObject(HxSk::kForWrite)->invalidate();
    m_pView->update();
  }
}

// m_bCameraSaved tells unisolateAllSl that there is a camera to go back to. With no active
// extended view, an earlier saved camera stays in place.
void HxSkUICollisionDetectionResults::saveCamera()
{
  HxSkExtendedView* extended = m_pView ? m_pView->getActiveSkExtendedView() : nullptr;
  if (!extended)
    return;
  m_savedCamera = extended->getCamera();
  m_bCameraSaved = true;
}

// The row is checked before anything changes: a pair without a plain entity leaves the view
// as it is.
void HxSkUICollisionDetectionResults::onItemDoubleClicked(QTableWidgetItem* item)
{
  if (!item || !m_pView)
    return;
  // The item carries the index of its pair in m_results. The range check matters because
  // clearCollisionResults empties that vector without touching the table.
  const int index = item->data(Qt::UserRole).toInt();
  if (index < 0 || std::size_t(index) >= m_results.size())
    return;
  const HxSkCollidedPair& pair = m_results[std::size_t(index)];
  if (pair.first().entities.empty() || pair.second().entities.empty())
    return;
  // The front of each path is its outermost entity, so a hit deep inside an insert isolates the
  // whole insert.
  const HxSkEntityId a = pair.first().entities.front(), b = pair.second().entities.front();
  // One plain entity is enough: an entity against an insert goes on, while an insert against an
  // insert returns here.
  if (a.isNull() || b.isNull() || (a.getType() != kHxSkEntity && b.getType() != kHxSkEntity))
    return;
  HxSkExtendedView* extended = m_pView->getActiveSkExtendedView();
  if (!extended)
    return;
  auto view = extended->getViewId().openObject(HxSk::kForWrite);
  // The own styles must be collected before they are cleared below, since afterwards there would
  // be only null styles to find. The render mode is taken in the same step, before the X-Ray style
  // is set on the view.
  if (!m_bStylesCollected) {
    collectDefaultVisualStylesForEntities(view->getDatabase());
    m_savedRenderMode = view->getRenderMode();
  }
  if (!m_bStylesCleared)
    clearEntitiesWithDefaultVisualStyles();
  // When a second pair is opened while one is isolated, the old sides are reset before the new
  // ones are styled. Going from E1 and E2 to E2 and E3, a later reset would strip E2 of its new
  // style.
  for (HxSkEntityId* side : {&m_sideAEntity, &m_sideBEntity})
    if (!side->isNull()) {
      resetVisualStylesInEntity(*side);
      *side = HxSkEntityId();
    }

  auto database = view->getDatabase().openObject(HxSk::kForWrite);
  if (const HxSkVisualStyleId xray = database->findVisualStyle(HxString(kXRayStyle)); !xray.isNull())
    view->setVisualStyle(xray);
  if (const HxSkVisualStyleId sideA = database->findVisualStyle(HxString(kSideAStyle)); !sideA.isNull()) {
    m_sideAEntity = a;
    m_sideBEntity = b;
    setVisualStylesToEntity(a, sideA);
    // If both paths start with the same entity, this later call wins and the entity shows the side
    // B style.
    setVisualStylesToEntity(b, database->findVisualStyle(HxString(kSideBStyle)));
    m_bIsolated = true;
  }

  const HxGeExtents3d box = getMaxExtents(getEntityExtents(a), getEntityExtents(b));
  // The origin stands for "nothing saved". A second double-click during an isolation thus keeps
  // the centre from before the first one.
  if (m_savedDraggerCenter.isEqualTo(HxGePoint3d::kOrigin))
    if (const HxGePoint3d* center = m_pView->getDraggerViewCenter())
      m_savedDraggerCenter = *center;
  extended->zoomToExtents(box);
  // The middle of the joint box: corners (0,0,0) and (4,2,6) give (2,1,3).
  m_pView->setDraggerCenter(box.minPoint() + (box.maxPoint() - box.minPoint()) * 0.5);
  m_pView->startAnimation(extended->getAnimation());
  m_pView->update();
  m_pReturnButton->setEnabled(true);
  m_pView->collidedPair() = {a, b};
}

void HxSkUICollisionDetectionResults::unisolateAllSl()
{
  if (!m_bIsolated || !m_pView || m_modelId.isNull())
    return;
  if (m_pReturnButton)
    m_pReturnButton->setEnabled(false);
  m_bIsolated = false;
  HxSkExtendedView* extended = m_pView->getActiveSkExtendedView();
  if (!extended)
    return;
  if (m_bCameraSaved)
    extended->setupCamera(m_savedCamera.position, m_savedCamera.target, m_savedCamera.up, m_savedCamera.fieldWidth,
                          m_savedCamera.fieldHeight, m_savedCamera.projection, true);
  auto view = extended->getViewId().openObject(HxSk::kForWrite);
  view->setRenderMode(HxSkGsView::RenderMode(m_savedRenderMode));
  // The X-Ray style goes with the isolation.
  view->setVisualStyle(HxSkVisualStyleId());
  // The side styles have to go before the own styles come back: resetVisualStylesInEntity writes a
  // null style and would otherwise wipe what setDefaultVisualStylesToOwners has just restored.
  for (HxSkEntityId* side : {&m_sideAEntity, &m_sideBEntity})
    if (!side->isNull()) {
      resetVisualStylesInEntity(*side);
      *side = HxSkEntityId();
    }
  if (m_bStylesCleared)
    setDefaultVisualStylesToOwners();
  m_pView->setDraggerCenter(m_savedDraggerCenter);
  // Back to the origin, so that the next isolation saves a fresh centre.
  m_savedDraggerCenter = HxGePoint3d::kOrigin;
  m_pView->startAnimation(extended->getAnimation());
  m_pView->update();
  m_pView->collidedPair().clear();
}

void HxSkUICollisionDetectionResults::collectDefaultVisualStylesForEntities(const HxSkDatabaseId& database)
{
  for (const HxSkModelId& model : database.openObject()->getModels())
    for (const HxSkEntityId& entity : model.openObject()->getEntities())
      storeVisualStylesFromEntity(entity);
  m_bStylesCollected = true;
}

namespace {

// The entities an insert's block holds; none for a block that is gone.
std::vector<HxSkEntityId> blockEntities(const HxSkEntityId& insert)
{
  const HxSkBlockId block = insert.openObjectAsInsert()->getBlock();
  const HxSkSmartPtr<HxSkBlock> opened = block.openObject();
  return opened ? opened->getEntities() : std::vector<HxSkEntityId>();
}

} // namespace

// An insert stands for what its block holds: its entities keep and take the styles.
void HxSkUICollisionDetectionResults::storeVisualStylesFromEntity(const HxSkEntityId& entity)
{
  // The recursion also reaches inserts nested in blocks.
  if (entity.getType() == kHxSkInsert) {
    for (const HxSkEntityId& inner : blockEntities(entity))
      storeVisualStylesFromEntity(inner);
    return;
  }
  if (entity.getType() != kHxSkEntity)
    return;
  const HxSkVisualStyleId own = entity.openObject()->getVisualStyle();
  // Entities without a style of their own are not recorded, as they need neither clearing nor
  // restoring. A block inserted twice is visited twice, and emplace then keeps the first entry.
  if (!own.isNull())
    m_defaultVisualStyles.emplace(entity, own);
}

// The map keeps its entries, which setDefaultVisualStylesToOwners needs later. The flag makes
// further double-clicks skip this step until the styles have been given back.
void HxSkUICollisionDetectionResults::clearEntitiesWithDefaultVisualStyles()
{
  for (const auto& [entity, style] : m_defaultVisualStyles)
    if (entity.getType() == kHxSkEntity)
      entity.openObject(HxSk::kForWrite)->setVisualStyle(HxSkVisualStyleId());
  m_bStylesCleared = true;
}

void HxSkUICollisionDetectionResults::setDefaultVisualStylesToOwners()
{
  for (const auto& [entity, style] : m_defaultVisualStyles)
    if (entity.getType() == kHxSkEntity)
      entity.openObject(HxSk::kForWrite)->setVisualStyle(style);
  m_bStylesCleared = false;
}

// For an insert the style lands on the entities of its block, so other inserts of the same block
// share it. A null style removes the entity's own one.
void HxSkUICollisionDetectionResults::setVisualStylesToEntity(const HxSkEntityId& entity,
                                                              const HxSkVisualStyleId& style)
{
  if (entity.getType() == kHxSkInsert)
    for (const HxSkEntityId& inner : blockEntities(entity))
      setVisualStylesToEntity(inner, style);
  else if (entity.getType() == kHxSkEntity)
    entity.openObject(HxSk::kForWrite)->setVisualStyle(style);
}

// This leaves the entity with no style of its own; it does not bring back the one kept in
// m_defaultVisualStyles.
void HxSkUICollisionDetectionResults::resetVisualStylesInEntity(const HxSkEntityId& entity)
{
  setVisualStylesToEntity(entity, HxSkVisualStyleId());
}

HxGeExtents3d HxSkUICollisionDetectionResults::getEntityExtents(const HxSkEntityId& entity) const
{
  HxGeExtents3d box;
  if (entity.getType() == kHxSkEntity || entity.getType() == kHxSkInsert)
    box = entity.openObject()->getExtents();
  return box;
}

// The smallest box around both, taken axis by axis: x ranges 0 to 2 and 5 to 9 give 0 to 9, with
// the gap included.
HxGeExtents3d HxSkUICollisionDetectionResults::getMaxExtents(const HxGeExtents3d& first, const HxGeExtents3d& second)
{
  const HxGePoint3d& a = first.minPoint();
  const HxGePoint3d& b = second.minPoint();
  const HxGePoint3d& c = first.maxPoint();
  const HxGePoint3d& d = second.maxPoint();
  HxGeExtents3d box;
  box.set(HxGePoint3d(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
          HxGePoint3d(std::max(c.x, d.x), std::max(c.y, d.y), std::max(c.z, d.z)));
  return box;
}
