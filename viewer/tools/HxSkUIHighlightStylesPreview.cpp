// The highlight styles dialog's preview: its own scene, device and view.
#include "tools/HxSkUIHighlightStylesPreview.h"

#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkFactory.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSelectionSet.h"
#include "lumiste/HxSkVisualStyle.h"

#include <QEvent>

#include <cmath>

// Draws a sphere and a highlighted cube from a database of its own, so that a style can be tried
// without touching the view's. The scene, device and view are built by initialize() on the first
// paint; until then the other methods find null ids and do little or nothing. updatePreview
// redraws and collects the names of the styles shown at a change, which the dialog reads on Ok.
// The two free functions at the end tell whether a change of style calls for a regeneration.
HxSkUIHighlightStylesPreview::HxSkUIHighlightStylesPreview(HxSkUIBaseView*, QWidget* parent)
    : QGLWidget(parent), m_database(hxSkGetFactory().createDatabase())
{
  setAttribute(Qt::WA_PaintOnScreen);
  setBackgroundRole(QPalette::NoRole);
}

HxSkUIHighlightStylesPreview::~HxSkUIHighlightStylesPreview()
{
  if (!m_database.isNull() && m_database.openObject())
    hxSkGetFactory().removeDatabase(m_database);
}

void HxSkUIHighlightStylesPreview::setHighlightStyle(const HxSkHighlightStyleId& style)
{
  if (style.isNull())
    return;
  // Stored even without a device, because initialize() hands the stored style to the device it
  // creates.
  m_highlightStyle = style;
  if (auto device = m_device.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : m_device.openObject(HxSk::kForWrite)) {
    device->setHighlightStyle(style);
    device->invalidate();
    update();
  }
}

void HxSkUIHighlightStylesPreview::updatePreview(bool changed)
{
  if (changed) {
    if (auto device = m_device.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : m_device.openObject(HxSk::kForWrite))
      device->invalidate();
    if (auto style = m_highlightStyle.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : m_highlightStyle.openObject()) {
      const QString name = toQString(style->getName());
      // A name is listed once, however often its style is edited.
      if (!m_styleNames.contains(name))
        m_styleNames.append(name);
    }
  }
  update();
  highlightBox();
}

// initialize() does not highlight the cube. The first highlight comes with the first updatePreview
// after it, which the dialog brings about by calling set2DMode.
void HxSkUIHighlightStylesPreview::highlightBox()
{
  auto view = m_view.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_view.openObject(HxSk::kForWrite);
  if (!view)
    return;
  HxSkSelectionSet set;
  set.append(m_box, HxSkSubItemPath{{m_box}, {}, {}});
  view->highlight(m_box, set.items().front().path, true);
}

void HxSkUIHighlightStylesPreview::set2DMode(bool twoD)
{
  auto view = m_view.isNull() ? HxSkSmartPtr<HxSkGsView>() : m_view.openObject(HxSk::kForWrite);
  if (!view)
    return;
  const HxSkVisualStyleId style = m_database.openObject()->findVisualStyle(HxString(twoD ? L"2dWireframe" : L"Shaded"));
  if (style.isNull())
    return;
  view->setVisualStyle(style);
  // Passing true also lists the shown style's name, so a listed style need not have been edited.
  updatePreview(true);
  m_b2DMode = twoD;
}

