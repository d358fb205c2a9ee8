/*
 * Holds the contents of one OBJ document in memory and moves geometry in and out of its pools. The
 * put methods append values and report the positions they got; the get methods turn such positions
 * back into values. putFace joins the two sides, storing its points through putVS and putVTS and
 * handing a face with the resulting indices to the current group. The constructor prepares the
 * state the other methods rely on: a current group, a material database and one placeholder in
 * each pool.
 */
#include "document/HxObjDbImpl.h"
#include "document/HxObjGroupIteratorImpl.h"

namespace ObjKit {
namespace {
const wchar_t* const kDefaultMaterial = L"Default_Plain_White";
const wchar_t* const kDefaultGroup = L"default";

// Appends the resolved entries of a pool; false with the output untouched when any index is out of range.
template <class Out, class Pool, class Convert>
bool resolve(Out& out, const Pool& pool, const HxArray<unsigned>& indices, Convert convert)
{
  // An empty index list gives false as well, so a false result does not by itself mean a bad
  // index.
  if (indices.isEmpty())
    return false;
  // All indices are checked before the first append, which is what keeps the output untouched on
  // failure. Index 0 passes and yields the placeholder.
  for (unsigned i = 0; i < indices.size(); ++i)
    if (indices[i] >= pool.size())
      return false;
  out.reserve(out.size() + indices.size());
  for (unsigned i = 0; i < indices.size(); ++i)
    out.push_back(convert(pool[indices[i]]));
  return true;
}

// Appends count entries, item(i) for each i, to the pool and their new positions to the index list.
template <class Pool, class Item>
void appendToPool(Pool& pool, unsigned count, HxArray<unsigned>& indices, Item item)
{
  pool.reserve(pool.size() + count);
  indices.reserve(indices.size() + count);
  for (unsigned i = 0; i < count; ++i) {
    // The position is taken before the push. In a pool holding just its placeholder, three items
    // get 1, 2 and 3.
    indices.push_back(static_cast<unsigned>(pool.size()));
    pool.push_back(item(i));
  }
}
} // namespace

HxObjDbImpl::HxObjDbImpl()
{
  m_pMtlDb = HxMtlDbImpl::createObject();
  HxSmartPtr<HxMtlImpl> pDefault = m_pMtlDb->addMaterial(kDefaultMaterial, HxString());
  const unsigned rgb = kFormRgb;
  const double one = 1.0;
  pDefault->setValue(kKd, kValForm, &rgb);
  pDefault->setValue(kKd, kValX, &one);
  pDefault->setValue(kKd, kValY, &one);
  pDefault->setValue(kKd, kValZ, &one);

  HxSmartPtr<HxObjGroupImpl> pGroup = HxObjGroupImpl::createObject();
  pGroup->m_name = kDefaultGroup;
  // putFace uses the current group without a null check, so one has to exist from the start.
  addGroup(pGroup);

  // isEmpty counts on this vertex placeholder: a pool of size 1 holds no real vertex.
  m_vertices.push_back(HxObjVertex());
  m_texCoords.push_back(HxGePoint2d());
  m_normals.push_back(HxGeVector3d());
  m_paramVertices.push_back(HxObjVertexPoint());
  // The curve placeholder is a heap object like the other entries, so the destructor can delete
  // the whole list uniformly.
  m_curves2d.push_back(new HxObjCurve2D());
}

HxObjDbImpl::~HxObjDbImpl()
{
  for (HxObjCurve2D* pCurve : m_curves2d)
    delete pCurve;
  delete m_pPendingGeom;
  delete m_pPendingCurve2d;
  // Groups may outlive the document through callers' references: forget the owner.
  for (const HxSmartPtr<HxObjGroupImpl>& pGroup : m_groups)
    pGroup->m_pDb = nullptr;
}

void HxObjDbImpl::addGroup(const HxSmartPtr<HxObjGroupImpl>& pGroup)
{
  if (pGroup.isNull())
    return;
  m_groups.push_back(pGroup);
  m_groupIndex[pGroup.get()] = m_groups.size() - 1;
  m_pCurGroup = pGroup;
  pGroup->m_pDb = this;
}

int HxObjDbImpl::groupIndex(const HxObjGroup* pGroup) const
{
  // The pointer is compared and hashed but not dereferenced. If A is erased directly from the list
  // A, B, C, the map still places B at 1, where C now sits; holds rejects that and the rebuild
  // finds B at 0. Asking for a group that is not held costs a full rebuild each time.
  if (!pGroup)
    return -1;
  // The index follows the list; it is rebuilt when it misses, as after a change made to the
  // list directly.
  auto holds = [&](std::size_t i) { return i < m_groups.size() && m_groups[i].get() == pGroup; };
  auto found = m_groupIndex.find(pGroup);
  if (found != m_groupIndex.end() && holds(found->second))
    return static_cast<int>(found->second);
  m_groupIndex.clear();
  for (std::size_t i = 0; i < m_groups.size(); ++i)
    m_groupIndex.emplace(m_groups[i].get(), i);
  found = m_groupIndex.find(pGroup);
  return found != m_groupIndex.end() && holds(found->second) ? static_cast<int>(found->second) : -1;
}

bool HxObjDbImpl::isEmpty() const
{
  bool anyEntity = false;
  for (const HxSmartPtr<HxObjGroupImpl>& pGroup : m_groups)
    anyEntity = anyEntity || !pGroup->m_entities.empty();
  // Entities alone are not enough: without a real vertex the document still counts as empty.
  return !anyEntity || m_vertices.size() < 2;
}

HxSmartPtr<HxObjGroupIterator> HxObjDbImpl::createGroupsIterator()
{
  HxSmartPtr<HxObjGroupIteratorImpl> pIterator = HxObjGroupIteratorImpl::createObject();
  pIterator->setDb(this);
  pIterator->start(true);
  return HxSmartPtr<HxObjGroupIterator>(pIterator.get());
}

HxSmartPtr<HxMtlDb> HxObjDbImpl::getMtlDb() const
{
  return HxSmartPtr<HxMtlDb>(m_pMtlDb.get());
}

void HxObjDbImpl::putVS(unsigned count, const HxGePoint3d* pPoints, HxArray<unsigned>& indices, const int* pIndexMap)
{
  if (!pPoints)
    return;
  appendToPool(m_vertices, count, indices, [&](unsigned i) {
    // With a map, count is the number of map entries used: the map {2, 0} with count 2 appends
    // pPoints[2], then pPoints[0]. Map entries are not range checked, so they must lie within
    // pPoints.
    const HxGePoint3d& p = pPoints[pIndexMap ? pIndexMap[i] : static_cast<int>(i)];
    return HxObjVertex{p.x, p.y, p.z, 1.0};
  });
}

void HxObjDbImpl::putVWS(unsigned count, const HxGePoint3d* pPoints, const double* pWeights, HxArray<unsigned>& indices)
{
  if (!pPoints)
    return;
  appendToPool(m_vertices, count, indices, [&](unsigned i) {
    // Coordinates are stored as given, not multiplied by the weight; without weights each vertex
    // gets 1.0.
    return HxObjVertex{pPoints[i].x, pPoints[i].y, pPoints[i].z, pWeights ? pWeights[i] : 1.0};
  });
}

void HxObjDbImpl::putVTS(unsigned count, const HxGePoint2d* pPoints, HxArray<unsigned>& indices)
{
  if (pPoints)
    appendToPool(m_texCoords, count, indices, [&](unsigned i) { return pPoints[i]; });
}

void HxObjDbImpl::putVNS(unsigned count, const HxGeVector3d* pNormals, HxArray<unsigned>& indices)
{
  if (pNormals)
    appendToPool(m_normals, count, indices, [&](unsigned i) { return pNormals[i]; });
}

void HxObjDbImpl::putFace(const HxArray<HxGePoint3d>& points, const HxArray<HxGePoint2d>& texCoords)
{
  if (points.isEmpty())
    return;
  HxObjFace* pFace = new HxObjFace();
  putVS(points.size(), points.getPtr(), pFace->m_vertexIndices);
  // Texture coordinates are kept only when there is exactly one per point; otherwise the face gets
  // no texture indices at all.
  if (texCoords.size() == points.size())
    putVTS(texCoords.size(), texCoords.getPtr(), pFace->m_textureIndices);
  pFace->m_pMaterial = m_pMtlDb->currentMaterial();
  // The group owns the face from here on and deletes it in its destructor.
  m_pCurGroup->addEntity(pFace);
}

bool HxObjDbImpl::getVS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const
{
  // The weight is dropped, and x, y and z are returned without being divided by it.
  return resolve(points, m_vertices, indices, [](const HxObjVertex& v) { return HxGePoint3d(v.x, v.y, v.z); });
}

bool HxObjDbImpl::getVTS(HxArray<HxGePoint2d>& points, const HxArray<unsigned>& indices) const
{
  return resolve(points, m_texCoords, indices, [](const HxGePoint2d& p) { return p; });
}

bool HxObjDbImpl::getVNS(HxArray<HxGeVector3d>& normals, const HxArray<unsigned>& indices) const
{
  return resolve(normals, m_normals, indices, [](const HxGeVector3d& n) { return n; });
}

bool HxObjDbImpl::getVPS(HxArray<HxGePoint3d>& points, const HxArray<unsigned>& indices) const
{
  return resolve(points, m_paramVertices, indices,
                 [](const HxObjVertexPoint& p) { return HxGePoint3d(p.u, p.v, p.w); });
}

} // namespace ObjKit
