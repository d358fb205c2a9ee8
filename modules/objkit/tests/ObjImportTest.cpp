/*
 * Imports model texts and files and checks the document they leave: its vertex pools, groups,
 * entities and materials, and the list of references that name nothing. The table pairs a text
 * with the expected result and a check on the document, which also runs after a failed import,
 * since what was read up to the error stays. The pools keep a placeholder at index 0, so stored
 * indices count from 1 and a pool is one entry larger than what was read. Later tests write model
 * and library files to fresh folders to cover how libraries are found, refused and reused.
 */
#include "ObjKitTestSupport.h"
#include "NamedFileCases.h"
#include "ProcessCpuTime.h"

#include <filesystem>

#include <functional>
#include <stdexcept>
#include <vector>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
std::vector<unsigned> listOf(const HxArray<unsigned>& a)
{
  return std::vector<unsigned>(a.begin(), a.end());
}

// Both lookups use at(), so a document with too few groups or entities ends the test with an
// exception and not with a read past the end.
const HxObjGeomEntity& entity(const HxObjDbImpl& db, unsigned group, unsigned index)
{
  return *db.m_groups.at(group)->m_entities.at(index);
}

// The cast is unchecked: the caller has to know that the entity at this place is a face.
const HxObjFace& face(const HxObjDbImpl& db, unsigned group, unsigned index)
{
  return static_cast<const HxObjFace&>(entity(db, group, index));
}

typedef std::vector<unsigned> U;

// The name only describes the case to a reader of the table; the test name is made from the index.
// The result is the code the import must return, and check gets the document whatever that code
// was.
struct ImportCase
{
  const char* name;
  const char* text;
  HxResult result;
  std::function<void(const HxObjDbImpl&)> check;
};

