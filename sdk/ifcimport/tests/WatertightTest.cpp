// Closed results: booleans, cut hosts and swept profiles must come out as closed shells, every
// side of every triangle met by a neighbour running back along it, for section caps to close.

#include "ImportFixture.h"

#include "CorpusFolder.h"

#include "document/EntityShells.h"

#include <array>
#include <map>
#include <sstream>

using namespace ifcimport_test;

namespace {

struct Box
{
  double x0, y0, z0, x1, y1, z1;
  double volumeWithin(const Box& o) const
  {
    const double dx = std::min(x1, o.x1) - std::max(x0, o.x0), dy = std::min(y1, o.y1) - std::max(y0, o.y0),
                 dz = std::min(z1, o.z1) - std::max(z0, o.z0);
    return dx > 0 && dy > 0 && dz > 0 ? dx * dy * dz : 0.0;
  }
};

std::string num(double v)
{
  std::ostringstream out;
  out.precision(17);
  out << v;
  std::string s = out.str();
  return s.find_first_of(".e") == std::string::npos ? s + "." : s;
}

// The frame the boxes stand in: turned about z and moved far off, as real walls are, so
// that the cuts meet at points their coordinates do not hold exactly.
struct Frame
{
  double turn = 0.0; // radians about z
  double offset = 0.0;

  std::array<double, 3> place(double x, double y, double z) const
  {
    return {offset + x * std::cos(turn) - y * std::sin(turn), offset / 2 + x * std::sin(turn) + y * std::cos(turn), z};
  }
};

// The box as an extruded rectangle #id in the frame, its records #id to #id + 4.
std::string boxSolid(int id, const Box& b, const Frame& frame = {})
{
  const auto at = [id](int k) { return "#" + std::to_string(id + k); };
  const auto foot = frame.place((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, b.z0);
  return at(0) + "=IFCEXTRUDEDAREASOLID(" + at(1) + "," + at(2) + ",#12," + num(b.z1 - b.z0) + ");\n" + at(1) +
         "=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13," + num(b.x1 - b.x0) + "," + num(b.y1 - b.y0) + ");\n" + at(2) +
         "=IFCAXIS2PLACEMENT3D(" + at(3) + ",#12," + at(4) + ");\n" + at(3) + "=IFCCARTESIANPOINT((" + num(foot[0]) +
         "," + num(foot[1]) + "," + num(foot[2]) + "));\n" + at(4) + "=IFCDIRECTION((" + num(std::cos(frame.turn)) +
         "," + num(std::sin(frame.turn)) + ",0.));\n";
}

// The shells' triangles of the database with their corners made one where they coincide
// exactly: what a section cap or a closedness check sees.
struct Triangles
{
  std::vector<std::array<std::size_t, 3>> corners;
  std::vector<HxGePoint3d> points;
};

Triangles trianglesOf(const HxSkDatabaseId& db)
{
  Triangles out;
  std::map<std::array<double, 3>, std::size_t> index;
  const auto pointOf = [&](const HxGePoint3d& p) {
    const auto found = index.emplace(std::array<double, 3>{p.x, p.y, p.z}, out.points.size());
    if (found.second)
      out.points.push_back(p);
    return found.first->second;
  };
  forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& c) {
    out.corners.push_back({pointOf(a), pointOf(b), pointOf(c)});
  });
  return out;
}

// Sides of triangles that no other triangle runs back along, counted with repeats.
std::size_t unmatchedSides(const Triangles& mesh)
{
  std::map<std::pair<std::size_t, std::size_t>, long> runs; // forward minus backward
  for (const auto& t : mesh.corners)
    for (int k = 0; k < 3; ++k) {
      const std::size_t a = t[k], b = t[(k + 1) % 3];
      if (a < b)
        ++runs[{a, b}];
      else
        --runs[{b, a}];
    }
  std::size_t open = 0;
  for (const auto& [side, count] : runs)
    open += static_cast<std::size_t>(std::labs(count));
  return open;
}

class Watertight : public IfcImport
{
protected:
  struct Outcome
  {
    Shells shells;
    std::size_t unmatched = 0;
  };

  static Outcome importAndCheck(const std::string& path, std::uint8_t modeler)
  {
    const HxSkDatabaseId db = importWith(path, modeler);
    Outcome o;
    if (db.isNull()) {
      ADD_FAILURE() << "the import failed";
      return o;
    }
    o.shells = shells(db);
    o.unmatched = unmatchedSides(trianglesOf(db));
    return o;
  }
};

// A Tekla-like wall: 28 differences nested one in the next, notches flush with the top,
// pockets side by side that share faces (T-junctions where their heights differ) and holes
// through the wall.
std::string nestedDifferences(double& volume, const Frame& frame = {}, double jitter = 0.0)
{
  const Box wall{0, 0, 0, 10, 0.2, 3};
  std::vector<Box> cutters;
  for (int i = 0; i < 10; ++i) // notches in the top, through the wall
    cutters.push_back({0.2 + 0.9 * i, -0.1, 2.8, 0.45 + 0.9 * i, 0.3, 3.1});
  for (int i = 0; i < 10; ++i) // pockets half way into the front, each against the next
    cutters.push_back({0.5 + 0.35 * i + (i % 2 ? jitter : -jitter), -0.1, 0.5, 0.85 + 0.35 * i, 0.1 + (i % 3) * jitter,
                       1.0 + 0.1 * (i % 3)});
  for (int i = 0; i < 8; ++i) // holes through the wall
    cutters.push_back({5.0 + 0.6 * i, -0.1, 1.2 + 0.05 * i, 5.4 + 0.6 * i, 0.3, 1.9});
  volume = 10 * 0.2 * 3;
  for (const Box& c : cutters)
    volume -= c.volumeWithin(wall);
  std::string records = boxSolid(1000, wall, frame);
  int previous = 1000;
  for (std::size_t i = 0; i < cutters.size(); ++i) {
    const int cutter = 2000 + 10 * static_cast<int>(i), result = i + 1 == cutters.size() ? 50 : 3000 + int(i);
    records += boxSolid(cutter, cutters[i], frame) + "#" + std::to_string(result) + "=IFCBOOLEANRESULT(.DIFFERENCE.,#" +
               std::to_string(previous) + ",#" + std::to_string(cutter) + ");\n";
    previous = result;
  }
  return records;
}

// A profile that runs over its own corners: a point repeated, a spike out along a side and
// back, a side run over again (as some Tekla beams write them), swept 2 m.
const char* const kProfileOverItsOwnCorners =
    "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,2.);\n#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#52);\n"
    "#52=IFCPOLYLINE((#60,#61,#68,#62,#63,#64,#65,#66,#67,#60));\n"
    "#60=IFCCARTESIANPOINT((0.,0.));\n#61=IFCCARTESIANPOINT((0.3,0.));\n#68=IFCCARTESIANPOINT((0.3,1.E-8));\n#62="
    "IFCCARTESIANPOINT((0.3,0.5));\n"
    "#63=IFCCARTESIANPOINT((0.3,0.2));\n#64=IFCCARTESIANPOINT((0.3,0.6));\n#65=IFCCARTESIANPOINT((0.,0.6));\n"
    "#66=IFCCARTESIANPOINT((0.,0.3));\n#67=IFCCARTESIANPOINT((3.E-6,0.45));\n";

