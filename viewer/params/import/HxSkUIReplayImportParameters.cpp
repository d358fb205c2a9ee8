/*
 * Builds a dialog from the common controls alone, and keeps a reference to the caller's
 * parameters, which must therefore outlive it.
 */
#include "params/import/HxSkUIReplayImportParameters.h"

#include <QPushButton>
#include <QVBoxLayout>

HxSkUIReplayImportParameters::HxSkUIReplayImportParameters(HxSkUIReplayImportParams& params,
                                                           QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(params)
{
  auto* layout = new QVBoxLayout(this);
  addCommonControls(layout, false, false, false);
  setWindowTitle(tr("Replay import parameters"));
  finishConstruction();
}
