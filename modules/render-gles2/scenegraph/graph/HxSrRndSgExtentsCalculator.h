#pragma once
// Plays a stream and collects the bounding box of its points, lines and triangles under
// the transforms in force, or only counts its triangles.

#include <cstdint>
#include <vector>

#include "graph/HxSrRndSgMetafilePlayback.h"
#include "selector/HxSrVisMetafileDisplayIdConverter.h"

class HxSrRndSgExtentsCalculator : public HxSrRndSgMetafilePlayback, public HxSrVisMetafilePlaybackCallback {
 public:
  // Without a TrueType font cache the records are read with the second layout scheme.
  // Nested metafile ids are resolved through the converter (ids as addresses for null).
  HxSrRndSgExtentsCalculator(HxSrVisMetafileDisplayIdConverter* converter, bool withFontCache);

  // False when the playback failed (outputs untouched), the stream pops a transform it
  // never pushed (outputs untouched), or it has no geometry.
  bool getExtents(const HxBaseMetafileContainer* container, HxGeExtents3d& extents, uint64_t& triangles);
  // False when the playback failed or there are no triangles.
  bool getNumberOfTriangles(const HxBaseMetafileContainer* container, uint64_t& triangles);

  bool metafilePlayMetafile(uint64_t id) override;
  void metafilePushTransform(const HxGeMatrix3d& matrix) override;
  void metafilePopTransform() override;
  bool metafilePointProc(const HxGePoint3d* points) override;
  bool metafileLineProc(const HxGePoint3d* points) override;
  bool metafileTriangleProc(const HxGePoint3d* points) override;

 private:
  bool run(const HxBaseMetafileContainer* container, bool countOnly);
  void add(const HxGePoint3d* points, int count);

  HxGeExtents3d m_extents;
  uint64_t m_triangles = 0;
  std::vector<HxGeMatrix3d> m_stack;
  HxSrVisMetafileDisplayIdConverter* m_converter;
  bool m_bCountOnly = false;
  bool m_unbalanced = false;
};
