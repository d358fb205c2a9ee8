#pragma once

#include "view/draggers/HxSkUIAxisControl.h"
#include "view/draggers/HxSkUISelectDragger.h"

#include "ge/HxGeVector3d.h"
#include "lumiste/HxSkCollidedPair.h"
#include "lumiste/HxSkCollidedResult.h"
#include "lumiste/HxSkSelectionOptions.h"

#include <utility>
#include <vector>

// The interactive collision tool: side A is selected as with the selection dragger, Enter
// copies it into a collide model and makes the sources see-through, each move of the copies
// tests them against the model side A came from and highlights what they touch, and a second
// Enter hands the pairs on. Escape undoes all of it.
class HxSkUICollideDragger : public HxSkUISelectDragger
{
  Q_OBJECT

public:
  static constexpr double kSourceTransparency = 0.75;

  HxSkUICollideDragger(HxSkGsDeviceId& device, HxSkModelId& mainModel, HxSkModelId& draggersModel, HxSkUIBaseView* view,
                       QWidget* parent = nullptr);
  ~HxSkUICollideDragger() override;

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned processEnter() override;
  unsigned processEscape() override;
  bool canFinish() override { return true; }
  // Step 0 selects side A; step 1 points at the gizmo's arrows; a press on one starts
  // step 2, in which each move drags the copies along that arrow.
  unsigned nextpoint(int x, int y) override;
  unsigned drag(int x, int y) override;
  unsigned nextpointup(int x, int y) override;
  unsigned notifyAboutViewChange(int kind) override;
  unsigned processMouseRightBtn(int x, int y) override;
  // Only picks that hold a shell shown with its faces reach side A.
  void merge(HxSkSelectionSetPtr& picked) override;

  // One move step: the copies go by the world vector and are tested again.
  unsigned moveSideA(const HxGeVector3d& step);
  // Whether a touched item of side B is highlighted: not a light, not a source of side A.
  bool needHighlight(const HxSkSelectionItem& item) const;

  // While the model is written or exported, side A's sources take back their own styles and
  // transparencies (true), and the tool's see-through look returns afterwards (false).
  void showSourcesAsTheyAre(bool own);

  // Whether the entity, or a sub-entity inside it, holds a shell shown with its faces.
  bool hasShell(const HxSkEntityId& entity) const;
  void setVisualStylesToEntity(const HxSkEntityId& entity, const HxSkVisualStyleId& style);

  int collideState() const { return m_collideState; }
  // The level of the items that a test reports: 0 entity, 1 nested entity, 2 geometry.
  int resultLevel() const { return m_resultOptions.getLevel(); }
  QAction* resultLevelAction(int level) const;
  const std::vector<HxSkCollidedPair>& results() const { return m_results; }
  const HxSkModelId& collideModel() const { return m_collideModelId; }
  const HxSkUIAxisControl& axisControl() const { return m_axisControl; }

signals:
  // The last test's two sides, item by item in step.
  void onDraggerCollideSg(const HxSkCollidedResultPtr& sideA, const HxSkCollidedResultPtr& sideB);
  void clearCollisionResultsSg();

public slots:
  void setResultEntitySelectLevel();
  void setResultNestedEntitySelectLevel();
  void setResultGeometrySelectLevel();

private:
  void readResultOptions();
  void prepareXRayStyle();
  void buildCollideMenu();
  void chooseResultLevel(QAction* chosen, int level);
  void copyIntoCollideModel(const HxSkSelectionItem& item, const HxSkEntityId& geometryHolder);
  bool appendHeldCopy(const HxSkGeometryDataId& source, const HxSkEntityId& geometryHolder,
                      const HxGeMatrix3d& placement);
  void makeSourceTransparent(const HxSkGeometryDataId& geometry);
  void tellNothingToMove();
  // The view's status-bar prompt for the step the tool waits at.
  void prompt(const QString& text);
  void dropCopies();
  void highlightResults(bool on);
  // The box of side A's entities; empty when they have none.
  HxGeExtents3d sideAExtents() const;
  static bool isInViewport(const HxSkGsView& view, const HxGePoint3d& point);

  int m_collideState = 0;
  HxSkModelId m_collideModelId;
  HxSkSelectionSetPtr m_sideACopies;
  // The result whose items are highlighted: side B's of the last test.
  HxSkCollidedResultPtr m_highlightedResult;
  // The sources of side A keep their selection highlight until the copies first move.
  bool m_bSourceHighlighted = true;
  HxSkSelectionOptions m_resultOptions;
  QAction* m_entityResultAction = nullptr;
  QAction* m_nestedEntityResultAction = nullptr;
  QAction* m_geometryResultAction = nullptr;
  // Source entities drawn see-through, each with the visual style of its own it had.
  std::vector<std::pair<HxSkEntityId, HxSkVisualStyleId>> m_xrayEntities;
  // Source geometries made see-through, each with the transparency it had before.
  std::vector<std::pair<HxSkGeometryDataId, double>> m_transparentGeometries;
  std::vector<HxSkCollidedPair> m_results;
  HxSkCollidedResultPtr m_resultA;
  HxSkCollidedResultPtr m_resultB;
  HxSkVisualStyleId m_xrayStyleId;
};
