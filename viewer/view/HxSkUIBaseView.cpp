/*
 * Shows one device of a database in a GL widget and keeps the device in step with the user's
 * options. The constructor only notes the ids and the main model; setupDevice later creates a
 * device if there is none, prepares the models, pushes the options, frames the scene when needed
 * and starts the draggers. The option setters store the new set and, once the device is set up,
 * pass it on, regenerating the scene when the change calls for that. Most methods reach the scene
 * through the active view, which falls back to the device's first view.
 */
#include "view/HxSkUIBaseView.h"

#include "common/ErrorText.h"
#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkGsView.h"
#include "lumiste/HxSkModel.h"
#include "lumiste/HxSkSelectabilityDef.h"
#include "common/ViewerSettings.h"
#include "lumiste/HxSkExtendedView.h"
#include "tools/HxSkUIExportStatisticDialog.h"
#include "view/HighlightStyleParams.h"
#include "view/HighlightStyleSetup.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <utility>

std::vector<HxSkUIBaseView::DeviceEntry> HxSkUIBaseView::devicesOf(const HxSkDatabaseId& database)
{
  std::vector<DeviceEntry> entries;
  HxSkSmartPtr<HxSkDatabase> db = database.openObject();
  for (const HxSkGsDeviceId& device : db->getGsDevices())
    entries.push_back({device, toQString(device.openObject()->getName())});
  // A database without devices still yields one entry, so it can be shown. Its null id is what
  // later makes setupDevice create a device, which gets the same name, "Model".
  if (entries.empty())
    entries.push_back({HxSkGsDeviceId(), QStringLiteral("Model")});
  return entries;
}

const wchar_t* const HxSkUIBaseView::kDraggersModelName = L"$HFN_SKVIEWER_DRAGGERS";

HxSkUIBaseView::HxSkUIBaseView(const HxSkDatabaseId& database, const HxSkGsDeviceId& device, QWidget* parent)
    : QGLWidget(parent), m_database(database), m_device(device)
{
  setMinimumSize(64, 64);
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Lower-cased so that "PLAN.DWG" matches "dwg" in the list below.
  const QString suffix = QFileInfo(toQString(database.openObject()->getFilePath())).suffix().toLower();
  static const QStringList kBlockFormats = {"lsf", "dwg", "dxf", "dgn", "rvt", "rfa", "ifc"};
  m_fileCanContainBlocks = kBlockFormats.contains(suffix);
  // The source tree binds its models to the views' main models as soon as the file is shown,
  // before the first paint.
  if (!m_device.isNull())
    m_mainModel = firstSceneModel();
}

// The draggers go first: they hold ids of this view's objects.
HxSkUIBaseView::~HxSkUIBaseView()
{
  emit clearHiddenNodesMapSg(m_database);
  m_dragger.release();
  m_pSelectDragger.reset();
  // The device's GL objects live in this widget's context: they go while it is current,
  // never later in another view's.
  if (m_deviceSetUp && hxSkGsDeviceDriver() && context() && context()->isValid()) {
    makeCurrent();
    hxSkGsDeviceDriver()->release(m_device);
    doneCurrent();
  }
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
  // A device need not have an active view; its first one then stands in. Without views the result
  // is null, which callers have to test.
  if (active.isNull()) {
    const std::vector<HxSkGsViewId> views = device->getViews();
    if (!views.empty())
      active = views.front();
  }
  return active;
}

void HxSkUIBaseView::setOptions(const HxSkUIGeneralOptions& general, const HxSkUIPerformanceOptions& performance,
                                const HxSkUIGridOptions& grid, const HxSkUIAppearanceOptions& appearance)
{
  // Only stores the sets. Nothing reaches the device until setupDevice calls pushOptions, unlike
  // the single setters below, which also update a device already set up.
  m_general = general;
  m_performance = performance;
  m_grid = grid;
  m_appearance = appearance;
}

HxSkSmartPtr<HxSkGsView> HxSkUIBaseView::getActiveSkViewPtr() const
{
  const HxSkGsViewId view = getActiveSkViewId();
  return view.isNull() ? HxSkSmartPtr<HxSkGsView>() : view.openObject(HxSk::kForWrite);
}

