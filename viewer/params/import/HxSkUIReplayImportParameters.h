#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "lumiste/params/HxSkCustomBaseImportParams.h"

// Replay files have no options of their own yet: the parameter type adds nothing and the
// dialog shows only the common rows and stores nothing.
class HxSkUIReplayImportParams : public HxSkCustomBaseImportParams
{
};

class HxSkUIReplayImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  HxSkUIReplayImportParameters(HxSkUIReplayImportParams& params, QWidget* parent = nullptr);

  void setValueFromRegister() {}

public slots:
  void applyParams() override {}
  void updateParams() override {}
  void resetImportParams() override { resetParams(QStringLiteral("replay")); }

private:
  HxSkUIReplayImportParams& m_params;
};
