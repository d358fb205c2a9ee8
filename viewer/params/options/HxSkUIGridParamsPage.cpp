/*
 * Builds the grid settings page and edits a working copy of the grid options. Slots copy the
 * controls into the working copy, okSl validates what the controls show and then commits and
 * signals a real change, and resetSl loads the defaults. Several controls are enabled only when
 * another choice makes them relevant: the cross size, the minor grid settings, and automatic
 * regeneration with its minimum area. When both axis points lie at the origin, the page shows the
 * length the view worked out, without storing it as the user's points.
 */
#include "params/options/HxSkUIGridParamsPage.h"

#include "params/options/ColorButtonStyle.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QColor toQColor(const HxSkColorDef& c)
{
  const HxSkRGBColor rgb = c.getColor();
  return QColor(rgb.red, rgb.green, rgb.blue);
}

// Blocks until the user closes the box, so the caller goes on only after the message has been
// seen.
void warn(const QString& text, const QString& informative)
{
  QMessageBox box(QMessageBox::Warning, QString(), text, QMessageBox::Ok);
  box.setInformativeText(informative);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

// Has no owner yet; the layout it is added to takes it over.
QSpacerItem* expandingSpacer()
{
  return new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace

// The order matters: the controls are filled before they are connected, so the first fill triggers
// no slot. The three update calls then set the enabled states, which no signal has done so far.
HxSkUIGridParamsPage::HxSkUIGridParamsPage(const HxSkUIGridOptions& options, QWidget* parent)
  : QWidget(parent), m_options(options), m_workingOptions(options)
{
  createControls();
  fillControls();
  buildLayout();
  connectControls();
  onOffOptions();
  minorOptOnOffSl();
  cntCheckSl();
  connect(m_autoRegen, &QCheckBox::stateChanged, this, &HxSkUIGridParamsPage::wrAutoRegenSl);
  connect(m_minorGrid, &QCheckBox::stateChanged, this, &HxSkUIGridParamsPage::wrMinorGrid);
  setObjectName(QStringLiteral("HxSkUIGridParamsPage"));
}

// The box clamps to its range and rounds to two decimals, so 1.234 shows as 1.23. The stored point
// keeps its precision until a slot reads the boxes back.
QDoubleSpinBox* HxSkUIGridParamsPage::coordinateBox(double min, double max)
{
  auto* box = new QDoubleSpinBox(this);
  box->setRange(min, max);
  box->setSingleStep(0.1);
  box->setDecimals(2);
  return box;
}

void HxSkUIGridParamsPage::createControls()
{
  m_autoRegen = new QCheckBox(tr("Auto regen"), this);
  m_minAreaLabel = new QLabel(tr("Min area of cell"), this);
  m_minArea = new QDoubleSpinBox(this);
  // Has to be set before the fill: with the default two decimals, an area of 0.0001 would be
  // rounded to 0.
  m_minArea->setDecimals(4);
  m_minArea->setSingleStep(0.0001);
  m_minArea->setPrefix(QStringLiteral("% "));
  for (int i = 0; i < 3; ++i) {
    m_origin[i] = coordinateBox(-9999, 9999);
    // The axis points cannot be negative here, unlike the origin above.
    m_first[i] = coordinateBox(0, 9999);
    m_second[i] = coordinateBox(0, 9999);
  }
  m_quadratic = new QRadioButton(tr("Quadratic"), this);
  m_radial = new QRadioButton(tr("Radial"), this);
  m_lines = new QRadioButton(tr("Lines"), this);
  m_crosses = new QRadioButton(tr("Crosses"), this);
  // Siblings until the layouts move them: groups keep the type and style choices apart.
  auto* types = new QButtonGroup(this);
  types->addButton(m_quadratic);
  types->addButton(m_radial);
  auto* styles = new QButtonGroup(this);
  styles->addButton(m_lines);
  styles->addButton(m_crosses);
  // Keeps QSpinBox's default range of 0 to 99, which fits the int8_t the value is stored in.
  m_crossSize = new QSpinBox(this);
  m_sizeLabel = new QLabel(tr("Size"), this);
  m_firstCount = new QSpinBox(this);
  m_secondCount = new QSpinBox(this);
  // A count outside this range is clamped when the box is filled.
  for (QSpinBox* count : {m_firstCount, m_secondCount})
    count->setRange(-999, 999);
  m_minorGrid = new QCheckBox(tr("Enable minor grid"), this);
  m_xDivLabel = new QLabel(tr("X divide"), this);
  m_xDiv = new QSpinBox(this);
  m_yDivLabel = new QLabel(tr("Y divide"), this);
  m_yDiv = new QSpinBox(this);
  m_majorButton = new QPushButton(tr("Major"), this);
  m_minorButton = new QPushButton(tr("Minor"), this);
}

void HxSkUIGridParamsPage::buildLayout()
{
  // Builds one labelled X, Y, Z line for three existing boxes. The returned row has no parent
  // until the caller adds it to a layout.
  auto pointRow = [this](const QString& label, QDoubleSpinBox* const boxes[3]) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, this));
    row->addItem(expandingSpacer());
    const char* axes[] = {"X", "Y", "Z"};
    for (int i = 0; i < 3; ++i) {
      row->addWidget(new QLabel(QLatin1String(axes[i]), this));
      row->addWidget(boxes[i]);
    }
    return row;
  };
  // Adding a control to a group's layout also makes the group its parent, so the controls created
  // as children of the page move into the group boxes here.
  auto* common = new QGroupBox(tr("Common"), this);
  auto* commonLayout = new QVBoxLayout(common);
  commonLayout->setSpacing(7);
  auto* regenRow = new QHBoxLayout;
  regenRow->addWidget(m_autoRegen);
  regenRow->addItem(expandingSpacer());
  regenRow->addWidget(m_minAreaLabel);
  regenRow->addWidget(m_minArea);
  commonLayout->addLayout(regenRow);
  commonLayout->addLayout(pointRow(tr("Origin"), m_origin));

  auto* type = new QGroupBox(tr("Type"), this);
  auto* typeLayout = new QVBoxLayout(type);
  typeLayout->addWidget(m_quadratic);
  typeLayout->addWidget(m_radial);
  auto* style = new QGroupBox(tr("Style"), this);
  auto* styleLayout = new QVBoxLayout(style);
  styleLayout->addWidget(m_lines);
  auto* crossRow = new QHBoxLayout;
  crossRow->addWidget(m_crosses);
  crossRow->addWidget(m_crossSize);
  crossRow->addWidget(m_sizeLabel);
  styleLayout->addLayout(crossRow);
  auto* typeStyle = new QHBoxLayout;
  typeStyle->addWidget(type);
  typeStyle->addWidget(style);

  auto* step = new QGroupBox(tr("Step"), this);
  auto* stepLayout = new QVBoxLayout(step);
  stepLayout->addLayout(pointRow(tr("First point"), m_first));
  stepLayout->addLayout(pointRow(tr("Second point"), m_second));

  auto* count = new QGroupBox(tr("Count"), this);
  auto* countLayout = new QHBoxLayout(count);
  countLayout->addWidget(new QLabel(tr("First count"), count));
  countLayout->addWidget(m_firstCount);
  countLayout->addWidget(new QLabel(tr("Second count"), count));
  countLayout->addWidget(m_secondCount);

  auto* minor = new QGroupBox(tr("Minor settings"), this);
  auto* minorLayout = new QHBoxLayout(minor);
  minorLayout->addWidget(m_minorGrid);
  minorLayout->addItem(expandingSpacer());
  minorLayout->addWidget(m_xDivLabel);
  minorLayout->addWidget(m_xDiv);
  minorLayout->addWidget(m_yDivLabel);
  minorLayout->addWidget(m_yDiv);

  auto* colors = new QGroupBox(tr("Color of Grid"), this);
  auto* colorLayout = new QHBoxLayout(colors);
  colorLayout->addWidget(m_majorButton);
  colorLayout->addWidget(m_minorButton);

  // Installed last on the page itself; it fixes the order of the groups from top to bottom.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(common);
  layout->addLayout(typeStyle);
  layout->addWidget(step);
  layout->addWidget(count);
  layout->addWidget(minor);
  layout->addWidget(colors);
}

