#pragma once

#include <QSettings>
#include <QWidget>
#include <cstdint>

class HxSkIfcImportParams;
class QLineEdit;

// A modeler's page of the IFC import dialog. Only the mesh kernel has parameters.
class HxSkUIIfcParameters : public QWidget
{
  Q_OBJECT

public:
  using QWidget::QWidget;

public slots:
  virtual void getParamsFromDialog(HxSkIfcImportParams*) {}
  virtual void applyParams(HxSkIfcImportParams*, QSettings&) {}
};

class HxSkUIIfcBrepParameters : public HxSkUIIfcParameters
{
  Q_OBJECT
public:
  using HxSkUIIfcParameters::HxSkUIIfcParameters;
};

class HxSkUIIfcSpaParameters : public HxSkUIIfcParameters
{
  Q_OBJECT
public:
  using HxSkUIIfcParameters::HxSkUIIfcParameters;
};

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
  void getParamsFromDialog(HxSkIfcImportParams* params) override;
  // Ok: edits that differ from the object go into it and into the settings.
  void applyParams(HxSkIfcImportParams* params, QSettings& settings) override;

private:
  QLineEdit* m_max = nullptr;
  QLineEdit* m_min = nullptr;
  QLineEdit* m_deviationEdit = nullptr;
  double m_deviation = 0.5;
  uint16_t m_minPerCircle = 8;
  uint16_t m_maxPerCircle = 128;
};
