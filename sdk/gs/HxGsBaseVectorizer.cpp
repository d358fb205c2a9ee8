#include "gs/HxGsBaseVectorizer.h"

HxGsBaseVectorizer::~HxGsBaseVectorizer() = default;

void HxGsBaseVectorizer::beginViewVectorization()
{
  m_traitsChanged = false;
}

void HxGsBaseVectorizer::endViewVectorization()
{
}

void HxGsBaseVectorizer::onTraitsModified()
{
  m_traitsChanged = false;
}

void HxGsBaseVectorizer::draw(const HxGiDrawable* pDrawable)
{
  if (pDrawable)
    pDrawable->worldDraw(this);
}

void HxGsBaseVectorizer::setMaterial(HxDbStub* pMaterialId)
{
  if (pMaterialId != m_pMaterial)
    m_traitsChanged = true;
  m_pMaterial = pMaterialId;
}

void HxGsBaseVectorizer::setFillType(FillType fillType)
{
  if (fillType != m_fillType)
    m_traitsChanged = true;
  m_fillType = fillType;
}

void HxGsBaseVectorizer::setDrawFlags(uint32_t drawFlags)
{
  if (drawFlags != m_drawFlags)
    m_traitsChanged = true;
  m_drawFlags = drawFlags;
}

HxGiGeometrySimplifier* HxGsBaseVectorizer::sink()
{
  if (m_traitsChanged)
    onTraitsModified();
  return m_output.destinationGeometry();
}

const HxGePoint3d* HxGsBaseVectorizer::toOutput(int count, const HxGePoint3d* points)
{
  if (m_eyeToOutput.isIdentity() || !points || count <= 0)
    return points;
  m_transformed.assign(points, points + count);
  for (HxGePoint3d& p : m_transformed)
    p.transformBy(m_eyeToOutput);
  return m_transformed.data();
}

void HxGsBaseVectorizer::polyline(int count, const HxGePoint3d* points)
{
  if (HxGiGeometrySimplifier* pSink = sink())
    pSink->polylineOut(count, toOutput(count, points));
}

void HxGsBaseVectorizer::shell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                               const HxGiEdgeData* pEdgeData, const HxGiFaceData* pFaceData,
                               const HxGiVertexData* pVertexData)
{
  if (HxGiGeometrySimplifier* pSink = sink())
    pSink->shellProc(numVertices, toOutput(numVertices, vertices), faceListSize, faceList, pEdgeData, pFaceData,
                     pVertexData);
}

void HxGsBaseVectorizer::nurbs(const HxGeNurbCurve3d& curve)
{
  HxGiGeometrySimplifier* pSink = sink();
  if (!pSink)
    return;
  if (m_eyeToOutput.isIdentity() || !curve.isValid())
  {
    pSink->nurbsProc(curve);
    return;
  }
  // The output transform is affine, so moving the control points moves the whole curve.
  std::vector<HxGePoint3d> points;
  std::vector<double> weights;
  for (int i = 0; i < curve.numControlPoints(); ++i)
  {
    points.push_back(curve.controlPointAt(i).transformBy(m_eyeToOutput));
    if (curve.isRational())
      weights.push_back(curve.weightAt(i));
  }
  pSink->nurbsProc(HxGeNurbCurve3d(curve.degree(), curve.knots(), points, weights, curve.isPeriodic()));
}

void HxGsBaseVectorizer::rasterImage(const HxGePoint3d& origin, const HxGeVector3d& u, const HxGeVector3d& v,
                                     const HxGiRasterImage* pImage, const HxGePoint2d* boundary, unsigned numBoundary)
{
  if (HxGiGeometrySimplifier* pSink = sink())
    pSink->rasterImageProc(m_eyeToOutput.transformPoint(origin), m_eyeToOutput.transformVector(u),
                           m_eyeToOutput.transformVector(v), pImage, boundary, numBoundary, false, 50.0, 50.0, 0.0);
}
