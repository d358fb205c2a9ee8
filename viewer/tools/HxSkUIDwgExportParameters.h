#pragma once

#include "tools/HxSkUIExportParameters.h"

class HxSkDwgExportParams;
class QCheckBox;

// "DWG export parameters": the device to export and whether NURBS curves become splines.
// Reset removes no settings: it shows the active device again and reloads.
class HxSkUIDwgExportParameters : public HxSkUIExportParameters
{
  Q_OBJECT

public:
  HxSkUIDwgExportParameters(const HxSkDatabaseId& database, HxSkDwgExportParams* params, QWidget* parent);

  void setValueFromRegister();
  // Where the viewer keeps "convert NURBS to splines"; the NWD export writes it too.
  static QString convertNurbsKey();

public slots:
  void applyParams();
  void updateParams();
  void resetImportParams();

private:
  HxSkDwgExportParams* m_pParams;
  QComboBox* m_pDevice;
  QMap<QString, HxSkGsDeviceId> m_devices;
  QCheckBox* m_pConvertNurbs;
  HxSkGsDeviceId m_activeDevice;
};
