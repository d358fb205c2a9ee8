#pragma once

#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <memory>

class ChooseAnswerGate;
class EarlyFileLoad;
class FileLoadTaskImpl;
class HxSkBaseImportParams;
class HxSkFilerFeedbackForChooseObject;
class HxSkImportParametersContainer;
class HxSkUIBaseView;
class HxSkUIPalettePanel;
class HxSkUILumisteObjectProperties;
class HxSkUIProgressDialog;
class ExportPdfTaskImpl;
class HxSkViewerRecentFilesMenu;
class HxqRevTab;
class RevisionImportTaskImpl;
class QAction;
class QTabWidget;
class QToolButton;
class ThreadWorker;
class Viewer;
class ViewCommands;
class StatusPrompt;
struct ImportFormat;

// The explorer mode the main window is created with: 0 shows the source model through
// the PXM model tree (and runs the import dialogs in PXM mode), 1 the scene explorer only.
enum HxDataExplorerMode
{
  kPxmExplorerMode = 0,
  kSceneExplorerMode = 1
};

class HfnViewerMainWindow : public QMainWindow
{
  Q_OBJECT

public:
  explicit HfnViewerMainWindow(HxDataExplorerMode mode = kPxmExplorerMode, QWidget* parent = nullptr);
  ~HfnViewerMainWindow() override;

  // Opens a file by the road of the menu: import dialog, then a load on the worker.
  // A file opened while a load runs waits in the queue.
  void openFile(const QString& path);
  // An import begun before the window, which the first open of its file takes over (the
  // open still shows its dialog and reports what the import reported). Any other open
  // leaves it be; the window ends it when it goes.
  void setEarlyLoad(std::unique_ptr<EarlyFileLoad> early);

  HxSkBaseImportParams* getImportParameters(const QString& path, bool dialogsAllowed, bool choosingAllowed);
  int showImportParamsDlg(const QString& group);
  void takeStoredParamsOfDialogsTurnedOff();

  // The choose callback the importers call on the worker thread.
  static void callChooseDialog(HxSkFilerFeedbackForChooseObject& feedback);

  Viewer* viewer() const { return m_viewer.get(); }
  HxSkImportParametersContainer* importParameters() const { return m_importParams.get(); }
  const HxSkUIGeneralOptions& generalOptions() const { return m_general; }
  const HxSkUIPerformanceOptions& performanceOptions() const { return m_performance; }
  const HxSkUIGridOptions& gridOptions() const { return m_grid; }
  const HxSkUIAppearanceOptions& appearanceOptions() const { return m_appearance; }
  QTabWidget* fileTabs() const { return m_fileTabs; }
  HxSkUIBaseView* currentView() const;
  bool isLoading() const { return m_loadTask != nullptr || m_revisionTask != nullptr; }
  bool isExporting() const { return m_exportTask != nullptr; }
  HxqRevTab* revisionTab() const { return m_revTab; }
  QStringList pendingFiles() const { return m_pendingFiles; }
  QAction* collideAction() const { return m_collideAction; }
  // The commands on the current view: render modes, navigation, measuring, cutting planes.
  ViewCommands* viewCommands() const { return m_commands; }
  StatusPrompt* statusPrompt() const { return m_prompt; }
  // Every view of every open file.
  QList<HxSkUIBaseView*> allViews() const;
  HxSkUILumisteObjectProperties* sceneProperties() const { return m_properties; }
  HxSkViewerRecentFilesMenu* recentFilesMenu() const { return m_recentFiles; }
  // The progress dialog of the running load; null while nothing loads.
  HxSkUIProgressDialog* loadProgress() const { return m_loadProgress; }

