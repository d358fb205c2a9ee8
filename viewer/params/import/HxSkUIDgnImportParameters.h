/*
 * Declares the DGN dialog and an append variant that differs only in its constructor. Both share
 * one parameter object, owned by the caller, and one option word that loading fills and applying
 * updates.
 */
#pragma once

#include "params/import/FlagOptions.h"
#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkDgnImportParams.h"

class DcRectFields;
class QVBoxLayout;

// The DGN import dialog and its append variant.
class HxSkUIDgnImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIDgnImportParameters(HxSkDgnImportParams& params, bool pxm, bool append,
                            QWidget* parent = nullptr);

  void setValueFromRegister();

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("dgn")); }

protected:
  // Not owned; it must stay valid as long as the dialog can load or apply.
  HxSkDgnImportParams* m_params = nullptr;
  FlagOptions<HxSkDgnImportParams> m_flags;
  unsigned m_flag = 0;
  QCheckBox* m_objectNaming = nullptr;
  // Exists only without PXM, m_pxmCache only with it; test either before use.
  QCheckBox* m_storeSource = nullptr;
  QCheckBox* m_pxmCache = nullptr;
  QCheckBox* m_clearEmpty = nullptr;
  QCheckBox* m_isolines = nullptr;
  DcRectFields* m_rect = nullptr;
  // Gives the append constructor a place for its transform controls.
  QVBoxLayout* m_mainColumn = nullptr;
};

class HxSkUIDgnAppendParameters : public HxSkUIDgnImportParameters
{
  Q_OBJECT

public:
  HxSkUIDgnAppendParameters(HxSkDgnImportParams& params, bool pxm, bool fullLayout,
                            QWidget* parent = nullptr);
};
