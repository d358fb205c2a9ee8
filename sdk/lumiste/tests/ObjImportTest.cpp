#include "SdkSession.h"
#include "ProcessCpuTime.h"

#include "kit/HxRxDynamicLinker.h"
#include "lumiste/detail/Importers.h"
#include "lumiste/params/HxSkObjImportParams.h"
#include "objtoolkit/HxObjKitModule.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

using ObjImport = SdkSession;

namespace {

std::string fixture(const std::string& name)
{
  return std::string(HFN_TEST_DATA_DIR) + "/" + name;
}

// The import of the file fails with the result and a description that holds the message.
void expectRefused(const std::filesystem::path& path, HxSkResult result, const std::string& message)
{
  try {
    hxSkGetFactory().importFile(hx(path.string()));
    ADD_FAILURE() << "imported";
  } catch (const HxSkError& e) {
    EXPECT_EQ(e.code(), result);
    EXPECT_NE(ascii(e.description()).find(message), std::string::npos) << ascii(e.description());
  }
}

} // namespace

TEST_F(ObjImport, GroupsBecomeEntitiesThroughTheToolkit)
{
  HxSkObjImportParams params;
  params.setCalculateNormals(true);
  params.setDefaultColor(0x00102030);
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture("two_groups.obj")), &params, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings); // the line written as a face is left out

  const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
  ASSERT_EQ(entities.size(), 2u);
  const auto tri = entities[0].openObject();
  const auto quad = entities[1].openObject();
  EXPECT_EQ(ascii(tri->getName()), "tri");
  EXPECT_EQ(ascii(quad->getName()), "quad");
  EXPECT_EQ(quad->getColor(), HxSkColorDef(255, 0, 0)); // Kd of its material
  // Faces without a material take the import's default colour, not the toolkit's white.
  EXPECT_EQ(tri->getColor(), HxSkColorDef(0x30, 0x20, 0x10));

  const auto shell = quad->getGeometryDataList().at(0).openAsShell();
  ASSERT_FALSE(shell.isNull());
  EXPECT_EQ(shell->getFacesCount(), 1u);
  EXPECT_EQ(shell->getFaces().at(0), 4);
  EXPECT_EQ(shell->getVertexNormals().size(), shell->getVertices().size());
  // The views that draw a shell without copying it read the same values as the copies.
  const std::vector<HxGePoint3d> vertices = shell->getVertices();
  const std::vector<HxGeVector3d> normals = shell->getVertexNormals();
  const lumiste::CoordinateView vertexView = shell->verticesView(), normalView = shell->vertexNormalsView();
  ASSERT_EQ(vertexView.size(), vertices.size());
  ASSERT_EQ(normalView.size(), normals.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    EXPECT_EQ(vertexView.point(i), vertices[i]);
    EXPECT_EQ(normalView.vector(i), normals[i]);
  }
  const std::vector<std::int32_t> faces = shell->getFaces();
  const lumiste::FaceListView faceView = shell->facesView();
  std::vector<std::int32_t> viewed;
  for (std::size_t i = 0; i < faceView.size(); ++i)
    viewed.push_back(faceView.at(i));
  EXPECT_EQ(viewed, faces);
  EXPECT_EQ(tri->getGeometryDataList().at(0).openAsShell()->getFacesCount(), 1u);
}

TEST_F(ObjImport, FailuresGiveTheirResult)
{
  struct Case
  {
    std::string path;
    HxSkResult result;
  };
  const Case cases[] = {
      {fixture("no_such_file.obj"), eHxSkCantOpenFile},
      {fixture("bad_index.obj"), eHxSkDamagedFile},
      {fixture("nan_vertex.obj"), eHxSkDamagedFile},
      {std::string(HFN_SAMPLES_DIR) + "/obj/tinyobjloader/models/invalid-face-definition.obj", eHxSkEmptyImport},
  };
  for (const Case& c : cases) {
    HxSkResult result = eHxSkOk;
    EXPECT_TRUE(hxSkGetFactory().importFile(hx(c.path), nullptr, nullptr, &result).isNull()) << c.path;
    EXPECT_EQ(result, c.result) << c.path;
  }
  // The toolkit is unloaded again after each import.
  EXPECT_FALSE(hxrxDynamicLinker()->isModuleLoaded(HxString(L"ObjKit")));
}

