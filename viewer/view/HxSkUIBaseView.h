#pragma once

#include "ge/HxGeExtents3d.h"
#include "kit/HxSharedPtr.h"
#include "lumiste/HxSkDragger.h"
#include "lumiste/HxSkObjectIds.h"
#include "lumiste/HxSkSelectionSet.h"
#include "params/options/HxSkUIAppearanceOptions.h"
#include "params/options/HxSkUIGeneralOptions.h"
#include "params/options/HxSkUIGridOptions.h"
#include "params/options/HxSkUIPerformanceOptions.h"
#include "view/HxSkUIDatabaseInfo.h"
#include "view/HxSkUISectioningOptions.h"
#include "view/ViewGrid.h"
#include "view/ViewOverlays.h"

#include <QGLWidget>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class HxSkAnimation;
class HxSkUIViewDependentObject;
class QTimer;
class QTreeWidgetItem;
class HxGeBoundBlock3d;
class HxSkExtendedView;
class HxSkUISelectDragger;
class HxSkUIBaseObjectProperties;

// The view widget of one GS device of a file's database. On its first paint it sets up its
// device (a database without one gets a new device and view framing every model), pushes
// the option sets to it, and builds its selection dragger and default orbit dragger. Mouse
// and key events go to the active dragger; the device draws through its driver.
class HxSkUIBaseView : public QGLWidget
{
  Q_OBJECT

public:
  struct DeviceEntry
  {
    HxSkGsDeviceId device;
    QString name;
  };

  // One entry per GS device of the database; one entry with a null device when it has none.
  static std::vector<DeviceEntry> devicesOf(const HxSkDatabaseId& database);
  // The model that holds the draggers' temporary geometry.
  static const wchar_t* const kDraggersModelName;

  HxSkUIBaseView(const HxSkDatabaseId& database, const HxSkGsDeviceId& device, QWidget* parent = nullptr);
  ~HxSkUIBaseView() override;

  const HxSkDatabaseId& databaseId() const { return m_database; }
  const HxSkGsDeviceId& deviceId() const { return m_device; }
  // The model the view was made for: known from construction for a device the database
  // brings, from the device's set-up for one the view makes.
  const HxSkModelId& mainModelId() const { return m_mainModel; }
  const HxSkModelId& draggersModelId() const { return m_draggersModel; }
  bool isDeviceSetUp() const { return m_deviceSetUp; }
  // The device's active view, else its first; null without a device.
  HxSkGsViewId getActiveSkViewId() const;
  // The active view opened for writing; null without one.
  HxSkSmartPtr<HxSkGsView> getActiveSkViewPtr() const;
  // The extended view kept for the active view; null without one.
  HxSkExtendedView* getActiveSkExtendedView();

  // Whether the main window explores the model tree (rather than the scene's objects);
  // the selection dragger made when the device is set up reads it.
  void setModelTreeMode(bool modelTree) { m_modelTreeMode = modelTree; }
  void setOptions(const HxSkUIGeneralOptions& general, const HxSkUIPerformanceOptions& performance,
                  const HxSkUIGridOptions& grid, const HxSkUIAppearanceOptions& appearance);
  // A set that changes the device's kind, buffers or scene-graph caches sets the device up
  // again; any other is pushed to it.
  void setGeneralOptions(const HxSkUIGeneralOptions& options);
  void setPerformanceOptions(const HxSkUIPerformanceOptions& options);
  void setGridOptions(const HxSkUIGridOptions& options);
  // Keeping the background leaves the one the view shows, also in the options it keeps.
  void setAppearanceOptions(const HxSkUIAppearanceOptions& options, bool keepBackground = false);
  // Without the dynamic radius, the device's ambient occlusion radius follows the size of
  // what the view shows: the options' radius times 0.002 times the diagonal of its extents.
  static void updateSSAO(const HxSkGsViewId& view, const HxSkGsDeviceId& device,
                         const HxSkUIAppearanceOptions& options);
  const HxSkUIGeneralOptions& generalOptions() const { return m_general; }
  const HxSkUIPerformanceOptions& performanceOptions() const { return m_performance; }
  HxSkUIGeneralOptions getGeneralOptions() const { return m_general; }
  HxSkUIPerformanceOptions getPerformanceOptions() const { return m_performance; }
  const HxSkUIGridOptions& gridOptions() const { return m_grid; }
  // The grid set; with the grid on and both axis points at the origin, its automatic axis
  // length is first taken from the grid built.
  const HxSkUIGridOptions& getGridOptions();
  // Builds, updates or removes the grid by the general set's grid switch.
  void updateGrid();

