#include "ObjKitTestSupport.h"

#include "document/brep/HxObjBrFile.h"

#include "br/HxBrBrep.h"
#include "br/HxBrTraversers.h"
#include "gi/HxGiPrimitiveData.h"

#include <memory>
#include <stdexcept>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
// A bilinear B-spline patch over the unit square, (u, v) -> (u, v, 0), trimmed by a square
// of four lines (one of them preceded by a curve that collapses to a point) and holed by
// one closed polygon.
const char* const kTrimmedSurface = "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\n"
                                    "vp 0.1 0.1\nvp 0.9 0.1\nvp 0.9 0.9\nvp 0.1 0.9\n"
                                    "vp 0.4 0.4\nvp 0.6 0.4\nvp 0.6 0.6\nvp 0.4 0.6\n"
                                    "cstype bspline\ndeg 1\n"
                                    "curv2 1 2\nparm u 0 0 1 1\nend\n"
                                    "curv2 2 3\nparm u 0 0 1 1\nend\n"
                                    "curv2 3 4\nparm u 0 0 1 1\nend\n"
                                    "curv2 4 1\nparm u 0 0 1 1\nend\n"
                                    "curv2 5 6 7 8 5\nparm u 0 0 1 2 3 4 4\nend\n"
                                    "curv2 2 2\nparm u 0 0 1 1\nend\n"
                                    "deg 1 1\nsurf 0 1 0 1 1 2 3 4\nparm u 0 0 1 1\nparm v 0 0 1 1\n"
                                    "trim 0 1 1 0 1 2 0 1 6 0 1 3 0 1 4\nhole 0 4 5\nend\n"
                                    "surf 0 1 0 1 1 2 3 4\nparm u 0 0 1 1\nparm v 0 0 1 1\nend\n"
                                    "surf 0 1 0 1 1 2 3 4\nparm u 0 0 1 1\nparm v 0 0 1 1\nhole\nend\n"
                                    "surf 0 1 0 1 1 2 3 4\nparm u 0 0 1 1\nparm v 0 0 1 1\ntrim 0 1 9\nend\n";

class BrepTest : public RegisteredTest
{
protected:
  void SetUp() override
  {
    RegisteredTest::SetUp();
    HxResult result = kOk;
    m_pDb = importText(kTrimmedSurface, &result);
    ASSERT_EQ(result, kOk);
    ASSERT_EQ(m_pDb->m_groups[0]->m_entities.size(), 4u);
  }
  void TearDown() override
  {
    m_pDb.release();
    RegisteredTest::TearDown();
  }
  const HxObjSurface* surface(unsigned i) const
  {
    return static_cast<const HxObjSurface*>(m_pDb->m_groups[0]->m_entities[i]);
  }

  HxSmartPtr<HxObjDbImpl> m_pDb;
};

TEST_F(BrepTest, WalksFacesLoopsEdgesAndVertices)
{
  HxBrBrep brep;
  ASSERT_EQ(m_pDb->getBrep(brep, surface(0)), kOk);
  const std::vector<HxIBrFace*> faces = HxBrTraversers::faces(brep);
  ASSERT_EQ(faces.size(), 1u);
  const std::vector<HxIBrLoop*> loops = HxBrTraversers::loops(faces[0]);
  ASSERT_EQ(loops.size(), 2u);

  const std::vector<HxIBrCoedge*> outer = HxBrTraversers::coedges(loops[0]);
  ASSERT_EQ(outer.size(), 4u);
  for (std::size_t i = 0; i < outer.size(); ++i) {
    HxIBrEdge* pEdge = outer[i]->getEdge();
    HxIBrEdge* pNext = outer[(i + 1) % outer.size()]->getEdge();
    EXPECT_EQ(pEdge->getVertex2(), pNext->getVertex1()) << i;
    EXPECT_EQ(outer[i]->getLoop(), loops[0]);
    EXPECT_EQ(loops[0]->find(pEdge), outer[i]);
  }
  EXPECT_TRUE(outer[0]->getEdge()->getVertex1()->getPoint().isEqualTo(HxGePoint3d(0.1, 0.1, 0.0)));

  const std::vector<HxIBrCoedge*> hole = HxBrTraversers::coedges(loops[1]);
  ASSERT_EQ(hole.size(), 1u);
  HxIBrEdge* pClosed = hole[0]->getEdge();
  EXPECT_EQ(pClosed->getVertex1(), pClosed->getVertex2());
  HxGeNurbCurve2d holeCurve;
  ASSERT_TRUE(loops[1]->getParamCurveAsNurb(hole[0], holeCurve));
  EXPECT_TRUE(holeCurve.isPeriodic());
  EXPECT_EQ(loops[1]->find(outer[0]->getEdge()), nullptr);

  EXPECT_EQ(HxBrTraversers::edges(brep).size(), 5u);
  EXPECT_EQ(HxBrTraversers::vertices(brep).size(), 5u);
  HxIBrShell* pShell = nullptr;
  EXPECT_THROW(brep.impl()->next(static_cast<const HxIBrShell*>(nullptr), pShell), HxError_InvalidIndex);
}

