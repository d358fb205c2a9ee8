#include "app/HfnViewerMainWindow.h"

#include "app/ChooseAnswerGate.h"
#include "app/CommandLine.h"
#include "app/EarlyFileLoad.h"
#include "common/ErrorText.h"
#include "app/ExportPdfTaskImpl.h"
#include "app/FileLoadTaskImpl.h"
#include "common/HighDpiResolver.h"
#include "app/HxSkUIPalettePanel.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "app/HxSkUIPanelItem.h"
#include "app/HxSkViewerRecentFilesMenu.h"
#include "app/RevisionImportTaskImpl.h"
#include "app/OpenFileDialog.h"
#include "app/SourceFileCheck.h"
#include "common/StringConversion.h"
#include "app/ThreadWorker.h"
#include "app/Viewer.h"
#include "app/SplitterSettings.h"
#include "app/StatusPrompt.h"
#include "app/ViewerError.h"
#include "common/ViewerSettings.h"
#include "tools/HxSkUICollisionDetectionResults.h"
#include "view/draggers/HxSkUICollideDragger.h"
#include "app/ViewCommands.h"
#include "lumiste/HxSkDatabase.h"
#include "params/import/HxSkImportParametersContainer.h"
#include "params/import/HxSkUIImportDialogFactory.h"
#include "params/import/HxSkUIImportParameters.h"
#include "params/import/HxSkUIViewsChooseDialog.h"
#include "params/import/ImportFormat.h"
#include "params/options/HxSkUIAppearanceParamsPage.h"
#include "params/options/HxSkUICommonParamsDlg.h"
#include "params/options/HxSkUIGeneralParamsPage.h"
#include "params/options/HxSkUIGridParamsPage.h"
#include "params/options/HxSkUIPerformanceParamsPage.h"
#include "revisions/HxqRevTab.h"
#include "view/HxSkUIBaseView.h"
#include "view/HxSkUIProgressDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

ChooseAnswerGate HfnViewerMainWindow::s_chooseAnswer;

HfnViewerMainWindow::HfnViewerMainWindow(HxDataExplorerMode mode, QWidget* parent)
    : QMainWindow(parent), m_explorerMode(mode)
{
  setWindowTitle(QStringLiteral("HFN Viewer"));
  setAcceptDrops(true);
  // Start-up services and the modules loaded by name come first: everything after
  // may reach the SDK.
  m_viewer = std::make_unique<Viewer>();
  m_importParams = std::make_unique<HxSkImportParametersContainer>();
  takeStoredParamsOfDialogsTurnedOff();
  loadOptionSets();

  m_fileTabs = new QTabWidget(this);
  m_fileTabs->setObjectName(QStringLiteral("FileTabs"));
  m_fileTabs->setTabsClosable(true);
  m_fileTabs->setDocumentMode(true);
  connect(m_fileTabs, &QTabWidget::tabCloseRequested, this, &HfnViewerMainWindow::closeFileTab);
  connect(m_fileTabs, &QTabWidget::currentChanged, this, [this] { m_palette->showView(currentView()); });
  connect(m_fileTabs, &QTabWidget::currentChanged, this, &HfnViewerMainWindow::onCurrentViewChanged);
  setCentralWidget(m_fileTabs);

  m_prompt = new StatusPrompt(statusBar(), this);
  createActions();
  createMenus();
  createToolPanels();
  createPalette();
  onCurrentViewChanged();

  m_worker = new ThreadWorker(this);
  connectWorker();
  connect(this, &HfnViewerMainWindow::createDialogSg, this, &HfnViewerMainWindow::createDialogSl, Qt::QueuedConnection);
  if (QScreen* screen = QGuiApplication::primaryScreen())
    setGeometry(screen->availableGeometry());
  SplitterSettings::restore(*this, *m_palette->splitter());
}

HfnViewerMainWindow::~HfnViewerMainWindow()
{
  if (m_worker) {
    m_worker->cancel();
    if (m_loadTask)
      m_loadTask->cancelImport();
    m_worker->wait();
  }
  m_earlyLoad.reset();
  delete m_loadTask;
  delete m_exportTask;
  // Views and tabs go before the databases they show and before Viewer releases
  // the modules and the drawing-database kit.
  m_fileTabs->disconnect(m_properties);
  m_properties->setActiveView(nullptr);
  disconnect(m_fileTabs, nullptr, this, nullptr);
  m_palette->showView(nullptr);
  delete m_fileTabs;
  m_fileTabs = nullptr;
  m_importParams.reset();
  m_viewer.reset();
}

