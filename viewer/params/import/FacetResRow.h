/*
 * Bundles a check box, a caption and a number field, and converts the facet resolution between the
 * field's text and a double. The constructor creates the widgets under the given parent, row()
 * places them in a layout, and enableFacet() follows the check state.
 */
#pragma once

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

// "Import Brep as Brep" with its facet resolution, enabled while B-reps stay B-reps.
struct FacetResRow
{
  QCheckBox* brepAsBrep;
  QLabel* label;
  QLineEdit* field;

  explicit FacetResRow(QWidget* parent)
      : brepAsBrep(new QCheckBox(QObject::tr("Import Brep as Brep"), parent)),
        label(new QLabel(QObject::tr("Facet res:"), parent)),
        field(new QLineEdit(parent))
  {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFixedWidth(70);
    // Restricts what a user types; text set by show() is not held to this range.
    field->setValidator(new QDoubleValidator(0.01, 10, 6, field));
    brepAsBrep->setToolTip(QObject::tr("Keeps each body as B-rep data, a solid that keeps its facet resolution, "
                                       "instead of turning it into a plain shell of triangles"));
    const QString facet = QObject::tr("How finely the curved faces of B-reps are cut into triangles: a smaller value "
                                      "gives smoother surfaces and more triangles");
    label->setToolTip(facet);
    field->setToolTip(facet);
  }

  // Makes a new layout without a parent on each call, so the caller must add it to one.
  QHBoxLayout* row() const
  {
    auto* layout = new QHBoxLayout;
    layout->addWidget(brepAsBrep);
    layout->addWidget(label);
    layout->addWidget(field);
    return layout;
  }

  void enableFacet(int state) const
  {
    label->setEnabled(state == Qt::Checked);
    field->setEnabled(state == Qt::Checked);
  }

  double value() const { return field->text().toDouble(); }
  void show(double value) const { field->setText(QString::number(value, 'g', 6)); }
  // The tolerance absorbs the rounding of show() for values below 1: 0.123456789 is shown as
  // 0.123457, which is off by about 2e-7 and so counts as unchanged.
  static bool differs(double a, double b) { return std::fabs(a - b) > 1e-6; }
};
