#include "params/import/HxSkUIObjImportParameters.h"

#include "params/import/ImportSettings.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ImportSettings kObj("obj");
const QString kSuffix = QStringLiteral("Obj");
constexpr int kDontShowBit = 0;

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
  // Ok visits the boxes in this order.
  using P = HxSkObjImportParams;
  m_flags.add(3, m_calcNormals, &P::getCalculateNormals, &P::setCalculateNormals);
  m_flags.add(1, m_flipUV, &P::getBrepFlipUVCoordinates, &P::setBrepFlipUVCoordinates);
  m_flags.add(2, m_brepAsBrep, &P::getImportBrepAsBrep, &P::setImportBrepAsBrep);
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
  finishConstruction();
}

void HxSkUIObjImportParameters::setValueFromRegister()
{
  loadDefaultColor(*m_params, kObj, HxSkObjImportParams().getDefaultColor());
  // With nothing stored all three options are off, whatever the SDK's defaults are.
  m_flag = kObj.flagWord(0);
  m_flags.load(*m_params, m_flag);
  m_dontShow->setChecked(flagBit(uint8_t(m_flag), kDontShowBit));
  readVectorizationParams(kSuffix);
}

void HxSkUIObjImportParameters::applyParams()
{
  // The stored word is read afresh; a colour change alone rewrites it too.
  unsigned word = kObj.flagWord(0);
  bool changed = m_flags.apply(*m_params, word);
  changed |= applyDefaultColor(*m_params, kObj);
  changed |= followBit(word, kDontShowBit, getDontShowCheckState());
  if (changed)
    kObj.setFlagWord(uint8_t(word));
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