#include <filesystem>
#include <fstream>

#include <unistd.h>

std::string repeated(const std::string& text, int times)
{
  std::string out;
  for (int i = 0; i < times; ++i)
    out += text;
  return out;
}

// A file cut inside a statement's keyword still gives what was read, with a warning that
// says where it ends; a file that ends whole, with or without a last line end, gives none.
TEST_F(ObjImport, CutFilesWarnWithWhatWasRead)
{
  const std::string body = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3\nf 1 3 4\n";
  struct Case
  {
    std::string text;
    const char* warning; // empty: no warning
  };
  const Case cases[] = {
      {body + "usemtl red\n", ""},
      {body + "f 2 3 4", ""},   // no last line end, but a whole statement
      {body + "# the end", ""}, // a comment
      {body + "  \t", ""},      // blanks
      {body + "usem", "at line 7 (\"usem\"); 2 faces in 1 group read, the rest of the file is missing"},
      {"v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nf 1 2 3\r\nmtl", "at line 5 (\"mtl\"); 1 face in 1 group"},
      // The last line is found from the file's end, across the pieces it is read in.
      {body + "usem" + std::string(70000, 'x'), "at line 7 (\"usemxxxx"},
      {repeated(body, 3000) + "usem", "at line 18001 (\"usem\"); 6000 faces in 1 group"},
  };
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("cut-" + std::to_string(getpid()) + ".obj");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(path, std::ios::binary) << c.text;
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), nullptr, nullptr, &result);
    ASSERT_FALSE(db.isNull());
    const std::string warnings = ascii(db.openObject()->getImportWarnings());
    if (*c.warning == 0) {
      EXPECT_EQ(result, eHxSkOk);
      EXPECT_EQ(warnings, "");
    } else {
      EXPECT_EQ(result, eHxSkImportedWithWarnings);
      EXPECT_NE(warnings.find("OBJ: the file ends inside a statement " + std::string(c.warning)), std::string::npos)
          << warnings;
    }
  }
  std::filesystem::remove(path);
}

TEST_F(ObjImport, FacesLeftOutAreNamedInTheWarnings)
{
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(fixture("two_groups.obj")), nullptr, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  EXPECT_EQ(ascii(db.openObject()->getImportWarnings()),
            "OBJ: 1 face with fewer than three different vertices left out");
}

TEST_F(ObjImport, FacesAtANonFiniteVertexAreLeftOutAndNamed)
{
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db =
      hxSkGetFactory().importFile(hx(fixture("nan_vertex_in_second_group.obj")), nullptr, nullptr, &result);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  EXPECT_EQ(ascii(db.openObject()->getImportWarnings()), "OBJ: 1 face using a non-finite vertex left out");
  const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
  ASSERT_EQ(entities.size(), 2u);
  const auto second = entities[1].openObject()->getGeometryDataList().at(0).openAsShell();
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(second->getFacesCount(), 1u);
  for (const HxGePoint3d& p : second->getVertices())
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  const std::vector<std::int32_t> faces = second->getFaces();
  ASSERT_EQ(faces.size(), 4u);
  EXPECT_EQ(second->getVertices().at(faces[2]), HxGePoint3d(1, 1, 0)); // the sound face's middle corner
}

