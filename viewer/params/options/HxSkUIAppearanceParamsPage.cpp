/*
 * Shows an appearance option set as editable controls and hands it back when accepted. The
 * constructor builds the controls, fills them from m_workingOptions and then connects them; from
 * there on the wr handlers copy control values into that working copy. okSl compares the copy with
 * m_options, the last accepted set, and emits okSg when they differ, while resetSl puts the
 * defaults into the copy and refills the controls. The highlight style is separate: it belongs to
 * the view, is held in m_highlightStyleId and goes straight to the view on Ok.
 */
#include "params/options/HxSkUIAppearanceParamsPage.h"

#include "common/StringConversion.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkHighlightStyle.h"
#include "params/options/ColorButtonStyle.h"
#include "view/HxSkUIBaseView.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace {

// The position is the combo index and the value is the stored size, so index 4 means 512.
// m_mapSizeItems must list its texts in the same order, since mapSizeIndex and wrShadowSizeOver
// translate by position.
const int kMapSizes[] = {0, 64, 128, 256, 512, 1024, 2048, 4096};
// The position of a text is its bit in m_shadowParameters, so reordering them would change the
// meaning of stored words. The third text, for example, stands for the value 4.
const char* kShadowTexts[] = {"Enable shadows", "Variance shadows generation", "Invoke cube maps",
                              "Singlepass cube generation", "Enable shadow smoothing"};
// The position is the stored transparency mode. The texts must equal those of
// transparencyModeToString and stay untranslated, because fillControls selects by text and
// wrBlendingMode looks the text up here.
const QStringList kBlendingModes{"None", "Sorted", "Multi-pass OIT", "Single-pass OIT"};

// A partly checked box counts as off.
bool checked(int state) { return state == Qt::Checked; }

// A labelled value row closed by a stretch.
QHBoxLayout* valueRow(const QString& label, QWidget* field, QWidget* parent)
{
  // The row has no parent yet; the layout it is added to takes it over.
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(label, parent));
  row->addWidget(field);
  row->addStretch();
  return row;
}

// Map-size combo index for a stored size; sizes off the list show the nearest end.
int mapSizeIndex(int size)
{
  // A listed size gives its position, such as 5 for 1024.
  for (int i = 0; i < int(std::size(kMapSizes)); ++i)
    if (kMapSizes[i] == size)
      return i;
  return size > 4096 ? 7 : 4;
}

} // namespace

HxSkUIAppearanceParamsPage::HxSkUIAppearanceParamsPage(const HxSkUIAppearanceOptions& options,
                                                       HxSkUIBaseView* view, QWidget* parent)
  : QWidget(parent), m_options(options), m_workingOptions(options), m_view(view)
{
  // Building comes first because fillControls uses the control pointers without checking them.
  // Connecting comes after filling, so the initial values are not taken for edits.
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buildColorRow());
  layout->addLayout(buildHighlightAndMarkupRow());
  layout->addLayout(buildAntiAliasingRow());
  layout->addWidget(buildShadowsGroup());
  layout->addWidget(buildAmbientOcclusionGroup());
  layout->addStretch();
  fillControls();
  connectControls();
  // From here on wrBlendingMode accepts choices.
  m_controlsReady = true;
  setObjectName(tr("HxSkUIAppearanceParamsPage"));
}

// Changes no button itself: it returns the style sheet text, which the callers pass to
// setStyleSheet.
QString HxSkUIAppearanceParamsPage::setButtonStyle(unsigned int packedColor)
{
  return getButtonStyle(colorFromPacked(packedColor));
}

// The box keeps Qt's default of two decimals, enough for the 0.01 steps used on this page. A value
// outside the range is clamped when the box is filled.
QDoubleSpinBox* HxSkUIAppearanceParamsPage::doubleSpin(QWidget* parent, double min, double max,
                                                       double step)
{
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(min, max);
  box->setSingleStep(step);
  return box;
}

QLayout* HxSkUIAppearanceParamsPage::buildColorRow()
{
  auto* row = new QHBoxLayout;
  m_bgColor = new QPushButton(tr("Background color"), this);
  m_bgColor->setFixedWidth(200);
  row->addStretch();
  row->addWidget(m_bgColor);
  row->addStretch();
  return row;
}

