// Sweeps whose directrix turns, up to straight back: in both kernels no point of a swept disk
// lies further from the directrix than its radius (and the deviation), nor of a profile past
// the turns its corners are mitred to; the solid is closed, faces out, has the box of what the
// profile sweeps, and holds that volume once where the path folds back over itself. What the profile sweeps is held as
// the union of simple solids: a cylinder (or a box) along each straight segment, a torus section along each arc, and a
// ball (or an upright cylinder) turned about each corner, measured on a grid.

#include "ImportFixture.h"

#include <algorithm>
#include <functional>

using namespace ifcimport_test;

namespace {

struct P3
{
  double x, y, z;
};

P3 operator-(P3 a, P3 b)
{
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 operator+(P3 a, P3 b)
{
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 operator*(P3 a, double s)
{
  return {a.x * s, a.y * s, a.z * s};
}
double dot(P3 a, P3 b)
{
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
double norm(P3 a)
{
  return std::sqrt(dot(a, a));
}

// A piece of a directrix on the ground plane: a segment, or an arc about a centre between two
// angles (counter-clockwise where the second is the larger).
struct Piece
{
  P3 from, to;
  bool arc = false;
  P3 centre{};
  double radius = 0, start = 0, end = 0;

  P3 at(double t) const
  {
    if (!arc)
      return from + (to - from) * t;
    const double a = start + (end - start) * t;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0};
  }
  P3 tangent(double t) const
  {
    if (!arc)
      return (to - from) * (1 / norm(to - from));
    const double a = start + (end - start) * t, sense = end > start ? 1 : -1;
    return {-std::sin(a) * sense, std::cos(a) * sense, 0};
  }
  // Where along the piece (0 to 1) the point lies square to it, or outside 0 to 1.
  double along(P3 p) const
  {
    if (!arc)
      return dot(p - from, to - from) / dot(to - from, to - from);
    const double a = std::atan2(p.y - centre.y, p.x - centre.x);
    // The angle of the point taken within a turn of the arc's middle.
    const double middle = (start + end) / 2;
    const double unwrapped = middle + std::remainder(a - middle, 2 * kPi);
    return (unwrapped - start) / (end - start);
  }
  // The distance from the piece's axis where the point lies square to it.
  double offAxis(P3 p, double t) const
  {
    if (!arc)
      return norm(p - at(t));
    return std::hypot(std::hypot(p.x - centre.x, p.y - centre.y) - radius, p.z);
  }
  double distance(P3 p) const
  {
    const double t = along(p);
    if (t >= 0 && t <= 1)
      return offAxis(p, t);
    return std::min(norm(p - at(0)), norm(p - at(1)));
  }
};

Piece segment(P3 from, P3 to)
{
  return {from, to};
}

Piece arc(P3 centre, double radius, double start, double end)
{
  Piece p;
  p.arc = true;
  p.centre = centre;
  p.radius = radius;
  p.start = start;
  p.end = end;
  p.from = p.at(0);
  p.to = p.at(1);
  return p;
}

// The profile: a disk of the radius, or (for the profile sweeps) a square of that half side,
// its sides along the ground's normal and across the path.
struct Profile
{
  double radius;
  bool square = false;

  double reach() const { return square ? radius * std::sqrt(2.0) : radius; }
  // Whether the point lies in what the profile sweeps along the piece, square to it there.
  bool sweeps(const Piece& piece, P3 p) const
  {
    const double t = piece.along(p);
    if (!(t >= 0 && t <= 1))
      return false;
    if (!square)
      return piece.offAxis(p, t) <= radius;
    const P3 off = p - piece.at(t);
    return std::fabs(off.z) <= radius && std::hypot(off.x, off.y) <= radius;
  }
  // Whether the point lies in what the profile sweeps turned about the corner.
  bool turnsThrough(P3 corner, P3 p) const
  {
    return square ? std::fabs(p.z - corner.z) <= radius && std::hypot(p.x - corner.x, p.y - corner.y) <= radius
                  : norm(p - corner) <= radius;
  }
  // How far the profile reaches from the path along each axis where the path runs along t.
  P3 extent(P3 t) const
  {
    const auto across = [&](double c) { return radius * std::sqrt(std::max(0.0, 1 - c * c)); };
    if (square)
      return {radius * (std::fabs(t.y)), radius * std::fabs(t.x), radius};
    return {across(t.x), across(t.y), across(t.z)};
  }
};

struct TurnCase
{
  const char* name;
  std::string records; // the body #50
  std::vector<Piece> directrix;
  Profile profile;
};

std::string number(double v)
{
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", v);
  std::string s = text;
  return s.find_first_of(".e") == std::string::npos ? s + "." : s;
}

std::string point(int id, P3 p)
{
  return "#" + std::to_string(id) + "=IFCCARTESIANPOINT((" + number(p.x) + "," + number(p.y) + "," + number(p.z) +
         "));\n";
}

// A disk of the radius swept along the polyline #53 through the points.
std::string diskAlong(const std::vector<P3>& points, double radius)
{
  std::string records = "#50=IFCSWEPTDISKSOLID(#53," + number(radius) + ",$,$,$);\n#53=IFCPOLYLINE((";
  std::string pts;
  for (std::size_t i = 0; i < points.size(); ++i) {
    records += (i ? ",#" : "#") + std::to_string(60 + i);
    pts += point(60 + int(i), points[i]);
  }
  return records + "));\n" + pts;
}

// Two legs of 0.1 m on the ground plane from the origin's left, turning there by the angle
// (degrees) to the left.
std::vector<P3> legsTurning(double degrees)
{
  const double a = degrees * kPi / 180;
  return {{-0.1, 0, 0}, {0, 0, 0}, {0.1 * std::cos(a), 0.1 * std::sin(a), 0}};
}

std::vector<Piece> piecesOf(const std::vector<P3>& points)
{
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i + 1 < points.size(); ++i)
    pieces.push_back(segment(points[i], points[i + 1]));
  return pieces;
}

TurnCase diskTurning(const char* name, double degrees)
{
  return {name, diskAlong(legsTurning(degrees), 0.004), piecesOf(legsTurning(degrees)), {0.004}};
}

// A 8 x 8 mm square swept by a fixed reference up along the two legs.
TurnCase squareTurning(const char* name, double degrees)
{
  std::string records =
      "#50=IFCFIXEDREFERENCESWEPTAREASOLID(#51,$,#53,$,$,#56);\n"
      "#51=IFCRECTANGLEPROFILEDEF(.AREA.,$,#13,0.008,0.008);\n#56=IFCDIRECTION((0.,0.,1.));\n#53=IFCPOLYLINE((";
  const std::vector<P3> points = legsTurning(degrees);
  std::string pts;
  for (std::size_t i = 0; i < points.size(); ++i) {
    records += (i ? ",#" : "#") + std::to_string(60 + i);
    pts += point(60 + int(i), points[i]);
  }
  return {name, records + "));\n" + pts, piecesOf(points), {0.004, true}};
}

// A Tekla rebar: an arc of radius 0.275 m a quarter round to the top, a 0.03 m step straight
// back along the arc's end (a few degrees more than the arc's last chord turns), and the arc
// again from there back down: the bar folds back over itself along the top.
TurnCase foldedBar()
{
  const double r = 0.275, step = 0.03;
  std::string records =
      "#50=IFCSWEPTDISKSOLID(#53,0.004,$,$,$);\n#53=IFCCOMPOSITECURVE((#54,#55,#56),.F.);\n"
      "#54=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#57);\n#55=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#58);\n"
      "#56=IFCCOMPOSITECURVESEGMENT(.CONTINUOUS.,.T.,#59);\n"
      "#57=IFCTRIMMEDCURVE(#70,(IFCPARAMETERVALUE(0.)),(IFCPARAMETERVALUE(1.5707963267948966)),.T.,.PARAMETER.);\n"
      "#70=IFCCIRCLE(#10," +
      number(r) + ");\n#58=IFCPOLYLINE((#60,#61));\n" + point(60, {0, r, 0}) + point(61, {step, r, 0}) +
      "#59=IFCTRIMMEDCURVE(#71,(IFCPARAMETERVALUE(1.5707963267948966)),(IFCPARAMETERVALUE(0.)),.F.,.PARAMETER.);\n"
      "#71=IFCCIRCLE(#72," +
      number(r) + ");\n#72=IFCAXIS2PLACEMENT3D(#73,$,$);\n" + point(73, {step, 0, 0});
  return {"bar folding back along an arc cut into chords",
          records,
          {arc({0, 0, 0}, r, 0, kPi / 2), segment({0, r, 0}, {step, r, 0}), arc({step, 0, 0}, r, kPi / 2, 0)},
          {0.004}};
}

// The deviation the cases are imported at (millimetres), and as many segments a circle as it
// asks: fine enough that the polygons of the profile's circle hold most of its area.
constexpr double kDeviationMm = 0.05;
constexpr unsigned kMostPerCircle = 1024;

struct Measured
{
  P3 low{1e300, 1e300, 1e300}, high{-1e300, -1e300, -1e300};
  double volume;
};

// What the profile sweeps along the pieces and turns through at their corners: its box, and
// its volume on a grid of cells a tenth of the profile's size.
Measured sweptByProfile(const TurnCase& c)
{
  Measured m;
  const auto take = [&](P3 p, P3 reach) {
    m.low = {std::min(m.low.x, p.x - reach.x), std::min(m.low.y, p.y - reach.y), std::min(m.low.z, p.z - reach.z)};
    m.high = {std::max(m.high.x, p.x + reach.x), std::max(m.high.y, p.y + reach.y), std::max(m.high.z, p.z + reach.z)};
  };
  for (const Piece& piece : c.directrix)
    for (int i = 0; i <= 2000; ++i)
      take(piece.at(i / 2000.0), c.profile.extent(piece.tangent(i / 2000.0)));
  const double r = c.profile.radius;
  const P3 ball = c.profile.square ? P3{r, r, r} : P3{r, r, r};
  for (std::size_t i = 0; i + 1 < c.directrix.size(); ++i)
    take(c.directrix[i].to, ball);
  const double cell = r / 10;
  double inside = 0;
  for (double x = m.low.x + cell / 2; x < m.high.x; x += cell)
    for (double y = m.low.y + cell / 2; y < m.high.y; y += cell)
      for (double z = m.low.z + cell / 2; z < m.high.z; z += cell) {
        const P3 p{x, y, z};
        bool in = false;
        for (std::size_t i = 0; i < c.directrix.size() && !in; ++i)
          in = c.profile.sweeps(c.directrix[i], p) ||
               (i + 1 < c.directrix.size() && c.profile.turnsThrough(c.directrix[i].to, p));
        inside += in;
      }
  m.volume = inside * cell * cell * cell;
  return m;
}

// The share of its curve's area that the profile's polygon holds at the deviation.
double polygonShare(const Profile& profile)
{
  if (profile.square)
    return 1.0;
  const double n = std::ceil(kPi / std::acos(1.0 - kDeviationMm * 1e-3 / profile.radius) - 1e-9);
  return n / 2 * std::sin(2 * kPi / n) / kPi;
}

const TurnCase kTurnCases[] = {
    diskTurning("disk straight on", 0),
    diskTurning("disk turning a right angle", 90),
    diskTurning("disk turning 150 degrees", 150),
    diskTurning("disk turning 175 degrees", 175),
    diskTurning("disk turning 179.5 degrees", 179.5),
    diskTurning("disk turning straight back", 180),
    foldedBar(),
    squareTurning("square turning 175 degrees", 175),
};

void PrintTo(const TurnCase& c, std::ostream* out)
{
  *out << c.name;
}

class SweptTurns : public IfcImport, public ::testing::WithParamInterface<TurnCase>
{};

TEST_P(SweptTurns, KeepWithinTheProfilesReachClosedAndCountedOnce)
{
  const TurnCase& c = GetParam();
  const std::string path = proxyFile(c.records);
  const Measured swept = sweptByProfile(c);
  const double deviation = kDeviationMm * 1e-3;
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    HxSkIfcImportParams params = paramsFor(modeler);
    params.setDeviation(kDeviationMm);
    params.setMaxPerCircle(kMostPerCircle);
    for (const auto& s : report(path, params).skipped)
      ADD_FAILURE() << "#" << s.label << " " << s.reason;
    HxSkResult result = eHxSkImportFailed;
    const HxSkDatabaseId db = import(path, params, result);
    ASSERT_FALSE(db.isNull());
    double farthest = 0;
    forEachShellTriangle(db, [&](const HxGePoint3d& a, const HxGePoint3d& b, const HxGePoint3d& d) {
      for (const HxGePoint3d& q : {a, b, d}) {
        double nearest = 1e300;
        for (const Piece& piece : c.directrix)
          nearest = std::min(nearest, piece.distance({q.x, q.y, q.z}));
        farthest = std::max(farthest, nearest);
      }
    });
    EXPECT_LE(farthest, c.profile.reach() + deviation + 1e-9);
    EXPECT_EQ(openSides(db), 0u);
    const Shells s = shells(db);
    EXPECT_GT(s.volume, 0.0) << "faces outwards";
    // The grid's cells count the curved surface's within about a cell's share of the volume.
    EXPECT_LE(s.volume, swept.volume * 1.02) << "counted once";
    EXPECT_GE(s.volume, swept.volume * polygonShare(c.profile) * 0.98);
    for (const auto& [got, want] : {std::pair{s.low, swept.low}, std::pair{s.high, swept.high}}) {
      EXPECT_NEAR(got.x, want.x, 1e-3);
      EXPECT_NEAR(got.y, want.y, 1e-3);
      EXPECT_NEAR(got.z, want.z, 1e-3);
    }
  }
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Import, SweptTurns, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) {
                           std::string name;
                           for (const char* p = info.param.name; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// Joining the pieces of each sharp turn costs about a millisecond: a zigzag of 8,000 turns took
// four seconds. Past a few hundred turns the pieces are kept side by side, each closed.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kZigzagCpuSeconds = 15;
#else
constexpr double kZigzagCpuSeconds = 2;
#endif

TEST_F(IfcImport, AZigzagOfThousandsOfSharpTurnsIsSweptInGoodTime)
{
  std::vector<P3> points;
  for (int i = 0; i < 8000; ++i)
    points.push_back({i * 0.01, (i % 2) * 0.01, 0});
  const std::string path = proxyFile(diskAlong(points, 0.004));
  for (const std::uint8_t modeler : availableModelers()) {
    SCOPED_TRACE(int(modeler));
    const TimedReport timed = timedReport(path, modeler);
    EXPECT_TRUE(timed.report.skipped.empty());
    EXPECT_LT(timed.cpuSeconds, kZigzagCpuSeconds);
    EXPECT_EQ(openSides(importWith(path, modeler)), 0u);
  }
  std::filesystem::remove(path);
}

} // namespace
