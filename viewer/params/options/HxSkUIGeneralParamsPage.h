/*
 * Declares a widget that edits one set of options through two copies: the controls write into the
 * working copy, and okSl moves it into the committed one and announces the change. Two other pages
 * can be attached, and later device choices are then passed on to them. The controls are plain
 * pointers owned through Qt's parent links, and two of them exist only outside PXM mode.
 */
#pragma once

#include "params/options/HxSkUIGeneralOptions.h"

#include <QWidget>

class HxSkImportParametersContainer;
class HxSkUIAppearanceParamsPage;
class HxSkUIPerformanceParamsPage;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;

// The "General" page of the Options dialog: the device kind and its flags, navigation
// and display switches, the LSF flags, selectability and the properties panel kind.
class HxSkUIGeneralParamsPage : public QWidget
{
  Q_OBJECT

public:
  HxSkUIGeneralParamsPage(const HxSkUIGeneralOptions& options,
                          HxSkImportParametersContainer* container, QWidget* parent = nullptr);

  // Follows the user's edits as their slots run, while committedOptions changes only in okSl.
  const HxSkUIGeneralOptions& workingOptions() const { return m_workingOptions; }
  const HxSkUIGeneralOptions& committedOptions() const { return m_options; }

  // The page keeps the pointer without owning it. Attaching does not send the current device; only
  // later calls of checkDeviceOptions do.
  void setPerformancePage(HxSkUIPerformanceParamsPage* page) { m_performancePage = page; }
  void setAppearancePage(HxSkUIAppearanceParamsPage* page) { m_appearancePage = page; }

  void fillControls();

signals:
  // Emitted by okSl after the commit, and only when the options differ.
  void okBtnSg();

public slots:
  void okSl();
  void resetSl();
  // Takes the device's name as shown in the list, not its enum value.
  void checkDeviceOptions(const QString& deviceName);
  void wrMtOpenSl();
  void wrIsolateHideSl();
  void wrSelectability(const QString& text);
  void wrPartialIndexes();
  void wrPartialOpen();
  void wrUseAnimationSl();
  void wrUseGPUForSelectionSl();
  void wrZoomStepSl();
  void wrEnableGrid();
  void wrEnableWcs();
  void wrEnableFps();
  void wrEnableViewCube();
  void importBtnDownSl();
  void wrDoubleBufferEnabled();
  void wrEnableSoftwareHLR();
  void wrUseVisualStyles();
  void wrUseOverlayBuffers();
  void wrUseSceneGraph();
  void checkPropertiesTypeOptions(int index);

private:
  QGroupBox* buildCommonGroup();
  QGroupBox* buildDisplayGroup();
  QGroupBox* buildLsfGroup();
  QGroupBox* buildNavigationGroup();
  QGroupBox* buildRenderGroup();
  QGroupBox* buildPropertiesGroup();
  void connectLateControls();
  void applyPartialOpenRule();
  QCheckBox* addCheck(QGroupBox* group, const QString& text);
  void connectCheck(QCheckBox* box, void (HxSkUIGeneralParamsPage::*slot)());

  HxSkUIGeneralOptions m_options;
  HxSkUIGeneralOptions m_workingOptions;
  // While false, the slots of boxes whose state depends on another choice store nothing.
  bool m_controlsReady = false;
  // Copied once at construction, since it decides which controls are created.
  bool m_pxmMode = false;
  HxSkUIPerformanceParamsPage* m_performancePage = nullptr;
  HxSkUIAppearanceParamsPage* m_appearancePage = nullptr;
  HxSkImportParametersContainer* m_container = nullptr;

  QCheckBox* m_isolateHide = nullptr;
  QCheckBox* m_useGPUForSelection = nullptr;
  // Null in PXM mode, as is m_sceneGraph, so test it before calling into it.
  QComboBox* m_selectability = nullptr;
  QComboBox* m_device = nullptr;
  QCheckBox* m_doubleBuffer = nullptr;
  QCheckBox* m_softwareHLR = nullptr;
  QCheckBox* m_visualStyles = nullptr;
  QCheckBox* m_overlayBuffers = nullptr;
  QCheckBox* m_sceneGraph = nullptr;
  QCheckBox* m_partialIndexes = nullptr;
  QCheckBox* m_partialOpen = nullptr;
  QCheckBox* m_mtOpen = nullptr;
  QCheckBox* m_useAnimation = nullptr;
  QDoubleSpinBox* m_zoomStep = nullptr;
  QCheckBox* m_enableWcs = nullptr;
  QCheckBox* m_enableFps = nullptr;
  QCheckBox* m_enableViewCube = nullptr;
  QCheckBox* m_enableGrid = nullptr;
  QComboBox* m_propertiesType = nullptr;
};
