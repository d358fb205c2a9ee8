#pragma once

#include "params/import/FacetResRow.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkMCADImportParams.h"

#include <memory>

class DcRectFields;

// The mechanical-CAD import dialog (STEP, IGES, Parasolid, JT, ...). Its device rectangle
// is the one the PRC dialog stores.
class HxSkUIMCADImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIMCADImportParameters(HxSkMCADImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

  // What the controls hold: the facet field's text as a number (0 when it is none).
  double getBrepFacetRes() const { return m_facet->value(); }
  bool getImportBrepAsBrep() const { return m_facet->brepAsBrep->isChecked(); }

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dtk")); }
  void brepAsBrepChanged(int state) { m_facet->enableFacet(state); }
  bool getNeedCollectPXMProperties() const { return m_pxmCache && m_pxmCache->isChecked(); }

private:
  HxSkMCADImportParams* m_params = nullptr;
  unsigned m_flag = 0;
  std::unique_ptr<FacetResRow> m_facet;
  QCheckBox* m_pxmCache = nullptr;
  DcRectFields* m_rect = nullptr;
};
