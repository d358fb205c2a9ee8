#include "params/import/HxSkUIPointCloudImportParameters.h"

#include "common/StringConversion.h"
#include "lumiste/params/HxSkPointCloudImportParams.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

const QStringList kRoles{"Number", "X", "Y", "Z", "Red", "Green", "Blue"};

QStringList splitLine(const QString& line, QChar separator)
{
  return line.simplified().split(separator, Qt::SkipEmptyParts);
}

} // namespace

HxSkUIPointCloudImportParameters::HxSkUIPointCloudImportParameters(HxSkPointCloudImportParams& params,
                                                                   bool xyz, bool append, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(&params), m_xyz(xyz)
{
  m_optionsLayout = new QVBoxLayout;
  m_cloud = PointCloudOptions::addControls(this, m_optionsLayout);
  // The base's selectability row is the shared one.
  m_selectabilityLabel = m_cloud.selectabilityLabel;
  m_selectability = m_cloud.selectability;
  connect(m_cloud.importAsRcs, &QCheckBox::stateChanged, this,
          &HxSkUIPointCloudImportParameters::onImportAsRcsPointCloudChanged);
  setValueFromRegister();
  // The mark is carried in bit 0 but this dialog never offers it.
  m_dontShow->hide();
  if (xyz) {
    buildXyzLayout(m_optionsLayout, append);
  } else {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_optionsLayout);
    addCommonControls(layout, false, append, false);
    m_dontShow->hide();
    setWindowTitle(tr("PTS import parameters"));
  }
  finishConstruction();
}

PointCloudOptions HxSkUIPointCloudImportParameters::options() const
{
  return {"upc", QStringLiteral("upc"), m_params, m_cloud, m_dontShow};
}

void HxSkUIPointCloudImportParameters::buildXyzLayout(QVBoxLayout* optionsLayout, bool append)
{
  m_table = new QTableWidget(this);
  m_table->setSelectionMode(QAbstractItemView::NoSelection);
  m_table->verticalHeader()->hide();
  auto* right = new QVBoxLayout;
  right->addLayout(optionsLayout);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(m_colorLabel);
  colorRow->addStretch();
  colorRow->addWidget(m_colorButton);
  right->addLayout(colorRow);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  right->addWidget(line);
  auto* separators = new QGroupBox(tr("Separator"), this);
  auto* separatorColumn = new QVBoxLayout(separators);
  m_whitespace = new QRadioButton(tr("Whitespace( )"), separators);
  m_comma = new QRadioButton(tr("Comma(,)"), separators);
  m_semicolon = new QRadioButton(tr("Semicolon(;)"), separators);
  m_whitespace->setChecked(true);
  for (QRadioButton* radio : {m_whitespace, m_comma, m_semicolon}) {
    separatorColumn->addWidget(radio);
    connect(radio, &QRadioButton::clicked, this, &HxSkUIPointCloudImportParameters::separatorChanged);
  }
  right->addWidget(separators);
  m_skipLines = new QSpinBox(this);
  m_skipLines->setMinimum(0);
  right->addLayout(labelledRow(new QLabel(tr("Skip lines:"), this), m_skipLines));
  m_decimalComma = new QCheckBox(tr("Use comma as decimal character"), this);
  right->addWidget(m_decimalComma);
  right->addStretch();
  connect(m_decimalComma, &QCheckBox::clicked, this, &HxSkUIPointCloudImportParameters::separatorChanged);
  connect(m_skipLines, qOverload<int>(&QSpinBox::valueChanged), this,
          &HxSkUIPointCloudImportParameters::skipLinesChanged);

  auto* top = new QHBoxLayout;
  top->addWidget(m_table, 1);
  top->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(m_line);
  if (!append)
    layout->addWidget(m_dontShow);
  layout->addWidget(m_buttonBox);
  findBestSeparator();
  setMinimumSize(450, 500);
  resize(m_table->columnCount() * 100 + 230, 500);
  setWindowTitle(tr("XYZ import parameters") + m_titleSuffix);
}

