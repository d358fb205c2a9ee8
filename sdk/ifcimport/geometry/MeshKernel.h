#pragma once

#include "geometry/AdvancedFaces.h"
#include "geometry/BooleanTree.h"
#include "geometry/BoundedCache.h"
#include "geometry/DirectrixSweep.h"
#include "geometry/GeometryKernel.h"
#include "geometry/MeshBoolean.h"
#include "geometry/NestingGuard.h"
#include "geometry/Profiles.h"
#include "geometry/Triangulator.h"
#include "geometry/WorkBudget.h"

#include <exception>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace ifcimport {

// The mesh kernel: representation items to triangles and polylines, in the coordinates of
// their representation. Booleans, clipping and openings are done on meshes.
class MeshKernel : public GeometryKernel
{
public:
  MeshKernel(Placements& placements, const Tessellation& tessellation, double angleUnit)
      : m_placements(placements),
        m_table(placements.table()),
        m_curves(placements, tessellation, angleUnit),
        m_profiles(m_curves, placements),
        m_faces(placements, m_curves),
        m_connectedFaceSet(m_table.entity("ifcconnectedfaceset"))
  {
    m_curves.setBudget(&m_budget);
  }

  void beginProduct(std::uint64_t product) override;
  void addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out) override;
  void subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings) override;
  void finish(std::vector<ItemGeometry>&) override { releaseDrawnNotes(); }
  std::vector<GeometryError> takeLeftOut() override;
  // Names a part left out of the item being made, for the next takeLeftOut.
  void leaveOut(const GeometryError& error) { m_leftOut.push_back(error); }
  // The same, once for the product however often its items meet that part.
  void leaveOutOnce(const GeometryError& error);
  // Names an operand its boolean lacks, left out of it; throws where it is the solid the
  // others cut.
  void leaveOutMissing(const MissingOperand& missing);
  // Names an operand that could not be made, and why, as left out of its boolean.
  void leaveOutOperand(const IfcRecord& operand, const std::string& why);

  // What is said of how an item is drawn is said once the product's solids are made, of those
  // drawn: a solid left out (a cutter whose profile crosses itself) is named for that alone.
  // The recorder notes which profiles swept as their curves run went into the solid of the
  // item being made while it lives, each into the innermost solid that read it.
  class AsTheyRunRecorder
  {
  public:
    AsTheyRunRecorder(MeshKernel& kernel, std::uint64_t item);
    ~AsTheyRunRecorder();
    AsTheyRunRecorder(const AsTheyRunRecorder&) = delete;
    AsTheyRunRecorder& operator=(const AsTheyRunRecorder&) = delete;

  private:
    MeshKernel& m_kernel;
    std::uint64_t m_item;
    std::size_t m_firstSwept, m_reads;
  };
  // Names how the item is drawn, once it is known to be.
  void tellWhenDrawn(const GeometryError& note) { m_drawnNotes.push_back(note); }
  // Takes back what would be said of how the item's solid is drawn, and of the profiles swept
  // as they run into it: it is left out. A profile that a solid drawn sweeps too is still said.
  void withdrawDrawnNotes(std::uint64_t item);
  // Names how the product's solids that are drawn are drawn.
  void releaseDrawnNotes();
  // Why the operand could not be made: the error, with the record it names where that is
  // another one (the operand's profile or position).
  static std::string reasonOf(const GeometryError& error, const IfcRecord& operand);

  // The closed solid of an item, for booleans and openings; GeometryError otherwise.
  Mesh solid(const IfcRecord& item);
  // The half-space as a closed box beyond the given extent, on the material's side.
  Mesh halfSpace(const IfcRecord& item, const Box3& around);
  // Whether the half-space's plane is given near enough to the solid for its normal's digits
  // to place it there; where it is not, the half-space is named as left out.
  bool placesHalfSpace(const IfcRecord& halfSpace, const Box3& solid);

  // A face of a faceted shell: its outer loop and holes.
  struct FaceLoops
  {
    Polyline3 outer;
    std::vector<Polyline3> holes;
  };

  WorkBudget& budget() { return m_budget; }
  const Curves& curves() const { return m_curves; }
  const Profiles& profiles() const { return m_profiles; }

