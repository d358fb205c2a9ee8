/*
 * Runs the IFC import dialog over one HxSkIfcImportParams held by pointer, so that object must
 * outlive the dialog. The constructor builds the controls, then setValueFromRegister fills them
 * and most of the parameters from the stored settings. The slots for the modeler, logging and
 * multithreading write to the parameters at once, while the background colour, validation and the
 * mesh page's edits wait for applyParams, which also writes settings. The modeler radios go
 * through showModeler, which switches the page and sets the modeler type together.
 */
#include "params/import/HxSkUIIfcImportParameters.h"

#include "params/import/HxSkUIIfcMKParameters.h"
#include "params/import/IfcImportDefaults.h"
#include "params/import/ImportSettings.h"
#include "params/options/ColorButtonStyle.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const ImportSettings kIfc("ifc");

QFrame* separator(QWidget* parent)
{
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  line->setObjectName(QStringLiteral("IfcImportParamsSeparator"));
  return line;
}

// Stores a bool when it differs from the stored value (a missing key counting as fallback).
void storeIfChanged(const char* key, bool value, bool fallback)
{
  // The fallback must match the one setValueFromRegister uses for the same key. With
  // "usemultithreading" missing and fallback true, a ticked box writes nothing and an unticked one
  // stores false.
  if (kIfc.value(key, fallback).toBool() != value)
    kIfc.setValue(key, value);
}

} // namespace

HxSkUIIfcImportParameters::HxSkUIIfcImportParameters(HxSkIfcImportParams& params, bool pxm, bool append,
                                                     QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params)
{
  // Must be set before buildOptionsRow, which creates the PXM box only when this is true;
  // setValueFromRegister and applyParams test the same flag before they touch that box.
  m_pxm = pxm;
  auto* block = m_mainBlock = new QVBoxLayout;
  buildModelerRow(block);
  block->addWidget(separator(this));
  buildOptionsRow(block, append);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(block);
  outer->addStretch();
  outer->addWidget(separator(this));
  m_validation = new QCheckBox(tr("Loading with validation"), this);
  outer->addWidget(m_validation);
  // The box lets the user skip this dialog on later opens; the import options dialog shows
  // it on its "IFC" page, where unticking it brings the dialog back.
  outer->addWidget(m_dontShow);
  m_line->hide();
  // Needs every control it fills, the validation box included, to exist by now.
  setValueFromRegister();
  outer->addWidget(m_buttonBox);
  setWindowTitle(tr("IFC import parameters"));

  // QAbstractButton emits clicked for a user's click but not for setChecked, so loading the
  // settings does not run these slots and has to call showModeler itself.
  connect(m_meshKernel, &QRadioButton::clicked, this, &HxSkUIIfcImportParameters::setMKWidget);
  connect(m_solidKernel, &QRadioButton::clicked, this, &HxSkUIIfcImportParameters::setBrepWidget);
  connect(m_acis, &QRadioButton::clicked, this, &HxSkUIIfcImportParameters::setSpaWidget);
  // Runs after the base's colour dialog, which was connected first.
  connect(m_colorButton, &QPushButton::clicked, this, &HxSkUIIfcImportParameters::changeColor);
  finishConstruction();
}

void HxSkUIIfcImportParameters::buildModelerRow(QBoxLayout* block)
{
  auto* group = new QGroupBox(tr("Choose Modeler"), this);
  auto* radios = new QVBoxLayout(group);
  m_meshKernel = new QRadioButton(tr("HFN Mesh Kernel"), group);
  m_solidKernel = new QRadioButton(tr("HFN Solid Kernel"), group);
  m_acis = new QRadioButton(tr("Spatial ACIS"), group);
  // Offered as the kernel it is, but a third-party one this build does not have.
  m_acis->setEnabled(false);
  m_acis->setToolTip(tr("Spatial ACIS is a third-party kernel that is not part of this build."));
  radios->addWidget(m_meshKernel);
  radios->addWidget(m_solidKernel);
  radios->addWidget(m_acis);
  // The order of the pages is fixed: 0 mesh, 1 solid, 2 ACIS. The set...Widget slots pass these
  // indexes to showModeler, and setValueFromRegister casts page 0 to HxSkUIIfcMKParameters, so a
  // page inserted in front would make that cast invalid.
  m_pages = new QStackedWidget;
  m_pages->addWidget(new HxSkUIIfcMKParameters);
  m_pages->addWidget(new HxSkUIIfcBrepParameters);
  m_pages->addWidget(new HxSkUIIfcSpaParameters);
  m_scroll = new QScrollArea(this);
  m_scroll->setWidget(m_pages);
  m_scroll->setWidgetResizable(true);
  m_scroll->setFrameShape(QFrame::NoFrame);
  m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto* row = new QHBoxLayout;
  row->addWidget(group, 1);
  row->addWidget(m_scroll);
  block->addLayout(row, 1);
}