void HxSkUIPointCloudImportParameters::setValueFromRegister()
{
  const HxSkPointCloudImportParams defaults;
  m_flag = options().load(defaults);
  setColor(options().loadColor(defaults.getDefaultColor()));
}

void HxSkUIPointCloudImportParameters::applyParams()
{
  m_flag = options().apply(m_flag, getColor());
  if (!m_table)
    return;
  // Later columns win over earlier ones with the same role.
  int roles[7] = {-1, -1, -1, -1, -1, -1, -1};
  for (int column = 0; column < int(m_columnsInUse); ++column)
    if (QComboBox* chooser = typeChooser(column))
      if (chooser->currentIndex() > Number)
        roles[chooser->currentIndex()] = column;
  m_params->setSeparator(toHxString(QString(getSeparator())));
  m_params->setSkipLinesCount(unsigned(getSkipLinesCnt()));
  if (roles[X] >= 0 && roles[Y] >= 0 && roles[Z] >= 0)
    m_params->setXYZIndexes(roles[X], roles[Y], roles[Z]);
  if (roles[Red] >= 0 && roles[Green] >= 0 && roles[Blue] >= 0)
    m_params->setRGBIndexes(roles[Red], roles[Green], roles[Blue]);
}

bool HxSkUIPointCloudImportParameters::getImportAsRcsPointCloud() const
{
  return m_cloud.importAsRcs->isChecked();
}

bool HxSkUIPointCloudImportParameters::getUseSpatialTreeForSelection() const
{
  return m_cloud.spatialTree->isChecked();
}
int HxSkUIPointCloudImportParameters::getSkipLinesCnt() const { return m_skipLines ? m_skipLines->value() : 0; }

QChar HxSkUIPointCloudImportParameters::getSeparator() const
{
  if (m_comma && m_comma->isChecked())
    return QLatin1Char(',');
  if (m_semicolon && m_semicolon->isChecked())
    return QLatin1Char(';');
  return QLatin1Char(' ');
}

QComboBox* HxSkUIPointCloudImportParameters::typeChooser(int column) const
{
  return m_table ? qobject_cast<QComboBox*>(m_table->cellWidget(0, column)) : nullptr;
}

// ----- preview -----

void HxSkUIPointCloudImportParameters::separatorChanged()
{
  m_headerLine.clear();
  m_states.clear();
  fillTable();
}

void HxSkUIPointCloudImportParameters::skipLinesChanged(int lines)
{
  if (lines >= 0)
    fillTable();
}

void HxSkUIPointCloudImportParameters::clearPreview()
{
  m_table->clear();
  m_table->setRowCount(0);
  m_table->setColumnCount(0);
  m_states.clear();
  m_columnsInUse = 0;
}

