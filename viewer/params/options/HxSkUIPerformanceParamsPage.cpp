#include "params/options/HxSkUIPerformanceParamsPage.h"

#include "params/options/CheckBoxState.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kOpenGLES2 = QStringLiteral("OpenGLES2");
const QString kGDI = QStringLiteral("GDI");

QHBoxLayout* indentedRow(QWidget* label, QWidget* first, QWidget* second = nullptr)
{
  auto* row = new QHBoxLayout;
  row->addSpacing(18);
  row->addWidget(label);
  row->addWidget(first);
  if (second)
    row->addWidget(second);
  return row;
}

} // namespace

HxSkUIPerformanceParamsPage::HxSkUIPerformanceParamsPage(const HxSkUIPerformanceOptions& options,
                                                         QWidget* parent)
  : QWidget(parent), m_options(options), m_workingOptions(options), m_pxmMode(options.m_pxmMode)
{
  buildControls();
  fillControls();
  updateNumThreadCtrlState();
  connectControls();
  m_controlsReady = true;
  setObjectName(QStringLiteral("HxSkUIPerformanceParamsPage"));
}

void HxSkUIPerformanceParamsPage::buildControls()
{
  auto* regeneration = new QGroupBox(tr("Regeneration"), this);
  auto* regenLayout = new QVBoxLayout(regeneration);
  if (!m_pxmMode) {
    // In PXM mode the import dialogs keep these two per format.
    m_blocksCache = new QCheckBox(tr("Blocks Cache"), regeneration);
    m_useTTFCache = new QCheckBox(tr("Use TTF Cache"), regeneration);
    regenLayout->addWidget(m_blocksCache);
    regenLayout->addWidget(m_useTTFCache);
  }
  m_useCompositeMetafiles = new QCheckBox(tr("Use Composite Metafiles"), regeneration);
  m_enableMultithread = new QCheckBox(tr("Enable Multithread"), regeneration);
  m_maxThreadsLabel = new QLabel(tr("Max. Threads:"), regeneration);
  m_maxThreads = new QSpinBox(regeneration);
  regenLayout->addWidget(m_useCompositeMetafiles);
  regenLayout->addWidget(m_enableMultithread);
  regenLayout->addLayout(indentedRow(m_maxThreadsLabel, m_maxThreads));

  auto* visualization = new QGroupBox(tr("Visualization"), this);
  auto* visLayout = new QVBoxLayout(visualization);
  m_discardBackFaces = new QCheckBox(tr("Back-face culling"), visualization);
  m_geometryShaders = new QCheckBox(tr("Use Geometry Shaders"), visualization);
  m_fixedFrameRate = new QCheckBox(tr("Fixed frame rate"), visualization);
  m_fpsLabel = new QLabel(tr("FPS:"), visualization);
  m_fpsSlider = new QSlider(Qt::Horizontal, visualization);
  m_fpsSlider->setTickPosition(QSlider::NoTicks);
  m_fpsSlider->setTickInterval(1);
  m_fpsSlider->setPageStep(1);
  m_fpsSlider->setSingleStep(1);
  m_fpsSlider->setRange(1, 45);
  m_fpsEdit = new QLineEdit(visualization);
  m_fpsEdit->setReadOnly(true);
  m_fpsEdit->setFixedWidth(25);
  m_fpsEdit->setAlignment(Qt::AlignCenter);
  visLayout->addWidget(m_discardBackFaces);
  visLayout->addWidget(m_geometryShaders);
  visLayout->addWidget(m_fixedFrameRate);
  visLayout->addLayout(indentedRow(m_fpsLabel, m_fpsSlider, m_fpsEdit));
  visLayout->addStretch();

  auto* groups = new QHBoxLayout;
  groups->addWidget(regeneration);
  groups->addWidget(visualization);
  auto* page = new QVBoxLayout(this);
  page->addLayout(groups);
  page->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
  page->addStretch();
}

void HxSkUIPerformanceParamsPage::connectControls()
{
  auto onState = [this](QCheckBox* box, void (HxSkUIPerformanceParamsPage::*slot)()) {
    if (box)
      connect(box, &QCheckBox::stateChanged, this, slot);
  };
  onState(m_blocksCache, &HxSkUIPerformanceParamsPage::wrBlocksCache);
  onState(m_useTTFCache, &HxSkUIPerformanceParamsPage::wrUseTTFCache);
  onState(m_enableMultithread, &HxSkUIPerformanceParamsPage::wrEnableMultithread);
  onState(m_discardBackFaces, &HxSkUIPerformanceParamsPage::wrDiscardBackFaces);
  onState(m_useCompositeMetafiles, &HxSkUIPerformanceParamsPage::wrUseCompositeMetafiles);
  onState(m_geometryShaders, &HxSkUIPerformanceParamsPage::wrGeometryShaderUsage);
  onState(m_fixedFrameRate, &HxSkUIPerformanceParamsPage::wrFixedFrameRate);
  connect(m_maxThreads, qOverload<int>(&QSpinBox::valueChanged), this,
          &HxSkUIPerformanceParamsPage::wrMaxRegenThreads);
  connect(m_fpsSlider, &QSlider::valueChanged, this,
          &HxSkUIPerformanceParamsPage::wrFixedFrameRateValue);
}