HxSkExtendedView* HxSkUIBaseView::getActiveSkExtendedView()
{
  const HxSkGsViewId view = getActiveSkViewId();
  if (view.isNull())
    return nullptr;
  // One wrapper is kept per view handle and reused. The map owns it, so the returned pointer must
  // not be deleted by the caller.
  std::unique_ptr<HxSkExtendedView>& extended = m_extendedViews[view.getHandle()];
  if (!extended)
    extended = std::make_unique<HxSkExtendedView>(view);
  return extended.get();
}

void HxSkUIBaseView::setupDevice()
{
  // The setup runs once; later calls return at once.
  if (m_deviceSetUp)
    return;
  const bool newDevice = m_device.isNull();
  if (newDevice)
    createDeviceWithView();
  // Set before the remaining steps because updateDeviceRect and updateGrid do nothing while it is
  // false.
  m_deviceSetUp = true;
  // Has to precede applySelectabilityToModels and createDraggers, which use the draggers model and
  // main model found here.
  prepareModels();
  pushOptions();
  applySelectabilityToModels();
  openDevice()->setHighlightStyle(prepareHighlightStyle(m_database, m_appearance));
  updateDeviceRect();
  m_rememberedView = getActiveSkViewId();
  HxSkSmartPtr<HxSkDatabase> info = m_database.openObject();
  m_databaseInfo.m_fileName = info->getFilePath();
  m_databaseInfo.m_fileKind = int(info->getFileKind());
  emit databaseInfoChangedSg();
  writeFileType(toQString(m_database.openObject()->getFilePath()));
  // A device of its own, an imported file's, or one read from a stream made before views
  // kept their camera (still the camera a view starts with), is framed on the scene.
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  // All four values must still be the starting ones. A view moved or zoomed even once fails the
  // test and keeps its stored camera.
  const bool cameraNeverSet = !view.isNull() && view->position() == HxGePoint3d(0, 0, 1) &&
                              view->target() == HxGePoint3d::kOrigin && view->fieldWidth() == 1.0 &&
                              view->fieldHeight() == 1.0;
  // Lets go of the view, opened for writing, before frameScene works on the same view through its
  // extended wrapper.
  view.release();
  const bool imported = m_databaseInfo.m_fileKind == int(HxSkDatabase::kImportedFile);
  if (HxSkExtendedView* extended = getActiveSkExtendedView(); extended && (newDevice || cameraNeverSet || imported))
    frameScene(*extended);
  updateGrid();
  // Comes last, since the select dragger is handed the device, both models and the extended view,
  // and these are final only now.
  createDraggers();
}

void HxSkUIBaseView::createDeviceWithView()
{
  // A database without a device gets one, with a view of every model, looking at the
  // scene from the front right, above.
  HxSkSmartPtr<HxSkDatabase> db = m_database.openObject(HxSk::kForWrite);
  // Stored in the member at once because openDevice on the next line works through it.
  m_device = db->createGsDevice(toHxString(QStringLiteral("Model")));
  HxSkSmartPtr<HxSkGsDevice> device = openDevice();
  HxSkSmartPtr<HxSkGsView> view = device->createView().openObject(HxSk::kForWrite);
  // An importer gives the database it fills a device of its own, in the mode its models are
  // best seen in; a database still without one gets the general set's mode for new views.
  view->setRenderMode(HxSkGsView::RenderMode(m_general.m_newViewRenderMode));
  // Runs before prepareModels, so a draggers model created there is not among the models added
  // here.
  for (const HxSkModelId& model : db->getModels())
    view->addModel(model);
  // The camera stands at (1, -1, 1), looks at the origin with Z up and sees a field of 1 by 1.
  // This sets the direction only; setupDevice then frames the scene, as the device is new.
  view->setView({1.0, -1.0, 1.0}, HxGePoint3d::kOrigin, HxGeVector3d::kZAxis, 1.0, 1.0);
}

void HxSkUIBaseView::prepareModels()
{
  HxSkSmartPtr<HxSkDatabase> db = m_database.openObject(HxSk::kForWrite);
  const HxString draggersName(kDraggersModelName);
  // Looked up before it is created, so further views of the same database share one draggers model
  // instead of adding their own.
  m_draggersModel = db->findModel(draggersName);
  if (m_draggersModel.isNull())
    m_draggersModel = db->createModel(draggersName);
  // Only looked up, never created here, so it stays null in a database without markups.
  m_markupsModel = db->findModel(HxString(kMarkupsModelName));
  m_mainModel = firstSceneModel();
}