QLayout* HxSkUIAppearanceParamsPage::buildHighlightAndMarkupRow()
{
  auto* highlight = new QGroupBox(tr("Highlight"), this);
  auto* hlLayout = new QVBoxLayout(highlight);
  // Creates the label, combo and button that the grid takes below, so it has to run first.
  createHSListControls(highlight);
  auto* grid = new QGridLayout;
  grid->addWidget(m_hsLabel, 0, 0);
  grid->addWidget(m_hsCombo, 0, 1);
  grid->addWidget(m_hsEdit, 1, 1);
  hlLayout->addLayout(grid);
  m_dynamicSubEntHlt = new QCheckBox(tr("Dynamic Subentity Highlight"), highlight);
  hlLayout->addWidget(m_dynamicSubEntHlt);

  auto* markup = new QGroupBox(tr("Markup"), this);
  auto* markupLayout = new QVBoxLayout(markup);
  // Qt's default range of 0 to 99 applies, which fits the 8-bit weight.
  m_markupWeight = new QSpinBox(markup);
  markupLayout->addLayout(valueRow(tr("Weight"), m_markupWeight, markup));
  m_markupColor = new QPushButton(tr("Color"), markup);
  m_markupColor->setFixedWidth(70);
  markupLayout->addWidget(m_markupColor);

  auto* transparency = new QGroupBox(tr("Transparency"), this);
  auto* trLayout = new QHBoxLayout(transparency);
  m_blendingLabel = new QLabel(tr("Blending Mode:"), transparency);
  m_blending = new QComboBox(transparency);
  m_blending->addItems(kBlendingModes);
  trLayout->addWidget(m_blendingLabel);
  trLayout->addWidget(m_blending);

  auto* right = new QVBoxLayout;
  right->addWidget(markup);
  right->addWidget(transparency);
  auto* row = new QHBoxLayout;
  row->addWidget(highlight);
  row->addLayout(right);
  return row;
}

QLayout* HxSkUIAppearanceParamsPage::buildAntiAliasingRow()
{
  auto* aa3d = new QGroupBox(tr("Anti-aliasing 3D"), this);
  auto* aa3dLayout = new QVBoxLayout(aa3d);
  m_aa3d = new QCheckBox(tr("Enable"), aa3d);
  m_aa3dFor2d = new QCheckBox(tr("Use for 2D"), aa3d);
  // A container widget for the whole row, so updateEnabling can switch label, slider and text with
  // one call.
  m_qualityRow = new QWidget(aa3d);
  auto* qualityLayout = new QHBoxLayout(m_qualityRow);
  qualityLayout->setContentsMargins(0, 0, 0, 0);
  m_quality = new QSlider(Qt::Horizontal, m_qualityRow);
  m_quality->setRange(1, 5);
  m_quality->setSingleStep(1);
  m_quality->setTickPosition(QSlider::TicksBelow);
  m_quality->setTickInterval(1);
  m_qualityText = new QLineEdit(m_qualityRow);
  // Display only: fillControls and wrAntiAliasingQualitySl write the number, and the slider is the
  // input.
  m_qualityText->setReadOnly(true);
  m_qualityText->setMaximumWidth(30);
  qualityLayout->addWidget(new QLabel(tr("Quality:"), m_qualityRow));
  qualityLayout->addWidget(m_quality, 1);
  qualityLayout->addWidget(m_qualityText);
  aa3dLayout->addWidget(m_aa3d);
  aa3dLayout->addWidget(m_aa3dFor2d);
  aa3dLayout->addWidget(m_qualityRow);

  // Kept as a member because the whole 2D group follows the 3D switch in updateEnabling.
  m_aa2dGroup = new QGroupBox(tr("Anti-aliasing 2D"), this);
  auto* aa2dLayout = new QVBoxLayout(m_aa2dGroup);
  m_aa2d = new QCheckBox(tr("Enable"), m_aa2dGroup);
  m_aa2dLevels = new QWidget(m_aa2dGroup);
  auto* levels = new QVBoxLayout(m_aa2dLevels);
  levels->setContentsMargins(0, 0, 0, 0);
  m_aa2dLevel = doubleSpin(m_aa2dLevels, 1, 100, 0.01);
  m_aa2dLevelExt = doubleSpin(m_aa2dLevels, 0, 10, 0.01);
  levels->addLayout(valueRow(tr("Level:"), m_aa2dLevel, m_aa2dLevels));
  levels->addLayout(valueRow(tr("Level multiplier:"), m_aa2dLevelExt, m_aa2dLevels));
  aa2dLayout->addWidget(m_aa2d);
  aa2dLayout->addWidget(m_aa2dLevels);

  auto* row = new QHBoxLayout;
  row->addWidget(aa3d);
  row->addWidget(m_aa2dGroup);
  return row;
}