const ImportCase kCases[] = {
    {"triangle", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", kOk,
     [](const HxObjDbImpl& db) {
       // Three vertices and the placeholder at index 0.
       EXPECT_EQ(db.m_vertices.size(), 4u);
       ASSERT_EQ(db.m_groups.size(), 1u);
       EXPECT_EQ(db.m_groups[0]->m_name, HxString(L"default"));
       EXPECT_EQ(listOf(face(db, 0, 0).m_vertexIndices), (U{1, 2, 3}));
       EXPECT_TRUE(face(db, 0, 0).m_textureIndices.isEmpty());
       EXPECT_TRUE(face(db, 0, 0).m_normalIndices.isEmpty());
       // A face read before any usemtl still has a material, the built-in default.
       EXPECT_EQ(face(db, 0, 0).m_pMaterial->getName(), HxString(L"Default_Plain_White"));
     }},
    {"negative indices count back from the pool as read",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf -3 -2 -1\nv 2 0 0\nv 3 0 0\nf -3 -2 -1\n", kOk,
     [](const HxObjDbImpl& db) {
       // A negative index is resolved against the pool as it stands when the statement is read:
       // with three vertices -3 means 1, with five it means 3. Vertices added later must not shift
       // the first face.
       EXPECT_EQ(listOf(face(db, 0, 0).m_vertexIndices), (U{1, 2, 3}));
       EXPECT_EQ(listOf(face(db, 0, 1).m_vertexIndices), (U{3, 4, 5}));
     }},
    {"v/t and v//n corners",
     "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1/1 2/2 3/3\nf 1//1 2//2 3//3\nf 1/1/1 2/-1/1 3/1/-1\n", kOk,
     [](const HxObjDbImpl& db) {
       // Only one vt exists, yet the indices 2 and 3 are kept as written. They are not checked
       // against the pool at this point.
       EXPECT_EQ(listOf(face(db, 0, 0).m_textureIndices), (U{1, 2, 3}));
       EXPECT_TRUE(face(db, 0, 0).m_normalIndices.isEmpty());
       // Corners written v//n still get an entry each in the texture list, with 0 for none,
       // whereas a face without any normals has an empty normal list.
       EXPECT_EQ(listOf(face(db, 0, 1).m_textureIndices), (U{0, 0, 0}));
       EXPECT_EQ(listOf(face(db, 0, 1).m_normalIndices), (U{1, 2, 3}));
       EXPECT_EQ(listOf(face(db, 0, 2).m_textureIndices), (U{1, 1, 1}));
       EXPECT_EQ(listOf(face(db, 0, 2).m_normalIndices), (U{1, 1, 1}));
     }},
    {"index words: a sign, digits and slashes", "v 0 0 0\nf 1 +1//2 99999999999999999999 -1/1/1/7\n", kOk,
     [](const HxObjDbImpl& db) {
       // A plus sign is accepted, a number too large for the type is held at the largest unsigned
       // value, and a fourth part after the slashes is ignored.
       EXPECT_EQ(listOf(face(db, 0, 0).m_vertexIndices), (U{1, 1, 0xFFFFFFFFu, 1}));
       // Corners without a slash add nothing here, so four corners leave two entries: 0 from +1//2
       // and 1 from the last word.
       EXPECT_EQ(listOf(face(db, 0, 0).m_textureIndices), (U{0, 1}));
       EXPECT_EQ(listOf(face(db, 0, 0).m_normalIndices), (U{2, 1}));
     }},
    {"too few numbers stop the import at that line", "v 0 0 0\nf 1 1 1\nv 1 2\nv 5 5 5\nf 2 2 2\n", kSyntaxError,
     [](const HxObjDbImpl& db) {
       // The placeholder and the one vertex before the faulty line. Nothing after that line is
       // read, but the face before it stays.
       EXPECT_EQ(db.m_vertices.size(), 2u);
       EXPECT_EQ(db.m_groups[0]->m_entities.size(), 1u);
     }},
    {"vn with two numbers", "vn 0 1\n", kSyntaxError, [](const HxObjDbImpl&) {}},
    {"vt without numbers", "vt\n", kSyntaxError, [](const HxObjDbImpl&) {}},
    {"vp with one number", "vp 0.5\n", kSyntaxError, [](const HxObjDbImpl&) {}},
    {"vt and vp defaults", "vt 0.5\nvp 0.25 0.75\nv 1 2 3 0.5\n", kOk,
     [](const HxObjDbImpl& db) {
       // A missing second texture coordinate becomes 0 and a missing third value of vp becomes 1,
       // while the fourth number of a v is kept as its weight.
       EXPECT_EQ(db.m_texCoords.at(1), HxGePoint2d(0.5, 0.0));
       EXPECT_EQ(db.m_paramVertices.at(1).u, 0.25);
       EXPECT_EQ(db.m_paramVertices.at(1).v, 0.75);
       EXPECT_EQ(db.m_paramVertices.at(1).w, 1.0);
       EXPECT_EQ(db.m_vertices.at(1).w, 0.5);
     }},
    {"groups: unnamed, several words, repeated names", "v 0 0 0\ng\ng a b\no a b\n", kOk,
     [](const HxObjDbImpl& db) {
       // The default group plus three more. Both g and o open a group, and a name already in use
       // starts another group instead of going back to the first.
       ASSERT_EQ(db.m_groups.size(), 4u);
       EXPECT_TRUE(db.m_groups[1]->m_name.isEmpty());
       EXPECT_EQ(db.m_groups[2]->m_name, HxString(L"a b"));
       EXPECT_EQ(db.m_groups[3]->m_name, HxString(L"a b"));
       EXPECT_EQ(db.m_pCurGroup.get(), db.m_groups[3].get());
     }},
    {"usemtl of an unknown material falls back", "v 0 0 0\nusemtl nothing\nf 1 1 1\n", kOk,
     [](const HxObjDbImpl& db) { EXPECT_EQ(face(db, 0, 0).m_pMaterial->getName(), HxString(L"Default_Plain_White")); }},
    {"points and lines", "v 0 0 0\nv 1 0 0\nvt 0 0\np 1 2\nl 1/1 2/1\nl 1 2/\n", kOk,
     [](const HxObjDbImpl& db) {
       EXPECT_EQ(entity(db, 0, 0).type(), unsigned(kObjPoints));
       const auto& line = static_cast<const HxObjPolyline&>(entity(db, 0, 1));
       EXPECT_EQ(listOf(line.m_textureIndices), (U{1, 1}));
       // The second corner has a slash with no number behind it, which costs the whole line its
       // texture indices.
       EXPECT_TRUE(static_cast<const HxObjPolyline&>(entity(db, 0, 2)).m_textureIndices.isEmpty());
     }},
    {"free-form state: degrees and curve type", "deg 3 3\ndeg 2\ncstype rat bspline\n", kOk,
     [](const HxObjDbImpl& db) {
       // A deg with one number changes only the U degree; V keeps the 3 from the statement before.
       EXPECT_EQ(db.m_degreeU, 2u);
       EXPECT_EQ(db.m_degreeV, 3u);
       EXPECT_TRUE(db.m_rational);
       EXPECT_EQ(db.m_cstype, unsigned(kCstypeBSpline));
     }},
    {"cstype rat without a type keeps the type but marks it rational", "cstype bezier\ncstype rat\n", kOk,
     [](const HxObjDbImpl& db) {
       EXPECT_TRUE(db.m_rational);
       EXPECT_EQ(db.m_cstype, unsigned(kCstypeBezier));
     }},
    {"a curve of another type is ignored", "v 0 0 0\nv 1 0 0\ncstype bezier\ndeg 1\ncurv 0 1 1 2\nend\n", kOk,
     [](const HxObjDbImpl& db) { EXPECT_TRUE(db.m_groups[0]->m_entities.empty()); }},
    {"a curve without end stays pending", "v 0 0 0\nv 1 0 0\ncstype bspline\ndeg 1\ncurv 0 1 -1 -2\n", kOk,
     [](const HxObjDbImpl& db) {
       // A curve joins its group only when end is read. Until then it is held as the pending
       // geometry, with its negative indices already resolved: -1 and -2 of two vertices give 2
       // and 1.
       EXPECT_TRUE(db.m_groups[0]->m_entities.empty());
       ASSERT_NE(db.m_pPendingGeom, nullptr);
       EXPECT_EQ(listOf(db.m_pPendingGeom->m_vertexIndices), (U{2, 1}));
     }},
    {"curve with knots completed by end",
     "v 0 0 0 1\nv 1 0 0 2\ncstype rat bspline\ndeg 1\ncurv 0 1 1 2\nparm u 0 0 1 1\nend\n", kOk,
     [](const HxObjDbImpl& db) {
       const auto& curve = static_cast<const HxObjCurve&>(entity(db, 0, 0));
       EXPECT_TRUE(curve.m_rational);
       EXPECT_EQ(curve.m_knots.size(), 4u);
       // The weights of a rational curve come from the fourth number of its vertices, here the 2
       // of the second one.
       EXPECT_EQ(curve.m_weights[1], 2.0);
     }},
    {"curv2 before any degree is a syntax error", "vp 0 0\ncurv2 1\n", kSyntaxError, [](const HxObjDbImpl&) {}},
    {"parm u reaches a pending 2D curve", "vp 0 0\nvp 1 0\ncstype bspline\ndeg 1\ncurv2 1 2\nparm u 0 0 1 1\nend\n",
     kOk,
     [](const HxObjDbImpl& db) {
       // One curve plus the placeholder, as in the other pools.
       ASSERT_EQ(db.m_curves2d.size(), 2u);
       EXPECT_EQ(db.m_curves2d[1]->m_knots.size(), 4u);
     }},
    {"trim and hole loops",
     "v 0 0 0\ncstype bspline\ndeg 1 1\nsurf 0 1 0 1 1 1 1 1\ntrim 0 1 1 0 1\nhole\nend\ntrim 0 1 1\n", kOk,
     [](const HxObjDbImpl& db) {
       const auto& surface = static_cast<const HxObjSurface&>(entity(db, 0, 0));
       // The trim after end finds no open surface and adds no loop, so the count stays at two.
       ASSERT_EQ(surface.m_loops.size(), 2u);
       // A trim takes its numbers in threes; the leftover 0 1 does not make a second curve.
       EXPECT_EQ(surface.m_loops[0]->m_curves.size(), 1u);
       EXPECT_EQ(surface.m_loops[1]->m_kind, unsigned(kLoopHole));
       // A hole without numbers is still recorded, as a loop without curves.
       EXPECT_TRUE(surface.m_loops[1]->m_curves.isEmpty());
     }},
    {"a byte-order mark does not hide the first statement", "\xEF\xBB\xBFv 1 2 3\nf 1 1 1\n", kOk,
     [](const HxObjDbImpl& db) {
       // If the three bytes of the mark were taken as part of the first word, the vertex would be
       // lost and the pool would hold only its placeholder.
       ASSERT_EQ(db.m_vertices.size(), 2u);
       EXPECT_EQ(db.m_vertices[1].x, 1.0);
     }},
};

