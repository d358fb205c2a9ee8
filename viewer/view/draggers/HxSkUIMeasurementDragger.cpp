// HxSkUIMeasurementDragger: states, clicks, moves and the measure objects.
#include "view/draggers/HxSkUIMeasurementDragger.h"

#include "view/HxSkUIBaseView.h"
#include "view/draggers/HxSkUIMeasureText.h"
#include "view/draggers/HxSkUISnapPoint.h"

#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkModel.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include <algorithm>

// The options are loaded and scaled before the objects are built, because initSnapGeom hands each
// of them the address of m_options. State 1 waits for the first point, state 2 for the second; it
// is set even when init found no active view, and complete() then holds back the input.
HxSkUIMeasurementDragger::HxSkUIMeasurementDragger(HxSkGsDeviceId device, HxSkModelId draggersModel, const HxSkModelId&,
                                                   HxSkUIBaseView* view)
    : HxSkUIBaseDragger(device, draggersModel), m_pView(view)
{
  loadSnapOptionsFromRegister(&m_options);
  // The pick box goes from logical to device pixels, with the fraction cut off: 5 at a ratio of
  // 1.5 becomes 7.
  m_options.m_pickBoxSize = std::uint32_t(m_options.m_pickBoxSize * measureDpr());
  init();
  initSnapGeom();
  m_measureState = 1;
  // The marker follows the pointer with or without a pressed button.
  m_bNeedFreeDrag = true;
  if (m_pView && m_pView->isHoverHighlightEnabled())
    addHoverHighlightStyle();
}

// Hovered entities show in the "Default" style; a device that lacks it in its list gets it
// for as long as the dragger lives.
void HxSkUIMeasurementDragger::addHoverHighlightStyle()
{
  if (m_deviceId.isNull())
    return;
  auto device = m_deviceId.openObject(HxSk::kForWrite);
  std::vector<HxSkHighlightStyleId> styles = device->getHighlightStyles();
  // The index is the style's position in the device's own list, so a style already there is used
  // in place and is not removed at the end.
  for (std::size_t i = 0; i < styles.size(); ++i)
    if (styles[i].openObject()->getName() == HxString(L"Default")) {
      m_highlightStyleIndex = int(i);
      return;
    }
  const HxSkHighlightStyleId style = device->getDatabase().openObject()->findHighlightStyle(L"Default");
  if (style.isNull())
    return;
  // The new style goes at the end, so its index is the old size: with three styles present it gets
  // index 3.
  m_highlightStyleIndex = int(styles.size());
  styles.push_back(style);
  device->setHighlightStyles(styles);
  m_bHighlightStyleAdded = true;
}

void HxSkUIMeasurementDragger::removeHoverHighlightStyle()
{
  if (!m_bHighlightStyleAdded)
    return;
  // The list is read again and searched by id, since it may have changed since the style was
  // added; other styles in it are kept.
  auto device = m_deviceId.openObject(HxSk::kForWrite);
  const HxSkHighlightStyleId style = device->getDatabase().openObject()->findHighlightStyle(L"Default");
  std::vector<HxSkHighlightStyleId> styles = device->getHighlightStyles();
  const auto found = std::find(styles.begin(), styles.end(), style);
  if (found == styles.end())
    return;
  styles.erase(found);
  device->setHighlightStyles(styles);
}

// The measure objects live in "$Snap_Model", drawn in "$Snap_View" over the active view with
// its camera and never cut by its cutting planes, so the model's faces never hide a marker or
// the distance. Without an active view there is nothing to draw over: a new view would become
// the device's active one.
void HxSkUIMeasurementDragger::init()
{
  // Leaving here keeps both ids null, so initSnapGeom creates nothing and clicks and moves return
  // 0.
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  if (!active)
    return;
  auto device = m_deviceId.openObject(HxSk::kForWrite);
  auto database = device->getDatabase().openObject(HxSk::kForWrite);
  m_snapViewId = device->createView(HxString(L"$Snap_View"));
  active->addSiblingView(m_snapViewId, true);
  auto snapView = m_snapViewId.openObject(HxSk::kForWrite);
  snapView->setRenderMode(HxSkGsView::k2DOptimized);
  m_snapModelId = database->createModel(HxString(L"$Snap_Model"));
  snapView->addModel(m_snapModelId);
  auto model = m_snapModelId.openObject(HxSk::kForWrite);
  // Entities the model already holds go first, so that it shows only this dragger's measurements.
  for (const HxSkEntityId& entity : model->getEntities())
    model->removeEntity(entity);
  model->setSectionable(false);
}

