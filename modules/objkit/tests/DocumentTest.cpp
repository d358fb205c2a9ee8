/*
 * Exercises the in-memory OBJ document: its index pools, faces, group shells, vertex normals and
 * iterators. Many tests import a short OBJ text, take the shell of one group and compare index
 * lists, so the text and the expected numbers have to be read together. Slot 0 of a pool is taken
 * from the start, so the one-based numbers of an OBJ text serve directly as pool indices, while
 * the face lists of a shell count from 0. Group 0 is the default group, which exists before any
 * statement is read.
 */
#include "ObjKitTestSupport.h"
#include "ProcessCpuTime.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
typedef std::vector<unsigned> U;

std::vector<unsigned> listOf(const HxArray<unsigned>& a)
{
  return std::vector<unsigned>(a.begin(), a.end());
}

HxArray<unsigned> indices(std::initializer_list<unsigned> values)
{
  HxArray<unsigned> out;
  for (unsigned v : values)
    out.push_back(v);
  return out;
}

// Everything getGroupShell hands back, kept together so that a test can check the result code and
// the five output arrays of one call.
struct Shell
{
  HxArray<HxGePoint3d> vertices;
  HxArray<HxGePoint2d> texCoords;
  HxArray<HxGeVector3d> normals;
  HxArray<unsigned> faces;
  HxArray<HxSmartPtr<HxMtl>> materials;
  HxResult result = kOk;
};

// Both the at() lookup and getGroupShell may throw, and nothing is caught here: the tests for bad
// indices rely on the exception reaching them.
Shell shellOf(HxObjDbImpl& db, unsigned group)
{
  Shell s;
  s.result = db.getGroupShell(HxSmartPtr<HxObjGroup>(db.m_groups.at(group).get()), s.vertices, s.texCoords, s.normals,
                              s.faces, s.materials);
  return s;
}

class DocumentTest : public RegisteredTest
{};

TEST_F(DocumentTest, NewDocumentHasPlaceholdersDefaultGroupAndMaterial)
{
  HxSmartPtr<HxObjDbImpl> pDb = HxObjDbImpl::createObject();
  EXPECT_TRUE(pDb->isEmpty());
  ASSERT_EQ(pDb->m_groups.size(), 1u);
  EXPECT_EQ(pDb->m_groups[0]->m_name, HxString(L"default"));
  EXPECT_EQ(pDb->m_groups[0]->m_pDb, pDb.get());
  EXPECT_EQ(pDb->m_pCurGroup.get(), pDb->m_groups[0].get());
  // Five pools with five elements in total: a new document counts as empty although its pools are
  // not.
  EXPECT_EQ(pDb->m_vertices.size() + pDb->m_texCoords.size() + pDb->m_normals.size() + pDb->m_paramVertices.size() +
                pDb->m_curves2d.size(),
            5u);
  HxSmartPtr<HxMtl> pDefault = pDb->getMtlDb()->getMaterial(L"Default_Plain_White");
  ASSERT_FALSE(pDefault.isNull());
  double r, g, b, factor;
  HxString file;
  EXPECT_EQ(pDefault->getDiffuseReflectivity(r, g, b, file, factor), unsigned(kFormRgb));
  EXPECT_EQ(pDb->m_pMtlDb->currentMaterial().get(), static_cast<HxMtl*>(pDefault.get()));
}

