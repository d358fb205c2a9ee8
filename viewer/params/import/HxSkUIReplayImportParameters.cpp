#include "params/import/HxSkUIReplayImportParameters.h"

#include <QPushButton>
#include <QVBoxLayout>

HxSkUIReplayImportParameters::HxSkUIReplayImportParameters(HxSkUIReplayImportParams& params,
                                                           QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(params)
{
  connect(this, &HxSkUIImportParameters::needUpdateDialog, this, &HxSkUIReplayImportParameters::updateParams);
  connect(this, &QDialog::accepted, this, &HxSkUIReplayImportParameters::applyParams);
  connect(resetButton(), &QPushButton::clicked, this, &HxSkUIReplayImportParameters::resetImportParams);
  auto* layout = new QVBoxLayout(this);
  addCommonControls(layout, false, false, false);
  setWindowTitle(tr("Replay import parameters"));
  m_constructed = true;
}