// A Tekla plate, in millimetres, whose end is notched by two slots, each written twice down
// one chain of differences, then by a block: the numbers as the export writes them, the
// slots flush with the plate's side and one a hair below its top.
const char* const kSlotsCutTwice =
    "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#64);\n#60=IFCBOOLEANRESULT(.DIFFERENCE.,#61,#73);\n"
    "#61=IFCBOOLEANRESULT(.DIFFERENCE.,#62,#70);\n#62=IFCBOOLEANRESULT(.DIFFERENCE.,#63,#73);\n"
    "#63=IFCBOOLEANRESULT(.DIFFERENCE.,#100,#70);\n#100=IFCEXTRUDEDAREASOLID(#101,#102,#12,5177.5);\n"
    "#101=IFCRECTANGLEPROFILEDEF(.AREA.,$,#110,140.,900.);\n#102=IFCAXIS2PLACEMENT3D(#103,#116,#161);\n"
    "#103=IFCCARTESIANPOINT((5177.5,0.,0.));\n#110=IFCAXIS2PLACEMENT2D(#169,#113);\n"
    "#169=IFCCARTESIANPOINT((3.63797880709171E-12,-3.63797880709171E-12));\n#113=IFCDIRECTION((1.,0.));\n"
    "#116=IFCDIRECTION((-1.,0.,0.));\n#161=IFCDIRECTION((0.,-1.,0.));\n#107=IFCDIRECTION((1.,0.,0.));\n"
    "#186=IFCDIRECTION((0.,0.,-1.));\n#70=IFCEXTRUDEDAREASOLID(#71,#72,#12,350.01);\n"
    "#71=IFCRECTANGLEPROFILEDEF(.AREA.,$,#110,20.,100.);\n#72=IFCAXIS2PLACEMENT3D(#74,#186,#107);\n"
    "#74=IFCCARTESIANPOINT((5167.99999866941,19.9999999996689,-49.9999999999964));\n"
    "#73=IFCEXTRUDEDAREASOLID(#71,#75,#12,370.01);\n#75=IFCAXIS2PLACEMENT3D(#76,#186,#107);\n"
    "#76=IFCCARTESIANPOINT((5167.99999866941,19.9999999996871,449.99992599898));\n"
    "#64=IFCEXTRUDEDAREASOLID(#65,#66,#12,105.);\n#65=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#67);\n"
    "#67=IFCPOLYLINE((#169,#80,#81,#82,#169));\n#80=IFCCARTESIANPOINT((162.499999999935,0.));\n"
    "#81=IFCCARTESIANPOINT((162.499999999935,130.));\n#82=IFCCARTESIANPOINT((-6.54836185276508E-11,130.));\n"
    "#66=IFCAXIS2PLACEMENT3D(#83,#161,#116);\n"
    "#83=IFCCARTESIANPOINT((5179.99999587417,75.0000000012515,79.9948706462183));\n";

// The same plate's neighbour, 5185 long, slotted and notched at both ends; its far end's
// slots are written twice. Cut by cut, the face one end's cut had split into long slivers met
// the other end's slots flush within 3e-10 and left a sliver open.
const char* const kSlotsAtBothEnds =
    "#200=IFCDIRECTION((1.,0.,0.));\n#201=IFCDIRECTION((0.,1.,0.));\n#202=IFCDIRECTION((0.,0.,1.));\n"
    "#203=IFCDIRECTION((0.,-1.,0.));\n"
    "#204=IFCCARTESIANPOINT((3.63797880709171E-12,-3.63797880709171E-12));\n#205=IFCDIRECTION((1.,0.));\n"
    "#206=IFCAXIS2PLACEMENT2D(#204,#205);\n#207=IFCDIRECTION((-1.,0.,0.));\n"
    "#208=IFCDIRECTION((0.,0.,-1.));\n#209=IFCRECTANGLEPROFILEDEF(.AREA.,$,#206,140.,900.);\n"
    "#210=IFCRECTANGLEPROFILEDEF(.AREA.,$,#206,20.,100.);\n"
    "#211=IFCCARTESIANPOINT((162.499999999935,0.));\n#212=IFCCARTESIANPOINT((162.499999999935,130.));\n"
    "#213=IFCCARTESIANPOINT((-6.54836185276508E-11,130.));\n"
    "#214=IFCPOLYLINE((#204,#211,#212,#213,#204));\n#215=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#214);\n"
    "#216=IFCCARTESIANPOINT((9.49999999999636,19.9999999996689,-49.9999999999964));\n"
    "#217=IFCAXIS2PLACEMENT3D(#216,#208,#200);\n#218=IFCEXTRUDEDAREASOLID(#210,#217,#202,350.01);\n"
    "#219=IFCCARTESIANPOINT((9.49999999999272,19.9999999996871,449.99992599898));\n"
    "#220=IFCAXIS2PLACEMENT3D(#219,#208,#200);\n#221=IFCEXTRUDEDAREASOLID(#210,#220,#202,370.01);\n"
    "#222=IFCCARTESIANPOINT((-2.49999999995271,-29.9999999987158,79.9948706462183));\n"
    "#223=IFCAXIS2PLACEMENT3D(#222,#201,#200);\n#224=IFCEXTRUDEDAREASOLID(#215,#223,#202,105.);\n"
    "#225=IFCCARTESIANPOINT((5185.,0.,0.));\n#226=IFCAXIS2PLACEMENT3D(#225,#207,#203);\n"
    "#227=IFCEXTRUDEDAREASOLID(#209,#226,#202,5185.);\n"
    "#228=IFCCARTESIANPOINT((5175.49999866941,19.9999999996689,-49.9999999999964));\n"
    "#229=IFCAXIS2PLACEMENT3D(#228,#208,#200);\n#230=IFCEXTRUDEDAREASOLID(#210,#229,#202,350.01);\n"
    "#231=IFCBOOLEANRESULT(.DIFFERENCE.,#227,#230);\n"
    "#232=IFCCARTESIANPOINT((5175.49999866941,19.9999999996871,449.99992599898));\n"
    "#233=IFCAXIS2PLACEMENT3D(#232,#208,#200);\n#234=IFCEXTRUDEDAREASOLID(#210,#233,#202,370.01);\n"
    "#235=IFCBOOLEANRESULT(.DIFFERENCE.,#231,#234);\n#236=IFCBOOLEANRESULT(.DIFFERENCE.,#235,#230);\n"
    "#237=IFCBOOLEANRESULT(.DIFFERENCE.,#236,#234);\n#238=IFCBOOLEANRESULT(.DIFFERENCE.,#237,#218);\n"
    "#239=IFCBOOLEANRESULT(.DIFFERENCE.,#238,#221);\n"
    "#240=IFCCARTESIANPOINT((5187.49999587417,75.0000000012515,79.9948706462183));\n"
    "#241=IFCAXIS2PLACEMENT3D(#240,#203,#207);\n#242=IFCEXTRUDEDAREASOLID(#215,#241,#202,105.);\n"
    "#243=IFCBOOLEANRESULT(.DIFFERENCE.,#239,#242);\n#50=IFCBOOLEANRESULT(.DIFFERENCE.,#243,#224);\n";

// A 4 x 3 profile with a 1 x 1 hole written as one loop, bridged to the hole along y = 1.5 and
// back (as Tekla writes hollow sections), swept 1 along z, then notched at its end above the
// bridge: the notch's floor lies along the bridge.
const char* const kBridgedProfileNotched =
    "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,1.);\n#61=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#62);\n"
    "#62=IFCPOLYLINE((#63,#64,#65,#66,#67,#68,#69,#70,#71,#72,#68,#67,#63));\n"
    "#63=IFCCARTESIANPOINT((0.,0.));\n#64=IFCCARTESIANPOINT((4.,0.));\n#65=IFCCARTESIANPOINT((4.,3.));\n"
    "#66=IFCCARTESIANPOINT((0.,3.));\n#67=IFCCARTESIANPOINT((0.,1.5));\n#68=IFCCARTESIANPOINT((1.,1.5));\n"
    "#69=IFCCARTESIANPOINT((1.,2.));\n#70=IFCCARTESIANPOINT((2.,2.));\n#71=IFCCARTESIANPOINT((2.,1.));\n"
    "#72=IFCCARTESIANPOINT((1.,1.));\n#80=IFCEXTRUDEDAREASOLID(#81,#82,#12,1.);\n"
    "#81=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,5.,2.);\n#82=IFCAXIS2PLACEMENT3D(#83,$,$);\n"
    "#83=IFCCARTESIANPOINT((2.,2.5,0.8));\n#50=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#80);\n";

// A Tekla hollow section: a 6 x 1 flange under a 4 x 3 box whose 2 x 2 hollow stands on the
// flange, written as one loop (#91 to #103) whose side along the flange's top, from the
// hollow's corner (2, 1) to the flange's end, passes the corners (4, 1) and (5, 1) that the loop
// comes back along later; swept 1 along z and notched above the flange at its end.
const char* const kHollowSectionNotched =
    "#60=IFCEXTRUDEDAREASOLID(#61,#10,#12,1.);\n#61=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#62);\n"
    "#62=IFCPOLYLINE((#91,#92,#93,#94,#95,#96,#97,#98,#99,#100,#101,#102,#91));\n"
    "#91=IFCCARTESIANPOINT((2.,3.));\n#92=IFCCARTESIANPOINT((2.,1.));\n#93=IFCCARTESIANPOINT((6.,1.));\n"
    "#94=IFCCARTESIANPOINT((6.,0.));\n#95=IFCCARTESIANPOINT((0.,0.));\n#96=IFCCARTESIANPOINT((0.,1.));\n"
    "#97=IFCCARTESIANPOINT((1.,1.));\n#98=IFCCARTESIANPOINT((1.,4.));\n#99=IFCCARTESIANPOINT((5.,4.));\n"
    "#100=IFCCARTESIANPOINT((5.,1.));\n#101=IFCCARTESIANPOINT((4.,1.));\n#102=IFCCARTESIANPOINT((4.,3.));\n"
    "#80=IFCEXTRUDEDAREASOLID(#81,#82,#12,1.);\n#81=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,8.,4.);\n"
    "#82=IFCAXIS2PLACEMENT3D(#83,$,$);\n#83=IFCCARTESIANPOINT((3.,3.,0.8));\n"
    "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#60,#80);\n";

