/*
 * Builds the BIM dialog, fills it from the stored settings and writes the user's choices back.
 * setValueFromRegister brings the settings into both the parameter object and the controls;
 * applyParams later compares the controls with the parameters and takes a difference as a change
 * to store. On/off options share one word, m_flag, whose bits m_flags ties to check boxes and
 * accessors, while colour, thread count, 3D view and rectangle have keys of their own. The append
 * variant runs the whole base constructor first and then hides what it does not offer.
 */
#include "params/import/HxSkUIBimImportParameters.h"

#include "params/import/DcRectFields.h"
#include "params/import/ImportSettings.h"
#include "params/import/PxmSwitches.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const ImportSettings kBim("bim");
const QString kSuffix = QStringLiteral("Bim");
// The constructor gives bits 0, 3, 4, 6, 7 and 8 to the other boxes, so these three must stay
// clear of them. Positions are part of the stored word: renumbering one would misread saved
// settings. A word of 0x0B has bits 0, 1 and 3 set, meaning object naming, store source and thin
// lines.
constexpr int kStoreSourceBit = 1;
constexpr int kDontShowBit = 2;
constexpr int kPxmCacheBit = 5;
} // namespace

HxSkUIBimImportParameters::HxSkUIBimImportParameters(HxSkBimImportParams& params, bool pxm, bool append,
                                                     QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params)
{
  using P = HxSkBimImportParams;
  DcRect::registerType();
  m_pxm = pxm;
  m_colorLabel->setText(tr("Background color:"));
  auto check = [this](const QString& text) { return new QCheckBox(text, this); };
  m_objectNaming = check(tr("Object naming"));
  m_thinLines = check(tr("Use thin lines"));
  // Either the source box or the PXM cache box exists, depending on pxm; the other pointer stays
  // null and must be tested before use.
  m_storeSource = pxm ? nullptr : check(tr("Store source"));
  m_pxmCache = pxm ? check(tr("PXM: cache properties")) : nullptr;
  m_ignoreEdges = check(tr("Ignore edge's colors"));
  m_clearEmpty = check(tr("Clear empty objects"));
  m_silhouettes = check(tr("Use silhouettes"));
  m_mtViewsBox = check(tr("Use MT for views import"));
  m_create3dView = check(tr("Create 3D view"));
  m_alternativeTree = check(tr("Use alternative PXM tree"));
  m_threadsLabel = new QLabel(tr("Max. Threads:"), this);
  m_threadsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_threads = new QSpinBox(this);
  m_threads->setRange(0, 99);
  m_threads->setFixedWidth(50);
  connect(m_mtViewsBox, &QCheckBox::stateChanged, this, &HxSkUIBimImportParameters::multhrChanged);
  // Connected before the load further down, so a box state changed by loading reaches the slot
  // too.
  if (m_pxmCache)
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);

  m_flags.add(0, m_objectNaming, &P::getObjectNaming, &P::setObjectNaming);
  if (m_storeSource)
    m_flags.add(kStoreSourceBit, m_storeSource, &P::getStoreSourceObjects, &P::setStoreSourceObjects);
  m_flags.add(3, m_thinLines, &P::getThinLines, &P::setThinLines);
  m_flags.add(4, m_clearEmpty, &P::getClearEmptyObjects, &P::setClearEmptyObjects);
  m_flags.add(6, m_ignoreEdges, &P::getIgnoreEdgesColors, &P::setIgnoreEdgesColors);
  m_flags.add(7, m_silhouettes, &P::getUseSilhouettes, &P::setUseSilhouettes);
  m_flags.add(8, m_alternativeTree, &P::getUseAlternativePXMTree, &P::setUseAlternativePXMTree);

  auto* grid = new QGridLayout;
  grid->addWidget(m_objectNaming, 0, 0);
  grid->addWidget(m_thinLines, 0, 1);
  grid->addWidget(pxm ? m_pxmCache : m_storeSource, 1, 0);
  grid->addWidget(m_ignoreEdges, 1, 1);
  grid->addWidget(m_clearEmpty, 2, 0);
  grid->addWidget(m_silhouettes, 2, 1);
  grid->addWidget(m_mtViewsBox, 3, 0);
  auto* threads = new QHBoxLayout;
  threads->addWidget(m_threadsLabel);
  threads->addWidget(m_threads);
  grid->addLayout(threads, 3, 1);
  grid->addWidget(m_create3dView, 4, 0);
  grid->addWidget(m_alternativeTree, 4, 1);
  m_rect = new DcRectFields(this);
  m_mainColumn = new QVBoxLayout;
  m_mainColumn->addLayout(grid);
  m_mainColumn->addWidget(m_rect);
  if (!append)
    createVectorizationGroup(m_mainColumn, Bim, true);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_mainColumn);
  addCommonControls(layout, false, append, false);
  // Has to follow the creation of the boxes and their registration in m_flags, because it
  // dereferences and fills them.
  setValueFromRegister();
  setWindowTitle(tr("Bim import parameters"));
  finishConstruction();
}

