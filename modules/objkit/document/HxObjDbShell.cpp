// Group shells, face materials and vertex normals of the OBJ document.
#include "document/HxObjDbImpl.h"
#include "module/HxObjKitResults.h"

#include <map>
#include <set>
#include <tuple>

namespace ObjKit
{
namespace
{
// One shell vertex: a distinct (vertex, normal, texture) triple of the group's corners.
struct FaceVertex
{
  unsigned vertexIndex;
  unsigned normalIndex;
  unsigned textureIndex;
  bool operator<(const FaceVertex& o) const
  {
    return std::tie(vertexIndex, normalIndex, textureIndex) < std::tie(o.vertexIndex, o.normalIndex, o.textureIndex);
  }
};

unsigned cornerIndex(const HxArray<unsigned>& indices, unsigned corner)
{
  if (corner >= indices.size())
    throw HxError_InvalidIndex();
  return indices[corner];
}

// Leaves a single entry when every face carries the same material (or none).
void collapseMaterials(HxArray<HxSmartPtr<HxMtl>>& materials, const std::set<const HxMtl*>& distinct,
                       const HxSmartPtr<HxMtl>& only)
{
  if (distinct.size() != 1)
    return;
  materials.clear();
  materials.push_back(only);
}

bool needsNormals(const HxObjFace& face)
{
  return face.m_normalIndices.size() != face.m_vertexIndices.size();
}
} // namespace

HxObjGroupImpl* HxObjDbImpl::ownGroup(const HxSmartPtr<HxObjGroup>& group) const
{
  const int index = groupIndex(group.get());
  return index < 0 ? nullptr : m_groups[index].get();
}

HxResult HxObjDbImpl::getGroupShell(HxSmartPtr<HxObjGroup> group, HxArray<HxGePoint3d>& vertices,
                                    HxArray<HxGePoint2d>& texCoords, HxArray<HxGeVector3d>& normals,
                                    HxArray<unsigned>& faces, HxArray<HxSmartPtr<HxMtl>>& materials)
{
  HxObjGroupImpl* pGroup = ownGroup(group);
  if (!pGroup)
    return kGroupNotInDocument;
  try
  {
    std::map<FaceVertex, unsigned> shellVertices;
    std::set<const HxMtl*> distinct;
    HxSmartPtr<HxMtl> lastMaterial;
    vertices.reserve(vertices.size() + static_cast<unsigned>(m_vertices.size()));
    for (HxObjGeomEntity* pEntity : pGroup->m_entities)
    {
      if (pEntity->type() != kObjFace || pEntity->m_vertexIndices.isEmpty())
        continue;
      const HxObjFace& face = *static_cast<HxObjFace*>(pEntity);
      const bool hasNormals = !face.m_normalIndices.isEmpty();
      const bool hasTexture = !face.m_textureIndices.isEmpty();
      distinct.insert(face.m_pMaterial.get());
      lastMaterial = face.m_pMaterial;
      faces.push_back(face.m_vertexIndices.size());
      for (unsigned corner = 0; corner < face.m_vertexIndices.size(); ++corner)
      {
        const FaceVertex key{face.m_vertexIndices[corner], hasNormals ? cornerIndex(face.m_normalIndices, corner) : 0,
                             hasTexture ? cornerIndex(face.m_textureIndices, corner) : 0};
        auto found = shellVertices.find(key);
        if (found == shellVertices.end())
        {
          const HxObjVertex& v = poolAt(m_vertices, key.vertexIndex);
          const HxGeVector3d* pNormal = hasNormals ? &poolAt(m_normals, key.normalIndex) : nullptr;
          const HxGePoint2d* pTexture = hasTexture ? &poolAt(m_texCoords, key.textureIndex) : nullptr;
          found = shellVertices.emplace(key, vertices.size()).first;
          vertices.push_back(HxGePoint3d(v.x, v.y, v.z));
          if (pNormal)
            normals.push_back(*pNormal);
          if (pTexture)
            texCoords.push_back(*pTexture);
        }
        faces.push_back(found->second);
      }
      materials.push_back(face.m_pMaterial);
    }
    collapseMaterials(materials, distinct, lastMaterial);
  }
  catch (const HxError& e)
  {
    return e.code();
  }
  return kOk;
}

HxResult HxObjDbImpl::getFaceMaterials(HxSmartPtr<HxObjGroup> group, HxArray<HxSmartPtr<HxMtl>>& materials)
{
  HxObjGroupImpl* pGroup = ownGroup(group);
  if (!pGroup)
    return kGroupNotInDocument;
  std::set<const HxMtl*> distinct;
  HxSmartPtr<HxMtl> lastMaterial;
  for (HxObjGeomEntity* pEntity : pGroup->m_entities)
  {
    if (pEntity->type() != kObjFace)
      continue;
    const HxObjFace& face = *static_cast<HxObjFace*>(pEntity);
    materials.push_back(face.m_pMaterial);
    distinct.insert(face.m_pMaterial.get());
    lastMaterial = face.m_pMaterial;
  }
  collapseMaterials(materials, distinct, lastMaterial);
  return kOk;
}

// Normal of the plane through the face's first three distinct corners; zero when there are fewer.
HxGeVector3d HxObjDbImpl::faceNormal(const HxObjFace& face) const
{
  HxGePoint3d corners[3];
  unsigned found = 0;
  for (unsigned i = 0; i < face.m_vertexIndices.size() && found < 3; ++i)
  {
    const HxObjVertex& v = m_vertices[face.m_vertexIndices[i]];
    const HxGePoint3d p(v.x, v.y, v.z);
    bool known = false;
    for (unsigned k = 0; k < found; ++k)
      known = known || corners[k].isEqualTo(p, HxGeContext::gTol);
    if (!known)
      corners[found++] = p;
  }
  if (found < 3)
    return HxGeVector3d();
  HxGeVector3d n = (corners[0] - corners[1]).crossProduct(corners[1] - corners[2]);
  n.normalizeGetLength(1e-10);
  return n;
}

// Faces that lack a complete normal list get smooth normals averaged over the faces
// (among those) that share each vertex index; faces with complete normals keep them.
void HxObjDbImpl::calculateVertexNormals(HxSmartPtr<HxObjGroup> group)
{
  HxObjGroupImpl* pGroup = ownGroup(group);
  if (!pGroup)
    return;
  std::vector<HxObjFace*> faces;
  for (HxObjGeomEntity* pEntity : pGroup->m_entities)
    if (pEntity->type() == kObjFace && needsNormals(*static_cast<HxObjFace*>(pEntity)))
      faces.push_back(static_cast<HxObjFace*>(pEntity));
  // A vertex index outside the pool leaves the group as it is rather than half done.
  for (HxObjFace* pFace : faces)
    for (unsigned i = 0; i < pFace->m_vertexIndices.size(); ++i)
      if (pFace->m_vertexIndices[i] >= m_vertices.size())
        return;

  std::map<const HxObjFace*, HxGeVector3d> faceNormals;
  std::multimap<unsigned, HxObjFace*> corners;
  for (HxObjFace* pFace : faces)
  {
    faceNormals[pFace] = faceNormal(*pFace);
    pFace->m_normalIndices.resize(pFace->m_vertexIndices.size());
    for (unsigned i = 0; i < pFace->m_vertexIndices.size(); ++i)
      corners.emplace(pFace->m_vertexIndices[i], pFace);
  }
  for (auto it = corners.begin(); it != corners.end();)
  {
    const unsigned vertex = it->first;
    const auto range = corners.equal_range(vertex);
    HxGeVector3d sum;
    unsigned count = 0;
    for (auto k = range.first; k != range.second; ++k, ++count)
      sum += faceNormals[k->second];
    HxGeVector3d average = sum / count;
    average.normalizeGetLength(1e-10);
    for (auto k = range.first; k != range.second; ++k)
    {
      const unsigned normalIndex = static_cast<unsigned>(m_normals.size());
      m_normals.push_back(average);
      HxObjFace& face = *k->second;
      for (unsigned i = 0; i < face.m_vertexIndices.size(); ++i)
        if (face.m_vertexIndices[i] == vertex)
          face.m_normalIndices[i] = normalIndex;
    }
    it = range.second;
  }
}

} // namespace ObjKit