TEST_F(DocumentTest, ResolvesIndexListsOrNothing)
{
  HxSmartPtr<HxObjDbImpl> pDb = HxObjDbImpl::createObject();
  const HxGePoint3d points[3] = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}};
  HxArray<unsigned> list;
  // Slot 0 is occupied, so the first three points get 1, 2 and 3.
  pDb->putVS(3, points, list);
  EXPECT_EQ(listOf(list), (U{1, 2, 3}));
  // The same points are stored again rather than matched with the earlier ones, and the new
  // indices are added behind those already in the list.
  pDb->putVS(3, points, list);
  EXPECT_EQ(listOf(list), (U{1, 2, 3, 4, 5, 6}));
  // The map picks source points by position: entry 0 takes points[2], whose z is 3, and entry 1
  // takes points[0], whose x is 1.
  const int map[2] = {2, 0};
  HxArray<unsigned> mapped;
  pDb->putVS(2, points, mapped, map);
  EXPECT_EQ(pDb->m_vertices[mapped[0]].z, 3.0);
  EXPECT_EQ(pDb->m_vertices[mapped[1]].x, 1.0);

  HxArray<HxGePoint3d> out;
  // Index 0 resolves too, so a successful lookup can include the placeholder; index 3 is the third
  // point stored.
  EXPECT_TRUE(pDb->getVS(out, indices({0, 3})));
  EXPECT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1], points[2]);
  EXPECT_FALSE(pDb->getVS(out, HxArray<unsigned>()));
  // The pool size is the first index out of range. One bad index fails the whole list, even though
  // index 1 beside it is good.
  EXPECT_FALSE(pDb->getVS(out, indices({1, static_cast<unsigned>(pDb->m_vertices.size())})));
  // Both failed calls left the two points of the earlier lookup in place.
  EXPECT_EQ(out.size(), 2u);

  const HxGePoint2d uv[1] = {{-0.5, 2.0}};
  HxArray<unsigned> uvList;
  pDb->putVTS(1, uv, uvList);
  HxArray<HxGePoint2d> uvOut;
  EXPECT_TRUE(pDb->getVTS(uvOut, uvList));
  EXPECT_EQ(uvOut[0], uv[0]);
}

TEST_F(DocumentTest, PutFaceAndEmptiness)
{
  HxSmartPtr<HxObjDbImpl> pDb = HxObjDbImpl::createObject();
  HxArray<HxGePoint3d> points;
  for (int i = 0; i < 4; ++i)
    points.push_back(HxGePoint3d(i, 0, 0));
  HxArray<HxGePoint2d> three;
  for (int i = 0; i < 3; ++i)
    three.push_back(HxGePoint2d(i, 0));
  // Without corner points no face is added, even when texture points are given.
  pDb->putFace(HxArray<HxGePoint3d>(), three);
  EXPECT_TRUE(pDb->isEmpty());
  // Three texture points cannot cover four corners, so the face is kept and its texture indices
  // are dropped as a whole.
  pDb->putFace(points, three);
  ASSERT_EQ(pDb->m_groups[0]->m_entities.size(), 1u);
  const auto& face = static_cast<const HxObjFace&>(*pDb->m_groups[0]->m_entities[0]);
  EXPECT_EQ(face.m_vertexIndices.size(), 4u);
  EXPECT_TRUE(face.m_textureIndices.isEmpty());
  EXPECT_FALSE(pDb->isEmpty());

  HxSmartPtr<HxObjDbImpl> pNoVertices = importText("f 1 2 3\n");
  EXPECT_TRUE(pNoVertices->isEmpty());
}

// A shell corner is a combination of vertex, texture and normal index. In the second case vertices
// 3 and 2 return with normal 2 instead of 1, so they become new corners 3 and 4, and four
// positions give six corners. In the third case 9000//1 and 20000//1 recur unchanged and reuse
// corners 2 and 0, while 7//2 and 5//2 are new, which makes five corners and the second face 4, 2,
// 3, 0, 4.
TEST_F(DocumentTest, GroupShellsShareCornersWithEqualIndexTriples)
{
  struct Case
  {
    std::string text;
    unsigned vertices;
    unsigned normals;
    unsigned texCoords;
    U faces;
  };
  // A group of two faces among many vertices: its corners are matched without a table of
  // the whole vertex pool.
  std::string manyVertices;
  for (int i = 0; i < 20000; ++i)
    manyVertices += "v " + std::to_string(i) + " 0 0\n";
  // "//" gives texture index 0 (the placeholder), so the second shell carries texture coordinates too.
  const Case cases[] = {
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nf 1 2 3\nf 3 2 4\n", 4, 0, 0, {3, 0, 1, 2, 3, 2, 1, 3}},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvn 0 0 1\nvn 0 0 -1\nf 1//1 2//1 3//1\nf 3//2 2//2 4//2\n",
       6,
       6,
       6,
       {3, 0, 1, 2, 3, 3, 4, 5}},
      {manyVertices + "vn 0 0 1\nvn 0 0 -1\nf 20000//1 7//1 9000//1\nf 9000//1 7//2 20000//1 5//2\n",
       5,
       5,
       5,
       {3, 0, 1, 2, 4, 2, 3, 0, 4}},
  };
  for (const Case& c : cases) {
    HxSmartPtr<HxObjDbImpl> pDb = importText(c.text);
    // The texts have no group statement, so their faces are in the default group.
    const Shell s = shellOf(*pDb, 0);
    EXPECT_EQ(s.result, kOk);
    EXPECT_EQ(s.vertices.size(), c.vertices);
    EXPECT_EQ(s.normals.size(), c.normals);
    EXPECT_EQ(s.texCoords.size(), c.texCoords);
    EXPECT_EQ(listOf(s.faces), c.faces);
  }
}

