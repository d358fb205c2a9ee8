/*
 * Fills the palette for one view at a time and wires the signals between its explorer, its
 * properties page and the native panel. showView keeps the explorer when only the view changes;
 * otherwise it saves the old tree's state, builds a new explorer and properties page, wires them,
 * fills them and gives back any state saved for that file. A source tree that cannot be filled
 * gives way to the scene explorer. Tab 0 holds the changing page and tab 1 the native panel, and
 * code throughout relies on these indexes. The scene properties panel is reused, while other pages
 * are deleted when replaced.
 */
#include "app/HxSkUIPalettePanel.h"

#include "app/HxSkUIPanelItem.h"
#include "controls/HxSkUIObjectNativeProperties.h"
#include "explorer/HxSkUILumisteObjectExplorer.h"
#include "explorer/HxSkUIPXMNodesProperties.h"
#include "explorer/HxSkUIPXMObjectTreeExplorer.h"
#include "lumiste/HxSkDatabase.h"
#include "lumiste/HxSkPXMTreeNode.h"
#include "properties/HxSkUILumisteObjectProperties.h"
#include "view/HxSkUIBaseView.h"

#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A choice of the explorer shows its object's page in the panel.
template <class Id>
void forward(HxSkUIBaseObjectExplorer* explorer, void (HxSkUIBaseObjectExplorer::*choice)(Id, BrowserItemType),
             HxSkUIBaseObjectProperties* panel)
{
  // Id is deduced from the signal, so the compiler picks the setHxSkObject overload for that kind
  // of object. With the panel as context object, Qt drops the connection when either the explorer
  // or the panel is destroyed.
  QObject::connect(explorer, choice, panel, [panel](Id id, BrowserItemType type) { panel->setHxSkObject(id, type); });
}

// The panel needs a setHxSkObject overload for the id type of each signal listed here; a signal
// with an unsupported id type fails to compile.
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
  forward(scene, &E::rasterImgSg, panel);
  forward(scene, &E::backgroundSg, panel);
  forward(scene, &E::showSelectedInfo, panel);
  forward(scene, &E::showEntityInfo, panel);
  for (auto folder : {&E::modelsFoldSg, &E::materialsFoldSg, &E::linetypesFoldSg, &E::txtStylesFoldSg, &E::imagesFoldSg,
                      &E::blocksFoldSg, &E::layersFoldSg, &E::devicesFoldSg, &E::backgroundsFoldSg})
    forward(scene, folder, panel);
  // This signal carries a third argument, the index of the part within the geometry, so it does
  // not fit the two-argument forward().
  QObject::connect(scene, &E::subGeomSg, panel, [panel](HxSkGeometryDataId id, BrowserItemType type, quint32 index) {
    panel->setHxSkObject(id, type, index);
  });
}

} // namespace

// Builds the fixed frame: the item added to the splitter first is the upper one. An empty widget
// takes tab 0 at first, so that the native panel has index 1 from the start and showProperties has
// a page to replace.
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

  m_tabs = new QTabWidget;
  m_tabs->setObjectName(QStringLiteral("PropertiesTabs"));
  m_native = new HxSkUIObjectNativeProperties;
  m_tabs->addTab(new QWidget, tr("Lumiste"));
  m_tabs->addTab(m_native, tr("Native"));
  m_native->setupTab(1, m_tabs);
  m_native->enableObjectNativePropertiesSl(false);
  // With the bar hidden the user cannot click from tab to tab; the panels' own signals and slots
  // bring a page to the front.
  m_tabs->tabBar()->hide();
  m_properties->setContent(m_tabs);
  connect(m_native, &HxSkUIBaseObjectProperties::externalFrameChangeSg, m_properties, &HxSkUIPanelItem::setTitle);
  connect(m_native, &HxSkUIBaseObjectProperties::restorePaletteStateSg, m_properties,
          &HxSkUIPanelItem::restorePaletteStateSg);
}

// Null while the item still holds the plain placeholder widget it was built with, so callers test
// the result.
HxSkUIBaseObjectExplorer* HxSkUIPalettePanel::explorer() const
{
  return qobject_cast<HxSkUIBaseObjectExplorer*>(m_explorer->content());
}

