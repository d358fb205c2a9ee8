#pragma once

#include "view/draggers/HxSkUIBaseDragger.h"
#include "view/draggers/HxSkUISnapOptions.h"

#include "lumiste/HxSkDCPoint.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkSelectionSet.h"

#include <map>
#include <set>
#include <tuple>
#include <vector>

class HxSkUIBaseView;
class HxSkUIBaseMeasureObject;
class HxSkUIMeasureText;
class HxSkUISnapPoint;

// Orders points by x, then y, then z, exactly.
struct HxSkPointComparator
{
  bool operator()(const HxGePoint3d& a, const HxGePoint3d& b) const
  {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};

// Measures the distance between two snapped points: a marker follows the snap point under
// the cursor, a click fixes the first point, a line and the distance follow to the second,
// and a click there completes the measurement, which stays shown until the dragger goes.
class HxSkUIMeasurementDragger : public HxSkUIBaseDragger
{
public:
  HxSkUIMeasurementDragger(HxSkGsDeviceId device, HxSkModelId draggersModel, const HxSkModelId& mainModel,
                           HxSkUIBaseView* view);
  ~HxSkUIMeasurementDragger() override;

  unsigned start(HxSharedPtr<HxSkDragger> previous, QCursor cursor, HxSkExtendedView* extendedView) override;
  unsigned nextpoint(int x, int y) override;
  unsigned drag(int x, int y) override;
  HxSharedPtr<HxSkDragger> finish(unsigned& flags) override;
  bool canFinish() override { return true; }
  unsigned notifyAboutViewChange(int flags) override;

  // Reloads the size and colour; a new colour recolours every measurement.
  void applyParams();
  void ignoreSnapMode(HxSkGeometryData::SnapMode mode, bool ignore);
  bool isSnapModeIgnored(HxSkGeometryData::SnapMode mode) const;

  HxSkUISnapPoint* getFirstSnap() const;
  HxSkUISnapPoint* getSecondSnap() const;
  HxSkUIMeasureText* getText() const;
  HxSkUIBaseMeasureObject* getLine() const;
  // The marker being placed: the first point's in state 1, the second's in state 2.
  HxSkUISnapPoint* getCurrentSnapPoint() const;
  int measureState() const { return m_measureState; }
  // Where "Default" is in the device's highlight styles; negative when it is not there.
  int highlightStyleIndex() const { return m_highlightStyleIndex; }

  // Finds the snap point for a device point; sets the placed marker's type. False when
  // nothing is near enough.
  bool findSnap(const HxSkDCPoint& at, HxGePoint3d& point);
  // The snap pick needs geometries: a model of the active view that does not select them
  // is switched over when the user agrees; otherwise the measurement ends.
  bool checkSelectability();

  // Snap candidates by point, each with its mode; geometries with the path that places them.
  using Candidates = std::map<HxGePoint3d, HxSkGeometryData::SnapMode, HxSkPointComparator>;
  using GeometryPaths = std::map<HxSkGeometryDataId, HxSkSubItemPath>;

  // The transformation of a path's inserts: block coordinates to world coordinates.
  static HxGeMatrix3d getSubItemPathMatrix(const HxSkSubItemPath& path);
  // Adds the geometry, or the geometries inside a sub-entity, with their paths.
  static void fillGeomIds(const HxSkGeometryDataId& geometry, HxSkSubItemPath& path,
                          std::vector<HxSkGeometryDataId> chain, GeometryPaths& geometries);
  static bool isAllowSnapToPoint(const HxSkGeometryDataId& geometry);

private:
  void init();
  void initSnapGeom();
  void hideGeom(unsigned& flags);
  bool askForGeometrySelectability();
  bool complete() const;
  // What the next click does, in the status bar.
  void promptStep();
  void addHoverHighlightStyle();
  void removeHoverHighlightStyle();
  void pickHovered(const HxSkSmartPtr<HxSkGsView>& view, int x, int y, std::vector<HxSkEntityId>& entities);
  void highlightHovered(const HxSkSmartPtr<HxSkGsView>& view, bool on);
  // The pick runs in the active view, whose models the snap view does not show.
  GeometryPaths getGeometriesWithPath(const HxSkDCPoint& at);
  bool getSnapPointFromGeometry(const HxSkGeometryDataId& geometry, const HxSkSubItemPath& path,
                                const HxGePoint3d& cursor, HxGePoint3d& point, HxSkGeometryData::SnapMode& mode);
  // The collided pair's way: the entity's shells, the one nearest to the viewer first.
  bool getSnapPointFromEntity(const HxSkEntityId& entity, const HxGePoint3d& cursor, HxGePoint3d& point,
                              HxSkGeometryData::SnapMode& mode, double& depth);
  HxGePoint3d getClosestPoint(const HxGePoint3d& cursor, const std::vector<HxGePoint3d>& points,
                              const HxGeMatrix3d& toDevice) const;
  HxGePoint3d getClosestPoint(const HxGePoint3d& cursor, const Candidates& candidates, const HxGeMatrix3d& toDevice,
                              bool preferCharacteristic) const;
  // A characteristic point within the pick box, else a remembered centre near the cursor.
  bool findPointForSnap(const Candidates& candidates, const HxGePoint3d& cursor, const HxGeMatrix3d& toDevice,
                        HxGePoint3d& point, HxSkGeometryData::SnapMode& mode);
  bool findHiddenPoint(const HxGePoint3d& cursor, HxGePoint3d& point);
  bool isSnapPointNear(const HxGePoint3d& a, const HxGePoint3d& b, const HxGeMatrix3d& toDevice) const;
  bool checkDistance(const HxGePoint3d& a, const HxGePoint3d& b, const HxGeMatrix3d& toDevice, double limit) const;

  int m_measureState = 0;
  // "$Snap_View", which draws the snap model over the active view with its camera.
  HxSkGsViewId m_snapViewId;
  HxSkModelId m_snapModelId;
  std::vector<HxSkUISnapPoint*> m_firstPoints;
  std::vector<HxSkUISnapPoint*> m_secondPoints;
  std::vector<HxSkUIBaseMeasureObject*> m_lines;
  std::vector<HxSkUIMeasureText*> m_texts;
  HxSkUISnapOptions m_options;
  HxSkUIBaseView* m_pView = nullptr;
  std::set<HxGePoint3d, HxSkPointComparator> m_hiddenPoints;
  std::set<HxSkGeometryData::SnapMode> m_ignoredSnapModes;
  // A full int: a style list may be longer than a byte can index.
  int m_highlightStyleIndex = -1;
  bool m_bHighlightStyleAdded = false;
  // Set by Cancel in the selectability question: the measurement is ending through the posted
  // Escape, and asking again in the meantime would run a second event loop that ends (and
  // deletes) the dragger inside its own drag.
  bool m_selectabilityDeclined = false;
  HxSkSelectionSetPtr m_pHoveredSelection;
};
