/*
 * Builds the DWG/DXF dialog and keeps the stored settings, the parameter object and the controls
 * in step. The constructor creates the controls, groups them and then calls setValueFromRegister,
 * which fills parameters and controls; applyParams goes the other way and writes a key when its
 * value differs from the parameters. Most care goes into advanced tessellation: importing B-reps
 * as B-reps unchecks its box, so the user's real choice lives in m_rememberedAdvancedTess and must
 * be read through getUseAdvancedTess. The append variant reuses all of this and hides some widgets
 * afterwards.
 */
#include "params/import/HxSkUIDwgImportParameters.h"

#include "params/import/ImportParamsAccess.h"
#include "params/import/ImportSettings.h"
#include "params/import/PxmSwitches.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

const ImportSettings kDwg("dwg");
const QString kSuffix = QStringLiteral("Dwg");
// Bits 2, 8 and 10 are handled outside m_flags, as is bit 5 for advanced tessellation; bit 1 is
// registered there only without PXM. All positions are fixed by the saved words.
constexpr int kDontShowBit = 2;
constexpr int kCustomRectBit = 8;
constexpr int kPxmCacheBit = 10;
constexpr int kStoreSourceBit = 1;

} // namespace

HxSkUIDwgImportParameters::HxSkUIDwgImportParameters(HxSkDwgImportParams& params, bool pxm, bool append,
                                                     QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params)
{
  DcRect::registerType();
  // createControls and buildCommonGroup read m_pxm, so it is set before them.
  m_pxm = pxm;
  m_colorLabel->setText(tr("Background color:"));
  // The group builders below place these widgets and would otherwise meet null pointers.
  createControls();
  m_mainColumn = new QVBoxLayout;
  m_mainColumn->addLayout(buildCommonGroup());
  m_mainColumn->addLayout(buildObjectsGroup());
  // An append dialog gets neither group, so m_custom stays null. For the import dialog they are
  // built before the load that reads their values.
  if (!append) {
    createVectorizationGroup(m_mainColumn, Dwg, true);
    initializeDeviationControls();
  }
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  layout->addLayout(m_mainColumn);
  addCommonControls(layout, false, append, !append);
  setWindowTitle(tr("Dwg/Dxf import parameters"));
  // Comes after the load, so only later changes of the cache box arrive through this connection.
  if (m_pxmCache)
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);
  addTooltips();
  finishConstruction();
}

void HxSkUIDwgImportParameters::addTooltips()
{
  if (m_pxmCache)
    m_pxmCache->setToolTip(tr("Sets whether it is need to store native properties to PXM (Property Exchange Model) "
                              "nodes during import process. It will significantly increase a memory usage."));
  m_clearEmpty->setToolTip(tr("Cleans empty objects."));
  m_objectNaming->setToolTip(tr("Gives the names of the Lumiste SDK entities according to the native object names "
                                "(for example, AcDbCircle, etc)."));
  m_dwgMultithreading->setToolTip(tr("Enables (or disables) multi-threading mode."));
  const QString threads = tr("Quantity of threads for multi-threading mode.");
  m_threads->setToolTip(threads);
  m_threadsLabel->setToolTip(threads);
  m_brepAsBrep->setToolTip(tr("Import B-Reps as HxSkBrepData."));
  m_advancedTess->setToolTip(tr("Uses facet tessellation."));
  const QString facet = tr("Value of the facet resolution using during triangulation.");
  m_facet->setToolTip(facet);
  m_facetLabel->setToolTip(facet);
  m_indexedToRgb->setToolTip(tr("Converted indexed colors to RGB during import."));
  m_frozenLayers->setToolTip(tr("Import objects on frozen layers."));
}

