#pragma once

#include <vector>

#include "ge/HxGePoint2d.h"
#include "ge/HxGePoint3d.h"
#include "gi/HxGiGeometrySimplifier.h"
#include "pdftoolkit/PDFContentStream.h"
#include "pdftoolkit/PDFType3Content.h"

namespace SX_PDF_2D_EXPORT {

// The sink a stroke font draws one character into, and the Type 3 glyph procedure made of
// it: strokes as stroked paths (joined where one starts at the end of the one before),
// arcs as Bézier curves, filled areas filled even-odd over their holes. Every coordinate is
// multiplied by the store's scale (that of a big font's character to the main font's).
class PDFShxGeomStore : public HxGiGeometrySimplifier
{
public:
  struct Box
  {
    bool valid = false;
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  };

  // A store writing path operators only.
  explicit PDFShxGeomStore(SX_PDF::PDFIContentCommands& content) : m_content(content) {}
  // A store writing a whole glyph procedure: its width on the Type 3 stream, then its paths.
  PDFShxGeomStore(SX_PDF::PDFIContentCommands4Type3& type3, SX_PDF::PDFIContentCommands& content)
      : m_content(content), m_type3(&type3)
  {}

  void polylineProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                    const HxGeVector3d* pExtrusion) override;
  // Loops of a face list: a positive count an outer loop, a negative one a hole.
  void shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                 const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                 const HxGiVertexData* pVertexData) override;
  // A TrueType polygon drawing: its loops as those of a shell.
  void ttfPolyDrawProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList)
  {
    shellProc(numVertices, vertices, faceListSize, faceList, nullptr, nullptr, nullptr);
  }
  void circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                  const HxGeVector3d* pExtrusion) override;
  void circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                       const HxGeVector3d& startVector, double sweep, ArcType arcType,
                       const HxGeVector3d* pExtrusion) override;
  // The arc through three points, as the arc about its centre; points on one line give the
  // stroke through them.
  void circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end, ArcType arcType,
                       const HxGeVector3d* pExtrusion) override;

  // The glyph's box as the font reported it (scaled); false when it reported none.
  bool getBBox(Box& box) const;
  // Widens the box by the strokes' points and the arcs' extents.
  void CalculateBBox(Box& box) const;
  void setAdvance(const HxGePoint2d& advance) { m_advance = advance; }
  void setScale(double scale) { m_scale = scale; }
  double getScale() const { return m_scale; }
  double getCharWidth() const { return m_advance.x * m_scale; }
  // Writes the glyph procedure's operators with the line width.
  void fillContent(double lineWidth);

private:
  struct Arc
  {
    HxGePoint2d center;
    double radius = 0.0;
    double start = 0.0, sweep = 0.0;
    HxGePoint2d pointAt(double angle) const;
  };
  HxGePoint2d scaled(const HxGePoint2d& p) const { return HxGePoint2d(p.x * m_scale, p.y * m_scale); }
  // Ends the open path, closing it first when it came back to its start.
  void strokeOpenPath();

  SX_PDF::PDFIContentCommands& m_content;
  SX_PDF::PDFIContentCommands4Type3* m_type3 = nullptr;
  std::vector<std::vector<HxGePoint2d>> m_polylines;
  std::vector<Arc> m_arcs;
  HxGePoint2d m_advance;
  Box m_box;
  double m_scale = 1.0;
  std::vector<std::vector<HxGePoint2d>> m_outerLoops, m_holeLoops;
  // While the procedure is written: whether a path is open, where it started and ends.
  bool m_pathOpen = false;
  HxGePoint2d m_pathStart, m_pathEnd;
};

} // namespace SX_PDF_2D_EXPORT
