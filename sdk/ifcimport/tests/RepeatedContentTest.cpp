// Items a file repeats under other instance numbers: their content is one key exactly where
// their values and those of every record they refer to are the same, and each copy of a solid
// built once comes out where, and as, its own product places it.
#include "ImportFixture.h"

#include "document/ProductGeometry.h"
#include "document/StyleTable.h"
#include "geometry/MeshKernel.h"
#include "geometry/RecordContent.h"
#include "io/IfcRecordTable.h"

#include "ifchub/HxIfcModelFile.h"

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace ifcimport_test;

// The records read from the fixture file around the data.
std::unique_ptr<ifcimport::IfcRecordTable> tableOf(const std::string& data)
{
  const std::string path = proxyFile(data);
  auto table = std::make_unique<ifcimport::IfcRecordTable>();
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, *table, 1);
  std::filesystem::remove(path);
  if (!opened.schema)
    return nullptr;
  table->finish(opened.schema, nullptr);
  return table;
}

std::optional<std::string> contentOf(const ifcimport::IfcRecordTable& table, std::uint64_t label,
                                     std::size_t maxBytes = 4096)
{
  const ifcimport::IfcRecord* record = table.find(label);
  return record ? ifcimport::recordContent(table, *record, maxBytes) : std::nullopt;
}

TEST(RecordContent, IsOneKeyExactlyWhereEveryValueDownTheReferencesIsTheSame)
{
  // #100 and #200 are one extrusion under other numbers; each other pair differs in one value.
  const std::unique_ptr<ifcimport::IfcRecordTable> table = tableOf(
      "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#13,1.,2.);\n"
      "#100=IFCEXTRUDEDAREASOLID(#101,#102,#104,1.);\n#101=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#105,1.,2.);\n"
      "#102=IFCAXIS2PLACEMENT3D(#103,$,$);\n#103=IFCCARTESIANPOINT((0.,0.,0.));\n"
      "#104=IFCDIRECTION((0.,0.,1.));\n#105=IFCAXIS2PLACEMENT2D(#106,$);\n#106=IFCCARTESIANPOINT((0.,0.));\n"
      "#200=IFCEXTRUDEDAREASOLID(#201,#202,#204,1.);\n#201=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#205,1.,2.);\n"
      "#202=IFCAXIS2PLACEMENT3D(#203,$,$);\n#203=IFCCARTESIANPOINT((0.,0.,0.));\n"
      "#204=IFCDIRECTION((0.,0.,1.));\n#205=IFCAXIS2PLACEMENT2D(#206,$);\n#206=IFCCARTESIANPOINT((0.,0.));\n"
      // The profile's position four references down moved.
      "#300=IFCEXTRUDEDAREASOLID(#301,#10,#12,1.);\n#301=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#305,1.,2.);\n"
      "#305=IFCAXIS2PLACEMENT2D(#306,$);\n#306=IFCCARTESIANPOINT((0.,0.5));\n"
      // Lists that hold the same numbers split differently.
      "#400=IFCCARTESIANPOINTLIST2D(((1.,2.),(3.,4.,5.)),$);\n"
      "#401=IFCCARTESIANPOINTLIST2D(((1.,2.,3.),(4.,5.)),$);\n"
      // A number written whole, a reference that dangles.
      "#402=IFCEXTRUDEDAREASOLID(#51,#10,#12,1);\n#403=IFCEXTRUDEDAREASOLID(#51,#10,#999,1.);\n"
      // Another name, another enumeration.
      "#404=IFCRECTANGLEPROFILEDEF(.AREA.,'s',#13,1.,2.);\n#405=IFCRECTANGLEPROFILEDEF(.CURVE.,'r',#13,1.,2.);\n");
  ASSERT_NE(table, nullptr);
  const std::optional<std::string> first = contentOf(*table, 50);
  ASSERT_TRUE(first);
  EXPECT_EQ(contentOf(*table, 100), first);
  EXPECT_EQ(contentOf(*table, 200), first);
  const struct
  {
    std::uint64_t label, other;
  } different[] = {{50, 300}, {400, 401}, {50, 402}, {50, 403}, {51, 404}, {51, 405}};
  for (const auto& pair : different) {
    SCOPED_TRACE(pair.other);
    const std::optional<std::string> a = contentOf(*table, pair.label), b = contentOf(*table, pair.other);
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
  }
}