TEST_F(DocumentTest, FaceMaterialsCollapseWhenAllFacesShareOne)
{
  // Imported first to create the document, so that materials A and B can be added by hand before
  // the usemtl statements that name them are read.
  const std::string lib = "v 0 0 0\nl 1 1\n";
  struct Case
  {
    const char* usage;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"usemtl A\nf 1 1 1\nf 1 1 1\nf 1 1 1\n", {"A"}},
      {"usemtl A\nf 1 1 1\nusemtl B\nf 1 1 1\nusemtl A\nf 1 1 1\n", {"A", "B", "A"}},
  };
  for (const Case& c : cases) {
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    pImporter->importFile(streamOf(lib), nullptr);
    HxSmartPtr<HxObjDbImpl> pDoc(pImporter->getObjDb());
    pDoc->m_pMtlDb->addMaterial(L"A", HxString());
    pDoc->m_pMtlDb->addMaterial(L"B", HxString());
    // The second import by the same importer continues the same document: pDoc was fetched before
    // it and sees the new faces, and their index 1 means the vertex from the first text.
    pImporter->importFile(streamOf(c.usage), nullptr);
    const Shell s = shellOf(*pDoc, 0);
    // One shared material gives a single entry for three faces. As soon as the faces differ there
    // is one entry per face in face order, so A appears twice in A, B, A.
    ASSERT_EQ(s.materials.size(), c.names.size());
    for (unsigned i = 0; i < c.names.size(); ++i)
      EXPECT_EQ(s.materials[i]->getName().toStdString(), c.names[i]);
    HxArray<HxSmartPtr<HxMtl>> materials;
    EXPECT_EQ(pDoc->m_groups[0]->getFaceMaterials(materials), kOk);
    EXPECT_EQ(materials.size(), c.names.size());
  }
}

TEST_F(DocumentTest, ForeignGroupsAndBadIndicesGiveResults)
{
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 0 0 0\nf 1 1 1\n");
  HxSmartPtr<HxObjDbImpl> pOther = HxObjDbImpl::createObject();
  // A group without faces, asked through its own document, is a success with empty arrays; the
  // result is checked further down.
  const Shell foreign = shellOf(*pOther, 0);
  HxArray<HxGePoint3d> vertices;
  HxArray<HxGePoint2d> texCoords;
  HxArray<HxGeVector3d> normals;
  HxArray<unsigned> faces;
  HxArray<HxSmartPtr<HxMtl>> materials;
  EXPECT_EQ(pDb->getGroupShell(HxSmartPtr<HxObjGroup>(pOther->m_groups[0].get()), vertices, texCoords, normals, faces,
                               materials),
            HxResult(138));
  EXPECT_TRUE(vertices.isEmpty());
  // A group created on its own belongs to no document, so it has no pools to resolve indices in.
  HxSmartPtr<HxObjGroupImpl> pOrphan = HxObjGroupImpl::createObject();
  EXPECT_EQ(pOrphan->getGroupShell(vertices, texCoords, normals, faces, materials), kNullPtr);

  // A vertex the document lacks is the standard out-of-range error; a normal or texture
  // point it lacks, or fewer of them than corners, is HxError_InvalidIndex.
  HxSmartPtr<HxObjDbImpl> pMissingVertex = importText("v 0 0 0\nf 1 2 9\n");
  EXPECT_THROW(shellOf(*pMissingVertex, 0), std::out_of_range);
  // The first text names normal 7 where one exists; the second gives a texture index for one
  // corner out of three.
  for (const char* text : {"v 0 0 0\nvn 0 0 1\nf 1//1 1//7 1//1\n", "v 0 0 0\nvt 0 0\nf 1/1 1 1\n"})
    EXPECT_THROW(shellOf(*importText(text), 0), HxError_InvalidIndex) << text;
  EXPECT_EQ(foreign.result, kOk);

  // Normals for such a face fail before anything changes.
  HxSmartPtr<HxObjGroup> pGroup(pMissingVertex->m_groups[0].get());
  try {
    pMissingVertex->calculateVertexNormals(pGroup);
    ADD_FAILURE() << "normals for a vertex the document lacks";
  } catch (const std::out_of_range& e) {
    // The message counts without the placeholder: the pool has two elements, but the text defined
    // one vertex.
    EXPECT_STREQ(e.what(), "a face names vertex 2, of 1");
  }
  // The size of 1 is the placeholder alone, so no normal was appended before the exception, and
  // the face did not receive a partial index list either.
  EXPECT_EQ(pMissingVertex->m_normals.size(), 1u);
  EXPECT_TRUE(static_cast<const HxObjFace&>(*pMissingVertex->m_groups[0]->m_entities[0]).m_normalIndices.isEmpty());

  // A face that counts back past the first vertex is left out as it is read, and listed.
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  ASSERT_EQ(pImporter->importFile(dataPath("invalid-relative-vertex-index.obj"), nullptr), kOk);
  EXPECT_TRUE(HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb())->m_groups[0]->isEmpty());
  ASSERT_EQ(pImporter->getBadReferences().size(), 1u);
  EXPECT_EQ(pImporter->getBadReferences()[0].problem, unsigned(kRefBeforeFirst));
}

