/*
 * Runs the OBJ export from drawables and from a database, then checks the written text, the copied
 * textures and the document that results from importing the file again. A drawing is a function
 * that issues geometry and material calls, and each geometry call becomes a group of its own,
 * named Object_1, Object_2 and so on. An export writes either to files or, with m_useObjDb set,
 * into a document kept in the options. Indices in the expected text run through the whole file, so
 * they depend on everything drawn earlier.
 */
#include "ObjKitTestSupport.h"

#include "export/HxObjExportEntry.h"
#include "export/ObjBuffer.h"
#include "export/StubObjDeviceModule.h"
#include "io/HxMtlExportImpl.h"

#include "ge/HxGeNurbCurve3d.h"

#include <climits>

using namespace ObjKit;
using namespace ObjKitTest;

namespace {
bool contains(const std::string& text, const std::string& part)
{
  return text.find(part) != std::string::npos;
}

// The values are easy to find in the library text: 128 of 255 prints as 0.501961 and the opacity
// as d 0.500000.
HxGiMaterialTraitsData redMaterial()
{
  HxGiMaterialTraitsData data;
  data.channelFlags = HxGiMaterialTraitsData::kDiffuseChannel;
  data.diffuse.method = HxGiMaterialColor::kOverride;
  data.diffuse.color = HxCmEntityColor(255, 0, 0);
  data.ambient.method = HxGiMaterialColor::kOverride;
  data.ambient.color = HxCmEntityColor(255, 0, 128);
  data.opacity = 0.5;
  return data;
}

// Degree 2 with three control points needs 3 + 2 + 1 = 6 knots. The middle weight of 2 makes the
// curve rational, so a lost weight shows up in the w of the stored vertices.
HxGeNurbCurve3d rationalCurve()
{
  const std::vector<HxGePoint3d> points = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  const std::vector<double> weights = {1.0, 2.0, 1.0};
  const std::vector<double> knots = {0, 0, 0, 1, 1, 1};
  return HxGeNurbCurve3d(2, HxGeKnotVector(knots), points, weights);
}

class ExportTest : public RegisteredTest
{
protected:
  void SetUp() override
  {
    // The base class is set up first and torn down last, so the database lives entirely within its
    // span.
    RegisteredTest::SetUp();
    m_pDb = newTestDatabase();
    m_pDb->m_materials[materialId(1)] = redMaterial();
  }
  void TearDown() override
  {
    m_pDb.release();
    RegisteredTest::TearDown();
  }
  HxSmartPtr<HxObjDbImpl> reimport(const HxString& path)
  {
    HxSmartPtr<HxObjImportImpl> pImporter = HxObjImportImpl::createObject();
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one.
    EXPECT_EQ(pImporter->importFile(path, nullptr), kOk);
    return HxSmartPtr<HxObjDbImpl>(pImporter->getObjDb());
  }

