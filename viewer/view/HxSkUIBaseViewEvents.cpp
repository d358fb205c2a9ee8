// HxSkUIBaseView: painting, and the mouse and key events handed to the active dragger.
// An exception must never leave a Qt handler, so each runs through ErrorText::guard.
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkExtendedView.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "view/HxSkUIViewDependentObject.h"
#include "view/draggers/HxSkUICollideDragger.h"
#include "view/draggers/HxSkUIFreeOrbitDragger.h"
#include "view/draggers/HxSkUIOrbitDragger.h"
#include "view/draggers/HxSkUIPanDragger.h"
#include "view/draggers/HxSkUIZoomWindowDragger.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
// How often a dragger that asks for it redraws its own geometry.
constexpr int kDraggerInvalidateMs = 400;
} // namespace

void HxSkUIBaseView::initializeGL()
{
  ErrorText::guard(this, [this] { setupDevice(); });
}

void HxSkUIBaseView::resizeGL(int, int)
{
  ErrorText::guard(this, [this] {
    updateDeviceRect();
    if (m_dragger)
      applyFlags(m_dragger->notifyAboutViewChange(HxSkDragger::kResized));
  });
}

void HxSkUIBaseView::clearFrame()
{
  const uint32_t c = m_appearance.m_bgColor;
  glClearColor(float(c & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f, float((c >> 16) & 0xFF) / 255.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void HxSkUIBaseView::paintGL()
{
  // A paint draws its frame whole: the slices of one drawn so far are given up (an orbit or a
  // resize does not wait for them), and this frame takes their buffers.
  m_slicing = false;
  clearFrame();
  // A software GL over X takes a window's size anew only after a swap: the first frame of a
  // view laid out after its GL was set up would go into buffers of the size it was made with,
  // and the screen would show nothing of it until a later frame. One swap of the cleared
  // frame first gives the first frame the window's size.
  if (!m_drawableSwapped) {
    m_drawableSwapped = true;
    swapBuffers();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  ErrorText::guard(this, [this] {
    if (!m_deviceSetUp)
      return;
    stepAnimation();
    for (HxSkUIViewDependentObject* object : m_rotationListeners) {
      HxSkGsViewId view = openDevice()->getActiveView();
      if (view.isNull()) {
        const std::vector<HxSkGsViewId> views = openDevice()->getViews();
        if (object->m_viewIndex < views.size())
          view = views[std::size_t(object->m_viewIndex)];
      }
      object->update(view);
    }
    if (m_dragger && m_dragger->invalidateMode() == 0)
      m_dragger->drawInvalidate();
    else if (m_dragger)
      scheduleDraggerInvalidate();
    HxSkSmartPtr<HxSkGsDevice> device = openDevice();
    QElapsedTimer clock;
    clock.start();
    device->invalidate();
    // A large model shows what is drawn first; the rest follows in the next paint.
    device->updateInSteps(nullptr);
    const bool more = m_moreToDraw = device->hasMoreToDraw();
    const QString notes = more ? m_drawingNotes : toQString(device->getDrawingNotes());
    device.release();
    m_framesPerSecond = 1e9 / std::max<double>(double(clock.nsecsElapsed()), 1.0);
    if (more)
      askForNextStep();
    noteFrameDrawn(notes, clock.elapsed(), more);
    paintOverlays();
  });
}

void HxSkUIBaseView::noteFrameDrawn(const QString& notes, qint64 milliseconds, bool more)
{
  if (notes != m_drawingNotes) {
    m_drawingNotes = notes;
    emit drawingNotesChangedSg(notes);
  }
  if (!m_firstDrawTimed) {
    // The first drawing vectorizes the whole scene: the file's vectorization time.
    m_databaseInfo.m_vectorization += milliseconds;
    m_firstDrawTimed = !more;
    if (m_firstDrawTimed)
      emit databaseInfoChangedSg();
  }
}

void HxSkUIBaseView::askForNextStep()
{
  if (m_nextStepAsked)
    return;
  m_nextStepAsked = true;
  // A timer rather than a posted call: the event loop takes posted calls before the timers
  // that came due meanwhile, so that a close asked for while a step was built waited for
  // the next step too; timers that came due before this one go first.
  if (!m_nextStepTimer) {
    m_nextStepTimer = new QTimer(this);
    m_nextStepTimer->setSingleShot(true);
    connect(m_nextStepTimer, &QTimer::timeout, this, &HxSkUIBaseView::buildNextStep);
  }
  m_nextStepTimer->start(0);
}

void HxSkUIBaseView::scheduleDraggerInvalidate()
{
  if (!m_draggerInvalidateTimer) {
    m_draggerInvalidateTimer = new QTimer(this);
    m_draggerInvalidateTimer->setSingleShot(true);
    connect(m_draggerInvalidateTimer, &QTimer::timeout, this, &HxSkUIBaseView::invalidateDragger);
  }
  if (!m_draggerInvalidateTimer->isActive())
    m_draggerInvalidateTimer->start(kDraggerInvalidateMs);
}

void HxSkUIBaseView::invalidateDragger()
{
  ErrorText::guard(this, [this] {
    if (!m_dragger || m_dragger->invalidateMode() <= 0)
      return;
    m_dragger->drawInvalidate();
    update();
  });
}

void HxSkUIBaseView::buildNextStep()
{
  m_nextStepAsked = false;
  ErrorText::guard(this, [this] {
    if (!m_deviceSetUp || !m_moreToDraw || !context() || !context()->isValid())
      return;
    if (m_slicing) {
      drawNextSlice();
      return;
    }
    QElapsedTimer clock;
    clock.start();
    makeCurrent();
    HxSkSmartPtr<HxSkGsDevice> device = openDevice();
    device->buildNextStep();
    const bool built = !device->hasMoreToDraw();
    device.release();
    doneCurrent();
    if (!m_firstDrawTimed)
      m_databaseInfo.m_vectorization += clock.elapsed();
    // The whole model's frame is drawn a slice at a time too: drawing a large model took the
    // window a second or more at once, which a close or a quit asked for meanwhile waited for.
    m_slicing = built;
    askForNextStep();
  });
}

void HxSkUIBaseView::drawNextSlice()
{
  QElapsedTimer clock;
  clock.start();
  makeCurrent();
  HxSkSmartPtr<HxSkGsDevice> device = openDevice();
  // The frame goes into the window's back buffer, shown only once whole.
  const bool whole = device->drawFrameSlice(kSliceTime, [this] { clearFrame(); });
  // The scene changed meanwhile: its new part is built in steps first.
  const bool more = device->hasMoreToDraw();
  const QString notes = whole && !more ? toQString(device->getDrawingNotes()) : m_drawingNotes;
  device.release();
  if (!m_firstDrawTimed)
    m_databaseInfo.m_vectorization += clock.elapsed();
  if (whole && !more) {
    m_slicing = false;
    m_moreToDraw = false;
    noteFrameDrawn(notes, 0, false);
    paintOverlays();
    swapBuffers();
  } else if (more) {
    m_slicing = false;
  }
  doneCurrent();
  if (m_moreToDraw)
    askForNextStep();
}

void HxSkUIBaseView::paintOverlays()
{
  m_overlays.m_showWcs = m_general.m_enableWcs;
  m_overlays.m_showViewCube = m_general.m_enableViewCube;
  m_overlays.m_showFps = m_general.m_enableFps;
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (!view || !ViewOverlays::hasRoom(size()) ||
      !(m_overlays.m_showWcs || m_overlays.m_showViewCube || m_overlays.m_showFps))
    return;
  const HxGeMatrix3d worldToEye = view->worldToEyeMatrix();
  view.release();
  m_overlays.drawOverFrame(size(), devicePixelRatioF(), worldToEye, m_framesPerSecond);
}

bool HxSkUIBaseView::pressViewCube(const QPoint& at)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  HxGeVector3d toCamera;
  if (!view || !m_overlays.cubeViewAt(at, size(), view->worldToEyeMatrix(), toCamera))
    return false;
  view.release();
  turnToStandardView(toCamera);
  return true;
}

void HxSkUIBaseView::hoverViewCube(const QPoint& at)
{
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  HxGeVector3d toCamera;
  const bool hovering = view && m_overlays.cubeViewAt(at, size(), view->worldToEyeMatrix(), toCamera);
  if (hovering == m_overlays.m_hovering && (!hovering || toCamera == m_overlays.m_hoveredView))
    return;
  m_overlays.m_hovering = hovering;
  m_overlays.m_hoveredView = toCamera;
  update();
}

void HxSkUIBaseView::turnToStandardView(const HxGeVector3d& toCamera)
{
  HxSkExtendedView* extended = getActiveSkExtendedView();
  if (!extended || toCamera.isZeroLength())
    return;
  // The end camera is found by framing the model from the new side at once; the camera then
  // goes back and moves there, animated when the options ask for it.
  const HxSkCamera from = extended->getCamera();
  const HxGeVector3d direction = toCamera.normal();
  // Straight up or down the screen's up is north; from any other side it is the world's up.
  const bool vertical = std::hypot(direction.x, direction.y) < 1e-9;
  const double distance = std::max((from.position - from.target).length(), 1e-9);
  extended->setupCamera(from.target + direction * distance, from.target,
                        vertical ? HxGeVector3d::kYAxis : HxGeVector3d::kZAxis, from.fieldWidth, from.fieldHeight,
                        from.projection);
  extended->zoomToExtents(framedExtents(), false);
  const HxSkCamera to = extended->getCamera();
  const bool animate = m_general.m_useAnimation;
  if (animate)
    extended->setupCamera(from.position, from.target, from.up, from.fieldWidth, from.fieldHeight, from.projection);
  extended->setupCamera(to.position, to.target, to.up, to.fieldWidth, to.fieldHeight, to.projection, animate);
  if (animate)
    startAnimation(extended->getAnimation());
  else if (m_dragger)
    applyFlags(m_dragger->notifyAboutViewChange(HxSkDragger::kPresetView));
  update();
}

void HxSkUIBaseView::stepAnimation()
{
  if (!m_pAnimation)
    return;
  if (m_pAnimation->step()) {
    update();
    return;
  }
  // The animation is over: end the fixed frame rate and tell the dragger.
  m_pAnimation = nullptr;
  if (HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr())
    if (view->isFixedFrameRateInProgress())
      view->endFixedFrameRate();
  if (m_postAnimationFlags & kResumeSceneGraph) {
    m_postAnimationFlags &= ~unsigned(kResumeSceneGraph);
    startSceneGraph();
  }
  if (m_dragger)
    applyFlags(m_dragger->notifyAboutViewChange(HxSkDragger::kPresetView));
}

bool HxSkUIBaseView::startAnimation(HxSkAnimation* animation)
{
  if (!animation)
    return false;
  m_pAnimation = animation;
  animation->start();
  if (m_performance.m_fixedFrameRate)
    if (HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr())
      if (!view->isFixedFrameRateInProgress() && m_performance.m_fixedFrameRateValue > 0.0)
        view->beginFixedFrameRate(m_performance.m_fixedFrameRateValue);
  update();
  return true;
}

void HxSkUIBaseView::applyFlags(unsigned flags)
{
  if ((flags & HxSkDragger::kCursor) && m_dragger)
    if (auto* dragger = dynamic_cast<HxSkUIBaseDragger*>(m_dragger.get()))
      setCursor(dragger->m_cursor);
  if (flags & HxSkDragger::kRepaint)
    update();
  if (flags & HxSkDragger::kFinish)
    finishDragger();
}

void HxSkUIBaseView::runDragger(const std::function<unsigned(HxSkDragger&)>& operation)
{
  ErrorText::guard(this, [&] {
    if (m_dragger)
      applyFlags(operation(*m_dragger));
  });
}

HxSharedPtr<HxSkDragger> HxSkUIBaseView::newOrbit()
{
  auto* orbit = new HxSkUIOrbitDragger(m_device, m_mainModel, m_draggersModel, this, false, m_general.m_isolateHide);
  orbit->m_pPerformanceOptions = &m_performance;
  return HxSharedPtr<HxSkDragger>(orbit);
}

bool HxSkUIBaseView::isNavigationDragger() const
{
  return dynamic_cast<HxSkUIBaseDraggerWithSelection*>(m_dragger.get()) != nullptr;
}

void HxSkUIBaseView::startDragger(HxSharedPtr<HxSkDragger> dragger, bool keepPrevious)
{
  HxSharedPtr<HxSkDragger> previous = m_dragger;
  if (auto* outgoing = dynamic_cast<HxSkUIBaseDragger*>(previous.get()))
    outgoing->onDraggerChanged();
  m_dragger = dragger;
  // A dragger that is not kept goes before the new one starts: draggers of one kind share
  // their temporary entity by name, and the outgoing one removes it when it goes.
  if (!keepPrevious && previous) {
    // A dropped dragger is finished first, so it takes its temporary geometry away.
    unsigned flags = 0;
    if (previous->canFinish())
      previous->finish(flags);
    previous.release();
  }
  auto* incoming = dynamic_cast<HxSkUIBaseDragger*>(dragger.get());
  const HxSharedPtr<HxSkDragger> successor = previous;
  applyFlags(incoming ? incoming->start(successor, cursor(), getActiveSkExtendedView())
                      : dragger->start(successor, getActiveSkExtendedView()));
  if (!m_temporaryNavigation)
    emit toolChangedSg();
}

void HxSkUIBaseView::finishDragger()
{
  if (!m_dragger || !m_dragger->canFinish())
    return;
  unsigned flags = 0;
  HxSharedPtr<HxSkDragger> next = m_dragger->finish(flags);
  applyFlags(flags & ~HxSkDragger::kFinish);
  m_dragger.release();
  // What the tool waited for goes with it.
  if (!m_hint.isEmpty())
    showHint(QString());
  startDragger(next ? next : newOrbit(), false);
}

void HxSkUIBaseView::runOrbit()
{
  ErrorText::guard(this, [this] { startDragger(newOrbit(), false); });
}

void HxSkUIBaseView::runPan()
{
  ErrorText::guard(this, [this] {
    auto* pan = new HxSkUIPanDragger(m_device, m_mainModel, m_draggersModel, this, false, m_general.m_isolateHide);
    pan->m_pPerformanceOptions = &m_performance;
    startDragger(HxSharedPtr<HxSkDragger>(pan), false);
  });
}

void HxSkUIBaseView::runFreeOrbit()
{
  ErrorText::guard(this, [this] {
    auto* orbit =
        new HxSkUIFreeOrbitDragger(m_device, m_mainModel, m_draggersModel, this, false, m_general.m_isolateHide);
    orbit->m_pPerformanceOptions = &m_performance;
    startDragger(HxSharedPtr<HxSkDragger>(orbit), false);
  });
}

void HxSkUIBaseView::runZoomWindow()
{
  ErrorText::guard(this, [this] {
    startDragger(HxSharedPtr<HxSkDragger>(new HxSkUIZoomWindowDragger(m_device, m_draggersModel, this)), true);
  });
}

void HxSkUIBaseView::mousePressEvent(QMouseEvent* event)
{
  m_eventModifiers = event->modifiers();
  const QPoint at = toDevicePixels(event->localPos());
  const int x = at.x(), y = at.y();
  bool onCube = false;
  if (event->button() == Qt::LeftButton)
    ErrorText::guard(this, [&] { onCube = pressViewCube(event->localPos().toPoint()); });
  if (onCube)
    return;
  if (event->button() == Qt::LeftButton) {
    runDragger([&](HxSkDragger& dragger) {
      if (auto* navigation = dynamic_cast<HxSkUIBaseDraggerWithSelection*>(&dragger))
        navigation->setSelectionEnabled(m_selectionEnabled);
      const unsigned flags = dragger.activate();
      return flags | dragger.nextpoint(x, y);
    });
  } else if (event->button() == Qt::MiddleButton && !m_temporaryNavigation) {
    ErrorText::guard(this, [&] {
      // The middle button pans; with a modifier it orbits, unless an orbit runs already.
      const bool orbit = event->modifiers() != Qt::NoModifier && !dynamic_cast<HxSkUIOrbitDragger*>(m_dragger.get());
      m_temporaryNavigation = true;
      HxSharedPtr<HxSkDragger> dragger;
      if (orbit)
        dragger = newOrbit();
      else {
        auto* pan = new HxSkUIPanDragger(m_device, m_mainModel, m_draggersModel, this, false, m_general.m_isolateHide);
        pan->m_pPerformanceOptions = &m_performance;
        dragger = HxSharedPtr<HxSkDragger>(pan);
      }
      startDragger(dragger, true);
      applyFlags(m_dragger->activate() | m_dragger->nextpoint(x, y));
    });
  } else if (event->button() == Qt::RightButton) {
    runDragger([&](HxSkDragger& dragger) { return dragger.processMouseRightBtn(x, y); });
  }
}

void HxSkUIBaseView::mouseMoveEvent(QMouseEvent* event)
{
  m_eventModifiers = event->modifiers();
  if (event->buttons() == Qt::NoButton)
    ErrorText::guard(this, [&] { hoverViewCube(event->localPos().toPoint()); });
  const QPoint at = toDevicePixels(event->localPos());
  const int x = at.x(), y = at.y();
  runDragger([&](HxSkDragger& dragger) {
    const bool held = event->buttons() & (Qt::LeftButton | Qt::MiddleButton);
    return held || dragger.needsFreeDrag() ? dragger.drag(x, y) : 0u;
  });
}

void HxSkUIBaseView::leaveEvent(QEvent* event)
{
  ErrorText::guard(this, [&] { hoverViewCube(QPoint(-1, -1)); });
  QGLWidget::leaveEvent(event);
}

void HxSkUIBaseView::mouseReleaseEvent(QMouseEvent* event)
{
  m_eventModifiers = event->modifiers();
  const QPoint at = toDevicePixels(event->localPos());
  const int x = at.x(), y = at.y();
  if (event->button() == Qt::LeftButton)
    runDragger([&](HxSkDragger& dragger) { return dragger.nextpointup(x, y); });
  else if (event->button() == Qt::MiddleButton && m_temporaryNavigation) {
    runDragger([&](HxSkDragger& dragger) { return dragger.nextpointup(x, y); });
    m_temporaryNavigation = false;
    // The pan or orbit hands the events back to the tool, which still waits for what it said.
    const QString hint = m_hint;
    ErrorText::guard(this, [this] { finishDragger(); });
    if (!hint.isEmpty() && m_hint.isEmpty())
      showHint(hint);
  }
}

void HxSkUIBaseView::escape()
{
  if (!m_dragger)
    return;
  const bool hadSelection = !m_highlightedSet.isNull() && !m_highlightedSet->isEmpty();
  applyFlags(m_dragger->processEscape());
  // Escape clears a navigation's selection first; a command (collide) ends at once, its
  // button released.
  const bool command = dynamic_cast<HxSkUICollideDragger*>(m_dragger.get()) != nullptr;
  if (isNavigationDragger() && hadSelection && !command) {
    update();
    return;
  }
  finishDragger();
  disableMarkups(false);
  update();
  emit escPressedSg();
}

void HxSkUIBaseView::keyPressEvent(QKeyEvent* event)
{
  m_eventModifiers = event->modifiers();
  switch (event->key()) {
  case Qt::Key_Escape: ErrorText::guard(this, [this] { escape(); }); break;
  case Qt::Key_Backspace: runDragger([](HxSkDragger& d) { return d.processBackspace(); }); break;
  case Qt::Key_Return:
  case Qt::Key_Enter: runDragger([](HxSkDragger& d) { return d.processEnter(); }); break;
  case Qt::Key_Delete: runDragger([](HxSkDragger& d) { return d.processDelete(); }); break;
  default:
    if (!event->text().isEmpty()) {
      const std::wstring text = event->text().toStdWString();
      runDragger([&](HxSkDragger& d) { return d.processText(HxString(text.c_str())); });
    } else
      QGLWidget::keyPressEvent(event);
  }
}

void HxSkUIBaseView::wheelEvent(QWheelEvent* event)
{
  ErrorText::guard(this, [&] {
    HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
    if (view.isNull())
      return;
    // Zoom about the point under the cursor: it stays where it is.
    const QPointF at = event->position() * devicePixelRatioF();
    const HxGePoint3d before = view->deviceToWorld(at.x(), at.y());
    const double steps = event->angleDelta().y() / 120.0;
    view->zoom(std::pow(m_general.m_zoomStep > 0.0 ? m_general.m_zoomStep : 2.0, steps / 2.0));
    const HxGePoint3d after = view->deviceToWorld(at.x(), at.y());
    view->dolly(view->worldToEyeMatrix().transformVector(before - after));
    if (m_dragger)
      applyFlags(m_dragger->notifyAboutViewChange(HxSkDragger::kZoom));
    update();
  });
}
