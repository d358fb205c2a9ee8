#include "app/HxSkUIPalettePanel.h"

#include "app/HxSkUIPanelItem.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "view/HxSkUIBaseView.h"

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

HxSkUIBaseObjectExplorer* HxSkUIPalettePanel::explorer() const
{
  return qobject_cast<HxSkUIBaseObjectExplorer*>(m_explorer->content());
}

void HxSkUIPalettePanel::showView(HxSkUIBaseView* view)
{
  HxSkUIBaseObjectExplorer* shown = explorer();
  if (shown && view && shown->databaseId() == view->databaseId() && !shown->isEmpty())
  {
    shown->setActiveView(view);
    return;
  }
  if (shown)
    shown->setEmpty();
  if (!view)
    return;
  auto* tree = new HxSkUIPXMObjectTreeExplorer;
  auto* nodePanel = new HxSkUIPXMNodesProperties;
  nodePanel->setActiveView(view);
  connect(tree, &HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg, nodePanel,
          qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(&HxSkUIPXMNodesProperties::setHxSkObject));
  connect(tree, &HxSkUIBaseObjectExplorer::setEmptySg, nodePanel, &HxSkUIPXMNodesProperties::onSetEmpty);
  m_explorer->setContent(tree);
  showProperties(nodePanel);
  tree->setActiveView(view);
  // Without a stored source tree the scene database itself is shown.
  if (!tree->fill(view->databaseId()))
    showSceneDatabase(view);
}

void HxSkUIPalettePanel::showSceneDatabase(HxSkUIBaseView* view)
{
  auto* scene = new HxSkUILumisteObjectExplorer;
  m_explorer->setContent(scene);
  showProperties(m_sceneProperties ? m_sceneProperties : new QWidget);
  scene->setActiveView(view);
  scene->fill(view->databaseId());
}

void HxSkUIPalettePanel::setScenePropertiesPanel(QWidget* panel)
{
  m_sceneProperties = panel;
  panel->setParent(this);
  panel->hide();
}

void HxSkUIPalettePanel::showProperties(QWidget* content)
{
  if (m_sceneProperties && m_properties->content() == m_sceneProperties)
  {
    m_properties->releaseContent();
    m_sceneProperties->setParent(this);
    m_sceneProperties->hide();
  }
  m_properties->setContent(content);
  content->show();
}