  // The box with a margin all round, so that nothing of it touches the view's border; invalid
  // for an invalid box.
  static HxGeExtents3d framed(const HxGeExtents3d& extents);

  // The device's highlight style; null without a device.
  HxSkHighlightStyleId getHighlightStyle() const;
  // Makes the style the device's and keeps a copy of its settings in the user's settings;
  // does nothing without a device or for a null id.
  void setHighlightStyle(const HxSkHighlightStyleId& style);
  const HxSkUIAppearanceOptions& appearanceOptions() const { return m_appearance; }
  // The axes, view cube and frame rate drawn over the frame, switched by the general options.
  const ViewOverlays& overlays() const { return m_overlays; }
  // Turns the camera to look at the model's middle from that side (a direction from the
  // target to the camera), the model framed; animated when the general options say so.
  void turnToStandardView(const HxGeVector3d& toCamera);

  // The device, its views and draggers count in the GL surface's pixels, which a high-DPI
  // screen makes more than the widget's: a widget point in device pixels, and back.
  QPoint toDevicePixels(const QPointF& widgetPoint) const;
  QPoint toWidgetPoint(int deviceX, int deviceY) const;

  // Sets up the device now (the first paint does it otherwise).
  void setupDevice();
  // Saves the database with its devices and their cameras as a scene stream (.lsf), then
  // shows where it went and how long it took; raises the SDK's error when the file cannot
  // be written (the file there before is left as it was).
  void saveFile(const QString& path);

  // Draggers.
  HxSkUISelectDragger* selectDragger() const { return m_pSelectDragger.get(); }
  // Whether what lies under the pointer is highlighted while it moves.
  bool isHoverHighlightEnabled() const;
  const HxSharedPtr<HxSkDragger>& activeDragger() const { return m_dragger; }
  // Makes the dragger active; the outgoing one is told first. With keepPrevious the
  // outgoing dragger comes back when the new one finishes, else an orbit dragger does.
  void startDragger(HxSharedPtr<HxSkDragger> dragger, bool keepPrevious);
  void runOrbit();
  void runPan();
  void runZoomWindow();
  void runFreeOrbit();
  // Finishes the active dragger when it can finish and starts its successor.
  void finishDragger();
  // The "Measure" command: a running measurement ends first, then a new one starts; with
  // ignoreSnapMode2 the measurement leaves snap mode 2 out.
  void runMeasureDragger(bool ignoreSnapMode2 = false);
  // The "MeasureSettings" command: the snap options, reloaded by a running measurement on Ok.
  void showMeasureSettingsDlg();
  // The "Highlight styles" dialog opened on a style, in 3D unless the active view draws like
  // a wireframe. After Ok the chosen style goes through result (when given) and, with apply,
  // becomes the device's.
  void runHighlightStylesDialog(const HxSkHighlightStyleId& style, bool apply, HxSkHighlightStyleId* result);
  bool isTemporaryNavigation() const { return m_temporaryNavigation; }
  // The keyboard modifiers of the mouse or key event being handled.
  Qt::KeyboardModifiers eventModifiers() const { return m_eventModifiers; }
  bool isSelectionEnabled() const { return m_selectionEnabled; }
  void setSelectionEnabled(bool enabled) { m_selectionEnabled = enabled; }

  // Selection.
  const HxSkSelectionSetPtr& highlightedSelectionSet() const { return m_highlightedSet; }
  void setHighlightedSelectionSet(const HxSkSelectionSetPtr& set) { m_highlightedSet = set; }

  // Camera.
  HxGePoint3d getViewExtentsCenter();
  HxGePoint3d* getDraggerViewCenter();
  void setDraggerCenter(const HxGePoint3d& center) { m_draggerCenter = center; }
  // What the view's tool waits for, or empty once it has it.
  void showHint(const QString& hint)
  {
    m_hint = hint;
    emit hintSg(hint);
  }
  const QString& hint() const { return m_hint; }
  void zoomToExtents(HxGeExtents3d* extents);
  // Zooms the active view to everything it shows, animated when the general options say so.
  void zoomExtents();
  bool startAnimation(HxSkAnimation* animation);
  bool isAnimationRunning() const { return m_pAnimation != nullptr; }
  // Hides the saved markups; without a markups model nothing happens.
  void disableMarkups(bool finishDragger);