QGroupBox* HxSkUIAppearanceParamsPage::buildShadowsGroup()
{
  auto* shadows = new QGroupBox(tr("Shadows"), this);
  auto* row = new QHBoxLayout(shadows);
  auto* options = new QGroupBox(tr("Shadow options"), shadows);
  auto* optionsLayout = new QVBoxLayout(options);
  // One box for each of bits 0 to 4. fillControls, wrShadowOptions and kShadowTexts depend on the
  // same count and order.
  for (int i = 0; i < 5; ++i) {
    m_shadowBits[i] = new QCheckBox(tr(kShadowTexts[i]), options);
    optionsLayout->addWidget(m_shadowBits[i]);
  }
  auto* overrides = new QGroupBox(tr("Shadow overrides"), shadows);
  auto* overridesLayout = new QVBoxLayout(overrides);
  m_shadowVsm = doubleSpin(overrides, 0, 1, 0.01);
  m_softness = new QComboBox(overrides);
  // The chosen index itself is stored as the softness, so the items must stand in value order,
  // starting at 0.
  m_softness->addItems(m_softnessItems);
  m_mapSize = new QComboBox(overrides);
  m_mapSize->addItems(m_mapSizeItems);
  overridesLayout->addLayout(valueRow(tr("Shadow vsm:"), m_shadowVsm, overrides));
  overridesLayout->addLayout(valueRow(tr("Softness override:"), m_softness, overrides));
  overridesLayout->addLayout(valueRow(tr("Map size override:"), m_mapSize, overrides));
  row->addWidget(options);
  row->addWidget(overrides);
  return shadows;
}

QGroupBox* HxSkUIAppearanceParamsPage::buildAmbientOcclusionGroup()
{
  auto* group = new QGroupBox(tr("Ambient-occlusion"), this);
  auto* layout = new QVBoxLayout(group);
  m_ssao = new QCheckBox(tr("Enable"), group);
  // Holds everything but the enable box, so the settings can be disabled while the switch stays
  // usable.
  m_ssaoBlock = new QWidget(group);
  auto* block = new QVBoxLayout(m_ssaoBlock);
  block->setContentsMargins(0, 0, 0, 0);
  m_ssaoDynRadius = new QCheckBox(tr("Dynamic radius"), m_ssaoBlock);
  // The value is kept whether or not the dynamic radius is on, but setToDevice sends it only when
  // it is.
  m_ssaoRadius = doubleSpin(m_ssaoBlock, 0.1, 7, 0.1);
  m_ssaoLoops = new QSpinBox(m_ssaoBlock);
  m_ssaoLoops->setRange(8, 128);
  m_ssaoPower = doubleSpin(m_ssaoBlock, 1, 10, 0.1);
  m_ssaoBlur = new QSpinBox(m_ssaoBlock);
  m_ssaoBlur->setRange(0, 16);
  block->addWidget(m_ssaoDynRadius);
  block->addLayout(valueRow(tr("Radius amplitude:"), m_ssaoRadius, m_ssaoBlock));
  block->addLayout(valueRow(tr("Loops:"), m_ssaoLoops, m_ssaoBlock));
  block->addLayout(valueRow(tr("Power:"), m_ssaoPower, m_ssaoBlock));
  block->addLayout(valueRow(tr("Blur radius:"), m_ssaoBlur, m_ssaoBlock));
  layout->addWidget(m_ssao);
  layout->addWidget(m_ssaoBlock);
  return group;
}

