/*
 * Builds a page of check boxes, combo boxes and a zoom field and keeps it in step with a working
 * copy of the options. Slots write the controls' values into that copy, and okSl moves it over the
 * committed options and emits a signal if the two differ. Some boxes are shown unchecked and
 * disabled because of another choice, the device or partial open. m_controlsReady is lowered
 * meanwhile, so that the slots of those boxes do not take the forced state for the user's choice.
 */
#include "params/options/HxSkUIGeneralParamsPage.h"

#include "params/options/CheckBoxState.h"

#include "params/import/HxSkUIImportOptionsDialog.h"
#include "params/options/HxSkUIAppearanceParamsPage.h"
#include "params/options/HxSkUIPerformanceParamsPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kOpenGLES2 = QStringLiteral("OpenGLES2");
const QString kGDI = QStringLiteral("GDI");

// The cast is unchecked, so the group must already have a QVBoxLayout. The Render and Properties
// groups use a QHBoxLayout and therefore cannot go through addCheck.
QVBoxLayout* columnOf(QGroupBox* group)
{
  return static_cast<QVBoxLayout*>(group->layout());
}

} // namespace

// The build methods read m_pxmMode, so it is set in the initialiser list, before the first of them
// runs.
HxSkUIGeneralParamsPage::HxSkUIGeneralParamsPage(const HxSkUIGeneralOptions& options,
                                                 HxSkImportParametersContainer* container,
                                                 QWidget* parent)
  : QWidget(parent),
    m_options(options),
    m_workingOptions(options),
    m_pxmMode(options.m_pxmMode),
    m_container(container)
{
  auto* grid = new QGridLayout;
  grid->addWidget(buildCommonGroup(), 0, 1);
  grid->addWidget(buildDisplayGroup(), 0, 0);
  grid->addWidget(buildLsfGroup(), 1, 1);
  grid->addWidget(buildNavigationGroup(), 1, 0);
  grid->addWidget(buildRenderGroup(), 2, 0);
  grid->addWidget(buildPropertiesGroup(), 2, 1);
  auto* page = new QVBoxLayout(this);
  page->addLayout(grid);
  page->addStretch();

  fillControls();
  // Comes after the fill, so the first fill does not run these slots.
  connectLateControls();
  // Selecting the device in code does not emit textActivated, so the device rules are applied by
  // hand once. The other pages cannot be attached yet, so this call reaches only the controls of
  // this page.
  checkDeviceOptions(m_device->currentText());
  m_controlsReady = true;
  setObjectName(QStringLiteral("HxSkUIGeneralParamsPage"));
}

// The group owns the box, and the order of calls is the order on screen.
QCheckBox* HxSkUIGeneralParamsPage::addCheck(QGroupBox* group, const QString& text)
{
  auto* box = new QCheckBox(text, group);
  columnOf(group)->addWidget(box);
  return box;
}

// A null box is skipped, which covers m_sceneGraph in PXM mode. The slots take no argument and
// read the box themselves.
void HxSkUIGeneralParamsPage::connectCheck(QCheckBox* box, void (HxSkUIGeneralParamsPage::*slot)())
{
  if (box)
    connect(box, &QCheckBox::stateChanged, this, slot);
}

QGroupBox* HxSkUIGeneralParamsPage::buildCommonGroup()
{
  auto* group = new QGroupBox(tr("Common"), this);
  // The constructor argument installs the layout on the group, where columnOf finds it again.
  new QVBoxLayout(group);
  m_isolateHide = addCheck(group, tr("Isolate/Hide per session"));
  m_useGPUForSelection = addCheck(group, tr("Use GPU for selection while hovering"));
  auto* labels = new QVBoxLayout;
  auto* fields = new QVBoxLayout;
  if (!m_pxmMode) {
    // In PXM mode the import dialogs keep the selectability per format.
    labels->addWidget(new QLabel(tr("Selectability:"), group));
    m_selectability = new QComboBox(group);
    // These texts go into the options as they stand and are matched again by setCurrentText, so
    // they are not translated.
    m_selectability->addItems({"Default", "Geometries", "Faces", "Edges", "Vertices"});
    fields->addWidget(m_selectability);
    connect(m_selectability, &QComboBox::textActivated, this,
            &HxSkUIGeneralParamsPage::wrSelectability);
  }
  labels->addWidget(new QLabel(tr("Import parameters:"), group));
  auto* importButton = new QPushButton(QStringLiteral("..."), group);
  fields->addWidget(importButton);
  connect(importButton, &QPushButton::clicked, this, &HxSkUIGeneralParamsPage::importBtnDownSl);
  auto* row = new QHBoxLayout;
  row->addLayout(labels);
  row->addLayout(fields);
  columnOf(group)->addLayout(row);
  return group;
}

