#pragma once

#include <QWidget>

class HxSkUIBaseObjectExplorer;
class HxSkUIBaseView;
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
  HxSkUIBaseObjectExplorer* explorer() const;

  // Shows the view's file in the explorer: its source model tree when the import stored one,
  // else the scene database. A null view empties the palette.
  void showView(HxSkUIBaseView* view);
  // The scene database's properties panel: shown beside the scene explorer and kept, not
  // deleted, while a source tree's node panel takes its place.
  void setScenePropertiesPanel(QWidget* panel);

private:
  void showSceneDatabase(HxSkUIBaseView* view);
  void showProperties(QWidget* content);

  QSplitter* m_splitter = nullptr;
  HxSkUIPanelItem* m_explorer = nullptr;
  HxSkUIPanelItem* m_properties = nullptr;
  QWidget* m_sceneProperties = nullptr;
};
