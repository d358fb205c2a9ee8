// The import when the system runs short: thread starts it refuses leave fewer threads (none at
// all, the calling thread's work), and what a thread cannot go on from, memory that runs out
// among it, ends the import with its error, never the process.
#include "ImportFixture.h"
#include "ThreadStarts.h"

#include "document/ProductGeometry.h"
#include "document/StyleTable.h"
#include "geometry/MeshKernel.h"
#include "io/IfcRecordTable.h"

#include "ifchub/HxIfcModelFile.h"

#include "ProcessStatus.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <new>

namespace {

using namespace ifcimport;

// Eight proxies beside the fixture's, #100 to #107, each a 1 x 1 x (k + 1) box.
std::string eightProxies()
{
  std::string records = "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,1.,1.);\n";
  for (int k = 0; k < 8; ++k) {
    const std::string id = std::to_string(100 + k), body = std::to_string(200 + k), item = std::to_string(300 + k);
    records += "#" + id + "=IFCBUILDINGELEMENTPROXY('" + std::string(20, 'a') + std::to_string(10 + k) +
               "',$,'p',$,$,#20,#" + body + ",$,$);\n#" + body + "=IFCPRODUCTDEFINITIONSHAPE($,$,(#" +
               std::to_string(400 + k) + "));\n#" + std::to_string(400 + k) +
               "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" + item + "));\n#" + item +
               "=IFCEXTRUDEDAREASOLID(#51,#10,#12," + std::to_string(k + 1) + ".);\n";
  }
  return records;
}

// A triangulated face set #50 over an n x n grid of points #60: 2 (n - 1)^2 triangles; only the
// tests that the address sanitizer leaves out use it.
#if !defined(__SANITIZE_ADDRESS__)
std::string gridFaceSet(int n)
{
  std::string points, faces;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i)
      points += (points.empty() ? "(" : ",(") + std::to_string(i) + ".25," + std::to_string(j) + ".75," +
                std::to_string((i * j) % 7) + ".125)";
  for (int j = 0; j + 1 < n; ++j)
    for (int i = 0; i + 1 < n; ++i) {
      const int a = j * n + i + 1, b = a + 1, c = a + n, d = c + 1;
      faces += (faces.empty() ? "(" : ",(") + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(d) +
               "),(" + std::to_string(a) + "," + std::to_string(d) + "," + std::to_string(c) + ")";
    }
  return "#60=IFCCARTESIANPOINTLIST3D((" + points + "),$);\n#50=IFCTRIANGULATEDFACESET(#60,$,.F.,(" + faces + "),$);\n";
}
#endif