TEST(RecordContent, HasNoKeyForARecordThatRefersBackToItselfOrForMoreThanItsLimit)
{
  const std::unique_ptr<ifcimport::IfcRecordTable> table =
      tableOf("#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#13,1.,2.);\n"
              "#60=IFCBOOLEANRESULT(.DIFFERENCE.,#61,#50);\n#61=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#50);\n");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(contentOf(*table, 60, 1 << 30));
  const std::optional<std::string> whole = contentOf(*table, 50);
  ASSERT_TRUE(whole);
  EXPECT_TRUE(contentOf(*table, 50, whole->size()));
  EXPECT_FALSE(contentOf(*table, 50, whole->size() - 1));
}

// The fixture's own product's body, apart from the products of each test at z 10.
constexpr const char* kOwnBodyApart =
    "#50=IFCEXTRUDEDAREASOLID(#51,#52,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#13,1.,1.);\n"
    "#52=IFCAXIS2PLACEMENT3D(#53,$,$);\n#53=IFCCARTESIANPOINT((0.,0.,10.));\n";

class RepeatedContent : public IfcImport
{
protected:
  // Checks the file imported with each modeler on one thread, whose kernel meets every copy,
  // leaving nothing out, with the shells of its product "A".
  static void checkEachModeler(const std::string& path,
                               const std::function<void(const HxSkDatabaseId&, const Shells& a)>& check)
  {
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      HxSkIfcImportParams params = paramsFor(modeler);
      params.setEnableMultithreading(false);
      HxSkResult result = eHxSkImportFailed;
      const HxSkDatabaseId db = import(path, params, result);
      ASSERT_FALSE(db.isNull());
      const Shells a = shells(db, "A");
      ASSERT_GT(a.triangles, 0u);
      check(db, a);
    }
    std::filesystem::remove(path);
  }
};

// A product with its own placement at `x` (turned so that its z runs along x where `turned`),
// whose body is a circle of `radius` about `centre` on its profile, extruded `depth`; every
// record its own, numbered from `n`.
std::string circleProduct(int n, const char* name, double x, bool turned, const char* centre, double depth)
{
  const auto id = [n](int k) { return "#" + std::to_string(n + k); };
  return id(0) + "=IFCBUILDINGELEMENTPROXY('" + std::to_string(n) + "kTvXnbbzCWw8lcMd1dR4o',$,'" + name + "',$,$," +
         id(1) + "," + id(4) + ",$,$);\n" + id(1) + "=IFCLOCALPLACEMENT($," + id(2) + ");\n" + id(2) +
         "=IFCAXIS2PLACEMENT3D(" + id(3) + "," + (turned ? id(13) + "," + id(14) : std::string("$,$")) + ");\n" +
         id(3) + "=IFCCARTESIANPOINT((" + std::to_string(x) + ",0.,0.));\n" + id(4) +
         "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(5) + "));\n" + id(5) +
         "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(6) + "));\n" + id(6) + "=IFCEXTRUDEDAREASOLID(" +
         id(7) + "," + id(8) + "," + id(10) + "," + std::to_string(depth) + ");\n" + id(7) +
         "=IFCCIRCLEPROFILEDEF(.AREA.,'c'," + id(11) + ",0.5);\n" + id(8) + "=IFCAXIS2PLACEMENT3D(" + id(9) +
         ",$,$);\n" + id(9) + "=IFCCARTESIANPOINT((0.,0.,0.));\n" + id(10) + "=IFCDIRECTION((0.,0.,1.));\n" + id(11) +
         "=IFCAXIS2PLACEMENT2D(" + id(12) + ",$);\n" + id(12) + "=IFCCARTESIANPOINT((" + centre + "));\n" + id(13) +
         "=IFCDIRECTION((1.,0.,0.));\n" + id(14) + "=IFCDIRECTION((0.,1.,0.));\n";
}

