#pragma once

#include "tools/HxSkUIExportParameters.h"

class HxSkDwgExportParams;

// "NWD export parameters": the device to export. NURBS curves always become splines, and the
// choice is stored where the DWG dialog reads it.
class HxSkUINwdExportParameters : public HxSkUIExportParameters
{
  Q_OBJECT

public:
  HxSkUINwdExportParameters(const HxSkDatabaseId& database, HxSkDwgExportParams* params, QWidget* parent);

  void setValueFromRegister();

public slots:
  void applyParams();
  void updateParams();
  void resetImportParams();

private:
  HxSkDwgExportParams* m_pParams;
  QComboBox* m_pDevice;
  QMap<QString, HxSkGsDeviceId> m_devices;
  HxSkGsDeviceId m_activeDevice;
};