// Creates the widgets without placing them, wires the boxes that enable one another and registers
// the bits. Needs m_pxm, which decides whether the source box or the cache box is made.
void HxSkUIDwgImportParameters::createControls()
{
  using P = HxSkDwgImportParams;
  auto check = [this](const QString& text) { return new QCheckBox(text, this); };
  m_objectNaming = check(tr("Object naming"));
  if (m_pxm)
    m_pxmCache = check(tr("PXM: cache properties"));
  else
    m_storeSource = check(tr("Store source"));
  m_clearEmpty = check(tr("Clear empty objects"));
  m_frozenLayers = check(tr("Import frozen layers"));
  m_dwgMultithreading = check(tr("Enable multithreading"));
  m_advancedTess = check(tr("Use advanced tess"));
  m_brepAsBrep = check(tr("Import Brep as Brep"));
  m_indexedToRgb = check(tr("Indexed to RGB"));
  m_threadsLabel = new QLabel(tr("Max. Threads:"), this);
  m_threadsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_threads = new QSpinBox(this);
  m_threads->setRange(0, 99);
  m_threads->setFixedWidth(50);
  m_facetLabel = new QLabel(tr("Facet res:"), this);
  m_facetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_facet = new QLineEdit(this);
  m_facet->setFixedWidth(70);
  // Restricts what the user types to 0.01..10 with up to six decimals; text set from code is not
  // checked by a validator.
  m_facet->setValidator(new QDoubleValidator(0.01, 10, 6, m_facet));
  // These two live in the advanced dialog only.
  m_objectNaming->hide();
  m_indexedToRgb->hide();
  // Connected before the load, so loading a word with the B-rep bit already runs
  // brepAsBrepChanged. setValueFromRegister relies on this and corrects the remembered state
  // afterwards.
  connect(m_brepAsBrep, &QCheckBox::stateChanged, this, &HxSkUIDwgImportParameters::brepAsBrepChanged);
  connect(m_advancedTess, &QCheckBox::stateChanged, this, &HxSkUIDwgImportParameters::facetResChanged);
  connect(m_dwgMultithreading, &QCheckBox::stateChanged, this, &HxSkUIDwgImportParameters::multhrChanged);

  // Bit order of the stored word; advanced tessellation is handled apart (see getUseAdvancedTess).
  m_flags.add(0, m_objectNaming, &P::getObjectNaming, &P::setObjectNaming);
  if (!m_pxm)
    m_flags.add(kStoreSourceBit, m_storeSource, &P::getStoreSourceObjects, &P::setStoreSourceObjects);
  m_flags.add(3, m_clearEmpty, &P::getClearEmptyObjects, &P::setClearEmptyObjects);
  m_flags.add(4, m_dwgMultithreading, &P::getMultithreading, &P::setMultithreading);
  m_flags.add(11, m_frozenLayers, &P::getImportFrozenLayers, &P::setImportFrozenLayers);
  m_flags.add(6, m_brepAsBrep, &P::getImportBrepAsBrep, &P::setImportBrepAsBrep);
  m_flags.add(7, m_indexedToRgb, &P::getConvertIndexedToRGB, &P::setConvertIndexedToRGB);
}

// The returned layout has no parent yet; the constructor's addLayout takes it over, while the
// group box itself belongs to the dialog.
QLayout* HxSkUIDwgImportParameters::buildCommonGroup()
{
  auto* group = new QGroupBox(tr("Common"), this);
  auto* grid = new QGridLayout(group);
  grid->addWidget(m_pxm ? m_pxmCache : m_storeSource, 0, 0);
  grid->addWidget(m_clearEmpty, 0, 1, Qt::AlignHCenter);
  grid->addWidget(m_dwgMultithreading, 1, 0);
  auto* threads = new QHBoxLayout;
  threads->addWidget(m_threadsLabel);
  threads->addWidget(m_threads);
  grid->addLayout(threads, 1, 1, Qt::AlignHCenter);
  grid->addWidget(m_frozenLayers, 2, 0);
  auto* wrap = new QVBoxLayout;
  wrap->addWidget(group);
  return wrap;
}

QLayout* HxSkUIDwgImportParameters::buildObjectsGroup()
{
  auto* group = new QGroupBox(tr("3D objects"), this);
  auto* row = new QHBoxLayout(group);
  row->setSpacing(12);
  auto* column = new QVBoxLayout;
  column->addWidget(m_brepAsBrep);
  column->addWidget(m_advancedTess);
  row->addLayout(column);
  row->addSpacing(15);
  row->addWidget(m_facetLabel);
  row->addWidget(m_facet, 1, Qt::AlignLeft);
  auto* wrap = new QVBoxLayout;
  wrap->addWidget(group);
  return wrap;
}

