#include "document/brep/HxObjBrFile.h"
#include "document/brep/HxObjBrBrep.h"
#include "document/brep/HxObjBrCoedge.h"
#include "document/brep/HxObjBrComplex.h"
#include "document/brep/HxObjBrEdge.h"
#include "document/brep/HxObjBrFace.h"
#include "document/brep/HxObjBrLoop.h"
#include "document/brep/HxObjBrShell.h"
#include "document/brep/HxObjBrVertex.h"

#include "kit/HxError.h"

namespace ObjKit
{
namespace
{
// A cyclic walk over a list with its own cursor; an empty list has no first element.
template <class Element, class Interface>
void listNext(const std::vector<Element*>& list, unsigned& cursor, const Interface* pPrev, Interface*& pOut)
{
  if (list.empty())
    throw HxError_InvalidIndex();
  cursor = pPrev ? (cursor + 1) % static_cast<unsigned>(list.size()) : 0;
  pOut = list[cursor];
}

// Walks a ring from its first element, calling visit for each element once.
template <class Element, class Visit>
void forEachInRing(Element* pFirst, Visit visit)
{
  for (Element* p = pFirst; p;)
  {
    visit(p);
    p = p->getNext() == pFirst ? nullptr : p->getNext();
  }
}
} // namespace

HxObjBrFile::~HxObjBrFile()
{
  clearEntityList();
}

void HxObjBrFile::clearEntityList()
{
  for (HxIBrEntity* pEntity : m_ownedEntities)
    delete pEntity;
  m_ownedEntities.clear();
}

void HxObjBrFile::setComplex(HxObjBrComplex* pComplex)
{
  m_pComplex = pComplex;
  pComplex->setNext(pComplex);
}

void HxObjBrFile::next(const HxIBrBrep*, HxIBrBrep*& pOut) { pOut = m_pBody; }
void HxObjBrFile::next(const HxIBrComplex*, HxIBrComplex*& pOut) { pOut = m_pComplex; }

void HxObjBrFile::next(const HxIBrVertex* pPrev, HxIBrVertex*& pOut)
{
  listNext(m_vertexList, m_vertexPos, pPrev, pOut);
}

void HxObjBrFile::next(const HxIBrShell* pPrev, HxIBrShell*& pOut)
{
  listNext(m_shellList, m_shellPos, pPrev, pOut);
}

void HxObjBrFile::next(const HxIBrFace* pPrev, HxIBrFace*& pOut)
{
  listNext(m_faceList, m_facePos, pPrev, pOut);
}

void HxObjBrFile::next(const HxIBrEdge* pPrev, HxIBrEdge*& pOut)
{
  listNext(m_edgeList, m_edgePos, pPrev, pOut);
}

void HxObjBrFile::listEdgeVertices(HxObjBrEdge* pEdge)
{
  for (HxObjBrVertex* pVertex : {pEdge->getStart(), pEdge->getEnd()})
  {
    if (!pVertex)
      continue;
    adopt(pVertex);
    bool listed = false;
    for (const HxObjBrVertex* pListed : m_vertexList)
      listed = listed || pListed->GetPoint().isEqualTo(pVertex->GetPoint(), HxGeContext::gTol);
    if (!listed)
      m_vertexList.push_back(pVertex);
  }
}

void HxObjBrFile::formEntityList()
{
  HxObjBrComplex* pComplex = m_pBody ? m_pBody->getComplex() : nullptr;
  if (pComplex)
  {
    if (HxObjBrShell* pShell = pComplex->getShell())
    {
      m_faceList.push_back(pShell->GetFace());
      forEachInRing(pShell->GetFace(), [this](HxObjBrFace* pFace) {
        forEachInRing(pFace->getLoop(), [this](HxObjBrLoop* pLoop) {
          forEachInRing(pLoop->getCoedge(), [this](HxObjBrCoedge* pCoedge) {
            HxObjBrEdge* pEdge = pCoedge->GetEdge();
            listEdgeVertices(pEdge);
            m_edgeList.push_back(pEdge);
            adopt(pEdge);
            adopt(pCoedge);
          });
          adopt(pLoop);
        });
        adopt(pFace);
      });
      adopt(pShell);
    }
    adopt(pComplex);
  }
  if (m_pBody)
    adopt(m_pBody);
}

} // namespace ObjKit
