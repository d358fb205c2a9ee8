#pragma once

#include <QSettings>
#include <QWidget>

class HxSkIfcImportParams;

// A modeler's page of the IFC import dialog. Only the mesh kernel has parameters; the
// solid kernel and ACIS pages are empty.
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
