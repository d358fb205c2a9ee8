#pragma once

#include "params/import/HxSkUIImportParameters.h"
#include "params/import/PointCloudOptions.h"

#include <QVector>

class HxSkPointCloudImportParams;
class QTableWidget;
class QVBoxLayout;

// The import dialog of text point clouds. For PTS files it shows the point-cloud
// options; for XYZ files also a preview of the file's first lines, the field separator,
// skipped lines, the decimal character and the role of each column.
class HxSkUIPointCloudImportParameters : public HxSkUIImportParameters
{
  Q_OBJECT

public:
  // Column roles, as the type choosers list them.
  enum Role { Number = 0, X, Y, Z, Red, Green, Blue };
  // Column states of the preview.
  enum ColumnState { NotNumeric = 0, Numeric = 1, NoRole = 2, RoleAssigned = 3 };

  HxSkUIPointCloudImportParameters(HxSkPointCloudImportParams& params, bool xyz, bool append,
                                   QWidget* parent = nullptr);

  void setValueFromRegister();
  bool getImportAsRcsPointCloud() const;
  bool getUseSpatialTreeForSelection() const;
  int getSkipLinesCnt() const;
  QChar getSeparator() const;
  bool validateSelectedColumns() const;

  QTableWidget* previewTable() const { return m_table; }
  const QVector<int>& columnStates() const { return m_states; }
  QString titleSuffix() const { return m_titleSuffix; }

public slots:
  void applyParams() override;
  void updateParams() override { setValueFromRegister(); }
  void resetImportParams() override { resetParams(QStringLiteral("upc")); }
  void onImportAsRcsPointCloudChanged(int state) { options().updateEnabling(state); }
  void findBestSeparator();
  void fillTable();
  void columnTypeChanged(int index);
  void separatorChanged();
  void skipLinesChanged(int lines);

private:
  struct ColumnFlags
  {
    bool numeric = true;
    bool integer = true;
    bool byte = true;
  };

  PointCloudOptions options() const;
  void buildXyzLayout(QVBoxLayout* optionsLayout, bool append);
  void setupTable(int columns, int rows, const QVector<ColumnFlags>& flags);
  void setupColumnTypes(int columns, const QVector<ColumnFlags>& flags);
  void assignRolesFromValues(int columns, const QVector<ColumnFlags>& flags);
  void assignRolesFromHeader(const QStringList& names);
  QComboBox* typeChooser(int column) const;
  int recognisedColumns() const;
  void clearPreview();
  void updateOkButton();

  HxSkPointCloudImportParams* m_params = nullptr;
  bool m_xyz = false;
  QVBoxLayout* m_optionsLayout = nullptr;
  PointCloudOptions::Controls m_cloud{};
  QTableWidget* m_table = nullptr;
  QRadioButton* m_whitespace = nullptr;
  QRadioButton* m_comma = nullptr;
  QRadioButton* m_semicolon = nullptr;
  QSpinBox* m_skipLines = nullptr;
  QCheckBox* m_decimalComma = nullptr;
  const int m_previewRows = 20;
  const int m_examinedLines = 200;
  const int m_maxColumns = 7;
  const int m_minColumnWidth = 100;
  unsigned m_columnsInUse = 0;
  QString m_headerLine;
  QVector<int> m_states;
  uint8_t m_flag = 0;
  QString m_titleSuffix;
};
