#pragma once

#include "ge/HxGeNurbCurve3d.h"
#include "gi/HxGiGeometry.h"
#include "gi/HxGiPrimitiveData.h"

class HxGiDefaultContext;
class HxGiRasterImage;

// The sink of a vectorization. Every primitive arrives through a ...Proc operation; what a
// derived sink does not take itself is broken down here into polylines.
class HxGiGeometrySimplifier
{
public:
  virtual ~HxGiGeometrySimplifier();

  void setDrawContext(HxGiDefaultContext* pContext) { m_pContext = pContext; }
  HxGiDefaultContext* drawContext() const { return m_pContext; }
  void setDeviation(double deviation) { m_deviation = deviation; }
  double deviation() const { return m_deviation; }

  virtual void polylineOut(int count, const HxGePoint3d* points);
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
  // The image's outline.
  virtual void rasterImageProc(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                               const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary,
                               bool transparency, double brightness, double contrast, double fade);

private:
  static constexpr int kMaxHalvings = 10;  // bounds the points per piece at 1024
  HxGiDefaultContext* m_pContext = nullptr;
  double m_deviation = 0.01;
};
