#pragma once

#include "explorer/BrowserItemType.h"
#include "lumiste/HxSkObjectIds.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QMap>
#include <QWidget>
#include <vector>

class HxSkPXMTreeNode;
class HxSkUIBaseView;
class HxSkUINonCOMPropertyControl;
class QTreeWidget;
class QTreeWidgetItem;

// The properties of one node of the source model: its property sets as sections of a tree,
// the scene properties of the entity that draws it, and for the file node the load times.
class HxSkUIPXMNodesProperties : public QWidget
{
  Q_OBJECT

public:
  explicit HxSkUIPXMNodesProperties(QWidget* parent = nullptr);
  ~HxSkUIPXMNodesProperties() override;

  void setActiveView(HxSkUIBaseView* view) { m_pView = view; }
  QTreeWidget* tree() const { return m_pTree; }
  const HxRxModelTreeBaseNodePtr& node() const { return m_node; }
  // Places the control in column 1 under a row named after it, its children below; a
  // control without a name gets no row and its children go under parent.
  void addControlToTree(QTreeWidgetItem* parent, HxSkUINonCOMPropertyControl* control, bool expanded);

public slots:
  void setHxSkObject(const HxRxModelTreeBaseNodePtr& node, BrowserItemType type);
  void setHxSkObject(HxSkGeometryDataId geometry, BrowserItemType type);
  void onSetEmpty();

private:
  void fillProperties(const HxRxModelTreeBaseNodePtr& node);
  void fillEntityNodeProperties(const HxSkPXMTreeNode& node);
  void addFileInfo();
  void newTree();
  QTreeWidgetItem* sectionItem(const QString& name);
  void deleteControls();

  HxSkUIBaseView* m_pView = nullptr;
  QTreeWidget* m_pTree = nullptr;
  HxRxModelTreeBaseNodePtr m_node;
  QMap<QString, QTreeWidgetItem*> m_sections;
  std::vector<HxSkUINonCOMPropertyControl*> m_controls;
};
