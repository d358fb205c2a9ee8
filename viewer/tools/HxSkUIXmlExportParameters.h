#pragma once

#include "tools/HxSkUIExportParameters.h"

class HxSkXmlExportParams;
class QCheckBox;

// "XML export parameters": the device, binary (".tgs") or text (".xml") output and composite
// output. The stored flag word holds binary in bit 0 and composite in bit 1.
class HxSkUIXmlExportParameters : public HxSkUIExportParameters
{
  Q_OBJECT

public:
  HxSkUIXmlExportParameters(const HxSkDatabaseId& database, HxSkXmlExportParams* params, QWidget* parent);

  void setValueFromRegister();

public slots:
  void applyParams();
  void updateParams();
  void resetImportParams();
  void onBinaryChanged(int state);

private:
  HxSkXmlExportParams* m_pParams;
  QComboBox* m_pDevice;
  QMap<QString, HxSkGsDeviceId> m_devices;
  unsigned m_flags = 2;
  QCheckBox* m_pBinary;
  QCheckBox* m_pComposite;
};