// A face naming a vertex the file lacks is left out; one naming a normal or texture point the
// file lacks keeps its vertices and loses those references (its normals are computed): the
// import says so, and only a file left with nothing to draw is refused.
TEST_F(ObjImport, FacesNamingWhatTheFileLacksAreLeftOutOrLoseTheReference)
{
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 1 1 0\n";
  const std::string lostVertex = "OBJ: 1 face naming a vertex the file lacks left out";
  const std::string lostReference = "OBJ: 1 face naming normals or texture points the file lacks drawn without them";
  struct Case
  {
    std::string text;
    HxSkResult result;
    std::size_t faces; // in the shells drawn
    std::string message;
  };
  const Case cases[] = {
      {triangle + "f 1/1 2/1 3/1\n", eHxSkImportedWithWarnings, 1, lostReference},
      {triangle + "f 1//4 2//4 3//4\n", eHxSkImportedWithWarnings, 1, lostReference},
      {triangle + "vn 0 0 1\nf 1//1 2 3//1\n", eHxSkImportedWithWarnings, 1, lostReference},
      {triangle + "f 1 2 3\nf 1 2 9\n", eHxSkImportedWithWarnings, 1, lostVertex},
      {triangle + "g A\nf 1/5 2/5 3/5\ng B\nf 1 2 9\nf 3 2 -9\n", eHxSkImportedWithWarnings, 1,
       "OBJ: line 8: a face left out: \"-9\" counts back past the first vertex\n" + lostVertex + "\n" + lostReference},
      {triangle + "vt 0 0\ng A\nf 1/1 2/1 3/1\ng B\nf 1/4 2/4 3/4\n", eHxSkImportedWithWarnings, 2, lostReference},
      {triangle + "f 1 2 9\n", eHxSkDamagedFile, 0, "OBJ: every face, line and point names a vertex the file lacks"},
  };

  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("missing-" + std::to_string(getpid()) + ".obj");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(path, std::ios::binary) << c.text;
    if (c.faces == 0) {
      expectRefused(path, c.result, c.message);
      continue;
    }
    HxSkObjImportParams obj;
    obj.setCalculateNormals(true);
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), &obj, nullptr, &result);
    EXPECT_EQ(result, c.result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(ascii(db.openObject()->getImportWarnings()), c.message);
    std::size_t faces = 0;
    for (const HxSkEntityId& e : db.openObject()->getModels().at(0).openObject()->getEntities()) {
      const auto shell = e.openObject()->getGeometryDataList().at(0).openAsShell();
      ASSERT_FALSE(shell.isNull());
      faces += shell->getFacesCount();
      // Computed normals, one a vertex, where a face's own were lost.
      EXPECT_EQ(shell->getVertexNormals().size(), shell->getVertices().size());
      for (const HxGeVector3d& n : shell->getVertexNormals())
        EXPECT_NEAR(n.length(), 1.0, 1e-9);
    }
    EXPECT_EQ(faces, c.faces);
  }
  std::filesystem::remove(path);
}

// The import's "flip UV" reaches the toolkit's reading: the u and v of a parameter vertex and
// the ranges, degrees and knots of a surface come in exchanged, and as written without it.
TEST_F(ObjImport, TheFlipOfUAndVReachesTheToolkitsReading)
{
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("flip-" + std::to_string(getpid()) + ".obj");
  std::ofstream(path) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 1 1 0\nv 0 2 0\nv 1 2 0\nvp 0.25 0.75\n"
                         "cstype bspline\ndeg 1 2\nsurf 0 1 0 2 1 2 3 4 5 6\nparm u 0 0 1 1\nparm v 0 0 0 1 1 1\nend\n";
  const struct
  {
    bool flip;
    HxGePoint3d parameterVertex;
    unsigned degreeU, degreeV;
    double endU;
    std::size_t knotsU;
  } cases[] = {{false, {0.25, 0.75, 1.0}, 1, 2, 1.0, 4}, {true, {0.75, 0.25, 1.0}, 2, 1, 2.0, 6}};
  HxRxModulePtr module = hxrxDynamicLinker()->loadModule(L"ObjKit", false);
  ASSERT_FALSE(module.isNull());
  auto& toolkit = *static_cast<ObjKit::HxObjKitModule*>(module.get());
  // The toolkit's objects go before the module does.
  [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.flip);
      HxSkObjImportParams params;
      params.setBrepFlipUVCoordinates(c.flip);
      ObjKit::HxObjImportPtr importer = toolkit.createObjImporter();
      lumiste::readObjFile(*importer, path.wstring(), params);
      ObjKit::HxObjDbPtr objDb = importer->getObjDb();
      HxArray<HxGePoint3d> vertex;
      ASSERT_TRUE(objDb->getVPS(vertex, HxArray<unsigned>{1}));
      EXPECT_EQ(vertex[0], c.parameterVertex);
      const ObjKit::HxObjSurface* surface = nullptr;
      ObjKit::HxObjGroupIteratorPtr groups = objDb->createGroupsIterator();
      for (groups->start(); !groups->done() && !surface; groups->step()) {
        ObjKit::HxObjEntityIteratorPtr entities = groups->element()->createEntitiesIterator();
        for (entities->start(true); !entities->done() && !surface; entities->step(true))
          if (entities->element() && entities->element()->type() == ObjKit::kObjSurface)
            surface = static_cast<const ObjKit::HxObjSurface*>(entities->element());
      }
      ASSERT_NE(surface, nullptr);
      EXPECT_EQ(surface->m_degreeU, c.degreeU);
      EXPECT_EQ(surface->m_degreeV, c.degreeV);
      EXPECT_EQ(surface->m_endU, c.endU);
      EXPECT_EQ(surface->m_knotsU.size(), c.knotsU);
    }
  }();
  module = nullptr;
  hxrxDynamicLinker()->unloadModule(HxString(L"ObjKit"));
  std::filesystem::remove(path);
}

