/*
 * Builds the DGN dialog and moves its options between the stored settings, the parameter object
 * and the controls. The constructor registers each option box in m_flags under a bit number, then
 * setValueFromRegister fills parameters and boxes from the stored word. applyParams takes the
 * boxes' state back and writes the word only if something in it changed; the rectangle, transform
 * and vectorization values go through their own helpers on each apply.
 */
#include "params/import/HxSkUIDgnImportParameters.h"

#include "params/import/DcRectFields.h"
#include "params/import/ImportSettings.h"
#include "params/import/PxmSwitches.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ImportSettings kDgn("dgn");
const QString kSuffix = QStringLiteral("Dgn");
// Bits 0, 3 and 4 belong to naming, clearing and isolines. A stored 0x11 thus means object naming
// and isolines; moving a bit would change the meaning of saved words.
constexpr int kStoreSourceBit = 1;
constexpr int kDontShowBit = 2;
constexpr int kPxmCacheBit = 5;

} // namespace

HxSkUIDgnImportParameters::HxSkUIDgnImportParameters(HxSkDgnImportParams& params, bool pxm,
                                                     bool append, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params)
{
  using P = HxSkDgnImportParams;
  DcRect::registerType();
  m_pxm = pxm;
  m_mainColumn = new QVBoxLayout;
  m_objectNaming = new QCheckBox(tr("Object naming"), this);
  m_mainColumn->addWidget(m_objectNaming);
  if (pxm) {
    m_pxmCache = new QCheckBox(tr("PXM: cache properties"), this);
    m_mainColumn->addWidget(m_pxmCache);
  } else {
    m_storeSource = new QCheckBox(tr("Store source"), this);
    m_mainColumn->addWidget(m_storeSource);
  }
  m_clearEmpty = new QCheckBox(tr("Clear empty objects"), this);
  m_isolines = new QCheckBox(tr("Use isolines for 3D objects"), this);
  m_rect = new DcRectFields(this);
  m_mainColumn->addWidget(m_clearEmpty);
  m_mainColumn->addWidget(m_isolines);
  m_mainColumn->addWidget(m_rect);
  if (!append)
    createVectorizationGroup(m_mainColumn, Dgn, true);
  m_flags.add(0, m_objectNaming, &P::getObjectNaming, &P::setObjectNaming);
  // m_storeSource is null in PXM mode, so it must not be registered there.
  if (!pxm)
    m_flags.add(kStoreSourceBit, m_storeSource, &P::getStoreSourceObjects, &P::setStoreSourceObjects);
  m_flags.add(3, m_clearEmpty, &P::getClearEmptyObjects, &P::setClearEmptyObjects);
  m_flags.add(4, m_isolines, &P::getUseIsolinesFor3DObjects, &P::setUseIsolinesFor3DObjects);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_mainColumn);
  addCommonControls(layout, true, append, false);
  setValueFromRegister();
  setWindowTitle(tr("Dgn import parameters"));
  // Connected after the load, unlike the boxes' initial filling: only later changes of the cache
  // box reach the slot through this connection.
  if (m_pxmCache)
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);
  finishConstruction();
}

void HxSkUIDgnImportParameters::setValueFromRegister()
{
  const unsigned defaultWord =
    m_flags.defaultWord() | pxmDefaultBits<HxSkDgnImportParams>(m_pxm, kStoreSourceBit, kPxmCacheBit);
  // Only the low 8 bits count here, so a new option has to fit below bit 8; 0x109 is read as 0x09.
  m_flag = kDgn.value("flag", defaultWord).toUInt() & 0xFF;
  // No box controls source storing in PXM mode, so it is switched on with each load.
  if (m_pxm)
    m_params->setStoreSourceObjects(true);
  m_flags.load(*m_params, m_flag);
  loadPxmSwitches(*m_params, m_pxm, (m_flag >> kPxmCacheBit) & 1u, m_pxmCache);
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);
  m_rect->load(*m_params, kDgn, "dcrect");
  readVectorizationParams(kSuffix);
}

void HxSkUIDgnImportParameters::applyParams()
{
  bool changed = m_flags.apply(*m_params, m_flag);
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  // The order of the test protects the null m_pxmCache of a dialog without PXM.
  if (m_pxm && applyPxmCollect(*m_params, m_pxmCache))
    changed |= followBit(m_flag, kPxmCacheBit, m_pxmCache->isChecked());
  if (changed)
    kDgn.setValue("flag", m_flag);
  m_rect->apply(*m_params, kDgn, "dcrect");
  setTransform(m_params);
  writeVectorizationParams(kSuffix);
}

// Passes append as true, which leaves out the vectorization group, and then replaces the title set
// by the base. The hidden box and rectangle still take part in applyParams.
HxSkUIDgnAppendParameters::HxSkUIDgnAppendParameters(HxSkDgnImportParams& params, bool pxm,
                                                     bool fullLayout, QWidget* parent)
  : HxSkUIDgnImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Dgn appending parameters"));
  addTransform(m_mainColumn, m_params);
  m_clearEmpty->hide();
  if (!fullLayout) {
    m_rect->hide();
    m_line->hide();
  }
}
