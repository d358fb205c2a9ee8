#include "app/HxSkUIPalettePanel.h"

#include "app/HxSkUIPanelItem.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "properties/HxSkUIBaseObjectProperties.h"
#include "view/HxSkUIBaseView.h"

#include <QSplitter>
#include <QVBoxLayout>

namespace {

// A choice of the explorer shows its object's page in the panel.
template <class Id>
void forward(HxSkUIBaseObjectExplorer* explorer, void (HxSkUIBaseObjectExplorer::*choice)(Id, BrowserItemType),
             HxSkUIBaseObjectProperties* panel)
{
  QObject::connect(explorer, choice, panel, [panel](Id id, BrowserItemType type) { panel->setHxSkObject(id, type); });
}

void connectSceneChoices(HxSkUIBaseObjectExplorer* scene, HxSkUIBaseObjectProperties* panel)
{
  using E = HxSkUIBaseObjectExplorer;
  forward(scene, &E::dbSg, panel);
  forward(scene, &E::modelSg, panel);
  forward(scene, &E::linetypeSg, panel);
  forward(scene, &E::textStyleSg, panel);
  forward(scene, &E::blockSg, panel);
  forward(scene, &E::layerSg, panel);
  forward(scene, &E::entitySg, panel);
  forward(scene, &E::geomSg, panel);
  forward(scene, &E::deviceSg, panel);
  forward(scene, &E::viewSg, panel);
  forward(scene, &E::materialSg, panel);
  forward(scene, &E::rasterImageSg, panel);
  forward(scene, &E::backgroundSg, panel);
  forward(scene, &E::showSelectedInfo, panel);
  for (auto folder : {&E::modelsFoldSg, &E::materialsFoldSg, &E::linetypesFoldSg, &E::txtStylesFoldSg,
                      &E::imagesFoldSg, &E::blocksFoldSg, &E::layersFoldSg, &E::devicesFoldSg,
                      &E::backgroundsFoldSg})
    forward(scene, folder, panel);
  QObject::connect(scene, &E::subGeomSg, panel, [panel](HxSkGeometryDataId id, BrowserItemType type, quint32 index) {
    panel->setHxSkObject(id, type, index);
  });
}

} // namespace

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
  forward(tree, &HxSkUIBaseObjectExplorer::geomSg, nodePanel);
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
  if (auto* panel = qobject_cast<HxSkUIBaseObjectProperties*>(m_sceneProperties)) {
    connectSceneChoices(scene, panel);
    panel->onDatabaseChanged(view->databaseId(), HxString());
  }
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