// A Tekla 2019 beam, in millimetres: an H440 section coped by an SH900 and its end clipped at a
// slant (#124), then clipped again at its start, flush with it, by a half-space that takes
// nothing away (#133); the numbers as the export writes them.
const char* const kCopedBeamClippedTwice =
    "#100=IFCISHAPEPROFILEDEF(.AREA.,'H440*300*11*18',#13,300.,440.,11.,18.,13.);\n"
    "#101=IFCDIRECTION((-0.999999999999999,-4.5999999997548E-08,2.30000064773175E-16));\n"
    "#102=IFCDIRECTION((6.80000000112653E-08,-0.999999999999998,0.));\n"
    "#103=IFCCARTESIANPOINT((1216.64234587115,7.27595761418343E-12,-4.22107607850037E-15));\n"
    "#104=IFCAXIS2PLACEMENT3D(#103,#101,#102);\n#105=IFCEXTRUDEDAREASOLID(#100,#104,#12,1216.64);\n"
    "#110=IFCISHAPEPROFILEDEF(.AREA.,'SH900*400*19*40',#13,400.,900.,19.,40.,18.);\n"
    "#111=IFCDIRECTION((0.999581611881273,0.,0.0289240589965657));\n"
    "#112=IFCCARTESIANPOINT((1213.35071224033,10799.9978213349,-224.02691570828));\n"
    "#113=IFCAXIS2PLACEMENT3D(#112,#102,#111);\n#114=IFCEXTRUDEDAREASOLID(#110,#113,#12,14400.);\n"
    "#115=IFCBOOLEANRESULT(.DIFFERENCE.,#105,#114);\n"
    "#120=IFCCARTESIANPOINT((1210.75950515337,7.27595761418343E-12,-462.924127338032));\n"
    "#121=IFCAXIS2PLACEMENT3D(#120,#111,#102);\n#122=IFCPLANE(#121);\n#123=IFCHALFSPACESOLID(#122,.F.);\n"
    "#124=IFCBOOLEANRESULT(.DIFFERENCE.,#115,#123);\n#130=IFCDIRECTION((0.,1.,0.));\n"
    "#131=IFCAXIS2PLACEMENT3D(#11,#101,#130);\n#132=IFCPLANE(#131);\n#133=IFCHALFSPACESOLID(#132,.F.);\n";

// A slot of the plates: 20 by 100 about the point, from its top down by the depth.
Box slot(double x, double y, double top, double depth)
{
  return {x - 10, y - 50, top - depth, x + 10, y + 50, top};
}

// A box of the plates' block notches, 162.5 along x from x0, 105 along y from y0 and 130 down
// from its top.
Box block(double x0, double y0, double top)
{
  return {x0, y0, top - 130, x0 + 162.499999999935, y0 + 105, top};
}

// The plate less the cutters, which overlap by a few micrometres: all are boxes along the
// axes, so what is left follows by inclusion and exclusion over every set of cutters.
double volumeLeft(const Box& plate, const std::vector<Box>& cutters)
{
  double volume = 0.0;
  for (std::size_t set = 0; set < (std::size_t{1} << cutters.size()); ++set) {
    Box common = plate;
    int count = 0;
    for (std::size_t i = 0; i < cutters.size(); ++i)
      if (set >> i & 1) {
        const Box& c = cutters[i];
        common = {std::max(common.x0, c.x0), std::max(common.y0, c.y0), std::max(common.z0, c.z0),
                  std::min(common.x1, c.x1), std::min(common.y1, c.y1), std::min(common.z1, c.z1)};
        ++count;
      }
    volume += (count % 2 ? -1.0 : 1.0) * common.volumeWithin(common);
  }
  return volume;
}

// The proxy file with its length unit the millimetre.
std::string inMillimetres(const std::string& path)
{
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string metre = "IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)";
  const std::size_t at = text.find(metre);
  EXPECT_NE(at, std::string::npos);
  if (at != std::string::npos)
    text.replace(at, metre.size(), "IFCSIUNIT(*,.LENGTHUNIT.,.MILLI.,.METRE.)");
  std::ofstream(path) << text;
  return path;
}

} // namespace

TEST_F(Watertight, BooleansAndSweptProfilesComeOutClosedWithTheirExactVolumes)
{
  double nestedVolume = 0.0;
  const std::string nested = nestedDifferences(nestedVolume);
  const std::string turned = nestedDifferences(nestedVolume, {0.5, 2345.0});
  // Written to the micrometre: pockets that overlap or leave a gap finer than the model's
  // precision (1e-5 m), faces off one another by as little.
  double roundedVolume = 0.0;
  const std::string rounded = nestedDifferences(roundedVolume, {}, 4e-7);
  // Two boxes joined where one's side is a part of the other's (T-junctions of the union's
  // shell), then cut.
  const std::string tJunction = boxSolid(1000, {0, 0, 0, 2, 1, 1}) + boxSolid(1010, {2, 0.25, 0.25, 3, 0.75, 0.5}) +
                                boxSolid(1020, {0.5, -0.5, 0.5, 1.5, 0.5, 2}) +
                                "#1030=IFCBOOLEANRESULT(.UNION.,#1000,#1010);\n"
                                "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#1030,#1020);\n";
  const struct
  {
    const char* name;
    std::string records;
    double volume; // exact
    double within = 1e-9 * 60;
  } cases[] = {
      {"a wall of 28 nested differences", nested, nestedVolume},
      {"a wall of 28 nested differences, turned and far off", turned, nestedVolume},
      {"a wall of 28 nested differences written to the micrometre", rounded, roundedVolume, 1e-6},
      {"a union with T-junctions, then cut", tJunction, 2.0 + 0.125 - 0.25},
      // The notch takes 4 x 1.5 less the hole's 1 x 0.5 above the bridge, 0.2 deep.
      {"a profile bridged to its hole, notched along the bridge", kBridgedProfileNotched, 11.0 - 5.5 * 0.2},
      // The section is 6 + 12 - 4; the notch takes the box's 8 above the flange, 0.2 deep.
      {"a hollow section run back along its flange, notched above it", kHollowSectionNotched, 14.0 - 8.0 * 0.2},
      // Points the model's precision (1e-5 m) cannot tell from a side may move the side by as much.
      {"a profile over its own corners", kProfileOverItsOwnCorners, 0.3 * 0.6 * 2.0, 1e-5 * 0.6 * 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(c.records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.volume, c.volume, c.within) << "a negative volume faces inwards";
      EXPECT_EQ(o.unmatched, 0u);
    }
    std::filesystem::remove(path);
  }
}

// An extrusion #50 by 1 of a profile #51 of polylines: the outer loop, then the voids.
std::string sweptPolylines(const std::vector<std::vector<std::array<double, 2>>>& loops)
{
  std::string records, curves;
  int id = 100;
  for (const auto& loop : loops) {
    const int curve = id++;
    std::string points;
    for (const auto& p : loop) {
      records += "#" + std::to_string(id) + "=IFCCARTESIANPOINT((" + num(p[0]) + "," + num(p[1]) + "));\n";
      points += "#" + std::to_string(id++) + ",";
    }
    records += "#" + std::to_string(curve) + "=IFCPOLYLINE((" + points + "#" + std::to_string(curve + 1) + "));\n";
    curves += (curves.empty() ? "" : ",") + std::string("#") + std::to_string(curve);
  }
  const std::string outer = curves.substr(0, curves.find(','));
  const std::string voids = curves.find(',') == std::string::npos ? "" : curves.substr(curves.find(',') + 1);
  records += voids.empty() ? "#51=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$," + outer + ");\n"
                           : "#51=IFCARBITRARYPROFILEDEFWITHVOIDS(.AREA.,$," + outer + ",(" + voids + "));\n";
  return records + "#50=IFCEXTRUDEDAREASOLID(#51,#10,#12,1.);\n";
}