void HfnViewerMainWindow::loadOptionSets()
{
  const bool pxm = m_explorerMode != kSceneExplorerMode;
  m_general.m_pxmMode = pxm;
  m_performance.m_pxmMode = pxm;
  m_performance.loadFromRegister(QString());
  m_appearance.loadFromRegister();
  m_grid.loadFromRegister();
  m_general.loadFromRegister(QString(), false);
}

void HfnViewerMainWindow::createActions()
{
  m_openAction = new QAction(QIcon(QStringLiteral(":/images/open.png")), tr("&Open..."), this);
  m_openAction->setShortcut(QKeySequence::Open);
  m_openAction->setToolTip(tr("Open a file"));
  connect(m_openAction, &QAction::triggered, this, &HfnViewerMainWindow::onOpenFileClick);
  m_closeAction = new QAction(tr("&Close"), this);
  m_closeAction->setShortcut(QKeySequence::Close);
  connect(m_closeAction, &QAction::triggered, this, [this] { closeFileTab(m_fileTabs->currentIndex()); });
  m_saveAsAction = new QAction(tr("Save &As..."), this);
  m_saveAsAction->setObjectName(QStringLiteral("SaveAsAction"));
  m_saveAsAction->setShortcut(QKeySequence::SaveAs);
  connect(m_saveAsAction, &QAction::triggered, this, &HfnViewerMainWindow::saveCurrentFile);
  m_exportPdfAction = new QAction(tr("Export to &PDF..."), this);
  connect(m_exportPdfAction, &QAction::triggered, this, &HfnViewerMainWindow::exportToPdf);
  m_exitAction = new QAction(tr("E&xit"), this);
  m_exitAction->setShortcut(QKeySequence::Quit);
  connect(m_exitAction, &QAction::triggered, this, &QWidget::close);
  m_optionsAction = new QAction(QIcon(QStringLiteral(":/images/options.png")), tr("&Options..."), this);
  m_optionsAction->setToolTip(tr("Options"));
  connect(m_optionsAction, &QAction::triggered, this, &HfnViewerMainWindow::onPreferenceMenuClick);
  m_collideAction = new QAction(tr("Collide"), this);
  m_collideAction->setObjectName(QStringLiteral("CollideAction"));
  m_collideAction->setToolTip(tr("Collide the selection with the model"));
  m_collideAction->setCheckable(true);
  connect(m_collideAction, &QAction::toggled, this, &HfnViewerMainWindow::collideSl);
  // Escape ends the command wherever the window's focus is (the palette after its results, a
  // toolbar button), not only in the view.
  m_endCollide = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  m_endCollide->setObjectName(QStringLiteral("EndCollideShortcut"));
  m_endCollide->setEnabled(false);
  connect(m_endCollide, &QShortcut::activated, m_collideAction, [this] { m_collideAction->setChecked(false); });
  m_commands = new ViewCommands(this);
}

void HfnViewerMainWindow::createMenus()
{
  QMenu* file = menuBar()->addMenu(tr("&File"));
  file->addAction(m_openAction);
  m_recentFiles = new HxSkViewerRecentFilesMenu(this);
  connect(m_recentFiles, &HxSkViewerRecentFilesMenu::openFileSg, this, &HfnViewerMainWindow::openFile);
  file->addMenu(m_recentFiles);
  file->addAction(m_closeAction);
  file->addAction(m_saveAsAction);
  file->addAction(m_exportPdfAction);
  file->addSeparator();
  file->addAction(m_exitAction);

  QMenu* tools = menuBar()->addMenu(tr("&Tools"));
  tools->addAction(m_collideAction);
  tools->addAction(m_optionsAction);
  m_commands->addMenus(menuBar(), tools);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  help->addAction(tr("&About HFN Viewer"), this, [this] {
    QMessageBox::about(this, tr("About HFN Viewer"),
                       tr("HFN Viewer %1\nA viewer for 2D and 3D design data.").arg(CommandLine::versionText()));
  });
}

