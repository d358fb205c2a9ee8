#pragma once

// What the importer's tests share: small files written for a test, the modelers of this
// build, and the shells of an imported scene with their counts and enclosed volume.

#include "ProcessCpuTime.h"
#include "document/IfcImporter.h"
#include "geometry/KernelChoice.h"
#include "io/TextConversion.h"

#include "lumiste/HxSkLumiste.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace ifcimport_test {

inline constexpr double kPi = 3.14159265358979323846;

inline HxString hx(const std::string& ascii)
{
  return HxString(std::wstring(ascii.begin(), ascii.end()).c_str());
}

inline std::vector<std::string> sampleFiles()
{
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(HFN_SAMPLES_DIR) + "/ifc"))
    if (entry.path().extension() == ".ifc")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

inline std::string sample(const std::string& name)
{
  return std::string(HFN_SAMPLES_DIR) + "/ifc/" + name;
}

// A file with a metre project and one proxy whose body is #50; `data` adds the records.
inline std::string proxyFile(const std::string& data, const std::string& schema = "IFC4")
{
  static int counter = 0;
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("ifcimport_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".ifc"))
                               .string();
  std::ofstream out(path);
  out << "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('t','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('"
      << schema
      << "'));\nENDSEC;\nDATA;\n"
         "#1=IFCPROJECT('0xScRe4drECQ4DMSqUjd6d',$,'p',$,$,$,$,(#2),#3);\n"
         "#2=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.0E-5,#10,$);\n"
         "#3=IFCUNITASSIGNMENT((#4,#5));\n#4=IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.);\n"
         "#5=IFCSIUNIT(*,.PLANEANGLEUNIT.,$,.RADIAN.);\n"
         "#10=IFCAXIS2PLACEMENT3D(#11,$,$);\n#11=IFCCARTESIANPOINT((0.,0.,0.));\n#12=IFCDIRECTION((0.,0.,1.));\n"
         "#13=IFCAXIS2PLACEMENT2D(#14,$);\n#14=IFCCARTESIANPOINT((0.,0.));\n#20=IFCLOCALPLACEMENT($,#10);\n"
         "#40=IFCBUILDINGELEMENTPROXY('1kTvXnbbzCWw8lcMd1dR4o',$,'proxy',$,$,#20,#41,$,$);\n"
         "#41=IFCPRODUCTDEFINITIONSHAPE($,$,(#42));\n#42=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#50));\n"
      << data << "ENDSEC;\nEND-ISO-10303-21;\n";
  return path;
}

// The modelers this build has: the mesh kernel, and the solid kernel where it was built.
inline std::vector<std::uint8_t> availableModelers()
{
  std::vector<std::uint8_t> modelers{0};
  if (ifcimport::isModelerAvailable(2))
    modelers.push_back(2);
  return modelers;
}

// Calls `visit(a, b, c)` for every triangle of every shell of the database's entities.
template <typename Visit>
void forEachShellTriangle(const HxSkDatabaseId& db, Visit&& visit)
{
  for (const HxSkModelId& model : db.openObject()->getModels())
    for (const HxSkEntityId& id : model.openObject()->getEntities())
      for (const HxSkGeometryDataId& geometry : id.openObject()->getGeometryDataList()) {
        const auto shell = geometry.openAsShell();
        if (shell.isNull())
          continue;
        const auto v = shell->getVertices();
        const auto f = shell->getFaces();
        for (std::size_t i = 0; i + 3 < f.size(); i += 4)
          visit(v[f[i + 1]], v[f[i + 2]], v[f[i + 3]]);
      }
}

// The scene's triangles welded by position, and how many of their sides no triangle runs
// back along: zero for a closed shell.
inline std::size_t openSides(const HxSkDatabaseId& db)
{
  std::map<std::array<long long, 3>, std::size_t> points;
  std::map<std::pair<std::size_t, std::size_t>, int> sides;
  auto pointOf = [&](const HxGePoint3d& p) {
    const std::array<long long, 3> key{std::llround(p.x * 1e8), std::llround(p.y * 1e8), std::llround(p.z * 1e8)};
    return points.emplace(key, points.size()).first->second;
  };
  forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    const std::size_t t[3] = {pointOf(a), pointOf(b), pointOf(c)};
    for (int k = 0; k < 3; ++k)
      ++sides[{t[k], t[(k + 1) % 3]}];
  });
  std::size_t open = 0;
  for (const auto& [side, count] : sides) {
    const auto back = sides.find({side.second, side.first});
    open += back == sides.end() ? count : std::max(0, count - back->second);
  }
  return open;
}

struct Shells
{
  std::size_t entities = 0;
  std::size_t triangles = 0;
  double volume = 0.0;
  double area = 0.0;
  HxGePoint3d low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300}; // of the triangles' corners

  HxGeVector3d size() const { return high - low; }
};

// A cube of poly loops from min to max, faces outwards; its points #n.. and faces #n+10...
inline std::string cubeShell(int n, double min, double max)
{
  static const int corners[6][4][3] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
      {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},
      {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}}};
  const auto id = [n](int k) { return "#" + std::to_string(n + k); };
  const auto at = [&](int c) { return std::to_string(c ? max : min); };
  std::string out, faces;
  for (int i = 0; i < 8; ++i)
    out += id(i) + "=IFCCARTESIANPOINT((" + at(i & 1) + "," + at(i & 2) + "," + at(i & 4) + "));\n";
  for (int f = 0; f < 6; ++f) {
    std::string loop;
    for (int v = 0; v < 4; ++v)
      loop += (v ? "," : "") + id(corners[f][v][0] + 2 * corners[f][v][1] + 4 * corners[f][v][2]);
    out += id(10 + 3 * f) + "=IFCPOLYLOOP((" + loop + "));\n" + id(11 + 3 * f) + "=IFCFACEOUTERBOUND(" +
           id(10 + 3 * f) + ",.T.);\n" + id(12 + 3 * f) + "=IFCFACE((" + id(11 + 3 * f) + "));\n";
    faces += (f ? "," : "") + id(12 + 3 * f);
  }
  return out + id(30) + "=IFCCLOSEDSHELL((" + faces + "));\n";
}

