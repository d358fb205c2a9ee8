#include "params/import/HxSkUIObjImportParameters.h"

#include "params/import/ImportSettings.h"
#include "lumiste/params/HxSkObjImportParams.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ImportSettings kObj("obj");
const QString kSuffix = QStringLiteral("Obj");

QFrame* separator(QWidget* parent)
{
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

} // namespace

HxSkUIObjImportParameters::HxSkUIObjImportParameters(HxSkObjImportParams& params, bool pxm,
                                                     bool append, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params)
{
  m_pxm = pxm;
  m_brepLabel = new QLabel(tr("BRep:"), this);
  m_flipUV = new QCheckBox(tr("Flip UV coordinate system"), this);
  m_brepAsBrep = new QCheckBox(tr("Import Brep As Brep"), this);
  m_line1 = separator(this);
  m_normalsLabel = new QLabel(tr("Normals:"), this);
  m_calcNormals = new QCheckBox(tr("Calculate normals at vertices"), this);
  m_line2 = separator(this);
  m_optionsLayout = new QVBoxLayout;
  for (QWidget* w : {static_cast<QWidget*>(m_normalsLabel), static_cast<QWidget*>(m_calcNormals),
                     static_cast<QWidget*>(m_line1), static_cast<QWidget*>(m_brepLabel),
                     static_cast<QWidget*>(m_flipUV), static_cast<QWidget*>(m_brepAsBrep),
                     static_cast<QWidget*>(m_line2)})
    m_optionsLayout->addWidget(w);
  if (!append)
    createVectorizationGroup(m_optionsLayout, Obj, true);
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, false);
  setWindowTitle(tr("Obj import parameters"));
  connect(this, &HxSkUIImportParameters::needUpdateDialog, this, &HxSkUIObjImportParameters::updateParams);
  connect(this, &QDialog::accepted, this, &HxSkUIObjImportParameters::applyParams);
  connect(resetButton(), &QPushButton::clicked, this, &HxSkUIObjImportParameters::resetImportParams);
  m_constructed = true;
}

void HxSkUIObjImportParameters::setValueFromRegister()
{
  const HxSkObjImportParams defaults;
  const uint32_t color = kObj.color("default_color", defaults.getDefaultColor());
  if (m_params->getDefaultColor() != color)
    m_params->setDefaultColor(color);
  setColor(color);
  // With nothing stored all three options are off, whatever the SDK's defaults are.
  m_flag = kObj.flagWord(0);
  const bool flip = flagBit(m_flag, 1), brep = flagBit(m_flag, 2), normals = flagBit(m_flag, 3);
  if (m_params->getBrepFlipUVCoordinates() != flip)
    m_params->setBrepFlipUVCoordinates(flip);
  m_flipUV->setChecked(flip);
  if (m_params->getImportBrepAsBrep() != brep)
    m_params->setImportBrepAsBrep(brep);
  m_brepAsBrep->setChecked(brep);
  if (m_params->getCalculateNormals() != normals)
    m_params->setCalculateNormals(normals);
  m_calcNormals->setChecked(normals);
  m_dontShow->setChecked(flagBit(m_flag, 0));
  readVectorizationParams(kSuffix);
}

void HxSkUIObjImportParameters::applyParams()
{
  uint8_t word = kObj.flagWord(0);
  bool changed = false;
  HxSkObjImportParams& p = *m_params;
  if (getCalculateNormals() != p.getCalculateNormals()) {
    p.setCalculateNormals(getCalculateNormals());
    setFlagBit(word, 3, p.getCalculateNormals());
    changed = true;
  }
  if (getBrepFlipUV() != p.getBrepFlipUVCoordinates()) {
    p.setBrepFlipUVCoordinates(getBrepFlipUV());
    setFlagBit(word, 1, p.getBrepFlipUVCoordinates());
    changed = true;
  }
  if (getImportBrepAsBrep() != p.getImportBrepAsBrep()) {
    p.setImportBrepAsBrep(getImportBrepAsBrep());
    setFlagBit(word, 2, p.getImportBrepAsBrep());
    changed = true;
  }
  if (p.getDefaultColor() != getColor()) {
    p.setDefaultColor(getColor());
    kObj.setColor("default_color", getColor());
    changed = true;
  }
  if (getDontShowCheckState() != flagBit(word, 0)) {
    setFlagBit(word, 0, getDontShowCheckState());
    changed = true;
  }
  if (changed)
    kObj.setFlagWord(word);
  setTransform(m_params);
  writeVectorizationParams(kSuffix);
}

bool HxSkUIObjImportParameters::getCalculateNormals() const { return m_calcNormals->isChecked(); }
bool HxSkUIObjImportParameters::getBrepFlipUV() const { return m_flipUV->isChecked(); }
bool HxSkUIObjImportParameters::getImportBrepAsBrep() const { return m_brepAsBrep->isChecked(); }

HxSkUIObjAppendParameters::HxSkUIObjAppendParameters(HxSkObjImportParams& params, bool pxm, bool,
                                                     QWidget* parent)
  : HxSkUIObjImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Obj appending parameters"));
  addTransform(m_optionsLayout, m_params);
}