void HfnViewerMainWindow::createToolPanels()
{
  QToolBar* tools = addToolBar(tr("Tools"));
  tools->setObjectName(QStringLiteral("ToolPanel"));
  tools->addAction(m_openAction);
  tools->addAction(m_optionsAction);

  QToolBar* navigation = addToolBar(tr("Navigation"));
  navigation->setObjectName(QStringLiteral("NavigationBar"));
  m_commands->addToNavigationBar(navigation);
  m_appearanceButton = new QToolButton(navigation);
  m_appearanceButton->setObjectName(QStringLiteral("BackgroundButton"));
  m_appearanceButton->setToolTip(tr("Background color"));
  connect(m_appearanceButton, &QToolButton::clicked, this, &HfnViewerMainWindow::chooseBackgroundColor);
  navigation->addWidget(m_appearanceButton);
  refreshAppearanceButton();
}

void HfnViewerMainWindow::createPalette()
{
  auto* dock = new QDockWidget(tr("Palette"), this);
  dock->setObjectName(QStringLiteral("PaletteDock"));
  m_palette = new HxSkUIPalettePanel(dock);
  m_palette->setMinimumWidth(HighDpiResolver::getSize(240, 0).width());
  m_revTab = new HxqRevTab(m_palette);
  m_palette->splitter()->addWidget(m_revTab);
  connect(m_revTab, &HxqRevTab::revisionChanged, this, &HfnViewerMainWindow::onRevisionChanged);
  dock->setWidget(m_palette);
  addDockWidget(Qt::RightDockWidgetArea, dock);

  // The scene properties follow the current view, and an edit repaints it.
  m_properties = new HxSkUILumisteObjectProperties();
  m_palette->setScenePropertiesPanel(m_properties);
  m_palette->setPerSession(m_general.m_isolateHide);
  m_palette->setPropertiesType(m_general.m_propertiesType);
  connect(m_fileTabs, &QTabWidget::currentChanged, m_properties,
          [this] { m_properties->setActiveView(currentView()); });
  connect(m_properties, &HxSkUILumisteObjectProperties::updateViewer, this, [this] {
    if (HxSkUIBaseView* view = currentView())
      view->update();
  });
}

