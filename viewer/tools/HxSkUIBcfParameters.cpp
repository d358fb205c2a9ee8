// The BCF settings widget.
#include "tools/HxSkUIBcfParameters.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <limits>

namespace {
// The range has to be set before any value: a new spin box stops at 99, and setValue clamps
// silently. A stored width of 100 therefore shows as 320, and updateParams then hands 320 back.
QSpinBox* sizeBox(const char* name, int minimum)
{
  auto* box = new QSpinBox;
  box->setObjectName(QLatin1String(name));
  box->setRange(minimum, std::numeric_limits<int>::max());
  return box;
}
} // namespace

HxSkUIBcfParameters::HxSkUIBcfParameters(HxSkUIBcfParametersData& data)
  : m_data(data), m_pAuthor(new QLineEdit), m_pCreateSnapshots(new QCheckBox),
    m_pWidth(sizeBox("BcfShapshotWidthBox", 320)), m_pHeight(sizeBox("BcfShapshotHeightBox", 240))
{
  m_pAuthor->setObjectName(QStringLiteral("BcfAuthorEdit"));
  m_pCreateSnapshots->setObjectName(QStringLiteral("CreateSnapshotsBox"));
  auto* grid = new QGridLayout(this);
  grid->setAlignment(Qt::AlignTop);
  const std::pair<QString, QWidget*> rows[] = {{tr("Author:"), m_pAuthor},
                                               {tr("Create snapshots"), m_pCreateSnapshots},
                                               {tr("Snapshot width:"), m_pWidth},
                                               {tr("Snapshot height:"), m_pHeight}};
  int row = 0;
  for (const auto& [label, editor] : rows)
  {
    editor->setFixedWidth(240);
    grid->addWidget(new QLabel(label), row, 0);
    grid->addWidget(editor, row++, 1);
  }
  // Runs before the connect, so ticking the box here does not reach enableFields.
  displayValue(m_data);
  connect(m_pCreateSnapshots, &QCheckBox::stateChanged, this, &HxSkUIBcfParameters::enableFields);
  // Emitted by hand to bring the size fields in line at the start. With snapshots off the box
  // never changes state, so no signal of its own would come and the fields would stay enabled.
  emit m_pCreateSnapshots->stateChanged(m_data.m_bCreateSnapshot ? Qt::Checked : Qt::Unchecked);
}

HxSkUIBcfParameters::~HxSkUIBcfParameters()
{
  // A deleted child takes itself off its parent's list, so the QWidget destructor does not delete
  // these again.
  delete m_pAuthor;
  delete m_pCreateSnapshots;
  delete m_pWidth;
  delete m_pHeight;
}

void HxSkUIBcfParameters::displayValue(const HxSkUIBcfParametersData& data)
{
  m_pAuthor->setText(data.m_author);
  m_pCreateSnapshots->setChecked(data.m_bCreateSnapshot);
  m_pWidth->setValue(data.m_snapshotWidth);
  m_pHeight->setValue(data.m_snapshotHeight);
}

// The controls are copied first, since writeInRegister stores the data object and not what the
// controls show.
void HxSkUIBcfParameters::applyParams()
{
  updateParams();
  m_data.writeInRegister();
}

void HxSkUIBcfParameters::updateParams()
{
  m_data.m_author = m_pAuthor->text();
  m_data.m_bCreateSnapshot = m_pCreateSnapshots->isChecked();
  m_data.m_snapshotWidth = m_pWidth->value();
  m_data.m_snapshotHeight = m_pHeight->value();
}

// Changes the caller's data at once, but the stored settings keep their old values until
// applyParams.
void HxSkUIBcfParameters::resetParams()
{
  m_data = HxSkUIBcfParametersData::kDefault;
  displayValue(m_data);
}

void HxSkUIBcfParameters::enableFields(int state)
{
  m_pWidth->setEnabled(state == Qt::Checked);
  m_pHeight->setEnabled(state == Qt::Checked);
}