  // A load that runs longer than this shows its progress dialog.
  static constexpr int kLoadProgressDelayMs = 400;
  // How often the shown progress dialog reads how far the import has come.
  static constexpr int kLoadProgressPollMs = 100;

signals:
  void createDialogSg(HxSkFilerFeedbackForChooseObject* feedback);
  // The window accepted its close: the program ends with it.
  void closedSg();

public slots:
  void onOpenFileClick();
  void onPreferenceMenuClick();
  // Asks for the PDF parameters and exports the current view's database.
  void exportToPdf();
  // Asks where to save the current view's database as a scene stream and saves it there.
  void saveCurrentFile();
  // Saves the current view's database to path (".lsf" added when missing); a failure is
  // reported over the window. Answers whether the file was written.
  bool saveCurrentAs(const QString& path);
  void onDatabaseLoadDone();
  void onWorkerError(const QString& text);
  void onWorkerUnexpectedError();
  // Cancels the running load: the worker lets it end and reports nothing.
  void cancelLoad();
  void onWorkerFinished();
  void createDialogSl(HxSkFilerFeedbackForChooseObject* feedback);
  void setPerformance();
  void setGrid();
  void setAppearance();
  void setGeneral();
  void closeFileTab(int index);
  void onRevisionChanged();
  // The collide tool of the current view: checked, it starts with the properties area in
  // sight to take its results; unchecked, it closes together with the cutting-plane tool.
  void collideSl(bool on);
  void endCollideSl();
  // Enables the "Remove cutting planes" button exactly while the current view's active view
  // has planes; without an active view it leaves the button as it is.
  void updateStateRemoveCuttingPlanesButtonSl();
  // Keeps the fill of the current view's cuts in its sectioning options, while it has planes.
  void updateSectioningButtonState();
  // The default lighting of the current view's active view.
  void showLightSettingsDialog();
  // How the cuts of the current view's cutting planes are filled.
  void cuttingPlaneProperties();
  // The navigation bar's background swatch: a colour chooser whose colour every view takes.
  void chooseBackgroundColor();

protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

private:
  void loadOptionSets();
  void createActions();
  void createMenus();
  void createToolPanels();
  void createPalette();
  void connectWorker();
  void startLoad(const QString& path);
  void openRevisionStorage(const QString& path, HxSkBaseImportParams* params);
  void startRevisionImport();
  // Ends the revision import task; true when it was the one running.
  bool finishRevisionImport(bool succeeded);
  void showLoadProgress(const QString& path);
  // Ends the PDF export task, reporting its outcome; true when it was the one running.
  bool finishExport(bool succeeded, const QString& error = QString());
  void startNextPendingFile();
  void finishLoadTask();
  void addFileTab(const QString& path);
  void applyLoadedFormatOptions(const ImportFormat& format);
  void refreshAppearanceButton();
  // The current view changed: the commands, the title and the file commands follow it.
  void onCurrentViewChanged();
  // The Collide button, its Escape and its prompt show whether the current view collides.
  void followCurrentTool();
  // Hands the appearance set to every open view.
  void applyAppearanceToViews();
  void reportError(const QString& message);
  void setDeviceRects();
  void registerChooseCallbacks(const ImportFormat& format, bool choosingAllowed);

  static ChooseAnswerGate s_chooseAnswer;

  HxDataExplorerMode m_explorerMode;
  std::unique_ptr<Viewer> m_viewer;
  HxSkUIGeneralOptions m_general;
  HxSkUIPerformanceOptions m_performance;
  HxSkUIGridOptions m_grid;
  HxSkUIAppearanceOptions m_appearance;
  std::unique_ptr<HxSkImportParametersContainer> m_importParams;
  ThreadWorker* m_worker = nullptr;
  FileLoadTaskImpl* m_loadTask = nullptr;
  std::unique_ptr<EarlyFileLoad> m_earlyLoad;
  RevisionImportTaskImpl* m_revisionTask = nullptr;
  QString m_revisionPath;
  HxSkUIProgressDialog* m_loadProgress = nullptr;
  ExportPdfTaskImpl* m_exportTask = nullptr;
  HxSkUIProgressDialog* m_exportProgress = nullptr;
  QStringList m_pendingFiles;
  bool m_closing = false;

  QTabWidget* m_fileTabs = nullptr;
  HxSkUIPalettePanel* m_palette = nullptr;
  HxqRevTab* m_revTab = nullptr;
  HxSkUILumisteObjectProperties* m_properties = nullptr;
  HxSkViewerRecentFilesMenu* m_recentFiles = nullptr;
  QAction* m_openAction = nullptr;
  QAction* m_optionsAction = nullptr;
  QAction* m_closeAction = nullptr;
  QAction* m_exportPdfAction = nullptr;
  // The collision tool whose sources show as they are while an export runs, or null.
  class HxSkUICollideDragger* m_exportCollideTool = nullptr;
  QAction* m_saveAsAction = nullptr;
  QAction* m_exitAction = nullptr;
  QAction* m_collideAction = nullptr;
  class QShortcut* m_endCollide = nullptr;
  // The view the window showed last: its collide tool ends when another one is shown.
  QPointer<HxSkUIBaseView> m_shownView;
  ViewCommands* m_commands = nullptr;
  StatusPrompt* m_prompt = nullptr;
  QToolButton* m_appearanceButton = nullptr;
};