  HxSmartPtr<TestDatabase> m_pDb;
};

TEST_F(ExportTest, SmallDrawingReadsBackAsTheSameShells)
{
  const HxString folder = freshFolder("export_drawing");
  const HxString path = folder + L"model.obj";
  const TwoTriangles triangles;
  HxGiRasterImageRGB image(2, 2);
  image.setPixel(0, 0, 255, 0, 0);
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    const HxGePoint3d line[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}};
    wd.geometry().polyline(3, line);
    wd.subEntityTraits().setMaterial(materialId(1));
    triangles.draw(wd);
    // Clears the material so that the curve and the image are not drawn with the one of the shell.
    wd.subEntityTraits().setMaterial(nullptr);
    wd.geometry().nurbs(rationalCurve());
    wd.geometry().rasterImage(HxGePoint3d(0, 0, 5), HxGeVector3d(1, 0, 0), HxGeVector3d(0, 1, 0), &image);
  });
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, path, nullptr), kOk);

  const std::string obj = readFile(path);
  // rfind with position 0 can match only at the very start, so this tests the beginning of the
  // file.
  EXPECT_EQ(obj.rfind("# HFN Platform OBJ exporter\r\n\r\nmtllib model.mtl\r\n\r\ng Object_1\r\n", 0), 0u) << obj;
  // The polyline took vertices 1 to 3, so the shell starts at vertex 4, while its texture points
  // and normals are the first in the file and start at 1.
  EXPECT_TRUE(contains(obj, "usemtl Material_001\r\nf 4/1/1 5/2/2 6/3/3\r\nf 4/1/1 6/3/3 7/4/4\r\n")) << obj;
  const std::string mtl = readFile(folder + L"model.mtl");
  EXPECT_TRUE(contains(mtl, "newmtl Material_001\r\n\r\nd 0.500000\r\nKa 1.000000 0.000000 0.501961\r\n"
                            "Kd 1.000000 0.000000 0.000000\r\n"))
      << mtl;
  EXPECT_TRUE(contains(mtl, "map_Kd texture1.jpg\r\n")) << mtl;
  const std::string jpeg = readFile(folder + L"texture1.jpg");
  ASSERT_GE(jpeg.size(), 2u);
  // The two bytes that open a JPEG file, which shows that the image was really encoded.
  EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
  // A bare name means the working directory: the texture must land beside the model and not there.
  EXPECT_FALSE(HxObjFiles::exists(L"texture1.jpg"));

  HxSmartPtr<HxObjDbImpl> pDoc = reimport(path);
  // The default group comes first, followed by one group each for the polyline, the shell, the
  // curve and the image, so index 2 is the shell.
  ASSERT_EQ(pDoc->m_groups.size(), 5u);
  HxArray<HxGePoint3d> vertices;
  HxArray<HxGePoint2d> texCoords;
  HxArray<HxGeVector3d> normals;
  HxArray<unsigned> faces;
  HxArray<HxSmartPtr<HxMtl>> materials;
  ASSERT_EQ(pDoc->m_groups[2]->getGroupShell(vertices, texCoords, normals, faces, materials), kOk);
  EXPECT_EQ(std::vector<unsigned>(faces.begin(), faces.end()), (std::vector<unsigned>{3, 0, 1, 2, 3, 0, 2, 3}));
  ASSERT_EQ(vertices.size(), 4u);
  for (unsigned i = 0; i < 4; ++i)
    EXPECT_EQ(vertices[i], triangles.vertices[i]);
  EXPECT_EQ(normals.size(), 4u);
  // The mapping point (1, 1) comes back as (1, -1): the second coordinate changes sign on the way
  // through the file.
  EXPECT_EQ(texCoords[2], HxGePoint2d(1.0, -1.0));
  // Both triangles use the same material, so the list collapses to one entry.
  ASSERT_EQ(materials.size(), 1u);
  EXPECT_EQ(materials[0]->getName(), HxString(L"Material_001"));
  EXPECT_EQ(pDoc->m_groups[3]->m_entities.at(0)->type(), unsigned(kObjCurve));
  const auto& raster = static_cast<const HxObjFace&>(*pDoc->m_groups[4]->m_entities.at(0));
  EXPECT_EQ(raster.m_textureIndices.size(), 4u);
  // The image becomes a textured face with a material of its own, whose name includes the texture
  // file name with the dot replaced.
  EXPECT_EQ(raster.m_pMaterial->getName(), HxString(L"Material_002_texture1_jpg"));
}

// A shell without mapping coordinates of its own, drawn with a textured material, takes its
// texture points from the material's mapper; one drawn with a material without a texture
// gets none.
TEST_F(ExportTest, TexturePointsComeFromTheMaterialsMapper)
{
  const HxString folder = freshFolder("export_mapper");
  HxGiMaterialTraitsData textured = redMaterial();
  textured.diffuseMap.fileName = L"bricks.png";
  // Halves the coordinates, so the corner (1, 1, 0) yields the texture point 0.5 0.5.
  textured.diffuseMap.mapper.setTransform(HxGeMatrix3d::scaling(0.5));
  m_pDb->m_materials[materialId(2)] = textured;
  TwoTriangles triangles;
  // Without this the shell's own mapping coordinates would be there to use and the mapper would
  // not be tested.
  triangles.vertexData.setMappingCoords(nullptr);
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    wd.subEntityTraits().setMaterial(materialId(2));
    triangles.draw(wd);
    wd.subEntityTraits().setMaterial(materialId(1));
    triangles.draw(wd);
  });
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, folder + L"mapped.obj", nullptr), kOk);
  const std::string obj = readFile(folder + L"mapped.obj");
  EXPECT_TRUE(contains(obj, "vt 0.000000 0.000000\r\nvt 0.500000 0.000000\r\nvt 0.500000 0.500000\r\n"
                            "vt 0.000000 0.500000\r\n"))
      << obj;
  EXPECT_TRUE(contains(obj, "f 1/1/1 2/2/2 3/3/3\r\nf 1/1/1 3/3/3 4/4/4\r\n")) << obj;
  // The second shell continues with vertex and normal 5, and its texture slot stays empty between
  // the slashes.
  EXPECT_TRUE(contains(obj, "f 5//5 6//6 7//7\r\n")) << obj;
}

