// The corpus test's known differences: where IfcOpenShell's reading is not the file's, as its
// records show, and this import's own faults, expected to fail until they are mended.
#include "CorpusDifferences.h"

#include <algorithm>
#include <iterator>

namespace corpus_test {
namespace {

// Names are matched exactly, case included, against the file name without its folder. An entry
// with a misspelt name would match no file: its difference would fail as unlisted, and nothing
// would point at the entry itself.
constexpr const char* kWallElemented = "IFC4--Building_element_elemented_case--Wall_elemented_case.ifc";
constexpr const char* kAirTerminal = "IFC4--Building_service_element--Air_terminal_element.ifc";
constexpr const char* kTekla17 = "tekla17_slabs.ifc";

// One text for the four entries of products 130 to 146. The test prints it when a listed
// difference no longer shows.
constexpr const char* kUnevenlyMapped =
    "its mapped items' operators scale unevenly (IfcCartesianTransformationOperator3DnonUniform #206 with scales 0.25, "
    "1, 1; #258 1.265, 1, 1; #371 and #396 0.25, 2.5, 1); IfcOpenShell scales them evenly";
// Shared by nine slabs, but the checks differ from slab to slab: 408 lists no Box and 762 no
// Triangles. Each bit listed must show, so a bit added to make them uniform would fail the test.
constexpr const char* kTeklaCutter =
    "the cutter of the slab's CSG difference is an extrusion of a line, an arc of radius 6006.7 trimmed from 0 to "
    "0.612 rad and a polyline, which reaches 544 mm into the slab's end (#346 of #339 and the same for each slab); "
    "IfcOpenShell cannot make its profile ('No other operands remaining, using first operand') and leaves the slab "
    "uncut: its volume is the whole slab's";

constexpr const char* kSurfaceCurve = "bim_surfcurve_171.ifc";
// The heights are the storey's 3.2 m plus the profile's range: 3.2 - 0.33 = 2.87 and 3.2 + 0.10 =
// 3.30 along x, against 3.2 + 0.55 = 3.75 along y.
constexpr const char* kProfileXAlongNormal =
    "the eaves' three surface curve swept solids (#2659, #2661, #2663) lay the profiles' x axis (-0.33 to 0.10 m) "
    "along the normal of the plane #2657 their directrix #2656 lies on, as the entity defines it: 2.87 to 3.30 m at "
    "the storey's 3.2 m; IfcOpenShell lays the profiles' y axis (0 to 0.55 m) along it, 3.2 to 3.75 m";
// Product 29 of this file stands in both lists, with Box among the records' differences and Closed
// among the faults. The bits do not overlap, so neither entry hides the other.
constexpr const char* kTekla18Wall = "tekla18_wall_796.ifc";
constexpr const char* kTekla20Beam = "tekla20_beam_1015.ifc";
// The filled outline is about 6.2 times the steel's area (183,100 / 29,717), and the volumes of an
// extrusion differ by the same factor.
constexpr const char* kDeltabeamHollow =
    "the Deltabeam's profile #235552 is one loop that runs round the beam's hollow too (its signed area 29,717 mm2 of "
    "steel; the hollow's winding is 0); IfcOpenShell fills the hollow (183,100 mm2, the loop's outline)";
constexpr const char* kTekla20Rebar = "tekla20_rebar_330.ifc";
// With 8 sides a chord lies 6 * (1 - cos(pi/8)) = 0.46 mm inside the circle; with 7 it would be
// 0.59 mm, over the deviation. The octagon holds only 90 % of the circle's area, yet Volume is not
// listed: compare() also allows the surface's area times the deviation, about 18 mm2 of
// cross-section against the 11 mm2 lost.
constexpr const char* kRebarCircle =
    "the bar's swept disk #1530 has a radius of 6 mm: held to the 0.5 mm deviation its circle has 8 sides, the volume "
    "within the test's bound; IfcOpenShell cuts it into many more";

// Differences where the file's records side with this import.
const Difference kRecordsDecide[] = {
    {kWallElemented, 130, Box, Kernels::Both, kUnevenlyMapped},
    {kWallElemented, 133, Box, Kernels::Both, kUnevenlyMapped},
    {kWallElemented, 145, Box | Volume, Kernels::Both, kUnevenlyMapped},
    {kWallElemented, 146, Box, Kernels::Both, kUnevenlyMapped},
    {kAirTerminal, 381, Box | Volume | Triangles, Kernels::Mesh,
     "the duct segment's swept disk runs 0.15 to 0.71 m along its records; IfcOpenShell's box is 6 to 28 m"},
    {kAirTerminal, 381, Box | Volume, Kernels::Solid,
     "the duct segment's swept disk runs 0.15 to 0.71 m along its records; IfcOpenShell's box is 6 to 28 m"},
    {kAirTerminal, 331, Extra, Kernels::Both,
     "its body #283 tapers the 24 x 24 in hollow rectangle #275 to half its size (#282) over 4 in; IfcOpenShell "
     "draws nothing of it and says nothing"},
    {"IFC4--Building_element_standard_case--Element_standard_case.ifc", 777, Extra, Kernels::Both,
     "the door's body #811 is ten extrusions in the model's context; IfcOpenShell drops the door for one attribute "
     "fewer than the final IFC4 writes ('Expected 13 attribute values, found 12')"},
    {"IFC4--Placements_and_GIS_referencing--Geographic_referencing.ifc", 149, Extra, Kernels::Both,
     "its body #5038 is a cone #5001 and a cylinder #6001 as CSG solids in the model's context; IfcOpenShell draws "
     "nothing of them and says nothing"},
    {"IFC4X1--Alignment--Linear_Placement.ifc", 201, Extra, Kernels::Both,
     "the traffic sign's face set #193 is written with each triangle three times, all turned inward (and Closed .F.): "
     "once each, its triangles close and are turned out; IfcOpenShell fails on it ('Unexpected topology')"},
    {"IFC4--Building_element_standard_case--Beam_revolved_solid.ifc", 70, Triangles, Kernels::Solid,
     "the beam revolved 1.522 rad (#85): Open CASCADE's mesher at 0.5 mm holds the volume and the area to 0.2 % of "
     "the reference's with 892 triangles where IfcOpenShell's makes 11,434"},
    {"ac21_testwall.ifc", 2022, Volume, Kernels::Both,
     "the door's opening #2417 (a faceted B-rep filled by the door #5262) passes through the curved wall; "
     "IfcOpenShell's boolean yields a non-manifold result and leaves it uncut (5.95 m3 without it, 4.99 m3 with it)"},
    {"ac24_wall_windows.ifc", 762, Volume, Kernels::Both,
     "the wall #215 aggregates its parts (#352) and its windows' openings #941, #1032 and #1120 void it (#946, "
     "#1035, #1123): they cut its parts too; IfcOpenShell cuts the whole's own body alone"},
    {"ac24_wall_windows.ifc", 349, Extra, Kernels::Both,
     "its body #323 is a CSG difference #322 of an extrusion and a B-rep; IfcOpenShell's boolean reports a "
     "self-intersection and leaves the part out"},
    {"Vogel_Gesamt.ifc", 10983, Box | Volume | Triangles, Kernels::Both,
     "the wall's B-rep #10981 is a strip under a 35-sided arch whose corners all lie on the circle #12443 (radius 1) "
     "of its opening #12464, as deep as the wall: the opening takes the whole arch and leaves the strip up to 6.60 m; "
     "IfcOpenShell's coarser circle leaves slivers of the arch up to 7.40 m"},
    {kTekla17, 339, Box | Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 408, Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 449, Box | Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 478, Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 658, Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 685, Box | Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 762, Box | Volume, Kernels::Both, kTeklaCutter},
    {kTekla17, 793, Box | Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kTekla17, 824, Box | Volume | Triangles, Kernels::Both, kTeklaCutter},
    {kSurfaceCurve, 2591, Box, Kernels::Both, kProfileXAlongNormal},
    {kSurfaceCurve, 2837, Box | Volume, Kernels::Both,
     "the parapet's profiles run -0.1 to 0.9 m along x (#2851, #2884, #2900), its height above the roof at 5.5 m: "
     "x lies along the normal of the plane #2916 the directrix #2915 lies on, so the parapet stands 5.4 to 6.4 m; "
     "IfcOpenShell lays it flat at 5.17 to 5.58 m, inside out"},
    {kSurfaceCurve, 2671, Extra, Kernels::Both,
     "the ground beam's body #2829 sweeps the profile #2811 (x -0.15 to 0: its depth) along the directrix #2826 on "
     "the plane #2827, under the walls at -0.15 to 0 m; IfcOpenShell draws nothing of it and says nothing"},
    {"dds13_cablecarrier_435.ifc", 3670, Extra, Kernels::Both,
     "the cable tray's body #16687 is five polygonal swept disks (#30396 to #30400: radius 10 mm, bends filleted "
     "at 10 mm); IfcOpenShell draws nothing of the file and says nothing"},
    {kTekla18Wall, 29, Box, Kernels::Both,
     "the last operand of the wall's difference #33 is the half space #1867 (plane #1869 at x = 8834.08 mm of the "
     "wall's 8850.08, AgreementFlag .F.: the material lies the way the normal points), which cuts the wall's end back "
     "16 mm to 56.426 m; IfcOpenShell leaves the end uncut at 56.410 m (its volume, 5.86 m3, is 1.2 m3 over the "
     "records')"},
    {kTekla20Beam, 253382, Box | Volume | Triangles, Kernels::Both,
     "the Deltabeam is #253724's twin, cut by the same half space (#253377: plane at x = 45 mm, AgreementFlag .T.) "
     "to 4,267.5 mm of its 5,136 mm extrusion #253315, its profile #235552 the same loop round the hollow (29,717 mm2 "
     "of steel); IfcOpenShell leaves it the 36 triangles of the uncut extrusion of the loop's outline, hollow filled"},
    {kTekla20Beam, 253724, Volume, Kernels::Both, kDeltabeamHollow},
    {kTekla20Rebar, 1524, Triangles, Kernels::Both, kRebarCircle},
    {kTekla20Rebar, 1609, Triangles, Kernels::Both, kRebarCircle},
    {kTekla20Rebar, 2440, Triangles, Kernels::Both, kRebarCircle},
};

// EXPECTED FAILURES: faults of this import. Each comes off the list as its mend is merged; until
// then the test holds that it still shows, so that a mend that moves one says so.
const std::vector<Difference> kFaultsOfThisImport = {
    {kTekla18Wall, 29, Closed, Kernels::Both,
     "the wall's difference #33 (12 extrusions, 15 faceted B-reps and a half space taken from it) leaves 3 sides "
     "unmatched, a sliver of its face at y = 26.485 m by its end at x = 65.26 m (4.624 m3 against 4.618 m3 sampled "
     "from the records)"},
};

// Files that neither this import nor IfcOpenShell reads, and so have no reference.
const struct
{
  const char* file;
  // Must not be null: whyUnread() hands it out as the sign that the file is listed.
  const char* why;
} kUnread[] = {
    {"sk15_kit_road_4x3rc2.ifc",
     "its schema is IFC4X3_RC2, a draft of IFC4X3 whose entities (IfcRoad, IfcPavement, IfcKerb ...) no schema "
     "read here knows; IfcOpenShell 0.8.1 does not open it either"},
};

// Looks at file and kernel alone. Product and check are left to the caller, because
// listedDifferences() needs the entries of every product.
bool applies(const Difference& d, const std::string& file, Kernel kernel)
{
  // Kernels and Kernel are separate enums, so once Both is ruled out each side is reduced to "is
  // it the mesh kernel". A Solid entry asked for the solid kernel gives false == false, a match; a
  // Mesh entry asked for it gives true == false, none. A further value added to Kernels would be
  // taken for Solid here.
  const bool kernelMatches = d.kernels == Kernels::Both || (d.kernels == Kernels::Mesh) == (kernel == Kernel::Mesh);
  return file == d.file && kernelMatches;
}

// Both lookups walk the lists through here, so an entry that can excuse a difference is also one
// that is held to show. Entries are passed by reference, which listedDifference() relies on to
// keep their address.
template <typename Visit>
void forEachListed(Visit&& visit)
{
  for (const Difference& d : kRecordsDecide)
    visit(d);
  // A vector, unlike the array above, can be left empty once the last fault is mended.
  for (const Difference& d : kFaultsOfThisImport)
    visit(d);
}

} // namespace

// Differences::found() notes the check as shown when this returns an entry and fails the test when
// it returns null.
const Difference* listedDifference(const std::string& file, std::uint64_t product, Check check, Kernel kernel)
{
  const Difference* listed = nullptr;
  // The walk cannot be stopped early, so the test on `listed` keeps the first match, and the
  // records' entries come before the faults.
  forEachListed([&](const Difference& d) {
    // Box | Volume is 4 | 8 = 12: asked for Volume, 12 & 8 is not zero and the entry matches;
    // asked for Triangles, 12 & 16 is zero and it does not.
    if (!listed && applies(d, file, kernel) && d.product == product && (d.checks & check))
      listed = &d;
  });
  // Points into the static lists, so the caller must not free it and may keep it while the program
  // runs.
  return listed;
}

// expectListedShown() goes through these after the comparison and fails for each listed bit that
// was not found.
std::vector<Difference> listedDifferences(const std::string& file, Kernel kernel)
{
  std::vector<Difference> out;
  forEachListed([&](const Difference& d) {
    // Not narrowed to products that differed: an entry whose product now agrees has to come back
    // too, or it would go unnoticed. One product may come back twice, as 29 does with Box and with
    // Closed.
    if (applies(d, file, kernel))
      out.push_back(d);
  });
  return out;
}

// A result that is not null turns the test round: the file must then have no reference and import
// without products.
const char* whyUnread(const std::string& file)
{
  for (const auto& u : kUnread)
    if (file == u.file)
      return u.why;
  // For a file not listed here the test goes on to require its reference.
  return nullptr;
}

} // namespace corpus_test
