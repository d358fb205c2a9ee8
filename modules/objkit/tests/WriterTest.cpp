/*
 * Exercises the OBJ and MTL writers by exporting documents to memory streams or fresh folders and
 * checking what comes out. Exact text comparisons pin the layout, the line endings and the index
 * numbers, while snapshots of a re-imported document compare content regardless of how its
 * vertices were renumbered. Documents come from data files or short inline OBJ text, and two tests
 * then take the material off a face before export. A writer needs its database set before
 * exportFile is called, and the OBJ writer returns 0 on success.
 */
#include "ObjKitTestSupport.h"

#include "io/HxMtlExportImpl.h"
#include "io/HxObjExportImpl.h"
#include "io/HxObjPaths.h"

#include <sstream>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
// What a reader sees of a document: per group with entities, its shell, its materials
// and the resolved points of its other entities.
std::string snapshot(HxObjDbImpl& db)
{
  // The stream's default precision of six significant digits applies, so 1 and 1.0000001 both
  // print as "1" and compare equal. That suits files whose numbers are written with six decimals.
  std::ostringstream out;
  for (const auto& pGroup : db.m_groups) {
    // Skipping empty groups lets two documents that differ only in such groups give the same text.
    if (pGroup->m_entities.empty())
      continue;
    out << "g " << pGroup->m_name.toStdString() << "\n";
    HxArray<HxGePoint3d> vertices;
    HxArray<HxGePoint2d> texCoords;
    HxArray<HxGeVector3d> normals;
    HxArray<unsigned> faces;
    HxArray<HxSmartPtr<HxMtl>> materials;
    EXPECT_EQ(db.getGroupShell(HxSmartPtr<HxObjGroup>(pGroup.get()), vertices, texCoords, normals, faces, materials),
              kOk);
    for (const HxGePoint3d& p : vertices)
      out << "v " << p.x << " " << p.y << " " << p.z << "\n";
    for (const HxGePoint2d& t : texCoords)
      out << "vt " << t.x << " " << t.y << "\n";
    for (const HxGeVector3d& n : normals)
      out << "vn " << n.x << " " << n.y << " " << n.z << "\n";
    for (unsigned f : faces)
      out << f << " ";
    for (const HxSmartPtr<HxMtl>& m : materials) {
      // Starting from zero gives a null material the fixed text "- 0 0 0 0". The file and factor
      // are fetched because the call returns them, but they are not printed, so a difference in
      // either goes unnoticed here.
      double r = 0, g = 0, b = 0, factor = 0;
      HxString file;
      const unsigned form = m.isNull() ? 0 : m->getDiffuseReflectivity(r, g, b, file, factor);
      out << "\nmtl " << (m.isNull() ? "-" : m->getName().toStdString()) << " " << form << " " << r << " " << g << " "
          << b;
    }
    for (HxSmartPtr<HxObjEntityIterator> pIt = pGroup->createEntitiesIterator(); !pIt->done(); pIt->step(true)) {
      HxArray<HxGePoint3d> points;
      // Turning indices into points makes the text independent of numbering, which the renumbering
      // test relies on.
      db.getVS(points, pIt->element()->m_vertexIndices);
      out << "\nentity " << pIt->element()->type();
      for (const HxGePoint3d& p : points)
        out << " (" << p.x << "," << p.y << "," << p.z << ")";
    }
    out << "\n";
  }
  return out.str();
}

HxSmartPtr<HxObjDbImpl> importFile(const HxString& path)
{
  // A failed import is recorded with its path but does not stop the caller, which still receives
  // the importer's database.
  HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
  EXPECT_EQ(pImporter->importFile(path, nullptr), kOk) << path.toStdString();
  return HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb());
}

// Returns the writer's result code unchanged, 0 for success, so each caller has to check it.
unsigned writeDocument(HxObjDbImpl& db, const HxString& path)
{
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(&db));
  return pWriter->exportFile(path, L"test");
}

class WriterTest : public RegisteredTest
{};