void HxSkUIAppearanceParamsPage::createHSListControls(QWidget* parent)
{
  m_hsLabel = new QLabel(tr("Highlight styles:"), parent);
  m_hsCombo = new QComboBox(parent);
  m_hsEdit = new QPushButton(tr("Edit"), parent);
  m_hsEdit->setFixedHeight(25);
  // Without a view there is no database to take styles from. The controls are still created, since
  // the grid needs them, but stay disabled and unconnected.
  m_hsLabel->setEnabled(m_view);
  m_hsCombo->setEnabled(m_view);
  m_hsEdit->setEnabled(m_view);
  if (!m_view)
    return;
  // Filled before the signals are connected, so adding the names does not run chooseHighlightStyle
  // and the id is not set by accident.
  fillHighlightStyleNames();
  connect(m_hsCombo, &QComboBox::currentTextChanged, this, &HxSkUIAppearanceParamsPage::chooseHighlightStyle);
  connect(m_hsEdit, &QPushButton::clicked, this, &HxSkUIAppearanceParamsPage::editHighlightStyles);
  // A view without a style leaves the id null. The combo then shows its first entry, but okSl
  // changes nothing in the view until the user picks or edits a style.
  m_highlightStyleId = m_view->getHighlightStyle();
  if (!m_highlightStyleId.isNull())
    m_hsCombo->setCurrentText(toQString(m_highlightStyleId.openObject()->getName()));
}

// Appends to what the combo holds, so a refill must clear it first. Needs a view.
void HxSkUIAppearanceParamsPage::fillHighlightStyleNames()
{
  const HxSkSmartPtr<HxSkDatabase> database = m_view->databaseId().openObject();
  for (const HxSkHighlightStyleId& style : database->getHighlightStyles())
    m_hsCombo->addItem(toQString(style.openObject()->getName()));
}

// The dialog may add or remove styles: the names are read again, which chooses the first,
// and a style chosen in the dialog then takes its place.
void HxSkUIAppearanceParamsPage::editHighlightStyles()
{
  if (!m_view)
    return;
  HxSkHighlightStyleId chosen;
  // chosen stays null unless the dialog fills it in.
  m_view->runHighlightStylesDialog(findHighlightStyle(m_hsCombo->currentText()), false, &chosen);
  m_hsCombo->clear();
  fillHighlightStyleNames();
  if (chosen.isNull())
    return;
  // Set directly as well, because setCurrentText sends no signal when the chosen name is already
  // the current one.
  m_highlightStyleId = chosen;
  m_hsCombo->setCurrentText(toQString(chosen.openObject()->getName()));
}

// Only remembers the style; the view receives it in okSl.
void HxSkUIAppearanceParamsPage::chooseHighlightStyle(const QString& name)
{
  if (m_view)
    m_highlightStyleId = findHighlightStyle(name);
}

// Uses m_view without a check, so callers must test it first.
HxSkHighlightStyleId HxSkUIAppearanceParamsPage::findHighlightStyle(const QString& name) const
{
  return m_view->databaseId().openObject()->findHighlightStyle(toHxString(name));
}