void HxSkUIPerformanceParamsPage::fillControls()
{
  const HxSkUIPerformanceOptions& o = m_workingOptions;
  m_maxThreads->setValue(o.m_maxRegenThreads);
  setChecked(m_blocksCache, o.m_blocksCache);
  setChecked(m_useTTFCache, o.m_useTTFCache);
  setChecked(m_enableMultithread, o.m_enableMultithread);
  setChecked(m_discardBackFaces, o.m_discardBackFaces);
  setChecked(m_useCompositeMetafiles, o.m_useCompositeMetafiles);
  setChecked(m_geometryShaders, o.m_geometryShaderUsage);
  setChecked(m_fixedFrameRate, o.m_fixedFrameRate);
  m_fpsSlider->setValue(int(o.m_fixedFrameRateValue));
  m_fpsEdit->setText(QStringLiteral("%1").arg(o.m_fixedFrameRateValue));
  updateFrameRateEnabling();
}

void HxSkUIPerformanceParamsPage::updateFrameRateEnabling()
{
  const bool on = m_workingOptions.m_fixedFrameRate;
  m_fpsLabel->setEnabled(on);
  m_fpsSlider->setEnabled(on);
  m_fpsEdit->setEnabled(on);
}

void HxSkUIPerformanceParamsPage::updateNumThreadCtrlState()
{
  m_controlsReady = false;
  const bool on = m_workingOptions.m_enableMultithread;
  // A single space as special value text shows the value 0 as blank.
  m_maxThreads->setSpecialValueText(on ? QString() : QStringLiteral(" "));
  m_maxThreads->setEnabled(on);
  m_maxThreadsLabel->setEnabled(on);
  m_maxThreads->setValue(on ? m_workingOptions.m_maxRegenThreads : 0);
  m_controlsReady = true;
}

void HxSkUIPerformanceParamsPage::checkDeviceOptions(const QString& deviceName)
{
  m_controlsReady = false;
  const bool gdi = deviceName == kGDI;
  const bool es2 = deviceName == kOpenGLES2;
  m_discardBackFaces->setEnabled(!gdi);
  setChecked(m_discardBackFaces, m_workingOptions.m_discardBackFaces && !gdi);
  m_useCompositeMetafiles->setEnabled(es2);
  setChecked(m_useCompositeMetafiles, m_workingOptions.m_useCompositeMetafiles && es2);
  m_geometryShaders->setEnabled(es2);
  setChecked(m_geometryShaders, m_workingOptions.m_geometryShaderUsage && es2);
  m_controlsReady = true;
}

void HxSkUIPerformanceParamsPage::okSl()
{
  if (!(m_workingOptions != m_options))
    return;
  m_options = m_workingOptions;
  emit okBtnDownSg();
}

void HxSkUIPerformanceParamsPage::resetSl()
{
  m_workingOptions.loadFromDefault();
  fillControls();
  updateNumThreadCtrlState();
}

void HxSkUIPerformanceParamsPage::wrBlocksCache()
{
  m_workingOptions.m_blocksCache = isChecked(m_blocksCache);
}

void HxSkUIPerformanceParamsPage::wrUseTTFCache()
{
  m_workingOptions.m_useTTFCache = isChecked(m_useTTFCache);
}

void HxSkUIPerformanceParamsPage::wrEnableMultithread()
{
  m_workingOptions.m_enableMultithread = isChecked(m_enableMultithread);
  updateNumThreadCtrlState();
}

void HxSkUIPerformanceParamsPage::wrMaxRegenThreads(int value)
{
  if (m_controlsReady)
    m_workingOptions.m_maxRegenThreads = int16_t(value);
}

void HxSkUIPerformanceParamsPage::wrDiscardBackFaces()
{
  if (m_controlsReady)
    m_workingOptions.m_discardBackFaces = isChecked(m_discardBackFaces);
}

void HxSkUIPerformanceParamsPage::wrUseCompositeMetafiles()
{
  if (m_controlsReady)
    m_workingOptions.m_useCompositeMetafiles = isChecked(m_useCompositeMetafiles);
}

void HxSkUIPerformanceParamsPage::wrGeometryShaderUsage()
{
  if (m_controlsReady)
    m_workingOptions.m_geometryShaderUsage = isChecked(m_geometryShaders);
}

void HxSkUIPerformanceParamsPage::wrFixedFrameRate()
{
  m_workingOptions.m_fixedFrameRate = isChecked(m_fixedFrameRate);
  updateFrameRateEnabling();
}

void HxSkUIPerformanceParamsPage::wrFixedFrameRateValue(int value)
{
  m_workingOptions.m_fixedFrameRateValue = value;
  m_fpsEdit->setText(QString::number(value));
}