// A file of lines or of points alone (tinyobjloader's line-prim.obj and points-prim.obj) draws
// them: one entity for their group, of polylines or of a point cloud.
TEST_F(ObjImport, LinesAndPointsAreDrawn)
{
  const std::string models = std::string(HFN_SAMPLES_DIR) + "/obj/tinyobjloader/models/";
  struct Case
  {
    const char* file;
    int type;
    std::size_t geometries, points; // points in each
  };
  const Case cases[] = {
      {"line-prim.obj", HxSkGeometryData::kPolyline, 2, 4},
      {"points-prim.obj", HxSkGeometryData::kPointCloud, 1, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(models + c.file), nullptr, nullptr, &result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, eHxSkOk) << ascii(db.openObject()->getImportWarnings());
    const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(ascii(entities[0].openObject()->getName()), "g0");
    const auto geometries = entities[0].openObject()->getGeometryDataList();
    ASSERT_EQ(geometries.size(), c.geometries);
    for (const HxSkGeometryDataId& g : geometries) {
      ASSERT_EQ(g.getType(), c.type);
      EXPECT_EQ(c.type == HxSkGeometryData::kPolyline ? g.openAsPolyline()->getPoints().size()
                                                      : g.openAsPointCloud()->getPoints().size(),
                c.points);
    }
    const HxGeExtents3d box = entities[0].openObject()->getExtents();
    EXPECT_EQ(box.minPoint(), HxGePoint3d(0, 0, 0));
    EXPECT_EQ(box.maxPoint(), HxGePoint3d(2, 2, 2));
  }
}

// Lines and points naming a vertex the file lacks, or at a non-finite one, are left out and
// named beside what is drawn.
TEST_F(ObjImport, LinesAndPointsNamingWhatTheFileLacksAreLeftOut)
{
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("lines-" + std::to_string(getpid()) + ".obj");
  std::ofstream(path, std::ios::binary) << "v 0 0 0\nv 1 0 0\nv nan 1 0\nl 1 2\nl 1 5\nl 1 3\np 1 2 3\np 7\n";
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), nullptr, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  EXPECT_EQ(result, eHxSkImportedWithWarnings);
  EXPECT_EQ(ascii(db.openObject()->getImportWarnings()),
            "OBJ: 2 line or point statements naming a vertex the file lacks left out\n"
            "OBJ: 2 line or point statements using a non-finite vertex left out (of points, only those at one)");
  const auto geometries =
      db.openObject()->getModels().at(0).openObject()->getEntities().at(0).openObject()->getGeometryDataList();
  ASSERT_EQ(geometries.size(), 2u);
  EXPECT_EQ(geometries[0].getType(), HxSkGeometryData::kPolyline);
  EXPECT_EQ(geometries[1].getType(), HxSkGeometryData::kPointCloud);
  EXPECT_EQ(geometries[0].openAsPolyline()->getPoints().size(), 2u);
  EXPECT_EQ(geometries[1].openAsPointCloud()->getPoints().size(), 2u);
}

