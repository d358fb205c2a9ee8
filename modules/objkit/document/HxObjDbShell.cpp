// Group shells, face materials and vertex normals of the OBJ document.
#include "document/HxObjDbImpl.h"
#include "module/HxObjKitResults.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ObjKit {
namespace {
// One shell vertex: a distinct (vertex, normal, texture) triple of the group's corners.
struct FaceVertex
{
  unsigned vertexIndex;
  unsigned normalIndex;
  unsigned textureIndex;
  bool operator==(const FaceVertex& o) const
  {
    return vertexIndex == o.vertexIndex && normalIndex == o.normalIndex && textureIndex == o.textureIndex;
  }
};

struct FaceVertexHash
{
  std::size_t operator()(const FaceVertex& k) const
  {
    const std::uint64_t mixed = (std::uint64_t(k.vertexIndex) << 32 | k.normalIndex) * 0x9E3779B97F4A7C15ull;
    return std::size_t(mixed ^ (mixed >> 29) ^ (std::uint64_t(k.textureIndex) * 0xC2B2AE3D27D4EB4Full));
  }
};

// The shell vertices of a group's corners, one per distinct triple. Most vertices meet
// one triple only: when the group's corners are many beside the document's vertices, a
// table by vertex index holds the first triple met at each vertex and a hash map the
// others, so that millions of corners cost no tree walks; a small group among many
// vertices keeps all its triples in the hash map, so that it costs no table of the pool.
class ShellVertices
{
public:
  static constexpr unsigned kNone = ~0u;

  ShellVertices(std::size_t vertexPool, std::size_t corners) : m_byVertex(vertexPool <= 4 * corners + 4096)
  {
    if (m_byVertex)
      m_first.assign(vertexPool, First{kNone, 0, 0});
    else
      m_more.reserve(corners);
  }

  // The shell vertex of the triple, or kNone; the vertex index is within the pool.
  unsigned find(const FaceVertex& key) const
  {
    if (m_byVertex) {
      const First& first = m_first[key.vertexIndex];
      if (first.shellVertex == kNone)
        return kNone;
      if (first.normalIndex == key.normalIndex && first.textureIndex == key.textureIndex)
        return first.shellVertex;
    }
    const auto found = m_more.find(key);
    return found == m_more.end() ? kNone : found->second;
  }
  void add(const FaceVertex& key, unsigned shellVertex)
  {
    if (m_byVertex && m_first[key.vertexIndex].shellVertex == kNone)
      m_first[key.vertexIndex] = First{shellVertex, key.normalIndex, key.textureIndex};
    else
      m_more.emplace(key, shellVertex);
  }

private:
  struct First
  {
    unsigned shellVertex;
    unsigned normalIndex;
    unsigned textureIndex;
  };
  bool m_byVertex;
  std::vector<First> m_first;
  std::unordered_map<FaceVertex, unsigned, FaceVertexHash> m_more;
};

unsigned cornerIndex(const HxArray<unsigned>& indices, unsigned corner)
{
  if (corner >= indices.size())
    throw HxError_InvalidIndex();
  return indices[corner];
}

// Gathers the faces' materials into the caller's array: one entry per face, or a single
// entry when every face carries the same one (or none). While the faces agree nothing is
// copied; the first that differs writes out those before it.
class FaceMaterials
{
public:
  explicit FaceMaterials(HxArray<HxSmartPtr<HxMtl>>& materials) : m_materials(materials) {}

