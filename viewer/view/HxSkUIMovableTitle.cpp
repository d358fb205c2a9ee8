#include "view/HxSkUIMovableTitle.h"

#include "common/ImageManager.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

HxSkUIMovableTitle::HxSkUIMovableTitle(const QString& title, QWidget* parent, bool withCloseButton)
  : QWidget(parent), m_parent(parent)
{
  if (parent)
    build(title, withCloseButton);
}

void HxSkUIMovableTitle::build(const QString& title, bool withCloseButton)
{
  setFixedHeight(kHeight);
  m_parent->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  m_parent->setStyleSheet(QStringLiteral("QDialog { border: 1px solid; } "));
  auto* layout = new QHBoxLayout;
  layout->setContentsMargins(15, 0, 15, 0);

  auto* icon = new QLabel(this);
  const qreal ratio = qApp->devicePixelRatio();
  QPixmap logo = ImageManager::getImage(ImageManager::LogoWhite, QSize(-1, -1));
  logo.setDevicePixelRatio(ratio);
  const int side = qRound(kIconSize * ratio);
  icon->setPixmap(logo.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  auto* label = new QLabel(title, this);
  label->setObjectName(QStringLiteral("MovableTitleLabel"));
  layout->addWidget(icon, 0);
  layout->addWidget(label, 1);

  if (withCloseButton) {
    auto* close = new QPushButton(this);
    close->setObjectName(QStringLiteral("MovableTitleCloseButton"));
    close->setIcon(QIcon(ImageManager::getImage(ImageManager::CloseWhite, QSize(-1, -1))));
    close->setIconSize(QSize(kIconSize, kIconSize));
    close->setFixedSize(25, 25);
    if (auto* dialog = qobject_cast<QDialog*>(m_parent))
      connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    layout->addWidget(close, 0);
  }
  setLayout(layout);
  setObjectName(QStringLiteral("MovableTitleWidget"));
  // The white logo, title and close image need the dark strip of the viewer's titles.
  setAttribute(Qt::WA_StyledBackground);
  setStyleSheet(QStringLiteral("#MovableTitleWidget { background-color: #363b63; } "
                               "#MovableTitleLabel { color: white; } "
                               "#MovableTitleCloseButton { border: none; }"));
}

void HxSkUIMovableTitle::mousePressEvent(QMouseEvent* event)
{
  if (event->button() == Qt::LeftButton && m_parent)
    m_dragOffset = event->globalPos() - m_parent->frameGeometry().topLeft();
  event->accept();
}

void HxSkUIMovableTitle::mouseMoveEvent(QMouseEvent* event)
{
  if (event->buttons() == Qt::LeftButton && m_parent)
    m_parent->move(event->globalPos() - m_dragOffset);
  event->accept();
}