void HxSkUIHighlightStylesPreview::initialize()
{
  if (m_bInitialized)
    return;
  // Set before the work, so a set-up that stops early is not tried again on the next paint.
  m_bInitialized = true;
  auto database = m_database.openObject(HxSk::kForWrite);
  m_model = database->createModel(L"Model");
  auto model = m_model.openObject(HxSk::kForWrite);
  const double quarter = -0.7853981633974483;
  HxGeMatrix3d modelling =
      HxGeMatrix3d::rotation(quarter, HxGeVector3d(1, 0, 0)) * HxGeMatrix3d::rotation(quarter, HxGeVector3d(0, 0, 1));

  m_sphere = model->appendEntity(L"Entity_Sphere");
  auto sphere = m_sphere.openObject(HxSk::kForWrite);
  sphere->setColor(HxSkColorDef(0, 0, 255));
  sphere->appendSphere(HxGePoint3d(-0.14, 0, 0), 0.24);
  sphere->transformBy(modelling);

  m_box = model->appendEntity(L"Entity_Cube");
  auto box = m_box.openObject(HxSk::kForWrite);
  box->setColor(HxSkColorDef(255, 0, 0));
  box->appendBox(HxGePoint3d(0.2175, 0.1715, 0.0425), 0.285, 0.297, 0.385);
  // Set after the sphere was transformed: both solids share the rotation, but only the cube is
  // shifted by -0.1 along x.
  modelling.setTranslation(HxGeVector3d(-0.1, 0, 0));
  box->transformBy(modelling);

  m_device = database->createGsDevice(L"Device");
  if (m_device.isNull())
    return;
  auto device = m_device.openObject(HxSk::kForWrite);
  device->setOption(HxSkGsDevice::UseVisualStyles, true);
  device->setOption(HxSkGsDevice::UseCompositeMetafiles, true);
  m_view = device->createView(HxString(L"Device"));
  auto view = m_view.openObject(HxSk::kForWrite);
  const double ratio = devicePixelRatioF();
  // The rectangle is in device pixels: at 250 by 250 and a ratio of 2 it ends at 500. It is set
  // once, which suits the fixed size the dialog gives the widget.
  view->setDeviceRect(HxSkDCRect(0, int(width() * ratio), 0, int(height() * ratio)));
  view->setView(HxGePoint3d(0, 0, 1), HxGePoint3d::kOrigin, HxGeVector3d(0, 1, 0), 1.0, 0.6);
  view->addModel(m_model);
  device->setActiveView(m_view);
  view->zoom(1.22);
  if (const HxSkVisualStyleId shaded = database->findVisualStyle(HxString(L"Shaded")); !shaded.isNull())
    view->setVisualStyle(shaded);
  if (!m_highlightStyle.isNull())
    device->setHighlightStyle(m_highlightStyle);
}

// While the scene is set up, the paints that the set-up itself provokes are dropped.
bool HxSkUIHighlightStylesPreview::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == this && event->type() == QEvent::Paint)
    return true;
  return QGLWidget::eventFilter(watched, event);
}

void HxSkUIHighlightStylesPreview::paintEvent(QPaintEvent* event)
{
  ErrorText::guard(this, [this] {
    if (!m_bInitialized) {
      // The filter drops this widget's paints as long as it is in place, so it has to come off
      // after the set-up.
      installEventFilter(this);
      initialize();
      removeEventFilter(this);
    } else
      setAttribute(Qt::WA_NoSystemBackground);
  });
  // The dialog paints the preview once before it shows, for the set-up alone: a window that
  // is not on screen has nothing to draw into.
  if (isVisible())
    QGLWidget::paintEvent(event);
}

void HxSkUIHighlightStylesPreview::paintGL()
{
  ErrorText::guard(this, [this] {
    if (auto device = m_device.isNull() ? HxSkSmartPtr<HxSkGsDevice>() : m_device.openObject(HxSk::kForWrite))
      device->update();
  });
}

// Looks at the 3D entries alone, and a draw mode counts only while its edges are visible. A null
// style needs nothing.
bool isHighlightStyleNeedNotExistingEdges(const HxSkHighlightStyleId& styleId)
{
  auto style = styleId.isNull() ? HxSkSmartPtr<HxSkHighlightStyle>() : styleId.openObject();
  if (!style)
    return false;
  for (HxSkHighlightStyle::Entry entry : {HxSkHighlightStyle::k3DEntry, HxSkHighlightStyle::k3DTopEntry})
    if (style->getEdgesDrawMode(entry) != 0 && style->getEdgesVisibility(entry))
      return true;
  return false;
}

// True when just one of the two styles needs the extra edges. From mode 0 to a visible mode 1 the
// answers are false and true, so a regeneration is due; from a visible 1 to a visible 2 both are
// true and none is.
bool isNeedRegen(const HxSkHighlightStyleId& oldStyle, const HxSkHighlightStyleId& newStyle)
{
  return isHighlightStyleNeedNotExistingEdges(oldStyle) != isHighlightStyleNeedNotExistingEdges(newStyle);
}
