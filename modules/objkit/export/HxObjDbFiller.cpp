/*
 * Collects the geometry handed over by the base vectorizer into an OBJ document and, when the view
 * ends, passes that document to a writer from the toolkit module. beginViewVectorization has to
 * run first, because the group and put calls use the document without a null check. Vertices,
 * texture coordinates and normals go into pools owned by the document, and entities in the current
 * group refer to them by index. Materials live in the document's own material database, whose
 * current material is stamped on each shell face as it is added.
 */
#include "export/HxObjDbFiller.h"
#include "export/ObjBuffer.h"
#include "io/HxObjPaths.h"

#include "objtoolkit/HxObjKitModule.h"
#include "kit/HxRxDynamicLinker.h"

#include <map>
#include <memory>

namespace ObjKit {

// The load is given back at once when the module was loaded already (as it is while its
// own code runs), so that asking for a writer leaves the module's load count as it was.
HxSmartPtr<HxObjExport> createObjExporter()
{
  HxRxDynamicLinker* pLinker = hxrxDynamicLinker();
  HxRxModulePtr pModule = pLinker->loadModule(L"ObjKit", true);
  if (pModule.isNull())
    return HxSmartPtr<HxObjExport>();
  HxSmartPtr<HxObjExport> pWriter = static_cast<HxObjKitModule*>(pModule.get())->createObjExporter();
  pModule.release();
  // A module already loaded once goes from 1 to 2 with the load above and back to 1 here. One that
  // was not loaded stands at 1 and stays loaded, since the returned writer comes from it. The
  // local module pointer is released first, so that it does not outlive the unload.
  if (pLinker->moduleLoadCount(L"ObjKit") > 1)
    pLinker->unloadModule(L"ObjKit");
  return pWriter;
}

void HxObjDbFiller::beginViewVectorization()
{
  // A document already in the options is continued, so a later view with the same options adds to
  // what an earlier one collected. Otherwise the new document is stored in the options, where the
  // caller can pick it up after the export.
  if (m_pOptions && !m_pOptions->m_pObjDb.isNull())
    m_pObjDb = HxSmartPtr<HxObjDbImpl>(m_pOptions->m_pObjDb);
  else {
    m_pObjDb = HxSmartPtr<HxObjDbImpl>(HxObjDb::createObject());
    if (m_pOptions)
      m_pOptions->m_pObjDb = HxSmartPtr<HxObjDb>(m_pObjDb.get());
  }
  // Set before the base class begins the view, so that the base already works with the document's
  // material database.
  m_pMtlDb = m_pObjDb->m_pMtlDb;
  HxObjVectorizer::beginViewVectorization();
}

// Group numbers continue from the document's group count, the default group included.
void HxObjDbFiller::declareNewGroup()
{
  declareNewGroup(groupName(static_cast<int>(m_pObjDb->m_groups.size())));
}

void HxObjDbFiller::declareNewGroup(const HxString& name)
{
  HxSmartPtr<HxObjGroupImpl> pGroup = HxObjGroupImpl::createObject();
  pGroup->m_name = name;
  m_pObjDb->addGroup(pGroup);
}

// Adds an entity that consists of nothing but a vertex list; putVS fills in the indices. The
// unique_ptr owns the entity until the group takes it, so an exception in putVS does not leak it.
template <class Entity>
void HxObjDbFiller::putVertexEntity(unsigned count, const HxGePoint3d* points)
{
  if (count == 0 || !points)
    return;
  std::unique_ptr<Entity> pEntity(new Entity());
  m_pObjDb->putVS(count, points, pEntity->m_vertexIndices);
  m_pObjDb->m_pCurGroup->addEntity(pEntity.release());
}

void HxObjDbFiller::putPoints(unsigned count, const HxGePoint3d* points)
{
  putVertexEntity<HxObjPoints>(count, points);
}

void HxObjDbFiller::putPolyline(unsigned count, const HxGePoint3d* points)
{
  putVertexEntity<HxObjPolyline>(count, points);
}

namespace {
// One pool entry per shell vertex: a shell index seen before names the same entry.
template <class Value, class Append>
unsigned pooled(std::map<int, unsigned>& map, int shellIndex, int count, const Value* values, Append append)
{
  // An index is checked against the count the first time it turns up; a hit in the map has passed
  // that check already. An index outside the values throws, and what was pooled before it stays in
  // the document.
  const auto it = map.find(shellIndex);
  if (it != map.end())
    return it->second;
  if (shellIndex < 0 || shellIndex >= count)
    throw HxError_InvalidIndex();
  const unsigned index = append(values[shellIndex]);
  map[shellIndex] = index;
  return index;
}
} // namespace

void HxObjDbFiller::putShell(int numVertices, const HxGePoint3d* vertices, int faceListSize, const int* faceList,
                             const HxGiEdgeData*, const HxGiFaceData* pFaceData, const HxGiVertexData*,
                             HxSmartPtr<HxMtlImpl> pMaterial, const HxArray<HxGePoint2d>* pTexCoords,
                             const HxGeVector3d* pNormals)
{
  HxObjDbImpl& db = *m_pObjDb;
  db.m_vertices.reserve(db.m_vertices.size() + numVertices);
  std::map<int, unsigned> vMap, vtMap, vnMap;
  HxDbStub* const* pFaceMaterials = pFaceData ? pFaceData->materials() : nullptr;
  if (!pFaceMaterials && pMaterial != m_pMtlDb->currentMaterial())
    declareNewMaterial(pMaterial);
  const bool withTextures = pTexCoords && !pTexCoords->isEmpty();
  HxDbStub* pLastId = nullptr;
  int face = 0;
  // The list holds a count followed by that many indices, face after face. For {3,0,1,2,3,0,2,3}
  // pos goes 0, 4, 8 and face goes 0, 1; vertices 0 and 2 of the second face reuse the pool
  // entries made by the first.
  for (int pos = 0; pos < faceListSize; pos += faceList[pos] + 1, ++face) {
    std::unique_ptr<HxObjFace> pFace(new HxObjFace());
    for (int i = 1; i <= faceList[pos] && pos + i < faceListSize; ++i) {
      const int index = faceList[pos + i];
      pFace->m_vertexIndices.push_back(pooled(vMap, index, numVertices, vertices, [&db](const HxGePoint3d& p) {
        db.m_vertices.push_back(HxObjVertex{p.x, p.y, p.z, 1.0});
        return static_cast<unsigned>(db.m_vertices.size() - 1);
      }));
      if (pNormals)
        pFace->m_normalIndices.push_back(pooled(vnMap, index, numVertices, pNormals, [&db](const HxGeVector3d& n) {
          db.m_normals.push_back(n);
          return static_cast<unsigned>(db.m_normals.size() - 1);
        }));
      if (withTextures)
        pFace->m_textureIndices.push_back(pooled(vtMap, index, static_cast<int>(pTexCoords->size()),
                                                 pTexCoords->getPtr(), [&db](const HxGePoint2d& t) {
                                                   db.m_texCoords.push_back(t);
                                                   return static_cast<unsigned>(db.m_texCoords.size() - 1);
                                                 }));
    }
    if (pFaceMaterials && pFaceMaterials[face] != pLastId) {
      pLastId = pFaceMaterials[face];
      HxSmartPtr<HxMtlImpl> pFaceMaterial = materialOfId(pLastId);
      if (pFaceMaterial != m_pMtlDb->currentMaterial())
        declareNewMaterial(pFaceMaterial);
    }
    pFace->m_pMaterial = m_pMtlDb->currentMaterial();
    db.m_pCurGroup->addEntity(pFace.release());
  }
}

void HxObjDbFiller::putNurbsCurve3d(const HxGeNurbCurve3d& curve)
{
  // A curve needs at least two control points; a shorter one is dropped without touching the
  // document.
  if (curve.numControlPoints() < 2)
    return;
  std::unique_ptr<HxObjCurve> pCurve(new HxObjCurve());
  pCurve->m_cstype = kCstypeBSpline;
  pCurve->m_rational = curve.isRational();
  pCurve->m_degree = static_cast<unsigned char>(curve.degree());
  pCurve->m_startParam = curve.startParam();
  pCurve->m_endParam = curve.endParam();
  for (int i = 0; i < curve.numKnots(); ++i)
    pCurve->m_knots.push_back(curve.knotAt(i));
  std::vector<HxGePoint3d> points;
  std::vector<double> weights;
  for (int i = 0; i < curve.numControlPoints(); ++i) {
    points.push_back(curve.controlPointAt(i));
    // The 0.0 is a filler that keeps both lists equally long; the weights are read for rational
    // curves alone.
    weights.push_back(curve.isRational() ? curve.weightAt(i) : 0.0);
  }
  if (curve.isRational())
    m_pObjDb->putVWS(static_cast<unsigned>(points.size()), points.data(), weights.data(), pCurve->m_vertexIndices);
  else
    m_pObjDb->putVS(static_cast<unsigned>(points.size()), points.data(), pCurve->m_vertexIndices);
  m_pObjDb->m_pCurGroup->addEntity(pCurve.release());
}

void HxObjDbFiller::putFace(HxArray<HxGePoint3d> points, HxArray<HxGePoint2d> texCoords)
{
  m_pObjDb->putFace(points, texCoords);
}

void HxObjDbFiller::endViewVectorization()
{
  // Without a file name or with an empty document nothing is written, but the base class still
  // ends the view. Textures are updated before exportFile, so that changes to the materials are in
  // place when the library is written.
  if (!m_fileName.isEmpty() && !m_pObjDb->isEmpty()) {
    HxSmartPtr<HxObjExport> pWriter = createObjExporter();
    if (!pWriter.isNull()) {
      if (m_pMtlDb->getMaterialsCount() > 0)
        updateTextures(HxObjPaths::mtlPathFor(m_fileName));
      pWriter->setObjDb(HxSmartPtr<HxObjDb>(m_pObjDb.get()));
      pWriter->exportFile(m_fileName, ObjBuffer::objHeader(m_pOptions));
    }
  }
  // The file exporter's library step is skipped: the OBJ writer writes the library itself.
  StubVectorizeView::endViewVectorization();
}

} // namespace ObjKit
