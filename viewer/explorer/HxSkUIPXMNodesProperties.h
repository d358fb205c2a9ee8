#pragma once

#include "explorer/BrowserItemType.h"
#include "lumiste/HxSkObjectIds.h"
#include "properties/HxSkUIBaseObjectProperties.h"
#include "pxm/HxRxModelTreeBaseNode.h"

#include <QMap>
#include <vector>

class HxGeMatrix3d;
class HxSkEntity;
class HxSkPXMTreeNode;
class HxSkUIBaseView;
class HxSkUINonCOMPropertyControl;
class QTreeWidget;
class QTreeWidgetItem;

// The properties of one node of the source model: its property sets as sections of a tree,
// the scene properties of the entity that draws it, and for the file node the load times.
class HxSkUIPXMNodesProperties : public HxSkUIBaseObjectProperties
{
  Q_OBJECT

public:
  explicit HxSkUIPXMNodesProperties(QWidget* parent = nullptr);
  ~HxSkUIPXMNodesProperties() override;

  const HxRxModelTreeBaseNodePtr& node() const { return m_node; }
  // A fill replaces the tree: the old one goes with its controls and the panel is hidden at
  // 1 x 1, its size kept in `size`, until actionsAfterFilling lays the new tree out and shows
  // the panel at that size again.
  bool actionsBeforeFilling(QSize& size) override;
  void actionsAfterFilling(QSize size) override;
  // Whether the panel shows.
  bool isActive() const override;
  // Refills the held node's page unless a frame is shown in its place.
  void initialize() override;

  void setHxSkObject(const HxRxModelTreeBaseNodePtr& node, BrowserItemType type) override;
  void setHxSkObject(HxSkGeometryDataId geometry, BrowserItemType type) override;
  // A bold, expanded child of the parent named so, for sections below a row.
  QTreeWidgetItem* createSectionItem(QTreeWidgetItem* parent, const QString& name) const;

public slots:
  void onSetEmpty() override;
  // Once the collision results close, the panel shows only the "File" section.
  void onClearCollisionResultsSl() override;
  // Fills the file page again when it is shown: the view learns the file's times after the
  // page was first filled.
  void refreshFileInfoSl();
  // Shows the sixteen entries of the matrix that the sending button carries, in a dialog.
  void showMatrix();

private:
  void fillProperties(const HxRxModelTreeBaseNodePtr& node);
  void fillEntityNodeProperties(const HxSkPXMTreeNode& node);
  void addEntityRows(const HxSkEntityId& id, QTreeWidgetItem* section);
  void addInsertRows(const HxSkEntityId& id, QTreeWidgetItem* section);
  void addLineWeightRow(const HxSkEntityId& id, const HxSkEntity& entity, QTreeWidgetItem* section);
  void placeRow(QTreeWidgetItem* section, HxSkUINonCOMPropertyControl* row);
  void addFileInfo();
  void newTree();
  void layOutTree();
  QTreeWidgetItem* sectionItem(const QString& name);
  void deleteControls();

  HxRxModelTreeBaseNodePtr m_node;
  QMap<QString, QTreeWidgetItem*> m_sections;
};