// Profiles whose curves cross or overlap, which IFC forbids: each kernel sweeps the area they
// enclose an odd number of times, closed, and says so once (the mesh kernel swept a void
// across the outer loop as a solid of 2 open along 24 edges, the solid kernel dropped caps).
TEST_F(Watertight, ProfilesWhoseCurvesCrossAreSweptAsWhatTheyEncloseAnOddNumberOfTimes)
{
  using Loop = std::vector<std::array<double, 2>>;
  const auto square = [](double x0, double y0, double x1, double y1) {
    return Loop{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  };
  const struct
  {
    const char* name;
    std::vector<Loop> loops;
    double volume;
  } cases[] = {
      {"a void across the outer loop", {square(0, 0, 2, 2), square(1, 1, 3, 3)}, 6},
      {"a bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 2},
      {"two voids that overlap", {square(0, 0, 4, 4), square(0.5, 0.5, 2.5, 1.5), square(1.5, 1, 3.5, 2)}, 13},
      {"an outline of eight corners across itself",
       {{{0, 0}, {3, 0}, {3, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 2}, {0, 2}}},
       7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(sweptPolylines(c.loops));
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      // Drawn, so said as drawn another way, never as skipped.
      const auto told = report(path, paramsFor(modeler));
      EXPECT_TRUE(told.skipped.empty());
      ASSERT_EQ(told.drawnAnotherWay.size(), 1u);
      EXPECT_EQ(told.drawnAnotherWay[0].label, 51u);
      EXPECT_NE(told.drawnAnotherWay[0].reason.find("cross or overlap"), std::string::npos)
          << told.drawnAnotherWay[0].reason;
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.volume, c.volume, 1e-9);
      EXPECT_EQ(o.unmatched, 0u);
    }
    std::filesystem::remove(path);
  }
}

// A chain whose last half-space takes nothing away: the cuts before it leave their seams for the
// last to close, and a clipping that takes nothing must leave the member as it was, closed.
TEST_F(Watertight, AMemberWhoseLastClippingTakesNothingAwayIsClosedAsWithoutIt)
{
  const std::string withIt =
      inMillimetres(proxyFile(std::string(kCopedBeamClippedTwice) + "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#124,#133);\n"));
  const std::string withoutIt =
      inMillimetres(proxyFile(std::string(kCopedBeamClippedTwice) + "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#115,#123);\n"));
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(withIt, modeler);
    const Outcome clipped = importAndCheck(withIt, modeler), plain = importAndCheck(withoutIt, modeler);
    EXPECT_EQ(clipped.unmatched, 0u);
    EXPECT_EQ(plain.unmatched, 0u);
    // The start face, 2 micrometres off the plane, is put onto it.
    EXPECT_NEAR(clipped.shells.volume, plain.shells.volume, 1e-5 * plain.shells.volume);
    EXPECT_GT(plain.shells.volume, 0.0);
  }
  std::filesystem::remove(withIt);
  std::filesystem::remove(withoutIt);
}

// Tekla writes a member's cuts one after another down one chain of differences, some twice:
// the second cut by the same solid met only the faces the first had left, and opened the plate
// along them.
TEST_F(Watertight, ATeklaPlateCutDownOneChainComesOutClosedWithItsExactVolume)
{
  const double low = 19.9999999996689, high = 19.9999999996871, lowTop = -49.9999999999964, highTop = 449.99992599898,
               blockTop = 79.9948706462183;
  const struct
  {
    const char* name;
    const char* records;
    Box plate;
    std::vector<Box> cutters;
  } cases[] = {
      {"slotted at one end, each slot written twice",
       kSlotsCutTwice,
       {0, -70, -450, 5177.5, 70, 450},
       {slot(5167.99999866941, low, lowTop, 350.01), slot(5167.99999866941, high, highTop, 370.01),
        block(5179.99999587417 - 162.499999999935, 75.0000000012515 - 105, blockTop)}},
      {"slotted at both ends, the far end's slots written twice",
       kSlotsAtBothEnds,
       {0, -70, -450, 5185, 70, 450},
       {slot(5175.49999866941, low, lowTop, 350.01), slot(5175.49999866941, high, highTop, 370.01),
        slot(9.49999999999636, low, lowTop, 350.01), slot(9.49999999999272, high, highTop, 370.01),
        block(5187.49999587417 - 162.499999999935, 75.0000000012515 - 105, blockTop),
        block(-2.49999999995271, -29.9999999987158, blockTop)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = inMillimetres(proxyFile(c.records));
    const double volume = volumeLeft(c.plate, c.cutters);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.volume, volume, 1e-6 * volume) << "a negative volume faces inwards";
      EXPECT_EQ(o.unmatched, 0u);
    }
    std::filesystem::remove(path);
  }
}

namespace {

// A gable wall 6000 x 400 x 7000 mm under a hip roof pitched at 40 degrees, clipped as
// ArchiCAD writes it: a bounded half-space for each face of the roof in one chain, the eaves'
// face over both corners, each slope as a strip along its hip and the rest on one plane. The
// polygons' points are in single precision, so that two roof planes meet a polygon's side
// within a hair of it. The half-spaces are cut in the order given (0 the eaves' face, 1 and 2
// the west slope's strip and rest, 3 and 4 the east slope's); written twice, each is written
// again under new numbers at the end of the chain.
struct HipRoofWall
{
  std::string records;
  double volume = 0.0; // exact
  double top = 0.0;    // where the slopes meet over the middle of the wall
};

HipRoofWall hipRoofWall(const std::vector<int>& order, bool writtenTwice)
{
  const double rad = 40 * kPi / 180, t = std::tan(rad), s = std::sin(rad), c = std::cos(rad);
  const double hip = 400 / t; // along y = 0, the eaves' face meets the slopes at x - y = hip
  HipRoofWall wall;
  int next = 100;
  const auto add = [&](const std::string& text) {
    const std::string id = "#" + std::to_string(next++);
    wall.records += id + "=" + text + ";\n";
    return id;
  };
  const auto point = [&](std::initializer_list<double> v) {
    std::string text;
    for (const double x : v)
      text += (text.empty() ? "" : ",") + num(x);
    return add("IFCCARTESIANPOINT((" + text + "))");
  };
  const auto direction = [&](double x, double y, double z) {
    return add("IFCDIRECTION((" + num(x) + "," + num(y) + "," + num(z) + "))");
  };
  const double ox = 5000, oy = 8000; // the polygons' frame, as the export places them
  const std::string frame = add("IFCAXIS2PLACEMENT3D(" + point({ox, oy, 0}) + ",#12,$)");
  using Polygon = std::vector<std::array<double, 2>>;
  const auto halfSpace = [&](std::array<double, 3> origin, std::array<double, 3> normal, const Polygon& polygon) {
    const std::string plane = add("IFCPLANE(" +
                                  add("IFCAXIS2PLACEMENT3D(" + point({origin[0], origin[1], origin[2]}) + "," +
                                      direction(normal[0], normal[1], normal[2]) + ",$)") +
                                  ")");
    std::string points;
    for (const auto& p : polygon)
      points += point({double(float(p[0] - ox)), double(float(p[1] - oy))}) + ",";
    const std::string line = add("IFCPOLYLINE((" + points + points.substr(0, points.find(',')) + "))");
    return add("IFCPOLYGONALBOUNDEDHALFSPACE(" + plane + ",.F.," + frame + "," + line + ")");
  };
  const auto roof = [&] {
    const std::array<double, 3> west{0, 0, 2000}, westUp{-s, 0, c}, east{6000, 0, 2000}, eastUp{s, 0, c};
    return std::vector<std::string>{
        halfSpace({0, 0, 2400}, {0, -s, c},
                  {{-500, -500},
                   {hip - 500, -500},
                   {hip + 2500, 2500},
                   {3500 - hip, 2500},
                   {6500 - hip, -500},
                   {6500, -500},
                   {6500, 3000},
                   {-500, 3000}}),
        halfSpace(west, westUp, {{hip - 500, -500}, {hip - 200, -500}, {hip + 2800, 2500}, {hip + 2500, 2500}}),
        halfSpace(west, westUp, {{hip - 200, -500}, {3000, -500}, {3000, 2500}, {hip + 2800, 2500}}),
        halfSpace(east, eastUp, {{6500 - hip, -500}, {3500 - hip, 2500}, {3200 - hip, 2500}, {6200 - hip, -500}}),
        halfSpace(east, eastUp, {{6200 - hip, -500}, {3200 - hip, 2500}, {3000, 2500}, {3000, -500}}),
    };
  };
  std::vector<std::string> cutters;
  for (int pass = 0; pass < (writtenTwice ? 2 : 1); ++pass) {
    const std::vector<std::string> faces = roof();
    for (const int face : order)
      cutters.push_back(faces[face]);
  }
  std::string link = add("IFCEXTRUDEDAREASOLID(" + add("IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,6000.,400.)") + "," +
                         add("IFCAXIS2PLACEMENT3D(" + point({3000, 200, 0}) + ",$,$)") + ",#12,7000.)");
  for (std::size_t i = 0; i < cutters.size(); ++i) {
    const std::string text = "IFCBOOLEANCLIPPINGRESULT(.DIFFERENCE.," + link + "," + cutters[i] + ")";
    if (i + 1 < cutters.size())
      link = add(text);
    else
      wall.records += "#50=" + text + ";\n";
  }
  // Each half of the wall, across y: the corner under the eaves' face, then the slope up to
  // the middle. The area is quadratic in y, so that Simpson's rule is exact.
  const auto across = [&](double y) {
    const double a = hip + y;
    return a * (2400 + t * y) + 2000 * (3000 - a) + t * (3000 * 3000 - a * a) / 2;
  };
  wall.volume = 2 * 400 / 6.0 * (across(0) + 4 * across(200) + across(400));
  wall.top = 2000 + 3000 * t;
  return wall;
}

} // namespace

