// The snap options dialog.
#include "view/draggers/HxSkUISnapOptionsDialog.h"

#include "common/DialogSizing.h"
#include "common/HxSkUIColorComboBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

HxSkUISnapOptionsDialog::HxSkUISnapOptionsDialog(QWidget* parent) : QDialog(parent)
{
  setModal(true);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Snap options"));
  setMinimumWidth(250);
  m_pSizeSlider = new QSlider(Qt::Horizontal);
  m_pSizeSlider->setRange(1, 5);
  m_pSizeSlider->setSingleStep(1);
  m_pSizeSlider->setPageStep(1);
  m_pSizeSlider->setTickInterval(1);
  m_pSizeSlider->setTickPosition(QSlider::TicksBelow);
  m_pSizeEdit = new QLineEdit;
  m_pSizeEdit->setReadOnly(true);
  m_pSizeEdit->setFixedWidth(35);
  m_pSizeEdit->setAlignment(Qt::AlignRight);
  HxSkUISnapOptions options;
  // Starts from the record's defaults, so a key not yet stored shows its default.
  loadSnapOptionsFromRegister(&options);
  m_pColorBox = new HxSkUIColorComboBox(HxSkGsDeviceId(), HxSkColorDef(), true, this);
  m_pColorBox->setStyleSheet(QString());
  readFromParams(options);
  // Connected after the first fill, and a slider emits nothing when its value stays the same, so
  // readFromParams() sets the text itself.
  connect(m_pSizeSlider, &QSlider::valueChanged, this,
          [this](int value) { m_pSizeEdit->setText(QStringLiteral("%1").arg(value)); });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Color:")), 0, 0);
  grid->addWidget(m_pColorBox, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Snap point size:")), 1, 0);
  grid->addWidget(m_pSizeSlider, 1, 1);
  grid->addWidget(m_pSizeEdit, 1, 2);
  grid->addWidget(buttons, 2, 0, 1, 3);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Reset has a role of its own that triggers neither accepted() nor rejected(), so its button is
  // connected directly and the dialog stays open.
  connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &HxSkUISnapOptionsDialog::resetSl);
  // QDialog emits accepted() only for Ok, so Cancel leaves the stored values untouched.
  connect(this, &QDialog::accepted, this, &HxSkUISnapOptionsDialog::onOkSl);
  holdContentSize(*this);
}

void HxSkUISnapOptionsDialog::readFromParams(HxSkUISnapOptions& options)
{
  // A stored size past the slider's range puts it at its nearest end, however large.
  m_pSizeSlider->setValue(int(std::min<std::uint32_t>(options.m_snapSize, std::uint32_t(m_pSizeSlider->maximum()))));
  m_pSizeEdit->setText(QStringLiteral("%1").arg(options.m_snapSize));
  // Unpacks red from the lowest byte: the default 0x4800F0 gives red 240, green 0, blue 72.
  const std::uint32_t c = options.m_snapColor;
  m_pColorBox->setColorToComboBox(HxSkColorDef(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
}

// Changes only the controls; the defaults reach the settings if the user then presses Ok.
void HxSkUISnapOptionsDialog::resetSl()
{
  HxSkUISnapOptions defaults;
  readFromParams(defaults);
}

void HxSkUISnapOptionsDialog::onOkSl()
{
  writeToRegister();
}

// Reads the size from the slider, not the text field, so the stored value is within 1 to 5.
void HxSkUISnapOptionsDialog::writeToRegister()
{
  HxSkUISnapOptions options;
  options.m_snapSize = std::uint32_t(m_pSizeSlider->value());
  options.m_snapColor = m_pColorBox->currentColor().getColor().packed();
  writeSnapOptionsInRegister(&options);
}