TEST_F(RepeatedContent, EachCopyOfOneItemIsPlacedByItsOwnProductAndOtherContentIsBuiltApart)
{
  const std::string path = proxyFile(
      kOwnBodyApart + circleProduct(100, "A", 0.0, false, "0.,0.", 2.0) +
      circleProduct(200, "B", 10.0, false, "0.,0.", 2.0) + circleProduct(300, "Moved", 20.0, false, "0.,0.25", 2.0) +
      circleProduct(400, "Deeper", 30.0, false, "0.,0.", 3.0) + circleProduct(500, "Turned", 40.0, true, "0.,0.", 2.0) +
      circleProduct(600, "A again", 50.0, false, "0.,0.", 2.0));
  checkEachModeler(path, [](const HxSkDatabaseId& db, const Shells& a) {
    EXPECT_NEAR(a.size().z, 2.0, 1e-9);
    EXPECT_NEAR(a.volume, kPi * 0.25 * 2.0, 0.02 * a.volume);
    const auto expectShifted = [&](const char* name, double dx, double dy, double depth) {
      SCOPED_TRACE(name);
      const Shells s = shells(db, name);
      EXPECT_EQ(s.triangles, depth == 2.0 ? a.triangles : s.triangles);
      EXPECT_NEAR(s.low.x, a.low.x + dx, 1e-9);
      EXPECT_NEAR(s.low.y, a.low.y + dy, 1e-9);
      EXPECT_NEAR(s.high.y, a.high.y + dy, 1e-9);
      EXPECT_NEAR(s.size().z, depth, 1e-9);
      EXPECT_NEAR(s.volume, a.volume * depth / 2.0, 1e-9 * a.volume);
    };
    expectShifted("B", 10.0, 0.0, 2.0);
    expectShifted("A again", 50.0, 0.0, 2.0);
    expectShifted("Moved", 20.0, 0.25, 2.0);
    expectShifted("Deeper", 30.0, 0.0, 3.0);
    // Turned, its profile's circle stands across x and its depth runs along it.
    const Shells turned = shells(db, "Turned");
    EXPECT_EQ(turned.triangles, a.triangles);
    EXPECT_NEAR(turned.low.x, 40.0, 1e-9);
    EXPECT_NEAR(turned.size().x, 2.0, 1e-9);
    EXPECT_NEAR(turned.size().y, a.size().x, 1e-9);
    EXPECT_NEAR(turned.size().z, a.size().y, 1e-9);
    EXPECT_NEAR(turned.volume, a.volume, 1e-9 * a.volume);
  });
}

// A wall 4 long, 1 thick and 3 high from `x` (turned a quarter about z where `turned`) with a
// round hole of `radius` through its thickness at `hole` (x and z on the wall), the hole's
// item set at `lift` above the opening's placement; every record its own, numbered from `n`.
std::string wallWithHole(int n, const char* name, double x, bool turned, const char* hole, double lift, double radius)
{
  const auto id = [n](int k) { return "#" + std::to_string(n + k); };
  const auto guid = [n](int k) { return "'" + std::to_string(n + k) + "kTvXnbbzCWw8lcMd1dR4o'"; };
  return id(0) + "=IFCBUILDINGELEMENTPROXY(" + guid(0) + ",$,'" + name + "',$,$," + id(1) + "," + id(4) + ",$,$);\n" +
         id(1) + "=IFCLOCALPLACEMENT($," + id(2) + ");\n" + id(2) + "=IFCAXIS2PLACEMENT3D(" + id(3) + "," +
         (turned ? id(13) + "," + id(14) : std::string("$,$")) + ");\n" + id(3) + "=IFCCARTESIANPOINT((" +
         std::to_string(x) + ",0.,0.));\n" + id(13) + "=IFCDIRECTION((0.,0.,1.));\n" + id(14) +
         "=IFCDIRECTION((0.,1.,0.));\n" + id(4) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(5) + "));\n" + id(5) +
         "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(6) + "));\n" + id(6) + "=IFCEXTRUDEDAREASOLID(" +
         id(7) + "," + id(8) + "," + id(10) + ",3.);\n" + id(7) + "=IFCRECTANGLEPROFILEDEF(.AREA.,'w'," + id(11) +
         ",4.,1.);\n" + id(11) + "=IFCAXIS2PLACEMENT2D(" + id(12) + ",$);\n" + id(12) +
         "=IFCCARTESIANPOINT((2.,0.5));\n" + id(8) + "=IFCAXIS2PLACEMENT3D(" + id(9) + ",$,$);\n" + id(9) +
         "=IFCCARTESIANPOINT((0.,0.,0.));\n" + id(10) + "=IFCDIRECTION((0.,0.,1.));\n" +
         // The opening, placed on the wall, runs along y from y -0.5.
         id(20) + "=IFCOPENINGELEMENT(" + guid(20) + ",$,$,$,$," + id(21) + "," + id(24) + ",$,$);\n" + id(21) +
         "=IFCLOCALPLACEMENT(" + id(1) + "," + id(22) + ");\n" + id(22) + "=IFCAXIS2PLACEMENT3D(" + id(23) +
         ",$,$);\n" + id(23) + "=IFCCARTESIANPOINT((0.,0.," + std::to_string(lift) + "));\n" + id(24) +
         "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + id(25) + "));\n" + id(25) +
         "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + id(26) + "));\n" + id(26) + "=IFCEXTRUDEDAREASOLID(" +
         id(27) + "," + id(28) + "," + id(30) + ",2.);\n" + id(27) + "=IFCCIRCLEPROFILEDEF(.AREA.,'h'," + id(31) + "," +
         std::to_string(radius) + ");\n" + id(31) + "=IFCAXIS2PLACEMENT2D(" + id(32) + ",$);\n" + id(32) +
         "=IFCCARTESIANPOINT((0.,0.));\n" + id(28) + "=IFCAXIS2PLACEMENT3D(" + id(29) + "," + id(33) + "," + id(34) +
         ");\n" + id(29) + "=IFCCARTESIANPOINT((" + hole + "));\n" + id(33) + "=IFCDIRECTION((0.,1.,0.));\n" + id(34) +
         "=IFCDIRECTION((1.,0.,0.));\n" + id(30) + "=IFCDIRECTION((0.,0.,1.));\n" + id(35) + "=IFCRELVOIDSELEMENT(" +
         guid(35) + ",$,$,$," + id(0) + "," + id(20) + ");\n";
}

