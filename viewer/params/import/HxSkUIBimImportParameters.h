#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkBimImportParams.h"

class DcRectFields;
class QVBoxLayout;

// The BIM (RVT, RFA) import dialog and its append variant.
class HxSkUIBimImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIBimImportParameters(HxSkBimImportParams& params, bool pxm, bool append,
                            QWidget* parent = nullptr);

  void setValueFromRegister();

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("bim")); }
  void multhrChanged(int state);

protected:
  HxSkBimImportParams* m_params = nullptr;
  FlagOptions<HxSkBimImportParams> m_flags;
  unsigned m_flag = 0;
  bool m_mtViews = false;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_mtViewsBox = nullptr;
  QCheckBox* m_create3dView = nullptr;
  QLabel* m_threadsLabel = nullptr;
  QSpinBox* m_threads = nullptr;
  DcRectFields* m_rect = nullptr;
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIBimAppendParameters : public HxSkUIBimImportParameters
{
  Q_OBJECT

public:
  HxSkUIBimAppendParameters(HxSkBimImportParams& params, bool pxm, bool fullLayout,
                            QWidget* parent = nullptr);
};