void HxSkUIPointCloudImportParameters::fillTable()
{
  if (!m_params || !m_table)
    return;
  const QString path = toQString(m_params->getFilePath());
  if (path.isEmpty())
    return;
  m_table->setEnabled(false);
  m_headerLine.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    clearPreview();
    return;
  }
  QTextStream in(&file);
  for (int skipped = 0; skipped < m_skipLines->value() && !in.atEnd();) {
    const QString line = in.readLine();
    if (line.isEmpty())
      continue;
    if (skipped++ == 0)
      m_headerLine = line;
  }
  if (m_table->columnCount() <= 2) {
    m_table->clear();
    m_table->setColumnCount(0);
    m_columnsInUse = 0;
  }
  m_table->setRowCount(m_previewRows + 1);
  const QLocale locale(m_decimalComma->isChecked() ? QLocale::French : QLocale::English);
  const QChar decimal = m_decimalComma->isChecked() ? QLatin1Char(',') : QLatin1Char('.');
  const QChar separator = getSeparator();
  QVector<ColumnFlags> flags;
  int columns = 0;
  int examined = 0;
  qint64 characters = 0;
  while (examined < m_examinedLines && !in.atEnd()) {
    const QString line = in.readLine();
    if (line.isEmpty() || line.startsWith(QLatin1String("//")))
      continue;
    if (examined < m_previewRows) {
      const QStringList parts = splitLine(line, separator);
      const int count = std::min<int>(parts.size(), m_maxColumns);
      const bool grew = count > columns;
      if (grew) {
        flags.resize(count);
        for (int c = columns; c < count; ++c)
          flags[c] = ColumnFlags();
        if (m_table->columnCount() < count)
          m_table->setColumnCount(count);
        columns = count;
      }
      for (int k = 0; k < count; ++k) {
        auto* cell = new QTableWidgetItem(parts[k]);
        cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
        bool ok = false;
        const double value = locale.toDouble(parts[k], &ok);
        if (ok) {
          // A first line of titles does not make its columns non-numeric.
          if (grew || (examined == 1 && !flags[k].numeric))
            flags[k] = ColumnFlags();
          flags[k].integer = flags[k].integer && !parts[k].contains(decimal);
          flags[k].byte = flags[k].byte && flags[k].integer && value >= 0 && value <= 255;
        } else {
          flags[k] = {false, false, false};
          cell->setBackground(QColor(160, 160, 160));
        }
        m_table->setItem(examined + 1, k, cell);
      }
      // A shorter line leaves no cells of an earlier preview beside it.
      for (int k = count; k < m_table->columnCount(); ++k)
        delete m_table->takeItem(examined + 1, k);
    }
    characters += line.size() + 1;
    ++examined;
  }
  file.close();
  m_headerLine = m_headerLine.trimmed();
  while (m_headerLine.startsWith(QLatin1Char('/')))
    m_headerLine.remove(0, 1);
  if (columns == 0 || examined == 0) {
    clearPreview();
    return;
  }
  setupTable(columns, std::min(examined, m_previewRows), flags);
  const qint64 average = characters / examined;
  m_titleSuffix = QStringLiteral(" (approx. number of points = %1)").arg(QFileInfo(path).size() / average);
  setupColumnTypes(columns, flags);
  m_columnsInUse = unsigned(columns);
  updateOkButton();
  m_table->setEnabled(true);
}

void HxSkUIPointCloudImportParameters::setupTable(int columns, int rows, const QVector<ColumnFlags>& flags)
{
  while (m_table->columnCount() > columns)
    m_table->removeColumn(m_table->columnCount() - 1);
  m_states.resize(columns);
  m_table->setRowCount(rows + 1);
  const int width = std::max(m_minColumnWidth, (9 * m_table->width()) / (10 * columns));
  for (int i = 0; i < columns; ++i) {
    if (!typeChooser(i)) {
      auto* chooser = new QComboBox;
      chooser->addItems(kRoles);
      chooser->setMaxVisibleItems(m_maxColumns);
      connect(chooser, qOverload<int>(&QComboBox::currentIndexChanged), this,
              &HxSkUIPointCloudImportParameters::columnTypeChanged);
      m_table->setCellWidget(0, i, chooser);
    }
    m_table->setColumnWidth(i, width);
    m_states[i] = flags[i].numeric ? Numeric : NotNumeric;
  }
}

void HxSkUIPointCloudImportParameters::setupColumnTypes(int columns, const QVector<ColumnFlags>& flags)
{
  const QStringList names = splitLine(m_headerLine, getSeparator());
  if (names.size() < columns) {
    m_headerLine.clear();
    assignRolesFromValues(columns, flags);
  } else {
    assignRolesFromHeader(names);
  }
}