TEST_F(RepeatedContent, EachCopyOfAWallWithItsOpeningIsCutWhereItsOwnOpeningStands)
{
  const std::string path =
      proxyFile("#50=IFCEXTRUDEDAREASOLID(#51,#52,#12,1.);\n#51=IFCRECTANGLEPROFILEDEF(.AREA.,'r',#13,1.,1.);\n"
                "#52=IFCAXIS2PLACEMENT3D(#53,$,$);\n#53=IFCCARTESIANPOINT((0.,0.,10.));\n" +
                wallWithHole(100, "A", 0.0, false, "2.,-0.5,1.5", 0.0, 0.3) +
                wallWithHole(200, "Elsewhere", 10.0, false, "2.,-0.5,1.5", 0.0, 0.3) +
                wallWithHole(300, "Raised", 20.0, false, "2.,-0.5,1.5", 1.5, 0.3) +
                wallWithHole(400, "Wider", 30.0, false, "2.,-0.5,1.5", 0.0, 0.4) +
                wallWithHole(500, "Turned", 40.0, true, "2.,-0.5,1.5", 0.0, 0.3) +
                wallWithHole(600, "A again", 0.0, false, "2.,-0.5,1.5", 0.0, 0.3));
  checkEachModeler(path, [](const HxSkDatabaseId& db, const Shells& a) {
    // The hole takes its circle's area through the wall's thickness, to within its chords.
    const double hole = 12.0 - a.volume;
    EXPECT_NEAR(hole, kPi * 0.09, 0.03 * kPi * 0.09);
    for (const char* copy : {"A again", "Elsewhere", "Turned"}) {
      SCOPED_TRACE(copy);
      const Shells s = shells(db, copy);
      EXPECT_EQ(s.triangles, a.triangles);
      EXPECT_NEAR(s.volume, a.volume, 1e-9 * a.volume);
      EXPECT_NEAR(s.area, a.area, 1e-9 * a.area);
    }
    const Shells elsewhere = shells(db, "Elsewhere"), turned = shells(db, "Turned");
    EXPECT_NEAR(elsewhere.low.x, a.low.x + 10.0, 1e-9);
    EXPECT_NEAR(elsewhere.high.x, a.high.x + 10.0, 1e-9);
    EXPECT_NEAR(turned.size().x, 1.0, 1e-9);
    EXPECT_NEAR(turned.size().y, 4.0, 1e-9);
    // Raised to the wall's top edge, half the hole is left in it; a wider one takes more.
    EXPECT_NEAR(12.0 - shells(db, "Raised").volume, hole / 2, 0.01 * hole);
    EXPECT_NEAR(12.0 - shells(db, "Wider").volume, hole * 0.16 / 0.09, 0.03 * hole);
  });
}

