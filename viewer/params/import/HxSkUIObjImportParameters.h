#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkObjImportParams.h"

class QVBoxLayout;

// The OBJ import dialog and its append variant.
class HxSkUIObjImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIObjImportParameters(HxSkObjImportParams& params, bool pxm, bool append,
                            QWidget* parent = nullptr);

  void setValueFromRegister();
  bool getCalculateNormals() const;
  bool getBrepFlipUV() const;
  bool getImportBrepAsBrep() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("obj")); }

protected:
  HxSkObjImportParams* m_params = nullptr;
  QLabel* m_brepLabel = nullptr;
  QCheckBox* m_flipUV = nullptr;
  QCheckBox* m_brepAsBrep = nullptr;
  QFrame* m_line1 = nullptr;
  QLabel* m_normalsLabel = nullptr;
  QCheckBox* m_calcNormals = nullptr;
  QFrame* m_line2 = nullptr;
  QVBoxLayout* m_optionsLayout = nullptr;
  FlagOptions<HxSkObjImportParams> m_flags;
  unsigned m_flag = 0;
};

class HxSkUIObjAppendParameters : public HxSkUIObjImportParameters
{
  Q_OBJECT

public:
  HxSkUIObjAppendParameters(HxSkObjImportParams& params, bool pxm, bool unused,
                            QWidget* parent = nullptr);
};
