#pragma once

#include "tools/HxSkUICollisionOptions.h"
#include "tools/HxSkUIPaletteFrame.h"

#include "ge/HxGeExtents3d.h"
#include "lumiste/HxSkAnimation.h"
#include "lumiste/HxSkCollidedPair.h"
#include "lumiste/HxSkSelectionSet.h"

#include <functional>
#include <map>
#include <vector>

class HxSkUIBaseView;
class HxSkUISelectionTree;
struct HxSkUITreeSelectionData;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSplitter;
class QTableWidget;
class QTableWidgetItem;
class QVBoxLayout;

// The collision panel: options, a run of one model against itself or of two selections,
// and the found pairs in a table; a double-click isolates a pair in the view.
class HxSkUICollisionDetectionResults : public HxSkUIPaletteFrame
{
  Q_OBJECT

public:
  HxSkUICollisionDetectionResults(HxSkUIBaseView* view, QWidget* parent);
  ~HxSkUICollisionDetectionResults() override;

  void initDialog() override;
  QString getCaption() override { return tr("Collisions"); }

  void showCollisionResults(const std::vector<HxSkCollidedPair>& pairs, unsigned long elapsed);
  // All with all on the listed model at the index; true when results were shown.
  bool collideAll(int modelIndex, int levelIndex, bool intersectionOnly);
  // Side A against side B; a failed run is reported and shows no rows. True on success.
  bool collideSelected(const HxSkSelectionSet& sideA, const HxSkSelectionSet& sideB);
  // Every record of side A against every record of side B, as "Collide selection" runs them,
  // in one run: the pairs all the collisions found are shown, with a word on those that
  // failed; only a run whose every collision failed shows no rows. True when rows were shown.
  bool collideRecords(const std::vector<HxSkUITreeSelectionData>& sideA,
                      const std::vector<HxSkUITreeSelectionData>& sideB);
  HxSkUISelectionTree* sideTree(bool sideA) const { return sideA ? m_pSideA : m_pSideB; }
  // The entities of a model that have shell geometry, at the panel's level.
  HxSkSelectionSetPtr getEntitiesFromModel(const HxSkModelId& model) const;
  // A plain entity with a shell goes in; an insert gives the collidable entities of its block.
  static void addEntityToSelectionSet(const HxSkEntityId& entity, HxSkSelectionSet& set);
  // Whether the entity has a shell or B-rep that shows more than its vertices, directly or in
  // one of its sub-entities.
  static bool hasShell(const HxSkEntityId& entity);
  // The same test for a sub-entity, given as its geometry.
  static bool hasShell(const HxSkGeometryDataId& subEntity);
  static HxSkSelectionOptions::Level getLevelFromInt(int index, bool* ok = nullptr);
  void clearCollisionResults() { m_results.clear(); }

  QTableWidget* table() const { return m_pTable; }
  QGroupBox* resultsGroup() const { return m_pResultsGroup; }
  QComboBox* levelBox() const { return m_options.m_pLevel; }
  bool isIsolated() const { return m_bIsolated; }