// Leaves out the automatic regeneration and minor grid boxes, which the constructor connects after
// the enabled states are set.
void HxSkUIGridParamsPage::connectControls()
{
  connect(m_minArea, &QDoubleSpinBox::editingFinished, this, &HxSkUIGridParamsPage::minCellAreaSlot);
  for (int i = 0; i < 3; ++i) {
    // editingFinished comes from the user's editing and not from setValue, so filling the origin
    // needs no signal blocker.
    connect(m_origin[i], &QDoubleSpinBox::editingFinished, this, &HxSkUIGridParamsPage::originSl);
    // valueChanged also fires for setValue, which is why fillControls blocks the signals of these
    // six boxes.
    connect(m_first[i], qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HxSkUIGridParamsPage::fPointSl);
    connect(m_second[i], qOverload<double>(&QDoubleSpinBox::valueChanged), this,
            &HxSkUIGridParamsPage::sPointSl);
  }
  // Switching the choice toggles both buttons of a pair, so the slot runs twice. It works out the
  // value from the checked state, so both runs store the same one.
  for (QRadioButton* radio : {m_quadratic, m_radial})
    connect(radio, &QRadioButton::toggled, this, &HxSkUIGridParamsPage::wrTypeSl);
  for (QRadioButton* radio : {m_lines, m_crosses})
    connect(radio, &QRadioButton::toggled, this, &HxSkUIGridParamsPage::wrStyleSl);
  connect(m_crossSize, qOverload<int>(&QSpinBox::valueChanged), this, &HxSkUIGridParamsPage::wrCrossSize);
  // One slot serves both boxes, because whether the grid is unbounded can depend on the two counts
  // together.
  for (QSpinBox* count : {m_firstCount, m_secondCount})
    connect(count, qOverload<int>(&QSpinBox::valueChanged), this, &HxSkUIGridParamsPage::cntCheckSl);
  connect(m_xDiv, qOverload<int>(&QSpinBox::valueChanged), this, &HxSkUIGridParamsPage::wrMinorXDiv);
  connect(m_yDiv, qOverload<int>(&QSpinBox::valueChanged), this, &HxSkUIGridParamsPage::wrMinorYDiv);
  connect(m_majorButton, &QPushButton::clicked, this, &HxSkUIGridParamsPage::majorClrSl);
  connect(m_minorButton, &QPushButton::clicked, this, &HxSkUIGridParamsPage::minorClrSl);
}

