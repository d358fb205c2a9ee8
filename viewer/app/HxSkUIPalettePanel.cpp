#include "app/HxSkUIPalettePanel.h"

#include "app/HxSkUIPanelItem.h"

#include <QSplitter>
#include <QVBoxLayout>

HxSkUIPalettePanel::HxSkUIPalettePanel(QWidget* parent) : QWidget(parent)
{
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(Qt::Vertical, this);
  m_explorer = new HxSkUIPanelItem(tr("Explorer"), m_splitter);
  m_properties = new HxSkUIPanelItem(tr("Properties"), m_splitter);
  m_splitter->addWidget(m_explorer);
  m_splitter->addWidget(m_properties);
  layout->addWidget(m_splitter);
  setObjectName(QStringLiteral("HxSkUIPalettePanel"));
}