void HxSkUIPointCloudImportParameters::assignRolesFromValues(int columns, const QVector<ColumnFlags>& flags)
{
  bool given[7] = {};
  auto firstMissing = [&given](int from, int to) {
    for (int role = from; role <= to; ++role)
      if (!given[role])
        return role;
    return -1;
  };
  for (int j = 0; j < columns; ++j) {
    QComboBox* chooser = typeChooser(j);
    if (columns == 1 || m_states[j] != Numeric) {
      m_states[j] = NoRole;
      continue;
    }
    const QSignalBlocker block(chooser);
    chooser->setCurrentIndex(-1);
    int role = -1;
    const int axis = firstMissing(X, Z);
    if (axis >= 0) {
      // A leading integer point number before the coordinates keeps "Number".
      const bool pointNumber = columns >= 4 && j == 0 && !given[X] && !given[Y] && !given[Z] &&
                               flags[0].integer && !flags[1].integer;
      role = pointNumber ? Number : axis;
    } else {
      const int colour = firstMissing(Red, Blue);
      const int missing = (given[Red] ? 0 : 1) + (given[Green] ? 0 : 1) + (given[Blue] ? 0 : 1);
      const bool noColourYet = missing == 3;
      const bool runOfBytes = j + 2 < columns && flags[j + 1].byte && flags[j + 2].byte;
      if (colour < 0 || !flags[j].byte || columns - j < missing || (noColourYet && !runOfBytes))
        role = Number;
      else
        role = colour;
    }
    chooser->setCurrentIndex(role);
    if (role > Number)
      given[role] = true;
    m_states[j] = chooser->currentIndex() >= 0 ? RoleAssigned : NoRole;
  }
}

void HxSkUIPointCloudImportParameters::assignRolesFromHeader(const QStringList& names)
{
  bool given[7] = {};
  for (int j = 0; j < m_states.size(); ++j) {
    if (m_states[j] != Numeric && m_states[j] != NoRole)
      continue;
    const QString name = names[j].toUpper();
    int role = -1;
    if (!given[X] && name.startsWith('X'))
      role = X;
    else if (!given[Y] && name.startsWith('Y'))
      role = Y;
    else if (!given[Z] && name.startsWith('Z'))
      role = Z;
    else if (!given[Red] && (name == "R" || name.contains("RED")))
      role = Red;
    else if (!given[Green] && (name == "G" || name.contains("GREEN")))
      role = Green;
    else if (!given[Blue] && (name == "B" || name.contains("BLUE")))
      role = Blue;
    else if (name.contains("NUMBER"))
      role = Number;
    if (role < 0)
      continue;
    const QSignalBlocker block(typeChooser(j));
    typeChooser(j)->setCurrentIndex(role);
    given[role] = true;
    m_states[j] = RoleAssigned;
  }
}

void HxSkUIPointCloudImportParameters::columnTypeChanged(int index)
{
  auto* chooser = qobject_cast<QComboBox*>(sender());
  if (m_columnsInUse == 0 || !chooser)
    return;
  int column = -1;
  for (int i = 0; i < int(m_columnsInUse); ++i)
    if (typeChooser(i) == chooser)
      column = i;
  // Choosing X or Red fills the two "Number" columns after it with the rest of the triple.
  if ((index == X || index == Red) && column >= 0 && column + 2 < int(m_columnsInUse)) {
    QComboBox* next = typeChooser(column + 1);
    QComboBox* after = typeChooser(column + 2);
    if (next->currentIndex() == Number && after->currentIndex() == Number) {
      const QSignalBlocker b1(next), b2(after);
      next->setCurrentIndex(index + 1);
      after->setCurrentIndex(index + 2);
    }
  }
  updateOkButton();
}

bool HxSkUIPointCloudImportParameters::validateSelectedColumns() const
{
  for (int i = 0; i < int(m_columnsInUse) && i < m_states.size(); ++i)
    if (m_states[i] != RoleAssigned && typeChooser(i)->currentIndex() != Number)
      return false;
  return true;
}

void HxSkUIPointCloudImportParameters::updateOkButton()
{
  if (QPushButton* ok = m_buttonBox->button(QDialogButtonBox::Ok))
    ok->setEnabled(validateSelectedColumns());
}

int HxSkUIPointCloudImportParameters::recognisedColumns() const
{
  return int(std::count(m_states.begin(), m_states.end(), int(RoleAssigned)));
}

void HxSkUIPointCloudImportParameters::findBestSeparator()
{
  QRadioButton* best = nullptr;
  int bestCount = 0;
  for (QRadioButton* radio : {m_whitespace, m_comma, m_semicolon}) {
    radio->click();
    const int count = recognisedColumns();
    if (count >= 3)
      return;
    if (count > bestCount) {
      best = radio;
      bestCount = count;
    }
  }
  (best ? best : m_whitespace)->click();
}