TEST_F(WriterTest, PublicFilesWriteBackToTheSameGeometryAndMaterials)
{
  const HxString folder = freshFolder("round_trip");
  const char* files[] = {"cube.obj",
                         "cornell_box.obj",
                         "cube-vertex-w-component.obj",
                         "line-prim.obj",
                         "points-prim.obj",
                         "texture-options-issue-85.obj",
                         "mtl filename with whitespace issue46.obj",
                         "tinynurbs_curve_rat_bspline.obj"};
  for (const char* file : files) {
    HxSmartPtr<HxObjDbImpl> pOriginal = importFile(dataPath(file));
    // The copy keeps its source's name, spaces included, so the material library derived from that
    // name has to be found again on re-import.
    const HxString copy = folder + HxString(file);
    // A failed export ends the whole test, since there is no copy to read, whereas a snapshot
    // mismatch below lets the remaining files run.
    ASSERT_EQ(writeDocument(*pOriginal, copy), 0u) << file;
    HxSmartPtr<HxObjDbImpl> pCopy = importFile(copy);
    EXPECT_EQ(snapshot(*pCopy), snapshot(*pOriginal)) << file;
  }
}

TEST_F(WriterTest, IndicesAreRenumberedToTheLinesWritten)
{
  // Pools used out of order, an unused entry, and one vertex shared by two groups.
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 9 9 9\nv 1 0 0\nv 0 1 0\nv 0 0 1\nvt 0.5 0.5\nvt 1 1\nvn 0 0 1\n"
                                           "g first\nf 4/2/1 2/1/1 3/2/1\ng second\nl 3 4\np -1\n");
  // Taken before the export, so the final comparison is against the document as it was imported.
  std::string before = snapshot(*pDb);
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::newMemoryStream();
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  ASSERT_EQ(pWriter->exportFile(pOut, L"H"), 0u);
  const std::string text = textOf(pOut.get());
  // Numbers follow first use. The face names v 4, 2, 3, which become 1, 2, 3, and vt 2, 1, 2,
  // which become 1, 2, 1.
  EXPECT_NE(text.find("f 1/1/1 2/2/1 3/1/1\r\n"), std::string::npos) << text;
  // The second group goes on with the same numbering: old vertex 3 is still 3 and old vertex 4 is
  // 1, so "l 3 4" becomes "l 3 1".
  EXPECT_NE(text.find("l 3 1\r\n"), std::string::npos) << text;
  // The first vertex is named by no statement and must not be written, or the later numbers would
  // shift.
  EXPECT_EQ(text.find("v 9.000000"), std::string::npos) << text;
  EXPECT_EQ(snapshot(*importText(text)), before);
}

TEST_F(WriterTest, StatementsAndMaterialChanges)
{
  HxSmartPtr<HxObjDbImpl> pDb = importText(
      "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1/1 2/1 3\nusemtl none\nf 1 2 3\nf 1 2 3\n");
  // The cast holds because the first statement after the pools is an f line. Releasing the pointer
  // leaves that face with no material, while the others keep theirs.
  static_cast<HxObjFace*>(pDb->m_groups[0]->m_entities[0])->m_pMaterial.release();
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::newMemoryStream();
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  ASSERT_EQ(pWriter->exportFile(pOut, L"H"), 0u);
  // A usemtl line appears only where the material changes. The first face has none and nothing
  // precedes it, so no line is written; the second brings in Default_Plain_White, and the two read
  // after "usemtl none" follow without another. Export to a stream also writes no mtllib line.
  const std::string expected = "# H\r\n\r\ng default\r\n\r\n"
                               "v 0.000000 0.000000 0.000000 1.000000\r\nv 1.000000 0.000000 0.000000 1.000000\r\n"
                               "v 0.000000 1.000000 0.000000 1.000000\r\n"
                               // The texture point of the face with fewer of them than corners: written,
                               // though its statement names none.
                               "vt 0.000000 0.000000\r\n"
                               "vn 0.000000 0.000000 1.000000\r\n"
                               "f 1//1 2//1 3//1\r\n"
                               "usemtl Default_Plain_White\r\nf 1 2 3\r\n"
                               "f 1 2 3\r\nf 1 2 3\r\n\r\n";
  EXPECT_EQ(textOf(pOut.get()), expected);
}