void HxSkUIIfcImportParameters::buildOptionsRow(QBoxLayout* block, bool append)
{
  auto* left = new QVBoxLayout;
  m_customBg = new QCheckBox(tr("Use custom background color"), this);
  connect(m_customBg, &QCheckBox::clicked, this, &HxSkUIIfcImportParameters::enableBgColor);
  left->addWidget(m_customBg);
  if (m_pxm) {
    m_pxmCache = new QCheckBox(tr("PXM: cache properties"), this);
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);
    left->addWidget(m_pxmCache);
  }
  m_logging = new QCheckBox(tr("Enable logging"), this);
  connect(m_logging, &QCheckBox::stateChanged, this, &HxSkUIIfcImportParameters::isLogOn);
  left->addWidget(m_logging);
  if (!append)
    createVectorizationGroup(left, Ifc, false);
  m_multithreading = new QCheckBox(tr("Multi-threaded Loading"), this);
  connect(m_multithreading, &QCheckBox::clicked, this, &HxSkUIIfcImportParameters::enableMultithreading);
  left->addWidget(m_multithreading);
  m_threads = new QComboBox(this);
  m_threads->addItems({"2", "3", "4", "5", "6"});
  m_threads->setMaximumWidth(int(m_threads->minimumSizeHint().width() * 1.2));
  // QComboBox emits activated for a user's choice only, so setCurrentIndex during loading does not
  // reach threadsCountChanged.
  connect(m_threads, qOverload<int>(&QComboBox::activated), this, &HxSkUIIfcImportParameters::threadsCountChanged);
  auto* threads = new QGridLayout;
  threads->addWidget(new QLabel(tr("Threads Number:"), this), 0, 0, Qt::AlignLeft);
  threads->addWidget(m_threads, 0, 1, Qt::AlignLeft);
  left->addLayout(threads);

  auto* right = new QVBoxLayout;
  m_bgLabel = new QLabel(tr("Background color"), this);
  m_bgButton = new QPushButton(this);
  m_bgButton->setFixedWidth(m_buttonWidth);
  connect(m_bgButton, &QPushButton::clicked, this, &HxSkUIIfcImportParameters::chooseBGColor);
  m_colorLabel->setText(tr("Default entity color"));
  // The casts give the braced list a single element type; labels and buttons mixed would not
  // deduce one.
  for (QWidget* w : {static_cast<QWidget*>(m_bgLabel), static_cast<QWidget*>(m_bgButton),
                     static_cast<QWidget*>(m_colorLabel), static_cast<QWidget*>(m_colorButton)})
    right->addWidget(w, 0, Qt::AlignRight);
  auto* row = new QHBoxLayout;
  row->addLayout(left);
  row->addLayout(right);
  block->addLayout(row);
}