// The mesh kernel, which notes what each product charged its work budget.
class ChargedKernel : public ifcimport::GeometryKernel
{
public:
  explicit ChargedKernel(ifcimport::Placements& placements) : m_mesh(placements, ifcimport::Tessellation{}, 1.0) {}
  ~ChargedKernel() override { noteCharge(); }

  void beginProduct(std::uint64_t product) override
  {
    noteCharge();
    m_product = product;
    m_mesh.beginProduct(product);
  }
  void addItem(const ifcimport::IfcRecord& item, const ifcimport::Transform& placement,
               std::vector<ifcimport::ItemGeometry>& out) override
  {
    m_mesh.addItem(item, placement, out);
  }
  void subtract(std::vector<ifcimport::ItemGeometry>& host,
                const std::vector<ifcimport::ItemGeometry>& openings) override
  {
    m_mesh.subtract(host, openings);
  }
  std::vector<ifcimport::GeometryError> takeLeftOut() override { return m_mesh.takeLeftOut(); }

  static inline std::map<std::uint64_t, std::pair<std::size_t, std::size_t>> charged; // items, points

private:
  void noteCharge()
  {
    if (m_product)
      charged[m_product] = {m_mesh.budget().items(), m_mesh.budget().points()};
  }

  ifcimport::MeshKernel m_mesh;
  std::uint64_t m_product = 0;
};

// A representation that several products map is built once for them all; each is told what
// building it tells (an item left out, a face filled another way, named by the product) and
// charged what it charges, as though it had built the representation itself.
TEST_F(RepeatedContent, EachProductMappingOneRepresentationIsToldAndChargedAsThoughItBuiltIt)
{
  // #40 and #140 map #74: a text, a surface model whose face has a hole outside its bound,
  // and a box.
  const std::string mapped =
      "=IFCMAPPEDITEM(#74,#73);\n#73=IFCCARTESIANTRANSFORMATIONOPERATOR3D($,$,#11,$,$);\n"
      "#74=IFCREPRESENTATIONMAP(#10,#75);\n#75=IFCSHAPEREPRESENTATION(#2,'Body','SurfaceModel',(#80,#81,#90));\n"
      "#80=IFCTEXTLITERAL('t',#10,.LEFT.);\n#81=IFCSHELLBASEDSURFACEMODEL((#82));\n#82=IFCOPENSHELL((#83));\n"
      "#83=IFCFACE((#84,#85));\n#84=IFCFACEOUTERBOUND(#86,.T.);\n#85=IFCFACEBOUND(#87,.T.);\n"
      "#86=IFCPOLYLOOP((#60,#61,#62,#63));\n#87=IFCPOLYLOOP((#64,#65,#66,#67));\n"
      "#60=IFCCARTESIANPOINT((0.,0.,0.));\n#61=IFCCARTESIANPOINT((1.,0.,0.));\n"
      "#62=IFCCARTESIANPOINT((1.,1.,0.));\n#63=IFCCARTESIANPOINT((0.,1.,0.));\n"
      "#64=IFCCARTESIANPOINT((2.,2.,0.));\n#65=IFCCARTESIANPOINT((3.,2.,0.));\n"
      "#66=IFCCARTESIANPOINT((3.,3.,0.));\n#67=IFCCARTESIANPOINT((2.,3.,0.));\n"
      "#90=IFCEXTRUDEDAREASOLID(#91,#10,#12,1.);\n#91=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,2.,3.);\n";
  const std::string path =
      proxyFile("#50" + mapped +
                "#140=IFCBUILDINGELEMENTPROXY('2kTvXnbbzCWw8lcMd1dR4o',$,'again',$,$,#20,#141,$,$);\n"
                "#141=IFCPRODUCTDEFINITIONSHAPE($,$,(#142));\n#142=IFCSHAPEREPRESENTATION(#2,'Body','"
                "MappedRepresentation',(#150));\n"
                "#150=IFCMAPPEDITEM(#74,#73);\n");
  ifcimport::IfcRecordTable table;
  const HxIfc::HxIfcOpenResult opened = HxIfc::HxIfcModelFile::scan(path, table, 1);
  std::filesystem::remove(path);
  ASSERT_TRUE(opened.schema);
  table.finish(
      opened.schema, [](std::uint64_t, const std::string&) {}, 1);
  const ifcimport::StyleTable styles(table);
  ChargedKernel::charged.clear();
  std::map<std::uint64_t, std::size_t> triangles;
  {
    ifcimport::ProductGeometryBuilder builder(
        table, styles, [](ifcimport::Placements& placements) { return std::make_unique<ChargedKernel>(placements); });
    builder.build(1, [&](ifcimport::ProductGeometry&& product) {
      for (const ifcimport::ItemGeometry& item : product.items)
        triangles[product.product->label] += item.mesh.triangles.size();
    });
    std::map<std::uint64_t, std::vector<std::string>> skipped, drawn;
    for (const ifcimport::SkippedItem& s : builder.takeSkipped())
      skipped[s.label].push_back(s.reason);
    for (const ifcimport::SkippedItem& s : builder.takeDrawnAnotherWay())
      drawn[s.label].push_back(s.reason);
    ASSERT_EQ(skipped[80].size(), 2u); // the text, once for each product
    EXPECT_EQ(skipped[80][0], skipped[80][1]);
    ASSERT_EQ(drawn[40].size(), 1u); // the face, named by each product
    EXPECT_EQ(drawn[140], drawn[40]);
    EXPECT_NE(drawn[40][0].find("face #83"), std::string::npos) << drawn[40][0];
  }
  ASSERT_EQ(triangles.size(), 2u);
  EXPECT_GT(triangles[40], 12u);
  EXPECT_EQ(triangles[140], triangles[40]);
  ASSERT_EQ(ChargedKernel::charged.size(), 2u);
  EXPECT_GT(ChargedKernel::charged[40].first, 3u);
  EXPECT_EQ(ChargedKernel::charged[140], ChargedKernel::charged[40]);
}