// Runs `child` in a process of its own and answers what it wrote to the pipe it is given;
// fails the test where the child did not end by itself.
template <typename Child>
std::string inChildProcess(Child&& child)
{
  int out[2];
  if (pipe(out) != 0) {
    ADD_FAILURE() << "no pipe";
    return std::string();
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(out[0]);
    const std::string said = child();
    if (write(out[1], said.data(), said.size()) < 0)
      _exit(2);
    _exit(0);
  }
  close(out[1]);
  std::string said;
  char buffer[256];
  for (ssize_t got; pid > 0 && (got = read(out[0], buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  EXPECT_GT(pid, 0) << "no child process";
  if (pid > 0) {
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
  }
  EXPECT_TRUE(pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child ended otherwise: " << status;
  return said;
}

class ImportResources : public ifcimport_test::IfcImport
{
protected:
  void SetUp() override
  {
    IfcImport::SetUp();
    m_path = ifcimport_test::proxyFile(eightProxies());
    const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(m_path, m_table, 1);
    ASSERT_TRUE(opened.schema);
    m_table.finish(
        opened.schema, [](std::uint64_t, const std::string&) {}, 1);
  }
  void TearDown() override
  {
    std::filesystem::remove(m_path);
    IfcImport::TearDown();
  }

  std::string m_path;
  IfcRecordTable m_table;
};

TEST_F(ImportResources, StartsTheSystemRefusesLeaveFewerThreadsAndEveryProductIsBuilt)
{
  const StyleTable styles(m_table);
  for (const int allowed : {0, 1, 3}) {
    SCOPED_TRACE(allowed);
    ProductGeometryBuilder builder(m_table, styles, [](Placements& placements) {
      return std::make_unique<MeshKernel>(placements, Tessellation{}, 1.0);
    });
    std::map<std::uint64_t, double> volumes;
    {
      const RefusedThreadStarts refusal(allowed);
      builder.build(6, [&](ProductGeometry&& product) {
        for (const ItemGeometry& item : product.items)
          volumes[product.product->label] += item.mesh.volume();
      });
      // Once the system refuses one, no more are asked for.
      EXPECT_EQ(refusal.refused(), 1);
    }
    ASSERT_EQ(volumes.size(), 9u);
    EXPECT_NEAR(volumes[40], 1.0, 1e-9);
    for (int k = 0; k < 8; ++k)
      EXPECT_NEAR(volumes[100 + k], k + 1.0, 1e-9);
  }
}

// The whole import on as many threads as the system gives, the reading of a file of some
// megabytes in pieces and the model tree's structure among it: every product is drawn whatever the count, on the calling
// thread where none is given.
TEST_F(ImportResources, AnImportOnThreadsTheSystemRefusesDrawsEveryProduct)
{
  std::string points;
  for (int k = 0; k < 100000; ++k)
    points += "#" + std::to_string(1000 + k) + "=IFCCARTESIANPOINT((" + std::to_string(k) + ".,0.,0.));\n";
  const std::string path = ifcimport_test::proxyFile(eightProxies() + points);
  HxSkIfcImportParams params;
  params.setThreadsCount(6);
  params.setNeedPXMTree(true);
  for (const int allowed : {0, 1, 3}) {
    SCOPED_TRACE(allowed);
    const RefusedThreadStarts refusal(allowed);
    const IfcImportReport imported = report(path, params);
    EXPECT_EQ(imported.scene.entities, 9u);
    EXPECT_TRUE(imported.skipped.empty());
    EXPECT_GT(refusal.refused(), 0);
  }
  std::filesystem::remove(path);
}

TEST_F(ImportResources, AThreadWhoseKernelCannotBeMadeEndsTheBuildWithItsError)
{
  const StyleTable styles(m_table);
  ProductGeometryBuilder builder(m_table, styles,
                                 [](Placements&) -> std::unique_ptr<GeometryKernel> { throw std::bad_alloc(); });
  std::size_t taken = 0;
  EXPECT_THROW(builder.build(4, [&](ProductGeometry&&) { ++taken; }), std::bad_alloc);
  EXPECT_EQ(taken, 0u);
}

// A face set of 300,000 triangles (10 MB) imported in a process held to 32 MB of address space
// more than it has: the import ends with its message, whichever step runs out first.
TEST_F(ImportResources, AnImportThatRunsOutOfMemoryEndsWithItsMessage)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves the address space that the test holds the process to";
#else
  const std::string path = ifcimport_test::proxyFile(gridFaceSet(388));
  HxSkIfcImportParams params;
  params.setEnableMultithreading(false);
  const std::string said = inChildProcess([&] {
    const rlimit held{rlim_t(processStatusKb("VmSize") + 32 * 1024) * 1024, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &held);
    std::string outcome = "imported";
    try {
      report(path, params);
    } catch (const HxSkError& e) {
      outcome = std::to_string(e.code()) + " " + e.what();
    }
    return outcome;
  });
  EXPECT_EQ(said, std::to_string(eHxSkOutOfMemory) + " IFC: there is not enough memory to import the file");
  std::filesystem::remove(path);
#endif
}

// A face set of 2,000,000 triangles (67 MB) imported as the viewer imports it, in a process of
// its own: what it adds to the process's peak stays within ten times the file (about seven
// now), a value of a huge record costing what it costs in a small one. The reader held a
// 48-byte token for every value and comma of a record, and room for twice as many while their
// list grew: 15 times the file, most of it the large records' tokens.
TEST_F(ImportResources, AHugeFaceSetCostsMemoryInProportionToItsValues)
{
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's own room for each allocation would be counted";
#else
  const std::string path = ifcimport_test::proxyFile(gridFaceSet(1001));
  const auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
  const std::string said = inChildProcess([&] {
    // The peak counts from here: what the test's process held before is not the import's.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = processStatusKb("VmRSS");
    const ifcimport::IfcImportReport imported = report(path, HxSkIfcImportParams());
    return std::to_string(imported.scene.triangles) + " " + std::to_string(processStatusKb("VmHWM") - before);
  });
  std::size_t triangles = 0;
  double grownKb = 0;
  ASSERT_EQ(std::sscanf(said.c_str(), "%zu %lf", &triangles, &grownKb), 2) << said;
  EXPECT_EQ(triangles, 2000000u);
  EXPECT_LT(grownKb * 1024, 10 * fileBytes) << grownKb / 1024 << " MiB for a file of " << fileBytes / 1048576 << " MiB";
  std::filesystem::remove(path);
#endif
}

} // namespace
