/*
 * Declares the PRC import dialog and an append variant that inherits its loading and applying
 * unchanged. The data members are protected because the variant reworks the widgets after the base
 * has built them.
 */
#pragma once

#include "params/import/FacetResRow.h"
#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkPrcImportParams.h"

#include <memory>

class DcRectFields;
class QVBoxLayout;

// The PRC/U3D import dialog and its append variant.
class HxSkUIPrcImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIPrcImportParameters(HxSkPrcImportParams& params, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("prc")); }
  void brepAsBrepChanged(int state) { m_facet->enableFacet(state); }

protected:
  // Points at the caller's object, which must outlive the dialog.
  HxSkPrcImportParams* m_params = nullptr;
  FlagOptions<HxSkPrcImportParams> m_flags;
  // The word as last loaded or applied; applyParams starts from it.
  unsigned m_flag = 0;
  QCheckBox* m_clearEmpty = nullptr;
  std::unique_ptr<FacetResRow> m_facet;
  DcRectFields* m_rect = nullptr;
  // Kept as a member so that the append dialog can add its transform rows later.
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIPrcAppendParameters : public HxSkUIPrcImportParameters
{
  Q_OBJECT

public:
  HxSkUIPrcAppendParameters(HxSkPrcImportParams& params, bool fullLayout, QWidget* parent = nullptr);
};