// Face lists from a drawable are outside input: a count that runs past the list keeps the
// faces before it, an unknown vertex fails the export with a result code, nothing crashes.
TEST_F(ExportTest, MalformedShellFaceListsNeverCrashAWriter)
{
  const HxString folder = freshFolder("export_bad_shells");
  const HxGePoint3d vertices[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // In the first case the second face announces 5 corners with 2 entries left, so one face
  // survives. INT_MAX covers range checks that add the count to a position, which would overflow
  // an int. A list with nothing usable still exports successfully with no faces, but index 9 among
  // four vertices is an error.
  const struct
  {
    const char* name;
    std::vector<int> faceList;
    bool written;
    unsigned faces;
  } cases[] = {
      {"count past the end", {3, 0, 1, 2, 5, 0, 1}, true, 1},
      {"largest count", {3, 0, 1, 2, INT_MAX, 0}, true, 1},
      {"only a runaway count", {INT_MAX}, true, 0},
      {"unknown vertex", {3, 0, 1, 9}, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TestDrawable drawing([&](HxGiWorldDraw& wd) {
      wd.geometry().shell(4, vertices, static_cast<int>(c.faceList.size()), c.faceList.data());
    });
    const HxString path = folder + L"shell.obj";
    const HxResult written = exportObj(m_pDb.get(), &drawing, path, nullptr);
    EXPECT_EQ(written == kOk, c.written) << written;
    // The same drawing also goes through the document filler, which has to agree with the file
    // writer on success or failure.
    HxObjExportOptions options;
    options.m_useObjDb = true;
    const HxResult filled = exportObj(m_pDb.get(), &drawing, HxString(), &options);
    EXPECT_EQ(filled == kOk, c.written) << filled;
    if (!c.written)
      continue;
    HxSmartPtr<HxObjDbImpl> pDoc = reimport(path);
    // The shell is the drawing's sole geometry, so the entities of all groups together are the
    // faces that survived.
    unsigned faces = 0;
    for (const auto& pGroup : pDoc->m_groups)
      faces += static_cast<unsigned>(pGroup->m_entities.size());
    EXPECT_EQ(faces, c.faces);
  }
}

TEST_F(ExportTest, ExportsAreReentrant)
{
  const HxString folder = freshFolder("export_nested");
  const HxGePoint3d segment[2] = {{0, 0, 0}, {1, 0, 0}};
  // Starts as a failure value, so the check below also fails if the nested export did not run at
  // all.
  HxResult innerResult = kNotApplicable;
  const TestDrawable inner([&](HxGiWorldDraw& wd) { wd.geometry().polyline(2, segment); });
  const TestDrawable outer([&](HxGiWorldDraw& wd) {
    wd.geometry().polyline(2, segment);
    // A complete second export runs while the outer one is still in the middle of drawing.
    innerResult = exportObj(m_pDb.get(), &inner, folder + L"inner.obj", nullptr);
    wd.geometry().polyline(2, segment);
  });
  ASSERT_EQ(exportObj(m_pDb.get(), &outer, folder + L"outer.obj", nullptr), kOk);
  EXPECT_EQ(innerResult, kOk);
  const std::string outerText = readFile(folder + L"outer.obj");
  // The outer export resumes its own counters: its next group is Object_2 and the line uses
  // vertices 3 and 4. Counters shared with the inner export would shift both.
  EXPECT_TRUE(contains(outerText,
                       "g Object_2\r\n\r\nv 0.000000 0.000000 0.000000\r\nv 1.000000 0.000000 0.000000\r\nl 3 4\r\n"))
      << outerText;
  EXPECT_TRUE(contains(readFile(folder + L"inner.obj"), "mtllib inner.mtl\r\n\r\ng Object_1\r\n"));
  EXPECT_FALSE(contains(readFile(folder + L"inner.obj"), "Object_2"));
}

// The output stream is one while it is open, whatever path is asked for; once closed, the
// next is a file of its own, opened with the header and the library statement.
TEST_F(ExportTest, OutputStreamIsOneUntilClosed)
{
  const HxString folder = freshFolder("export_stream");
  HxSmartPtr<HxStreamBuf> pOpen = ObjBuffer::instance(true, folder + L"scene.final.obj", nullptr);
  ASSERT_FALSE(pOpen.isNull());
  EXPECT_EQ(ObjBuffer::instance(true, folder + L"other.obj", nullptr).get(), pOpen.get());
  // Passing false gives up the shared stream and returns null. The file stays open as long as
  // pOpen refers to it.
  EXPECT_TRUE(ObjBuffer::instance(false, HxString(), nullptr).isNull());
  // Drops the last reference, which closes the file; its text is read back after that.
  pOpen.release();
  // Only the final .obj is exchanged for .mtl, so scene.final.obj leads to scene.final.mtl. A name
  // with another extension keeps it, as photo.jpeg.mtl below shows.
  EXPECT_EQ(readFile(folder + L"scene.final.obj"), "# HFN Platform OBJ exporter\r\n\r\nmtllib scene.final.mtl\r\n\r\n");
  EXPECT_TRUE(readFile(folder + L"other.obj").empty());
  HxObjExportOptions options;
  options.m_header = L"Header";
  pOpen = ObjBuffer::instance(true, folder + L"photo.jpeg", &options);
  ObjBuffer::instance(false, HxString(), nullptr);
  pOpen.release();
  EXPECT_EQ(readFile(folder + L"photo.jpeg"), "# Header\r\n\r\nmtllib photo.jpeg.mtl\r\n\r\n");
  // A folder that does not exist makes opening the file throw instead of returning null.
  EXPECT_THROW(ObjBuffer::instance(true, folder + L"missing/x.obj", nullptr), HxError);
}

TEST_F(ExportTest, TextureCopiesTakeOnlyRegularFilesAndSpareTheOutputs)
{
  const HxString folder = freshFolder("export_textures");
  const HxString sources = freshFolder("export_texture_sources");
  writeFile(sources + L"wood.png", "wood");
  writeFile(sources + L"model.mtl", "not a library");
  // Lets the host services find the bare file names of the materials in the source folder.
  m_pDb->m_hostApp.addSearchFolder(sources);
  // One file to copy, one whose name equals the library this export writes, one that names a
  // folder and one that does not exist.
  const struct
  {
    int id;
    const wchar_t* map;
  } maps[] = {{2, L"wood.png"}, {3, L"model.mtl"}, {4, L"."}, {5, L"missing.png"}};
  for (const auto& m : maps) {
    HxGiMaterialTraitsData data;
    data.channelFlags = HxGiMaterialTraitsData::kDiffuseChannel;
    data.diffuseMap.fileName = m.map;
    m_pDb->m_materials[materialId(m.id)] = data;
  }
  const TwoTriangles triangles;
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    for (const auto& m : maps) {
      wd.subEntityTraits().setMaterial(materialId(m.id));
      triangles.draw(wd);
    }
  });
  HxObjExportOptions options;
  options.m_header = L"Textures";
  // None of the unusable textures fails the export.
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, folder + L"model.obj", &options), kOk);
  // The content is not a picture at all, so the file is carried over as it is and not decoded.
  EXPECT_EQ(readFile(folder + L"wood.png"), "wood");
  const std::string mtl = readFile(folder + L"model.mtl");
  EXPECT_EQ(mtl.rfind("# Textures\r\n", 0), 0u);
  EXPECT_TRUE(contains(mtl, "map_Kd wood.png\r\n"));
  // A copy named model.mtl would overwrite the library being written, so the material refers to
  // the source by its full path instead.
  EXPECT_TRUE(contains(mtl, "map_Kd " + (sources + L"model.mtl").toStdString() + "\r\n")) << mtl;
  // A file that cannot be found keeps the name it was given.
  EXPECT_TRUE(contains(mtl, "map_Kd missing.png\r\n"));
  EXPECT_EQ(readFile(sources + L"model.mtl"), "not a library");
  EXPECT_EQ(readFile(folder + L"model.obj").rfind("# Textures\r\n", 0), 0u);

  // With copying off, the library names the file where it was found, as a full path.
  options.m_copyTextures = false;
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, folder + L"named.obj", &options), kOk);
  EXPECT_TRUE(contains(readFile(folder + L"named.mtl"), "map_Kd " + (sources + L"wood.png").toStdString() + "\r\n"));
}

