/*
 * Shows and edits the mesh kernel's deviation and segment counts. The setters and showParams move
 * values into the edits, while applyParams and getParamsFromDialog read the typed text back. The
 * members hold what was last set through a setter, not what is being typed. On applyParams, values
 * that differ from the parameter object go into both it and the settings, and empty edits are
 * skipped.
 */
#include "params/import/HxSkUIIfcMKParameters.h"

#include "lumiste/params/HxSkIfcImportParams.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {
// The keys appended to this prefix, "deviation", "minpercircle" and "maxpercircle", have the same
// names the IFC dialog reads when it loads.
const QString kPrefix = QStringLiteral("settings/import_params/ifc/");
}

HxSkUIIfcMKParameters::HxSkUIIfcMKParameters(QWidget* parent) : HxSkUIIfcParameters(parent)
{
  auto* grid = new QGridLayout(this);
  grid->setAlignment(Qt::AlignTop);
  m_deviationEdit = addRow(*grid, 0, tr("Deviation:"));
  m_max = addRow(*grid, 1, tr("Max per circle:"));
  m_min = addRow(*grid, 2, tr("Min per circle:"));
  m_deviationEdit->setValidator(new QDoubleValidator(0.0, 1000.0, 6, m_deviationEdit));
  // The upper bound is the largest uint16_t, the type the counts are cast to when read back.
  m_max->setValidator(new QIntValidator(1, 65535, m_max));
  m_min->setValidator(new QIntValidator(1, 65535, m_min));
  // The labels say no unit: it stands beside the deviation, and the tips say what each
  // value does.
  grid->addWidget(new QLabel(tr("mm"), this), 0, 2);
  m_deviationEdit->setToolTip(tr("The largest distance, in millimetres, between a curved surface and the flat "
                                 "faces that draw it; smaller is finer and slower"));
  m_max->setToolTip(tr("The most segments a full circle is drawn with, however large"));
  m_min->setToolTip(tr("The fewest segments a full circle is drawn with, however small"));
  // Puts the members' defaults into the edits: 0.5, 8 and 128 until showParams replaces them.
  setDeviation(m_deviation);
  setMinPerCircle(m_minPerCircle);
  setMaxPerCircle(m_maxPerCircle);
}

QLineEdit* HxSkUIIfcMKParameters::addRow(QGridLayout& grid, int row, const QString& label)
{
  auto* edit = new QLineEdit(this);
  edit->setFixedWidth(kEditWidth);
  edit->setObjectName(QStringLiteral("IfcDeviationLineEdit"));
  grid.addWidget(new QLabel(label, this), row, 0);
  grid.addWidget(edit, row, 1);
  return edit;
}

void HxSkUIIfcMKParameters::setDeviation(double value)
{
  m_deviation = value;
  // Shows six significant digits while the member keeps the full value: 0.12345678 appears as
  // 0.123457.
  m_deviationEdit->setText(QString::number(value, 'g', 6));
}

void HxSkUIIfcMKParameters::setMinPerCircle(uint16_t value)
{
  m_minPerCircle = value;
  m_min->setText(QString::number(value));
}

void HxSkUIIfcMKParameters::setMaxPerCircle(uint16_t value)
{
  m_maxPerCircle = value;
  m_max->setText(QString::number(value));
}

void HxSkUIIfcMKParameters::storeCount(const QLineEdit* edit, uint16_t held,
                                       void (HxSkIfcImportParams::*set)(const uint16_t&), HxSkIfcImportParams& params,
                                       QSettings& settings, const QString& key)
{
  if (edit->text().isEmpty())
    return;
  const auto count = uint16_t(edit->text().toUInt());
  // With 8 held, a typed "12" is set and stored, while "8" changes nothing and writes no key.
  if (count == held)
    return;
  (params.*set)(count);
  settings.setValue(kPrefix + key, unsigned(count));
}

void HxSkUIIfcMKParameters::showParams(const HxSkIfcImportParams& params)
{
  setDeviation(params.getDeviation());
  setMinPerCircle(params.getMinPerCircle());
  setMaxPerCircle(params.getMaxPerCircle());
}

void HxSkUIIfcMKParameters::getParamsFromDialog(HxSkIfcImportParams* params)
{
  // What is typed reaches the coming import; an empty edit leaves its value.
  if (!m_deviationEdit->text().isEmpty())
    params->setDeviation(m_deviationEdit->text().toDouble());
  if (!m_min->text().isEmpty())
    params->setMinPerCircle(uint16_t(m_min->text().toUInt()));
  if (!m_max->text().isEmpty())
    params->setMaxPerCircle(uint16_t(m_max->text().toUInt()));
}

void HxSkUIIfcMKParameters::applyParams(HxSkIfcImportParams* params, QSettings& settings)
{
  // An emptied edit keeps the value the parameters hold: read as zero it would import with
  // no deviation limit and store that for every later import.
  if (!m_deviationEdit->text().isEmpty()) {
    const double deviation = m_deviationEdit->text().toDouble();
    // Compared with a tolerance, so a rounding difference alone does not write the setting.
    if (std::fabs(params->getDeviation() - deviation) > 1e-10) {
      params->setDeviation(deviation);
      settings.setValue(kPrefix + QLatin1String("deviation"), deviation);
    }
  }
  storeCount(m_min, params->getMinPerCircle(), &HxSkIfcImportParams::setMinPerCircle, *params, settings,
             QStringLiteral("minpercircle"));
  storeCount(m_max, params->getMaxPerCircle(), &HxSkIfcImportParams::setMaxPerCircle, *params, settings,
             QStringLiteral("maxpercircle"));
  // Has to come last. It copies the edits into the parameters without storing them, so run first
  // it would make every comparison above find no difference, and nothing would be saved.
  getParamsFromDialog(params);
}
