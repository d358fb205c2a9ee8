#pragma once

#include "params/options/HxSkUIPerformanceOptions.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

// The "Performance" page of the Options dialog: edits a working copy of the
// performance options and commits it on Ok or Apply.
class HxSkUIPerformanceParamsPage : public QWidget
{
  Q_OBJECT

public:
  HxSkUIPerformanceParamsPage(const HxSkUIPerformanceOptions& options, QWidget* parent = nullptr);

  const HxSkUIPerformanceOptions& workingOptions() const { return m_workingOptions; }
  const HxSkUIPerformanceOptions& committedOptions() const { return m_options; }

  void fillControls();
  void updateNumThreadCtrlState();
  void checkDeviceOptions(const QString& deviceName);

signals:
  void okBtnDownSg();

public slots:
  void okSl();
  void resetSl();
  void wrBlocksCache();
  void wrEnableMultithread();
  void wrMaxRegenThreads(int value);
  void wrDiscardBackFaces();
  void wrUseTTFCache();
  void wrUseCompositeMetafiles();
  void wrGeometryShaderUsage();
  void wrFixedFrameRate();
  void wrFixedFrameRateValue(int value);

private:
  void buildControls();
  void connectControls();
  void updateFrameRateEnabling();

  HxSkUIPerformanceOptions m_options;
  HxSkUIPerformanceOptions m_workingOptions;
  bool m_controlsReady = false;
  bool m_pxmMode = false;

  QCheckBox* m_blocksCache = nullptr;
  QCheckBox* m_useTTFCache = nullptr;
  QCheckBox* m_useCompositeMetafiles = nullptr;
  QCheckBox* m_enableMultithread = nullptr;
  QLabel* m_maxThreadsLabel = nullptr;
  QSpinBox* m_maxThreads = nullptr;
  QCheckBox* m_discardBackFaces = nullptr;
  QCheckBox* m_geometryShaders = nullptr;
  QCheckBox* m_fixedFrameRate = nullptr;
  QLabel* m_fpsLabel = nullptr;
  QSlider* m_fpsSlider = nullptr;
  QLineEdit* m_fpsEdit = nullptr;
};