// A refraction index reaches the library only when it is not 1 beyond rounding.
TEST_F(ExportTest, OpticalDensityIsWrittenOnlyAwayFromOne)
{
  const HxString folder = freshFolder("export_optical_density");
  const HxString path = folder + L"density.obj";
  // The tolerance lies between the first two values. The second is written although six decimals
  // show it as 1.000000, and the first is left out.
  const double indices[] = {1.0 + 1e-11, 1.0 + 1e-9, 1.5};
  for (int i = 0; i < 3; ++i) {
    HxGiMaterialTraitsData data = redMaterial();
    data.refractionIndex = indices[i];
    m_pDb->m_materials[materialId(10 + i)] = data;
  }
  const TwoTriangles triangles;
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    for (int i = 0; i < 3; ++i) {
      wd.subEntityTraits().setMaterial(materialId(10 + i));
      triangles.draw(wd);
    }
  });
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, path, nullptr), kOk);
  const std::string mtl = readFile(folder + L"density.mtl");
  // Cuts out the text of one material, up to the next newmtl. For the last material end is npos,
  // and substr stops at the end of the text.
  const auto block = [&mtl](const std::string& name) {
    const size_t start = mtl.find("newmtl " + name + "\r\n");
    const size_t end = mtl.find("newmtl ", start + 1);
    return start == std::string::npos ? std::string() : mtl.substr(start, end - start);
  };
  EXPECT_FALSE(contains(block("Material_001"), "Ni ")) << mtl;
  EXPECT_TRUE(contains(block("Material_002"), "Ni 1.000000\r\n")) << mtl;
  EXPECT_TRUE(contains(block("Material_003"), "Ni 1.500000\r\n")) << mtl;
}