HxSkModelId HxSkUIBaseView::firstSceneModel() const
{
  // Takes the first model in the active view's order that is neither the draggers model nor named
  // with a leading dollar sign. The constructor calls this while m_draggersModel is still null;
  // the name test keeps the draggers model out even then, as its name starts with that sign.
  const HxSkGsViewId active = getActiveSkViewId();
  if (!active.isNull())
    for (const HxSkModelId& model : active.openObject()->getModels())
      if (model != m_draggersModel && !toQString(model.openObject()->getName()).startsWith(QLatin1Char('$')))
        return model;
  return HxSkModelId();
}

void HxSkUIBaseView::applySelectabilityToModels()
{
  using Level = HxSkSelectabilityDef::Level;
  static const std::pair<const char*, Level> kLevels[] = {{"Geometries", HxSkSelectabilityDef::kGeometries},
                                                          {"Faces", HxSkSelectabilityDef::kFaces},
                                                          {"Edges", HxSkSelectabilityDef::kEdges},
                                                          {"Vertices", HxSkSelectabilityDef::kVertices}};
  // "Default" selects nothing special: the models keep their own.
  const auto level = std::find_if(std::begin(kLevels), std::end(kLevels), [this](const auto& entry) {
    return m_general.m_selectability == QLatin1String(entry.first);
  });
  // Any selectability name missing from the table, such as "Default", leaves the models as they
  // are.
  HxSkSmartPtr<HxSkGsView> view = getActiveSkViewPtr();
  if (level == std::end(kLevels) || view.isNull())
    return;
  // Skips the draggers model and those with a leading dollar sign, and writes only where the level
  // differs, so models that already match are not modified.
  for (const HxSkModelId& id : view->getModels()) {
    if (id.isNull() || id == m_draggersModel)
      continue;
    HxSkSmartPtr<HxSkModel> model = id.openObject(HxSk::kForWrite);
    if (!toQString(model->getName()).startsWith(QLatin1Char('$')) &&
        model->getSelectability().getLevel() != level->second)
      model->setSelectability(HxSkSelectabilityDef(level->second));
  }
}

bool HxSkUIBaseView::isHoverHighlightEnabled() const
{
  return m_pSelectDragger && m_pSelectDragger->isHoverHighlight();
}

void HxSkUIBaseView::createDraggers()
{
  // Replaces any earlier select dragger. The tree mode and the isolate option are handed over as
  // they stand now; setGeneralOptions passes later changes of the isolate option on.
  m_pSelectDragger = std::make_unique<HxSkUISelectDragger>(m_device, m_mainModel, m_draggersModel, this,
                                                           m_modelTreeMode, m_general.m_isolateHide);
  HxSkUISelectDragger* select = m_pSelectDragger.get();
  connect(select, &HxSkUISelectDragger::resetBrowserSg, this, &HxSkUIBaseView::resetBrowserSl);
  connect(select, &HxSkUISelectDragger::selectSg, this, &HxSkUIBaseView::selectSl);
  connect(select, &HxSkUISelectDragger::selectMultipleSg, this, &HxSkUIBaseView::selectMultipleSl);
  connect(select, &HxSkUISelectDragger::deleteSelectedSg, this, &HxSkUIBaseView::deleteSelectedSl);
  connect(select, &HxSkUISelectDragger::isolateSg, this, &HxSkUIBaseView::isolateSl);
  connect(select, &HxSkUISelectDragger::hideSg, this, &HxSkUIBaseView::hideSl);
  connect(select, &HxSkUISelectDragger::unIsolateSg, this, &HxSkUIBaseView::unIsolateSl);
  connect(this, &HxSkUIBaseView::releaseSelectionSetSg, select, &HxSkUISelectDragger::releaseSelectionSet);
  connect(this, &HxSkUIBaseView::setNeedActionsWithModelSg, select, &HxSkUISelectDragger::setNeedActionsWithModelSl);
  // Started after the connections are made, so a signal it sends while starting is not lost. The
  // orbit dragger is started on top of it.
  select->start(HxSharedPtr<HxSkDragger>(), cursor(), getActiveSkExtendedView());
  startDragger(newOrbit(), false);
}

