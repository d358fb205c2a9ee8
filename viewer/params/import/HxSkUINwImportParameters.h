#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkNwImportParams.h"

#include <QCheckBox>

// The text after a path's last ".", in upper case; the whole path when it has no dot.
QString GetExtensionFromFile(const HxString& path);

// The NWD/NWC/NWF import dialog.
class HxSkUINwImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUINwImportParameters(HxSkNwImportParams& params, bool pxm, QWidget* parent = nullptr);

  void setValueFromRegister();
  void setDefaultNwColor(uint32_t color);
  uint32_t getDefaultNwColor() const { return m_nwColor; }

  // What the dialog's boxes say now; a box the dialog does not show answers false.
  bool getNeedCollectPXMProperties() const { return m_pxmCache && m_pxmCache->isChecked(); }
  bool getReplaceByNwc() const { return m_replaceByNwc && m_replaceByNwc->isChecked(); }
  bool getStoreSourceObjects() const { return m_storeSource && m_storeSource->isChecked(); }
  bool getImportCuttingPlanes() const { return m_cuttingPlanes->isChecked(); }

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