TEST_F(ExportTest, TexturePathUpdateJoinsFolderAndName)
{
  const HxString sources = freshFolder("texture_update_sources");
  const HxString target = freshFolder("texture_update_target");
  writeFile(sources + L"stone.jpg", "stone");
  m_pDb->m_hostApp.addSearchFolder(sources);
  HxSmartPtr<HxMtlDbImpl> pLibrary = HxMtlDbImpl::createObject();
  HxSmartPtr<HxMtlOptionsImpl> pMap = HxMtlOptionsImpl::createObject();
  // The map object stays shared with the material, so what the writer does to the option can be
  // read through pMap afterwards.
  pMap->setOption(kOptFileName, L"stone.jpg");
  pLibrary->addMaterial(L"m", HxString())->setOptions(kMapKd, pMap.get());
  HxSmartPtr<HxMtlExportImpl> pWriter = HxMtlExportImpl::createObject();
  pWriter->setMtlDb(HxSmartPtr<HxMtlDb>(pLibrary.get()));
  // The folder is given without its final slash.
  pWriter->updateTexturesPaths(m_pDb.get(), &m_pDb->m_hostApp, target.left(target.getLength() - 1), true);
  // If folder and name were joined without a slash, the copy would end up beside the target folder
  // under a merged name.
  EXPECT_EQ(readFile(target + L"stone.jpg"), "stone");
  EXPECT_EQ(pMap->getOption(kOptFileName).asString(), HxString(L"stone.jpg"));
}

TEST_F(ExportTest, DocumentFillerCollectsGroupsWithoutWriting)
{
  const TwoTriangles triangles;
  const HxGePoint3d line[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  const TestDrawable drawing([&](HxGiWorldDraw& wd) {
    wd.geometry().polyline(3, line);
    triangles.draw(wd);
    wd.geometry().nurbs(rationalCurve());
  });
  HxObjExportOptions options;
  options.m_useObjDb = true;
  // The path is empty because the result goes into options.m_pObjDb instead of a file.
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, HxString(), &options), kOk);
  ASSERT_FALSE(options.m_pObjDb.isNull());
  HxSmartPtr<HxObjDbImpl> pDoc(options.m_pObjDb);
  ASSERT_EQ(pDoc->m_groups.size(), 4u);
  EXPECT_EQ(pDoc->m_groups[1]->m_name, HxString(L"Object_1"));
  EXPECT_EQ(pDoc->m_groups[2]->m_entities.size(), 2u);
  // The placeholder, three polyline points, four shell vertices and three control points of the
  // curve.
  EXPECT_EQ(pDoc->m_vertices.size(), 1u + 3u + 4u + 3u);
  // The control points were stored last, so the final w is the end weight 1 and the one before it
  // the middle weight 2.
  EXPECT_EQ(pDoc->m_vertices.back().w, 1.0);
  EXPECT_EQ(pDoc->m_vertices[pDoc->m_vertices.size() - 2].w, 2.0);

  // The options still hold the document, so a second export with them adds to it: three more
  // groups make seven, and the numbering goes on with Object_4.
  ASSERT_EQ(exportObj(m_pDb.get(), &drawing, HxString(), &options), kOk);
  EXPECT_EQ(pDoc->m_groups.size(), 7u);
  EXPECT_EQ(pDoc->m_groups[4]->m_name, HxString(L"Object_4"));
}