void HxSkUIBaseView::updateDeviceRect()
{
  if (!m_deviceSetUp)
    return;
  // Cut, not rounded, as Qt sizes the GL widget's surface (resizeGL, grabFrameBuffer).
  const qreal ratio = devicePixelRatioF();
  // A width of 333 at a ratio of 1.5 is 499.5 and becomes 499. Rounding up would make the views
  // one pixel larger than the surface.
  const int w = int(width() * ratio), h = int(height() * ratio);
  for (const HxSkGsViewId& id : openDevice()->getViews())
    id.openObject(HxSk::kForWrite)->setDeviceRect(HxSkDCRect(0, w, 0, h));
}

QPoint HxSkUIBaseView::toDevicePixels(const QPointF& widgetPoint) const
{
  // Rounds to the nearest pixel: at a ratio of 2 the point (10.4, 20) becomes (21, 40).
  return (widgetPoint * devicePixelRatioF()).toPoint();
}

QPoint HxSkUIBaseView::toWidgetPoint(int deviceX, int deviceY) const
{
  // Not an exact inverse of toDevicePixels, since both round: at a ratio of 2, (21, 40) gives
  // (10.5, 20) and so (11, 20).
  return (QPointF(deviceX, deviceY) / devicePixelRatioF()).toPoint();
}

void HxSkUIBaseView::pushOptions()
{
  HxSkSmartPtr<HxSkGsDevice> device = openDevice();
  m_general.setToDevice(device);
  m_performance.setToDevice(device);
  m_appearance.setToDevice(device);
  // The mask drops the top byte: 0xFF102030 reaches the device as 0x102030.
  device->setBackgroundColor(m_appearance.m_bgColor & 0xFFFFFF);
  device->setDeviceKind(m_general.m_device);
  // The device draws into the widget's GL context, current while the widget paints.
  device->setOption(HxSkGsDevice::CreateGLContext, false);
}

void HxSkUIBaseView::setGeneralOptions(const HxSkUIGeneralOptions& options)
{
  // Compared before m_general is overwritten, or the switch would never be noticed.
  const bool gridSwitched = options.m_enableGrid != m_general.m_enableGrid;
  m_general = options;
  if (m_deviceSetUp) {
    // The check reads what the device holds now, so it has to run before any of the new values are
    // sent to it.
    if (needsNewDeviceSetup(options)) {
      // The device is made anew for its kind, buffers and caches: every set goes to it again
      // and the scene is drawn from scratch.
      pushOptions();
      runRegenAction(kRegenAll);
    } else {
      m_general.setToDevice(openDevice());
    }
    applySelectabilityToModels();
  }
  if (m_pSelectDragger) {
    const QString& s = m_general.m_selectability;
    // "Default" gives level 0 and "Geometries" level 2; faces, edges, vertices and anything else
    // share level 3.
    m_pSelectDragger->setSelectionLevel(s == QLatin1String("Default") ? 0 : s == QLatin1String("Geometries") ? 2 : 3);
    m_pSelectDragger->setUseGPUForHovering(m_general.m_useGPUForSelection);
    m_pSelectDragger->setIsolatePerSession(m_general.m_isolateHide);
  }
  if (gridSwitched)
    updateGrid();
  update();
}

bool HxSkUIBaseView::needsNewDeviceSetup(const HxSkUIGeneralOptions& options) const
{
  const HxSkSmartPtr<HxSkGsDevice> device = m_device.openObject();
  // The local value takes the type of the wanted one, so getOption is called with a matching
  // variable. An option that cannot be read counts as different and leads to a new setup.
  const auto differs = [&device](int code, auto wanted) {
    decltype(wanted) value{};
    return device->getOption(code, value) != eHxSkOk || value != wanted;
  };
  using D = HxSkGsDevice;
  return device->getDeviceKind() != options.m_device ||
         differs(D::DoubleBufferEnabled, options.m_doubleBufferEnabled) ||
         differs(D::EnableSoftwareHLR, options.m_enableSoftwareHLR) ||
         differs(D::UseVisualStyles, options.m_useVisualStyles) ||
         differs(D::UseOverlayBuffers, options.m_useOverlayBuffers) ||
         differs(D::UseSceneGraph, options.m_useSceneGraph) ||
         differs(D::SceneGraphCachesMode, options.sceneGraphCachesMode());
}

