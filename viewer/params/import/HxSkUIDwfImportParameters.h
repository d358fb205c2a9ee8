/*
 * Declares the DWF dialog and its append variant, which share one caller-owned parameter object
 * and one option word. The getters read the controls, so they can differ from the parameters until
 * applyParams runs. The append class only adjusts the inherited layout in its constructor.
 */
#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkDwfImportParams.h"

#include <QCheckBox>

class QVBoxLayout;

// The DWF/DWFX import dialog and its append variant.
class HxSkUIDwfImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwfImportParameters(HxSkDwfImportParams& params, bool pxm, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();

  // What the dialog's boxes and the "Custom" rectangle choice say now.
  bool getObjectNaming() const { return m_objectNaming->isChecked(); }
  bool getStoreSourceObjects() const { return m_storeSource->isChecked(); }
  bool getClearEmptyOpjects() const { return m_clearEmpty->isChecked(); }
  bool getConvertIndexedToRGB() const { return m_indexedToRgb->isChecked(); }
  // Tests for the "Custom" button first, because the append dialog has none.
  bool getCustomDevState() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dwf")); }
  // Lends out the two boxes that the constructor hides; they stay members, so applyParams reads
  // them as usual.
  void showAdvancedDialog() override { runAdvancedDialog(m_objectNaming, m_indexedToRgb, true); }

protected:
  void addTooltips();

  // Must outlive the dialog, which writes into it on load and on apply.
  HxSkDwfImportParams* m_params = nullptr;
  FlagOptions<HxSkDwfImportParams> m_flags;
  // Holds bits 0 to 3, 5 and 6; applyParams changes them in place and leaves the others as loaded.
  unsigned m_flag = 0;
  QCheckBox* m_objectNaming = nullptr;
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_indexedToRgb = nullptr;
  QVBoxLayout* m_optionsLayout = nullptr;
};

class HxSkUIDwfAppendParameters : public HxSkUIDwfImportParameters
{
  Q_OBJECT

public:
  HxSkUIDwfAppendParameters(HxSkDwfImportParams& params, bool pxm, bool keepColorRow, QWidget* parent = nullptr);
};
