#pragma once

#include "ge/HxGeNurbCurve3d.h"
#include "gi/HxGiDeviation.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiPrimitiveData.h"

#include <vector>

class HxGiDefaultContext;
class HxGiGeometryMetafile;
class HxGiRasterImage;

// The sink of a vectorization. Every primitive arrives through a ...Proc operation; what a
// derived sink does not take itself is broken down here into polylines.
class HxGiGeometrySimplifier
{
public:
  virtual ~HxGiGeometrySimplifier();

  void setDrawContext(HxGiDefaultContext* pContext) { m_pContext = pContext; }
  HxGiDefaultContext* drawContext() const { return m_pContext; }
  // One deviation for every kind: how far a tessellation may stray from the true shape.
  void setDeviation(double deviation)
  {
    m_deviation = deviation;
    m_deviations.clear();
  }
  double deviation() const { return m_deviation; }
  // A deviation per kind (HxGiDeviationType order; missing kinds take the curve's), in the
  // units the sink receives. Given them, the sink breaks circles down within the circle
  // kind and every other arc within the curve kind.
  void setDeviation(const std::vector<double>& deviations);
  // The deviation of a kind at a point: the kind's own when deviations were given per kind,
  // else the one deviation. The point is where the question is asked; the deviations here
  // are the same everywhere.
  double deviation(HxGiDeviationType type, const HxGePoint3d& at) const;

  // Whether polygons and shell faces are filled; with the circle-and-arc fill mode also on,
  // circles and sector or chord arcs are filled too.
  void setFillMode(bool on) { m_fillMode = on; }
  bool fillMode() const { return m_fillMode; }
  void setCircleArcFillMode(bool on) { m_circleArcFillMode = on; }
  bool circleArcFillMode() const { return m_circleArcFillMode; }

  // How an arc closes when it is filled: not at all, through its centre, or along its chord.
  enum ArcType
  {
    kOpenArc = 0,
    kSectorArc = 1,
    kChordArc = 2
  };

  virtual void polylineOut(int count, const HxGePoint3d* points);
  // A filled polygon; here its closed outline.
  virtual void polygonOut(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal);
  // One filled triangle of the shell being drawn, by vertex indices.
  virtual void triangleOut(const int* indices, const HxGeVector3d* pNormal);
  // One filled face of the shell being drawn: its outer loop and the holes after it, cut into
  // triangles of the outer loop less the holes. One whose edges cross too often to be cut in
  // good time goes out as its loops' outlines instead, and is counted.
  virtual void shellFaceOut(int faceListSize, const int* faceList, const HxGeVector3d* pNormal);
  // How many filled shell faces went out as their outlines instead, since the sink was made:
  // for an owner that tells its user what it drew another way.
  std::size_t facesOutlined() const { return m_facesOutlined; }

  virtual void polylineProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                            const HxGeVector3d* pExtrusion);
  // Filled in fill mode, else outlined.
  virtual void polygonProc(int count, const HxGePoint3d* points, const HxGeVector3d* pNormal,
                           const HxGeVector3d* pExtrusion);
  virtual void circleProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                          const HxGeVector3d* pExtrusion);
  // The circle through three points; points on one line give the polyline through them.
  virtual void circleProc(const HxGePoint3d& first, const HxGePoint3d& second, const HxGePoint3d& third,
                          const HxGeVector3d* pExtrusion);
  // A circle that starts at `startVector` from its centre.
  virtual void circleProc2(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                           const HxGeVector3d& startVector, const HxGeVector3d* pExtrusion);
  // An arc from centre + radius * startVector turning by `sweep` about the normal.
  virtual void circularArcProc(const HxGePoint3d& center, double radius, const HxGeVector3d& normal,
                               const HxGeVector3d& startVector, double sweep, ArcType arcType,
                               const HxGeVector3d* pExtrusion);
  // The arc from `start` through `point` to `end`; points on one line give the polyline.
  virtual void circularArcProc(const HxGePoint3d& start, const HxGePoint3d& point, const HxGePoint3d& end,
                               ArcType arcType, const HxGeVector3d* pExtrusion);
  // Construction lines: a sink without a view frame draws the stretch between the points.
  virtual void xlineProc(const HxGePoint3d& first, const HxGePoint3d& second);
  virtual void rayProc(const HxGePoint3d& base, const HxGePoint3d& through);
  // Each face and each hole becomes a closed outline.
  virtual void shellProc(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                         const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                         const HxGiVertexData* pVertexData);
  // Tessellated within the deviation.
  virtual void ellipArcProc(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis,
                            double startAngle, double endAngle);
  // Nothing here: a sink without fonts leaves text out.
  virtual void textProc(const HxGePoint3d& position, const HxGeVector3d& direction, const HxGeVector3d& up,
                        const HxString& text, const HxGiTextStyle& style);
  // Tessellated within the deviation.
  virtual void nurbsProc(const HxGeNurbCurve3d& curve);
  // A recorded metafile placed by its origin and axes: nothing here, as with text, since a
  // metafile records conveyor primitives that only a conveyor geometry can take.
  virtual void metafileProc(const HxGePoint3d& origin, const HxGeVector3d& xAxis, const HxGeVector3d& yAxis,
                            const HxGiGeometryMetafile* pMetafile, bool dcAligned, bool allowClipping)
  {}
  // The image's outline.
  virtual void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                               const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                               bool transparency, double brightness, double contrast, double fade);

protected:
  // The vertices of the shell being drawn, for triangleOut and shellFaceOut; null outside one.
  const HxGePoint3d* shellVertices() const { return m_pShellVertices; }
  int numShellVertices() const { return m_numShellVertices; }
  const HxGiVertexData* shellVertexData() const { return m_pShellVertexData; }

private:
  void fillShellFaces(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                      const HxGiVertexData* pVertexData);
  // The base forms end here, never in a virtual of their own kind: a derived sink that
  // hands a case back to the base must not get it again.
  void arcOut(const HxGePoint3d& center, double radius, const HxGeVector3d& normal, const HxGeVector3d& startVector,
              double sweep, ArcType arcType, const HxGeVector3d* pExtrusion);
  void sweepOut(const HxGePoint3d& center, const HxGeVector3d& majorAxis, const HxGeVector3d& minorAxis, double sweep,
                ArcType arcType);
  static constexpr int kMaxHalvings = 10; // bounds the points per piece at 1024
  HxGiDefaultContext* m_pContext = nullptr;
  double m_deviation = 0.01;
  std::vector<double> m_deviations;
  bool m_fillMode = false;
  bool m_circleArcFillMode = false;
  const HxGePoint3d* m_pShellVertices = nullptr;
  int m_numShellVertices = 0;
  const HxGiVertexData* m_pShellVertexData = nullptr;
  std::size_t m_facesOutlined = 0;
};