QGroupBox* HxSkUIGeneralParamsPage::buildDisplayGroup()
{
  auto* group = new QGroupBox(tr("Display"), this);
  new QVBoxLayout(group);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("<b>Device:</b>"), group));
  m_device = new QComboBox(group);
  // The entries must equal what deviceToString returns: fillControls selects by text, and a text
  // that is not in the list leaves the selection unchanged.
  m_device->addItems({"OpenGL", "OpenGLES2", "DirectX", "GDI"});
  row->addWidget(m_device);
  columnOf(group)->addLayout(row);
  connect(m_device, &QComboBox::textActivated, this,
          &HxSkUIGeneralParamsPage::checkDeviceOptions);
  m_doubleBuffer = addCheck(group, tr("Double Buffering"));
  m_softwareHLR = addCheck(group, tr("Software HLR"));
  m_visualStyles = addCheck(group, tr("Use Visual Styles"));
  m_overlayBuffers = addCheck(group, tr("Use Overlay Buffers"));
  // In PXM mode the box does not exist and its slot is never connected, so on this page only
  // resetSl can change m_useSceneGraph.
  if (!m_pxmMode)
    m_sceneGraph = addCheck(group, tr("Use Internal Scene Graph"));
  // Connected before the first fill, unlike the late controls, so these slots can run during it.
  // At most they store the value just read from the same field.
  connectCheck(m_doubleBuffer, &HxSkUIGeneralParamsPage::wrDoubleBufferEnabled);
  connectCheck(m_softwareHLR, &HxSkUIGeneralParamsPage::wrEnableSoftwareHLR);
  connectCheck(m_visualStyles, &HxSkUIGeneralParamsPage::wrUseVisualStyles);
  connectCheck(m_overlayBuffers, &HxSkUIGeneralParamsPage::wrUseOverlayBuffers);
  connectCheck(m_sceneGraph, &HxSkUIGeneralParamsPage::wrUseSceneGraph);
  return group;
}

QGroupBox* HxSkUIGeneralParamsPage::buildLsfGroup()
{
  auto* group = new QGroupBox(tr("LSF"), this);
  new QVBoxLayout(group);
  m_partialIndexes = addCheck(group, tr("Partial indexing"));
  m_partialOpen = addCheck(group, tr("Partial open"));
  m_mtOpen = addCheck(group, tr("MT Open"));
  connectCheck(m_partialIndexes, &HxSkUIGeneralParamsPage::wrPartialIndexes);
  connectCheck(m_partialOpen, &HxSkUIGeneralParamsPage::wrPartialOpen);
  return group;
}

QGroupBox* HxSkUIGeneralParamsPage::buildNavigationGroup()
{
  auto* group = new QGroupBox(tr("Navigation"), this);
  new QVBoxLayout(group);
  m_useAnimation = addCheck(group, tr("Use animation"));
  m_zoomStep = new QDoubleSpinBox(group);
  // The box clamps and rounds what it shows: a zoom step of 0.5 appears as 1.00, while the working
  // copy keeps 0.5 until editing in the box finishes.
  m_zoomStep->setRange(1.0, 99.0);
  m_zoomStep->setSingleStep(1.0);
  m_zoomStep->setDecimals(2);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(tr("Zoom step:"), group));
  row->addWidget(m_zoomStep);
  row->addStretch();
  columnOf(group)->addLayout(row);
  return group;
}