void HxSkUIDwgImportParameters::setValueFromRegister()
{
  const HxSkDwgImportParams defaults;
  // 32 is bit 5, added by hand because m_flags does not know advanced tessellation. The whole word
  // matters only while none is stored.
  const unsigned defaultWord = m_flags.defaultWord() | (defaults.getUseAdvancedTess() ? 32u : 0u) |
                               pxmDefaultBits<HxSkDwgImportParams>(m_pxm, kStoreSourceBit, kPxmCacheBit);
  m_flag = kDwg.value("flag", defaultWord).toUInt() & 0xFFFF;
  // In PXM mode the source objects are always kept for the PXM tree.
  if (m_pxm)
    m_params->setStoreSourceObjects(true);
  m_flags.load(*m_params, m_flag);
  // Bit 5 is unpacked here: 0x60 gives true, 0x40 gives false.
  const bool advanced = (m_flag >> 5) & 1u;
  if (m_params->getUseAdvancedTess() != advanced)
    m_params->setUseAdvancedTess(advanced);
  // Must follow m_flags.load: checking the B-rep box there makes brepAsBrepChanged remember the
  // old box state, which the stored value now replaces.
  m_rememberedAdvancedTess = advanced;
  // With B-reps kept, the box stays unchecked and disabled, and the remembered value alone carries
  // the setting.
  if (!m_brepAsBrep->isChecked())
    m_advancedTess->setChecked(advanced);
  // Both slots are called directly because stateChanged stays silent when loading leaves a box as
  // it was, and the enabled states would then be stale.
  multhrChanged(m_dwgMultithreading->checkState());
  facetResChanged(m_advancedTess->checkState());
  loadPxmSwitches(*m_params, m_pxm, (m_flag >> kPxmCacheBit) & 1u, m_pxmCache);
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);

  // Values above 65535 wrap in the cast: 70000 becomes 4464. The parameters take the result as it
  // is, while the spin box limits it to 99.
  const uint16_t threads = uint16_t(kDwg.value("threads", defaults.getCountOfThreads()).toUInt());
  if (m_params->getCountOfThreads() != threads)
    m_params->setCountOfThreads(threads);
  m_threads->setValue(threads);
  const double facet = kDwg.value("facetres", defaults.getFacetRes()).toDouble();
  // Differences up to 1e-6 count as equal: with 1.0 in the parameters, a stored 1.0000005 leaves
  // them alone.
  if (std::fabs(m_params->getFacetRes() - facet) > 1e-6)
    m_params->setFacetRes(facet);
  m_facet->setText(QString::number(facet, 'g', 6));
  const uint32_t background = kDwg.color("bg_color", defaults.getBackground());
  if (m_params->getBackground() != background)
    m_params->setBackground(background);
  setColor(background);

  const bool custom = (m_flag >> kCustomRectBit) & 1u;
  const HxSkDCRect rect =
      readDeviationParams(kDwg.key("dcrect"), ImportParamsAccess::fromSkRect(m_params->getDCRect()), custom);
  // Without bit 8 the parameters keep their own rectangle.
  if (custom)
    m_params->setDCRect(rect);
  readVectorizationParams(kSuffix);
}