// Most number boxes report through editingFinished, so half-typed values do not reach the working
// copy; the markup weight and the quality slider report each step. textActivated comes only from a
// choice by the user, so filling a combo in code does not call its handler.
void HxSkUIAppearanceParamsPage::connectControls()
{
  using Page = HxSkUIAppearanceParamsPage;
  connect(m_bgColor, &QPushButton::clicked, this, &Page::wrBgColor);
  connect(m_markupWeight, qOverload<int>(&QSpinBox::valueChanged), this, &Page::wrMarkupWeight);
  connect(m_markupColor, &QPushButton::clicked, this, &Page::wrMarkupColor);
  connect(m_dynamicSubEntHlt, &QCheckBox::stateChanged, this, &Page::wrUseDynamicSubEntHlt);
  connect(m_blending, &QComboBox::textActivated, this, &Page::wrBlendingMode);
  connect(m_aa3dFor2d, &QCheckBox::stateChanged, this, &Page::wrEnableAntiAliasing3DFor2DSl);
  connect(m_aa2d, &QCheckBox::stateChanged, this, &Page::wrEnableAntiAliasing2dSl);
  connect(m_aa2dLevel, &QDoubleSpinBox::editingFinished, this, &Page::wrAntiAliasing2dLevelSl);
  connect(m_aa2dLevelExt, &QDoubleSpinBox::editingFinished, this, &Page::wrAntiAliasing2dLevelExtSl);
  connect(m_aa3d, &QCheckBox::stateChanged, this, &Page::wrEnableAntiAliasingSl);
  connect(m_quality, &QSlider::valueChanged, this, &Page::wrAntiAliasingQualitySl);
  // The five boxes share one slot, which rebuilds the whole word and so need not know which box
  // changed.
  for (QCheckBox* box : m_shadowBits)
    connect(box, &QCheckBox::stateChanged, this, &Page::wrShadowOptions);
  connect(m_shadowVsm, &QDoubleSpinBox::editingFinished, this, &Page::wrShadowVSM);
  connect(m_softness, &QComboBox::textActivated, this, &Page::wrShadowSoftOver);
  connect(m_mapSize, &QComboBox::textActivated, this, &Page::wrShadowSizeOver);
  connect(m_ssao, &QCheckBox::stateChanged, this, &Page::wrEnableAmbientOcclusionSl);
  connect(m_ssaoDynRadius, &QCheckBox::stateChanged, this, &Page::wrSSAODynRadiusSl);
  connect(m_ssaoRadius, &QDoubleSpinBox::editingFinished, this, &Page::wrAmbientOcclusionRadiusSl);
  connect(m_ssaoLoops, &QSpinBox::editingFinished, this, &Page::wrAmbientOcclusionLoopsSl);
  connect(m_ssaoPower, &QDoubleSpinBox::editingFinished, this, &Page::wrAmbientOcclusionPowerSl);
  connect(m_ssaoBlur, &QSpinBox::editingFinished, this, &Page::wrAmbientOcclusionBlurRadiusSl);
}

void HxSkUIAppearanceParamsPage::fillControls()
{
  // Setting the controls must not write back into the working copy.
  const bool ready = m_controlsReady;
  // The earlier value is put back at the end, so the call from the constructor does not make the
  // page ready too soon.
  m_controlsReady = false;
  std::vector<QSignalBlocker> blockers;
  // The search includes controls nested in groups and containers. The blockers release the signals
  // when the function returns.
  for (QObject* child : findChildren<QWidget*>())
    blockers.emplace_back(child);
  const HxSkUIAppearanceOptions& o = m_workingOptions;
  m_bgColor->setStyleSheet(setButtonStyle(o.m_bgColor));
  m_markupColor->setStyleSheet(setButtonStyle(o.m_markupColor));
  m_markupWeight->setValue(o.m_markupWeight);
  m_dynamicSubEntHlt->setChecked(o.m_useDynamicSubEntHlt);
  m_aa3d->setChecked(o.m_antiAliasing);
  m_aa3dFor2d->setChecked(o.m_antiAliasing3dFor2d);
  m_aa2d->setChecked(o.m_antiAliasing2d);
  // The default word 31 checks all five boxes; 17 would check only the first and the last.
  for (int i = 0; i < 5; ++i)
    m_shadowBits[i]->setChecked((o.m_shadowParameters >> i) & 1);
  m_ssao->setChecked(o.m_ssaoEnable);
  m_ssaoDynRadius->setChecked(o.m_ssaoDynRadius);
  // Selects by text. While checkDeviceOptions has left only a blank entry, nothing matches and the
  // combo stays as it is.
  m_blending->setCurrentText(o.transparencyModeToString());
  // A stored quality above 5 shows as 5 until the slider moves; 0 shows the slider at 1.
  const uint32_t shownQuality = std::min<uint32_t>(o.m_antiAliasingQuality, 5);
  m_quality->setValue(int(shownQuality));
  m_qualityText->setText(QString::number(shownQuality));
  m_softness->setCurrentIndex(o.m_shadowSoftnessOverride);
  m_mapSize->setCurrentIndex(mapSizeIndex(o.m_shadowMapSizeOverride));
  // The number boxes clamp and round what they show. The working copy keeps the exact stored value
  // until a box reports finished editing.
  m_aa2dLevel->setValue(o.m_antiAliasing2dLevel);
  m_aa2dLevelExt->setValue(o.m_antiAliasing2dLevelExt);
  m_shadowVsm->setValue(o.m_shadowVsm);
  m_ssaoRadius->setValue(o.m_ssaoRadius);
  m_ssaoLoops->setValue(int(o.m_ssaoLoops));
  m_ssaoPower->setValue(o.m_ssaoPower);
  m_ssaoBlur->setValue(int(o.m_ssaoBlurRadius));
  updateEnabling();
  m_controlsReady = ready;
}