QGroupBox* HxSkUIGeneralParamsPage::buildRenderGroup()
{
  auto* group = new QGroupBox(tr("Render"), this);
  auto* columns = new QHBoxLayout(group);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  m_enableWcs = new QCheckBox(tr("Enable WCS"), group);
  m_enableFps = new QCheckBox(tr("Enable FPS"), group);
  m_enableViewCube = new QCheckBox(tr("Enable View Cube"), group);
  m_enableGrid = new QCheckBox(tr("Enable Grid"), group);
  left->addWidget(m_enableWcs);
  left->addWidget(m_enableFps);
  right->addWidget(m_enableViewCube);
  right->addWidget(m_enableGrid);
  columns->addLayout(left);
  columns->addLayout(right);
  return group;
}

QGroupBox* HxSkUIGeneralParamsPage::buildPropertiesGroup()
{
  auto* group = new QGroupBox(tr("Properties type"), this);
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(tr("Properties type:"), group));
  m_propertiesType = new QComboBox(group);
  // The position in this list is itself the value of m_propertiesType, 0 for the first entry and 1
  // for the second, so reordering the entries would change what stored values mean.
  m_propertiesType->addItems({tr("Lumiste and native"), tr("PXM node")});
  row->addWidget(m_propertiesType);
  connect(m_propertiesType, qOverload<int>(&QComboBox::activated), this,
          &HxSkUIGeneralParamsPage::checkPropertiesTypeOptions);
  return group;
}

// A later fill through resetSl does run these slots, once for each box whose state changes.
void HxSkUIGeneralParamsPage::connectLateControls()
{
  connectCheck(m_mtOpen, &HxSkUIGeneralParamsPage::wrMtOpenSl);
  connectCheck(m_isolateHide, &HxSkUIGeneralParamsPage::wrIsolateHideSl);
  connectCheck(m_useAnimation, &HxSkUIGeneralParamsPage::wrUseAnimationSl);
  connectCheck(m_useGPUForSelection, &HxSkUIGeneralParamsPage::wrUseGPUForSelectionSl);
  connect(m_zoomStep, &QDoubleSpinBox::editingFinished, this, &HxSkUIGeneralParamsPage::wrZoomStepSl);
  connectCheck(m_enableWcs, &HxSkUIGeneralParamsPage::wrEnableWcs);
  connectCheck(m_enableGrid, &HxSkUIGeneralParamsPage::wrEnableGrid);
  connectCheck(m_enableFps, &HxSkUIGeneralParamsPage::wrEnableFps);
  connectCheck(m_enableViewCube, &HxSkUIGeneralParamsPage::wrEnableViewCube);
}

// Shows the working options in the controls. The reference below is to the working copy itself, so
// a slot triggered during the fill writes to the object being read; it puts back the value that
// was just shown.
void HxSkUIGeneralParamsPage::fillControls()
{
  const HxSkUIGeneralOptions& o = m_workingOptions;
  setChecked(m_mtOpen, o.m_mtOpen);
  setChecked(m_isolateHide, o.m_isolateHide);
  if (m_selectability)
    m_selectability->setCurrentText(o.m_selectability);
  setChecked(m_partialIndexes, o.m_partialIndexes);
  setChecked(m_partialOpen, o.m_partialOpen);
  // A box that is already checked emits nothing, so wrPartialOpen cannot be relied on here.
  // Without this call, a reset with partial open already on would leave the MT Open box checked.
  if (o.m_partialOpen)
    applyPartialOpenRule();
  setChecked(m_useAnimation, o.m_useAnimation);
  setChecked(m_useGPUForSelection, o.m_useGPUForSelection);
  m_zoomStep->setValue(o.m_zoomStep);
  setChecked(m_enableWcs, o.m_enableWcs);
  setChecked(m_enableFps, o.m_enableFps);
  setChecked(m_enableGrid, o.m_enableGrid);
  setChecked(m_enableViewCube, o.m_enableViewCube);
  m_device->setCurrentText(o.deviceToString());
  setChecked(m_doubleBuffer, o.m_doubleBufferEnabled);
  setChecked(m_softwareHLR, o.m_enableSoftwareHLR);
  setChecked(m_visualStyles, o.m_useVisualStyles);
  setChecked(m_overlayBuffers, o.m_useOverlayBuffers);
  setChecked(m_sceneGraph, o.m_useSceneGraph);
  m_propertiesType->setCurrentIndex(o.m_propertiesType);
}