// The order matters: the hovered entity loses its highlight while the style is still in the
// device's list, the view is detached from its owner before it is removed, and the view goes
// before the model it draws.
HxSkUIMeasurementDragger::~HxSkUIMeasurementDragger()
{
  if (!m_pHoveredSelection.isNull())
    if (HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr())
      highlightHovered(active, false);
  removeHoverHighlightStyle();
  if (auto snapView = m_snapViewId.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_snapViewId.openObject()) {
    // The device forgets the view, not the view it was drawn over.
    if (auto owner = snapView->getSiblingOwner(); !owner.isNull())
      owner.openObject(HxSk::kForWrite)->removeSiblingView(m_snapViewId);
    m_deviceId.openObject(HxSk::kForWrite)->removeView(m_snapViewId);
  }
  if (!m_snapModelId.isNull())
    m_deviceId.openObject()->getDatabase().openObject(HxSk::kForWrite)->removeModel(m_snapModelId);
  // The view's list holds plain pointers to the markers and texts, so it is emptied before they
  // are deleted; a rotation afterwards would otherwise reach freed objects.
  if (m_pView)
    m_pView->clearRotationListenersList();
  // The lists own their objects, finished measurements included, which is why those stay on screen
  // until the dragger goes.
  for (auto* list : {&m_firstPoints, &m_secondPoints})
    for (HxSkUISnapPoint* p : *list)
      delete p;
  for (HxSkUIMeasureText* t : m_texts)
    delete t;
  for (HxSkUIBaseMeasureObject* l : m_lines)
    delete l;
}

// Adds one set of two markers, a text and a line to the ends of the four lists. The last entry of
// each list is the measurement in progress and the earlier ones are finished: after two
// measurements each list has three entries.
void HxSkUIMeasurementDragger::initSnapGeom()
{
  if (m_snapModelId.isNull())
    return;
  auto* first = new HxSkUISnapPoint;
  auto* second = new HxSkUISnapPoint;
  auto* text = new HxSkUIMeasureText;
  auto* line = new HxSkUIMeasureLine;
  for (HxSkUIBaseMeasureObject* o : std::initializer_list<HxSkUIBaseMeasureObject*>{first, second, text, line})
    o->init(m_snapModelId, m_snapViewId, &m_options);
  m_firstPoints.push_back(first);
  m_secondPoints.push_back(second);
  m_texts.push_back(text);
  m_lines.push_back(line);
  // The line is left out of the listeners; the markers and the text are the ones told of a
  // rotation.
  if (m_pView)
    for (HxSkUIViewDependentObject* o : std::initializer_list<HxSkUIViewDependentObject*>{first, second, text})
      m_pView->addListenerToRotationListenersList(o);
}

unsigned HxSkUIMeasurementDragger::start(HxSharedPtr<HxSkDragger> previous, QCursor cursor,
                                         HxSkExtendedView* extendedView)
{
  if (m_pView)
    m_pView->setCursor(Qt::ArrowCursor);
  const unsigned flags = HxSkUIBaseDragger::start(previous, cursor, extendedView);
  promptStep();
  return flags;
}

void HxSkUIMeasurementDragger::promptStep()
{
  // Without its objects (no active view at construction) the measurement waits for nothing.
  if (!m_pView || !complete())
    return;
  m_pView->showHint(
      m_measureState == 2
          ? QCoreApplication::translate("HxSkUIMeasurementDragger", "Measure: pick the second point; Esc ends.")
          : QCoreApplication::translate("HxSkUIMeasurementDragger", "Measure: pick the first point; Esc ends."));
}

HxSharedPtr<HxSkDragger> HxSkUIMeasurementDragger::finish(unsigned& flags)
{
  if (m_pView)
    m_pView->unsetCursor();
  // The base class's flags are dropped, so the caller gets the previous dragger with no further
  // request.
  HxSharedPtr<HxSkDragger> previous = HxSkUIBaseDragger::finish(flags);
  flags = 0;
  return previous;
}

bool HxSkUIMeasurementDragger::complete() const
{
  // Testing one list for emptiness is enough before calling back() on all four, as initSnapGeom
  // fills them together.
  return !m_firstPoints.empty() && m_firstPoints.back() && m_secondPoints.back() && m_texts.back() && m_lines.back();
}