void HfnViewerMainWindow::refreshAppearanceButton()
{
  const uint32_t c = m_appearance.m_bgColor;
  const QColor color(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
  m_appearanceButton->setStyleSheet(
      QStringLiteral("background-color: %1; border: 1px solid #363b63; min-width: 20px;").arg(color.name()));
}

void HfnViewerMainWindow::connectWorker()
{
  connect(m_worker, &ThreadWorker::resultSg, this, &HfnViewerMainWindow::onDatabaseLoadDone, Qt::QueuedConnection);
  connect(m_worker, &ThreadWorker::errorSg, this, &HfnViewerMainWindow::onWorkerError, Qt::QueuedConnection);
  connect(m_worker, &ThreadWorker::unexpectedErrorSg, this, &HfnViewerMainWindow::onWorkerUnexpectedError,
          Qt::QueuedConnection);
  connect(m_worker, &QThread::finished, this, &HfnViewerMainWindow::onWorkerFinished, Qt::QueuedConnection);
}

HxSkUIBaseView* HfnViewerMainWindow::currentView() const
{
  QWidget* tab = m_fileTabs ? m_fileTabs->currentWidget() : nullptr;
  if (auto* devices = qobject_cast<QTabWidget*>(tab))
    return qobject_cast<HxSkUIBaseView*>(devices->currentWidget());
  return nullptr;
}

void HfnViewerMainWindow::reportError(const QString& message)
{
  ErrorText::report(this, message);
}

// ----- opening files -----

void HfnViewerMainWindow::onOpenFileClick()
{
  ViewerSettings settings;
  QString filter = settings.value(QStringLiteral("default_filter")).toString();
  const QString path = OpenFileDialog::ask(this, tr("Open"), settings.value(QStringLiteral("default_dir")).toString(),
                                           ImportFormat::openDialogFilter(), &filter);
  if (path.isEmpty())
    return;
  settings.setValue(QStringLiteral("default_dir"), QFileInfo(path).absolutePath());
  settings.setValue(QStringLiteral("default_filter"), filter);
  openFile(path);
}

void HfnViewerMainWindow::openFile(const QString& path)
{
  if (m_loadTask || m_revisionTask || m_exportTask) {
    m_pendingFiles.append(path);
    return;
  }
  ErrorText::guard(this, [&] { startLoad(path); });
}

void HfnViewerMainWindow::saveCurrentFile()
{
  HxSkUIBaseView* view = currentView();
  if (!view || isLoading() || isExporting())
    return;
  ViewerSettings settings;
  const QString path = QFileDialog::getSaveFileName(
      this, tr("Save As"), settings.value(QStringLiteral("default_dir")).toString(), tr("Lumiste stream (*.lsf)"));
  if (path.isEmpty())
    return;
  if (saveCurrentAs(path))
    settings.setValue(QStringLiteral("default_dir"), QFileInfo(path).absolutePath());
}

bool HfnViewerMainWindow::saveCurrentAs(const QString& path)
{
  HxSkUIBaseView* view = currentView();
  if (!view || isLoading() || isExporting())
    return false;
  const QString target = path.endsWith(QLatin1String(".lsf"), Qt::CaseInsensitive) ? path : path + ".lsf";
  // An isolated collision pair is a passing look: it ends before the file is written, so
  // that its tints and the X-Ray of the rest are not saved as the model's own styles.
  for (HxSkUICollisionDetectionResults* results : findChildren<HxSkUICollisionDetectionResults*>())
    results->unisolateAllSl();
  // So is the collision tool's see-through look of its sources: they are saved as they are.
  auto* collide = dynamic_cast<HxSkUICollideDragger*>(view->activeDragger().get());
  if (collide)
    collide->showSourcesAsTheyAre(true);
  const bool saved = ErrorText::guard(this, [&] { view->saveFile(target); });
  if (collide)
    collide->showSourcesAsTheyAre(false);
  return saved;
}

void HfnViewerMainWindow::setEarlyLoad(std::unique_ptr<EarlyFileLoad> early)
{
  m_earlyLoad = std::move(early);
}

void HfnViewerMainWindow::startLoad(const QString& path)
{
  // The early import of this file ends with this open, whatever the open does: a load
  // takes it over, a rejected dialog waits for it and drops it.
  std::unique_ptr<EarlyFileLoad> early;
  if (m_earlyLoad && m_earlyLoad->filePath() == path)
    early = std::move(m_earlyLoad);
  const ImportFormat format = ImportFormat::forFile(path);
  // A format this build cannot read is turned away before its dialog asks for settings.
  if (!format.opensHere()) {
    reportError(QStringLiteral("%1\n\"%2\" was not opened.").arg(format.notSupportedText(), path));
    return;
  }
  // An early import only starts for a file that passed the check, and may outlive the file.
  if (const QString problem = early ? QString() : SourceFileCheck::problemWith(path, format); !problem.isEmpty())
    throw HxSkViewerError(eHxSkCantOpenFile, problem);
  if (const QString warning = SourceFileCheck::warningFor(path, format); !warning.isEmpty())
    reportError(warning);
  HxSkBaseImportParams* params = getImportParameters(path, true, true);
  if (!params)
    return;
  if (QFileInfo(path).suffix().compare(QLatin1String("ksf"), Qt::CaseInsensitive) == 0) {
    openRevisionStorage(path, params);
    return;
  }
  if (!format.optionSuffix.isEmpty()) {
    m_general.loadFromRegister(format.optionSuffix, false);
    m_performance.loadFromRegister(format.optionSuffix);
    m_palette->setPropertiesType(m_general.m_propertiesType);
  }
  const bool partialOpen = m_general.m_partialOpen;
  m_loadTask = new FileLoadTaskImpl(m_viewer->factory(), path, params, format.isLsf(),
                                    m_general.m_mtOpen && !partialOpen, partialOpen);
  m_loadTask->takeOver(std::move(early));
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_worker->startTask(m_loadTask);
  showLoadProgress(path);
}

void HfnViewerMainWindow::openRevisionStorage(const QString& path, HxSkBaseImportParams* params)
{
  m_revTab->setController(nullptr);
  try {
    m_viewer->openStorage(toHxString(path), params);
  } catch (...) {
    // The storage open before stays open and keeps its tab.
    if (m_viewer->database())
      m_revTab->setController(m_viewer.get());
    throw;
  }
  m_revTab->setController(m_viewer.get());
  m_revisionPath = path;
  startRevisionImport();
}

void HfnViewerMainWindow::startRevisionImport()
{
  m_revTab->setEnabled(false);
  m_revisionTask = new RevisionImportTaskImpl(m_viewer.get());
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_worker->startTask(m_revisionTask);
}

void HfnViewerMainWindow::onRevisionChanged()
{
  if (!m_revisionTask && !m_loadTask && !m_worker->isRunning())
    startRevisionImport();
}

bool HfnViewerMainWindow::finishRevisionImport(bool succeeded)
{
  if (!m_revisionTask)
    return false;
  delete m_revisionTask;
  m_revisionTask = nullptr;
  QApplication::restoreOverrideCursor();
  m_revTab->setEnabled(true);
  // The first import of a storage makes the database its file tab shows.
  const HxSkDatabaseId shown = m_viewer->findSkDatabase(m_viewer->database().get());
  bool hasTab = false;
  for (int i = 0; i < m_fileTabs->count(); ++i)
    if (auto* view = m_fileTabs->widget(i)->findChild<HxSkUIBaseView*>())
      hasTab = hasTab || view->databaseId() == shown;
  if (succeeded && !shown.isNull() && !hasTab) {
    ErrorText::guard(this, [&] {
      addFileTab(m_revisionPath);
      m_recentFiles->addFile(m_revisionPath);
    });
  }
  if (HxSkUIBaseView* view = currentView())
    view->update();
  startNextPendingFile();
  return true;
}

void HfnViewerMainWindow::showLoadProgress(const QString& path)
{
  m_loadProgress = new HxSkUIProgressDialog(tr("Loading"), this);
  m_loadProgress->setText(tr("Loading %1...").arg(QFileInfo(path).fileName()));
  m_loadProgress->setRange(0, 0);
  connect(m_loadProgress, &QDialog::rejected, this, &HfnViewerMainWindow::cancelLoad);
  // The bar stays busy until the importer says how far it has come.
  auto* poll = new QTimer(m_loadProgress);
  connect(poll, &QTimer::timeout, m_loadProgress, [this] {
    const int percent = m_loadTask ? m_loadTask->timer().importProgress() : -1;
    if (percent < 0 || !m_loadProgress)
      return;
    m_loadProgress->setRange(0, 100);
    m_loadProgress->setValue(percent);
  });
  poll->start(kLoadProgressPollMs);
  m_loadProgress->showAfter(kLoadProgressDelayMs);
}

void HfnViewerMainWindow::cancelLoad()
{
  if (m_loadTask) {
    m_worker->cancel();
    m_loadTask->cancelImport();
  }
  if (m_loadProgress)
    m_loadProgress->hide();
}

void HfnViewerMainWindow::onWorkerFinished()
{
  // A cancelled load ends without a result or an error: the thread's end closes it.
  if (!m_loadTask || !m_worker->isCancelled() || m_closing)
    return;
  finishLoadTask();
  startNextPendingFile();
}

void HfnViewerMainWindow::startNextPendingFile()
{
  while (!m_loadTask && !m_pendingFiles.isEmpty())
    openFile(m_pendingFiles.takeFirst());
}

void HfnViewerMainWindow::finishLoadTask()
{
  delete m_loadTask;
  m_loadTask = nullptr;
  delete m_loadProgress;
  m_loadProgress = nullptr;
  QApplication::restoreOverrideCursor();
}

void HfnViewerMainWindow::onDatabaseLoadDone()
{
  if (finishRevisionImport(true) || finishExport(true))
    return;
  // A result posted just before a cancel is dropped with the task (onWorkerFinished).
  if (!m_loadTask || m_worker->isCancelled())
    return;
  const QString path = m_loadTask->filePath();
  const QString warnings = m_loadTask->warnings();
  const bool leftOut = m_loadTask->warningsTellOfLoss();
  const bool opened = ErrorText::guard(this, [&] {
    m_viewer->setActiveDatabase(m_loadTask->takeDatabase());
    applyLoadedFormatOptions(ImportFormat::forFile(path));
    addFileTab(path);
    // The file page shows how long the load took.
    for (HxSkUIBaseView* view : m_fileTabs->currentWidget()->findChildren<HxSkUIBaseView*>())
      view->setLoadTimes(m_loadTask->timer());
    m_recentFiles->addFile(path);
    // The Open dialog starts where the last file came from, however it was opened.
    ViewerSettings().setValue(QStringLiteral("default_dir"), QFileInfo(path).absolutePath());
  });
  finishLoadTask();
  // A cut file opens with what it held, and the user learns what is missing; one read whole
  // says so, with what the import noted.
  if (opened && !warnings.isEmpty())
    ErrorText::report(this, FileLoadTaskImpl::warningText(path, warnings, leftOut));
  startNextPendingFile();
}

void HfnViewerMainWindow::applyLoadedFormatOptions(const ImportFormat& format)
{
  if (format.family != ImportFormat::Family::Bim)
    return;
  // Building models without the scene graph navigate at a fixed frame rate.
  m_general.loadFromRegister(QStringLiteral("Bim"), false);
  if (!m_general.m_useSceneGraph) {
    m_performance.m_fixedFrameRate = true;
    m_performance.m_fixedFrameRateValue = 45;
  }
}

void HfnViewerMainWindow::onWorkerError(const QString& text)
{
  if (finishExport(false, QStringLiteral("Error: ") + text))
    return;
  if (finishRevisionImport(false)) {
    reportError(QStringLiteral("Error: ") + text);
    return;
  }
  if (m_worker->isCancelled())
    return;
  finishLoadTask();
  reportError(QStringLiteral("Error: ") + text);
  startNextPendingFile();
}

void HfnViewerMainWindow::onWorkerUnexpectedError()
{
  if (finishExport(false, QStringLiteral("Unexpected error")))
    return;
  if (finishRevisionImport(false)) {
    reportError(QStringLiteral("Unexpected error"));
    return;
  }
  if (m_worker->isCancelled())
    return;
  finishLoadTask();
  reportError(QStringLiteral("Unexpected error"));
  startNextPendingFile();
}

void HfnViewerMainWindow::addFileTab(const QString& path)
{
  auto* devices = new QTabWidget(m_fileTabs);
  devices->setTabPosition(QTabWidget::South);
  devices->setDocumentMode(true);
  const HxSkDatabaseId database = m_viewer->activeDatabase();
  for (const HxSkUIBaseView::DeviceEntry& entry : HxSkUIBaseView::devicesOf(database)) {
    auto* view = new HxSkUIBaseView(database, entry.device, devices);
    view->setModelTreeMode(m_explorerMode == kPxmExplorerMode);
    view->setOptions(m_general, m_performance, m_grid, m_appearance);
    // Whichever way the view's tool ends (Escape, the tool's own end), the window's state of
    // it follows.
    connect(view, &HxSkUIBaseView::toolChangedSg, this, [this, view] {
      if (view == currentView())
        followCurrentTool();
    });
    // What the view's picture leaves out (an insert tree past what one picture draws) stays
    // in the status bar while that view is shown.
    connect(view, &HxSkUIBaseView::drawingNotesChangedSg, this, [this, view](const QString& notes) {
      if (view == currentView())
        statusBar()->showMessage(QString(notes).replace(QLatin1Char('\n'), QStringLiteral("  ")));
    });
    m_prompt->watch(view, [this] { return currentView(); });
    m_commands->watchView(view);
    devices->addTab(view, entry.name);
    // A drawing opens on its active layout.
    if (entry.device == database.openObject()->getActiveGsDevice())
      devices->setCurrentWidget(view);
  }
  connect(devices, &QTabWidget::currentChanged, this, &HfnViewerMainWindow::onCurrentViewChanged);
  const int index = m_fileTabs->addTab(devices, QFileInfo(path).fileName());
  m_fileTabs->setTabToolTip(index, QDir::toNativeSeparators(path));
  m_fileTabs->setCurrentIndex(index);
}

void HfnViewerMainWindow::collideSl(bool on)
{
  HxSkUIBaseView* view = currentView();
  if (!view) {
    followCurrentTool();
    return;
  }
  if (!on) {
    view->finishCollideDragger();
    view->finishCuttingPlaneDragger();
    followCurrentTool();
    return;
  }
  if (auto* dock = findChild<QDockWidget*>(QStringLiteral("PaletteDock")))
    dock->show();
  m_palette->propertiesItem()->show();
  // The results take the place of the page the palette shows: the scene panel's, or the
  // source tree's node panel.
  auto* shown = qobject_cast<HxSkUIBaseObjectProperties*>(m_palette->propertiesTabs()->widget(0));
  HxSkUIBaseObjectProperties* results = shown ? shown : m_properties;
  results->setActiveView(view);
  // Close on the panel ends the tool as turning it off does.
  connect(results, &HxSkUIBaseObjectProperties::collisionPanelClosedSg, this, &HfnViewerMainWindow::endCollideSl,
          Qt::UniqueConnection);
  view->runCollideDragger(results);
  // A view that cannot collide (no active view yet) leaves the button released.
  followCurrentTool();
}

void HfnViewerMainWindow::endCollideSl()
{
  m_collideAction->setChecked(false);
}

void HfnViewerMainWindow::closeFileTab(int index)
{
  QWidget* tab = m_fileTabs->widget(index);
  if (!tab)
    return;
  HxSkDatabaseId database;
  if (auto* view = tab->findChild<HxSkUIBaseView*>())
    database = view->databaseId();
  m_fileTabs->removeTab(index);
  // The views go before the database they show.
  delete tab;
  if (!database.isNull())
    ErrorText::guard(this, [&] { m_viewer->closeDatabase(database); });
}

// ----- import parameters -----

HxSkBaseImportParams* HfnViewerMainWindow::getImportParameters(const QString& path, bool dialogsAllowed,
                                                               bool choosingAllowed)
{
  const ImportFormat format = ImportFormat::forFile(path);
  HxSkImportParametersContainer& c = *m_importParams;
  if (format.isLsf())
    return &c.baseParams;
  c.setFilePath(path);
  if (format.takesDeviceRect())
    c.setDeviceRect(m_fileTabs->width(), m_fileTabs->height());
  c.loadStoredDefaultColors();
  const bool ifc = format.family == ImportFormat::Family::Ifc;
  const bool showDialog = (dialogsAllowed || ifc) && !format.dontShowDialog();
  if (showDialog && !showImportParamsDlg(format.group))
    return nullptr;
  c.setChooseCallback(format, choosingAllowed, &HfnViewerMainWindow::callChooseDialog);
  // A file of no known type (or a folder) still goes to the SDK: its answer is the load
  // error the user sees, rather than nothing at all.
  HxSkBaseImportParams* params = c.paramsFor(format);
  // The dialog asks for the source model's tree in the model-tree mode; without the dialog
  // the mode still asks, or a file opened with its dialog turned off shows no tree.
  if (params && !showDialog && m_explorerMode == kPxmExplorerMode)
    params->setNeedPXMTree(true);
  return params ? params : &c.baseParams;
}

int HfnViewerMainWindow::showImportParamsDlg(const QString& group)
{
  const bool pxm = m_explorerMode == kPxmExplorerMode;
  std::unique_ptr<HxSkUIImportParameters> dialog(HxSkUIImportDialogFactory::create(group, *m_importParams, pxm, this));
  if (!dialog)
    return QDialog::Accepted;
  const int result = dialog->exec();
  if (pxm && (group == QLatin1String("STL") || group == QLatin1String("OBJ")))
    m_importParams->requestPxmTree(group);
  return result;
}

// A format whose dialog the user turned off imports with what was last chosen in it, not with
// the SDK's defaults: its dialog, made and never shown, brings the container's member up to
// the stored settings, as it does when it opens. A dialog shown later, or the import options
// dialog, takes over from there.
void HfnViewerMainWindow::takeStoredParamsOfDialogsTurnedOff()
{
  const bool pxm = m_explorerMode == kPxmExplorerMode;
  for (const ImportFormat& format : ImportFormat::withDialogs())
    if (format.dontShowDialog()) {
      const std::unique_ptr<HxSkUIImportParameters> loader(
          HxSkUIImportDialogFactory::create(format.group, *m_importParams, pxm, this));
    }
}

// ----- choose callback -----

void HfnViewerMainWindow::callChooseDialog(HxSkFilerFeedbackForChooseObject& feedback)
{
  auto* window =
      qobject_cast<HfnViewerMainWindow*>(ThreadWorker::instance() ? ThreadWorker::instance()->parent() : nullptr);
  if (!window)
    return;
  s_chooseAnswer.ask();
  emit window->createDialogSg(&feedback);
  s_chooseAnswer.waitForAnswer();
}

void HfnViewerMainWindow::createDialogSl(HxSkFilerFeedbackForChooseObject* feedback)
{
  // A request that arrives while the window closes is answered as rejected, so the
  // cancelled import can end.
  if (m_closing) {
    feedback->getFilerFeedbackItemForChooseArrayPtr()->clear();
    s_chooseAnswer.answer();
    return;
  }
  bool accepted = false;
  ErrorText::guard(this, [&] {
    HxSkUIViewsChooseDialog dialog(*feedback, nullptr);
    accepted = dialog.exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
  });
  // A dialog that failed counts as rejected: nothing is imported unasked.
  if (!accepted)
    feedback->getFilerFeedbackItemForChooseArrayPtr()->clear();
  s_chooseAnswer.answer();
}

// ----- options -----

void HfnViewerMainWindow::onPreferenceMenuClick()
{
  ErrorText::guard(this, [&] {
    HxSkUICommonParamsDlg dialog(m_performance, m_grid, m_appearance, m_general, m_importParams.get(), currentView(),
                                 this);
    connect(dialog.performancePage(), &HxSkUIPerformanceParamsPage::okBtnDownSg, this,
            &HfnViewerMainWindow::setPerformance);
    connect(dialog.gridPage(), &HxSkUIGridParamsPage::okBtnSg, this, &HfnViewerMainWindow::setGrid);
    connect(dialog.appearancePage(), &HxSkUIAppearanceParamsPage::okSg, this, &HfnViewerMainWindow::setAppearance);
    connect(dialog.generalPage(), &HxSkUIGeneralParamsPage::okBtnSg, this, &HfnViewerMainWindow::setGeneral);
    dialog.exec();
  });
}

void HfnViewerMainWindow::setPerformance()
{
  auto* page = qobject_cast<HxSkUIPerformanceParamsPage*>(sender());
  if (!page)
    return;
  m_performance = page->workingOptions();
  m_performance.writeInRegister(QString());
  if (HxSkUIBaseView* view = currentView())
    ErrorText::guard(this, [&] { view->setPerformanceOptions(m_performance); });
}

void HfnViewerMainWindow::setGrid()
{
  auto* page = qobject_cast<HxSkUIGridParamsPage*>(sender());
  if (!page)
    return;
  m_grid = page->workingOptions();
  m_grid.writeInRegister();
  if (HxSkUIBaseView* view = currentView())
    ErrorText::guard(this, [&] { view->setGridOptions(m_grid); });
}

void HfnViewerMainWindow::setAppearance()
{
  auto* page = qobject_cast<HxSkUIAppearanceParamsPage*>(sender());
  if (!page)
    return;
  m_appearance = page->workingOptions();
  m_appearance.writeInRegister();
  applyAppearanceToViews();
  refreshAppearanceButton();
}

void HfnViewerMainWindow::setGeneral()
{
  auto* page = qobject_cast<HxSkUIGeneralParamsPage*>(sender());
  if (!page)
    return;
  m_general = page->workingOptions();
  m_general.writeInRegister(QString());
  m_palette->setPerSession(m_general.m_isolateHide);
  if (m_palette->propertiesType() != m_general.m_propertiesType) {
    m_palette->setPropertiesType(m_general.m_propertiesType);
    m_palette->showView(currentView());
  }
  if (HxSkUIBaseView* view = currentView())
    ErrorText::guard(this, [&] { view->setGeneralOptions(m_general); });
  refreshAppearanceButton();
}

// ----- window events -----

void HfnViewerMainWindow::closeEvent(QCloseEvent* event)
{
  // The running load is cancelled and the worker finishes before the window goes. A
  // result it posted before the cancel must not open a tab afterwards, so the task
  // (and the database it may hold) goes now.
  m_closing = true;
  if (m_loadTask) {
    m_worker->cancel();
    m_loadTask->cancelImport();
  }
  m_pendingFiles.clear();
  // Queued choose requests must still be answered while the worker ends.
  while (!m_worker->wait(20))
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (m_loadTask)
    finishLoadTask();
  SplitterSettings::save(*this, *m_palette->splitter());
  event->accept();
  emit closedSg();
}

bool HfnViewerMainWindow::event(QEvent* event)
{
  // A status tip covers the prompt while the mouse is on its action: leaving the action
  // brings the prompt back rather than an empty bar.
  if (event->type() == QEvent::StatusTip && static_cast<QStatusTipEvent*>(event)->tip().isEmpty() && m_prompt &&
      m_prompt->restore())
    return true;
  return QMainWindow::event(event);
}

void HfnViewerMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
  if (event->mimeData()->hasUrls())
    event->acceptProposedAction();
}

void HfnViewerMainWindow::dropEvent(QDropEvent* event)
{
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      openFile(url.toLocalFile());
  event->acceptProposedAction();
}