// A control point that names no vertex (or parameter vertex) read so far ends the import with
// the standard out-of-range error; what was read before it stays in the document.
class ObjImportReferenceTest : public RegisteredTest
{};

TEST_F(ObjImportReferenceTest, ControlPointsThatTheFileLacksEndTheImport)
{
  // The expected texts show how references are reported: the count after "of" leaves out the
  // placeholder, and a negative index appears as the unsigned number it wraps to. With one
  // parameter vertex the pool has two entries, so -5 becomes 2 - 5 = -3, which is 4294967293 in 32
  // bits.
  const std::pair<const char*, const char*> cases[] = {
      {"v 0 0 0\ncstype bspline\ndeg 1\ncurv 0 1 1 7\nend\nf 1 1 1\n", "line 4: a curve names vertex 7, of 1"},
      {"vp 0 0\ncstype bspline\ndeg 1\ncurv2 1 -5\nend\nf 1 1 1\n",
       "line 4: a 2D curve names parameter vertex 4294967293, of 1"},
      {"v 0 0 0\ncstype bspline\ndeg 1 1\nsurf 0 1 0 1 1 2\n", "line 4: a surface names vertex 2, of 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    try {
      pImporter->importFile(streamOf(c.first), nullptr);
      // Reached only if the import returns normally, which would mean that the bad reference was
      // accepted.
      ADD_FAILURE() << "imported";
    } catch (const std::out_of_range& e) {
      EXPECT_STREQ(e.what(), c.second);
    }
    const HxObjDbImpl& db = *HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb());
    // The refused curve or surface is not stored, and the face after it is never read.
    EXPECT_TRUE(db.m_groups[0]->m_entities.empty());
    // Two placeholders and the single vertex or parameter vertex each text defines before the bad
    // reference.
    EXPECT_EQ(db.m_vertices.size() + db.m_paramVertices.size(), 3u);
  }
}

