/*
 * Lets the user choose between B-rep and triangulated import, a facet resolution and a device size
 * taken from the application or typed in. The constructor builds the widgets, then
 * setValueFromRegister() fills them and the parameter object from the stored settings. The radio
 * button slots keep the enabled states and the size fields in step, and m_flag carries the flag
 * word between loading and applying. applyParams() compares the widgets with the object and writes
 * what differs to both the object and the settings.
 */
#include "params/import/HxSkUIAcisImportParameters.h"

#include "params/import/FacetResRow.h"
#include "params/import/FlagOptions.h"
#include "params/import/ImportSettings.h"

#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const ImportSettings kAcis("acis");
// Bit positions, not masks: B-rep and custom size together make the word 2 + 4 = 6.
constexpr int kDontShowBit = 0;
constexpr int kBrepBit = 1;
constexpr int kCustomRectBit = 2;
} // namespace

HxSkUIAcisImportParameters::HxSkUIAcisImportParameters(HxSkUIAcisImportParams& params, QWidget* parent)
  : HxSkUIImportParameters(parent), m_params(params)
{
  // Must precede the first read of a stored rectangle, since Qt needs the registered stream
  // operators to restore the type.
  DcRect::registerType();
  auto* options = new QVBoxLayout;
  options->addWidget(buildObjectsGroup());
  options->addWidget(buildDeviationGroup());
  // Needs the widgets of both groups, so it has to follow their construction.
  setValueFromRegister();
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(12);
  layout->addLayout(options);
  addCommonControls(layout, false, false, false);
  setWindowTitle(tr("Acis import parameters"));
  finishConstruction();
}

QGroupBox* HxSkUIAcisImportParameters::buildObjectsGroup()
{
  auto* group = new QGroupBox(tr("3D objects"), this);
  auto* row = new QHBoxLayout(group);
  row->setSpacing(12);
  auto* column = new QVBoxLayout;
  m_triangulation = new QRadioButton(tr("Triangulation"), group);
  m_brep = new QRadioButton(tr("Brep"), group);
  column->addWidget(m_triangulation);
  column->addWidget(m_brep);
  row->addLayout(column);
  row->addSpacing(15);
  // Both buttons are connected, so one switch can run importType() twice; it works from the
  // present check state, and the repeat changes nothing.
  for (QRadioButton* radio : {m_triangulation, m_brep})
    connect(radio, &QRadioButton::toggled, this, &HxSkUIAcisImportParameters::importType);
  return group;
}

QGroupBox* HxSkUIAcisImportParameters::buildDeviationGroup()
{
  auto* group = new QGroupBox(tr("Deviation"), this);
  m_facetLabel = new QLabel(tr("Facet res:"), group);
  m_facetLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  m_facet = new QLineEdit(group);
  m_facet->setFixedWidth(70);
  m_facet->setValidator(new QDoubleValidator(0.01, 10, 6, m_facet));
  m_widthLabel = new QLabel(tr("Width:"), group);
  m_heightLabel = new QLabel(tr("Height:"), group);
  m_widthEdit = new QLineEdit(group);
  m_heightEdit = new QLineEdit(group);
  m_fromApplication = new QRadioButton(tr("From application"), group);
  m_custom = new QRadioButton(tr("Custom"), group);
  // One connection is enough for a user's switch: the two buttons exclude each other, so From
  // application toggles whenever Custom does.
  connect(m_fromApplication, &QRadioButton::toggled, this, &HxSkUIAcisImportParameters::acisDeviationType);
  auto* left = new QVBoxLayout;
  auto* facetRow = new QGridLayout;
  facetRow->addWidget(m_facetLabel, 0, 0);
  facetRow->addWidget(m_facet, 0, 1);
  left->addLayout(facetRow);
  left->addWidget(m_fromApplication);
  left->addWidget(m_custom);
  auto* right = new QVBoxLayout;
  for (auto [label, edit] : {std::pair{m_widthLabel, m_widthEdit}, std::pair{m_heightLabel, m_heightEdit}}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edit->setFixedWidth(70);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit, 1);
    right->addLayout(row);
  }
  auto* row = new QHBoxLayout(group);
  row->setSpacing(12);
  row->addLayout(left);
  row->addSpacing(15);
  row->addLayout(right);
  m_deviationGroup = group;
  return group;
}

