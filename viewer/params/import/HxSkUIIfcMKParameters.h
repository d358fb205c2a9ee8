#pragma once

#include "params/import/HxSkUIIfcParameters.h"

#include <cstdint>

class QGridLayout;
class QLineEdit;

// The mesh kernel's tessellation: deviation and segments per circle.
class HxSkUIIfcMKParameters : public HxSkUIIfcParameters
{
  Q_OBJECT

public:
  explicit HxSkUIIfcMKParameters(QWidget* parent = nullptr);

  void setDeviation(double value);
  double getDeviation() const { return m_deviation; }
  void setMinPerCircle(uint16_t value);
  uint16_t getMinPerCircle() const { return m_minPerCircle; }
  void setMaxPerCircle(uint16_t value);
  uint16_t getMaxPerCircle() const { return m_maxPerCircle; }

public slots:
  // Shows the object's values.
  // The edits into the parameter object.
  void getParamsFromDialog(HxSkIfcImportParams* params) override;
  // The parameter object's values into the edits.
  void showParams(const HxSkIfcImportParams& params);
  // Ok: edits that differ from the object go into it and into the settings.
  void applyParams(HxSkIfcImportParams* params, QSettings& settings) override;

private:
  static constexpr int kEditWidth = 60;
  // A label in column 0 and its edit in column 1.
  QLineEdit* addRow(QGridLayout& grid, int row, const QString& label);
  // A count edit that is not empty and differs from the held count goes into the parameters
  // and under key.
  static void storeCount(const QLineEdit* edit, uint16_t held, void (HxSkIfcImportParams::*set)(const uint16_t&),
                         HxSkIfcImportParams& params, QSettings& settings, const QString& key);

  QLineEdit* m_max = nullptr;
  QLineEdit* m_min = nullptr;
  QLineEdit* m_deviationEdit = nullptr;
  double m_deviation = 0.5;
  uint16_t m_minPerCircle = 8;
  uint16_t m_maxPerCircle = 128;
};