class ObjImportCaseTest : public RegisteredTest, public ::testing::WithParamInterface<ImportCase>
{};

TEST_P(ObjImportCaseTest, ReadsTheDocument)
{
  HxResult result = kOk;
  // The result is fetched through the pointer because some cases expect a failure; the document is
  // returned either way and goes to the check.
  HxSmartPtr<HxObjDbImpl> pDb = importText(GetParam().text, &result);
  EXPECT_EQ(result, GetParam().result);
  GetParam().check(*pDb);
}

INSTANTIATE_TEST_SUITE_P(Statements, ObjImportCaseTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ImportCase>& info) {
                           // The case names contain spaces and punctuation, which GoogleTest does
                           // not allow in a test name.
                           return "case" + std::to_string(info.index);
                         });

// A reference of a p, l or f statement that names nothing (missing, no whole number, 0, or
// counting back past the first entry) is never read as the placeholder at index 0: a vertex
// reference leaves its statement out, a texture or normal reference leaves the statement
// without that part, and the importer lists each case. References past the end of a pool
// are kept: the document reports them when it resolves them.
TEST_F(ObjImportReferenceTest, ReferencesThatNameNothing)
{
  const std::string pools = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
  struct Case
  {
    const char* statement;
    bool kept;
    U vertices, textures, normals; // of the statement when kept
    unsigned part, problem;        // of the one listed reference, problem 0 for none
    const char* word;
  };
  // With three vertices -3 is the first one; -4 counts back to index 0, the placeholder, and is
  // therefore listed as lying before the first. A sign does not change a zero, so -0 is reported
  // like 0.
  const Case cases[] = {
      {"l 0 1", false, {}, {}, {}, kRefVertex, kRefZero, "0"},
      {"l 1 -4", false, {}, {}, {}, kRefVertex, kRefBeforeFirst, "-4"},
      {"l 1 x 2", false, {}, {}, {}, kRefVertex, kRefNotANumber, "x"},
      {"l 1.5 2", false, {}, {}, {}, kRefVertex, kRefNotANumber, "1.5"},
      {"l", false, {}, {}, {}, kRefVertex, kRefMissing, ""},
      {"p 0", false, {}, {}, {}, kRefVertex, kRefZero, "0"},
      {"p", false, {}, {}, {}, kRefVertex, kRefMissing, ""},
      {"f / / /", false, {}, {}, {}, kRefVertex, kRefMissing, "/"},
      {"f 1 2 -0", false, {}, {}, {}, kRefVertex, kRefZero, "-0"},
      {"f 1 - 2", false, {}, {}, {}, kRefVertex, kRefNotANumber, "-"},
      {"f 1/ 2/ 3/", true, {1, 2, 3}, {}, {}, kRefTexture, kRefMissing, "1/"},
      {"f 1/1 2/0 3/1", true, {1, 2, 3}, {}, {}, kRefTexture, kRefZero, "2/0"},
      {"f 1/1/x 2/1/1 3/1/1", true, {1, 2, 3}, {1, 1, 1}, {}, kRefNormal, kRefNotANumber, "1/1/x"},
      {"f 1// 2// 3//", true, {1, 2, 3}, {0, 0, 0}, {}, kRefNormal, kRefMissing, "1//"},
      {"l 1/y 2/1", true, {1, 2}, {}, {}, kRefTexture, kRefNotANumber, "1/y"},
      // Kept: the document keeps one-vertex lines, repeated corners and indices past the end.
      {"l 1", true, {1}, {}, {}, 0, 0, nullptr},
      {"l 1 5", true, {1, 5}, {}, {}, 0, 0, nullptr},
      {"f 1 1 1", true, {1, 1, 1}, {}, {}, 0, 0, nullptr},
      {"f 1//1 2//1 3//-1", true, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, 0, 0, nullptr},
      {"p 1/7 -1", true, {1, 3}, {}, {}, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    ASSERT_EQ(pImporter->importFile(streamOf(pools + c.statement + "\n"), nullptr), kOk);
    const HxObjDbImpl& db = *HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb());
    const auto& entities = db.m_groups[0]->m_entities;
    // Has to stop the case on a mismatch, because the lines below look at entities[0].
    ASSERT_EQ(entities.size(), c.kept ? 1u : 0u);
    if (c.kept) {
      EXPECT_EQ(listOf(entities[0]->m_vertexIndices), c.vertices);
      // Point entities are not cast, so for p statements only the vertices are compared; normals
      // are looked at for faces alone.
      if (entities[0]->type() != kObjPoints) {
        EXPECT_EQ(listOf(static_cast<const HxObjTextureEntity&>(*entities[0]).m_textureIndices), c.textures);
      }
      if (entities[0]->type() == kObjFace) {
        EXPECT_EQ(listOf(static_cast<const HxObjFace&>(*entities[0]).m_normalIndices), c.normals);
      }
    }
    const std::vector<HxObjBadReference>& bad = pImporter->getBadReferences();
    // One entry at most, even where several corners have the same problem: f 1/ 2/ 3/ lacks three
    // texture references but lists only the word 1/.
    ASSERT_EQ(bad.size(), c.problem ? 1u : 0u);
    EXPECT_EQ(pImporter->getBadReferenceCount(), bad.size());
    if (!c.problem)
      continue;
    EXPECT_EQ(bad[0].line, 6u);
    EXPECT_EQ(bad[0].statement, c.statement[0] == 'p'   ? unsigned(kObjPoints)
                                : c.statement[0] == 'l' ? unsigned(kObjPolyline)
                                                        : unsigned(kObjFace));
    EXPECT_EQ(bad[0].part, c.part);
    EXPECT_EQ(bad[0].problem, c.problem);
    EXPECT_EQ(bad[0].word, c.word);
  }
}

