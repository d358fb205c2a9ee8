#include "view/HxSkUIBaseView.h"

#include "app/ErrorText.h"
#include "app/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "view/HighlightStyleSetup.h"

std::vector<HxSkUIBaseView::DeviceEntry> HxSkUIBaseView::devicesOf(const HxSkDatabaseId& database)
{
  std::vector<DeviceEntry> entries;
  HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  for (const HxSkGsDeviceId& device : db->getGsDevices())
    entries.push_back({device, toQString(device.openObject()->getName())});
  if (entries.empty())
    entries.push_back({HxSkGsDeviceId(), QStringLiteral("Model")});
  return entries;
}

HxSkUIBaseView::HxSkUIBaseView(const HxSkDatabaseId& database, const HxSkGsDeviceId& device,
                               QWidget* parent)
  : QGLWidget(parent), m_database(database), m_device(device)
{
  setMinimumSize(64, 64);
}

HxSkSmartPtr<HxSkGsDevice> HxSkUIBaseView::openDevice() const
{
  return m_device.openObject(HxSk::kForWrite);
}

HxSkGsViewId HxSkUIBaseView::getActiveSkViewId() const
{
  if (m_device.isNull())
    return HxSkGsViewId();
  HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  HxSkGsViewId active = device->getActiveView();
  if (active.isNull()) {
    const std::vector<HxSkGsViewId> views = device->getViews();
    if (!views.empty())
      active = views.front();
  }
  return active;
}

void HxSkUIBaseView::setOptions(const HxSkUIGeneralOptions& general,
                                const HxSkUIPerformanceOptions& performance,
                                const HxSkUIGridOptions& grid,
                                const HxSkUIAppearanceOptions& appearance)
{
  m_general = general;
  m_performance = performance;
  m_grid = grid;
  m_appearance = appearance;
}

void HxSkUIBaseView::setupDevice()
{
  if (m_deviceSetUp)
    return;
  if (m_device.isNull()) {
    // A database without a device gets one, with a view of every model.
    HxSkSmartPtr<HxSkDatabase> db = m_database.openObject(HxSk::kForWrite);
    m_device = db->createGsDevice(toHxString(QStringLiteral("Model")));
    HxSkSmartPtr<HxSkGsDevice> device = openDevice();
    HxSkSmartPtr<HxSkGsView> view = device->createView().openObject(HxSk::kForWrite);
    view->setRenderMode(HxSkGsView::RenderMode(m_general.m_newViewRenderMode));
    for (const HxSkModelId& model : db->getModels())
      view->addModel(model);
  }
  m_deviceSetUp = true;
  pushOptions();
  openDevice()->setHighlightStyle(prepareHighlightStyle(m_database, m_appearance));
  updateGrid();
}

void HxSkUIBaseView::pushOptions()
{
  HxSkSmartPtr<HxSkGsDevice> device = openDevice();
  m_general.setToDevice(device);
  m_performance.setToDevice(device);
  m_appearance.setToDevice(device);
  device->setBackgroundColor(m_appearance.m_bgColor & 0xFFFFFF);
}

void HxSkUIBaseView::setGeneralOptions(const HxSkUIGeneralOptions& options)
{
  const bool gridSwitched = options.m_enableGrid != m_general.m_enableGrid;
  m_general = options;
  if (m_deviceSetUp)
    m_general.setToDevice(openDevice());
  if (gridSwitched)
    updateGrid();
  update();
}

void HxSkUIBaseView::setPerformanceOptions(const HxSkUIPerformanceOptions& options)
{
  m_performance = options;
  if (m_deviceSetUp)
    m_performance.setToDevice(openDevice());
  update();
}

void HxSkUIBaseView::setGridOptions(const HxSkUIGridOptions& options)
{
  m_grid = options;
  updateGrid();
}

void HxSkUIBaseView::updateGrid()
{
  // The grid lives in the active view, which exists once the device is set up.
  if (!m_deviceSetUp)
    return;
  m_viewGrid.update(m_database, getActiveSkViewId(), m_grid, m_general.m_enableGrid);
  update();
}

const HxSkUIGridOptions& HxSkUIBaseView::getGridOptions()
{
  const HxGePoint3d& origin = HxGePoint3d::kOrigin;
  if (m_general.m_enableGrid && m_grid.m_firstPoint.isEqualTo(origin) && m_grid.m_secondPoint.isEqualTo(origin) &&
      m_grid.m_autoAxisLength == 0.0)
    m_grid.m_autoAxisLength = m_viewGrid.axisLength();
  return m_grid;
}

HxSkHighlightStyleId HxSkUIBaseView::getHighlightStyle() const
{
  return m_device.isNull() ? HxSkHighlightStyleId() : m_device.openObject()->getHighlightStyle();
}

void HxSkUIBaseView::setHighlightStyle(const HxSkHighlightStyleId& style)
{
  if (m_device.isNull() || style.isNull())
    return;
  openDevice()->setHighlightStyle(style);
  update();
}

void HxSkUIBaseView::setAppearanceOptions(const HxSkUIAppearanceOptions& options)
{
  m_appearance = options;
  if (m_deviceSetUp)
    pushOptions();
  update();
}

void HxSkUIBaseView::initializeGL()
{
  ErrorText::guard(this, [this] { setupDevice(); });
}

void HxSkUIBaseView::paintGL()
{
  const uint32_t c = m_appearance.m_bgColor;
  glClearColor(float(c & 0xFF) / 255.f, float((c >> 8) & 0xFF) / 255.f,
               float((c >> 16) & 0xFF) / 255.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