TEST_F(DocumentTest, VertexNormalsAverageTheFacesAtEachVertex)
{
  // The corners run counter-clockwise in the XY plane, so the normal at each of them is +Z.
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
  HxSmartPtr<HxObjGroup> pGroup(pDb->m_groups[0].get());
  pDb->calculateVertexNormals(pGroup);
  const auto& face = static_cast<const HxObjFace&>(*pDb->m_groups[0]->m_entities[0]);
  ASSERT_EQ(face.m_normalIndices.size(), 3u);
  for (unsigned i = 0; i < 3; ++i)
    EXPECT_TRUE(pDb->m_normals[face.m_normalIndices[i]].isEqualTo(HxGeVector3d(0, 0, 1)));
  const std::size_t normals = pDb->m_normals.size();
  // A face that already has normals is left alone, so a repeated call does not grow the pool.
  pDb->calculateVertexNormals(pGroup);
  EXPECT_EQ(pDb->m_normals.size(), normals);

  // Three sides of a tetrahedron meet at vertex 1 with normals -Z, -X and -Y, which average to
  // (-1, -1, -1) divided by the square root of 3. The last face, 2 2 2, has no area and thus no
  // direction of its own; it must not make the call fail.
  HxSmartPtr<HxObjDbImpl> pCorner =
      importText("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 4 3\nf 1 2 4\nf 2 2 2\n");
  pCorner->calculateVertexNormals(HxSmartPtr<HxObjGroup>(pCorner->m_groups[0].get()));
  const auto& first = static_cast<const HxObjFace&>(*pCorner->m_groups[0]->m_entities[0]);
  const double third = -1.0 / std::sqrt(3.0);
  EXPECT_TRUE(
      pCorner->m_normals[first.m_normalIndices[0]].isEqualTo(HxGeVector3d(third, third, third), HxGeTol(1e-9, 1e-9)));
}

// One face of the given corner count: distinct corners on a circle, or the first three
// corners of a triangle followed by the first one repeated.
std::string bigFace(unsigned corners, bool repeatOneIndex)
{
  std::ostringstream text;
  const unsigned vertices = repeatOneIndex ? 3 : corners;
  for (unsigned i = 0; i < vertices; ++i)
    text << "v " << std::cos(i * 1e-4) << ' ' << std::sin(i * 1e-4) << " 0\n";
  text << 'f';
  // Past the last vertex the index falls back to 1: five corners with repetition give the
  // statement f 1 2 3 1 1.
  for (unsigned i = 0; i < corners; ++i)
    text << ' ' << (i < vertices ? i + 1 : 1);
  text << '\n';
  return text.str();
}

