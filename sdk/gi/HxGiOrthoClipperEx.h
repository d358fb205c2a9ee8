#pragma once

#include <vector>

#include "gi/HxGiConveyorNode.h"
#include "gi/HxGiDeviation.h"
#include "gi/HxGiRegionClip.h"
#include "kit/HxArray.h"
#include "kit/HxRxClass.h"
#include "kit/HxSmartPtr.h"

class HxGiConveyorContext;

// A conveyor stage that clips what passes through it, in the XY plane, against a stack of
// boundaries: a primitive keeps only what lies inside every pushed boundary. Switched off,
// or with no boundary, it passes everything on unchanged.
class HxGiOrthoClipperEx : public HxGiConveyorNode, public HxGiConveyorGeometry
{
  HX_DECLARE_MEMBERS(HxGiOrthoClipperEx);

public:
  HxGiConveyorInput& input() override { return m_input; }
  HxGiConveyorOutput& output() override { return m_output; }

  void enable() { m_enabled = true; }
  void disable() { m_enabled = false; }
  bool enabled() const { return m_enabled; }

  // Pushes a boundary of `numLoops` loops, `loopSizes` points each, from `points`
  // (`numPoints` in all). `pExtra` is reserved and `options` is kept with the stage.
  void pushClipStage(int numLoops, const int* loopSizes, int numPoints, const HxGePoint2d* points, const void* pExtra,
                     int options);
  // Drops the last boundary; nothing when there is none.
  void popClipStage();
  int numClipStages() const { return int(m_stages.size()); }
  const HxGiClipRegion& clipStage(int index) const { return m_stages.at(size_t(index)).region; }
  int clipStageOptions(int index) const { return m_stages.at(size_t(index)).options; }

  // Depth limits beside the boundaries: what lies below `lower` in z (when lowerOn) or above
  // `upper` (when upperOn) is cut away, wherever it lies in the plane. A stage with limits
  // and no boundary clips in depth alone.
  void setZLimits(bool lowerOn, double lower, bool upperOn, double upper);
  void clearZLimits() { setZLimits(false, 0.0, false, 0.0); }
  bool hasZLimits() const { return m_lowerZOn || m_upperZOn; }

  void setDrawContext(HxGiConveyorContext* pContext) { m_pContext = pContext; }
  HxGiConveyorContext* drawContext() const { return m_pContext; }
  void setDeviation(const HxArray<double>& deviations);
  void setDeviation(const HxGiDeviation* pDeviation) { m_pDeviation = pDeviation; }
  const HxArray<double>& deviations() const { return m_deviations; }
  const HxGiDeviation* deviationObject() const { return m_pDeviation; }

  void polylineProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion, int64_t baseSubEntMarker) override;
  void polygonProc(int numPoints, const HxGePoint3d* vertexList, const HxGeVector3d* pNormal,
                   const HxGeVector3d* pExtrusion) override;
  void polypointProc(int numPoints, const HxGePoint3d* vertexList, const HxCmEntityColor* pColors,
                     const HxCmTransparency* pTransparency, const HxGeVector3d* pNormals,
                     const HxGeVector3d* pExtrusions, const int64_t* pSubEntMarkers, int pointSize) override;
  // A block none of which lies inside every boundary is fully clipped, one that crosses a
  // boundary partially; what this stage keeps whole is asked of its destination.
  void conveyorBoundaryInfo(const HxGeBoundBlock3d& block, uint32_t& status) const override;

protected:
  HxGiOrthoClipperEx();

private:
  struct Stage
  {
    HxGiClipRegion region;
    int options;
  };
  class Input : public HxGiConveyorInput
  {
  public:
    explicit Input(HxGiOrthoClipperEx& owner) : m_owner(owner) {}
    void addSourceNode(HxGiConveyorOutput& source) override { source.setDestGeometry(m_owner); }
    void removeSourceNode(HxGiConveyorOutput& source) override { source.setDestGeometry(HxGiEmptyGeometry::kVoid); }

  private:
    HxGiOrthoClipperEx& m_owner;
  };
  class Output : public HxGiConveyorOutput
  {
  public:
    void setDestGeometry(HxGiConveyorGeometry& destination) override { m_pDestination = &destination; }
    HxGiConveyorGeometry& destGeometry() const override { return *m_pDestination; }

  private:
    HxGiConveyorGeometry* m_pDestination = &HxGiEmptyGeometry::kVoid;
  };

  using ClipOperation =
      std::vector<std::vector<HxGePoint3d>> (HxGiClipRegion::*)(const std::vector<HxGePoint3d>&) const;
  bool clipping() const { return m_enabled && (!m_stages.empty() || hasZLimits()); }
  bool insideZ(double z) const { return (!m_lowerZOn || z >= m_lowerZ) && (!m_upperZOn || z <= m_upperZ); }
  // The runs of a polyline within the depth limits, and a polygon cut to them.
  std::vector<std::vector<HxGePoint3d>> clipPolylineZ(int numPoints, const HxGePoint3d* points) const;
  std::vector<HxGePoint3d> clipPolygonZ(int numPoints, const HxGePoint3d* points) const;
  // The pieces of a primitive left inside every stage, by one clip of the regions.
  std::vector<std::vector<HxGePoint3d>> clipThroughStages(int numPoints, const HxGePoint3d* points,
                                                          ClipOperation clip) const;
  bool insideAll(const HxGePoint3d& point) const;
  // Inside every boundary in the plane, whatever its depth.
  bool insideStages(const HxGePoint3d& point) const;

  Input m_input{*this};
  Output m_output;
  std::vector<Stage> m_stages;
  bool m_enabled = true;
  bool m_lowerZOn = false, m_upperZOn = false;
  double m_lowerZ = 0.0, m_upperZ = 0.0;
  HxGiConveyorContext* m_pContext = nullptr;
  HxArray<double> m_deviations;
  const HxGiDeviation* m_pDeviation = nullptr;
};

using HxGiOrthoClipperExPtr = HxSmartPtr<HxGiOrthoClipperEx>;
