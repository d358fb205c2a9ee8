// Group shells, face materials and vertex normals of the OBJ document.
#include "document/HxObjDbImpl.h"
#include "module/HxObjKitResults.h"

#include <algorithm>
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

// One corner of a face that needs normals: its vertex index, the face's place among those
// faces and the corner's place in the face.
struct FaceCorner
{
  unsigned vertex;
  unsigned face;
  unsigned corner;
};

// Appends one normal per corner of the run [first, end) (all of one vertex); the corners of
// one face that repeat the vertex all take the index appended last for that face.
void assignVertexNormal(std::vector<HxGeVector3d>& pool, const std::vector<HxObjFace*>& faces,
                        const std::vector<FaceCorner>& corners, std::size_t first, std::size_t end,
                        const HxGeVector3d& normal)
{
  const unsigned base = static_cast<unsigned>(pool.size());
  pool.insert(pool.end(), end - first, normal);
  for (std::size_t k = first; k < end;)
  {
    std::size_t blockEnd = k;
    while (blockEnd < end && corners[blockEnd].face == corners[k].face)
      ++blockEnd;
    const unsigned normalIndex = base + static_cast<unsigned>(blockEnd - 1 - first);
    HxObjFace& face = *faces[corners[k].face];
    for (; k < blockEnd; ++k)
      face.m_normalIndices[corners[k].corner] = normalIndex;
  }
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
// Every corner is visited a fixed number of times, so one huge face costs no more than
// many small ones with the same corner count.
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

  std::vector<HxGeVector3d> faceNormals;
  std::vector<FaceCorner> corners;
  faceNormals.reserve(faces.size());
  for (unsigned f = 0; f < faces.size(); ++f)
  {
    HxObjFace& face = *faces[f];
    faceNormals.push_back(faceNormal(face));
    face.m_normalIndices.resize(face.m_vertexIndices.size());
    for (unsigned i = 0; i < face.m_vertexIndices.size(); ++i)
      corners.push_back(FaceCorner{face.m_vertexIndices[i], f, i});
  }
  // Ordered by vertex; the stable sort keeps the corners of one vertex in the order met.
  std::stable_sort(corners.begin(), corners.end(),
                   [](const FaceCorner& a, const FaceCorner& b) { return a.vertex < b.vertex; });
  for (std::size_t first = 0; first < corners.size();)
  {
    std::size_t end = first;
    HxGeVector3d sum;
    for (; end < corners.size() && corners[end].vertex == corners[first].vertex; ++end)
      sum += faceNormals[corners[end].face];
    HxGeVector3d average = sum / double(end - first);
    average.normalizeGetLength(1e-10);
    assignVertexNormal(m_normals, faces, corners, first, end, average);
    first = end;
  }
}

} // namespace ObjKit
