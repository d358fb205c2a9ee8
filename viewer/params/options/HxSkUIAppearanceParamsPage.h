/*
 * Declares a page widget that holds two copies of the appearance options, a working one and a
 * committed one, and lets callers read both. The widget slots take the new value of a control as
 * number, state or text, or take no argument where the control itself must be read. The Options
 * dialog drives the page from outside: it passes in the device name while it is being built, then
 * connects okSl to Ok and Apply and resetSl to Reset when the page is selected.
 */
#pragma once

#include "lumiste/HxSkObjectIds.h"

#include "params/options/HxSkUIAppearanceOptions.h"

#include <QStringList>
#include <QWidget>

// Forward declarations are enough for types used here only through pointers. The options and the
// style id are members held by value, so their headers have to be included.
class HxSkUIBaseView;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

// The "Appearance" page of the Options dialog: background and markup colours,
// highlighting, blending, anti-aliasing, shadows and ambient occlusion.
class HxSkUIAppearanceParamsPage : public QWidget
{
  Q_OBJECT

public:
  HxSkUIAppearanceParamsPage(const HxSkUIAppearanceOptions& options, HxSkUIBaseView* view,
                             QWidget* parent = nullptr);

  // Returns a reference into the page, not a snapshot: later edits show through it, and it must
  // not outlive the page. Copy the value to keep it.
  const HxSkUIAppearanceOptions& workingOptions() const { return m_workingOptions; }
  const HxSkUIAppearanceOptions& committedOptions() const { return m_options; }
  // The highlight style chosen in the page; null at first and without a view.
  const HxSkHighlightStyleId& highlightStyleId() const { return m_highlightStyleId; }

  // The dialog passes the text from HxSkUIGeneralOptions::deviceToString(), so the names to expect
  // are OpenGL, OpenGLES2, DirectX and GDI.
  void checkDeviceOptions(const QString& deviceName);
  static QString setButtonStyle(unsigned int packedColor);

signals:
  void okSg();
  void changeApperanceOptions();

public slots:
  // Runs for Ok as well as Apply. On Ok the dialog has already been accepted and hidden by then,
  // so this slot must not rely on the dialog being visible.
  void okSl();
  void resetSl();
  void wrBgColor();
  void wrMarkupWeight(int value);
  void wrMarkupColor();
  void wrUseDynamicSubEntHlt(int state);
  void wrBlendingMode(const QString& text);
  void wrEnableAntiAliasing3DFor2DSl(int state);
  void wrEnableAntiAliasing2dSl(int state);
  void wrAntiAliasing2dLevelSl();
  void wrAntiAliasing2dLevelExtSl();
  void wrEnableAntiAliasingSl(int state);
  void wrAntiAliasingQualitySl(int value);
  void wrShadowOptions();
  void wrShadowVSM();
  void wrShadowSoftOver(const QString& text);
  void wrShadowSizeOver(const QString& text);
  void wrEnableAmbientOcclusionSl(int state);
  void wrSSAODynRadiusSl(int state);
  void wrAmbientOcclusionRadiusSl();
  void wrAmbientOcclusionLoopsSl();
  void wrAmbientOcclusionPowerSl();
  void wrAmbientOcclusionBlurRadiusSl();

private:
  QLayout* buildColorRow();
  QLayout* buildHighlightAndMarkupRow();
  QLayout* buildAntiAliasingRow();
  QGroupBox* buildShadowsGroup();
  QGroupBox* buildAmbientOcclusionGroup();
  void createHSListControls(QWidget* parent);
  void fillHighlightStyleNames();
  void chooseHighlightStyle(const QString& name);
  void editHighlightStyles();
  HxSkHighlightStyleId findHighlightStyle(const QString& name) const;
  void connectControls();
  void fillControls();
  void updateEnabling();
  bool pickColor(uint32_t& packed, QPushButton* button);
  static QDoubleSpinBox* doubleSpin(QWidget* parent, double min, double max, double step);

  HxSkUIAppearanceOptions m_options;
  HxSkUIAppearanceOptions m_workingOptions;
  HxSkUIBaseView* m_view = nullptr;
  HxSkHighlightStyleId m_highlightStyleId;
  bool m_controlsReady = false;
  const QStringList m_softnessItems{"None", "3x3", "5x5", "7x7"};
  // After "None" at index 0, the size at index i is 32 shifted left by i: index 4 gives 512 and
  // index 7 gives 4096. Inserting or reordering entries breaks that relation.
  const QStringList m_mapSizeItems{"None", "64", "128", "256", "512", "1024", "2048", "4096"};

  QPushButton* m_bgColor = nullptr;
  QLabel* m_hsLabel = nullptr;
  QComboBox* m_hsCombo = nullptr;
  QPushButton* m_hsEdit = nullptr;
  QCheckBox* m_dynamicSubEntHlt = nullptr;
  QSpinBox* m_markupWeight = nullptr;
  QPushButton* m_markupColor = nullptr;
  QLabel* m_blendingLabel = nullptr;
  QComboBox* m_blending = nullptr;
  QCheckBox* m_aa3d = nullptr;
  QCheckBox* m_aa3dFor2d = nullptr;
  QWidget* m_qualityRow = nullptr;
  QSlider* m_quality = nullptr;
  QLineEdit* m_qualityText = nullptr;
  QGroupBox* m_aa2dGroup = nullptr;
  QCheckBox* m_aa2d = nullptr;
  QWidget* m_aa2dLevels = nullptr;
  QDoubleSpinBox* m_aa2dLevel = nullptr;
  QDoubleSpinBox* m_aa2dLevelExt = nullptr;
  QCheckBox* m_shadowBits[5] = {};
  QDoubleSpinBox* m_shadowVsm = nullptr;
  QComboBox* m_softness = nullptr;
  QComboBox* m_mapSize = nullptr;
  QCheckBox* m_ssao = nullptr;
  QWidget* m_ssaoBlock = nullptr;
  QCheckBox* m_ssaoDynRadius = nullptr;
  QDoubleSpinBox* m_ssaoRadius = nullptr;
  QSpinBox* m_ssaoLoops = nullptr;
  QDoubleSpinBox* m_ssaoPower = nullptr;
  QSpinBox* m_ssaoBlur = nullptr;
};