// Either points the existing explorer at another view of the same file, or rebuilds explorer and
// properties page. A null view also goes through the clearing steps, which saves the tree of the
// file shown before.
void HxSkUIPalettePanel::showView(HxSkUIBaseView* view)
{
  HxSkUIBaseObjectExplorer* shown = explorer();
  m_native->setActiveView(view);
  // The explorer stays only if it shows the same database, is not empty and was built for the
  // panel kind now asked for. Two views of one file thus share a tree with its open branches,
  // while a change from kPXMNode (1) to kLumisteAndNative (0) forces a rebuild even for the same
  // view.
  if (shown && view && shown->databaseId() == view->databaseId() && !shown->isEmpty() &&
      m_shownPropertiesType == m_propertiesType) {
    shown->setActiveView(view);
    if (auto* nodePanel = qobject_cast<HxSkUIPXMNodesProperties*>(m_tabs->widget(0)))
      followViewInNodePanel(view, nodePanel);
    return;
  }
  // Must come before setEmpty(): an emptied explorer is skipped here, and the state of its tree
  // would be lost.
  keepTreeOfShownFile();
  if (shown)
    shown->setEmpty();
  m_native->onSetEmpty();
  m_explorer->setTitle(tr("Explorer"));
  if (!view)
    return;
  // UniqueConnection cannot recognise a repeated lambda, so the set makes sure that each view gets
  // this connection once, however often it is shown.
  if (!m_watchedViews.contains(view)) {
    m_watchedViews.insert(view);
    // Read now and captured by value: when destroyed() is emitted, the view part of the object is
    // already gone and only its address can still be used, as the key in the set.
    const HxSkDatabaseId database = view->databaseId();
    connect(view, &QObject::destroyed, this, [this, database](QObject* gone) {
      m_watchedViews.remove(gone);
      m_keptTrees.erase(database);
    });
  }
  m_native->setDatabase(view->databaseId());
  // Records the kind asked for, not what ends up on screen: a source tree that falls back to the
  // scene explorer still counts as kPXMNode, so the next showView for that file does not rebuild
  // it.
  m_shownPropertiesType = m_propertiesType;
  if (m_propertiesType != kPXMNode) {
    showSceneDatabase(view);
    restoreTreeOf(view);
    return;
  }
  // The tree and its node panel are made as a pair, and the panel is wired to the tree before the
  // tree is filled.
  auto* tree = new HxSkUIPXMObjectTreeExplorer;
  auto* nodePanel = new HxSkUIPXMNodesProperties;
  nodePanel->setObjectName(QStringLiteral("PXMNodeProperties"));
  followViewInNodePanel(view, nodePanel);
  using NodeChosen = void (HxSkUIPXMObjectTreeExplorer::*)(const HxRxModelTreeBaseNodePtr&, BrowserItemType);
  connect(tree, NodeChosen(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg), nodePanel,
          qOverload<const HxRxModelTreeBaseNodePtr&, BrowserItemType>(&HxSkUIPXMNodesProperties::setHxSkObject));
  connect(tree, qOverload<HxSkGeometryDataId>(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg), nodePanel,
          [nodePanel](HxSkGeometryDataId geometry) { nodePanel->setHxSkObject(geometry, kBrowserGeometry); });
  // The native tab shows the source object of the element that holds the geometry.
  connect(tree, qOverload<HxSkGeometryDataId>(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg), m_native,
          &HxSkUIObjectNativeProperties::geomNativeSl);
  // Connected after the node panel's own slot, so it runs once that panel has taken the node, and
  // may then bring the native tab to the front.
  connect(tree, NodeChosen(&HxSkUIPXMObjectTreeExplorer::hierarcyTreeNodeSg), this,
          [this, tree](const HxRxModelTreeBaseNodePtr& node) { showNodeSource(node, tree->getActiveView()); });
  tree->setPerSession(m_perSession);
  // The order matters: connectExplorer looks up the page in tab 0, so showProperties has to put
  // the node panel there first. The wiring precedes setActiveView and fill so that signals sent
  // during those calls have receivers.
  m_explorer->setContent(tree);
  showProperties(nodePanel);
  connectExplorer(tree);
  tree->setActiveView(view);
  // Without a stored source tree the scene database itself is shown; a scene stream says
  // that it holds none, as the tree of the file it was saved from is not written into it.
  m_explorer->setTitle(tr("Explorer"));
  if (!tree->fill(view->databaseId())) {
    if (view->databaseId().openObject()->getFileKind() == HxSkDatabase::kSceneStream)
      m_explorer->setTitle(tr("Explorer: the scene stream holds no source model tree"));
    // Replaces both widgets built above: setContent schedules the unfilled tree for deletion and
    // showProperties deletes the node panel.
    showSceneDatabase(view);
  }
  restoreTreeOf(view);
}

// Stores the state under the database id, overwriting an older one for the same file. An empty
// explorer or a null id stores nothing.
void HxSkUIPalettePanel::keepTreeOfShownFile()
{
  HxSkUIBaseObjectExplorer* shown = explorer();
  if (shown && !shown->isEmpty() && !shown->databaseId().isNull())
    m_keptTrees[shown->databaseId()] = ExplorerTreeState::capture(*shown);
}

