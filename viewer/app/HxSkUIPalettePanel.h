#pragma once

#include "explorer/ExplorerTreeState.h"
#include "lumiste/HxSkObjectIds.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <map>

#include <QSet>
#include <QWidget>

class HxSkUIBaseObjectExplorer;
class HxSkUIBaseView;
class HxSkUIObjectNativeProperties;
class HxSkUIPanelItem;
class HxSkUIPXMNodesProperties;
class QSplitter;
class QTabWidget;

// The side palette: the object explorer above the properties area. The properties area is
// a tab widget: the scene panel (or a source tree's node panel) in the tab "Lumiste", the
// native-properties panel in the tab "Native".
class HxSkUIPalettePanel : public QWidget
{
  Q_OBJECT

public:
  explicit HxSkUIPalettePanel(QWidget* parent = nullptr);

  HxSkUIPanelItem* explorerItem() const { return m_explorer; }
  HxSkUIPanelItem* propertiesItem() const { return m_properties; }
  QSplitter* splitter() const { return m_splitter; }
  HxSkUIBaseObjectExplorer* explorer() const;
  QTabWidget* propertiesTabs() const { return m_tabs; }
  HxSkUIObjectNativeProperties* nativeProperties() const { return m_native; }

  // Shows the view's file in the explorer: its source model tree when the import stored one,
  // else the scene database. A null view empties the palette.
  void showView(HxSkUIBaseView* view);
  // The scene database's properties panel: shown beside the scene explorer and kept, not
  // deleted, while a source tree's node panel takes its place. Its source-object signals
  // drive the native panel.
  void setScenePropertiesPanel(QWidget* panel);
  // Wires an explorer to the properties panel shown beside it, to the scene panel (repaints
  // and the collide tool's results) and to the native panel. showView wires every explorer
  // it builds.
  void connectExplorer(HxSkUIBaseObjectExplorer* explorer);
  // Whether isolate and hide last for the session only; handed to every explorer shown.
  void setPerSession(bool perSession);
  // The kind of properties panel (kLumisteAndNative or kPXMNode): a source model tree and its
  // node panel are shown only for kPXMNode. Takes effect with the next showView.
  void setPropertiesType(int type) { m_propertiesType = type; }
  int propertiesType() const { return m_propertiesType; }
  static constexpr int kLumisteAndNative = 0;
  static constexpr int kPXMNode = 1;

private:
  void showSceneDatabase(HxSkUIBaseView* view);
  void followViewInNodePanel(HxSkUIBaseView* view, HxSkUIPXMNodesProperties* nodePanel);
  void showProperties(QWidget* content);
  void connectNativePanel(QWidget* scenePanel);
  // A node of the source tree: the native panel shows its object, and becomes the current
  // tab when nothing of the view's scene draws the node (the file's node excepted).
  void showNodeSource(const HxRxModelTreeBaseNodePtr& node, HxSkUIBaseView* view);
  // The shown explorer's tree is kept for its file while another file is shown, and given
  // back when the file is shown again; a closed file's goes with its views.
  void keepTreeOfShownFile();
  void restoreTreeOf(HxSkUIBaseView* view);

  QSplitter* m_splitter = nullptr;
  HxSkUIPanelItem* m_explorer = nullptr;
  HxSkUIPanelItem* m_properties = nullptr;
  QTabWidget* m_tabs = nullptr;
  HxSkUIObjectNativeProperties* m_native = nullptr;
  QWidget* m_sceneProperties = nullptr;
  bool m_perSession = true;
  int m_propertiesType = kPXMNode;
  // The kind the shown explorer was built for: another kind builds it again.
  int m_shownPropertiesType = kPXMNode;
  std::map<HxSkDatabaseId, ExplorerTreeState> m_keptTrees;
  QSet<QObject*> m_watchedViews;
};