private:
  Mesh sweptOrBounded(const IfcRecord& item);
  Mesh extrusion(const IfcRecord& item);
  Mesh taperedExtrusion(const IfcRecord& item, const IfcRecord& profile, Vec3 offset);
  Mesh revolution(const IfcRecord& item);
  Mesh sweptDisk(const IfcRecord& item);
  Mesh directrixSweep(const IfcRecord& item);
  SweepCut sweepCut(std::uint64_t label) const;
  ReferenceAlongPath curvedSurfaceNormal(const IfcRecord& surface);
  Mesh face(const IfcRecord& face);
  Mesh sectionedSolid(const IfcRecord& item);
  Polyline3 faceSetPoints(const IfcRecord& item) const;
  Mesh triangulatedFaceSet(const IfcRecord& item);
  Mesh polygonalFaceSet(const IfcRecord& item);
  FaceLoops loopsOf(const IfcRecord& face);
  Mesh faceSet(const std::vector<const IfcRecord*>& faces);
  Mesh shell(const IfcRecord& shell);
  struct Cutter;
  bool isMade(const IfcRecord& item) const;
  Mesh boolean(const IfcRecord& item);
  Mesh flatBoolean(const IfcRecord& item, const FlatBoolean& flat);
  Mesh intersection(const IfcRecord& item);
  Mesh uncut(const IfcRecord& item, Mesh solid);
  // The operand's solid; none where it cannot be made, bounds no volume or crosses itself,
  // named as left out of its boolean.
  std::optional<Mesh> usableOperand(const IfcRecord& item);
  std::optional<Mesh> usableHalfSpace(const IfcRecord& item, const Box3& around, bool placedFirst = true);
  std::optional<Cutter> cutterOf(const IfcRecord& record, const Box3& around);
  static bool mayCut(const Cutter& cutter, const Box3& box);
  static bool cutsFollowWhatTheyReach(const FlatBoolean& flat, const std::vector<Mesh>& solids,
                                      const std::vector<const FlatBoolean::Piece*>& pieces,
                                      const std::vector<std::optional<Cutter>>& cutters);
  Mesh joinAll(std::vector<Mesh> solids, const std::vector<const IfcRecord*>& halfSpaces, std::uint64_t label);
  Mesh joined(const Mesh& a, const Mesh& b, std::uint64_t label);
  Mesh cutDown(Mesh solid, std::vector<const Cutter*> cutters, std::uint64_t label, bool mayVanish);
  // False where the half-space takes nothing away, and the solid is left as it was.
  bool cutByHalfSpace(Mesh& solid, const IfcRecord& halfSpace, BooleanFinish finish, std::uint64_t label);
  void cutBySolids(Mesh& solid, const std::vector<Mesh>& cutters, BooleanFinish finish, std::uint64_t label);
  bool snapToClippingPlane(Mesh& solid, const IfcRecord& halfSpace) const;
  Mesh primitive(const IfcRecord& item);
  Mesh brep(const IfcRecord& item, const std::function<Mesh(const IfcRecord& shell)>& shellMesh);
  Mesh advancedShell(const IfcRecord& shell);
  Mesh operand(const IfcRecord& item);
  const std::vector<ItemGeometry>& mappedRepresentation(const IfcRecord& representation);
  std::vector<ItemGeometry> mappedItems(const IfcRecord& representation);

  // What building a mapped representation left besides its items, in the order it came:
  // a note of an item left out, or a kind of fill asked to be told (once for each product).
  struct MapNote
  {
    std::optional<GeometryError> leftOut;
    std::uint64_t face = 0;
    RegionFill fill = RegionFill::AsBound;
  };
  // A mapped representation kept for the next products: its items, and all that building it
  // gave the product, to be given again to each product that maps it.
  struct SharedMap
  {
    std::vector<ItemGeometry> items;
    std::vector<MapNote> notes;
    std::vector<GeometryError> cut; // of its curves
    WorkBudget::Charge charge;
    std::size_t bytes = 0; // what keeping it holds, for the bound on what is kept
  };
  // The building of a mapped representation being noted, as the product gets it.
  struct MapRecording
  {
    std::size_t leftOut = 0;                            // the product's first note of it
    std::size_t cut = 0;                                // the curves' first note of it
    std::size_t lookups = 0;                            // of what the product made before, until then
    std::size_t mapped = 0;                             // the representations the product had built until then
    bool productsOwn = false;                           // it took a representation the product had built before
    std::set<RegionFill> asked;                         // the kinds of fill asked
    std::vector<std::pair<std::size_t, MapNote>> fills; // at the product's notes then
  };
  // The items of a mapped representation the product has built, and when.
  struct Mapped
  {
    std::size_t made = 0;
    std::vector<ItemGeometry> items;
  };
  class MapRecorder;
  // How often building looked at what the product made before (its operands, surfaces,
  // notes): a representation built so is the product's own.
  std::size_t productLookups() const { return m_productLookups + m_faces.surfacesLooked(); }
  void giveAgain(const SharedMap& shared);
  const std::vector<ItemGeometry>& remember(std::uint64_t representation, std::vector<ItemGeometry> items);
  void addShells(const IfcRecord& model, const Transform& placement, std::vector<ItemGeometry>& out);
  // Names a face its triangles do not fill as its bounds plainly say.
  void tellFill(std::uint64_t face, RegionFill fill);

  Placements& m_placements;
  const IfcRecordTable& m_table;
  Curves m_curves;
  Profiles m_profiles;
  AdvancedFaces m_faces;
  // What a B-rep's shell is read as: a closed shell, or one that is open as some files give it.
  const HxDAI::Entity* m_connectedFaceSet;
  int m_nesting = 0; // of items within items
  std::vector<GeometryError> m_leftOut;
  WorkBudget m_budget; // of the product being built
  // Shared items of the product being built, each built once: boolean operands, and the
  // items of mapped representations in the representation's own coordinates.
  std::unordered_map<std::uint64_t, Mesh> m_operands;
  std::unordered_map<std::uint64_t, std::exception_ptr> m_failedOperands; // what each that failed threw
  std::unordered_map<std::uint64_t, Mapped> m_mapped;
  std::size_t m_mappedMade = 0;
  std::uint64_t m_product = 0;      // the product being built
  std::set<RegionFill> m_toldFills; // the kinds of fill named for it
  // Mapped representations kept across products, by their records and how deep they were
  // built (deeper, a failure reaches the item that maps them). Every import thread's kernel
  // keeps its own, while the import holds its peak: they are bounded by the bytes they hold,
  // and those given again longest ago make room.
  static constexpr std::size_t kMaxSharedBytes = std::size_t(128) << 10;
  BoundedCache<SharedMap> m_shared{kMaxSharedBytes};
  std::vector<MapRecording> m_recordings;   // innermost last
  std::vector<std::size_t> m_toldFillNotes; // where the product's notes hold fills told
  std::size_t m_productLookups = 0;
  // The product's profiles swept as they run, in the order their solids were made, and the
  // run of them each item's solid holds, its inner solids' included.
  struct SweptAsTheyRun
  {
    std::uint64_t profile;
    bool withdrawn = false;
  };
  std::vector<SweptAsTheyRun> m_sweptAsTheyRun;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::size_t, std::size_t>>> m_sweptWithin;
  std::size_t m_readsSwept = 0; // the profiles' reads given to a solid so far
  std::vector<GeometryError> m_drawnNotes;
};

// Why a solid swept from a profile that crosses itself too often takes part in no boolean.
extern const char* const kCrossesItself;

// Whether the error ends the whole item rather than one of its operands: its budget is spent,
// or its references nest too deep or go round in a circle.
bool endsTheItem(const GeometryError& error);

// What an extruded area solid sweeps: its profile, unit direction and depth (checked).
struct Extrusion
{
  const IfcRecord* profile = nullptr;
  Vec3 direction;
  double depth = 0.0;
};
Extrusion extrusionOf(const IfcRecord& item, const Placements& placements);

// Meshes of the kernel's shapes, in their own coordinates.
Mesh extrudeRegion(const Region& region, Vec3 direction, double depth);
Mesh boxMesh(Vec3 min, Vec3 max);

} // namespace ifcimport