  // Markup views: entities of the model "$HFN_SKVIEWER_MARKUPS" that keep a camera.
  static const wchar_t* const kMarkupsModelName;
  const HxSkModelId& markupsModelId() const { return m_markupsModel; }
  // Asks for a name and saves the active view's camera under it.
  void saveMarkupView();
  // Gives every markup entity the markup colour (packed, red in the low byte) and weight.
  void restyleMarkups(uint32_t color, uint8_t weight);
  // Lets the user choose a saved view and shows it.
  void loadMarkupView();
  // Keeps the active view's camera in the markup entity, which takes the name.
  void storeViewInMarkup(const HxSkEntityId& markup, const HxString& name);
  // Sets the active view's camera from a markup entity; false when it keeps none.
  bool restoreViewFromMarkup(const HxSkEntityId& markup);
  bool isFileCanContainBlocks() const { return m_fileCanContainBlocks; }

  // How the active view draws. A render mode drops the view's visual style, so the mode shows
  // as it is; a built-in visual style brings the mode it stands for. Both emit
  // renderModeChangedSg when the view changed.
  void setRenderMode(HxSkGsView::RenderMode mode);
  bool setVisualStyle(const QString& name);
  // Whether the device draws its views through visual styles.
  bool usesVisualStyles() const;
  // What a regen builds afresh: the whole device, its visible part or the active view. The
  // device keeps one display for all its views, so each builds the device's display again.
  enum RegenAction
  {
    kRegenAll = 0,
    kRegenVisible = 1,
    kRegenActiveView = 2
  };
  void runRegenAction(RegenAction action);

  // Services the explorers and tools call.
  // The opened file's record: its name and kind, the load times the loader reported
  // (setLoadTimes) and the time of the device's first drawing.
  HxSkUIDatabaseInfo getDatabaseInfo() const { return m_databaseInfo; }
  // Whether the device has drawn the whole scene since the view was set up.
  bool hasDrawn() const { return m_firstDrawTimed; }
  // Whether the last paint left part of the scene to the next one (a large model's drawing in
  // steps, as after the first opening or a change of render mode), its frame not yet shown.
  bool hasMoreToDraw() const { return m_moreToDraw; }
  // What the device left out of the last full picture (drawingNotesChangedSg).
  const QString& drawingNotes() const { return m_drawingNotes; }
  void setLoadTimes(const HxSkFilerTimeProfiling& times);
  // With a null model false; else whether a view of the device that shows the model is in a
  // wireframe-like mode (2D, wireframe, hidden line); `other` tells whether one is not.
  bool askRenderModes(const HxSkModelId& model, bool& other) const;
  // The source file's kind from its extension: 1 lsf, 2 dwg/dxf, 3 dgn, 4 stl, 5 obj, 6 prc,
  // 7 u3d, 8 rvt/rfa, 9 ifc/h5, 10 rcs, 11 ksf, 0 without a name (or another extension).
  void writeFileType(const QString& fileName);
  int sourceFileType() const { return m_sourceFileType; }
  void performFixedFrameRate();
  void finishFixedFrameRate();
  // Defers the device's scene-graph processing while it uses the scene graph; the end of a
  // running animation undoes it when the post-animation flags ask for it.
  void stopSceneGraph();
  void startSceneGraph();
  enum PostAnimationFlags : unsigned
  {
    kResumeSceneGraph = 1
  };
  unsigned& postAnimationFlags() { return m_postAnimationFlags; }
  // Makes the view's first model the selection dragger's while a dragger that can select runs;
  // on request cancels it first.
  void resetSelectionDragger(const HxSkGsViewId& view, bool cancel);
  // Makes the view active again that the device started with.
  void resetActiveView();
  // Isolate/hide mode: on while the explorer isolates or hides; the main window's regen
  // button follows it (isolateHideModeChangedSg).
  void startIsolateHideMode();
  void endIsolateHideMode();
  bool isIsolateHideMode() const { return m_isolateHideMode; }
  // Objects adapted to the active view before each repaint; the view does not own them.
  void addListenerToRotationListenersList(HxSkUIViewDependentObject* object) { m_rotationListeners.push_back(object); }
  void clearRotationListenersList() { m_rotationListeners.clear(); }
  // The explorer items that stand for the highlighted selection, in the order chosen.
  QList<QTreeWidgetItem*>& explorerSelection() { return m_explorerSelection; }
  // The two entities of a collision result the user focused; the measurement snaps to them.
  std::vector<HxSkEntityId>& collidedPair() { return m_collidedPair; }
  // How the cuts of cutting planes are filled, as last confirmed (stored in the settings).
  HxSkUISectioningOptions& getSectioningOptions() { return m_sectioningOptions; }
  // Sets the fill pattern of the cuts on every view of the device.
  void setCuttingPlaneFillPatternEnabled(bool enabled, HxSkGsView::CuttingPlaneFillStyle style, unsigned color);
  // Once per main model, with the user's consent: repairs the model's shells so that the cuts
  // can be filled, and keeps the entities whose shells stay open out of the cuts.
  void checkAndFixShellsTopologyForSectionFilling();