// A saved state is used once. If the explorer is missing or empty the state stays in the map for a
// later showView.
void HxSkUIPalettePanel::restoreTreeOf(HxSkUIBaseView* view)
{
  const auto kept = m_keptTrees.find(view->databaseId());
  HxSkUIBaseObjectExplorer* shown = explorer();
  if (kept == m_keptTrees.end() || !shown || shown->isEmpty())
    return;
  // Copied out because erase() destroys the entry that the iterator refers to.
  const ExplorerTreeState state = kept->second;
  m_keptTrees.erase(kept);
  state.restore(*shown);
}

// Runs again each time showView keeps the explorer, so the connection is unique; being queued, the
// refresh waits until control is back in the event loop.
void HxSkUIPalettePanel::followViewInNodePanel(HxSkUIBaseView* view, HxSkUIPXMNodesProperties* nodePanel)
{
  nodePanel->setActiveView(view);
  // The view times the load and its first drawing after the panel has shown the file page.
  connect(view, &HxSkUIBaseView::databaseInfoChangedSg, nodePanel, &HxSkUIPXMNodesProperties::refreshFileInfoSl,
          Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
}

void HxSkUIPalettePanel::showSceneDatabase(HxSkUIBaseView* view)
{
  auto* scene = new HxSkUILumisteObjectExplorer;
  scene->setPerSession(m_perSession);
  m_explorer->setContent(scene);
  // Without a scene panel an empty widget fills the tab, and the cast below then yields null and
  // skips the panel's set-up.
  showProperties(m_sceneProperties ? m_sceneProperties : new QWidget);
  connectExplorer(scene);
  if (auto* panel = qobject_cast<HxSkUIBaseObjectProperties*>(m_sceneProperties)) {
    // The file page reads the panel's view: it must be this one before the page is built.
    panel->setActiveView(view);
    panel->onDatabaseChanged(view->databaseId(), HxString());
    if (auto* scenePanel = qobject_cast<HxSkUILumisteObjectProperties*>(panel))
      connect(view, &HxSkUIBaseView::databaseInfoChangedSg, scenePanel,
              &HxSkUILumisteObjectProperties::refreshFileInfoSl,
              Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
  }
  // The explorer is filled last, when the panel already knows its view and database and the
  // signals are connected.
  scene->setActiveView(view);
  scene->fill(view->databaseId());
}

// Call it only after showProperties, because the receiver is whatever page sits in tab 0 at that
// moment. Qt runs direct slots in the order they were connected, so the connections to that page
// are made before those to the native panel.
void HxSkUIPalettePanel::connectExplorer(HxSkUIBaseObjectExplorer* explorer)
{
  using E = HxSkUIBaseObjectExplorer;
  using P = HxSkUIBaseObjectProperties;
  using N = HxSkUIObjectNativeProperties;
  auto* scene = qobject_cast<HxSkUILumisteObjectExplorer*>(explorer);
  if (auto* panel = qobject_cast<P*>(m_tabs->widget(0))) {
    // A source tree's choices reach its node panel through its node signals; only the scene
    // explorer chooses database objects.
    if (scene)
      connectSceneChoices(scene, panel);
    connect(explorer, &E::dbChangedSg, panel, &P::onDatabaseChanged);
    connect(explorer, &E::activeViewChangeSg, panel, &P::onActiveViewChanged);
    connect(explorer, &E::setEmptySg, panel, &P::onSetEmpty);
    connect(explorer, &E::enableLumistePropertiesTabSg, panel, &P::setTabEnabled);
  }
  // A change of what the view shows is repainted through the scene panel's viewer signal,
  // whichever panel stands beside the explorer.
  if (auto* scenePanel = qobject_cast<HxSkUILumisteObjectProperties*>(m_sceneProperties)) {
    connect(explorer, &E::regenSg, scenePanel, &HxSkUILumisteObjectProperties::updateWidget);
    if (scene) {
      connect(scene, &HxSkUILumisteObjectExplorer::onDraggerCollideSg, scenePanel,
              &HxSkUILumisteObjectProperties::onDraggerCollideSl);
      connect(scene, &HxSkUILumisteObjectExplorer::clearCollisionResultsSg, scenePanel,
              &HxSkUILumisteObjectProperties::onClearCollisionResultsSl);
    }
  }
  // The native panel follows the chosen entity after the scene panel has built its page.
  connect(explorer, &E::entitySg, m_native, qOverload<HxSkEntityId, BrowserItemType>(&N::setHxSkObject));
  connect(explorer, &E::chngeCurHandleSg, m_native, &N::chngeCurHandleSl);
  // Beside the scene explorer its panel's pages tell the native panel the chosen object's
  // source, a geometry's page its entity's: the explorer's own word that a geometry has none,
  // which comes after the page, would clear what the page has just shown.
  if (!scene)
    connect(explorer, &E::enableObjectNativePropertiesSg, m_native, &N::enableObjectNativePropertiesSl);
}

// Remembered for explorers built later and passed on at once to the one now shown.
void HxSkUIPalettePanel::setPerSession(bool perSession)
{
  m_perSession = perSession;
  HxSkUIBaseObjectExplorer* shown = explorer();
  if (shown && shown->getPerSession() != perSession)
    shown->setPerSession(perSession);
}

// The panel must not be null. Set it before the first scene database is shown, since
// showSceneDatabase uses the panel known at that time. It waits hidden as a child of the palette
// until a tab needs it.
void HxSkUIPalettePanel::setScenePropertiesPanel(QWidget* panel)
{
  m_sceneProperties = panel;
  panel->setObjectName(QStringLiteral("ObjectProperties"));
  panel->setParent(this);
  panel->hide();
  connectNativePanel(panel);
}

// A panel of another class is still shown but gets no wiring; one that is only a base properties
// panel gets the tab connections and none of the source-object ones.
void HxSkUIPalettePanel::connectNativePanel(QWidget* scenePanel)
{
  auto* base = qobject_cast<HxSkUIBaseObjectProperties*>(scenePanel);
  if (!base)
    return;
  base->setupTab(0, m_tabs);
  connect(base, &HxSkUIBaseObjectProperties::restorePaletteStateSg, m_properties,
          &HxSkUIPanelItem::restorePaletteStateSg);
  connect(m_native, &HxSkUIObjectNativeProperties::openObjectPropertiesTabSg, base,
          &HxSkUIBaseObjectProperties::onEnableLumistePropertiesTab);
  auto* scene = qobject_cast<HxSkUILumisteObjectProperties*>(scenePanel);
  if (!scene)
    return;
  using P = HxSkUILumisteObjectProperties;
  using N = HxSkUIObjectNativeProperties;
  connect(scene, &P::dbChangedSg, m_native, &N::onDatabaseChanged);
  connect(scene, &P::enableObjectNativePropertiesSg, m_native, &N::enableObjectNativePropertiesSl);
  connect(scene, qOverload<std::uint64_t>(&P::chngeCurHandleSg), m_native,
          [this](std::uint64_t handle) { m_native->chngeCurHandleSl(handle); });
  connect(scene, qOverload<HxSkPXMTreeNodePtr>(&P::chngeCurHandleSg), m_native,
          [this](const HxSkPXMTreeNodePtr& node) { m_native->chngeCurNodeSl(node); });
  connect(scene, &P::geomNativeSg, m_native, &N::geomNativeSl);
  // The tree-node page of the scene panel hands a node that nothing in the view draws over
  // to this panel.
  if (scene->metaObject()->indexOfSignal("setNativePropertiesActiveSg()") >= 0)
    connect(scene, SIGNAL(setNativePropertiesActiveSg()), m_native, SLOT(setActive()));
}

// The native panel receives every node, even a null one; the rest decides whether its tab comes to
// the front. A node with an entity in the active view leaves the current tab alone, and so does a
// native panel without its module.
void HxSkUIPalettePanel::showNodeSource(const HxRxModelTreeBaseNodePtr& node, HxSkUIBaseView* view)
{
  m_native->chngeCurNodeSl(node);
  const auto drawn = std::dynamic_pointer_cast<HxSkPXMTreeNode>(node);
  const bool inScene = drawn && view && !drawn->entityInView(view->getActiveSkViewId()).isNull();
  // The file's own node keeps its page (the load times) in front.
  if (inScene || !node || node->kind() == HxRxModelTreeBaseNode::kDatabase || !m_native->hasModule())
    return;
  m_native->enableObjectNativePropertiesSl(true);
  m_native->setActive();
}

// removeTab only detaches a page, so the old one is handled here: the scene panel goes back to the
// palette, any other is deleted. Inserting at 0 moves the native tab back to index 1.
void HxSkUIPalettePanel::showProperties(QWidget* content)
{
  QWidget* shown = m_tabs->widget(0);
  m_tabs->removeTab(0);
  if (shown == m_sceneProperties) {
    shown->setParent(this);
    shown->hide();
  } else
    delete shown;
  m_tabs->insertTab(0, content, tr("Lumiste"));
  m_tabs->setCurrentIndex(0);
  // Needed when the scene panel replaces itself: it was hidden a few lines above and would
  // otherwise stay hidden in its tab.
  content->show();
}