TEST_F(BrepTest, AdapterQueries)
{
  HxBrBrep brep;
  ASSERT_EQ(m_pDb->getBrep(brep, surface(0)), kOk);
  HxIBrFace* pFace = HxBrTraversers::faces(brep).at(0);
  HxIBrLoop* pLoop = HxBrTraversers::loops(pFace).at(0);
  HxIBrCoedge* pCoedge = HxBrTraversers::coedges(pLoop).at(0);
  HxIBrEdge* pEdge = pCoedge->getEdge();
  HxIBrVertex* pVertex = pEdge->getVertex1();

  HxGe::EntityId type = HxGe::kEntity3d;
  EXPECT_TRUE(pFace->getSurfaceType(type));
  EXPECT_EQ(type, HxGe::kNurbSurface);
  EXPECT_EQ(pFace->getFill(), nullptr);
  EXPECT_EQ(pFace->getExtraFilling(), nullptr);
  // The face has no colour, material, mapping, hatch or one-piece form: each query says so
  // and leaves what it was given as it was.
  HxDbStub* pMaterialId = reinterpret_cast<HxDbStub*>(&type);
  HxString materialName(L"kept");
  HxGiMapper mapper;
  mapper.setProjection(HxGiMapper::kBox);
  std::vector<HxBrPatternLine> lines(1);
  HxBrFillingAttributes filling;
  filling.scale = 2.0;
  HxGeNurbSurface trimmedSurface;
  std::vector<std::vector<HxGeNurbCurve2d>> trimmingLoops(1);
  unsigned trueColor = 7;
  unsigned short colorIndex = 7;
  const std::pair<const char*, bool> answers[] = {
      {"getTrueColor", pFace->getTrueColor(trueColor)},
      {"getColorIndex", pFace->getColorIndex(colorIndex)},
      {"getMaterial by id", pFace->getMaterial(pMaterialId)},
      {"getMaterial by name", pFace->getMaterial(materialName)},
      {"getMaterialMapper", pFace->getMaterialMapper(mapper)},
      {"getFillPattern", pFace->getFillPattern(lines)},
      {"getFillingAttributes", pFace->getFillingAttributes(filling)},
      {"getTrimmedNurbs", pFace->getTrimmedNurbs(trimmedSurface, trimmingLoops)},
  };
  for (const auto& answer : answers)
    EXPECT_FALSE(answer.second) << answer.first;
  EXPECT_EQ(pMaterialId, reinterpret_cast<HxDbStub*>(&type));
  EXPECT_EQ(materialName, HxString(L"kept"));
  EXPECT_EQ(mapper.projection(), HxGiMapper::kBox);
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_EQ(filling.scale, 2.0);
  EXPECT_EQ(trimmingLoops.size(), 1u);
  EXPECT_EQ(trueColor, 7u);
  EXPECT_EQ(colorIndex, 7u);
  EXPECT_EQ(pEdge->getCurveType(), HxGe::kSurfaceCurve2dTo3d);
  // The adapter measures nothing and tests no containment: every element says so.
  for (const HxIBrEntity* pEntity :
       {static_cast<const HxIBrEntity*>(pFace), static_cast<const HxIBrEntity*>(pLoop),
        static_cast<const HxIBrEntity*>(pEdge), static_cast<const HxIBrEntity*>(pVertex)}) {
    double measure = 0;
    HxGePoint3d centroid;
    HxGeBoundBlock3d block;
    int containment = 0, hits = 0;
    HxIBrEntity* pContainer = nullptr;
    std::int64_t marker = 0;
    EXPECT_EQ(pEntity->getMassProps(measure, centroid), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getVolume(measure), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getSurfaceArea(measure), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getPerimeterLength(measure), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getBoundBlock(block), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getPointContainment(HxGePoint3d(0.5, 0.5, 0), containment, pContainer), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getLineContainment(HxGePoint3d(0.5, 0.5, 1), HxGeVector3d(0, 0, -1), hits),
              int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getSubentPath(nullptr), int(kBrNotImplemented));
    EXPECT_EQ(pEntity->getGsMarker(marker), int(kBrNotImplemented));
    EXPECT_EQ(pContainer, nullptr);
    EXPECT_EQ(measure, 0.0);
  }
  EXPECT_TRUE(pFace->isEqualTo(pFace));
  EXPECT_FALSE(pFace->isEqualTo(pLoop));

  HxIBrCoedge* pOnEdge = nullptr;
  pCoedge->nextOnEdge(pCoedge, pOnEdge);
  EXPECT_EQ(pOnEdge, pCoedge);
  HxIBrCoedge* pEdgeCoedge = nullptr;
  pEdge->next(static_cast<const HxIBrCoedge*>(nullptr), pEdgeCoedge);
  EXPECT_EQ(pEdgeCoedge, pCoedge);

  HxGePoint2d param;
  EXPECT_FALSE(pVertex->getParamPoint(param, nullptr));
  ASSERT_TRUE(pVertex->getParamPoint(param, pLoop));
  EXPECT_NEAR(param.x, 0.1, 1e-6);
  EXPECT_NEAR(param.y, 0.1, 1e-6);
  std::unique_ptr<HxGeCurve3d> pCurve(pEdge->getGeCurve());
  EXPECT_TRUE(pCurve->evalPoint(pCurve->endParam()).isEqualTo(HxGePoint3d(0.9, 0.1, 0.0)));
  // The form with an argument hands out a copy of its own, as the caller's to delete.
  HxGeCurve3d* pHandedOut = nullptr;
  EXPECT_EQ(pEdge->getGeCurve(pHandedOut), int(kBrOk));
  std::unique_ptr<HxGeCurve3d> pSecond(pHandedOut);
  ASSERT_NE(pSecond, nullptr);
  EXPECT_NE(pSecond.get(), pCurve.get());
  EXPECT_TRUE(pSecond->evalPoint(pSecond->startParam()).isEqualTo(HxGePoint3d(0.1, 0.1, 0.0)));
  EXPECT_TRUE(pSecond->evalPoint(pSecond->endParam()).isEqualTo(HxGePoint3d(0.9, 0.1, 0.0)));

  HxBrBrep again;
  ASSERT_EQ(m_pDb->getBrep(again, surface(0)), kOk);
  EXPECT_EQ(again.impl(), brep.impl());
}