// A surface's control points give their texture points and normals their vt and vn lines; the
// surf statement names the vertices alone.
TEST_F(WriterTest, SurfaceControlPointsWriteTheirTexturePointsAndNormals)
{
  // Degree 1 with the four knots 0 0 1 1 gives two control points in each direction, matching the
  // four listed in the surf statement.
  HxSmartPtr<HxObjDbImpl> pDb =
      importText("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nvt 0.5 0.5\nvn 0 0 1\ncstype bspline\ndeg 1 1\n"
                 "surf 0 1 0 1 1/1/1 2/1/1 3/1/1 4/1/1\nparm u 0 0 1 1\nparm v 0 0 1 1\nend\n");
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::newMemoryStream();
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  ASSERT_EQ(pWriter->exportFile(pOut, L"H"), 0u);
  const std::string text = textOf(pOut.get());
  // The search text starts at the last vertex, so it also pins the order: vertices, texture point,
  // normal, then the surface. The texture point and normal are shared by all four corners and
  // written once.
  EXPECT_NE(text.find("v 1.000000 1.000000 0.000000 1.000000\r\nvt 0.500000 0.500000\r\n"
                      "vn 0.000000 0.000000 1.000000\r\ncstype bspline\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("surf 0.000000 1.000000 0.000000 1.000000 1 2 3 4\r\n"), std::string::npos) << text;
}

TEST_F(WriterTest, AFaceWithoutMaterialAfterOneWithAMaterialUsesThePlainWhite)
{
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 3\nf 1 2 3\n");
  // Only the middle face loses its material, so the writer has to leave the default material and
  // come back to it.
  static_cast<HxObjFace*>(pDb->m_groups[0]->m_entities[1])->m_pMaterial.release();
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::newMemoryStream();
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(pDb.get()));
  ASSERT_EQ(pWriter->exportFile(pOut, L"H"), 0u);
  const std::string text = textOf(pOut.get());
  // In OBJ a usemtl stays in force until the next one. A face without material would therefore
  // take on its predecessor's, unless a material is named for it, here HX_Plain_White.
  const std::string faces = "usemtl Default_Plain_White\r\nf 1 2 3\r\n"
                            "usemtl HX_Plain_White\r\nf 1 2 3\r\n"
                            "usemtl Default_Plain_White\r\nf 1 2 3\r\n\r\n";
  EXPECT_NE(text.find(faces), std::string::npos) << text;
}

TEST_F(WriterTest, ResultsAndPaths)
{
  const HxString folder = freshFolder("writer_results");
  HxSmartPtr<HxObjExportImpl> pWriter = HxObjExportImpl::createObject();
  // No database is set yet, which gives 122 and must not leave a file behind. These first calls
  // have to stay ahead of setObjDb.
  EXPECT_EQ(pWriter->exportFile(folder + L"empty.obj", L""), 122u);
  EXPECT_FALSE(HxObjFiles::exists(folder + L"empty.obj"));
  // The database is still missing here, so this also shows that a null stream is reported ahead of
  // that.
  EXPECT_EQ(pWriter->exportFile(HxSmartPtr<HxStreamBuf>(), L""), unsigned(kNullPtr));
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(importText("v 0 0 0\np 1\n").get()));
  // An empty path and a path that is just a folder share one code, while a file in a folder that
  // does not exist gives the file access error.
  EXPECT_EQ(pWriter->exportFile(HxString(), L""), 51u);
  EXPECT_EQ(pWriter->exportFile(folder, L""), 51u);
  EXPECT_EQ(pWriter->exportFile(folder + L"missing/x.obj", L""), unsigned(kFileAccessError));
  // The point statement names vertex 5 of a document with one vertex, and the export reports this
  // as 40.
  pWriter->setObjDb(HxSmartPtr<HxObjDb>(importText("v 0 0 0\np 1 5\n").get()));
  EXPECT_EQ(pWriter->exportFile(folder + L"bad.obj", L""), 40u);
}