// The list names the line a statement starts on, keeps the first hundred cases, counts them
// all and starts again with every import.
TEST_F(ObjImportReferenceTest, BadReferencesAreListedByLine)
{
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  std::string text = "v 0 0 0\nf 1 \\\n 0 1\n";
  for (int i = 0; i < 150; ++i)
    text += "p 0\n";
  ASSERT_EQ(pImporter->importFile(streamOf(text), nullptr), kOk);
  ASSERT_EQ(pImporter->getBadReferences().size(), HxObjImport::kListedBadReferences);
  // The bad corner of the face and the 150 points. The total goes on counting after the list is
  // full.
  EXPECT_EQ(pImporter->getBadReferenceCount(), 151u);
  EXPECT_EQ(pImporter->getBadReferences()[0].line, 2u);
  EXPECT_EQ(pImporter->getBadReferences()[1].line, 4u);
  // The same importer is used again on purpose, to show that neither the list nor the count
  // carries over.
  ASSERT_EQ(pImporter->importFile(streamOf("v 0 0 0\np 1\n"), nullptr), kOk);
  EXPECT_TRUE(pImporter->getBadReferences().empty());
  EXPECT_EQ(pImporter->getBadReferenceCount(), 0u);
}

class ObjImportFileTest : public RegisteredTest
{};