TEST_F(ExportTest, DatabaseExportUsesTheLayoutViews)
{
  const HxString folder = freshFolder("export_database");
  // Without layout views the export reports 122, but by then the file has been opened and has its
  // header.
  EXPECT_EQ(exportObj(m_pDb.get(), folder + L"empty.obj", nullptr), HxResult(122));
  EXPECT_EQ(readFile(folder + L"empty.obj"), "# HFN Platform OBJ exporter\r\n\r\nmtllib empty.mtl\r\n\r\n");
  m_pDb->m_materials[materialId(2)] = redMaterial();
  const HxGePoint3d first[2] = {{0, 0, 0}, {1, 0, 0}};
  const HxGePoint3d second[2] = {{5, 5, 5}, {6, 6, 6}};
  const TwoTriangles triangles;
  const TestDrawable view1([&](HxGiWorldDraw& wd) {
    wd.geometry().polyline(2, first);
    wd.subEntityTraits().setMaterial(materialId(1));
    triangles.draw(wd);
  });
  const TestDrawable view2([&](HxGiWorldDraw& wd) {
    wd.geometry().polyline(2, second);
    wd.subEntityTraits().setMaterial(materialId(2));
    triangles.draw(wd);
  });
  // The list holds plain pointers to local drawables, which have to live until the export is done.
  m_pDb->m_layoutViews = {&view1, &view2};
  ASSERT_EQ(exportObj(m_pDb.get(), folder + L"layout.obj", nullptr), kOk);
  // The views share one file: the second view's statements name its own lines.
  HxSmartPtr<HxObjDbImpl> pDoc = reimport(folder + L"layout.obj");
  ASSERT_EQ(pDoc->m_groups.size(), 5u);
  HxArray<HxGePoint3d> points;
  // The first view wrote six vertices, so the line of the second has to name 7 and 8. If numbering
  // restarted per view, it would resolve to points of the first view.
  ASSERT_TRUE(pDoc->getVS(points, pDoc->m_groups[3]->m_entities.at(0)->m_vertexIndices));
  EXPECT_EQ(points[0], second[0]);
  const std::string mtl = readFile(folder + L"layout.mtl");
  EXPECT_TRUE(contains(mtl, "newmtl Material_001") && contains(mtl, "newmtl Material_002")) << mtl;

  EXPECT_EQ(exportObj(nullptr, folder + L"none.obj", nullptr), kNullPtr);
  // The failure to open the file reaches the caller of exportObj as a result code, not as an
  // exception.
  EXPECT_EQ(exportObj(m_pDb.get(), &view1, folder + L"missing/x.obj", nullptr), kFileAccessError);
}
} // namespace

// The export's graphics module as a graphics-system module: it makes the stub device, and no
// bitmap device, since an OBJ export renders no pictures.
TEST(StubDeviceModule, MakesItsDeviceAndNoBitmapDevice)
{
  // Calls the module's factory function directly, so no module has to be loaded by name.
  const HxSmartPtr<HxRxModule> pModule(hxrxCreateModuleObject_For_StubObjDeviceModule(L"StubObjDeviceModule"));
  ASSERT_FALSE(pModule.isNull());
  EXPECT_EQ(pModule->moduleName(), HxString(L"StubObjDeviceModule"));
  const HxSmartPtr<HxGsModule> pGsModule = HxGsModule::cast(pModule.get());
  ASSERT_FALSE(pGsModule.isNull());
  const HxGsBaseVectorizeDevicePtr pDevice = pGsModule->createDevice();
  ASSERT_FALSE(pDevice.isNull());
  EXPECT_NE(dynamic_cast<StubVectorizeDevice*>(pDevice.get()), nullptr);
  // Both sides are brought to HxGsBaseModule, the type module() returns, because a pointer to
  // another base of the same object may hold a different address.
  EXPECT_EQ(pDevice->module(), static_cast<HxGsBaseModule*>(static_cast<StubObjDeviceModule*>(pGsModule.get())));
  EXPECT_TRUE(pGsModule->createBitmapDevice().isNull());
}