// Colour, thread count and facet resolution have their own keys and are written as soon as they
// differ from the parameters. The on/off options are first gathered in m_flag and then written
// once. The parameters must be updated along the way, since they are the old values for the next
// call.
void HxSkUIDwgImportParameters::applyParams()
{
  HxSkDwgImportParams& p = *m_params;
  if (p.getBackground() != getColor()) {
    p.setBackground(getColor());
    kDwg.setColor("bg_color", p.getBackground());
  }
  if (p.getCountOfThreads() != uint16_t(m_threads->value())) {
    p.setCountOfThreads(uint16_t(m_threads->value()));
    kDwg.setValue("threads", unsigned(p.getCountOfThreads()));
  }
  // Uses the same tolerance as the load, so tiny rounding differences do not cause a write.
  if (std::fabs(p.getFacetRes() - getFacetRes()) > 1e-6) {
    p.setFacetRes(getFacetRes());
    kDwg.setValue("facetres", p.getFacetRes());
  }
  bool changed = m_flags.apply(p, m_flag);
  // Asks the getter, not the box. With 0x60 loaded the box is unchecked, yet the getter returns
  // true, so bit 5 is not lost on saving.
  if (getUseAdvancedTess() != p.getUseAdvancedTess()) {
    p.setUseAdvancedTess(getUseAdvancedTess());
    changed |= followBit(m_flag, 5, getUseAdvancedTess());
  }
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  changed |= followBit(m_flag, kCustomRectBit, m_custom && m_custom->isChecked());
  // Without PXM m_pxmCache is null, so m_pxm has to be tested first.
  if (m_pxm && applyPxmCollect(p, m_pxmCache))
    changed |= followBit(m_flag, kPxmCacheBit, m_pxmCache->isChecked());
  if (changed)
    kDwg.setValue("flag", m_flag);
  applyDeviation(p, kDwg);
  setTransform(m_params);
  writeVectorizationParams(kSuffix);
}

// While B-reps are kept the box is forced off and says nothing about the user's choice, so the
// remembered value answers instead.
bool HxSkUIDwgImportParameters::getUseAdvancedTess() const
{
  return m_brepAsBrep->isChecked() ? m_rememberedAdvancedTess : m_advancedTess->isChecked();
}

double HxSkUIDwgImportParameters::getFacetRes() const
{
  return m_facet->text().toDouble();
}

// Disabling leaves the number in place, and applyParams still reads it.
void HxSkUIDwgImportParameters::multhrChanged(int state)
{
  m_threadsLabel->setEnabled(state == Qt::Checked);
  m_threads->setEnabled(state == Qt::Checked);
}

// Facet resolution stays editable with B-reps kept, even though the tessellation box is then
// unchecked.
void HxSkUIDwgImportParameters::facetResChanged(int state)
{
  const bool on = state == Qt::Checked || m_brepAsBrep->isChecked();
  m_facetLabel->setEnabled(on);
  m_facet->setEnabled(on);
}

void HxSkUIDwgImportParameters::brepAsBrepChanged(int state)
{
  // B-reps kept as B-reps need no advanced tessellation: the box steps aside and
  // comes back with its remembered state.
  m_advancedTess->setEnabled(state != Qt::Checked);
  // The state is remembered before setChecked(false) wipes it. The label and field are enabled
  // explicitly, because an already unchecked box emits no signal that would do it.
  if (state == Qt::Checked) {
    m_rememberedAdvancedTess = m_advancedTess->isChecked();
    m_advancedTess->setChecked(false);
    m_facetLabel->setEnabled(true);
    m_facet->setEnabled(true);
  } else {
    // If the remembered state is off, the box does not change and facetResChanged is not called,
    // so the two lines below set the facet controls themselves.
    m_advancedTess->setChecked(m_rememberedAdvancedTess);
    m_facetLabel->setEnabled(m_rememberedAdvancedTess);
    m_facet->setEnabled(m_rememberedAdvancedTess);
  }
}

void HxSkUIDwgImportParameters::showAdvancedDialog()
{
  runAdvancedDialog(m_objectNaming, m_indexedToRgb, true);
}

// Runs after the base has loaded the settings and finished its layout, so the transform controls
// join the kept main column. Only the colour row and line depend on fullLayout.
HxSkUIDwgAppendParameters::HxSkUIDwgAppendParameters(HxSkDwgImportParams& params, bool pxm, bool fullLayout,
                                                     QWidget* parent)
    : HxSkUIDwgImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Dwg appending parameters"));
  addTransform(m_mainColumn, m_params);
  if (!fullLayout) {
    m_colorLabel->hide();
    m_colorButton->hide();
    m_line->hide();
  }
  // Hidden in both layouts, but still registered in m_flags, so the loaded choice is applied
  // unchanged.
  m_clearEmpty->hide();
}