  void add(const HxSmartPtr<HxMtl>& material)
  {
    if (!m_pFirst) {
      m_pFirst = &material;
    } else if (!m_mixed && material.get() != m_pFirst->get()) {
      m_mixed = true;
      m_materials.reserve(m_materials.size() + static_cast<unsigned>(m_faces));
      for (std::size_t i = 0; i < m_faces; ++i)
        m_materials.push_back(*m_pFirst);
    }
    if (m_mixed)
      m_materials.push_back(material);
    ++m_faces;
  }
  void finish()
  {
    if (m_mixed || !m_pFirst)
      return;
    m_materials.clear();
    m_materials.push_back(*m_pFirst);
  }

private:
  HxArray<HxSmartPtr<HxMtl>>& m_materials;
  const HxSmartPtr<HxMtl>* m_pFirst = nullptr;
  std::size_t m_faces = 0;
  bool m_mixed = false;
};

const HxObjFace* shellFace(const HxObjGeomEntity* pEntity)
{
  if (pEntity->type() != kObjFace || pEntity->m_vertexIndices.isEmpty())
    return nullptr;
  return static_cast<const HxObjFace*>(pEntity);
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
  for (std::size_t k = first; k < end;) {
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
  std::size_t faceCount = 0, cornerCount = 0, normalCorners = 0, textureCorners = 0;
  for (const HxObjGeomEntity* pEntity : pGroup->m_entities) {
    if (const HxObjFace* pFace = shellFace(pEntity)) {
      ++faceCount;
      cornerCount += pFace->m_vertexIndices.size();
      normalCorners += pFace->m_normalIndices.isEmpty() ? 0 : pFace->m_vertexIndices.size();
      textureCorners += pFace->m_textureIndices.isEmpty() ? 0 : pFace->m_vertexIndices.size();
    }
  }
  // Room for a vertex per file vertex at most in each array: a large group then grows none
  // of them, which would hold the old and the new copy at once.
  faces.reserve(static_cast<unsigned>(faces.size() + faceCount + cornerCount));
  vertices.reserve(vertices.size() + static_cast<unsigned>(std::min(cornerCount, m_vertices.size())));
  normals.reserve(normals.size() + static_cast<unsigned>(std::min(normalCorners, m_vertices.size())));
  texCoords.reserve(texCoords.size() + static_cast<unsigned>(std::min(textureCorners, m_vertices.size())));
  FaceMaterials faceMaterials(materials);
  ShellVertices shellVertices(m_vertices.size(), cornerCount);
  for (const HxObjGeomEntity* pEntity : pGroup->m_entities) {
    const HxObjFace* pFace = shellFace(pEntity);
    if (!pFace)
      continue;
    const HxObjFace& face = *pFace;
    const bool hasNormals = !face.m_normalIndices.isEmpty();
    const bool hasTexture = !face.m_textureIndices.isEmpty();
    faceMaterials.add(face.m_pMaterial);
    faces.push_back(face.m_vertexIndices.size());
    for (unsigned corner = 0; corner < face.m_vertexIndices.size(); ++corner) {
      const FaceVertex key{face.m_vertexIndices[corner], hasNormals ? cornerIndex(face.m_normalIndices, corner) : 0,
                           hasTexture ? cornerIndex(face.m_textureIndices, corner) : 0};
      const HxObjVertex& v = entryAt(m_vertices, key.vertexIndex, "a face names vertex");
      unsigned shellVertex = shellVertices.find(key);
      if (shellVertex == ShellVertices::kNone) {
        const HxGeVector3d* pNormal = hasNormals ? &poolAt(m_normals, key.normalIndex) : nullptr;
        const HxGePoint2d* pTexture = hasTexture ? &poolAt(m_texCoords, key.textureIndex) : nullptr;
        shellVertex = vertices.size();
        shellVertices.add(key, shellVertex);
        vertices.push_back(HxGePoint3d(v.x, v.y, v.z));
        if (pNormal)
          normals.push_back(*pNormal);
        if (pTexture)
          texCoords.push_back(*pTexture);
      }
      faces.push_back(shellVertex);
    }
  }
  faceMaterials.finish();
  return kOk;
}

HxResult HxObjDbImpl::getFaceMaterials(HxSmartPtr<HxObjGroup> group, HxArray<HxSmartPtr<HxMtl>>& materials)
{
  HxObjGroupImpl* pGroup = ownGroup(group);
  if (!pGroup)
    return kGroupNotInDocument;
  FaceMaterials faceMaterials(materials);
  for (const HxObjGeomEntity* pEntity : pGroup->m_entities)
    if (pEntity->type() == kObjFace)
      faceMaterials.add(static_cast<const HxObjFace*>(pEntity)->m_pMaterial);
  faceMaterials.finish();
  return kOk;
}

// Normal of the plane through the face's first three distinct corners; zero when there are fewer.
HxGeVector3d HxObjDbImpl::faceNormal(const HxObjFace& face) const
{
  HxGePoint3d corners[3];
  unsigned found = 0;
  for (unsigned i = 0; i < face.m_vertexIndices.size() && found < 3; ++i) {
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
  // A vertex index outside the pool fails the call before anything is changed, rather than
  // leave the group half done.
  for (HxObjFace* pFace : faces)
    for (unsigned i = 0; i < pFace->m_vertexIndices.size(); ++i)
      entryAt(m_vertices, pFace->m_vertexIndices[i], "a face names vertex");

  std::vector<HxGeVector3d> faceNormals;
  std::vector<FaceCorner> corners;
  faceNormals.reserve(faces.size());
  for (unsigned f = 0; f < faces.size(); ++f) {
    HxObjFace& face = *faces[f];
    faceNormals.push_back(faceNormal(face));
    face.m_normalIndices.resize(face.m_vertexIndices.size());
    for (unsigned i = 0; i < face.m_vertexIndices.size(); ++i)
      corners.push_back(FaceCorner{face.m_vertexIndices[i], f, i});
  }
  // Ordered by vertex; the stable sort keeps the corners of one vertex in the order met.
  std::stable_sort(corners.begin(), corners.end(),
                   [](const FaceCorner& a, const FaceCorner& b) { return a.vertex < b.vertex; });
  for (std::size_t first = 0; first < corners.size();) {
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
