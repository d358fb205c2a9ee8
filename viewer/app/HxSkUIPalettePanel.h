#pragma once

#include <QWidget>

class HxSkUIPanelItem;
class QSplitter;

// The side palette: the object explorer above the properties area. The explorers and
// property panels fill the two items they hold the places for.
class HxSkUIPalettePanel : public QWidget
{
  Q_OBJECT

public:
  explicit HxSkUIPalettePanel(QWidget* parent = nullptr);

  HxSkUIPanelItem* explorerItem() const { return m_explorer; }
  HxSkUIPanelItem* propertiesItem() const { return m_properties; }
  QSplitter* splitter() const { return m_splitter; }

private:
  QSplitter* m_splitter = nullptr;
  HxSkUIPanelItem* m_explorer = nullptr;
  HxSkUIPanelItem* m_properties = nullptr;
};
