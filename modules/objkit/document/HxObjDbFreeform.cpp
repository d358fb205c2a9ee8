// Free-form geometry of the OBJ document: NURBS curves and surfaces, and the boundary
// representation of a trimmed surface.
#include "document/HxObjDbImpl.h"
#include "document/brep/HxObjBrBrep.h"
#include "document/brep/HxObjBrCoedge.h"
#include "document/brep/HxObjBrComplex.h"
#include "document/brep/HxObjBrEdge.h"
#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrFile.h"
#include "document/brep/HxObjBrLoop.h"
#include "document/brep/HxObjBrShell.h"
#include "document/brep/HxObjBrVertex.h"
#include "module/HxObjKitResults.h"

#include "br/HxBrBrep.h"
#include "ge/HxGeNurbCurve2d.h"
#include "ge/HxGeNurbSurface.h"
#include "ge/HxGeSurfaceCurve2dTo3d.h"

#include <memory>
#include <vector>

namespace ObjKit {
namespace {
// Everything one getBrep call creates; it is all deleted unless the file adopts it.
class BrepBuild
{
public:
  template <class T, class... Args>
  T* make(Args&&... args)
  {
    m_objects.emplace_back(new T(std::forward<Args>(args)...));
    return static_cast<T*>(m_objects.back().get());
  }
  void discard(HxIBrEntity* pEntity)
  {
    for (auto& p : m_objects)
      if (p.get() == pEntity)
        p.reset();
  }
  void handTo(HxObjBrFile& file)
  {
    for (auto& p : m_objects)
      if (p)
        file.adopt(p.release());
  }

private:
  std::vector<std::unique_ptr<HxIBrEntity>> m_objects;
};

bool sameSamplePoint(const std::vector<HxGePoint3d>& points, unsigned a, unsigned b)
{
  if (b >= points.size())
    throw HxError_InvalidIndex();
  return points[a].isEqualTo(points[b], HxGeContext::gTol);
}
} // namespace

HxGeNurbCurve2d* HxObjDbImpl::buildNurbCurve2d(const HxObjCurve2D* pCurve, bool periodic) const
{
  if (!pCurve)
    return nullptr;
  std::vector<HxGePoint2d> points;
  for (unsigned i = 0; i < pCurve->m_paramIndices.size(); ++i) {
    const HxObjVertexPoint& p =
        entryAt(m_paramVertices, pCurve->m_paramIndices[i], "a 2D curve names parameter vertex");
    points.push_back(HxGePoint2d(p.u, p.v));
  }
  std::unique_ptr<HxGeNurbCurve2d> pNurb(
      new HxGeNurbCurve2d(pCurve->m_degree, HxGeKnotVector(pCurve->m_knots, HxGeKnotVector::globalKnotTolerance),
                          points, pCurve->m_weights, periodic));
  return pNurb->isValid() ? pNurb.release() : nullptr;
}

HxGeNurbSurface* HxObjDbImpl::buildNurbSurface(const HxObjSurface* pSurface) const
{
  if (!pSurface)
    return nullptr;
  std::vector<HxGePoint3d> points;
  for (unsigned i = 0; i < pSurface->m_vertexIndices.size(); ++i) {
    const HxObjVertex& v = entryAt(m_vertices, pSurface->m_vertexIndices[i], "a surface names vertex");
    points.push_back(HxGePoint3d(v.x, v.y, v.z));
  }
  const int props = pSurface->m_rational ? HxGeNurbSurface::kRational : 0;
  const int numU = static_cast<int>(pSurface->m_knotsU.size()) - pSurface->m_degreeU - 1;
  const int numV = static_cast<int>(pSurface->m_knotsV.size()) - pSurface->m_degreeV - 1;
  std::unique_ptr<HxGeNurbSurface> pNurb(
      new HxGeNurbSurface(pSurface->m_degreeU, pSurface->m_degreeV, props, props, numU, numV, points,
                          pSurface->m_weights, HxGeKnotVector(pSurface->m_knotsU, HxGeKnotVector::globalKnotTolerance),
                          HxGeKnotVector(pSurface->m_knotsV, HxGeKnotVector::globalKnotTolerance), HxGeContext::gTol));
  return pNurb->isValid() ? pNurb.release() : nullptr;
}

HxResult HxObjDbImpl::getBrep(HxBrBrep& brep, const HxObjSurface* pSurface)
{
  if (!pSurface)
    return kBrepNotBuilt;
  if (pSurface->m_pBrFile) {
    brep.set(pSurface->m_pBrFile->getIBr());
    return kOk;
  }
  BrepBuild build;
  HxGeNurbSurface* pNurb = buildNurbSurface(pSurface);
  if (!pNurb)
    return kBrepNotBuilt;
  HxObjBrFace* pFace = build.make<HxObjBrFace>();
  pFace->setSurface(pNurb);
  if (pSurface->m_loops.isEmpty())
    return kBrepWithoutLoops;
  for (unsigned l = 0; l < pSurface->m_loops.size(); ++l) {
    const HxObjLoop& loop = *pSurface->m_loops[l];
    HxObjBrLoop* pLoop = build.make<HxObjBrLoop>();
    if (loop.m_curves.isEmpty())
      return kBrepWithoutLoops;
    const bool closedLoop = loop.m_curves.size() == 1;
    for (unsigned j = 0; j < loop.m_curves.size(); ++j) {
      const HxObjLoopCurve2d& loopCurve = *loop.m_curves[j];
      std::unique_ptr<HxGeNurbCurve2d> pCurve2d(
          buildNurbCurve2d(entryAt(m_curves2d, loopCurve.m_curveIndex, "a trimming loop names 2D curve"), closedLoop));
      if (!pCurve2d)
        return kBrepNotBuilt;
      std::unique_ptr<HxGeSurfaceCurve2dTo3d> pCurve3d(new HxGeSurfaceCurve2dTo3d(*pCurve2d, *pNurb));
      std::vector<HxGePoint3d> samples;
      pCurve3d->getSamplePoints(4, samples);
      // A curve that collapses to a point on the surface makes no edge.
      if (sameSamplePoint(samples, 0, 1) && sameSamplePoint(samples, 1, 2))
        continue;
      HxObjBrVertex* pStart = build.make<HxObjBrVertex>(pCurve3d->evalPoint(loopCurve.m_startParam));
      HxObjBrVertex* pEnd = build.make<HxObjBrVertex>(pCurve3d->evalPoint(loopCurve.m_endParam));
      HxObjBrEdge* pEdge = build.make<HxObjBrEdge>();
      HxObjBrCoedge* pPrevious = pLoop->getLastCoedge();
      if (closedLoop) {
        pEdge->setStart(pStart);
        pEdge->setEnd(pStart);
        pStart->addEdge(pEdge);
        build.discard(pEnd);
      } else if (!pPrevious) {
        pEdge->setStart(pStart);
        pEdge->setEnd(pEnd);
        pStart->addEdge(pEdge);
        pEnd->addEdge(pEdge);
      } else {
        HxObjBrVertex* pJoin = pPrevious->GetEdge()->getEnd();
        if (!pJoin)
          return kBrepNotBuilt;
        if (pJoin->GetPoint().isEqualTo(pStart->GetPoint(), HxGeContext::gTol)) {
          build.discard(pStart);
          pStart = pJoin;
        }
        pEdge->setStart(pStart);
        pStart->addEdge(pEdge);
        if (j + 1 == loop.m_curves.size()) {
          HxObjBrVertex* pLoopStart = pLoop->getCoedge()->GetEdge()->getStart();
          if (!pLoopStart)
            return kBrepNotBuilt;
          build.discard(pEnd);
          pEnd = pLoopStart;
        }
        pEdge->setEnd(pEnd);
        pEnd->addEdge(pEdge);
      }
      pEdge->setCurve3d(pCurve3d.release());
      HxObjBrCoedge* pCoedge = build.make<HxObjBrCoedge>();
      pCoedge->setHxGeNurbCurve2d(pCurve2d.release());
      pCoedge->setEdge(pEdge);
      pEdge->setCoedge(pCoedge);
      pLoop->addCoedge(pCoedge);
    }
    pFace->addLoop(pLoop);
  }
  HxObjBrShell* pShell = build.make<HxObjBrShell>();
  pShell->SetFace(pFace);
  pFace->setShell(pShell);
  HxObjBrComplex* pComplex = build.make<HxObjBrComplex>();
  pComplex->setShell(pShell);
  pShell->SetComplex(pComplex);
  HxObjBrBrep* pBody = build.make<HxObjBrBrep>();
  pBody->setComplex(pComplex);
  pComplex->setBody(pBody);
  std::unique_ptr<HxObjBrFile> pFile(new HxObjBrFile());
  pFile->setBody(pBody);
  pFile->setComplex(pComplex);
  pBody->setFile(pFile.get());
  build.handTo(*pFile);
  pFile->formEntityList();
  brep.set(pFile->getIBr());
  pSurface->m_pBrFile = pFile.release();
  return kOk;
}

} // namespace ObjKit
