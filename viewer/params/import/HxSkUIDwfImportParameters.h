#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkDwfImportParams.h"

class QVBoxLayout;

// The DWF/DWFX import dialog and its append variant.
class HxSkUIDwfImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwfImportParameters(HxSkDwfImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dwf")); }
  void showAdvancedDialog() override { runAdvancedDialog(m_objectNaming, m_indexedToRgb, true); }

protected:
  void addTooltips();

  HxSkDwfImportParams* m_params = nullptr;
  FlagOptions<HxSkDwfImportParams> m_flags;
  unsigned m_flag = 0;
  QCheckBox* m_objectNaming = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_indexedToRgb = nullptr;
  QVBoxLayout* m_optionsLayout = nullptr;
};

class HxSkUIDwfAppendParameters : public HxSkUIDwfImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwfAppendParameters(HxSkDwfImportParams& params, bool pxm, bool keepColorRow, QWidget* parent = nullptr);
};
