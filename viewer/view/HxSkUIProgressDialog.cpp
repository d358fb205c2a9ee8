#include "view/HxSkUIProgressDialog.h"

#include "view/HxSkUIMovableTitle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

HxSkUIProgressDialog::HxSkUIProgressDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
  auto* strip = new HxSkUIMovableTitle(title, this, true);
  m_text = new QLabel(this);
  m_bar = new QProgressBar(this);
  m_bar->setMinimumWidth(320);
  m_cancel = new QPushButton(tr("Cancel"), this);
  connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
  m_showTimer = new QTimer(this);
  m_showTimer->setSingleShot(true);
  connect(m_showTimer, &QTimer::timeout, this, &QWidget::show);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_cancel);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(15, 10, 15, 15);
  body->addWidget(m_text);
  body->addWidget(m_bar);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(strip);
  layout->addLayout(body);
  setModal(false);
  // Its buttons are clicked, or Escape pressed, and nothing else: the dialog shows while the
  // user may still be typing, and an Enter or a space meant for the dialog before it would
  // end the work with nothing to show for it.
  for (QPushButton* button : findChildren<QPushButton*>()) {
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
  }
}

void HxSkUIProgressDialog::setText(const QString& text)
{
  m_text->setText(text);
}

void HxSkUIProgressDialog::setRange(int minimum, int maximum)
{
  m_bar->setRange(minimum, maximum);
}

void HxSkUIProgressDialog::setValue(int value)
{
  m_bar->setValue(value);
}

void HxSkUIProgressDialog::showAfter(int milliseconds)
{
  m_showTimer->start(milliseconds);
}
