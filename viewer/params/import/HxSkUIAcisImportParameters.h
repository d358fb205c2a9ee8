/*
 * Pairs a plain parameter record with a dialog that keeps a reference to it. updateParams simply
 * runs setValueFromRegister, and resetImportParams hands the base class the "acis" name.
 */
#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"

// ACIS parameters: triangulated or B-rep import, facet resolution and device rectangle.
class HxSkUIAcisImportParams : public HxSkCustomBaseImportParams
{
public:
  bool m_importBrepAsBrep = false;
  double m_facetRes = 1.0;
  int64_t m_xMin = 0;
  int64_t m_xMax = 0;
  int64_t m_yMax = 0;
  int64_t m_yMin = 0;
};

// The ACIS import dialog.
class HxSkUIAcisImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIAcisImportParameters(HxSkUIAcisImportParams& params, QWidget* parent = nullptr);

  void setValueFromRegister();
  double getFacetRes() const;
  // Reads bit 1 of m_flag, not the radio buttons: a word of 2 or 3 gives true, 1 gives false.
  bool getImportBrepAsBrep() const { return m_flag & 2u; }
  bool getCustomDevState() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("acis")); }
  void acisDeviationType();
  void importType();

private:
  QGroupBox* buildObjectsGroup();
  QGroupBox* buildDeviationGroup();

  // Refers to the caller's object, which must outlive the dialog.
  HxSkUIAcisImportParams& m_params;
  QRadioButton* m_triangulation = nullptr;
  QRadioButton* m_brep = nullptr;
  QLabel* m_facetLabel = nullptr;
  QLineEdit* m_facet = nullptr;
  uint8_t m_flag = 0;
};