// Looks at the working copy and not at the boxes, so a handler must store its value before calling
// this.
void HxSkUIAppearanceParamsPage::updateEnabling()
{
  const bool aa = m_workingOptions.m_antiAliasing;
  m_aa3dFor2d->setEnabled(aa);
  m_qualityRow->setEnabled(aa);
  // Disabling a group also disables its children. The level fields therefore need both switches
  // on: with 3D off they stay disabled even though the next line may enable them.
  m_aa2dGroup->setEnabled(aa);
  m_aa2dLevels->setEnabled(m_workingOptions.m_antiAliasing2d);
  m_ssaoBlock->setEnabled(m_workingOptions.m_ssaoEnable);
}

void HxSkUIAppearanceParamsPage::checkDeviceOptions(const QString& deviceName)
{
  // Blending belongs to the OpenGL ES2 device; the stored mode stays for the others.
  m_controlsReady = false;
  // Clearing loses the selection, so it is restored from the working copy below. The flag keeps
  // wrBlendingMode from storing anything meanwhile.
  m_blending->clear();
  const bool es2 = deviceName == QLatin1String("OpenGLES2");
  m_blendingLabel->setEnabled(es2);
  m_blending->setEnabled(es2);
  if (es2) {
    m_blending->addItems(kBlendingModes);
    m_blending->setCurrentText(m_workingOptions.transparencyModeToString());
  } else {
    m_blending->addItem(QString());
  }
  m_controlsReady = true;
}

void HxSkUIAppearanceParamsPage::okSl()
{
  // Handled before the options are compared, so a new style reaches the view even when no option
  // was edited. A null id means that no style was selected, and the view keeps its own.
  if (m_view && !m_highlightStyleId.isNull() && m_highlightStyleId != m_view->getHighlightStyle()) {
    m_view->setHighlightStyle(m_highlightStyleId);
    m_view->update();
  }
  // Doubles that differ only within the tolerance of operator!= count as unchanged.
  if (!(m_workingOptions != m_options))
    return;
  // Taking over the set makes a second Ok without further edits silent.
  m_options = m_workingOptions;
  emit okSg();
}

void HxSkUIAppearanceParamsPage::resetSl()
{
  // Only the working copy is reset, so nothing takes effect before Ok. The selected highlight
  // style is not touched.
  m_workingOptions = HxSkUIAppearanceOptions();
  fillControls();
}

bool HxSkUIAppearanceParamsPage::pickColor(uint32_t& packed, QPushButton* button)
{
  const QColor color = QColorDialog::getColor(colorFromPacked(packed), this, QString());
  // The dialog returns an invalid colour when cancelled; the packed word and the button then stay
  // as they were.
  if (!color.isValid())
    return false;
  // Bits 24-31 of the new word are zero, since only red, green and blue are packed.
  packed = packedFromColor(color);
  button->setStyleSheet(setButtonStyle(packed));
  return true;
}

// A new background colour is announced at once, ahead of Ok; a cancelled dialog announces nothing.
void HxSkUIAppearanceParamsPage::wrBgColor()
{
  if (pickColor(m_workingOptions.m_bgColor, m_bgColor))
    emit changeApperanceOptions();
}

void HxSkUIAppearanceParamsPage::wrMarkupWeight(int value)
{
  m_workingOptions.m_markupWeight = uint8_t(value);
}

// The answer of pickColor is not needed, as a markup colour is announced only through okSg.
void HxSkUIAppearanceParamsPage::wrMarkupColor()
{
  pickColor(m_workingOptions.m_markupColor, m_markupColor);
}

void HxSkUIAppearanceParamsPage::wrUseDynamicSubEntHlt(int state)
{
  m_workingOptions.m_useDynamicSubEntHlt = checked(state);
}

void HxSkUIAppearanceParamsPage::wrBlendingMode(const QString& text)
{
  if (!m_controlsReady)
    return;
  // "Sorted" gives 1. A text outside the list, such as the blank entry for other devices, gives -1
  // and leaves the stored mode alone.
  const int mode = kBlendingModes.indexOf(text);
  if (mode >= 0)
    m_workingOptions.m_transparencyMode = mode;
}