// A wall clipped by each face of its roof: the faces meet along the hips, over the polygons'
// sides within a hair. A cut moved the corners it met near its plane off the faces the next
// cut shares with them, or welded them to the roof planes' own corners a hair away, and the
// wall kept a sliver up to its full height. A half-space written again takes nothing more.
TEST_F(Watertight, AWallClippedByItsRoofsHalfSpacesEndsAtTheRoof)
{
  const struct
  {
    const char* name;
    std::vector<int> order;
  } cases[] = {
      {"the eaves' face first", {0, 1, 2, 3, 4}},
      {"the slopes' rests first, as ArchiCAD writes them", {2, 4, 0, 3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HipRoofWall wall = hipRoofWall(c.order, false);
    const std::string path = inMillimetres(proxyFile(wall.records));
    const std::string twice = inMillimetres(proxyFile(hipRoofWall(c.order, true).records));
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.high.z, wall.top, 1e-6);
      EXPECT_NEAR(o.shells.volume, wall.volume, 1e-6 * wall.volume);
      EXPECT_EQ(o.unmatched, 0u);
      const Outcome again = importAndCheck(twice, modeler);
      EXPECT_EQ(again.shells.triangles, o.shells.triangles) << "the half-spaces written again cut more";
      EXPECT_NEAR(again.shells.volume, o.shells.volume, 1e-9 * wall.volume);
      EXPECT_EQ(again.unmatched, 0u);
    }
    std::filesystem::remove(path);
    std::filesystem::remove(twice);
  }
}

namespace {

// A planar face #id of the outer loop and the holes, its records from #id on; the points
// are written afresh for each face, as exporters do.
struct FaceWriter
{
  int next;
  std::string records;
  std::vector<int> faces;

  int loop(const std::vector<std::array<double, 3>>& points)
  {
    std::string ids;
    for (const auto& p : points) {
      records +=
          "#" + std::to_string(next) + "=IFCCARTESIANPOINT((" + num(p[0]) + "," + num(p[1]) + "," + num(p[2]) + "));\n";
      ids += (ids.empty() ? "#" : ",#") + std::to_string(next++);
    }
    records += "#" + std::to_string(next) + "=IFCPOLYLOOP((" + ids + "));\n";
    return next++;
  }
  void face(const std::vector<std::array<double, 3>>& outer,
            const std::vector<std::vector<std::array<double, 3>>>& holes)
  {
    std::string bounds = "#" + std::to_string(next + 1);
    const int outerLoop = loop(outer);
    records += "#" + std::to_string(next) + "=IFCFACEOUTERBOUND(#" + std::to_string(outerLoop) + ",.T.);\n";
    bounds = "#" + std::to_string(next++);
    for (const auto& hole : holes) {
      const int holeLoop = loop(hole);
      records += "#" + std::to_string(next) + "=IFCFACEBOUND(#" + std::to_string(holeLoop) + ",.T.);\n";
      bounds += ",#" + std::to_string(next++);
    }
    records += "#" + std::to_string(next) + "=IFCFACE((" + bounds + "));\n";
    faces.push_back(next++);
  }
  // A box's side walls, facing out (or into the hole for a hole's walls).
  void walls(double x0, double y0, double x1, double y1, double z0, double z1, bool inward)
  {
    const std::array<std::array<double, 2>, 4> c{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    for (int i = 0; i < 4; ++i) {
      const auto a = c[inward ? (i + 1) % 4 : i], b = c[inward ? i : (i + 1) % 4];
      face({{a[0], a[1], z0}, {b[0], b[1], z0}, {b[0], b[1], z1}, {a[0], a[1], z1}}, {});
    }
  }
};

std::vector<std::array<double, 3>> square(double x0, double y0, double x1, double y1, double z, bool up)
{
  std::vector<std::array<double, 3>> s{{x0, y0, z}, {x1, y0, z}, {x1, y1, z}, {x0, y1, z}};
  if (!up)
    std::reverse(s.begin(), s.end());
  return s;
}

} // namespace

// A Revit slab: the slab itself has no body, its one part is a faceted B-rep that has the
// slab's holes already, and the slab's openings void it, most on those holes, some elsewhere.
// The cut part keeps about the triangles of the uncut one plus those of the new holes.
TEST_F(Watertight, OpeningsOnAPartThatHasTheHolesAlreadyCostOnlyTheNewHoles)
{
  const double side = 0.5, thick = 0.3;
  std::vector<std::array<double, 2>> holes, newHoles;
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 3; ++j)
      holes.push_back({1.0 + 3 * i, 1.0 + 3 * j});
  for (int i = 0; i < 6; ++i)
    newHoles.push_back({2.4 + 3 * i, 2.4});
  FaceWriter w{1000, {}, {}};
  std::vector<std::vector<std::array<double, 3>>> top, bottom;
  for (const auto& h : holes) {
    top.push_back(square(h[0], h[1], h[0] + side, h[1] + side, thick, false));
    bottom.push_back(square(h[0], h[1], h[0] + side, h[1] + side, 0, true));
    w.walls(h[0], h[1], h[0] + side, h[1] + side, 0, thick, true);
  }
  w.face(square(0, 0, 20, 10, thick, true), top);
  w.face(square(0, 0, 20, 10, 0, false), bottom);
  w.walls(0, 0, 20, 10, 0, thick, false);
  std::string faces;
  for (const int f : w.faces)
    faces += (faces.empty() ? "#" : ",#") + std::to_string(f);
  std::string records = w.records + "#50=IFCFACETEDBREP(#900);\n#900=IFCCLOSEDSHELL((" + faces + "));\n" +
                        "#70=IFCSLAB('7kTvXnbbzCWw8lcMd1dR4o',$,'slab',$,$,#20,$,$,.FLOOR.);\n"
                        "#71=IFCRELAGGREGATES('8kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,(#40));\n";
  int id = 5000, openings = 0;
  auto opening = [&](double x, double y, double size) {
    const std::string guid = std::to_string(1000000 + openings++) + "xScRe4drECQ4DMSq";
    records += "#" + std::to_string(id) + "=IFCOPENINGELEMENT('" + guid + "',$,$,$,$,#20,#" + std::to_string(id + 1) +
               ",$,$);\n#" + std::to_string(id + 1) + "=IFCPRODUCTDEFINITIONSHAPE($,$,(#" + std::to_string(id + 2) +
               "));\n#" + std::to_string(id + 2) + "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(#" +
               std::to_string(id + 10) + "));\n" + boxSolid(id + 10, {x, y, -0.1, x + size, y + size, thick + 0.1}) +
               "#" + std::to_string(id + 3) + "=IFCRELVOIDSELEMENT('" + guid.substr(0, 15) + "R" + guid.substr(16) +
               "',$,$,$,#70,#" + std::to_string(id) + ");\n";
    id += 20;
  };
  for (const auto& h : holes)
    opening(h[0], h[1], side);
  for (const auto& h : newHoles)
    opening(h[0], h[1], 0.4);
  const std::string uncutPath =
      proxyFile(w.records + "#50=IFCFACETEDBREP(#900);\n#900=IFCCLOSEDSHELL((" + faces + "));\n");
  const std::string path = proxyFile(records);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const Outcome uncut = importAndCheck(uncutPath, modeler);
    const Outcome cut = importAndCheck(path, modeler);
    EXPECT_NEAR(cut.shells.volume, uncut.shells.volume - newHoles.size() * 0.4 * 0.4 * thick, 1e-9);
    EXPECT_EQ(cut.unmatched, 0u);
    // Each new square hole: the eight triangles of its walls, and six more on the top and on
    // the bottom each (four corners and the bridge to them).
    EXPECT_LE(cut.shells.triangles, uncut.shells.triangles + newHoles.size() * 20);
  }
  std::filesystem::remove(path);
  std::filesystem::remove(uncutPath);
}