// Processor seconds for one import of the text with vertex normals built.
double importWithNormalsSeconds(const std::string& text)
{
  // Processor time rather than wall time, so waiting for other processes is not counted.
  const double start = hfn::test::processCpuSeconds();
  HxSmartPtr<HxObjDbImpl> pDb = importText(text);
  pDb->calculateVertexNormals(HxSmartPtr<HxObjGroup>(pDb->m_groups[0].get()));
  return hfn::test::processCpuSeconds() - start;
}

TEST_F(DocumentTest, VertexNormalCostGrowsWithCornerCountNotItsSquare)
{
  // The large input has 8 times the corners. Linear work takes about 8 times as long and quadratic
  // work about 64 times, so the limit of 20 tells them apart with room for noise on both sides.
  const unsigned small = 32000;
  for (bool repeatOneIndex : {false, true}) {
    // The small and the large input take turns and each keeps its quickest run, so a busy
    // machine slows both alike instead of deciding the ratio.
    const std::string smallText = bigFace(small, repeatOneIndex), largeText = bigFace(8 * small, repeatOneIndex);
    // Starting values above any real run, so the first measurement replaces them.
    double smallSeconds = 1e9, largeSeconds = 1e9;
    for (int run = 0; run < 5; ++run) {
      smallSeconds = std::min(smallSeconds, importWithNormalsSeconds(smallText));
      largeSeconds = std::min(largeSeconds, importWithNormalsSeconds(largeText));
    }
    EXPECT_LT(largeSeconds, 20 * smallSeconds) << (repeatOneIndex ? "one index repeated" : "distinct corners");
  }

  // The face reads f 1 2 3 1 1. The three corners at vertex 1 are handled first and use up normals
  // 1 to 3, after which vertices 2 and 3 get normals 4 and 5.
  HxSmartPtr<HxObjDbImpl> pDb = importText(bigFace(5, true));
  pDb->calculateVertexNormals(HxSmartPtr<HxObjGroup>(pDb->m_groups[0].get()));
  const auto& face = static_cast<const HxObjFace&>(*pDb->m_groups[0]->m_entities[0]);
  // Corners 1, 4 and 5 share vertex 1: one normal per corner is appended and all three take the last.
  EXPECT_EQ(listOf(face.m_normalIndices), (U{3, 4, 5, 3, 3}));
}

TEST_F(DocumentTest, IteratorsWalkGroupsAndSkipFaces)
{
  // Group 0 holds a point, two faces and a polyline as entities 0 to 3; three more groups follow,
  // of which b and c are empty.
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 0 0 0\np 1\nf 1 1 1\nf 1 1 1\nl 1 1\ng faces\nf 1 1 1\ng b\ng c\n");
  HxSmartPtr<HxObjEntityIterator> pEntities = pDb->m_groups[0]->createEntitiesIterator();
  EXPECT_EQ(pEntities->item(), 0u);
  // Jumps from 0 to 3 because entities 1 and 2 are faces; the item number still counts the skipped
  // ones.
  pEntities->step(true);
  EXPECT_EQ(pEntities->item(), 3u);
  EXPECT_EQ(pEntities->element()->type(), unsigned(kObjPolyline));
  pEntities->step(true);
  EXPECT_TRUE(pEntities->done());
  EXPECT_THROW(pEntities->element(), HxError_InvalidIndex);
  // Four entities make 3 the last position that can be sought, and seeking works again after the
  // walk has ended.
  EXPECT_FALSE(pEntities->seek(4u));
  EXPECT_TRUE(pEntities->seek(3u));

  // As created, the iterator passes over faces, so a group of nothing but faces is done at once.
  // After start(false) it stands on the face.
  HxSmartPtr<HxObjEntityIterator> pFaces = pDb->m_groups[1]->createEntitiesIterator();
  EXPECT_TRUE(pFaces->done());
  pFaces->start(false);
  EXPECT_EQ(pFaces->element()->type(), unsigned(kObjFace));

  std::vector<unsigned> visited;
  // Started and stepped with false, the walk runs from the last group to the first and visits the
  // empty groups too.
  HxSmartPtr<HxObjGroupIterator> pGroups = pDb->createGroupsIterator();
  for (pGroups->start(false); !pGroups->done(); pGroups->step(false))
    visited.push_back(pGroups->item());
  EXPECT_EQ(visited, (U{3, 2, 1, 0}));
}
} // namespace
