#include "params/import/HxSkUIStlImportParameters.h"

#include "params/import/ImportSettings.h"
#include "lumiste/params/HxSkStlImportParams.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const ImportSettings kStl("stl");
const QString kSuffix = QStringLiteral("Stl");

uint8_t defaultFlag()
{
  const HxSkStlImportParams d;
  return uint8_t((d.getFixNormals() ? 1 : 0) | (d.getUnifyDuplicatedVertices() ? 2 : 0) |
                 (d.getCalcNormalsAtVertices() ? 4 : 0));
}

} // namespace

HxSkUIStlImportParameters::HxSkUIStlImportParameters(HxSkStlImportParams& params, bool pxm,
                                                     bool append, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params), m_append(append)
{
  m_pxm = pxm;
  m_optionsLayout = new QVBoxLayout;
  m_fixNormals = new QCheckBox(tr("Fix normals"), this);
  m_unifyVertices = new QCheckBox(tr("Unify duplicated vertices"), this);
  m_normalsAtVertices = new QCheckBox(tr("Calculate normals at vertices"), this);
  for (QCheckBox* box : {m_fixNormals, m_unifyVertices, m_normalsAtVertices})
    m_optionsLayout->addWidget(box);
  if (!append)
    createVectorizationGroup(m_optionsLayout, Stl, true);
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, false);
  setWindowTitle(tr("Stl import parameters"));
  connect(this, &HxSkUIImportParameters::needUpdateDialog, this, &HxSkUIStlImportParameters::updateParams);
  connect(this, &QDialog::accepted, this, &HxSkUIStlImportParameters::applyParams);
  connect(resetButton(), &QPushButton::clicked, this, &HxSkUIStlImportParameters::resetImportParams);
  m_constructed = true;
}

void HxSkUIStlImportParameters::setValueFromRegister()
{
  const HxSkStlImportParams defaults;
  m_flag = kStl.flagWord(defaultFlag());
  const bool fix = flagBit(m_flag, 0), unify = flagBit(m_flag, 1), normals = flagBit(m_flag, 2);
  if (m_params->getFixNormals() != fix)
    m_params->setFixNormals(fix);
  m_fixNormals->setChecked(fix);
  if (m_params->getUnifyDuplicatedVertices() != unify)
    m_params->setUnifyDuplicatedVertices(unify);
  m_unifyVertices->setChecked(unify);
  if (m_params->getCalcNormalsAtVertices() != normals)
    m_params->setCalcNormalsAtVertices(normals);
  m_normalsAtVertices->setChecked(normals);
  m_dontShow->setChecked(flagBit(m_flag, 3));
  const uint32_t color = kStl.color("default_color", defaults.getDefaultColor());
  if (m_params->getDefaultColor() != color)
    m_params->setDefaultColor(color);
  setColor(color);
  readVectorizationParams(kSuffix);
}

void HxSkUIStlImportParameters::applyParams()
{
  if (m_params->getDefaultColor() != getColor()) {
    m_params->setDefaultColor(getColor());
    kStl.setColor("default_color", getColor());
  }
  bool changed = false;
  // Each box that differs from the parameter object updates it and its flag bit.
  auto apply = [&](bool box, bool current, int bit, auto set) {
    if (box == current)
      return;
    set(box);
    setFlagBit(m_flag, bit, box);
    changed = true;
  };
  HxSkStlImportParams& p = *m_params;
  apply(getFixNormals(), p.getFixNormals(), 0, [&p](bool v) { p.setFixNormals(v); });
  apply(getUnifyDuplicatedVertices(), p.getUnifyDuplicatedVertices(), 1,
        [&p](bool v) { p.setUnifyDuplicatedVertices(v); });
  apply(getCalcNormalsAtVertices(), p.getCalcNormalsAtVertices(), 2,
        [&p](bool v) { p.setCalcNormalsAtVertices(v); });
  if (getDontShowCheckState() != flagBit(m_flag, 3)) {
    setFlagBit(m_flag, 3, getDontShowCheckState());
    changed = true;
  }
  if (changed)
    kStl.setFlagWord(m_flag);
  setTransform(m_params);
  writeVectorizationParams(kSuffix);
}

bool HxSkUIStlImportParameters::getFixNormals() const { return m_fixNormals->isChecked(); }
bool HxSkUIStlImportParameters::getUnifyDuplicatedVertices() const { return m_unifyVertices->isChecked(); }
bool HxSkUIStlImportParameters::getCalcNormalsAtVertices() const { return m_normalsAtVertices->isChecked(); }

HxSkUIStlAppendParameters::HxSkUIStlAppendParameters(HxSkStlImportParams& params, bool pxm, bool,
                                                     QWidget* parent)
  : HxSkUIStlImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Stl appending parameters"));
  addTransform(m_optionsLayout, m_params);
}