void HxSkUIBaseView::setPerformanceOptions(const HxSkUIPerformanceOptions& options)
{
  m_performance = options;
  if (m_deviceSetUp) {
    // These four change what the drawn scene holds, not only how it is drawn: the scene is
    // built again when one of them changes.
    const auto option = [](const HxSkSmartPtr<HxSkGsDevice>& device, int code) {
      // Starts as false, so an option the device does not report is taken as switched off.
      bool on = false;
      device->getOption(code, on);
      return on;
    };
    HxSkSmartPtr<HxSkGsDevice> device = openDevice();
    // Has to be worked out before setToDevice, which overwrites the values it compares with.
    const bool rebuild = option(device, HxSkGsDevice::BlocksCache) != options.m_blocksCache ||
                         option(device, HxSkGsDevice::DiscardBackFaces) != options.m_discardBackFaces ||
                         option(device, HxSkGsDevice::UseTTFCache) != options.m_useTTFCache ||
                         option(device, HxSkGsDevice::UseCompositeMetafiles) != options.m_useCompositeMetafiles;
    m_performance.setToDevice(device);
    // The device, opened for writing, is let go before the regeneration runs.
    device.release();
    if (rebuild)
      runRegenAction(kRegenAll);
  }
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
  // Fills in the length of the drawn axes when the grid is on, both corner points lie at the
  // origin and no length is known yet. The value is stored in m_grid, so later calls return it
  // until setGridOptions replaces the set.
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
  // The device gets the style itself; the settings get a copy of its values, not its id.
  openDevice()->setHighlightStyle(style);
  HighlightStyleParams params;
  fillHighlightStyleParams(params, style);
  // Must come before the record is saved: QSettings stores a custom type through its registered
  // stream operators.
  HighlightStyleParams::registerType();
  ViewerSettings().setValue(QStringLiteral("settings/highlight/parameters"), QVariant::fromValue(params));
  update();
}

void HxSkUIBaseView::setAppearanceOptions(const HxSkUIAppearanceOptions& options, bool keepBackground)
{
  // Kept aside because the whole set is replaced below; keepBackground then puts the old colour
  // back.
  const uint32_t background = m_appearance.m_bgColor;
  // Compares with the old set, so it has to stand before the assignment. Existing markups are
  // restyled only if their colour or weight changes.
  if (options.m_markupColor != m_appearance.m_markupColor || options.m_markupWeight != m_appearance.m_markupWeight)
    restyleMarkups(options.m_markupColor, options.m_markupWeight);
  m_appearance = options;
  if (keepBackground)
    m_appearance.m_bgColor = background;
  if (m_deviceSetUp) {
    HxSkSmartPtr<HxSkGsDevice> device = openDevice();
    if (!keepBackground)
      device->setBackgroundColor(m_appearance.m_bgColor & 0xFFFFFF);
    if (m_appearance.setToDevice(device)) {
      device->invalidate();
      // Lets go of the device first, since updateSSAO opens it for writing again.
      device.release();
      updateSSAO(getActiveSkViewId(), m_device, m_appearance);
    }
  }
  update();
}

void HxSkUIBaseView::updateSSAO(const HxSkGsViewId& view, const HxSkGsDeviceId& device,
                                const HxSkUIAppearanceOptions& options)
{
  // With the dynamic radius on, no fixed radius is written. The same goes for a view without
  // extents below, where the device keeps its previous value.
  if (options.m_ssaoDynRadius || view.isNull() || device.isNull())
    return;
  HxGeBoundBlock3d extents;
  if (!view.openObject()->getViewExtents(extents))
    return;
  HxGePoint3d low, high;
  extents.getMinMaxPoints(low, high);
  // The radius scales with the diagonal of the view's extents: a setting of 5 and a diagonal of
  // 1000 give 5 * 0.002 * 1000 = 10.
  device.openObject(HxSk::kForWrite)
      ->setOption(HxSkGsDevice::SSAORadius, options.m_ssaoRadius * 0.002 * (high - low).length());
}

void HxSkUIBaseView::saveFile(const QString& path)
{
  // Measures the writing alone, in milliseconds; the elapsed time is read before the dialog opens.
  // exec() then holds this method until the dialog is closed.
  QElapsedTimer timer;
  timer.start();
  m_database.openObject()->writeFile(toHxString(path));
  HxSkUIExportStatisticDialog(toHxString(path), int(timer.elapsed()), window()).exec();
}