TEST_F(ObjImportFileTest, PathsNamesAndResults)
{
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  EXPECT_EQ(pImporter->importFile(HxString(), nullptr), HxResult(51));
  EXPECT_EQ(pImporter->importFile(HxString(L"some/folder/"), nullptr), HxResult(51));
  EXPECT_EQ(pImporter->importFile(dataPath("missing.obj"), nullptr), kFileAccessError);
  // A new importer, so that the drawing name and group count below do not depend on the failed
  // calls.
  pImporter = HxObjImportImpl::createObject();
  ASSERT_EQ(pImporter->importFile(dataPath("cube.obj"), nullptr), kOk);
  EXPECT_EQ(pImporter->getDrawingName(), HxString(L"cube.obj"));
  ASSERT_EQ(pImporter->importFile(dataPath("line-prim.obj"), nullptr), kOk);
  // The name of the first file imported stays, although another file was read after it.
  EXPECT_EQ(pImporter->getDrawingName(), HxString(L"cube.obj"));
  EXPECT_EQ(pImporter->getGroupsCount(), 8u);
  HxString name;
  EXPECT_EQ(pImporter->getGroupName(2, name), kOk);
  // The group comes from cube.obj, so a second import with the same importer keeps the groups
  // already there. Both spaces inside the name are preserved.
  EXPECT_EQ(name, HxString(L"back  cube"));
  // With 8 groups the valid indices are 0 to 7.
  EXPECT_EQ(pImporter->getGroupName(8, name), kInvalidIndex);
}