TEST_F(BrepTest, SurfacesThatCannotBeBuilt)
{
  HxBrBrep brep;
  EXPECT_EQ(m_pDb->getBrep(brep, nullptr), HxResult(24));
  EXPECT_EQ(m_pDb->getBrep(brep, surface(1)), HxResult(458));
  EXPECT_EQ(surface(1)->m_pBrFile, nullptr);
  EXPECT_EQ(m_pDb->getBrep(brep, surface(2)), HxResult(458));
  // A loop curve naming a 2D curve the document lacks is the standard out-of-range error.
  EXPECT_THROW(m_pDb->getBrep(brep, surface(3)), std::out_of_range);
  EXPECT_EQ(surface(3)->m_pBrFile, nullptr);
  EXPECT_TRUE(brep.isNull());
}

TEST_F(BrepTest, NurbsBuilders)
{
  std::unique_ptr<HxGeNurbSurface> pSurface(m_pDb->buildNurbSurface(surface(0)));
  ASSERT_TRUE(pSurface);
  EXPECT_EQ(pSurface->numControlPointsInU(), 2);
  EXPECT_FALSE(pSurface->isRationalInU());
  EXPECT_TRUE(pSurface->evalPoint(HxGePoint2d(0.25, 0.75)).isEqualTo(HxGePoint3d(0.25, 0.75, 0.0)));

  HxSmartPtr<HxObjDbImpl> pRational = importText(
      "v 0 0 0\nv 1 0 0 2\nv 2 0 0\nv 3 0 0\nv 0 1 0\nv 1 1 0\nv 2 1 0\nv 3 1 0\n"
      "cstype rat bspline\ndeg 3 1\nsurf 0 1 0 1 1 2 3 4 5 6 7 8\nparm u 0 0 0 0 1 1 1 1\nparm v 0 0 1 1\nend\n");
  std::unique_ptr<HxGeNurbSurface> pRat(
      pRational->buildNurbSurface(static_cast<const HxObjSurface*>(pRational->m_groups[0]->m_entities.at(0))));
  ASSERT_TRUE(pRat);
  EXPECT_TRUE(pRat->isRationalInU());
  EXPECT_TRUE(pRat->isRationalInV());
  EXPECT_EQ(pRat->numControlPointsInU(), 4);
  EXPECT_EQ(m_pDb->buildNurbCurve2d(nullptr, false), nullptr);
}
} // namespace