// Work charged again answers as it did: not where the budget would now refuse it, nor where
// a choice it made would now go the other way.
TEST(WorkBudget, ChargesAgainOnlyWhereEachCheckAndChoiceWouldAnswerAlike)
{
  using ifcimport::WorkBudget;
  WorkBudget first;
  first.chargePoints(1, 1000);
  first.beginRecording();
  first.chargeItem(1);
  first.chargePoints(1, 500);
  EXPECT_TRUE(first.hasRoomFor(2000)); // reaches 2,500 points from the start
  const WorkBudget::Charge checked = first.endRecording();
  first.beginRecording();
  EXPECT_FALSE(first.hasRoomFor(WorkBudget::kMaxPoints)); // refused at 1,500 + the most
  const WorkBudget::Charge refused = first.endRecording();
  EXPECT_EQ(checked.items, 1u);
  EXPECT_EQ(checked.points, 500u);

  struct Case
  {
    std::size_t pointsBefore, itemsBefore;
    bool checkedAlike, refusedAlike;
  };
  const Case cases[] = {
      {0, 0, true, false},                             // room for all, and the choice then taken
      {WorkBudget::kMaxPoints - 2500, 0, true, true},  // just room for the check
      {WorkBudget::kMaxPoints - 2499, 0, false, true}, // the check would be refused
      {1000, WorkBudget::kMaxItems, false, true},      // the item would be refused
  };
  for (const Case& c : cases) {
    WorkBudget again;
    again.chargePoints(2, c.pointsBefore);
    again.chargeItems(2, c.itemsBefore);
    EXPECT_EQ(again.answersAlike(checked), c.checkedAlike) << c.pointsBefore << " " << c.itemsBefore;
    EXPECT_EQ(again.answersAlike(refused), c.refusedAlike) << c.pointsBefore << " " << c.itemsBefore;
  }
  // Charged again inside a recording, the work's reach counts for the recording too.
  WorkBudget outer;
  outer.beginRecording();
  outer.chargePoints(3, 100);
  outer.chargeAgain(checked);
  const WorkBudget::Charge both = outer.endRecording();
  EXPECT_EQ(both.points, 600u);
  EXPECT_EQ(both.items, 1u);
  EXPECT_EQ(both.reach, 100u + 2500u);
}

} // namespace
