/*
 * Builds the DWF dialog, with two of its option boxes kept hidden for the advanced dialog. Boxes
 * are registered in m_flags before setValueFromRegister runs, which unpacks the stored word into
 * the parameters and controls. applyParams does the reverse, writing the colour and the word only
 * on a change, then passes on deviation, transform and vectorization values. The deviation
 * controls exist only in the import form, so code shared with the append form has to test
 * m_custom.
 */
#include "params/import/HxSkUIDwfImportParameters.h"

#include "params/import/ImportParamsAccess.h"
#include "params/import/ImportSettings.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kDwf("dwf");
// Bits 2 and 6 are handled by hand; 0, 1, 3 and 5 go through m_flags. A word of 0x42 means store
// source plus a custom rectangle.
constexpr int kDontShowBit = 2;
constexpr int kCustomRectBit = 6;
} // namespace

HxSkUIDwfImportParameters::HxSkUIDwfImportParameters(HxSkDwfImportParams& params, bool pxm, bool append,
                                                     QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params)
{
  using P = HxSkDwfImportParams;
  DcRect::registerType();
  m_pxm = pxm;
  m_colorLabel->setText(tr("Background color:"));
  m_objectNaming = new QCheckBox(tr("Object naming"), this);
  m_storeSource = new QCheckBox(tr("Store source"), this);
  m_clearEmpty = new QCheckBox(tr("Clear empty objects"), this);
  m_indexedToRgb = new QCheckBox(tr("Indexed to RGB"), this);
  // Object naming and indexed colours live in the advanced dialog.
  m_objectNaming->hide();
  m_indexedToRgb->hide();
  // Hidden boxes are registered like the visible ones, so their options are loaded and applied
  // even if the advanced dialog is never opened.
  m_flags.add(0, m_objectNaming, &P::getObjectNaming, &P::setObjectNaming);
  m_flags.add(1, m_storeSource, &P::getStoreSourceObjects, &P::setStoreSourceObjects);
  m_flags.add(3, m_clearEmpty, &P::getClearEmptyObjects, &P::setClearEmptyObjects);
  m_flags.add(5, m_indexedToRgb, &P::getConvertIndexedToRGB, &P::setConvertIndexedToRGB);

  auto* common = new QGroupBox(tr("Common"), this);
  auto* row = new QHBoxLayout(common);
  row->setSpacing(12);
  row->addWidget(m_storeSource);
  row->addSpacing(15);
  row->addWidget(m_clearEmpty);
  if (pxm)
    row->addStretch();
  m_optionsLayout = new QVBoxLayout;
  m_optionsLayout->addWidget(common);
  // Comes before the load, which reads the deviation and vectorization values; the append form
  // skips it and m_custom stays null.
  if (!append) {
    createVectorizationGroup(m_optionsLayout, Dwf, true);
    initializeDeviationControls();
  }
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, !append);
  setWindowTitle(tr("Dwf/Dwfx import parameters"));
  addTooltips();
  finishConstruction();
}

void HxSkUIDwfImportParameters::addTooltips()
{
  m_clearEmpty->setToolTip(tr("Cleans empty objects."));
  m_objectNaming->setToolTip(tr("Gives the names of the Lumiste SDK entities according to the native object names "
                                "(for example, AcDbCircle, etc)."));
  m_indexedToRgb->setToolTip(tr("Converted indexed colors to RGB during import"));
}

// False as well when the dialog has no deviation group.
bool HxSkUIDwfImportParameters::getCustomDevState() const
{
  return m_custom && m_custom->isChecked();
}

void HxSkUIDwfImportParameters::setValueFromRegister()
{
  const HxSkDwfImportParams defaults;
  m_flag = kDwf.value("flag", m_flags.defaultWord()).toUInt() & 0xFFFF;
  m_flags.load(*m_params, m_flag);
  // The dialog has no PXM options, so each load switches both settings off, whatever pxm was
  // passed.
  m_params->setNeedPXMTree(false);
  m_params->setNeedCollectPropertiesInPXM(false);
  m_dontShow->setChecked((m_flag >> kDontShowBit) & 1u);
  const uint32_t background = kDwf.color("bg_color", defaults.getBackground());
  if (m_params->getBackground() != background)
    m_params->setBackground(background);
  setColor(background);
  const bool custom = (m_flag >> kCustomRectBit) & 1u;
  const HxSkDCRect rect =
      readDeviationParams(kDwf.key("dcrect"), ImportParamsAccess::fromSkRect(m_params->getDCRect()), custom);
  // The rectangle reaches the parameters only when bit 6 is set; otherwise they keep the one they
  // had.
  if (custom)
    m_params->setDCRect(rect);
  readVectorizationParams(QStringLiteral("Dwf"));
}

void HxSkUIDwfImportParameters::applyParams()
{
  HxSkDwfImportParams& p = *m_params;
  // Compared with the parameters, which the last load matched to the settings, so an unchanged
  // colour causes no write.
  if (p.getBackground() != getColor()) {
    p.setBackground(getColor());
    kDwf.setColor("bg_color", getColor());
  }
  bool changed = m_flags.apply(p, m_flag);
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  // The append dialog has no "Deviation" group: the stored rectangle's state stays.
  if (m_custom)
    changed |= followBit(m_flag, kCustomRectBit, m_custom->isChecked());
  // One write covers all the bits gathered above.
  if (changed)
    kDwf.setValue("flag", m_flag);
  applyDeviation(p, kDwf);
  setTransform(m_params);
  writeVectorizationParams(QStringLiteral("Dwf"));
}

// The base constructor has already loaded and laid out everything, so the title is replaced and
// the transform controls are added to the kept layout. m_clearEmpty is hidden in both forms of the
// append dialog but is still applied with its loaded state.
HxSkUIDwfAppendParameters::HxSkUIDwfAppendParameters(HxSkDwfImportParams& params, bool pxm, bool keepColorRow,
                                                     QWidget* parent)
    : HxSkUIDwfImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Dwf appending parameters"));
  addTransform(m_optionsLayout, m_params);
  m_clearEmpty->hide();
  if (!keepColorRow) {
    m_colorLabel->hide();
    m_colorButton->hide();
    m_line->hide();
  }
}