// The importer's report on the file with the modeler, and the processor time the import took.
struct TimedReport
{
  ifcimport::IfcImportReport report;
  double cpuSeconds = 0;
};

inline TimedReport timedReport(const std::string& path, std::uint8_t modeler)
{
  HxSkIfcImportParams params;
  params.setModelerType(modeler);
  const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
  const double start = hfn::test::processCpuSeconds();
  TimedReport timed{ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr)};
  timed.cpuSeconds = hfn::test::processCpuSeconds() - start;
  return timed;
}

class IfcImport : public ::testing::Test
{
protected:
  void SetUp() override { ASSERT_EQ(hxSkInitialize(), eHxSkOk); }
  void TearDown() override { hxSkUninitialize(); }

  static HxSkDatabaseId import(const std::string& path, HxSkIfcImportParams& params, HxSkResult& result)
  {
    return hxSkGetFactory().importFile(hx(path), &params, nullptr, &result);
  }

  static HxSkIfcImportParams paramsFor(std::uint8_t modeler)
  {
    HxSkIfcImportParams params;
    params.setModelerType(modeler);
    return params;
  }

  // The file imported with the modeler; null where the import failed.
  static HxSkDatabaseId importWith(const std::string& path, std::uint8_t modeler)
  {
    HxSkIfcImportParams params = paramsFor(modeler);
    HxSkResult result = eHxSkImportFailed;
    return import(path, params, result);
  }

  // Fails the test for each item the importer leaves out of the file.
  static void expectNothingSkipped(const std::string& path, std::uint8_t modeler)
  {
    for (const auto& s : report(path, paramsFor(modeler)).skipped)
      ADD_FAILURE() << "#" << s.label << " " << s.reason;
  }

  // The shells of the file imported with the modeler, which leaves nothing of it out; none, and
  // a failure, where the import fails.
  static Shells shellsImportedWhole(const std::string& path, std::uint8_t modeler)
  {
    const HxSkDatabaseId db = importedWhole(path, modeler);
    return db.isNull() ? Shells{} : shells(db);
  }

  // The file imported with the modeler, which leaves nothing of it out; null, and a failure,
  // where the import fails.
  static HxSkDatabaseId importedWhole(const std::string& path, std::uint8_t modeler)
  {
    expectNothingSkipped(path, modeler);
    const HxSkDatabaseId db = importWith(path, modeler);
    if (db.isNull())
      ADD_FAILURE() << "the import failed";
    return db;
  }

  // Runs the importer itself, for its report.
  static ifcimport::IfcImportReport report(const std::string& path, HxSkIfcImportParams params = {})
  {
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    return ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
  }

  // Counts and the enclosed volume of every shell of the database (entity `only` when set).
  static Shells shells(const HxSkDatabaseId& db, const std::string& only = std::string())
  {
    Shells s;
    HxGePoint3d apex;
    for (const HxSkModelId& model : db.openObject()->getModels())
      for (const HxSkEntityId& id : model.openObject()->getEntities()) {
        const auto entity = id.openObject();
        const HxString wideName = entity->getName();
        std::string name;
        for (const wchar_t* p = wideName.c_str(); *p; ++p)
          name += static_cast<char>(*p);
        if (!only.empty() && name != only)
          continue;
        ++s.entities;
        for (const HxSkGeometryDataId& geometry : entity->getGeometryDataList()) {
          const auto shell = geometry.openAsShell();
          if (shell.isNull())
            continue;
          const auto v = shell->getVertices();
          const auto f = shell->getFaces();
          for (std::size_t i = 0; i + 3 < f.size(); i += 4) {
            const HxGePoint3d a = v[f[i + 1]], b = v[f[i + 2]], c = v[f[i + 3]];
            for (const HxGePoint3d& p : {a, b, c}) {
              s.low = {std::min(s.low.x, p.x), std::min(s.low.y, p.y), std::min(s.low.z, p.z)};
              s.high = {std::max(s.high.x, p.x), std::max(s.high.y, p.y), std::max(s.high.z, p.z)};
            }
            // Taken about the scene's first corner, not the origin: far from it the terms
            // would be large and cancel each other's digits away.
            if (s.triangles == 0)
              apex = a;
            const HxGeVector3d pa = a - apex, pb = b - apex, pc = c - apex;
            s.volume += (pa.x * (pb.y * pc.z - pb.z * pc.y) - pa.y * (pb.x * pc.z - pb.z * pc.x) +
                         pa.z * (pb.x * pc.y - pb.y * pc.x)) /
                        6.0;
            const HxGeVector3d u = b - a, w = c - a;
            s.area += std::sqrt(std::pow(u.y * w.z - u.z * w.y, 2) + std::pow(u.z * w.x - u.x * w.z, 2) +
                                std::pow(u.x * w.y - u.y * w.x, 2)) /
                      2.0;
            ++s.triangles;
          }
        }
      }
    return s;
  }
};

} // namespace ifcimport_test