void HxSkUIGridParamsPage::fillControls()
{
  const HxSkUIGridOptions& o = m_workingOptions;
  m_autoRegen->setChecked(o.m_autoRegen);
  // This first runs while the four radio buttons are still children of the page. Only their button
  // groups keep the style choice below from clearing the type choice. Within a group, checking one
  // button clears the other.
  m_quadratic->setChecked(o.m_type == 0);
  m_radial->setChecked(o.m_type == 1);
  m_lines->setChecked(o.m_style == 0);
  m_crosses->setChecked(o.m_style == 1);
  m_minorGrid->setChecked(o.m_minorGrid);
  m_crossSize->setValue(o.m_crossSize);
  m_minArea->setValue(o.m_minCellArea);
  m_origin[0]->setValue(o.m_origin.x);
  m_origin[1]->setValue(o.m_origin.y);
  m_origin[2]->setValue(o.m_origin.z);
  // Compared with the origin and not with zero, so a grid moved to (5, 5, 0) with both points
  // there is automatic too.
  const bool automaticAxes = o.m_firstPoint.isEqualTo(o.m_origin) && o.m_secondPoint.isEqualTo(o.m_origin);
  // Filling the boxes must not move the working points: the automatic length is only shown.
  const QSignalBlocker blockers[] = {QSignalBlocker(m_first[0]), QSignalBlocker(m_first[1]),
                                     QSignalBlocker(m_first[2]), QSignalBlocker(m_second[0]),
                                     QSignalBlocker(m_second[1]), QSignalBlocker(m_second[2])};
  // With a length of 10, the first point shows X 10 and the second Y 10, while the working points
  // stay at the origin. Once the user changes a box of the first point, fPointSl stores all three:
  // changing Y to 1 gives (10, 1, 0).
  if (automaticAxes) {
    m_first[0]->setValue(o.m_autoAxisLength);
    m_second[1]->setValue(o.m_autoAxisLength);
  } else {
    // Pairs each point with its row of boxes, in the same order, so that one loop fills both.
    const HxGePoint3d* points[] = {&o.m_firstPoint, &o.m_secondPoint};
    QDoubleSpinBox* const* boxes[] = {m_first, m_second};
    for (int p = 0; p < 2; ++p) {
      boxes[p][0]->setValue(points[p]->x);
      boxes[p][1]->setValue(points[p]->y);
      boxes[p][2]->setValue(points[p]->z);
    }
  }
  m_firstCount->setValue(o.m_firstCount);
  m_secondCount->setValue(o.m_secondCount);
  m_xDiv->setValue(o.m_minorXDiv);
  m_yDiv->setValue(o.m_minorYDiv);
  m_majorButton->setStyleSheet(getButtonStyle(toQColor(o.m_majorColor)));
  m_minorButton->setStyleSheet(getButtonStyle(toQColor(o.m_minorColor)));
}