// One rule for every reference that names nothing: the statement is left out (or, for a
// texture or normal reference, drawn without it) and named with its line, beside what is
// drawn; a file with nothing else is refused with the same words. Faces of fewer than three
// different vertices and lines of one are left out and counted.
TEST_F(ObjImport, StatementsThatNameNothingAreNamed)
{
  const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  struct Case
  {
    const char* statement;
    std::size_t faces, lines, points; // drawn beside the triangle (faces include it)
    const char* warning;
  };
  const Case cases[] = {
      {"l 0 1", 1, 0, 0, "OBJ: line 5: a line statement left out: \"0\" names no vertex, indices count from 1"},
      {"l 1 -5", 1, 0, 0, "OBJ: line 5: a line statement left out: \"-5\" counts back past the first vertex"},
      {"l 1 x 2", 1, 0, 0, "OBJ: line 5: a line statement left out: \"x\" is no vertex index"},
      {"l 1.5 2", 1, 0, 0, "OBJ: line 5: a line statement left out: \"1.5\" is no vertex index"},
      {"l 1", 1, 0, 0, "OBJ: 1 line statement of one vertex left out"},
      {"l", 1, 0, 0, "OBJ: line 5: a line statement left out: it names no vertex"},
      {"p 0", 1, 0, 0, "OBJ: line 5: a point statement left out: \"0\" names no vertex, indices count from 1"},
      {"p", 1, 0, 0, "OBJ: line 5: a point statement left out: it names no vertex"},
      {"l 1 5", 1, 0, 0, "OBJ: 1 line or point statement naming a vertex the file lacks left out"},
      {"f / / /", 1, 0, 0, "OBJ: line 5: a face left out: \"/\" names no vertex"},
      {"f 1/ 2/ 3/", 2, 0, 0, "OBJ: line 5: a face drawn without its texture points: \"1/\" names no texture point"},
      {"f 1 1 1", 1, 0, 0, "OBJ: 1 face with fewer than three different vertices left out"},
      {"f 1 2 2 2", 1, 0, 0, "OBJ: 1 face with fewer than three different vertices left out"},
      {"l 1 2\np 3", 1, 1, 1, ""},
  };
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("nothing-" + std::to_string(getpid()) + ".obj");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::ofstream(path, std::ios::binary) << triangle << c.statement << "\n";
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), nullptr, nullptr, &result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, *c.warning ? eHxSkImportedWithWarnings : eHxSkOk);
    EXPECT_EQ(ascii(db.openObject()->getImportWarnings()), c.warning);
    std::size_t faces = 0, lines = 0, points = 0;
    for (const HxSkGeometryDataId& g :
         db.openObject()->getModels().at(0).openObject()->getEntities().at(0).openObject()->getGeometryDataList()) {
      if (g.getType() == HxSkGeometryData::kShell)
        faces += g.openAsShell()->getFacesCount();
      lines += g.getType() == HxSkGeometryData::kPolyline;
      points += g.getType() == HxSkGeometryData::kPointCloud;
    }
    EXPECT_EQ(faces, c.faces);
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(points, c.points);
  }

  struct Refused
  {
    std::string text;
    HxSkResult result;
    const char* message;
  };
  const Refused refused[] = {
      {"v 0 0 0\nv 1 0 0\nl 0 1\np\n", eHxSkDamagedFile,
       "OBJ: nothing in the file can be drawn\nOBJ: line 3: a line statement left out: \"0\" names no vertex, indices "
       "count from 1\nOBJ: line 4: a point statement left out: it names no vertex"},
      {"v 0 0 0\nf 1 1 1\nl 1\n", eHxSkEmptyImport,
       "OBJ: nothing in the file can be drawn\nOBJ: 1 line statement of one vertex left out\nOBJ: 1 face with fewer "
       "than three different vertices left out"},
      {"v nan 0 0\nv 1 0 0\nl 1 2\n", eHxSkDamagedFile, "OBJ: every line and point uses a non-finite vertex"},
      {"v nan 0 0\np 1\n", eHxSkDamagedFile, "OBJ: every line and point uses a non-finite vertex"},
      {"v 0 0 0\n", eHxSkEmptyImport, "OBJ: the file holds no faces"},
      // Left out for two reasons, each named, and counted again below.
      {"v 0 0 0\nvn 0 0 1\nvt 0 0\nf 1//1 1//7 1//1\nf 1/1 1 1\nf 1 2 9\n", eHxSkDamagedFile,
       "OBJ: every face, line and point was left out: 2 name fewer than three different vertices, 1 names a vertex "
       "the file lacks\nOBJ: 1 face naming a vertex the file lacks left out"},
      // A control point the file lacks ends the toolkit's read.
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ncstype bspline\ndeg 1\ncurv 0 1 1 7\n", eHxSkDamagedFile,
       "OBJ: line 7: a curve names vertex 7, of 3 ("},
  };
  for (const Refused& c : refused) {
    SCOPED_TRACE(c.text);
    std::ofstream(path, std::ios::binary) << c.text;
    expectRefused(path, c.result, c.message);
  }
  std::filesystem::remove(path);
}