// Enables the boxes that go with the chosen device. GDI enables software HLR alone; OpenGLES2
// enables visual styles, overlay buffers and the scene graph; OpenGL and DirectX enable none of
// these. An unknown name leaves m_device as it was but still disables them all.
void HxSkUIGeneralParamsPage::checkDeviceOptions(const QString& name)
{
  if (name == kGDI || name == kOpenGLES2 || name == QLatin1String("OpenGL") ||
      name == QLatin1String("DirectX"))
    m_workingOptions.m_device = HxSkUIGeneralOptions::deviceFromString(name);
  // The fields keep their values while their boxes show unchecked, so choosing a
  // kind that supports an option again shows the stored choice.
  m_controlsReady = false;
  // With the flag down, the slots behind the boxes below return early. Otherwise unchecking a box
  // would overwrite the very field its state is computed from.
  const bool gdi = name == kGDI;
  const bool es2 = name == kOpenGLES2;
  m_softwareHLR->setEnabled(gdi);
  setChecked(m_softwareHLR, m_workingOptions.m_enableSoftwareHLR && gdi);
  m_visualStyles->setEnabled(es2);
  setChecked(m_visualStyles, m_workingOptions.m_useVisualStyles && es2);
  m_overlayBuffers->setEnabled(es2);
  setChecked(m_overlayBuffers, m_workingOptions.m_useOverlayBuffers && es2);
  if (m_sceneGraph) {
    m_sceneGraph->setEnabled(es2);
    setChecked(m_sceneGraph, m_workingOptions.m_useSceneGraph && es2);
  }
  m_controlsReady = true;
  // Pages that have not been attached are skipped; the attached ones apply the same device name to
  // their own controls.
  if (m_performancePage)
    m_performancePage->checkDeviceOptions(name);
  if (m_appearancePage)
    m_appearancePage->checkDeviceOptions(name);
}

// Partial open rules out MT open: the box is unchecked and disabled, but m_mtOpen keeps the user's
// choice. With both fields true the box shows unchecked, and turning partial open off shows it
// checked again.
void HxSkUIGeneralParamsPage::applyPartialOpenRule()
{
  // The value found here is put back at the end, rather than plain true, so a caller that had
  // lowered the flag still has it lowered afterwards.
  const bool guard = m_controlsReady;
  m_controlsReady = false;
  const bool partial = m_workingOptions.m_partialOpen;
  setChecked(m_mtOpen, !partial && m_workingOptions.m_mtOpen);
  m_mtOpen->setEnabled(!partial);
  m_controlsReady = guard;
}

// Equal copies mean nothing to commit, so changing a box and changing it back emits no signal.
void HxSkUIGeneralParamsPage::okSl()
{
  if (!(m_workingOptions != m_options))
    return;
  m_options = m_workingOptions;
  // Emitted after the copy, so a receiver that calls committedOptions gets the new values.
  emit okBtnSg();
}

// Puts the defaults into the working copy and the controls. m_options is not touched, so nothing
// is committed before okSl.
void HxSkUIGeneralParamsPage::resetSl()
{
  // The mode decided which controls were built, so it has to survive the assignment of defaults,
  // where it is false.
  const bool pxmMode = m_workingOptions.m_pxmMode;
  m_workingOptions = HxSkUIGeneralOptions();
  m_workingOptions.m_pxmMode = pxmMode;
  fillControls();
}

void HxSkUIGeneralParamsPage::wrMtOpenSl()
{
  // applyPartialOpenRule unchecks this box itself, and that must not reach m_mtOpen.
  if (m_controlsReady)
    m_workingOptions.m_mtOpen = isChecked(m_mtOpen);
}