// Looks at what the controls show, not at the working copy, and stops at the first problem, so the
// user gets one message at a time.
bool HxSkUIGridParamsPage::checkDataForValid() const
{
  const bool radial = m_radial->isChecked();
  const int first = m_firstCount->value();
  const int second = m_secondCount->value();
  // A radial grid may have a first count of 0, which makes it unbounded, but it needs a second
  // count.
  if (radial && second == 0) {
    warn(tr("Second count can't be zero."), tr("Please change second value"));
    return false;
  }
  const HxGePoint3d origin = pointOf(m_origin);
  // A point at the origin would give the axis no length or direction.
  if (radial && (pointOf(m_first).isEqualTo(origin) || pointOf(m_second).isEqualTo(origin))) {
    warn(tr("First and second points can't be equal origin."), tr("Please change values"));
    return false;
  }
  // Tests zero against non-zero. For a quadratic grid (0, 0) and (5, 4) pass, while (0, 4) and (5,
  // 0) are refused. A radial grid with (0, 8) passes, and one with a zero second count was already
  // turned away above.
  if ((m_quadratic->isChecked() && first == 0 && second != 0) || (first != 0 && second == 0)) {
    warn(tr("Both values must be zero or greater than zero."),
         tr("Please check the correctness of the data."));
    return false;
  }
  return true;
}

// Reads three boxes in X, Y, Z order, so the result has the boxes' rounding and limits.
HxGePoint3d HxSkUIGridParamsPage::pointOf(QDoubleSpinBox* const boxes[3])
{
  return HxGePoint3d(boxes[0]->value(), boxes[1]->value(), boxes[2]->value());
}

// The validation runs first, so a message can appear even when nothing was changed. If the data is
// refused or equal to the committed options, no signal goes out and m_options stays as it is.
void HxSkUIGridParamsPage::okSl()
{
  if (!checkDataForValid() || !(m_workingOptions != m_options))
    return;
  m_options = m_workingOptions;
  // The commit comes first, so m_options already holds the new values when receivers run.
  emit okBtnSg();
}

// Changes the working copy and the controls but not m_options, so nothing is committed or
// signalled until okSl. The controls are connected by now, so filling them can run their slots.
void HxSkUIGridParamsPage::resetSl()
{
  m_workingOptions = HxSkUIGridOptions();
  fillControls();
}

// The size only concerns crosses, so it is disabled for lines. Its value is kept and is there
// again when crosses are chosen.
void HxSkUIGridParamsPage::onOffOptions()
{
  const bool crosses = m_crosses->isChecked();
  m_crossSize->setEnabled(crosses);
  m_sizeLabel->setEnabled(crosses);
}

// Turns the divisions and the minor colour button on or off together. Their values are not
// cleared.
void HxSkUIGridParamsPage::minorOptOnOffSl()
{
  const bool on = m_minorGrid->isChecked();
  // The casts give the list a single element type, which the loop over a braced list needs.
  for (QWidget* w : {static_cast<QWidget*>(m_xDivLabel), static_cast<QWidget*>(m_xDiv),
                     static_cast<QWidget*>(m_yDivLabel), static_cast<QWidget*>(m_yDiv),
                     static_cast<QWidget*>(m_minorButton)})
    w->setEnabled(on);
}

