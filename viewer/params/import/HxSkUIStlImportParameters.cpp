/*
 * Builds the STL import dialog and keeps its mesh options, default color, don't-show choice and
 * vectorization settings in step with the stored settings. The three mesh boxes take bits 0 to 2
 * of one flag word and the don't-show box takes bit 3. The constructor loads the widgets before
 * laying them out, and applyParams carries them back to the parameters and the store. The append
 * dialog reuses both paths.
 */
#include "params/import/HxSkUIStlImportParameters.h"

#include "params/import/ImportSettings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kStl("stl");
// Reading and writing the vectorization settings must use the same suffix, or saved values would
// not be found again.
const QString kSuffix = QStringLiteral("Stl");
constexpr int kDontShowBit = 3;
} // namespace

HxSkUIStlImportParameters::HxSkUIStlImportParameters(HxSkStlImportParams& params, bool pxm,
                                                     bool append, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params), m_append(append)
{
  // m_pxm is inherited, so it cannot be set in the initializer list.
  m_pxm = pxm;
  m_optionsLayout = new QVBoxLayout;
  m_fixNormals = new QCheckBox(tr("Fix normals"), this);
  m_unifyVertices = new QCheckBox(tr("Unify duplicated vertices"), this);
  m_normalsAtVertices = new QCheckBox(tr("Calculate normals at vertices"), this);
  for (QCheckBox* box : {m_fixNormals, m_unifyVertices, m_normalsAtVertices})
    m_optionsLayout->addWidget(box);
  using P = HxSkStlImportParams;
  m_flags.add(0, m_fixNormals, &P::getFixNormals, &P::setFixNormals);
  m_flags.add(1, m_unifyVertices, &P::getUnifyDuplicatedVertices, &P::setUnifyDuplicatedVertices);
  m_flags.add(2, m_normalsAtVertices, &P::getCalcNormalsAtVertices, &P::setCalcNormalsAtVertices);
  // An append dialog has no vectorization group, yet loading and applying still call the
  // vectorization functions, so these have to cope with its absence.
  if (!append)
    createVectorizationGroup(m_optionsLayout, Stl, true);
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(m_optionsLayout);
  addCommonControls(layout, false, append, false);
  setWindowTitle(tr("Stl import parameters"));
  finishConstruction();
}

void HxSkUIStlImportParameters::setValueFromRegister()
{
  m_flag = kStl.flagWord(m_flags.defaultWord());
  // The word 11 (binary 1011) turns on fix normals and unify vertices, leaves normals at vertices
  // off, and checks the don't-show box below.
  m_flags.load(*m_params, m_flag);
  m_dontShow->setChecked(flagBit(uint8_t(m_flag), kDontShowBit));
  loadDefaultColor(*m_params, kStl, HxSkStlImportParams().getDefaultColor());
  readVectorizationParams(kSuffix);
}

void HxSkUIStlImportParameters::applyParams()
{
  applyDefaultColor(*m_params, kStl);
  // The word is the one loaded last, with the boxes' changes.
  bool changed = m_flags.apply(*m_params, m_flag);
  // |= makes sure followBit runs even when a mesh box has already changed the word.
  changed |= followBit(m_flag, kDontShowBit, getDontShowCheckState());
  // The word is stored as one byte, which holds bits 0 to 3 with room for four more.
  if (changed)
    kStl.setFlagWord(uint8_t(m_flag));
  setTransform(m_params);
  // Stands outside the test above because these settings are not part of the flag word.
  writeVectorizationParams(kSuffix);
}

bool HxSkUIStlImportParameters::getFixNormals() const { return m_fixNormals->isChecked(); }
bool HxSkUIStlImportParameters::getUnifyDuplicatedVertices() const { return m_unifyVertices->isChecked(); }
bool HxSkUIStlImportParameters::getCalcNormalsAtVertices() const { return m_normalsAtVertices->isChecked(); }

// Passing true for append to the base is what leaves out the vectorization group.
HxSkUIStlAppendParameters::HxSkUIStlAppendParameters(HxSkStlImportParams& params, bool pxm, bool,
                                                     QWidget* parent)
  : HxSkUIStlImportParameters(params, pxm, true, parent)
{
  setWindowTitle(tr("Stl appending parameters"));
  addTransform(m_optionsLayout, m_params);
}
