#pragma once
// Connects the triangle intersection engine to display metafiles: plays a metafile and
// collects the triangles of its surfaces (geometry kinds 3 and 4), with nested metafiles
// and transforms applied, into one engine container per metafile; prepares the partners
// of an object, computes the object against them, and writes the lines found with each
// partner into a new metafile of line strips.

#include <cstdint>
#include <map>
#include <vector>

#include "geometry/HxSrVisMetafileBuilder.h"
#include "graph/HxSrRndSgMetafilePlayback.h"
#include "intersections/HxGiIntersectionsCalculator.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "playback/HxSrVisMetafilePlaybackCallback.h"
#include "selector/HxSrVisMetafileDisplayIdConverter.h"

class HxSrRndSgIntersectionsCalculator : public HxSrRndSgMetafilePlayback, public HxSrVisMetafilePlaybackCallback
{
public:
  // Nested metafile ids are resolved through the converter (ids as addresses for null).
  explicit HxSrRndSgIntersectionsCalculator(HxSrVisMetafileDisplayIdConverter* converter = nullptr);
  HxSrRndSgIntersectionsCalculator(const HxSrRndSgIntersectionsCalculator&) = delete;
  HxSrRndSgIntersectionsCalculator& operator=(const HxSrRndSgIntersectionsCalculator&) = delete;

  bool metafilePlayMetafile(uint64_t id) override;
  void metafilePushTransform(const HxGeMatrix3d& matrix) override;
  void metafilePopTransform() override;
  bool metafileTriangleProc(const HxGePoint3d* points) override;
  bool metafileGeomVisibility(HxSrVisGeomType geomType) override;

  // Starts a run over the box for up to `count` metafiles.
  void initializeCalculations(const HxGeExtents3d& box, int64_t count);
  // Between objects: forgets the partners and what was found for them.
  void intermediatefinalizeCalculations();
  // After the run: forgets the collected containers as well.
  void finalizeCalculations();

  // Plays the container into the target; the previous target comes back afterwards.
  bool grabTriangles(HxSrVisMetafilePlaybackCallback* target, const HxBaseMetafileContainer* container);
  // The engine container of the metafile, collected through the grabber on first need:
  // 1 collected now, 0 known, -1 known under an index the engine no longer has.
  int collectTriangles(int64_t& index, const HxBaseMetafileContainer* container, int64_t triangles,
                       HxSrRndSgIntersectionsCalculator& grabber);
  // Makes b a partner of a when their boxes meet (and the run has begun).
  void prepareComputeIntersections(const HxBaseMetafileContainer* a, const HxGeExtents3d& boxA, int64_t trianglesA,
                                   const HxBaseMetafileContainer* b, const HxGeExtents3d& boxB, int64_t trianglesB);
  void computeIntersections(const HxBaseMetafileContainer* container, const HxGeExtents3d& box);
  // The lines found with the partner as a new metafile; false when there are none.
  bool getIntersections(const HxBaseMetafileContainer* partner, HxSrVisMetafileDef& def);
  void polylineOut(uint32_t count, const HxGePoint3d* points);

  const HxGiIntersectionsCalculator& engine() const { return m_engine; }

private:
  std::map<const HxBaseMetafileContainer*, int64_t> m_testedSlots;
  std::map<const HxBaseMetafileContainer*, int64_t> m_containerIndices;
  int64_t m_current = -1;
  HxGiIntersectionsCalculator m_engine;
  std::vector<HxGeMatrix3d> m_stack; // top last
  HxSrVisMetafileDisplayIdConverter* m_converter;
  HxSrVisMetafilePlaybackCallback* m_grabTarget = nullptr;
  HxSmartPtr<HxSrVisMetafileBuilder> m_builder;
};