// The click's own coordinates are ignored: what counts is the marker placed by the last move. A
// visible marker means that move found a snap, so a click over empty space leaves the state as it
// was.
unsigned HxSkUIMeasurementDragger::nextpoint(int, int)
{
  if (!complete())
    return 0;
  if (m_measureState == 1) {
    if (m_firstPoints.back()->isVisible()) {
      m_measureState = 2;
      promptStep();
    }
    return 0;
  }
  if (m_measureState != 2 || !m_secondPoints.back()->isVisible())
    return 0;
  HxSkUIMeasureText* text = m_texts.back();
  HxSkUIBaseMeasureObject* line = m_lines.back();
  for (HxSkUIBaseMeasureObject* o : {static_cast<HxSkUIBaseMeasureObject*>(text), line})
    if (!o->isVisible())
      o->setVisible(true);
  // The end points come from the markers rather than the pointer, so the final distance is exactly
  // between the two snapped positions.
  const HxGePoint3d a = m_firstPoints.back()->position(), b = m_secondPoints.back()->position();
  text->setPoints(&a, &b);
  line->setPoints(&a, &b);
  // A fresh set takes over as the current one, leaving the finished measurement untouched by later
  // moves; only then does the state return to 1.
  initSnapGeom();
  m_measureState = 1;
  promptStep();
  return kRepaint;
}

// The drag uses the result without a null check, which holds because it leaves early in state 0
// and the states set here are 1 and 2.
HxSkUISnapPoint* HxSkUIMeasurementDragger::getCurrentSnapPoint() const
{
  if (m_measureState == 1)
    return getFirstSnap();
  if (m_measureState == 2)
    return getSecondSnap();
  return nullptr;
}

// Makes sure geometry can be picked in the active view's models, asking at most once per call.
// With A already selectable and B and C not, one question covers both B and C. The question comes
// before the first change, so a refusal leaves all models as they were. It returns true when
// nothing needed changing.
bool HxSkUIMeasurementDragger::checkSelectability()
{
  const HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  // A refusal is remembered, so further calls do not bring the question up again.
  if (view.isNull() || m_selectabilityDeclined)
    return false;
  bool agreed = false;
  for (const HxSkModelId& id : view->getModels()) {
    if (id.isNull())
      continue;
    const HxSkSmartPtr<HxSkModel> model = id.openObject(HxSk::kForWrite);
    const HxString name = model->getName();
    HxSkSelectabilityDef selectability = model->getSelectability();
    // Models whose name starts with a dollar sign, such as the dragger's own, are left alone and
    // never cause the question.
    if ((!name.isEmpty() && name.c_str()[0] == L'$') || selectability.getGeometries())
      continue;
    // The answer holds for this call's models only: a later measurement over other models
    // asks again rather than switching them unseen.
    if (!agreed && !askForGeometrySelectability())
      return false;
    agreed = true;
    selectability.setGeometries(true);
    model->setSelectability(selectability);
  }
  return true;
}

// Ok lets the models change; Cancel ends the measurement as Escape would.
bool HxSkUIMeasurementDragger::askForGeometrySelectability()
{
  QMessageBox box(QMessageBox::Warning, QString(),
                  QCoreApplication::translate("HxSkUIMeasurementDragger", "Model selectability should be Geometries!"),
                  QMessageBox::Ok | QMessageBox::Cancel);
  box.setInformativeText(
      QCoreApplication::translate("HxSkUIMeasurementDragger", "Do you want to change selectability?"));
  box.setDefaultButton(QMessageBox::Ok);
  if (box.exec() == QMessageBox::Ok)
    return true;
  // Any answer other than Ok counts as a refusal. The flag is set before the key is posted, so
  // moves handled before the Escape do not open the box again.
  m_selectabilityDeclined = true;
  if (m_pView)
    QCoreApplication::postEvent(m_pView,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), false, 1));
  return false;
}

