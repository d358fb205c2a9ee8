#pragma once
// Geometry drawing in world coordinates: every call becomes a pack entry of the metafile
// writer at once. Grows an extents box with the drawn points when asked to.

#include <vector>

#include "fonts/HxSrVisFont.h"
#include "ge/HxGeExtents3d.h"
#include "geometry/HxSrVisGeometryDraw.h"
#include "writer/HxSrVisMetafileWriter.h"

class HxSrVisMetafileContainer;

class HxSrVisGeometryDrawWCS : public HxSrVisGeometryDraw
{
public:
  static HxSmartPtr<HxSrVisGeometryDraw> createObject(HxSrVisMetafileContainer* container,
                                                      HxSrVisMetafileWriter* writer, HxGeExtents3d* extents,
                                                      bool accumulateExtents);

  void polypoint(std::uint32_t count, const HxGePoint3d* points) override;
  void polypoint(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type) override;
  void polyline(std::uint32_t count, const HxGePoint3d* points, LinesPrimType type,
                const HxSrVisVertexData& data) override;
  void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type) override;
  void triangle(std::uint32_t count, const HxGePoint3d* points, TrianglesPrimType type,
                const HxSrVisVertexData& data) override;
  void polygon(std::uint32_t count, const HxGePoint3d* points) override;
  void polygon(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void arc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, std::uint32_t segments,
           const HxGeVector3d& startVector, double startAngle, double endAngle) override;
  void circle(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, std::uint32_t segments) override;
  void curve2d(const HxGeCurve2d& curve) override;
  void curve3d(const HxGeCurve3d& curve) override;
  void setDeviation(double deviation) override { m_deviation = deviation; }
  double deviation() override { return m_deviation; }
  void beginIndexedMode(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData& data) override;
  void endIndexedMode() override;
  void indexedPolypoint(std::uint32_t count, const std::int32_t* indexes) override;
  void indexedPolypoint(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags) override;
  void indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type) override;
  void indexedPolyline(std::uint32_t count, const std::int32_t* indexes, LinesPrimType type,
                       std::uint8_t flags) override;
  void indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type) override;
  void indexedTriangle(std::uint32_t count, const std::int32_t* indexes, TrianglesPrimType type,
                       std::uint8_t flags) override;
  void indexedPolygon(std::uint32_t count, const std::int32_t* indexes) override;
  void indexedPolygon(std::uint32_t count, const std::int32_t* indexes, std::uint8_t flags) override;
  void text(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& normal, const char* string,
            const HxSrVisFont* font) override;
  // The same with each letter's cell from its own top corner, one a letter: a line whose
  // letters stand at their own advances, drawn in one go.
  void text(const HxGePoint3d* cells, const HxGeVector3d& direction, const HxGeVector3d& normal, const char* string,
            const HxSrVisFont* font);

  virtual void pointsForExtents(std::uint32_t count, const HxGePoint3d* points);
  virtual void getTransformedPoints(std::uint32_t count, const HxGePoint3d* in, HxGePoint3d* out);
  virtual void getTransformedVector(HxGeVector3d& v);
  virtual void addExtents(const HxGePoint3d& p);
  virtual void setIndexedPoints(std::uint32_t count, const HxGePoint3d* points);
  virtual void setIndexedVetrexData(const HxSrVisVertexData& data);

  void setElevation(double elevation) { m_elevation = elevation; }
  // Glyphs' filled outlines, with their loops drawn around as lines, each in its cell from the
  // cell's top corner, the cells `across` wide and `down` tall; shapes without triangles draw
  // nothing.
  struct PlacedGlyph
  {
    const HxSrVisFont::GlyphShape* shape;
    HxGePoint3d cellTop;
  };
  void outlinedGlyphs(const std::vector<PlacedGlyph>& glyphs, const HxGeVector3d& across, const HxGeVector3d& down);
  // Curve samples within the deviation (chord to curve), the ends included.
  static void sampleCurve(const HxGeCurve3d& curve, double deviation, std::vector<HxGePoint3d>& samples);
  static void sampleCurve(const HxGeCurve2d& curve, double deviation, double elevation,
                          std::vector<HxGePoint3d>& samples);
  // The n + 1 points of an arc, S and N used as given.
  static std::vector<HxGePoint3d> arcPoints(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                            std::uint32_t segments, const HxGeVector3d& startVector, double startAngle,
                                            double endAngle);
  // The turn that stands a circle drawn in the XY plane about its centre on the normal.
  static HxGeMatrix3d circleTurn(const HxGePoint3d& center, const HxGeVector3d& normal);
  static std::vector<HxGePoint3d> circlePoints(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                                               std::uint32_t segments);

protected:
  HxSrVisGeometryDrawWCS(HxSrVisMetafileContainer* container, HxSrVisMetafileWriter* writer, HxGeExtents3d* extents,
                         bool accumulateExtents);
  ~HxSrVisGeometryDrawWCS() override;

  using Entry = HxSrVisMetafileWriter::Entry;

  // One primitive: extents, a pack entry, its traits, the vertices and the arrays.
  void drawStep(std::uint32_t packFlags, std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData* data);
  void setAdditionalFlagsForVertexData(Entry* entry, const HxSrVisVertexData& data);
  void setAdditionalFlagsForEnabledVertexData(Entry* entry, std::uint8_t flags);
  void setArrays(Entry* entry, std::uint32_t count, const HxSrVisVertexData& data);
  void polygonOutline(std::uint32_t count, const HxGePoint3d* points, const HxSrVisVertexData* data);
  // The checked indexed primitive: entry, traits, arrays or inheritance, indexes, order.
  bool indexedFanFits(std::uint32_t count, const std::int32_t* indexes) const;
  bool indexedAllowed(std::uint32_t count, const std::int32_t* indexes) const;
  void drawIndexed(std::uint32_t packFlags, std::uint32_t count, const std::int32_t* indexes, const std::uint8_t* flags,
                   bool polygon);
  void setIndexedArrays(Entry* entry, std::uint32_t packFlags);
  void resetIndexedState();

  HxSrVisMetafileContainer* m_pContainer;
  HxSrVisMetafileWriter* m_pWriter;
  HxGeExtents3d* m_pExtents;
  double m_deviation = 0.1;
  double m_elevation = 0.0;
  HxSrVisWrCachedPackEntry m_arraysEntry;
  std::uint32_t m_indexedCount = 0;
  const HxGePoint3d* m_pIndexedPoints = nullptr;
  HxSrVisVertexData m_indexedData;
  HxSrVisWrCachedPackEntry m_lastEntry;
  std::uint8_t m_enabledArrays = 0;
  bool m_bIndexedMode = false;
  bool m_bAccumulateExtents;

  friend class HxRxObjectImpl<HxSrVisGeometryDrawWCS, HxSrVisGeometryDraw>;
};