// Many statements that name nothing are named by the first ten, and counted after them.
TEST_F(ObjImport, ManyStatementsThatNameNothingAreCounted)
{
  std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  for (int i = 0; i < 25; ++i)
    text += "l 0 1\n";
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("many-" + std::to_string(getpid()) + ".obj");
  std::ofstream(path, std::ios::binary) << text;
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), nullptr, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  const std::string warnings = ascii(db.openObject()->getImportWarnings());
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 10);
  EXPECT_NE(warnings.find("OBJ: line 14: a line statement left out"), std::string::npos);
  EXPECT_EQ(warnings.find("OBJ: line 15:"), std::string::npos);
  EXPECT_NE(warnings.find("OBJ: 15 more statements with references that name nothing, left out or drawn without them"),
            std::string::npos)
      << warnings;
}

// Lines ended by a carriage return alone, as old Mac files end them, read as lines; so do
// lines ended by both, and a mix.
TEST_F(ObjImport, LinesEndedByCarriageReturnsAreRead)
{
  const std::string lines[] = {"v 0 0 0", "v 1 0 0", "v 1 1 0", "v 0 1 0", "f 1 2 3", "f 1 \\", "3 4"};
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("cr-" + std::to_string(getpid()) + ".obj");
  for (const char* end : {"\r", "\r\n", "\n"}) {
    SCOPED_TRACE(::testing::PrintToString(std::string(end)));
    std::string text;
    for (const std::string& line : lines)
      text += line + end;
    std::ofstream(path, std::ios::binary) << text;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), nullptr, nullptr, &result);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(result, eHxSkOk) << ascii(db.openObject()->getImportWarnings());
    const auto shell = db.openObject()
                           ->getModels()
                           .at(0)
                           .openObject()
                           ->getEntities()
                           .at(0)
                           .openObject()
                           ->getGeometryDataList()
                           .at(0)
                           .openAsShell();
    ASSERT_FALSE(shell.isNull());
    EXPECT_EQ(shell->getFacesCount(), 2u);
    EXPECT_EQ(shell->getVertices().size(), 4u);
  }
  std::filesystem::remove(path);
}

// Each group is found by its place, not by a search through all groups before it: a file of
// many small groups imports in time about linear in the groups (sixteen times the groups,
// well under thirty-two times the time; a search made it some fifty times).
TEST_F(ObjImport, ManyGroupsImportInLinearTime)
{
  auto importSeconds = [](std::size_t groups) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("lumiste_groups_" + std::to_string(::getpid()) + "_" + std::to_string(groups) + ".obj"))
                                 .string();
    {
      std::ofstream out(path);
      out << "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
      for (std::size_t g = 0; g < groups; ++g)
        out << "g G" << g << "\nf 1 2 3\n";
    }
    const double start = hfn::test::processCpuSeconds();
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), nullptr, nullptr, &result);
    const double seconds = hfn::test::processCpuSeconds() - start;
    std::filesystem::remove(path);
    EXPECT_FALSE(db.isNull());
    if (!db.isNull()) {
      EXPECT_EQ(db.openObject()->getModels().at(0).openObject()->getEntities().size(), groups);
    }
    return seconds;
  };
  const double small = importSeconds(5000), large = importSeconds(80000);
  EXPECT_LT(large, 32 * small + 0.3) << small << " s for 5000 groups, " << large << " s for 80000";
}

// A face's corners are looked through once for three different vertices: a face that repeats
// two vertices over many corners is left out in time linear in its corners (sixteen times the
// corners, well under thirty-two times the time; comparing each corner with every later one
// made it some two hundred and fifty times), and one whose third vertex comes last is kept.
TEST_F(ObjImport, FacesOfManyCornersAreCheckedInLinearTime)
{
  const std::string path =
      (std::filesystem::temp_directory_path() / ("lumiste_corners_" + std::to_string(::getpid()) + ".obj")).string();
  auto import = [&](std::size_t corners, const char* last, std::size_t& faces) {
    {
      std::ofstream out(path);
      out << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1";
      for (std::size_t k = 0; k < corners; ++k)
        out << " 2";
      out << last << "\n";
    }
    const double start = hfn::test::processCpuSeconds();
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), nullptr, nullptr, &result);
    const double seconds = hfn::test::processCpuSeconds() - start;
    faces = 0;
    EXPECT_FALSE(db.isNull());
    if (!db.isNull())
      for (const auto& entity : db.openObject()->getModels().at(0).openObject()->getEntities())
        for (const auto& data : entity.openObject()->getGeometryDataList())
          if (const auto shell = data.openAsShell(); !shell.isNull())
            faces += shell->getFacesCount();
    return seconds;
  };
  std::size_t faces = 0;
  const double small = import(10000, "", faces);
  EXPECT_EQ(faces, 1u);
  const double large = import(160000, "", faces);
  EXPECT_EQ(faces, 1u);
  EXPECT_LT(large, 32 * small + 0.3) << small << " s for 10000 corners, " << large << " s for 160000";
  import(10000, " 3", faces);
  EXPECT_EQ(faces, 2u);
  std::filesystem::remove(path);
}

