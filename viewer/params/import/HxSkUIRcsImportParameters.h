/*
 * Declares the RCS import dialog and its append variant, which leave the handling of their options
 * to PointCloudOptions.
 */
#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "params/import/PointCloudOptions.h"

class HxSkRcsImportParams;
class QVBoxLayout;

// The RCS/RCP point-cloud import dialog and its append variant.
class HxSkUIRcsImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIRcsImportParameters(HxSkRcsImportParams& params, bool append, QWidget* parent = nullptr);

  void setValueFromRegister();
  bool getImportAsRcsPointCloud() const;
  bool getUseSpatialTreeForSelection() const;

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("rcs")); }
  void onImportAsRcsPointCloudChanged(int state);

protected:
  PointCloudOptions options() const;

  // Points at the caller's object, which must outlive the dialog.
  HxSkRcsImportParams* m_params = nullptr;
  QVBoxLayout* m_optionsLayout = nullptr;
  // Filled early in the constructor; options() is of use only after that.
  PointCloudOptions::Controls m_cloud{};
  // The flags returned by the last load or apply, from which the next apply starts.
  uint8_t m_flag = 0;
};

class HxSkUIRcsAppendParameters : public HxSkUIRcsImportParameters
{
  Q_OBJECT

public:
  HxSkUIRcsAppendParameters(HxSkRcsImportParams& params, bool unused, QWidget* parent = nullptr);
};