unsigned HxSkUIMeasurementDragger::drag(int x, int y)
{
  if (m_measureState == 0 || !complete())
    return 0;
  unsigned flags = 0;
  HxGePoint3d point;
  // Each move first settles the current marker, shown at the snap or hidden, because the state 2
  // part below reads its visibility.
  if (findSnap({x, y}, point)) {
    HxSkUISnapPoint* marker = getCurrentSnapPoint();
    if (!marker->isVisible())
      marker->setVisible(true);
    marker->setPoints(&point, nullptr);
    flags = kRepaint;
  } else
    hideGeom(flags);
  // Between the two clicks the line and text stretch from the fixed first point to the snap, or to
  // the point under the pointer when there is none, so the distance is live even over empty space.
  if (m_measureState == 2) {
    for (HxSkUIBaseMeasureObject* o : {static_cast<HxSkUIBaseMeasureObject*>(m_texts.back()), m_lines.back()})
      if (!o->isVisible())
        o->setVisible(true);
    const HxGePoint3d start = m_firstPoints.back()->position();
    const HxGePoint3d end = m_secondPoints.back()->isVisible() ? m_secondPoints.back()->position() : toEyeToWorld(x, y);
    m_texts.back()->setPoints(&start, &end);
    m_lines.back()->setPoints(&start, &end);
    flags = kRepaint;
  }
  return flags;
}

void HxSkUIMeasurementDragger::hideGeom(unsigned& flags)
{
  if (!complete())
    return;
  // In state 2 only the second marker goes: the first point is already chosen, and the line and
  // text keep following the pointer. In other states the whole current set is hidden.
  std::vector<HxSkUIBaseMeasureObject*> hide{m_secondPoints.back()};
  if (m_measureState != 2)
    hide = {m_firstPoints.back(), m_secondPoints.back(), m_lines.back(), m_texts.back()};
  // A repaint is requested only if something was visible, so moving over empty space does not
  // redraw each time.
  for (HxSkUIBaseMeasureObject* o : hide)
    if (o->isVisible()) {
      o->setVisible(false);
      flags = kRepaint;
    }
}

// The snap view follows the active view's camera as its sibling; a resized device gets the
// camera handed over once more, so the two views never disagree on the new viewport.
unsigned HxSkUIMeasurementDragger::notifyAboutViewChange(int flags)
{
  HxSkSmartPtr<HxSkGsView> active = getActiveSkViewPtr();
  // Other kinds of view change need no work here; the null ids cover a dragger built without an
  // active view.
  if (!(flags & kResized) || m_snapViewId.isNull() || !active)
    return 0;
  m_snapViewId.openObject(HxSk::kForWrite)
      ->setView(active->position(), active->target(), active->upVector(), active->fieldWidth(), active->fieldHeight(),
                active->getProjection());
  return 0;
}

void HxSkUIMeasurementDragger::applyParams()
{
  // The old colour is kept for comparison because loading overwrites m_options. Only a real change
  // recolours the objects, and it reaches finished measurements as well as the current one.
  const std::uint32_t before = m_options.m_snapColor;
  loadSnapOptionsFromRegister(&m_options);
  if (m_options.m_snapColor == before)
    return;
  for (auto* list : {&m_firstPoints, &m_secondPoints})
    for (HxSkUISnapPoint* p : *list)
      p->setColor(m_options.m_snapColor);
  for (HxSkUIMeasureText* t : m_texts)
    t->setColor(m_options.m_snapColor);
  for (HxSkUIBaseMeasureObject* l : m_lines)
    l->setColor(m_options.m_snapColor);
}

// A mode is either in the set or not, with no counting: ignoring it twice and then allowing it
// once makes it available again.
void HxSkUIMeasurementDragger::ignoreSnapMode(HxSkGeometryData::SnapMode mode, bool ignore)
{
  if (ignore)
    m_ignoredSnapModes.insert(mode);
  else
    m_ignoredSnapModes.erase(mode);
}

bool HxSkUIMeasurementDragger::isSnapModeIgnored(HxSkGeometryData::SnapMode mode) const
{
  return m_ignoredSnapModes.count(mode) != 0;
}

// This getter and the three below give the measurement in progress, or null if no objects were
// built. Right after a second click they already return the new set, not the one just completed.
HxSkUISnapPoint* HxSkUIMeasurementDragger::getFirstSnap() const
{
  return m_firstPoints.empty() ? nullptr : m_firstPoints.back();
}
HxSkUISnapPoint* HxSkUIMeasurementDragger::getSecondSnap() const
{
  return m_secondPoints.empty() ? nullptr : m_secondPoints.back();
}
HxSkUIMeasureText* HxSkUIMeasurementDragger::getText() const
{
  return m_texts.empty() ? nullptr : m_texts.back();
}
HxSkUIBaseMeasureObject* HxSkUIMeasurementDragger::getLine() const
{
  return m_lines.empty() ? nullptr : m_lines.back();
}
