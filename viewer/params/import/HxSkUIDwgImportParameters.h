#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkDwgImportParams.h"

class QLineEdit;
class QVBoxLayout;

// The DWG/DXF import dialog and its append variant.
class HxSkUIDwgImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwgImportParameters(HxSkDwgImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();
  bool getUseAdvancedTess() const;
  double getFacetRes() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dwg")); }
  void multhrChanged(int state);
  void facetResChanged(int state);
  void brepAsBrepChanged(int state);
  void showAdvancedDialog() override;

protected:
  void createControls();
  void addTooltips();
  QLayout* buildCommonGroup();
  QLayout* buildObjectsGroup();

  HxSkDwgImportParams* m_params = nullptr;
  FlagOptions<HxSkDwgImportParams> m_flags;
  unsigned m_flag = 0;
  bool m_rememberedAdvancedTess = false;
  QCheckBox* m_objectNaming = nullptr;
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_frozenLayers = nullptr;
  QCheckBox* m_dwgMultithreading = nullptr;
  QCheckBox* m_advancedTess = nullptr;
  QCheckBox* m_brepAsBrep = nullptr;
  QCheckBox* m_indexedToRgb = nullptr;
  QLabel* m_threadsLabel = nullptr;
  QSpinBox* m_threads = nullptr;
  QLabel* m_facetLabel = nullptr;
  QLineEdit* m_facet = nullptr;
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIDwgAppendParameters : public HxSkUIDwgImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwgAppendParameters(HxSkDwgImportParams& params, bool pxm, bool fullLayout, QWidget* parent = nullptr);
};