// The same slab with round holes, 150 mm across, as Revit writes them: the part's holes are
// polygons of 24 corners on the circle, the openings circles the kernels draw with their own
// corners, so that each opening stands out of its hole by a chord's depth between the two
// polygons' corners. Cut, each hole was left in slivers along its sides, open along them (a
// Revit slab with 31 such holes: 40,604 triangles, 11,400 unmatched sides); the part is left
// as it is. An opening where the part has no hole still cuts one.
TEST_F(Watertight, RoundOpeningsOnRoundHolesAPartHasAlreadyLeaveItAsItIs)
{
  const double radius = 0.075, thick = 0.2;
  std::vector<std::array<double, 2>> holes;
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 2; ++j)
      holes.push_back({1.0 + 1.5 * i, 1.0 + 2.0 * j});
  const auto circle = [&](const std::array<double, 2>& c, double z, bool up) {
    std::vector<std::array<double, 3>> loop;
    for (int k = 0; k < 24; ++k)
      loop.push_back({c[0] + radius * std::cos(k * 2 * kPi / 24), c[1] + radius * std::sin(k * 2 * kPi / 24), z});
    if (!up)
      std::reverse(loop.begin(), loop.end());
    return loop;
  };
  FaceWriter w{1000, {}, {}};
  std::vector<std::vector<std::array<double, 3>>> top, bottom;
  for (const auto& h : holes) {
    top.push_back(circle(h, thick, false));
    bottom.push_back(circle(h, 0, true));
    const auto ring = circle(h, 0, true);
    for (int k = 0; k < 24; ++k) {
      const auto a = ring[(k + 1) % 24], b = ring[k];
      w.face({a, b, {b[0], b[1], thick}, {a[0], a[1], thick}}, {});
    }
  }
  w.face(square(0, 0, 8, 4, thick, true), top);
  w.face(square(0, 0, 8, 4, 0, false), bottom);
  w.walls(0, 0, 8, 4, 0, thick, false);
  std::string faces;
  for (const int f : w.faces)
    faces += (faces.empty() ? "#" : ",#") + std::to_string(f);
  const std::string part = w.records + "#50=IFCFACETEDBREP(#900);\n#900=IFCCLOSEDSHELL((" + faces + "));\n";
  int id = 5000;
  const auto opening = [&](double x, double y) {
    const std::string guid = std::to_string(1000000 + id) + "xScRe4drECQ4DMSq", n = "#" + std::to_string(id);
    const auto at = [&](int k) { return "#" + std::to_string(id + k); };
    std::string records = n + "=IFCOPENINGELEMENT('" + guid + "',$,$,$,$,#20," + at(1) + ",$,$);\n" + at(1) +
                          "=IFCPRODUCTDEFINITIONSHAPE($,$,(" + at(2) + "));\n" + at(2) +
                          "=IFCSHAPEREPRESENTATION(#2,'Body','SweptSolid',(" + at(3) + "));\n" + at(3) +
                          "=IFCEXTRUDEDAREASOLID(" + at(4) + "," + at(5) + ",#12," + num(thick + 0.2) + ");\n" + at(4) +
                          "=IFCCIRCLEPROFILEDEF(.AREA.,$,#13," + num(radius) + ");\n" + at(5) +
                          "=IFCAXIS2PLACEMENT3D(" + at(6) + ",$,$);\n" + at(6) + "=IFCCARTESIANPOINT((" + num(x) + "," +
                          num(y) + ",-0.1));\n" + at(7) + "=IFCRELVOIDSELEMENT('" + guid.substr(0, 15) + "R" +
                          guid.substr(16) + "',$,$,$,#70," + n + ");\n";
    id += 10;
    return records;
  };
  const std::string slab = "#70=IFCSLAB('7kTvXnbbzCWw8lcMd1dR4o',$,'slab',$,$,#20,$,$,.FLOOR.);\n"
                           "#71=IFCRELAGGREGATES('8kTvXnbbzCWw8lcMd1dR4o',$,$,$,#70,(#40));\n";
  std::string onHoles = part + slab, beside = part + slab;
  for (const auto& h : holes)
    onHoles += opening(h[0], h[1]);
  beside += opening(7.25, 3.0);
  const std::string uncutPath = proxyFile(part), onHolesPath = proxyFile(onHoles), besidePath = proxyFile(beside);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const Outcome uncut = importAndCheck(uncutPath, modeler);
    ASSERT_EQ(uncut.unmatched, 0u);
    expectNothingSkipped(onHolesPath, modeler);
    const Outcome cut = importAndCheck(onHolesPath, modeler);
    EXPECT_EQ(cut.unmatched, 0u);
    EXPECT_EQ(cut.shells.triangles, uncut.shells.triangles);
    EXPECT_NEAR(cut.shells.volume, uncut.shells.volume, 1e-12);
    // A new hole takes away its polygon's prism, within the circle by less than 2 %.
    const Outcome holed = importAndCheck(besidePath, modeler);
    EXPECT_EQ(holed.unmatched, 0u);
    const double hole = uncut.shells.volume - holed.shells.volume, exact = kPi * radius * radius * thick;
    EXPECT_GT(hole, 0.98 * exact);
    EXPECT_LT(hole, exact);
  }
  for (const std::string& path : {uncutPath, onHolesPath, besidePath})
    std::filesystem::remove(path);
}

// The Revit slab itself (IfcOpenShell's public test file 732--slab--segfault.ifc): its part #14
// has 31 round holes that openings of the slab stand on. IfcOpenShell draws the part in 5,460
// triangles, closed.
TEST_F(Watertight, ARevitSlabsPartWithOpeningsOnItsRoundHolesComesOutClosed)
{
  HFN_SKIP_WITHOUT_CORPUS();
  const std::string path = (hfn_test::corpusFolder() / "ifc/real3/revit19_slab_openings.ifc").string();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    HxSkIfcImportParams params = paramsFor(modeler);
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    const ifcimport::IfcImportReport r =
        ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
    const auto part = r.entities.find(14);
    ASSERT_NE(part, r.entities.end());
    Triangles mesh;
    std::map<std::array<double, 3>, std::size_t> index;
    for (const HxSkGeometryDataId& geometry : part->second.openObject()->getGeometryDataList())
      if (const auto shell = geometry.openAsShell(); !shell.isNull()) {
        const auto v = shell->getVertices();
        const auto f = shell->getFaces();
        for (std::size_t i = 0; i + 3 < f.size(); i += 4) {
          std::array<std::size_t, 3> t;
          for (int k = 0; k < 3; ++k) {
            const HxGePoint3d& p = v[f[i + 1 + k]];
            t[k] = index.emplace(std::array<double, 3>{p.x, p.y, p.z}, index.size()).first->second;
          }
          mesh.corners.push_back(t);
        }
      }
    EXPECT_EQ(unmatchedSides(mesh), 0u);
    EXPECT_GT(mesh.corners.size(), 5460u / 2);
    EXPECT_LT(mesh.corners.size(), 5460u * 3 / 2);
  }
}