TEST_F(ObjImportFileTest, MaterialsFromLibraries)
{
  struct Case
  {
    const char* file;
    // Null accepts faces from any group.
    const char* group;
    const wchar_t* material;
  };
  const Case cases[] = {
      {"cube.obj", "right cube", L"red"},
      {"cube.obj", "back  cube", L"white"},
      {"mtl filename with whitespace issue46.obj", nullptr, L"green"},
      {"mtllib-multiple-files-issue-112.obj", nullptr, L"default"},
  };
  for (const Case& c : cases) {
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    ASSERT_EQ(pImporter->importFile(dataPath(c.file), nullptr), kOk) << c.file;
    HxSmartPtr<HxObjDbImpl> pDb(pImporter->getObjDb());
    bool found = false;
    for (const auto& pGroup : pDb->m_groups)
      for (const HxObjGeomEntity* pEntity : pGroup->m_entities)
        if (pEntity->type() == kObjFace && (!c.group || pGroup->m_name == HxString(c.group))) {
          found = true;
          EXPECT_EQ(static_cast<const HxObjFace*>(pEntity)->m_pMaterial->getName(), HxString(c.material)) << c.file;
        }
    // Guards against a file or group name that matches no face, with which the loop would compare
    // nothing and pass.
    EXPECT_TRUE(found) << c.file;
  }
}

TEST_F(ObjImportFileTest, LibraryNameIsTakenWithCase)
{
  const HxString folder = freshFolder("library_case");
  writeFile(folder + L"lib.mtl", "newmtl red\nKd 1 0 0\n");
  // The library exists under a lower-case name only, so this spelling must not find it; the import
  // still succeeds and the face gets the default material.
  writeFile(folder + L"a.obj", "mtllib LIB.MTL\nv 0 0 0\nusemtl red\nf 1 1 1\n");
  // The same usemtl stands before and after the mtllib. A material is looked up when usemtl is
  // read, so the first face keeps the default and only the second turns red.
  writeFile(folder + L"b.obj", "v 0 0 0\nusemtl red\nf 1 1 1\nmtllib lib.mtl\nusemtl red\nf 1 1 1\n");
  HxSmartPtr<HxObjImportImpl> pA = HxObjImportImpl::createObject();
  ASSERT_EQ(pA->importFile(folder + L"a.obj", nullptr), kOk);
  EXPECT_EQ(face(*HxSmartPtr<HxObjDbImpl>(pA->getObjDb()), 0, 0).m_pMaterial->getName(),
            HxString(L"Default_Plain_White"));
  HxSmartPtr<HxObjImportImpl> pB = HxObjImportImpl::createObject();
  ASSERT_EQ(pB->importFile(folder + L"b.obj", nullptr), kOk);
  HxSmartPtr<HxObjDbImpl> pDb(pB->getObjDb());
  EXPECT_EQ(face(*pDb, 0, 0).m_pMaterial->getName(), HxString(L"Default_Plain_White"));
  EXPECT_EQ(face(*pDb, 0, 1).m_pMaterial->getName(), HxString(L"red"));
}

// A material library is read as a file the model names: a pipe (whose opening waited for a
// writer for ever), /dev/zero under a library's name (read until memory ran out), a folder, a
// file past a library's size, one no one may read or of another kind are passed over at once,
// their materials missing and the model read.
TEST_F(ObjImportFileTest, LibrariesThatCannotBeReadArePassedOverAtOnce)
{
  // The size passed is 256 MiB and one byte, just past the largest library that is read.
  const NamedFileCases files("objkit", "newmtl red\nKd 1 0 0\n", (256ull << 20) + 1, ".mtl");
  for (const NamedFileCase& c : files.cases()) {
    const std::string obj = (files.folder() / "model.obj").string();
    // Only the file name goes into the mtllib line, so the importer has to look for the library in
    // the folder of the model.
    writeFile(HxString(obj.c_str()), "mtllib " + std::filesystem::path(c.path).filename().string() +
                                         "\nv 0 0 0\nusemtl red\nf 1 1 1\n");
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    // Processor time is measured, so a busy machine does not fail the test. An import that merely
    // waits uses hardly any of it and would show as a test that never ends.
    const double start = hfn::test::processCpuSeconds();
    ASSERT_EQ(pImporter->importFile(HxString(obj.c_str()), nullptr), kOk) << c.label;
    EXPECT_LT(hfn::test::processCpuSeconds() - start, 1.0) << c.label;
    // The readable case must deliver red; without it, an importer that passed over every library
    // would succeed too.
    EXPECT_EQ(face(*HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb()), 0, 0).m_pMaterial->getName(),
              HxString(c.good ? L"red" : L"Default_Plain_White"))
        << c.label;
  }
}

