#pragma once

#include "params/options/HxSkUIGridOptions.h"

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The "Grid" page of the Options dialog. It checks counts and axis points before it
// commits and explains a refusal in a warning box.
class HxSkUIGridParamsPage : public QWidget
{
  Q_OBJECT

public:
  HxSkUIGridParamsPage(const HxSkUIGridOptions& options, QWidget* parent = nullptr);

  const HxSkUIGridOptions& workingOptions() const { return m_workingOptions; }
  const HxSkUIGridOptions& committedOptions() const { return m_options; }

  void fillControls();
  bool checkDataForValid() const;

signals:
  void okBtnSg();

public slots:
  void okSl();
  void resetSl();
  void onOffOptions();
  void minorOptOnOffSl();
  void majorClrSl();
  void minorClrSl();
  void cntCheckSl();
  void originSl();
  void fPointSl();
  void sPointSl();
  void minCellAreaSlot();
  void wrAutoRegenSl();
  void wrTypeSl();
  void wrStyleSl();
  void wrCrossSize();
  void wrMinorGrid();
  void wrMinorXDiv();
  void wrMinorYDiv();

private:
  void createControls();
  void buildLayout();
  void connectControls();
  QDoubleSpinBox* coordinateBox(double min, double max);
  bool pickColor(HxSkColorDef& color, QPushButton* button);
  static HxGePoint3d pointOf(QDoubleSpinBox* const boxes[3]);

  HxSkUIGridOptions m_options;
  HxSkUIGridOptions m_workingOptions;

  QCheckBox* m_autoRegen = nullptr;
  QLabel* m_minAreaLabel = nullptr;
  QDoubleSpinBox* m_minArea = nullptr;
  QDoubleSpinBox* m_origin[3] = {};
  QRadioButton* m_quadratic = nullptr;
  QRadioButton* m_radial = nullptr;
  QRadioButton* m_lines = nullptr;
  QRadioButton* m_crosses = nullptr;
  QSpinBox* m_crossSize = nullptr;
  QLabel* m_sizeLabel = nullptr;
  QDoubleSpinBox* m_first[3] = {};
  QDoubleSpinBox* m_second[3] = {};
  QSpinBox* m_firstCount = nullptr;
  QSpinBox* m_secondCount = nullptr;
  QCheckBox* m_minorGrid = nullptr;
  QLabel* m_xDivLabel = nullptr;
  QSpinBox* m_xDiv = nullptr;
  QLabel* m_yDivLabel = nullptr;
  QSpinBox* m_yDiv = nullptr;
  QPushButton* m_majorButton = nullptr;
  QPushButton* m_minorButton = nullptr;
};