namespace {

// The process's address space now, in bytes.
std::uint64_t addressSpace()
{
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmSize:", 0) == 0)
      return std::stoull(line.substr(7)) * 1024;
  return 0;
}

// The import's result in a child process whose address space may grow by `room` bytes only.
HxSkResult importWithin(const std::string& path, std::uint64_t room, std::size_t& entities)
{
  int pipe[2];
  if (::pipe(pipe) != 0)
    return eHxSkImportFailed;
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{addressSpace() + room, addressSpace() + room};
    ::setrlimit(RLIMIT_AS, &limit);
    HxSkResult result = eHxSkOk;
    const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path), nullptr, nullptr, &result);
    const std::uint64_t answer[2] = {
        static_cast<std::uint64_t>(result),
        db.isNull() ? 0 : db.openObject()->getModels().at(0).openObject()->getEntities().size()};
    (void)!::write(pipe[1], answer, sizeof answer);
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::uint64_t answer[2] = {static_cast<std::uint64_t>(eHxSkImportFailed), 0};
  const bool read = ::read(pipe[0], answer, sizeof answer) == sizeof answer;
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  entities = answer[1];
  return read ? static_cast<HxSkResult>(answer[0]) : eHxSkImportFailed;
}

} // namespace

// 100,000 one-face groups took 64 KB of address space each; a file too large for the memory
// at hand is reported as too large, not as damaged.
TEST_F(ObjImport, ManyGroupsTakeMemoryAtTheFilesScale)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's shadow memory takes the address space";
#endif
  const std::string path =
      (std::filesystem::temp_directory_path() / ("lumiste_one_face_groups_" + std::to_string(::getpid()) + ".obj"))
          .string();
  {
    std::ofstream out(path);
    for (int g = 0; g < 100000; ++g)
      out << "v " << g << " 0 0\nv " << g << " 1 0\nv " << g << " 0 1\ng G" << g << "\nf -3 -2 -1\n";
  }
  std::size_t entities = 0;
  EXPECT_EQ(importWithin(path, std::uint64_t(2) << 30, entities), eHxSkOk);
  EXPECT_EQ(entities, 100000u);
  EXPECT_EQ(importWithin(path, std::uint64_t(32) << 20, entities), eHxSkOutOfMemory);
  std::filesystem::remove(path);
}