  // X-Ray isolation: the entities' own visual styles are kept aside while a pair is shown in
  // the side styles over the X-Ray view style, and given back with the normal view.
  void collectDefaultVisualStylesForEntities(const HxSkDatabaseId& database);
  void storeVisualStylesFromEntity(const HxSkEntityId& entity);
  void clearEntitiesWithDefaultVisualStyles();
  void setDefaultVisualStylesToOwners();
  void setVisualStylesToEntity(const HxSkEntityId& entity, const HxSkVisualStyleId& style);
  void resetVisualStylesInEntity(const HxSkEntityId& entity);
  HxGeExtents3d getEntityExtents(const HxSkEntityId& entity) const;
  static HxGeExtents3d getMaxExtents(const HxGeExtents3d& first, const HxGeExtents3d& second);
  // The line that reports a refused or failed run (empty when the last run went well).
  QString status() const;

signals:
  void killMeSg();
  // The collision level changed: both side trees rebuild themselves.
  void onLevelChangeSg();

public:
  // Texts of the results: an entity's name ("NoName" when it has none or is neither a
  // plain entity nor an insert), a geometry's type name, and the tool tips of a pair.
  QString getEntityName(const HxSkEntityId& entity) const;
  QString getGeometryName(const HxSkGeometryDataId& geometry) const;
  QString createToolTip(const HxSkEntityId& first, const HxSkEntityId& second) const;
  QString createToolTip(const HxSkEntityId& first, const HxSkEntityId& second, const HxSkGeometryDataId& firstGeometry,
                        const HxSkGeometryDataId& secondGeometry) const;
  // The path of a selection item: its entities, then its geometries, joined by "/".
  QString createItemPath(const HxSkSelectionItem& item) const;
  QString createToolTip(const HxSkSelectionItem& first, const HxSkSelectionItem& second) const;

public slots:
  void onItemDoubleClicked(QTableWidgetItem* item);
  // A second click on the same name within 800 ms opens it for renaming.
  void onItemClicked(QTableWidgetItem* item);
  void unisolateAllSl();
  void removeSelectedCollisionsSl();
  void closeCollisionResultsSl();
  void onOpacityChanged(int value);
  // "Collide all with all": the chosen model with itself at the chosen level.
  void collideAllSg();
  // "Collide selection": every side A record against every side B record, in one run.
  void collideSelected();
  void itemSelectionChangedSl();
  void collisionLevelChanged(int index);

private:
  QGroupBox* buildGeneralGroup();
  QGroupBox* buildAllWithAllGroup();
  QGroupBox* buildResultsGroup();
  QGroupBox* buildSelectionGroup();
  // The options of a run, or false (reported) for a tolerance that is not a number.
  bool runOptions(HxSkCollisionOptions& options);
  void bringResultsIntoView();
  void report(const QString& text);
  // What a run asked of the view: how many collisions, and how many of them failed.
  struct RunOutcome
  {
    int calls = 0;
    int failed = 0;
  };
  // Times a run that fills the pairs, then shows them, or reports that it failed.
  bool runAndShow(const std::function<RunOutcome(std::vector<HxSkCollidedPair>&)>& run);
  // An entity's name, then "/" and the geometry's text (a sub-entity by its name).
  QString sideText(const HxSkEntityId& entity, const HxSkGeometryDataId& geometry) const;
  // Finds or makes the X-Ray and side styles of the view's database and sets their options.
  void prepareVisualStyles();
  QSlider* opacitySlider(const QString& key, bool sideA);
  void saveCamera();
  // Whether the database of the panel's model holds stored model trees.
  bool holdsModelTrees() const;

  HxSkUIBaseView* m_pView;
  HxSkModelId m_modelId;
  std::vector<HxSkModelId> m_models;
  HxSkUICollisionOptions m_options;
  QVBoxLayout* m_pMainLayout;
  QSplitter* m_pSplitter;
  QComboBox* m_pModelBox = nullptr;
  QGroupBox* m_pResultsGroup = nullptr;
  QPushButton* m_pReturnButton = nullptr;
  QPushButton* m_pCloseButton = nullptr;
  QTableWidget* m_pTable = nullptr;
  QLabel* m_pStatus = nullptr;
  std::vector<HxSkCollidedPair> m_results;
  QPushButton* m_pCollideSelection = nullptr;
  HxSkUISelectionTree* m_pSideA = nullptr;
  HxSkUISelectionTree* m_pSideB = nullptr;
  bool m_bIsolated = false;
  QSlider* m_pOpacityA = nullptr;
  QSlider* m_pOpacityB = nullptr;
  HxSkCamera m_savedCamera;
  bool m_bCameraSaved = false;
  int m_savedRenderMode = 4;
  HxSkEntityId m_sideAEntity;
  HxSkEntityId m_sideBEntity;
  HxGePoint3d m_savedDraggerCenter;
  bool m_bStylesCollected = false;
  bool m_bStylesCleared = false;
  std::map<HxSkEntityId, HxSkVisualStyleId> m_defaultVisualStyles;
  HxSkVisualStyleId m_xRayStyle;
  HxSkVisualStyleId m_sideAStyle;
  HxSkVisualStyleId m_sideBStyle;
};