// A wall cut through by a round hole and notched flush with its top (as a SEMA wall is): the
// solid kernel cuts it exactly, and its mesher leaves slivers along the flush faces.
namespace {

// A cube's faces, from cubeShell, with the bounds of the faces named turned over (their
// orientation flag false), as some exporters write the faces of surface models.
std::string cubeTurning(int n, const std::vector<int>& turned)
{
  std::string shell = cubeShell(n, 0.0, 1.0);
  for (const int f : turned) {
    const std::string bound =
        "#" + std::to_string(n + 11 + 3 * f) + "=IFCFACEOUTERBOUND(#" + std::to_string(n + 10 + 3 * f) + ",.T.)";
    const std::size_t at = shell.find(bound);
    EXPECT_NE(at, std::string::npos) << bound;
    if (at != std::string::npos)
      shell.replace(at + bound.size() - 3, 1, "F");
  }
  return shell;
}

// A frame as a connected face set #900: a unit box with a square hole through it along z,
// its top and bottom holed, every other face turned into the solid.
std::string frameTurning()
{
  FaceWriter w{1000, {}, {}};
  w.face(square(0, 0, 1, 1, 1, true), {square(0.25, 0.25, 0.75, 0.75, 1, false)});
  w.face(square(0, 0, 1, 1, 0, false), {square(0.25, 0.25, 0.75, 0.75, 0, true)});
  w.walls(0, 0, 1, 1, 0, 1, false);
  w.walls(0.25, 0.25, 0.75, 0.75, 0, 1, true);
  std::string records = w.records, faces;
  std::size_t from = 0;
  for (int i = 0;; ++i) {
    const std::size_t at = records.find("=IFCFACEOUTERBOUND(", from);
    if (at == std::string::npos)
      break;
    const std::size_t flag = records.find(",.T.)", at);
    if (i % 2)
      records.replace(flag + 2, 1, "F");
    from = flag;
  }
  for (const int f : w.faces)
    faces += (faces.empty() ? "#" : ",#") + std::to_string(f);
  return records + "#900=IFCCONNECTEDFACESET((" + faces + "));\n";
}

// A faceted B-rep #50 of one closed shell #300: a unit cube and, inside it, a cube 0.5 across,
// its faces turned into the outer one (a cavity, as a Tekla anchor's void is) or out of it (a
// solid inside the solid, as the shorter of a Tekla bolt's two cylinders is), and the whole
// shell turned over, as the flags say.
std::string cubeInCube(bool innerTurnedIn, bool shellTurnedOver)
{
  const auto turned = [](std::string shell, bool over) {
    for (std::size_t at = shell.find(",.T.)"); over && at != std::string::npos; at = shell.find(",.T.)", at))
      shell.replace(at + 2, 1, "F");
    return shell.substr(0, shell.find("=IFCCLOSEDSHELL(") - 4);
  };
  std::string faces;
  for (int f = 0; f < 6; ++f)
    faces += ",#" + std::to_string(112 + 3 * f) + ",#" + std::to_string(212 + 3 * f);
  return turned(cubeShell(100, 0.0, 1.0), shellTurnedOver) +
         turned(cubeShell(200, 0.25, 0.75), innerTurnedIn != shellTurnedOver) + "#300=IFCCLOSEDSHELL((" +
         faces.substr(1) + "));\n#50=IFCFACETEDBREP(#300);\n";
}

// The same as a tessellated face set #50, a triangulated one or a polygonal one as `kind`
// says, with the flag `closed` (".T.", ".F." or "$"): a unit cube, a cube 0.5 across inside
// it where asked, turned into the outer one or out of it, and the whole turned over.
std::string cubeInCubeFaceSet(const std::string& kind, const std::string& closed, bool inner, bool innerTurnedIn,
                              bool shellTurnedOver)
{
  // The cube's faces by its corners (1 to 8, x first), turned out of it.
  static const int faces[6][4] = {{1, 4, 3, 2}, {5, 6, 7, 8}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 4, 8, 7}, {4, 1, 5, 8}};
  std::string points, loops;
  for (int cube = 0; cube < (inner ? 2 : 1); ++cube) {
    const double low = cube ? 0.25 : 0.0, high = cube ? 0.75 : 1.0;
    for (int corner = 0; corner < 8; ++corner)
      points += std::string(points.empty() ? "(" : ",(") + std::to_string((corner + 1) % 4 / 2 ? high : low) + "," +
                std::to_string(corner % 4 / 2 ? high : low) + "," + std::to_string(corner / 4 ? high : low) + ")";
    const bool over = cube ? innerTurnedIn != shellTurnedOver : shellTurnedOver;
    for (const auto& face : faces) {
      int loop[4];
      for (int k = 0; k < 4; ++k)
        loop[k] = 8 * cube + face[over ? 3 - k : k];
      if (kind == "triangulated")
        for (const int t : {1, 2})
          loops +=
              "(" + std::to_string(loop[0]) + "," + std::to_string(loop[t]) + "," + std::to_string(loop[t + 1]) + "),";
      else
        loops += "IFCINDEXEDPOLYGONALFACE((" + std::to_string(loop[0]) + "," + std::to_string(loop[1]) + "," +
                 std::to_string(loop[2]) + "," + std::to_string(loop[3]) + ")),";
    }
  }
  loops.pop_back();
  const std::string coordinates = "#51=IFCCARTESIANPOINTLIST3D((" + points + "));\n";
  if (kind == "triangulated")
    return coordinates + "#50=IFCTRIANGULATEDFACESET(#51,$," + closed + ",(" + loops + "),$);\n";
  // The polygonal faces are records of their own, #60 on.
  std::string records = coordinates, list;
  int id = 60;
  for (std::size_t at = 0; (at = loops.find("IFCINDEXEDPOLYGONALFACE", at)) != std::string::npos; ++id) {
    const std::size_t end = loops.find("))", at) + 2;
    records += "#" + std::to_string(id) + "=" + loops.substr(at, end - at) + ";\n";
    list += (list.empty() ? "#" : ",#") + std::to_string(id);
    at = end;
  }
  return records + "#50=IFCPOLYGONALFACESET(#51," + closed + ",(" + list + "),$);\n";
}

} // namespace

// Some exporters turn the faces of a closed face set either way (Revit's surface models) or
// write a closed shell, or a closed tessellated face set, inside out: each closed shell is
// turned out of its solid as a whole, in both kernels, whatever the flags of its faces say; a piece of the shell inside
// another keeps the way it is written against that one: a cavity faces into it, a solid inside the solid out of it.
TEST_F(Watertight, ClosedShellsWhoseFacesAreTurnedEitherWayFaceOut)
{
  const struct
  {
    const char* name;
    std::string records;
    double volume;
  } cases[] = {
      {"a surface model's cube with three faces turned in",
       cubeTurning(100, {0, 3, 4}) + "#50=IFCFACEBASEDSURFACEMODEL((#130));\n", 1.0},
      {"a surface model's frame, its holed faces among those turned in",
       frameTurning() + "#50=IFCFACEBASEDSURFACEMODEL((#900));\n", 1.0 - 0.25},
      {"a shell-based surface model's cube with one face turned in",
       cubeTurning(100, {5}) + "#50=IFCSHELLBASEDSURFACEMODEL((#130));\n", 1.0},
      {"a faceted B-rep inside out", cubeTurning(100, {0, 1, 2, 3, 4, 5}) + "#50=IFCFACETEDBREP(#130);\n", 1.0},
      {"a cube with a cavity", cubeInCube(true, false), 1.0 - 0.125},
      {"a cube with a cavity, inside out", cubeInCube(true, true), 1.0 - 0.125},
      {"a cube inside a cube", cubeInCube(false, false), 1.0 + 0.125},
      {"a cube inside a cube, inside out", cubeInCube(false, true), 1.0 + 0.125},
      // Tessellated face sets are closed shells too, where their faces close, whatever their
      // flag says.
      {"a triangulated face set", cubeInCubeFaceSet("triangulated", ".T.", false, false, false), 1.0},
      {"a triangulated face set inside out", cubeInCubeFaceSet("triangulated", ".T.", false, false, true), 1.0},
      {"a triangulated face set inside out, its closure unknown",
       cubeInCubeFaceSet("triangulated", "$", false, false, true), 1.0},
      {"a triangulated face set with a cavity, inside out", cubeInCubeFaceSet("triangulated", ".T.", true, true, true),
       1.0 - 0.125},
      {"a triangulated face set with a cube inside it, inside out",
       cubeInCubeFaceSet("triangulated", ".T.", true, false, true), 1.0 + 0.125},
      {"a polygonal face set inside out", cubeInCubeFaceSet("polygonal", ".T.", false, false, true), 1.0},
      {"a polygonal face set inside out, said to be open", cubeInCubeFaceSet("polygonal", ".F.", false, false, true),
       1.0},
      {"a polygonal face set with a cavity", cubeInCubeFaceSet("polygonal", ".T.", true, true, false), 1.0 - 0.125},
      {"a polygonal face set with a cube inside it, inside out",
       cubeInCubeFaceSet("polygonal", ".T.", true, false, true), 1.0 + 0.125},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(c.records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      expectNothingSkipped(path, modeler);
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.volume, c.volume, 1e-9) << "a negative volume faces inwards";
      EXPECT_EQ(o.unmatched, 0u);
    }
    std::filesystem::remove(path);
  }
}

// A void of a B-rep that cannot be made is left out alone, and named: the solid is drawn with
// its other void.
TEST_F(Watertight, AVoidThatCannotBeMadeIsLeftOutOfItsBrepAlone)
{
  const struct
  {
    const char* name;
    std::string records, voidShell, reason;
  } voids[] = {
      {"a void the file lacks", "", "#99999", "#99999, a void it names, is not in the file or could not be read"},
      {"a void that is a direction", "", "#12", "its void #12 is an IFCDIRECTION, not a closed shell"},
      {"a void without faces", "#330=IFCCLOSEDSHELL(());\n", "#330", "its void #330 has no faces"},
  };
  for (const auto& c : voids) {
    SCOPED_TRACE(c.name);
    const std::string path = proxyFile(cubeShell(100, 0.0, 1.0) + cubeShell(200, 0.25, 0.75) + c.records +
                                       "#50=IFCFACETEDBREPWITHVOIDS(#130,(#230," + c.voidShell + "));\n");
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const ifcimport::IfcImportReport r = report(path, paramsFor(modeler));
      ASSERT_EQ(r.skipped.size(), 1u);
      EXPECT_EQ(r.skipped.front().label, 50u);
      EXPECT_NE(r.skipped.front().reason.find(c.reason + ": the solid is drawn without it"), std::string::npos)
          << r.skipped.front().reason;
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_NEAR(o.shells.volume, 1.0 - 0.125, 1e-9);
      EXPECT_EQ(o.unmatched, 0u);
    }
    std::filesystem::remove(path);
  }
}

