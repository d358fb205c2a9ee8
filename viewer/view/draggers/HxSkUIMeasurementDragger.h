#pragma once

#include "view/draggers/HxSkUIBaseDragger.h"
#include "view/draggers/HxSkUISnapOptions.h"

#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkSelectionSet.h"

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
  int measureState() const { return m_measureState; }
  // Where "Default" is in the device's highlight styles; negative when it is not there.
  int highlightStyleIndex() const { return m_highlightStyleIndex; }

  // Finds the snap point for a device point; sets the placed marker's type. False when
  // nothing is near enough.
  bool findSnap(int x, int y, HxGePoint3d& point);

private:
  void init();
  void initSnapGeom();
  void hideGeom(unsigned& flags);
  HxSkUISnapPoint* placedMarker() const;
  bool complete() const;
  void addHoverHighlightStyle();
  void removeHoverHighlightStyle();
  void pickHovered(const HxSkSmartPtr<HxSkGsView>& view, int x, int y, std::vector<HxSkEntityId>& entities);
  void highlightHovered(const HxSkSmartPtr<HxSkGsView>& view, bool on);

  int m_measureState = 0;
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
  HxSkSelectionSetPtr m_pHoveredSelection;
};