void HxSkUIAppearanceParamsPage::wrEnableAntiAliasing3DFor2DSl(int state)
{
  m_workingOptions.m_antiAliasing3dFor2d = checked(state);
}

void HxSkUIAppearanceParamsPage::wrEnableAntiAliasing2dSl(int state)
{
  m_workingOptions.m_antiAliasing2d = checked(state);
  // The level fields follow the switch just stored.
  updateEnabling();
}

void HxSkUIAppearanceParamsPage::wrAntiAliasing2dLevelSl()
{
  m_workingOptions.m_antiAliasing2dLevel = m_aa2dLevel->value();
}

void HxSkUIAppearanceParamsPage::wrAntiAliasing2dLevelExtSl()
{
  m_workingOptions.m_antiAliasing2dLevelExt = m_aa2dLevelExt->value();
}

void HxSkUIAppearanceParamsPage::wrEnableAntiAliasingSl(int state)
{
  m_workingOptions.m_antiAliasing = checked(state);
  // Affects the 2D group as well as the 3D controls.
  updateEnabling();
}

void HxSkUIAppearanceParamsPage::wrAntiAliasingQualitySl(int value)
{
  // Nothing to do when the value is already held. A stored 7, shown as 5, is replaced once the
  // slider moves: going to 4 stores 4.
  if (uint32_t(value) == m_workingOptions.m_antiAliasingQuality)
    return;
  m_workingOptions.m_antiAliasingQuality = uint32_t(value);
  m_qualityText->setText(QString::number(value));
}

void HxSkUIAppearanceParamsPage::wrShadowOptions()
{
  // Starting from zero lets a cleared box drop its bit. With the first and fourth boxes checked
  // the word is 1 + 8 = 9.
  uint16_t bits = 0;
  for (int i = 0; i < 5; ++i)
    if (m_shadowBits[i]->isChecked())
      bits |= uint16_t(1u << i);
  m_workingOptions.m_shadowParameters = bits;
}

void HxSkUIAppearanceParamsPage::wrShadowVSM()
{
  m_workingOptions.m_shadowVsm = m_shadowVsm->value();
}

void HxSkUIAppearanceParamsPage::wrShadowSoftOver(const QString&)
{
  // The index is the value, matching the setCurrentIndex call in fillControls.
  m_workingOptions.m_shadowSoftnessOverride = uint16_t(m_softness->currentIndex());
}

void HxSkUIAppearanceParamsPage::wrShadowSizeOver(const QString&)
{
  // Index 3 stores 256. The bounds test covers -1, meaning no entry, and a combo with more items
  // than the table.
  const int index = m_mapSize->currentIndex();
  if (index >= 0 && index < int(std::size(kMapSizes)))
    m_workingOptions.m_shadowMapSizeOverride = uint16_t(kMapSizes[index]);
}

void HxSkUIAppearanceParamsPage::wrEnableAmbientOcclusionSl(int state)
{
  m_workingOptions.m_ssaoEnable = checked(state);
  // Enables or disables the block of settings below the switch; their values are kept either way.
  updateEnabling();
}

void HxSkUIAppearanceParamsPage::wrSSAODynRadiusSl(int state)
{
  // No updateEnabling here, since no control depends on this box; it only decides whether
  // setToDevice sends the radius.
  m_workingOptions.m_ssaoDynRadius = checked(state);
}

void HxSkUIAppearanceParamsPage::wrAmbientOcclusionRadiusSl()
{
  m_workingOptions.m_ssaoRadius = m_ssaoRadius->value();
}

void HxSkUIAppearanceParamsPage::wrAmbientOcclusionLoopsSl()
{
  // The box's range of 8 to 128 keeps the value positive, so the cast cannot change it.
  m_workingOptions.m_ssaoLoops = uint32_t(m_ssaoLoops->value());
}

void HxSkUIAppearanceParamsPage::wrAmbientOcclusionPowerSl()
{
  m_workingOptions.m_ssaoPower = m_ssaoPower->value();
}

void HxSkUIAppearanceParamsPage::wrAmbientOcclusionBlurRadiusSl()
{
  // The range starts at 0, so the unsigned cast is exact here too.
  m_workingOptions.m_ssaoBlurRadius = uint32_t(m_ssaoBlur->value());
}