// Normals calculated for faces that have none take the toolkit's values corner by corner,
// while a file vertex stays one shell vertex where the toolkit would give each corner its
// own; corners of one vertex that differ by texture point are left to the toolkit.
TEST_F(ObjImport, CalculatedNormalsAreTheToolkitsWithAVertexEach)
{
  const std::string text = "v 0 0 0\nv 1 0 0\nv 1 1 0.3\nv 0 1 0\nv 2 0 1\nv 0.5 0.5 0\nv 1 0 0\n"
                           "vt 0 0\nvt 1 1\n"
                           "f 1 2 3\nf 1 3 4\nf 2 5 3\nf 3 3 4\nf 1 2\nf 7 5 2\nf 3 2 1\n" // default group
                           "g second\nf 4 3 6\nf 6 3 1\n"
                           "g textured\nf 1/1 2/1 3/1\nf 1/2 3/2 4/2\n"
                           // Faces with normals beside faces without, one with fewer normals
                           // than corners, and faces whose normal index 0 names none (they go without normals).
                           "vn 0 0 1\n"
                           "g mixed\nf 1//1 2//1 3//1\nf 1 3 4\nf 2/1/1 5/1 3/1/1\n"
                           "g placeholder\nf 1//0 2//0 3//0\nf 1 2 3\n"
                           "g hidden\nf 1 2 3\nf 1//0 2//0 3//0\n";
  const std::filesystem::path path =
      std::filesystem::path(::testing::TempDir()) / ("normals-" + std::to_string(getpid()) + ".obj");
  std::ofstream(path, std::ios::binary) << text;

  struct Shell
  {
    std::vector<HxGePoint3d> vertices;
    std::vector<HxGeVector3d> normals;
    std::vector<std::int32_t> faces; // faces of three different vertices or more, count-prefixed
  };
  std::vector<Shell> expected;
  {
    HxRxModulePtr module = hxrxDynamicLinker()->loadModule(L"ObjKit", false);
    ASSERT_FALSE(module.isNull());
    auto& toolkit = *static_cast<ObjKit::HxObjKitModule*>(module.get());
    // The toolkit's objects go before the module does.
    [&] {
      ObjKit::HxObjImportPtr importer = toolkit.createObjImporter();
      ASSERT_EQ(importer->importFile(HxString(path.string().c_str()), nullptr), kOk);
      ObjKit::HxObjDbPtr objDb = importer->getObjDb();
      ObjKit::HxObjGroupIteratorPtr groups = objDb->createGroupsIterator();
      for (groups->start(); !groups->done(); groups->step()) {
        objDb->calculateVertexNormals(groups->element());
        HxArray<HxGePoint3d> vertices;
        HxArray<HxGePoint2d> texCoords;
        HxArray<HxGeVector3d> normals;
        HxArray<unsigned> faces;
        HxArray<HxSmartPtr<ObjKit::HxMtl>> materials;
        ASSERT_EQ(groups->element()->getGroupShell(vertices, texCoords, normals, faces, materials), kOk);
        Shell shell;
        shell.vertices.assign(vertices.getPtr(), vertices.getPtr() + vertices.size());
        shell.normals.assign(normals.getPtr(), normals.getPtr() + normals.size());
        for (unsigned i = 0; i < faces.size(); i += faces[i] + 1) {
          const std::set<unsigned> different(faces.getPtr() + i + 1, faces.getPtr() + i + 1 + faces[i]);
          if (different.size() >= 3)
            shell.faces.insert(shell.faces.end(), faces.getPtr() + i, faces.getPtr() + i + faces[i] + 1);
        }
        expected.push_back(shell);
      }
    }();
    module = nullptr;
    hxrxDynamicLinker()->unloadModule(HxString(L"ObjKit"));
  }
  ASSERT_EQ(expected.size(), 6u);

  HxSkObjImportParams params;
  params.setCalculateNormals(true);
  HxSkResult result = eHxSkOk;
  const HxSkDatabaseId db = hxSkGetFactory().importFile(hx(path.string()), &params, nullptr, &result);
  std::filesystem::remove(path);
  ASSERT_FALSE(db.isNull());
  const auto entities = db.openObject()->getModels().at(0).openObject()->getEntities();
  ASSERT_EQ(entities.size(), expected.size());
  const std::size_t fileVertices[] = {6, 4, 0, 0, 3, 3}; // vertices each group uses; 0: as the toolkit
  for (std::size_t g = 0; g < expected.size(); ++g) {
    SCOPED_TRACE(g);
    const auto shell = entities[g].openObject()->getGeometryDataList().at(0).openAsShell();
    const std::vector<HxGePoint3d> vertices = shell->getVertices();
    const std::vector<HxGeVector3d> normals = shell->getVertexNormals();
    const std::vector<std::int32_t> faces = shell->getFaces();
    ASSERT_EQ(normals.size(), vertices.size());
    EXPECT_EQ(vertices.size(), fileVertices[g] ? fileVertices[g] : expected[g].vertices.size());
    ASSERT_EQ(faces.size(), expected[g].faces.size());
    for (std::size_t i = 0; i < faces.size(); i += std::size_t(faces[i]) + 1)
      for (std::size_t k = i + 1; k <= i + std::size_t(faces[i]); ++k) {
        EXPECT_EQ(vertices[std::size_t(faces[k])], expected[g].vertices[std::size_t(expected[g].faces[k])]);
        EXPECT_EQ(normals[std::size_t(faces[k])], expected[g].normals[std::size_t(expected[g].faces[k])]) << k;
      }
  }
}