void HxSkUIGeneralParamsPage::wrIsolateHideSl()
{
  m_workingOptions.m_isolateHide = isChecked(m_isolateHide);
}

// Runs on the user's own selection only, since setCurrentText does not emit textActivated.
void HxSkUIGeneralParamsPage::wrSelectability(const QString& text)
{
  m_workingOptions.m_selectability = text;
}

void HxSkUIGeneralParamsPage::wrPartialIndexes()
{
  m_workingOptions.m_partialIndexes = isChecked(m_partialIndexes);
}

// The field is set first because the rule reads the field and not the box.
void HxSkUIGeneralParamsPage::wrPartialOpen()
{
  m_workingOptions.m_partialOpen = isChecked(m_partialOpen);
  applyPartialOpenRule();
  m_controlsReady = true;
}

void HxSkUIGeneralParamsPage::wrUseAnimationSl()
{
  m_workingOptions.m_useAnimation = isChecked(m_useAnimation);
}

void HxSkUIGeneralParamsPage::wrUseGPUForSelectionSl()
{
  m_workingOptions.m_useGPUForSelection = isChecked(m_useGPUForSelection);
}

// editingFinished also arrives when the box merely loses focus, so there may be no new value to
// store.
void HxSkUIGeneralParamsPage::wrZoomStepSl()
{
  if (m_zoomStep->value() != m_workingOptions.m_zoomStep)
    m_workingOptions.m_zoomStep = m_zoomStep->value();
}

void HxSkUIGeneralParamsPage::wrEnableGrid()
{
  m_workingOptions.m_enableGrid = isChecked(m_enableGrid);
}

void HxSkUIGeneralParamsPage::wrEnableWcs()
{
  m_workingOptions.m_enableWcs = isChecked(m_enableWcs);
}

void HxSkUIGeneralParamsPage::wrEnableFps()
{
  m_workingOptions.m_enableFps = isChecked(m_enableFps);
}

void HxSkUIGeneralParamsPage::wrEnableViewCube()
{
  m_workingOptions.m_enableViewCube = isChecked(m_enableViewCube);
}

// Without a container the button does nothing. exec blocks until the dialog is closed. The dialog
// is given the container and not m_workingOptions, so okSl's comparison does not cover it.
void HxSkUIGeneralParamsPage::importBtnDownSl()
{
  if (!m_container)
    return;
  HxSkUIImportOptionsDialog dialog(m_container, m_pxmMode, nullptr);
  dialog.exec();
}

// Needs no guard, because no device rule changes this box.
void HxSkUIGeneralParamsPage::wrDoubleBufferEnabled()
{
  m_workingOptions.m_doubleBufferEnabled = isChecked(m_doubleBuffer);
}

// The guard keeps out the unchecked state that checkDeviceOptions forces for devices other than
// GDI.
void HxSkUIGeneralParamsPage::wrEnableSoftwareHLR()
{
  if (m_controlsReady)
    m_workingOptions.m_enableSoftwareHLR = isChecked(m_softwareHLR);
}

// Guarded like software HLR, but here the box is forced off for each device except OpenGLES2.
void HxSkUIGeneralParamsPage::wrUseVisualStyles()
{
  if (m_controlsReady)
    m_workingOptions.m_useVisualStyles = isChecked(m_visualStyles);
}

void HxSkUIGeneralParamsPage::wrUseOverlayBuffers()
{
  if (m_controlsReady)
    m_workingOptions.m_useOverlayBuffers = isChecked(m_overlayBuffers);
}

// Connected only when the box exists, so m_sceneGraph is not null when this runs as its slot.
void HxSkUIGeneralParamsPage::wrUseSceneGraph()
{
  if (m_controlsReady)
    m_workingOptions.m_useSceneGraph = isChecked(m_sceneGraph);
}

// The index is stored without conversion. activated reports user choices only, so filling the page
// does not come through here.
void HxSkUIGeneralParamsPage::checkPropertiesTypeOptions(int index)
{
  m_workingOptions.m_propertiesType = index;
}