void HxSkUIBimImportParameters::setValueFromRegister()
{
  const HxSkBimImportParams defaults;
  // Serves when no word is stored yet: the options' own defaults joined with the bits that depend
  // on PXM mode.
  const unsigned defaultWord =
      m_flags.defaultWord() | pxmDefaultBits<HxSkBimImportParams>(m_pxm, kStoreSourceBit, kPxmCacheBit);
  // Keeps the low 16 bits, so a stored 0x10009 is read as 0x0009.
  m_flag = kBim.value("flag", defaultWord).toUInt() & 0xFFFF;
  // PXM mode has no source box and registers no bit 1, so the option is forced on here and the
  // load below has no entry that could undo it.
  if (m_pxm)
    m_params->setStoreSourceObjects(true);
  m_flags.load(*m_params, m_flag);
  // The views' multithreading starts off whatever the SDK's own default is.
  m_mtViews = kBim.value("usemtforviewsimport", false).toBool();
  if (m_params->getUseMTforViewsImport() != m_mtViews)
    m_params->setUseMTforViewsImport(m_mtViews);
  m_mtViewsBox->setChecked(m_mtViews);
  const bool create3d = kBim.value("create3dview", defaults.getCreate3DView()).toBool();
  if (m_params->getCreate3DView() != create3d)
    m_params->setCreate3DView(create3d);
  m_create3dView->setChecked(create3d);
  // Called directly because stateChanged fires only on a real change: a box that was already
  // unchecked would leave the thread controls enabled.
  multhrChanged(m_mtViews ? Qt::Checked : Qt::Unchecked);
  loadPxmSwitches(*m_params, m_pxm, (m_flag >> kPxmCacheBit) & 1u, m_pxmCache);
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);
  // The cast wraps above 65535, so 65537 becomes 1. The spin box clamps to 0..99: a stored 150
  // enters the parameters as 150 but shows as 99, and the next applyParams stores 99.
  const uint16_t threads = uint16_t(kBim.value("threads", defaults.getViewsImportThreads()).toUInt());
  if (m_params->getViewsImportThreads() != threads)
    m_params->setViewsImportThreads(threads);
  m_threads->setValue(threads);
  const uint32_t background = kBim.color("bg_color", defaults.getBackground());
  if (m_params->getBackground() != background)
    m_params->setBackground(background);
  setColor(background);
  m_rect->load(*m_params, kBim, "dcrect");
  readVectorizationParams(kSuffix);
}

void HxSkUIBimImportParameters::applyParams()
{
  HxSkBimImportParams& p = *m_params;
  // The parameters act as the old value, since the last load aligned them with the settings; an
  // untouched colour is not written.
  if (p.getBackground() != getColor()) {
    p.setBackground(getColor());
    kBim.setColor("bg_color", p.getBackground());
  }
  bool changed = m_flags.apply(p, m_flag);
  if (p.getUseMTforViewsImport() != m_mtViewsBox->isChecked()) {
    p.setUseMTforViewsImport(m_mtViewsBox->isChecked());
    m_mtViews = m_mtViewsBox->isChecked();
    changed = true;
  }
  // Does not depend on the multithreading box: a number left in the disabled spin box is still
  // applied.
  if (p.getViewsImportThreads() != getCountOfThreads()) {
    p.setViewsImportThreads(getCountOfThreads());
    kBim.setValue("threads", unsigned(p.getViewsImportThreads()));
  }
  if (p.getCreate3DView() != m_create3dView->isChecked()) {
    p.setCreate3DView(m_create3dView->isChecked());
    kBim.setValue("create3dview", p.getCreate3DView());
  }
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  // m_pxm is tested first because m_pxmCache is null without PXM. The cache bit is touched only
  // when applyPxmCollect returns true.
  if (m_pxm && applyPxmCollect(p, m_pxmCache))
    changed |= followBit(m_flag, kPxmCacheBit, m_pxmCache->isChecked());
  // The views' multithreading key is written only together with the flag word.
  if (changed) {
    kBim.setValue("flag", m_flag);
    kBim.setValue("usemtforviewsimport", m_mtViews);
  }
  m_rect->apply(p, kBim, "dcrect");
  setTransform(m_params);
  writeVectorizationParams(kSuffix);
}

uint16_t HxSkUIBimImportParameters::getCountOfThreads() const
{
  return uint16_t(m_threads->value());
}

// Only a full check enables the thread controls; disabling them keeps their number.
void HxSkUIBimImportParameters::multhrChanged(int state)
{
  m_threadsLabel->setEnabled(state == Qt::Checked);
  m_threads->setEnabled(state == Qt::Checked);
}

// By now the base constructor has loaded the settings and built the layout, so the transform
// controls go into the kept column afterwards. Hidden boxes stay registered in m_flags and are
// still applied with their loaded state.
HxSkUIBimAppendParameters::HxSkUIBimAppendParameters(HxSkBimImportParams& params, bool pxm, bool fullLayout,
                                                     QWidget* parent)
    : HxSkUIBimImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Bim appending parameters"));
  addTransform(m_mainColumn, m_params);
  // The casts give the braced list a single element type; mixed widget pointers would not compile
  // in a range-for.
  for (QWidget* w :
       {static_cast<QWidget*>(m_clearEmpty), static_cast<QWidget*>(m_mtViewsBox), static_cast<QWidget*>(m_threadsLabel),
        static_cast<QWidget*>(m_threads), static_cast<QWidget*>(m_create3dView)})
    w->hide();
  if (!fullLayout) {
    m_rect->hide();
    m_colorLabel->hide();
    m_colorButton->hide();
    m_line->hide();
    m_ignoreEdges->hide();
    m_silhouettes->hide();
  }
}
