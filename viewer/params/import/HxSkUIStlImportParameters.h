/*
 * Declares the STL import dialog, which mirrors three mesh options in a flag word, and an append
 * variant that adds a transform.
 */
#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkStlImportParams.h"

class QVBoxLayout;

// The STL import dialog and its append variant.
class HxSkUIStlImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIStlImportParameters(HxSkStlImportParams& params, bool pxm, bool append,
                            QWidget* parent = nullptr);

  // Replaces choices not yet applied with the stored ones.
  void setValueFromRegister();
  // These three getters read the boxes, so they give the present choice even before applyParams.
  bool getFixNormals() const;
  bool getUnifyDuplicatedVertices() const;
  bool getCalcNormalsAtVertices() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("stl")); }

protected:
  QCheckBox* m_fixNormals = nullptr;
  QCheckBox* m_unifyVertices = nullptr;
  QCheckBox* m_normalsAtVertices = nullptr;
  // Points at the caller's object, which must outlive the dialog.
  HxSkStlImportParams* m_params = nullptr;
  QVBoxLayout* m_optionsLayout = nullptr;
  FlagOptions<HxSkStlImportParams> m_flags;
  // Wider than the byte it is stored as, so an option above bit 7 would be lost on saving.
  unsigned m_flag = 0;
  bool m_append = false;
};

class HxSkUIStlAppendParameters : public HxSkUIStlImportParameters
{
  Q_OBJECT

public:
  HxSkUIStlAppendParameters(HxSkStlImportParams& params, bool pxm, bool unused,
                            QWidget* parent = nullptr);
};
