#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkNwImportParams.h"

// The NWD/NWC/NWF import dialog.
class HxSkUINwImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUINwImportParameters(HxSkNwImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();
  void setDefaultNwColor(uint32_t color);

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("nw")); }
  void chooseDefaultNwColor();
  void showAdvancedDialog() override { runAdvancedDialog(nullptr, nullptr, false); }

private:
  HxSkNwImportParams* m_params = nullptr;
  unsigned m_flag = 0;
  uint32_t m_nwColor = 0;
  QPushButton* m_nwColorButton = nullptr;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_replaceByNwc = nullptr;
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_cuttingPlanes = nullptr;
};
