#include "params/import/HxSkUINwImportParameters.h"

#include "common/StringConversion.h"
#include "params/import/FlagOptions.h"
#include "params/import/ImportParamsAccess.h"
#include "params/import/ImportSettings.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kNw("nw");
constexpr int kPxmCacheBit = 0;
constexpr int kReplaceBit = 1;
constexpr int kStoreSourceBit = 2;
constexpr int kCuttingPlanesBit = 3;
constexpr int kCustomRectBit = 4;
constexpr int kDontShowBit = 5;

bool bitOf(unsigned word, int bit)
{
  return (word >> bit) & 1u;
}
} // namespace

QString GetExtensionFromFile(const HxString& path)
{
  const QString text = toQString(path);
  return text.mid(text.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
}

HxSkUINwImportParameters::HxSkUINwImportParameters(HxSkNwImportParams& params, bool pxm, QWidget* parent)
    : HxSkUIImportParameters(parent), m_params(&params)
{
  const bool nwf = GetExtensionFromFile(params.getFilePath()) == QLatin1String("NWF");
  m_pxm = pxm;
  m_colorLabel->setText(tr("Background color:"));

  auto* common = new QGroupBox(tr("Common"), this);
  auto* columns = new QHBoxLayout(common);
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  m_cuttingPlanes = new QCheckBox(tr("Import cutting planes"), common);
  left->addWidget(m_cuttingPlanes);
  if (pxm) {
    m_pxmCache = new QCheckBox(tr("PXM: cache properties"), common);
    connect(m_pxmCache, &QCheckBox::stateChanged, this, &HxSkUIImportParameters::enablePxmCacheProperties);
    left->addWidget(m_pxmCache);
  } else {
    m_storeSource = new QCheckBox(tr("Store source"), common);
    left->addWidget(m_storeSource);
  }
  if (nwf) {
    m_replaceByNwc = new QCheckBox(tr("Replace by Nwc"), common);
    left->addWidget(m_replaceByNwc);
  }
  m_nwColorButton = new QPushButton(common);
  m_nwColorButton->setFixedWidth(m_buttonWidth);
  connect(m_nwColorButton, &QPushButton::clicked, this, &HxSkUINwImportParameters::chooseDefaultNwColor);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(new QLabel(tr("Default color:"), common));
  colorRow->addStretch();
  colorRow->addWidget(m_nwColorButton);
  right->addLayout(colorRow);
  auto* backgroundRow = new QHBoxLayout;
  backgroundRow->addWidget(m_colorLabel, 1);
  backgroundRow->addWidget(m_colorButton);
  right->addLayout(backgroundRow);
  columns->addLayout(left);
  columns->addLayout(right);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(common);
  createVectorizationGroup(layout, Nw, true);
  initializeDeviationControls();
  setValueFromRegister();
  addCommonControls(layout, true, false, nwf);
  setWindowTitle(nwf ? tr("Nwf import parameters") : tr("Nwd import parameters"));
  finishConstruction();
}

void HxSkUINwImportParameters::setValueFromRegister()
{
  const HxSkNwImportParams d;
  unsigned defaultWord = (m_pxm && d.getNeedCollectPropertiesInPXM() ? 1u << kPxmCacheBit : 0u) |
                         (d.getReplaceByNwc() ? 1u << kReplaceBit : 0u) |
                         (m_pxm || d.getStoreSourceObjects() ? 1u << kStoreSourceBit : 0u) |
                         (d.getImportCuttingPlanes() ? 1u << kCuttingPlanesBit : 0u);
  m_flag = kNw.value("flag", defaultWord).toUInt() & 0xFFFF;
  HxSkNwImportParams& p = *m_params;
  p.setNeedPXMTree(m_pxm);
  if (m_pxm) {
    if (p.getNeedCollectPropertiesInPXM() != bitOf(m_flag, kPxmCacheBit))
      p.setNeedCollectPropertiesInPXM(bitOf(m_flag, kPxmCacheBit));
    m_pxmCache->setChecked(bitOf(m_flag, kPxmCacheBit));
    p.setStoreSourceObjects(true);
  } else {
    p.setNeedCollectPropertiesInPXM(false);
    if (p.getStoreSourceObjects() != bitOf(m_flag, kStoreSourceBit))
      p.setStoreSourceObjects(bitOf(m_flag, kStoreSourceBit));
    m_storeSource->setChecked(bitOf(m_flag, kStoreSourceBit));
  }
  if (p.getReplaceByNwc() != bitOf(m_flag, kReplaceBit))
    p.setReplaceByNwc(bitOf(m_flag, kReplaceBit));
  if (m_replaceByNwc)
    m_replaceByNwc->setChecked(bitOf(m_flag, kReplaceBit));
  if (p.getImportCuttingPlanes() != bitOf(m_flag, kCuttingPlanesBit))
    p.setImportCuttingPlanes(bitOf(m_flag, kCuttingPlanesBit));
  m_cuttingPlanes->setChecked(bitOf(m_flag, kCuttingPlanesBit));
  m_dontShow->setChecked(bitOf(m_flag, kDontShowBit));
  const uint32_t background = kNw.color("bg_color", d.getBackground());
  if (p.getBackground() != background)
    p.setBackground(background);
  setColor(background);
  const uint32_t color = kNw.color("default_nw_color", d.getDefaultColor());
  if (p.getDefaultColor() != color)
    p.setDefaultColor(color);
  setDefaultNwColor(color);
  const bool custom = bitOf(m_flag, kCustomRectBit);
  const HxSkDCRect rect = readDeviationParams(kNw.key("dcrect"), ImportParamsAccess::fromSkRect(p.getDCRect()), custom);
  if (custom)
    p.setDCRect(rect);
  readVectorizationParams(QStringLiteral("Nw"));
}

void HxSkUINwImportParameters::setDefaultNwColor(uint32_t color)
{
  m_nwColor = color;
  const QColor c(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
  m_nwColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(c.name()));
}

void HxSkUINwImportParameters::chooseDefaultNwColor()
{
  const QColor initial(int(m_nwColor & 0xFF), int((m_nwColor >> 8) & 0xFF), int((m_nwColor >> 16) & 0xFF));
  const QColor c = QColorDialog::getColor(initial, this, QString());
  if (c.isValid())
    setDefaultNwColor(uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16);
}

void HxSkUINwImportParameters::applyParams()
{
  HxSkNwImportParams& p = *m_params;
  if (p.getBackground() != getColor()) {
    p.setBackground(getColor());
    kNw.setColor("bg_color", getColor());
  }
  if (p.getDefaultColor() != m_nwColor) {
    p.setDefaultColor(m_nwColor);
    kNw.setColor("default_nw_color", m_nwColor);
  }
  bool changed = false;
  if (m_pxm) {
    p.setNeedPXMTree(true);
    if (p.getNeedCollectPropertiesInPXM() != m_pxmCache->isChecked()) {
      p.setNeedCollectPropertiesInPXM(m_pxmCache->isChecked());
      changed |= followBit(m_flag, kPxmCacheBit, m_pxmCache->isChecked());
    }
    p.setStoreSourceObjects(true);
  } else {
    if (p.getStoreSourceObjects() != m_storeSource->isChecked()) {
      p.setStoreSourceObjects(m_storeSource->isChecked());
      changed |= followBit(m_flag, kStoreSourceBit, m_storeSource->isChecked());
    }
    p.setNeedPXMTree(false);
    p.setNeedCollectPropertiesInPXM(false);
  }
  if (m_replaceByNwc && m_replaceByNwc->isChecked() != p.getReplaceByNwc()) {
    p.setReplaceByNwc(m_replaceByNwc->isChecked());
    changed |= followBit(m_flag, kReplaceBit, m_replaceByNwc->isChecked());
  }
  if (m_cuttingPlanes->isChecked() != p.getImportCuttingPlanes()) {
    p.setImportCuttingPlanes(m_cuttingPlanes->isChecked());
    changed |= followBit(m_flag, kCuttingPlanesBit, m_cuttingPlanes->isChecked());
  }
  changed |= followBit(m_flag, kCustomRectBit, m_custom->isChecked());
  if (changed)
    kNw.setValue("flag", m_flag);
  // The don't-show choice has a key of its own, which the main window reads.
  if (getDontShowCheckState() != kNw.value("dontshow", false).toBool())
    kNw.setValue("dontshow", getDontShowCheckState());
  applyDeviation(p, kNw);
  writeVectorizationParams(QStringLiteral("Nw"));
}