  // Cutting planes of the active view. Each is drawn as the outline entity
  // "$_CUTTINGPLANE_ENTITY<n>" of the sectioning model, which the sectioning view (a
  // camera-following sibling of the active view, while planes exist) shows; the entity keeps its plane's index as 4
  // bytes of user data under regAppId.
  static const wchar_t* const kSectioningModelName;
  bool addCuttingPlane(const HxGePlane& plane);
  void removeCuttingPlanes();
  // Removes a plane entity whose plane the active view no longer has; the sectioning view
  // leaves the active view's siblings and the device with the last plane.
  void onRemoveCuttingPlane(const HxSkEntityId& planeEntity);
  const HxSkGsViewId& sectioningViewId() const { return m_sectioningView; }
  const HxSkModelId& sectioningModelId() const { return m_sectioningModel; }
  std::uint32_t regAppId() const { return m_regAppId; }
  // The plane index a plane entity keeps; false for an entity that keeps none.
  bool planeIndexOf(const HxSkEntityId& planeEntity, unsigned& index) const;
  // The cutting-plane tool: picks, moves, turns and deletes the planes.
  void runCuttingPlaneDragger();
  // Ends a running cutting-plane tool.
  void finishCuttingPlaneDragger();
  // The collide tool: side A is picked, moved against the rest of the model, and the pairs
  // found go to the given results panel (none: they are only highlighted).
  void runCollideDragger(HxSkUIBaseObjectProperties* resultsPanel);
  // Ends a running collide tool, taking back everything it changed.
  void finishCollideDragger();
  // Whether the collide tool is the view's tool.
  bool runsCollideTool() const;

signals:
  void resetBrowserSg();
  void selectMultipleSg(const HxSkSelectionSetPtr& set, bool control, bool notPoint);
  void selectSg(const HxSkSelectionSetPtr& set, bool control, bool notify, const HxSkModelId& model);
  void deleteSelectedSg(const HxSkModelId& model);
  void isolateSg();
  void hideSg();
  void unIsolateSg();
  void escPressedSg();
  void releaseSelectionSetSg();
  void setNeedActionsWithModelSg(bool need);
  void renderModeChangedSg();
  // The view closes: the explorers forget what they marked hidden or isolated in it.
  void clearHiddenNodesMapSg(HxSkDatabaseId database);
  void activeViewChangedSg();
  // The active view's cutting planes were added or removed.
  void cuttingPlanesChangedSg();
  void isolateHideModeChangedSg(bool on);
  // The file's record (getDatabaseInfo) gained its kind, its load times or its drawing time.
  void databaseInfoChangedSg();
  // What the device left out of its last full picture and why, a line each; empty once it
  // leaves nothing out.
  void drawingNotesChangedSg(const QString& notes);
  // What the tool in hand waits for, for the status bar; empty once it waits for nothing
  // the user could not guess.
  void hintSg(const QString& hint);
  // Another dragger took the view's events; a navigation of the middle button, which hands
  // them back when it ends, is not a change of tool.
  void toolChangedSg();

public slots:
  void resetBrowserSl();
  void selectSl(const HxSkSelectionSetPtr& set, bool control, bool notify, const HxSkModelId& model);
  void selectMultipleSl(const HxSkSelectionSetPtr& set, bool control, bool notPoint);
  void deleteSelectedSl(const HxSkModelId& model);
  void isolateSl();
  void hideSl();
  void unIsolateSl();
  void releaseSelectionSetSl();
  void setNeedActionsWithModelSl(bool need);

protected:
  void initializeGL() override;
  void resizeGL(int width, int height) override;
  void paintGL() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  void pushOptions();
  bool needsNewDeviceSetup(const HxSkUIGeneralOptions& options) const;
  // The general set's selectability on every model the active view shows but the tools' own:
  // what the import dialog chose is what a pick or a measurement finds.
  void applySelectabilityToModels();
  HxSkSmartPtr<HxSkGsDevice> openDevice() const;
  void createDeviceWithView();
  void prepareModels();
  // The first model the active view shows that is not a tool's own; null without one.
  HxSkModelId firstSceneModel() const;
  void createDraggers();
  void updateDeviceRect();
  void applyFlags(unsigned flags);
  void runDragger(const std::function<unsigned(HxSkDragger&)>& operation);
  void stepAnimation();
  void escape();
  HxSharedPtr<HxSkDragger> newOrbit();
  HxGeExtents3d mainModelExtents() const;
  // The active view's extents with a margin all round; invalid for an empty view.
  HxGeExtents3d framedExtents() const;
  // Zooms the view to everything it shows and keeps the centre to orbit about, from one walk
  // of the scene.
  void frameScene(HxSkExtendedView& extended);
  // The view's extents (world) as the ones to orbit about, until the view is set up anew.
  void keepViewExtents(const HxGeBoundBlock3d& worldBlock);
  void attachSectioningView(HxSkGsView& active);
  bool isNavigationDragger() const;
  void paintOverlays();
  // Builds the next step of a drawing that the last paint left unfinished, without a frame,
  // and goes on with the next through the event loop, so that the user's events (a closed tab
  // among them, which leaves the rest unbuilt) come between the steps; the frame is painted
  // once all is built.
  void buildNextStep();
  void askForNextStep();
  // A dragger whose invalidate mode is above 0 redraws its own geometry from a timer, not
  // at every paint.
  void scheduleDraggerInvalidate();
  void invalidateDragger();
  // Draws the next slice of the whole model's frame once its steps are built, and shows the
  // frame once whole; a paint meanwhile draws its own frame and ends the slicing.
  void drawNextSlice();
  void clearFrame();
  // The drawing notes and, for the first whole drawing, its time.
  void noteFrameDrawn(const QString& notes, qint64 milliseconds, bool more);
  // A press on the view cube turns the camera to the face's standard view; false elsewhere.
  bool pressViewCube(const QPoint& at);
  // Highlights the cube's part under the mouse, or none.
  void hoverViewCube(const QPoint& at);

