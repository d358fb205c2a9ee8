/*
 * Stacks a title label above one exchangeable widget, which takes all the remaining height.
 */
#include "app/HxSkUIPanelItem.h"

#include <QLabel>
#include <QVBoxLayout>

HxSkUIPanelItem::HxSkUIPanelItem(const QString& title, QWidget* parent) : QWidget(parent)
{
  m_layout = new QVBoxLayout(this);
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->setSpacing(0);
  m_title = new QLabel(title, this);
  m_title->setObjectName(QStringLiteral("PanelItemTitle"));
  m_title->setStyleSheet(QStringLiteral("background-color: #363b63; color: white; padding: 4px;"));
  m_layout->addWidget(m_title);
  // A placeholder, so that content() is not null before the first real widget arrives.
  setContent(new QWidget(this));
}

// Pass a non-null widget other than the current one. The old one is deleted later, from the event
// loop, so a handler of it that is still running can finish.
void HxSkUIPanelItem::setContent(QWidget* content)
{
  if (m_content) {
    m_layout->removeWidget(m_content);
    m_content->deleteLater();
  }
  m_content = content;
  content->setParent(this);
  m_layout->addWidget(content, 1);
}

// The widget keeps this item as its parent until the caller gives it another.
QWidget* HxSkUIPanelItem::releaseContent()
{
  QWidget* content = m_content;
  if (content)
    m_layout->removeWidget(content);
  m_content = nullptr;
  return content;
}

QString HxSkUIPanelItem::title() const
{
  return m_title->text();
}

void HxSkUIPanelItem::setTitle(const QString& title)
{
  m_title->setText(title);
}