void HxSkUIIfcImportParameters::setValueFromRegister()
{
  HxSkIfcImportParams& p = *m_params;
  loadDefaultColor(p, kIfc, p.getDefaultColor());
  const int modeler = modelerInThisBuild(kIfc.value("modeler_type", int(p.getModelerType())).toInt());
  // Page and modeler type are numbered differently: type 0 is page 0, but type 2 is page 1. Any
  // other value ticks no radio and leaves the page and the type as they were.
  if (modeler == 0 || modeler == 2) {
    (modeler == 0 ? m_meshKernel : m_solidKernel)->setChecked(true);
    showModeler(modeler == 0 ? 0 : 1, uint8_t(modeler));
  }
  const double deviation = kIfc.value("deviation", p.getDeviation()).toDouble();
  // The tolerance keeps a rounding difference from counting as a new deviation.
  if (std::fabs(p.getDeviation() - deviation) > 1e-10)
    p.setDeviation(deviation);
  const auto minimum = uint16_t(kIfc.value("minpercircle", unsigned(p.getMinPerCircle())).toUInt());
  if (p.getMinPerCircle() != minimum)
    p.setMinPerCircle(minimum);
  const auto maximum = uint16_t(kIfc.value("maxpercircle", unsigned(p.getMaxPerCircle())).toUInt());
  if (p.getMaxPerCircle() != maximum)
    p.setMaxPerCircle(maximum);
  // Comes after the three values above are in p, because the page copies its edits from p.
  static_cast<HxSkUIIfcMKParameters*>(m_pages->widget(0))->showParams(p);
  const uint32_t background = kIfc.color("bgcolor", p.getBGColor());
  if (p.getBGColor() != background)
    p.setBGColor(background);
  // Colours the button even when the custom background is off; enableBgColor below then greys it
  // again, so it has to run second.
  setBGColor(background);
  m_customBg->setChecked(kIfc.value("usecustombg", false).toBool());
  // Called by hand because setChecked does not emit clicked; without it the button's state and the
  // parameters' flag would not follow the stored value. The same holds for enableMultithreading.
  enableBgColor();
  m_multithreading->setChecked(kIfc.value("usemultithreading", true).toBool());
  enableMultithreading();
  m_logging->setChecked(kIfc.value("is_log_on", false).toBool());
  // setChecked emits stateChanged only when the state changes, so a stored false on a fresh box
  // never reaches isLogOn; this line covers that case.
  p.setIsLogOn(m_logging->isChecked());
  // A count the list does not offer takes its nearest entry rather than none.
  const int threads = int(std::min(kIfc.value("threadscount", 4u).toUInt(), 6u));
  // Entry 0 is "2", hence the subtraction: a stored 4 selects index 2, 0 selects index 0 and 100
  // selects index 4. The cap at 6 above is taken while the value is unsigned, so a huge number
  // cannot turn negative in the cast.
  m_threads->setCurrentIndex(std::clamp(threads, 2, 6) - 2);
  if (m_pxm) {
    p.setNeedPXMTree(true);
    const bool collect = kIfc.value("need_collect_pxm_prop", p.getNeedCollectPropertiesInPXM()).toBool();
    if (p.getNeedCollectPropertiesInPXM() != collect)
      p.setNeedCollectPropertiesInPXM(collect);
    m_pxmCache->setChecked(collect);
  } else {
    // Without PXM both flags are cleared, so a parameter object that had them set does not carry
    // them into this import.
    p.setNeedPXMTree(false);
    p.setNeedCollectPropertiesInPXM(false);
  }
  m_validation->setChecked(kIfc.value("loading_with_validation", false).toBool());
  m_dontShow->setChecked(kIfc.value("dontshow", false).toBool());
  readVectorizationParams(QStringLiteral("IFC"));
}

void HxSkUIIfcImportParameters::applyParams()
{
  HxSkIfcImportParams& p = *m_params;
  applyDefaultColor(p, kIfc);
  // Handles only the page on show, and leaves the modeler type alone, since showModeler has
  // already set it; the next line just stores it.
  applyModelerParams();
  kIfc.setValue("modeler_type", int(p.getModelerType()));
  if (m_pxm && p.getNeedCollectPropertiesInPXM() != m_pxmCache->isChecked()) {
    p.setNeedCollectPropertiesInPXM(m_pxmCache->isChecked());
    kIfc.setValue("need_collect_pxm_prop", m_pxmCache->isChecked());
  }
  // Only the settings are written for these four. The last three already reached the parameters
  // through enableBgColor, enableMultithreading and isLogOn, and "dontshow" has no parameter here.
  storeIfChanged("dontshow", getDontShowCheckState(), false);
  storeIfChanged("usecustombg", m_customBg->isChecked(), false);
  storeIfChanged("usemultithreading", m_multithreading->isChecked(), true);
  storeIfChanged("is_log_on", m_logging->isChecked(), false);
  // A picked background gets to the parameters here, as chooseBGColor changes just the member and
  // the button.
  if (p.getBGColor() != m_bgColor) {
    p.setBGColor(m_bgColor);
    kIfc.setColor("bgcolor", m_bgColor);
  }
  if (p.getThreadsCount() != getThreadsCount()) {
    p.setThreadsCount(uint16_t(getThreadsCount()));
    kIfc.setValue("threadscount", unsigned(getThreadsCount()));
  }
  if (p.getLoadingWithValidation() != m_validation->isChecked()) {
    p.setLoadingWithValidation(m_validation->isChecked());
    kIfc.setValue("loading_with_validation", m_validation->isChecked());
  }
  setTransform(m_params);
  writeVectorizationParams(QStringLiteral("IFC"));
}

