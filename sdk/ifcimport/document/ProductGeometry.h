#pragma once

#include "document/AngleUnit.h"
#include "document/StyleTable.h"
#include "geometry/GeometryKernel.h"
#include "geometry/Placements.h"

#include "ge/HxGePoint3d.h"
#include "kit/HxString.h"
#include "lumiste/HxSkPreparedGeometry.h"

#include <functional>

#include <mutex>

namespace ifcimport {

struct SkippedItem
{
  std::uint64_t label = 0;
  std::string reason;
};

// An item's surface and lines as the scene takes them, prepared on the thread that built
// them. A surface or line the scene would refuse stays in its plain arrays, so that the
// writer's own call reports it where it always did.
struct SceneItem
{
  bool surface = false; // the item has triangles
  std::size_t triangles = 0;
  HxSkPreparedGeometry shell;
  std::vector<HxSkPreparedGeometry> lines; // of two points or more, in the item's order
  // Refused by the scene: a surface (3 and its corners per triangle) or lines, as given.
  std::vector<HxGePoint3d> points;
  std::vector<std::int32_t> faces;
  std::vector<std::vector<HxGePoint3d>> uncheckedLines;
};

// The drawable result for one product, in world coordinates.
struct ProductGeometry
{
  const IfcRecord* product = nullptr;
  std::vector<ItemGeometry> items;
  std::vector<std::optional<SurfaceColor>> colors; // one per item
  // Once prepared for the scene (on the thread that built it), one per item: the items keep
  // their styles and let their meshes and lines go.
  std::vector<SceneItem> sceneItems;
  HxString sceneName;
  bool preparedForScene = false;
};

// Turns every product of the model into world geometry with the mesh kernel, openings cut
// from their hosts, on several threads. Items that fail are left out and listed, and so are
// those drawn another way than asked.
class ProductGeometryBuilder
{
public:
  // Makes one kernel for each thread, over that thread's placements.
  using KernelFactory = std::function<std::unique_ptr<GeometryKernel>(Placements&)>;

  ProductGeometryBuilder(const IfcRecordTable& table, const StyleTable& styles, KernelFactory kernels);

  // Takes each product's geometry, on the thread that called build.
  using Sink = std::function<void(ProductGeometry&& product)>;
  // Readies a product for its sink, on the thread that built it.
  using Prepare = std::function<void(ProductGeometry& product)>;

  // Builds the products on `threads` threads and hands each to `take` in the order of the
  // file as soon as it and those before it are done: only the products built ahead of the
  // one awaited are held, never the geometry of the whole model. What the sink would do
  // with a product by itself alone is best left to `prepare`: the threads share that work.
  // Threads the system cannot start are fewer, none at all the calling thread's work; what
  // ends a thread's work (memory that runs out) is rethrown here once all have stopped.
  void build(unsigned threads, const Sink& take, const Prepare& prepare = nullptr);
  std::vector<SkippedItem> takeSkipped() { return std::move(m_skipped); }
  // Items drawn, but not as asked: by the kernel a failing one falls back on, or more coarsely
  // than the deviation asks; each says how.
  std::vector<SkippedItem> takeDrawnAnotherWay() { return std::move(m_drawnAnotherWay); }

  // Products drawn by the import: products with a representation or an axis, openings and
  // other subtraction features left out.
  bool isDrawnProduct(const IfcRecord& record) const;

private:
  // What a representation shows: the product's body, outlines that go with it (axis, foot
  // print, walking line...), boxes that only bound it, or a drawing for plan views (door
  // swings, furniture symbols, annotations) that lies in the product's plane; the last two
  // are never drawn in the model.
  enum class Shows
  {
    Body,
    Outline,
    Bounds,
    Plan
  };
  // What the builder tells representations by: the entities of lines and of solids and
  // surfaces, and whether the file has a context for the model's views at all.
  struct RepresentationKinds
  {
    explicit RepresentationKinds(const IfcRecordTable& table);
    const HxDAI::Entity* curve;
    const HxDAI::Entity* point;
    std::vector<const HxDAI::Entity*> solids;
    bool modelContexts = false;
  };

  Shows showsOf(const IfcRecord& representation) const;
  bool drawsLinesOnly(const IfcRecord& representation) const;
  bool holdsSolids(const IfcRecord& representation, int depth = 0) const;
  bool isBodyOfA2dContext(const IfcRecord& representation) const;
  int bodyRank(const IfcRecord& representation) const;
  void buildHere(const std::vector<const IfcRecord*>& products, const Sink& take, const Prepare& prepare);
  ProductGeometry buildGuarded(const IfcRecord& product, GeometryKernel& kernel, Placements& placements);
  ProductGeometry buildOne(const IfcRecord& product, GeometryKernel& kernel, Placements& placements);
  std::vector<const IfcRecord*> heldRecords(const IfcRecord& owner, std::size_t index, const std::string& whenLeftOut,
                                            std::size_t& leftOut);
  Transform placementOf(const IfcRecord& product, Placements& placements) const;
  // Each adds what the product's (or representation's) items make and answers how many were
  // left out, each named with its reason after `whenLeftOut`.
  std::size_t addRepresentations(const IfcRecord& product, const Transform& world, GeometryKernel& kernel,
                                 std::vector<ItemGeometry>& out, const std::string& whenLeftOut = {});
  std::size_t addItems(const IfcRecord& representation, const Transform& world, GeometryKernel& kernel,
                       std::vector<ItemGeometry>& out, const std::string& whenLeftOut);
  void splitByFaceColours(std::vector<ItemGeometry>& items) const;
  void cutOpenings(const IfcRecord& host, std::vector<ItemGeometry>& items, GeometryKernel& kernel,
                   Placements& placements);
  void skip(std::uint64_t label, const std::string& reason);
  void drawnAnotherWay(std::uint64_t label, const std::string& how);
  // Lists the items the kernel names, as left out or drawn another way.
  void listNamed(GeometryKernel& kernel);

  const IfcRecordTable& m_table;
  const StyleTable& m_styles;
  KernelFactory m_kernels;
  const HxDAI::Entity* m_product;
  const HxDAI::Entity* m_subtraction;
  const HxDAI::Entity* m_opening;
  RepresentationKinds m_kinds;
  std::unordered_map<std::uint64_t, std::vector<const IfcRecord*>> m_openings; // host -> openings
  std::mutex m_skippedMutex;
  std::vector<SkippedItem> m_skipped;
  std::vector<SkippedItem> m_drawnAnotherWay;
};

// The model's plane angle unit: the project's, or where it declares none the one its
// angles are written in.
AngleUnit planeAngleUnitOf(const IfcRecordTable& table);
// The factor from the model's plane angle unit to radians (1 for radians).
double planeAngleUnit(const IfcRecordTable& table);
// The model's length unit in metres.
double lengthUnit(const IfcRecordTable& table);
// The distance (model units) within which two points of the model's curves are one: the
// model context's precision, no finer than 0.01 mm and no coarser than 1 mm.
double modelPrecision(const IfcRecordTable& table);

} // namespace ifcimport