// usemap names a texture map: the faces after it keep the material usemtl chose.
TEST_F(ObjImportFileTest, UsemapLeavesTheCurrentMaterial)
{
  const HxString folder = freshFolder("usemap");
  writeFile(folder + L"lib.mtl", "newmtl red\nKd 1 0 0\n");
  // The keyword in capitals must work like the lower-case one, and neither a map name nor off may
  // touch the current material.
  writeFile(folder + L"a.obj", "mtllib lib.mtl\nv 0 0 0\nUSEMTL red\nusemap wood\nf 1 1 1\nusemap off\nf 1 1 1\n");
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  ASSERT_EQ(pImporter->importFile(folder + L"a.obj", nullptr), kOk);
  HxSmartPtr<HxObjDbImpl> pDb(pImporter->getObjDb());
  EXPECT_EQ(face(*pDb, 0, 0).m_pMaterial->getName(), HxString(L"red"));
  EXPECT_EQ(face(*pDb, 0, 1).m_pMaterial->getName(), HxString(L"red"));
}

// A library named over and over is read once: 2,000 reads of 500 materials took many seconds.
TEST_F(ObjImportFileTest, LibraryNamedOverAndOverIsReadOnce)
{
  const HxString folder = freshFolder("library_repeated");
  std::string library;
  for (int m = 0; m < 500; ++m)
    library += "newmtl m" + std::to_string(m) + "\nKd 0.5 0.5 0.5\nKa 0 0 0\nNs 10\n";
  writeFile(folder + L"lib.mtl", library);
  std::string obj = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
  for (int n = 0; n < 2000; ++n)
    obj += "mtllib lib.mtl\n";
  // The last material of the library is chosen, which is found only if the single read went
  // through to the end.
  writeFile(folder + L"many.obj", obj + "usemtl m499\nf 1 2 3\n");
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  const double start = hfn::test::processCpuSeconds();
  ASSERT_EQ(pImporter->importFile(folder + L"many.obj", nullptr), kOk);
  // The limit is what tells one read from 2,000, since the document would look the same in both
  // cases.
  EXPECT_LT(hfn::test::processCpuSeconds() - start, 1.0);
  EXPECT_EQ(face(*HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb()), 0, 0).m_pMaterial->getName(), HxString(L"m499"));
}

TEST_F(ObjImportFileTest, SwapUVExchangesDirections)
{
  HxObjImportOptions options;
  options.swapUV = true;
  // The degrees 1 and 2 need (1 + 1) * (2 + 1) = 6 control points, 1 + 1 + 2 = 4 knots in u and 2
  // + 1 + 3 = 6 in v. The two directions differ in degree, range and knot count, so each exchange
  // can be seen separately.
  HxSmartPtr<HxObjDbImpl> pDb = importText("vp 0.25 0.75\nv 0 0 0\ncstype bspline\ndeg 1 2\nsurf 0 1 2 3 1 1 1 1 1 "
                                           "1\nparm u 0 0 1 1\nparm v 5 5 5 6 6 6\nend\n",
                                           nullptr, &options);
  EXPECT_EQ(pDb->m_paramVertices.at(1).u, 0.75);
  const auto& surface = static_cast<const HxObjSurface&>(entity(*pDb, 0, 0));
  EXPECT_EQ(surface.m_degreeU, 2);
  // The third number of surf, which would be the start in V without the option.
  EXPECT_EQ(surface.m_startU, 2.0);
  // The four knots given by parm u end up in V and the six of parm v in U, matching the exchanged
  // degrees.
  EXPECT_EQ(surface.m_knotsV.size(), 4u);
  EXPECT_EQ(surface.m_knotsU.size(), 6u);
}
} // namespace