int HxSkUIIfcImportParameters::getThreadsCount() const
{
  return m_threads->currentIndex() + 2;
}

bool HxSkUIIfcImportParameters::getNeedCollectPXMProperties() const
{
  // The box is null when the dialog was built without PXM, which answers false.
  return m_pxmCache && m_pxmCache->isChecked();
}

bool HxSkUIIfcImportParameters::getEnableBGColor() const
{
  return m_customBg->isChecked();
}

bool HxSkUIIfcImportParameters::getEnableMultithreading() const
{
  return m_multithreading->isChecked();
}

bool HxSkUIIfcImportParameters::getLogOn() const
{
  return m_logging->isChecked();
}

void HxSkUIIfcImportParameters::applyModelerParams()
{
  ViewerSettings settings;
  // The cast holds because all three pages derive from HxSkUIIfcParameters. With the solid
  // kernel's page on show the base's empty applyParams runs, so whatever was typed on the mesh
  // page is neither applied nor stored.
  static_cast<HxSkUIIfcParameters*>(m_pages->currentWidget())->applyParams(m_params, settings);
}

void HxSkUIIfcImportParameters::showModeler(int page, uint8_t modelerType)
{
  m_pages->setCurrentIndex(page);
  m_params->setModelerType(modelerType);
  // Resizes from the event loop, after the caller has returned. Passing this as the context object
  // cancels the call if the dialog is destroyed within the 20 milliseconds.
  QTimer::singleShot(20, this, &HxSkUIIfcImportParameters::updateDialogSize);
}

void HxSkUIIfcImportParameters::updateDialogSize()
{
  QWidget* page = m_pages->currentWidget();
  // The solid kernel and ACIS pages have no child widgets, so the scroll area disappears for them
  // and returns for the mesh page.
  m_scroll->setVisible(page && !page->findChildren<QWidget*>().isEmpty());
  if (!m_buttonBox->isEnabled())
    update();
  else
    adjustSize();
}

void HxSkUIIfcImportParameters::setBGColor(uint32_t color)
{
  m_bgColor = color;
  m_bgButton->setStyleSheet(QStringLiteral("background-color: %1").arg(colorFromPacked(color).name()));
}

void HxSkUIIfcImportParameters::enableBgColor()
{
  const bool on = m_customBg->isChecked();
  m_bgButton->setEnabled(on);
  m_bgLabel->setEnabled(on);
  // The grey is display only: m_bgColor keeps the chosen colour, and ticking the box again brings
  // it back.
  const QColor shown = on ? colorFromPacked(m_bgColor) : QColor(218, 218, 218);
  m_bgButton->setStyleSheet(QStringLiteral("background-color: %1").arg(shown.name()));
  m_params->setEnableBGColor(on);
}

void HxSkUIIfcImportParameters::enableMultithreading()
{
  m_threads->setEnabled(m_multithreading->isChecked());
  m_params->setEnableMultithreading(m_multithreading->isChecked());
}

void HxSkUIIfcImportParameters::chooseBGColor()
{
  const QColor c = QColorDialog::getColor(colorFromPacked(m_bgColor), this, QString());
  // A cancelled colour dialog returns an invalid QColor, which leaves the current background in
  // place.
  if (c.isValid())
    setBGColor(packedFromColor(c));
}

void HxSkUIIfcImportParameters::threadsCountChanged(int index)
{
  // Index 0 is the entry "2", so index 3 sets five threads.
  m_params->setThreadsCount(uint16_t(index + 2));
}

void HxSkUIIfcImportParameters::isLogOn()
{
  m_params->setIsLogOn(m_logging->isChecked());
}

void HxSkUIIfcImportParameters::changeColor()
{
  // Both the parameters and the stored colour change at the click, before applyParams runs.
  m_params->setDefaultColor(getColor());
  kIfc.setColor("default_color", getColor());
}

// Passes append as true, so the base builds no vectorization group, and ignores its own third
// argument. The title replaces the one the base constructor set. The transform goes to
// m_mainBlock, which the outer layout places above the stretch and the validation box.
HxSkUIIfcAppendParameters::HxSkUIIfcAppendParameters(HxSkIfcImportParams& params, bool pxm, bool, QWidget* parent)
    : HxSkUIIfcImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Ifc appending parameters"));
  addTransform(m_mainBlock, &params);
}