  HxSkDatabaseId m_database;
  HxSkGsDeviceId m_device;
  HxSkModelId m_mainModel;
  HxSkModelId m_draggersModel;
  bool m_deviceSetUp = false;
  bool m_modelTreeMode = false;
  HxSkUIGeneralOptions m_general;
  HxSkUIPerformanceOptions m_performance;
  HxSkUIGridOptions m_grid;
  HxSkUIAppearanceOptions m_appearance;
  ViewGrid m_viewGrid;
  ViewOverlays m_overlays;
  double m_framesPerSecond = 0.0;

  std::unique_ptr<HxSkUISelectDragger> m_pSelectDragger;
  HxSharedPtr<HxSkDragger> m_dragger;
  std::map<std::uint64_t, std::unique_ptr<HxSkExtendedView>> m_extendedViews;
  HxSkSelectionSetPtr m_highlightedSet;
  HxGePoint3d m_draggerCenter;
  HxGePoint3d m_viewExtentsCenter;
  bool m_viewExtentsCenterComputed = false;
  bool m_temporaryNavigation = false;
  bool m_selectionEnabled = true;
  bool m_fileCanContainBlocks = false;
  HxSkAnimation* m_pAnimation = nullptr;
  HxSkModelId m_markupsModel;
  HxSkGsViewId m_rememberedView;
  int m_sourceFileType = 0;
  HxSkUIDatabaseInfo m_databaseInfo;
  bool m_firstDrawTimed = false;
  bool m_moreToDraw = false;
  bool m_nextStepAsked = false; // a step to build waits in the event loop
  // The whole model's frame is being drawn in slices, each of about this long of draws: each
  // slice walks the whole frame too (some 40 ms at 200 MB), which a slice much shorter would
  // repeat too often, and a close waits for one slice at most.
  bool m_slicing = false;
  static constexpr std::chrono::milliseconds kSliceTime{200};
  // Starts the next step; a child of the view, made when the first step is asked for.
  QTimer* m_nextStepTimer = nullptr;
  QTimer* m_draggerInvalidateTimer = nullptr;
  // Whether a frame was swapped yet, which sizes the window's buffers.
  bool m_drawableSwapped = false;
  QString m_drawingNotes;
  QString m_hint;
  Qt::KeyboardModifiers m_eventModifiers;
  unsigned m_postAnimationFlags = 0;
  bool m_isolateHideMode = false;
  std::vector<HxSkUIViewDependentObject*> m_rotationListeners;
  QList<QTreeWidgetItem*> m_explorerSelection;
  std::vector<HxSkEntityId> m_collidedPair;
  HxSkUISectioningOptions m_sectioningOptions;
  HxSkGsViewId m_sectioningView;
  HxSkModelId m_sectioningModel;
  std::uint32_t m_regAppId = 0;
  int m_planesDrawn = 0;
};