TEST_F(WriterTest, LibraryPathNeverEqualsTheObjPath)
{
  // Only a final .obj is replaced; any other ending, or none, gets .mtl appended. The dot in
  // "dir.obj/model" belongs to the folder and does not count, and "x.mtl" becomes "x.mtl.mtl"
  // instead of mapping to itself.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"a/b.obj", L"a/b.mtl"}, {L"a/scene.final.obj", L"a/scene.final.mtl"}, {L"photo.jpeg", L"photo.jpeg.mtl"},
      {L"abc", L"abc.mtl"},     {L"dir.obj/model", L"dir.obj/model.mtl"},     {L"x.mtl", L"x.mtl.mtl"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HxObjPaths::mtlPathFor(c.first), HxString(c.second));

  const HxString folder = freshFolder("library_path");
  HxSmartPtr<HxObjDbImpl> pDb = importText("v 0 0 0\nf 1 1 1\n");
  ASSERT_EQ(writeDocument(*pDb, folder + L"model.mtl"), 0u);
  // Had the library gone to the same path, the face statement would be gone from this file.
  EXPECT_NE(readFile(folder + L"model.mtl").find("f 1 1 1"), std::string::npos);
  // The mtllib statement gives the library's file name without its folder.
  EXPECT_NE(readFile(folder + L"model.mtl").find("mtllib model.mtl.mtl"), std::string::npos);
  EXPECT_NE(readFile(folder + L"model.mtl.mtl").find("newmtl Default_Plain_White"), std::string::npos);
}

TEST_F(WriterTest, MtlLibraryLayout)
{
  HxSmartPtr<HxMtlDbImpl> pDb = HxMtlDbImpl::createObject();
  // Added as b, a, B but expected as B, a, b: the order is by character code, capitals first, and
  // names differing only in case stay separate materials.
  pDb->addMaterial(L"b", HxString());
  HxSmartPtr<HxMtlImpl> pA = pDb->addMaterial(L"a", HxString());
  HxSmartPtr<HxMtlImpl> pB = pDb->addMaterial(L"B", HxString());
  const double tr = 0.25, ns = 10.0, x = 0.1, y = 0.2, z = 0.3, factor = 2.0;
  const unsigned rgb = kFormRgb, xyz = kFormXyz, spectral = kFormSpectral;
  const std::uint16_t sharpness = 60;
  const HxString file(L"curve.rfl");
  // Transparency is written as its complement, so 0.25 comes out as "d 0.750000".
  pA->setValue(kTr, &tr);
  pA->setValue(kNs, &ns);
  pA->setValue(kSharpness, &sharpness);
  pA->setValue(kKa, kValForm, &rgb);
  for (auto part : {std::make_pair(kValX, &x), std::make_pair(kValY, &y), std::make_pair(kValZ, &z)})
    pA->setValue(kKa, part.first, part.second);
  // Only the form is set, and the three components are then written as 1.
  pA->setValue(kKd, kValForm, &xyz);
  pA->setValue(kKs, kValForm, &spectral);
  pA->setValue(kKs, kValFile, &file);
  pA->setValue(kKs, kValFactor, &factor);
  HxSmartPtr<HxMtlOptionsImpl> pMap = HxMtlOptionsImpl::createObject();
  // A map line needs a file name. This one is written as "map_d t.png", without the offset, and
  // the empty options given to kMapNs below produce no line.
  pMap->setOption(kOptFileName, L"t.png");
  pMap->setOption(kOptOffsetU, L"0.5");
  pA->setOptions(kMapD, pMap.get());
  pA->setOptions(kMapNs, HxMtlOptionsImpl::createObject().get());
  HxSmartPtr<HxMtlExportImpl> pWriter = HxMtlExportImpl::createObject();
  pWriter->setMtlDb(HxSmartPtr<HxMtlDb>(pDb.get()));
  HxSmartPtr<HxStreamBuf> pOut = HxObjFiles::newMemoryStream();
  ASSERT_EQ(pWriter->exportFile(pOut, L"H"), kOk);
  EXPECT_EQ(textOf(pOut.get()),
            "# H\r\n\r\n"
            "newmtl B\r\n\r\n\r\n"
            "newmtl a\r\n\r\nd 0.750000\r\nNs 10.000000\r\nsharpness 60\r\n"
            "Ka 0.100000 0.200000 0.300000\r\nKd xyz 1.000000 1.000000 1.000000\r\nKs spectral curve.rfl 2.000000\r\n"
            "map_d t.png\r\n\r\n"
            "newmtl b\r\n\r\n\r\n");
  EXPECT_EQ(pWriter->exportFile(HxSmartPtr<HxStreamBuf>(), L"H"), kNullPtr);
  // A database with no materials gives 122, although a valid stream is passed.
  pWriter->setMtlDb(HxSmartPtr<HxMtlDb>(HxMtlDbImpl::createObject().get()));
  EXPECT_EQ(pWriter->exportFile(pOut, L"H"), HxResult(122));
}
} // namespace