TEST_F(Watertight, ExactCutsByRoundCuttersComeOutClosed)
{
  const std::string records =
      boxSolid(1000, {0, 0, 0, 4, 0.3, 3}) + boxSolid(1010, {2.5, -0.1, 2.5, 3.0, 0.4, 3.0}) +
      "#1020=IFCEXTRUDEDAREASOLID(#1021,#1022,#12,0.5);\n#1021=IFCCIRCLEPROFILEDEF(.AREA.,$,#13,0.4);\n"
      "#1022=IFCAXIS2PLACEMENT3D(#1023,#1024,#1025);\n#1023=IFCCARTESIANPOINT((1.5,-0.1,1.5));\n"
      "#1024=IFCDIRECTION((0.,1.,0.));\n#1025=IFCDIRECTION((1.,0.,0.));\n"
      "#1030=IFCBOOLEANRESULT(.DIFFERENCE.,#1000,#1010);\n#50=IFCBOOLEANRESULT(.DIFFERENCE.,#1030,#1020);\n";
  const double hole = kPi * 0.4 * 0.4 * 0.3, volume = 4 * 0.3 * 3 - 0.5 * 0.3 * 0.5 - hole;
  const std::string path = proxyFile(records);
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const Outcome o = importAndCheck(path, modeler);
    // The hole is a polygon within the circle: a little less is taken away.
    EXPECT_GT(o.shells.volume, volume);
    EXPECT_LT(o.shells.volume, volume + 0.02 * hole);
    EXPECT_EQ(o.unmatched, 0u);
  }
  std::filesystem::remove(path);
}

// A file whose precision is coarser than its thinnest parts (1 mm, sheets 0.8 mm thick): the
// welds and the profile's cleaning keep to the parts' own size and close no side of them.
TEST_F(Watertight, ACoarsePrecisionClosesNoSideOfAThinSheet)
{
  const std::string records = "#1000=IFCEXTRUDEDAREASOLID(#1001,#10,#12,0.3);\n"
                              "#1001=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.2,0.0008);\n" +
                              boxSolid(1010, {-0.05, -0.01, 0.1, 0.05, 0.01, 0.2}) +
                              "#50=IFCBOOLEANRESULT(.DIFFERENCE.,#1000,#1010);\n";
  const std::string path = proxyFile(records);
  std::string text;
  {
    std::ifstream in(path);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string declared = "'Model',3,1.0E-5,";
  ASSERT_NE(text.find(declared), std::string::npos);
  text.replace(text.find(declared), declared.size(), "'Model',3,1.0E-3,");
  std::ofstream(path) << text;
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    expectNothingSkipped(path, modeler);
    const Outcome o = importAndCheck(path, modeler);
    EXPECT_NEAR(o.shells.volume, 0.2 * 0.0008 * 0.3 - 0.1 * 0.0008 * 0.1, 1e-12);
    EXPECT_EQ(o.unmatched, 0u);
  }
  std::filesystem::remove(path);
}

namespace {

// A faceted B-rep #50 of a prism 1 high over the outline (counter-clockwise seen from above):
// its side faces, then its two end faces, each of the square 4 across less `hole`, whose
// face bounds cross the square's.
std::string prismWithEndHoles(const std::vector<std::array<double, 2>>& outline, const std::array<double, 4>& hole,
                              FaceWriter& w)
{
  const auto [x0, y0, x1, y1] = hole;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const auto a = outline[i], b = outline[(i + 1) % outline.size()];
    w.face({{a[0], a[1], 0}, {b[0], b[1], 0}, {b[0], b[1], 1}, {a[0], a[1], 1}}, {});
  }
  w.face(square(0, 0, 4, 4, 0, false), {square(x0, y0, x1, y1, 0, true)});
  w.face(square(0, 0, 4, 4, 1, true), {square(x0, y0, x1, y1, 1, false)});
  std::string faces;
  for (const int f : w.faces)
    faces += (faces.empty() ? "#" : ",#") + std::to_string(f);
  return w.records + "#900=IFCCLOSEDSHELL((" + faces + "));\n#50=IFCFACETEDBREP(#900);\n";
}

} // namespace

// End faces whose holes cross their outline, which IFC forbids: each is filled as its outline
// less its hole, and its neighbours take the corners made where the bounds cross, in both
// kernels, and the product says so once, naming the first such face. A notch written as a
// hole reaching out of the end faces, its side faces as the notch leaves them, closes. A slot
// across the prism written as the Allplan stairs write theirs, its side faces and the prism's
// whole, leaves open only the prism's sides across the slot and the slot's beyond the prism,
// at both ends: 16 sides (24 where the prism's sides kept no corners of the cut, more where
// even-odd filled the slot's ends beyond the prism).
TEST_F(Watertight, EndFacesWhoseHolesCrossTheirOutlineAreFilledAsTheOutlineLessTheHoles)
{
  const struct
  {
    const char* name;
    std::vector<std::array<double, 2>> outline; // of the side faces
    std::array<double, 4> hole;
    std::vector<std::array<double, 4>> slots; // boxes whose side faces face into them
    double volume;
    std::size_t unmatched;
  } cases[] = {
      {"a notch", {{0, 0}, {4, 0}, {4, 1}, {3, 1}, {3, 3}, {4, 3}, {4, 4}, {0, 4}}, {3, 1, 5, 3}, {}, 14, 0},
      {"a slot across", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {1, -1, 2, 5}, {{1, -1, 2, 5}}, 0, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaceWriter w{1000, {}, {}};
    for (const auto& [x0, y0, x1, y1] : c.slots)
      w.walls(x0, y0, x1, y1, 0, 1, true);
    const std::string records = prismWithEndHoles(c.outline, c.hole, w);
    const std::uint64_t firstEnd = std::uint64_t(w.faces[w.faces.size() - 2]);
    const std::string path = proxyFile(records);
    for (const std::uint8_t modeler : availableModelers()) {
      SCOPED_TRACE(int(modeler));
      const auto drawn = report(path, paramsFor(modeler)).drawnAnotherWay;
      ASSERT_EQ(drawn.size(), 1u);
      EXPECT_EQ(drawn[0].label, 40u) << "the product";
      EXPECT_NE(drawn[0].reason.find("bounds of its face #" + std::to_string(firstEnd) + " cross"), std::string::npos)
          << drawn[0].reason;
      const Outcome o = importAndCheck(path, modeler);
      EXPECT_EQ(o.unmatched, c.unmatched);
      if (c.unmatched == 0) {
        EXPECT_NEAR(o.shells.volume, c.volume, 1e-9);
      }
    }
    std::filesystem::remove(path);
  }
}

// The Allplan stairs themselves (bimserver's Allplan-Smiley-West.ifc): a stringer of each is a
// shell of that kind. Each stair names its face once, and no product is left more open than
// the stairs were before crossings were cut (56 open sides; 80 where even-odd filled the
// slots' ends beyond the stringers).
TEST_F(Watertight, TheAllplanStairsFacesAcrossTheirHolesAreNamedAndLeaveNoMoreOpenSides)
{
  HFN_SKIP_WITHOUT_CORPUS();
  const std::string path = (hfn_test::corpusFolder() / "ifc/real2/bimserver2_Allplan-Smiley-West.ifc").string();
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    HxSkIfcImportParams params = paramsFor(modeler);
    const HxSkDatabaseId db = hxSkGetFactory().createDatabase();
    const ifcimport::IfcImportReport r =
        ifcimport::IfcImporter(params).run(path, *db.openObject(HxSk::kForWrite), nullptr);
    std::size_t named = 0;
    for (const ifcimport::SkippedItem& s : r.drawnAnotherWay) {
      named += s.reason.find("bounds of its face #") != std::string::npos;
      EXPECT_EQ(r.entities.count(s.label), 1u) << "#" << s.label << " is no product drawn";
    }
    EXPECT_EQ(named, 15u) << "one for each stair";
    std::size_t mostOpen = 0;
    for (const auto& [label, entity] : r.entities)
      mostOpen = std::max(mostOpen, ifcimport::measureShells(*entity.openObject(), 1e-5 / r.lengthUnit).unmatchedEdges);
    EXPECT_LE(mostOpen, 56u);
  }
}
