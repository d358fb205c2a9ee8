#pragma once

#include "params/import/ImportSettings.h"

#include <QString>

class HxSkRcsImportParams;
class QCheckBox;
class QComboBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The options the RCS and the text point-cloud dialogs share: point size, import as an
// RCS point cloud, spatial tree, selectability, kept under one settings group and the
// selectability under one option-set suffix.
struct PointCloudOptions
{
  // The controls both dialogs show.
  struct Controls
  {
    QComboBox* pointSize;
    QCheckBox* importAsRcs;
    QCheckBox* spatialTree;
    QLabel* selectabilityLabel;
    QComboBox* selectability;
  };
  const char* group;    // "rcs" or "upc"
  QString suffix;       // "Rcs" or "upc"
  HxSkRcsImportParams* params;
  Controls controls;
  QCheckBox* dontShow;

  // Makes the controls as children of owner and lays them out in layout.
  static Controls addControls(QWidget* owner, QVBoxLayout* layout);
  static QStringList selectabilityItems();
  // Reads the stored values into the controls and the parameter object, with what a
  // default-constructed object of the dialog's format holds where nothing is stored;
  // returns the word.
  uint8_t load(const HxSkRcsImportParams& defaults) const;
  // Writes what changed; returns the updated flag word.
  uint8_t apply(uint8_t flag, uint32_t color) const;
  void updateEnabling(int importAsRcsState) const;
  // Default colour read and copied into the parameter object.
  uint32_t loadColor(uint32_t defaultColor) const;
};