// Lets the user choose a colour, starting from the current one, and repaints the button to match.
// Returns whether a colour was chosen.
bool HxSkUIGridParamsPage::pickColor(HxSkColorDef& color, QPushButton* button)
{
  const QColor picked = QColorDialog::getColor(toQColor(color), nullptr, QString());
  // Cancelling the dialog gives an invalid colour; the option and the button then stay as they
  // were.
  if (!picked.isValid())
    return false;
  color = HxSkColorDef(uint8_t(picked.red()), uint8_t(picked.green()), uint8_t(picked.blue()));
  button->setStyleSheet(getButtonStyle(toQColor(color)));
  return true;
}

// The result can be ignored, because pickColor writes to the working copy only when a colour was
// chosen.
void HxSkUIGridParamsPage::majorClrSl()
{
  pickColor(m_workingOptions.m_majorColor, m_majorButton);
}

void HxSkUIGridParamsPage::minorClrSl()
{
  pickColor(m_workingOptions.m_minorColor, m_minorButton);
}

// Stores both counts whichever box changed, then updates the controls that depend on them. A
// quadratic grid is unbounded with counts 0 and 0, a radial one as soon as the first is 0, for
// example 0 and 8.
void HxSkUIGridParamsPage::cntCheckSl()
{
  m_workingOptions.m_firstCount = m_firstCount->value();
  m_workingOptions.m_secondCount = m_secondCount->value();
  // Automatic regeneration and the minimum cell area only matter for an unbounded grid.
  const bool unbounded =
    (m_quadratic->isChecked() && m_workingOptions.m_firstCount == 0 &&
     m_workingOptions.m_secondCount == 0) ||
    (m_radial->isChecked() && m_workingOptions.m_firstCount == 0);
  // Disabling only greys the controls out: m_autoRegen and m_minCellArea keep their values for a
  // bounded grid.
  m_autoRegen->setEnabled(unbounded);
  m_minAreaLabel->setEnabled(unbounded);
  m_minArea->setEnabled(unbounded);
}

// Takes all three coordinates whichever box was edited, so one slot serves the three boxes.
void HxSkUIGridParamsPage::originSl()
{
  m_workingOptions.m_origin = pointOf(m_origin);
}

// Runs on each change of value, so the working point follows while the user types.
void HxSkUIGridParamsPage::fPointSl()
{
  m_workingOptions.m_firstPoint = pointOf(m_first);
}

void HxSkUIGridParamsPage::sPointSl()
{
  m_workingOptions.m_secondPoint = pointOf(m_second);
}

// Runs once the edit is finished, so half-typed areas are not stored.
void HxSkUIGridParamsPage::minCellAreaSlot()
{
  m_workingOptions.m_minCellArea = m_minArea->value();
}

void HxSkUIGridParamsPage::wrAutoRegenSl()
{
  m_workingOptions.m_autoRegen = m_autoRegen->isChecked();
}

// Reads one button only: the two exclude each other, so quadratic being off means radial.
void HxSkUIGridParamsPage::wrTypeSl()
{
  m_workingOptions.m_type = m_quadratic->isChecked() ? 0 : 1;
  onOffOptions();
}

// Also refreshes the cross size controls, which depend on the style just chosen.
void HxSkUIGridParamsPage::wrStyleSl()
{
  m_workingOptions.m_style = m_lines->isChecked() ? 0 : 1;
  onOffOptions();
}

// The narrowing cast holds for the box's 0 to 99; a maximum above 127 would no longer fit.
void HxSkUIGridParamsPage::wrCrossSize()
{
  m_workingOptions.m_crossSize = int8_t(m_crossSize->value());
}

// Stores the switch and then updates the dependent controls, which read the box itself.
void HxSkUIGridParamsPage::wrMinorGrid()
{
  m_workingOptions.m_minorGrid = m_minorGrid->isChecked();
  minorOptOnOffSl();
}

// The division stays in the working copy even when the minor grid is later switched off.
void HxSkUIGridParamsPage::wrMinorXDiv()
{
  m_workingOptions.m_minorXDiv = m_xDiv->value();
}

void HxSkUIGridParamsPage::wrMinorYDiv()
{
  m_workingOptions.m_minorYDiv = m_yDiv->value();
}
