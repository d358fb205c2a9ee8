// HxSkUIBaseObjectProperties: the collision results frame shown in place of the page.
#include "properties/HxSkUIBaseObjectProperties.h"

#include "tools/HxSkUICollisionDetectionResults.h"
#include "view/HxSkUIBaseView.h"

#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

void HxSkUIBaseObjectProperties::showCollisionDetectionResults(bool init)
{
  delete m_externalFrame;
  m_externalFrame = nullptr;
  QSize size(-1, -1);
  actionsBeforeFilling(size);
  // A panel that keeps its page tree hides it under the frame and gets it back on closing.
  if (m_tree)
    m_tree->hide();

  auto* frame = new HxSkUICollisionDetectionResults(getActiveView(), nullptr);
  m_externalFrame = frame;
  // A short properties area scrolls the frame rather than squeezing its groups into each other.
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("CollisionResultsArea"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  // Nor does a wide frame widen the palette: the palette keeps the width the user gave it.
  scroll->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  scroll->setWidget(frame);
  connect(frame, &QObject::destroyed, scroll, &QObject::deleteLater);
  connect(frame, &HxSkUICollisionDetectionResults::killMeSg, this, [this] {
    onClearCollisionResultsSl();
    emit collisionPanelClosedSg();
  });
  if (init)
    frame->initDialog();
  frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  // A panel whose fill step keeps its layout still has one installed.
  delete layout();
  m_layout = new QVBoxLayout;
  m_layout->setContentsMargins(0, 0, 0, 0);
  m_layout->addWidget(scroll);
  setLayout(m_layout);
  restoreSize(size);

  if (m_tabWidget && m_tabWidget->count() > 0) {
    // A frame shown again before the first one closed keeps the states from before the first.
    if (m_savedTabStates.isEmpty())
      for (int i = 0; i < m_tabWidget->count(); ++i)
        m_savedTabStates.append(m_tabWidget->isTabEnabled(i));
    for (int i = 0; i < m_tabWidget->count(); ++i)
      if (i != m_tabIndex)
        m_tabWidget->setTabEnabled(i, false);
  }
  if (m_activeView) {
    m_activeView->setSelectionEnabled(false);
    if (!m_activeView->getActiveSkViewId().isNull())
      m_activeView->resetSelectionDragger(m_activeView->getActiveSkViewId(), true);
  }
  showPageInFront();
  emit externalFrameChangeSg(frame->getCaption());
}

void HxSkUIBaseObjectProperties::showPageInFront()
{
  // The tab that holds the panel, whichever tab the user had in front.
  for (QWidget* page = this; page->parentWidget(); page = page->parentWidget())
    if (auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget()))
      if (const int index = tabs->indexOf(page); index >= 0) {
        tabs->setCurrentIndex(index);
        return;
      }
}

void HxSkUIBaseObjectProperties::showCollisionPairs(const HxSkCollidedResultPtr& sideA,
                                                    const HxSkCollidedResultPtr& sideB)
{
  std::vector<HxSkCollidedPair> pairs;
  if (sideA && sideB)
    for (auto a = sideA->newIterator(), b = sideB->newIterator(); !a.done() && !b.done(); a.step(), b.step())
      pairs.emplace_back(a.item(), b.item(), 0.0);
  showCollisionDetectionResults(true);
  if (auto* frame = qobject_cast<HxSkUICollisionDetectionResults*>(m_externalFrame))
    frame->showCollisionResults(pairs, 0);
}

void HxSkUIBaseObjectProperties::onClearCollisionResultsSl()
{
  if (m_tabWidget)
    for (unsigned i = 0; i < m_savedTabStates.size() && int(i) < m_tabWidget->count(); ++i)
      m_tabWidget->setTabEnabled(int(i), m_savedTabStates[i]);
  m_savedTabStates.clear();
  // The frame may be the sender: it goes once its signal has returned.
  if (m_externalFrame) {
    if (QWidget* area = m_externalFrame->parentWidget() ? m_externalFrame->parentWidget()->parentWidget() : nullptr)
      area->hide();
    m_externalFrame->deleteLater();
  }
  m_externalFrame = nullptr;
  if (m_tree) {
    if (m_layout && m_layout->indexOf(m_tree) < 0)
      m_layout->addWidget(m_tree);
    m_tree->show();
  }
  initialize();
  if (m_activeView)
    m_activeView->setSelectionEnabled(true);
  emit externalFrameChangeSg(tr("Properties"));
  emit restorePaletteStateSg();
}