void HxSkUIAcisImportParameters::setValueFromRegister()
{
  const HxSkUIAcisImportParams defaults;
  m_flag = kAcis.flagWord(0);
  m_dontShow->setChecked(flagBit(m_flag, kDontShowBit));
  const bool brep = flagBit(m_flag, kBrepBit);
  if (m_params.m_importBrepAsBrep != brep)
    m_params.m_importBrepAsBrep = brep;
  (brep ? m_brep : m_triangulation)->setChecked(true);
  const double facet = kAcis.value("facetres", defaults.m_facetRes).toDouble();
  if (FacetResRow::differs(m_params.m_facetRes, facet))
    m_params.m_facetRes = facet;
  m_facet->setText(QStringLiteral("%1").arg(facet));
  loadDefaultColor(m_params, kAcis, defaults.getDefaultColor());
  const DcRect own(int32_t(m_params.m_xMin), int32_t(m_params.m_xMax), int32_t(m_params.m_yMax),
                   int32_t(m_params.m_yMin));
  // Taken before a stored custom rectangle overwrites the object below. Both size pairs must also
  // be set before a radio button is checked, because checking From application runs
  // acisDeviationType() at once.
  m_appWidth = own.width();
  m_appHeight = own.height();
  const DcRect stored = kAcis.rect("dcrect", own);
  m_customWidth = stored.width();
  m_customHeight = stored.height();
  if (flagBit(m_flag, kCustomRectBit)) {
    m_custom->setChecked(true);
    m_params.m_xMin = stored.m_xmin;
    m_params.m_xMax = stored.m_xmax;
    m_params.m_yMax = stored.m_ymax;
    m_params.m_yMin = stored.m_ymin;
  } else {
    m_fromApplication->setChecked(true);
  }
  // Called explicitly because checking Custom while neither button was checked does not toggle
  // From application, and acisDeviationType() would not run.
  importType();
  acisDeviationType();
}

void HxSkUIAcisImportParameters::importType()
{
  // This button belongs to the second group, which is built after the radio buttons that trigger
  // this slot.
  if (!m_custom)
    return;
  const bool brep = m_brep->isChecked();
  setFlagBit(m_flag, kBrepBit, brep);
  m_custom->setEnabled(!brep);
  m_fromApplication->setEnabled(!brep);
  const bool edits = !brep && m_custom->isChecked();
  m_widthEdit->setEnabled(edits);
  m_heightEdit->setEnabled(edits);
}

// Replaces the text of both fields with the size pair of the chosen source, so a typed size lasts
// only until the next switch. The fields open for editing only with Custom and Triangulation
// together.
void HxSkUIAcisImportParameters::acisDeviationType()
{
  const bool custom = m_custom->isChecked();
  m_widthEdit->setText(QString::number(custom ? m_customWidth : m_appWidth));
  m_heightEdit->setText(QString::number(custom ? m_customHeight : m_appHeight));
  const bool editable = custom && m_triangulation->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(m_widthLabel), static_cast<QWidget*>(m_heightLabel),
                     static_cast<QWidget*>(m_widthEdit), static_cast<QWidget*>(m_heightEdit)})
    w->setEnabled(editable);
}

double HxSkUIAcisImportParameters::getFacetRes() const
{
  return m_facet->text().toDouble();
}

bool HxSkUIAcisImportParameters::getCustomDevState() const
{
  return m_custom->isChecked();
}

void HxSkUIAcisImportParameters::applyParams()
{
  // followBit() takes an unsigned, so the narrower m_flag is copied out here and cast back below.
  unsigned word = m_flag;
  bool changed = followBit(word, kDontShowBit, getDontShowCheckState());
  // Bit 1 follows the radio buttons as they move (importType); Ok hands it over.
  if (m_params.m_importBrepAsBrep != getImportBrepAsBrep()) {
    m_params.m_importBrepAsBrep = getImportBrepAsBrep();
    changed = true;
  }
  // The |= operator always evaluates its right side; a short-circuiting || would leave the bit
  // untouched once changed is true.
  changed |= followBit(word, kCustomRectBit, getCustomDevState());
  m_flag = uint8_t(word);
  if (changed)
    kAcis.setFlagWord(m_flag);
  if (FacetResRow::differs(m_params.m_facetRes, getFacetRes())) {
    m_params.m_facetRes = getFacetRes();
    kAcis.setValue("facetres", m_params.m_facetRes);
  }
  applyDefaultColor(m_params, kAcis);
  // Rebuilt from the two sizes with its origin at zero: 1024 and 768 give X 0 to 1024 and Y 0 to
  // 768. A dialog loaded with From application and left so shows the object's own size, so a
  // rectangle that already starts at zero compares equal and nothing is stored.
  const DcRect rect(0, m_widthEdit->text().toInt(), m_heightEdit->text().toInt(), 0);
  const DcRect own(int32_t(m_params.m_xMin), int32_t(m_params.m_xMax), int32_t(m_params.m_yMax),
                   int32_t(m_params.m_yMin));
  if (!(own == rect)) {
    m_params.m_xMin = rect.m_xmin;
    m_params.m_xMax = rect.m_xmax;
    m_params.m_yMax = rect.m_ymax;
    m_params.m_yMin = rect.m_ymin;
    kAcis.setRect("dcrect", rect);
  }
  setTransform(&m_params);
}
