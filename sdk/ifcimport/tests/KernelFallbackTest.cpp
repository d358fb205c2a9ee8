// A kernel that fails on a product in a way of its own (an exception of its library, as Open
// CASCADE throws) leaves that product to the kernel it falls back on, which is said.
#include "ImportFixture.h"

#include "document/ProductGeometry.h"
#include "document/StyleTable.h"
#include "geometry/MeshKernel.h"
#include "io/IfcRecordTable.h"

#include "ifchub/HxIfcModelFile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using namespace ifcimport;

// Stands for an exception class of a modelling library: no std::exception.
struct LibraryFailure
{};

// Fails on the item #50 where `failing` is set; its mesh kernel makes the products again.
class FailingKernel : public GeometryKernel
{
public:
  FailingKernel(Placements& placements, bool failing) : m_mesh(placements, Tessellation{}, 1.0), m_failing(failing) {}

  void addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out) override
  {
    if (item.label == 50)
      throw LibraryFailure{};
    m_mesh.addItem(item, placement, out);
  }
  void subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings) override
  {
    m_mesh.subtract(host, openings);
  }
  GeometryKernel* fallback() override { return m_failing ? &m_mesh : nullptr; }

private:
  MeshKernel m_mesh;
  bool m_failing;
};

class KernelFallback : public ifcimport_test::IfcImport
{};

TEST_F(KernelFallback, AProductTheKernelFailsOnIsMadeByTheKernelItFallsBackOn)
{
  // A 2 x 3 x 1 box as #50.
  const std::string path = ifcimport_test::proxyFile(
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n");
  IfcRecordTable table;
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 1);
  ASSERT_TRUE(opened.schema);
  table.finish(
      opened.schema, [](std::uint64_t, const std::string&) {}, 1);
  const StyleTable styles(table);
  for (const bool hasFallback : {true, false}) {
    SCOPED_TRACE(hasFallback);
    ProductGeometryBuilder builder(table, styles, [&](Placements& placements) {
      return std::make_unique<FailingKernel>(placements, hasFallback);
    });
    std::map<std::uint64_t, double> volumes;
    builder.build(1, [&](ProductGeometry&& product) {
      double volume = 0.0;
      for (const ItemGeometry& item : product.items)
        volume += item.mesh.volume();
      volumes[product.product->label] = volume;
    });
    // The product drawn by the kernel fallen back on is drawn another way, not skipped.
    const std::vector<SkippedItem> skipped = builder.takeSkipped();
    const std::vector<SkippedItem> drawn = builder.takeDrawnAnotherWay();
    const std::vector<SkippedItem>& named = hasFallback ? drawn : skipped;
    EXPECT_EQ(skipped.size() + drawn.size(), 1u);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named.front().label, 40u);
    if (hasFallback) {
      EXPECT_EQ(named.front().reason, "the solid kernel failed on the product: it is made by the mesh kernel");
      EXPECT_NEAR(volumes[40], 6.0, 1e-9);
    } else {
      EXPECT_EQ(named.front().reason, "the product's geometry failed");
      EXPECT_EQ(volumes[40], 0.0);
    }
  }
  std::filesystem::remove(path);
}

} // namespace
