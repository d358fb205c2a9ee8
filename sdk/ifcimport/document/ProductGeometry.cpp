#include "document/ProductGeometry.h"

#include "geometry/GeometryError.h"
#include "geometry/WorkBudget.h"

#include "kit/HxWorkerThreads.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <iterator>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>

#include <pthread.h>

namespace ifcimport {
namespace {

std::string upperCase(std::string text)
{
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Products built ahead of the one awaited, per thread, and the threads that widen that
// window.
constexpr std::size_t kProductsAheadPerThread = 256;
constexpr std::size_t kThreadsWidening = 4;

// Contexts within contexts, at most this deep; a deeper chain (or a circle) is no plan.
constexpr int kMaxContextChain = 8;
// Mapped items within mapped items the look for solids follows, at most this deep.
constexpr int kMaxMappingChain = 8;

bool isContext(const IfcRecord& record)
{
  return record.is("IFCGEOMETRICREPRESENTATIONCONTEXT") || record.is("IFCGEOMETRICREPRESENTATIONSUBCONTEXT");
}

// The context a subcontext belongs to, or the context itself at the top of its chain.
const IfcRecord* topContext(const IfcRecordTable& table, const IfcRecord* context)
{
  for (int depth = 0; context && depth < kMaxContextChain; ++depth) {
    if (!context->is("IFCGEOMETRICREPRESENTATIONSUBCONTEXT"))
      return isContext(*context) ? context : nullptr;
    context = table.ref(*context, 6);
  }
  return nullptr;
}

// The context types of the model's own 3D views; exporters older than the standard's one
// name ("Model") wrote the others.
bool isModelContextType(const std::string& type)
{
  const std::string upper = upperCase(type);
  return upper == "MODEL" || upper == "DESIGN" || upper == "MODEL VIEW" || upper == "DETAIL VIEW";
}

// Whether the context, or one it belongs to, is for plan views. A file whose contexts name no
// model view at all keeps its model in the context it calls a plan (precast exports type
// their only 3D context so): there, only views made for plans are plans.
bool isPlanContext(const IfcRecordTable& table, const IfcRecord* context, bool planTypedIsModel)
{
  for (int depth = 0; context && depth < kMaxContextChain; ++depth) {
    if (!isContext(*context))
      return false;
    if (!planTypedIsModel && upperCase(textOf(context->arg(1))) == "PLAN")
      return true;
    if (!context->is("IFCGEOMETRICREPRESENTATIONSUBCONTEXT"))
      return false;
    const std::string view = textOf(context->arg(8));
    if (view == "PLAN_VIEW" || view == "REFLECTED_PLAN_VIEW")
      return true;
    context = table.ref(*context, 6);
  }
  return false;
}

// Representation types that hold points, curves or text alone.
bool isLineType(const std::string& type)
{
  static const char* const lines[] = {"Point",   "PointCloud",        "Curve", "Curve2D",
                                      "Curve3D", "GeometricCurveSet", "Text"};
  return std::any_of(std::begin(lines), std::end(lines), [&](const char* line) { return type == line; });
}

} // namespace

ProductGeometryBuilder::RepresentationKinds::RepresentationKinds(const IfcRecordTable& table)
    : curve(table.entity("ifccurve")), point(table.entity("ifcpoint"))
{
  // Entities a schema lacks (tessellated items before IFC4) are left out.
  for (const char* name :
       {"ifcsolidmodel", "ifcbooleanresult", "ifchalfspacesolid", "ifccsgprimitive3d", "ifcfacebasedsurfacemodel",
        "ifcshellbasedsurfacemodel", "ifctessellateditem", "ifcsectionedspine", "ifcsurface"})
    if (const HxDAI::Entity* solid = table.entity(name))
      solids.push_back(solid);
  for (const IfcRecord& r : table.records())
    if (r.is("IFCGEOMETRICREPRESENTATIONCONTEXT") && isModelContextType(textOf(r.arg(1))))
      modelContexts = true;
}

// Whether every item of the representation is a point or a curve, sets of them included.
bool ProductGeometryBuilder::drawsLinesOnly(const IfcRecord& representation) const
{
  const auto isLine = [&](const IfcRecord* item) {
    return item && (item->isKindOf(m_kinds.curve) || item->isKindOf(m_kinds.point));
  };
  // A look ahead: the items name what they miss as they are made.
  const std::vector<const IfcRecord*> items = m_table.derefAll(representation.arg(3));
  return !items.empty() && std::all_of(items.begin(), items.end(), [&](const IfcRecord* item) {
    if (!item->is("IFCGEOMETRICSET") && !item->is("IFCGEOMETRICCURVESET"))
      return isLine(item);
    const std::vector<const IfcRecord*> elements = m_table.derefAll(item->arg(0));
    return std::all_of(elements.begin(), elements.end(), isLine);
  });
}

// Whether an item of the representation is a solid or a surface, those its mapped items map
// included: lines alone are what a drawing holds.
bool ProductGeometryBuilder::holdsSolids(const IfcRecord& representation, int depth) const
{
  if (depth > kMaxMappingChain)
    return false;
  // A look ahead: the items name what they miss as they are made.
  for (const IfcRecord* item : m_table.derefAll(representation.arg(3))) {
    if (item->is("IFCMAPPEDITEM")) {
      const IfcRecord* source = m_table.deref(item->arg(0));
      const IfcRecord* mapped = source ? m_table.deref(source->arg(1)) : nullptr;
      if (mapped && holdsSolids(*mapped, depth + 1))
        return true;
    } else if (std::any_of(m_kinds.solids.begin(), m_kinds.solids.end(),
                           [&](const HxDAI::Entity* solid) { return item->isKindOf(solid); }))
      return true;
  }
  return false;
}

bool ProductGeometryBuilder::isBodyOfA2dContext(const IfcRecord& representation) const
{
  const IfcRecord* top = topContext(m_table, m_table.ref(representation, 0));
  return textOf(representation.arg(1)) == "Body" && top && realOf(top->arg(2), 3.0) == 2.0;
}

ProductGeometryBuilder::Shows ProductGeometryBuilder::showsOf(const IfcRecord& representation) const
{
  const std::string id = textOf(representation.arg(1)), type = textOf(representation.arg(2));
  if (id == "Box" || id == "Clearance" || id == "BoundingBox" || type == "BoundingBox")
    return Shows::Bounds;
  if (type == "Annotation2D")
    return Shows::Plan;
  const IfcRecord* context = m_table.ref(representation, 0);
  // A body is a 3D body whatever its context's type says; one of a 2D context is a drawing,
  // but where it holds solids or surfaces, which no drawing does.
  if (id == "Body" && (!isBodyOfA2dContext(representation) || holdsSolids(representation)))
    return Shows::Body;
  if (isPlanContext(m_table, context, !m_kinds.modelContexts))
    return Shows::Plan;
  static const char* const outlines[] = {"Axis", "FootPrint", "Profile", "Annotation", "Reference", "Lighting", "CoG"};
  if (std::any_of(std::begin(outlines), std::end(outlines), [&](const char* outline) { return id == outline; }) ||
      isLineType(type) || (id != "Body" && drawsLinesOnly(representation)))
    return Shows::Outline;
  return Shows::Body;
}

// The body a viewer draws of several a product may have (an exporter's tessellated copy beside
// its solid, a solid written twice, in its context and without one): one named Body first, in
// the model's Body context first, then one in any context, then one without.
int ProductGeometryBuilder::bodyRank(const IfcRecord& representation) const
{
  const IfcRecord* context = m_table.ref(representation, 0);
  const int named = textOf(representation.arg(1)) == "Body" ? 0 : 3;
  // A body of a plan's 2D context is drawn only where the model's own draws nothing.
  if (!context || !isContext(*context) || isBodyOfA2dContext(representation))
    return named + 2;
  const bool bodyContext = context->is("IFCGEOMETRICREPRESENTATIONCONTEXT") || textOf(context->arg(0)) == "Body";
  return named + (bodyContext ? 0 : 1);
}

namespace {

bool isFinite(const ItemGeometry& item)
{
  auto finite = [](const Vec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); };
  return std::all_of(item.mesh.points.begin(), item.mesh.points.end(), finite) &&
         std::all_of(item.lines.begin(), item.lines.end(),
                     [&](const Polyline3& line) { return std::all_of(line.begin(), line.end(), finite); });
}

// The unit of the project's unit assignment of that type, or null.
const IfcRecord* projectUnit(const IfcRecordTable& table, const char* unitType)
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCPROJECT"))
      if (const IfcRecord* assignment = table.ref(r, 8))
        for (const IfcRecord* unit : table.refs(*assignment, 0))
          if (textOf(unit->arg(1)) == unitType)
            return unit;
  return nullptr;
}

// Conversion-based units defined on conversion-based units, at most this deep; deeper
// chains (or a circle of them) count as the SI unit itself.
constexpr int kMaxUnitChain = 8;

// The factor of an SI unit's prefix, or of a conversion-based unit to its SI unit.
double unitFactor(const IfcRecordTable& table, const IfcRecord* unit, int depth = 0)
{
  if (!unit || depth > kMaxUnitChain)
    return 1.0;
  if (unit->is("IFCCONVERSIONBASEDUNIT") || unit->is("IFCCONVERSIONBASEDUNITWITHOFFSET")) {
    const IfcRecord* measure = table.ref(*unit, 3);
    return measure ? realOf(measure->arg(0), 1.0) * unitFactor(table, table.ref(*measure, 1), depth + 1) : 1.0;
  }
  static const std::pair<const char*, double> prefixes[] = {
      {"EXA", 1e18},  {"PETA", 1e15},  {"TERA", 1e12},   {"GIGA", 1e9},   {"MEGA", 1e6},   {"KILO", 1e3},
      {"HECTO", 1e2}, {"DECA", 1e1},   {"DECI", 1e-1},   {"CENTI", 1e-2}, {"MILLI", 1e-3}, {"MICRO", 1e-6},
      {"NANO", 1e-9}, {"PICO", 1e-12}, {"FEMTO", 1e-15}, {"ATTO", 1e-18}};
  const std::string prefix = textOf(unit->arg(2));
  for (const auto& p : prefixes)
    if (prefix == p.first)
      return p.second;
  return 1.0;
}

// A factor that scales: a zero, negative or non-finite one counts as none.
double usableFactor(double factor)
{
  return std::isfinite(factor) && factor > 0.0 ? factor : 1.0;
}

} // namespace

AngleUnit planeAngleUnitOf(const IfcRecordTable& table)
{
  if (const IfcRecord* unit = projectUnit(table, "PLANEANGLEUNIT"))
    return {usableFactor(unitFactor(table, unit)), AngleUnitSource::Declared};
  return undeclaredAngleUnit(table);
}

double planeAngleUnit(const IfcRecordTable& table)
{
  return planeAngleUnitOf(table).toRadians;
}

double lengthUnit(const IfcRecordTable& table)
{
  return usableFactor(unitFactor(table, projectUnit(table, "LENGTHUNIT")));
}

double modelPrecision(const IfcRecordTable& table)
{
  const double metre = 1.0 / lengthUnit(table);
  double declared = 0.0;
  for (const IfcRecord& r : table.records())
    if (r.is("IFCGEOMETRICREPRESENTATIONCONTEXT") && textOf(r.arg(1)) == "Model") {
      declared = realOf(r.arg(3), 0.0);
      break;
    }
  const double finest = 1e-5 * metre, coarsest = 1e-3 * metre;
  return std::isfinite(declared) ? std::clamp(declared, finest, coarsest) : finest;
}

ProductGeometryBuilder::ProductGeometryBuilder(const IfcRecordTable& table, const StyleTable& styles,
                                               KernelFactory kernels)
    : m_table(table),
      m_styles(styles),
      m_kernels(std::move(kernels)),
      m_product(table.entity("ifcproduct")),
      m_subtraction(table.entity("ifcfeatureelementsubtraction")),
      m_opening(table.entity("ifcopeningelement")),
      m_kinds(table)
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCRELVOIDSELEMENT")) {
      // Whatever product the relation names as the opening is cut as one; the host itself is
      // named below.
      const IfcRecord* host = table.ref(r, 4);
      const IfcRecord* opening = table.ref(r, 5, m_product);
      // A product made its own opening would cut itself away whole.
      if (host && host == opening)
        skip(r.label, "the voids relation names #" + std::to_string(host->label) +
                          " as its own opening; the opening was not cut");
      else if (host && opening)
        m_openings[host->label].push_back(opening);
    }
  // An opening in a whole cuts the parts it aggregates as well as the whole's own body, if it
  // has one: it voids the element as built, all its parts (a curtain wall, a wall drawn as its
  // axis over its layers, a wall with a body of its own over its studs and sheathing).
  for (const IfcRecord& r : table.records())
    if (r.is("IFCRELAGGREGATES")) {
      const IfcRecord* whole = table.ref(r, 4);
      const auto voided = whole ? m_openings.find(whole->label) : m_openings.end();
      if (voided == m_openings.end())
        continue;
      const std::vector<const IfcRecord*> openings = voided->second;
      for (const IfcRecord* part : table.refs(r, 5))
        if (part != whole) {
          std::vector<const IfcRecord*>& cut = m_openings[part->label];
          for (const IfcRecord* opening : openings)
            if (std::find(cut.begin(), cut.end(), opening) == cut.end())
              cut.push_back(opening);
        }
    }
}

bool ProductGeometryBuilder::isDrawnProduct(const IfcRecord& r) const
{
  // IFC2X has no subtraction features: there an opening is an element of its own.
  if (!r.isKindOf(m_product) || r.isKindOf(m_subtraction) || r.isKindOf(m_opening))
    return false;
  const bool linear = r.is("IFCALIGNMENT") && r.arg(7).untyped().kind == IfcValue::Kind::Reference;
  return r.arg(6).untyped().kind == IfcValue::Kind::Reference || linear;
}

void ProductGeometryBuilder::skip(std::uint64_t label, const std::string& reason)
{
  std::lock_guard<std::mutex> lock(m_skippedMutex);
  m_skipped.push_back({label, reason});
}

void ProductGeometryBuilder::drawnAnotherWay(std::uint64_t label, const std::string& how)
{
  std::lock_guard<std::mutex> lock(m_skippedMutex);
  m_drawnAnotherWay.push_back({label, how});
}

void ProductGeometryBuilder::listNamed(GeometryKernel& kernel)
{
  for (const GeometryError& e : kernel.takeLeftOut())
    if (e.outcome() == ItemOutcome::DrawnAnotherWay)
      drawnAnotherWay(e.label(), e.what());
    else
      skip(e.label(), e.what());
}

// The records a reference or a list of them names, null where it names none; each the file
// does not hold (it lacks it, or could not read it) is named as left out, and counted.
std::vector<const IfcRecord*> ProductGeometryBuilder::heldRecords(const IfcRecord& owner, std::size_t index,
                                                                  const std::string& whenLeftOut, std::size_t& leftOut)
{
  std::vector<const IfcRecord*> held;
  const auto take = [&](const IfcValue& value) {
    const IfcReference r = m_table.reference(owner, index, value);
    held.push_back(r.held());
    if (r.failed()) {
      skip(r.named, whenLeftOut + m_table.failureText(owner, index, r, false));
      ++leftOut;
    }
  };
  const IfcValue& named = owner.arg(index);
  if (named.kind == IfcValue::Kind::List)
    for (const IfcValue& value : named.items())
      take(value);
  else
    take(named);
  return held;
}

// A product's placement; one the file names but does not hold (one it lacks, or one that
// could not be read) is refused, never read as the origin.
Transform ProductGeometryBuilder::placementOf(const IfcRecord& product, Placements& placements) const
{
  const IfcValue& placement = product.arg(5);
  if (m_table.dangles(placement))
    throw GeometryError(product.label, "its placement #" + std::to_string(placement.untyped().label) +
                                           " is not in the file or could not be read");
  return placements.objectPlacement(m_table.deref(placement));
}

std::size_t ProductGeometryBuilder::addRepresentations(const IfcRecord& product, const Transform& world,
                                                       GeometryKernel& kernel, std::vector<ItemGeometry>& out,
                                                       const std::string& whenLeftOut)
{
  std::size_t leftOut = 0;
  // One body alone is drawn, the next where one draws nothing; a product without a body
  // shows its outlines as lines.
  const std::size_t first = out.size();
  std::vector<const IfcRecord*> bodies, outlines, drawings;
  std::vector<const IfcRecord*> representations;
  if (const IfcRecord* shape = heldRecords(product, 6, whenLeftOut, leftOut).front())
    representations = heldRecords(*shape, 2, whenLeftOut, leftOut);
  for (const IfcRecord* representation : representations)
    if (representation) {
      const Shows shows = showsOf(*representation);
      if (shows == Shows::Body)
        bodies.push_back(representation);
      else if (shows == Shows::Outline)
        outlines.push_back(representation);
      else if (shows == Shows::Plan && isBodyOfA2dContext(*representation))
        drawings.push_back(representation);
    }
  std::stable_sort(bodies.begin(), bodies.end(),
                   [&](const IfcRecord* a, const IfcRecord* b) { return bodyRank(*a) < bodyRank(*b); });
  for (const IfcRecord* body : bodies)
    if (out.size() == first)
      leftOut += addItems(*body, world, kernel, out, whenLeftOut);
  if (out.size() == first)
    for (const IfcRecord* outline : outlines)
      leftOut += addItems(*outline, world, kernel, out, whenLeftOut);
  // An alignment draws its axis curve.
  if (product.is("IFCALIGNMENT") && out.empty())
    if (const IfcRecord* axis = m_table.ref(product, 7)) {
      try {
        kernel.addItem(*axis, world, out);
      } catch (const WorkBudgetSpent&) {
        throw;
      } catch (const GeometryError& e) {
        skip(e.label(), e.what());
        ++leftOut;
      } catch (const std::exception& e) {
        skip(axis->label, e.what());
        ++leftOut;
      }
    }
  // A product drawn by nothing else but a body that is a plan drawing is not lost unsaid.
  if (out.size() == first)
    for (const IfcRecord* drawing : drawings) {
      skip(drawing->label, whenLeftOut + "the body lies in a 2-dimensional plan context and holds no solid or surface: "
                                         "it is not drawn in the model");
      ++leftOut;
    }
  return leftOut;
}

std::size_t ProductGeometryBuilder::addItems(const IfcRecord& representation, const Transform& world,
                                             GeometryKernel& kernel, std::vector<ItemGeometry>& out,
                                             const std::string& whenLeftOut)
{
  std::size_t leftOut = 0;
  for (const IfcRecord* item : heldRecords(representation, 3, whenLeftOut, leftOut)) {
    if (!item || item->is("IFCBOUNDINGBOX"))
      continue; // bounds the product, whatever its representation is called
    ++leftOut;
    try {
      kernel.addItem(*item, world, out);
      --leftOut;
    } catch (const WorkBudgetSpent&) {
      throw; // the product is given up whole
    } catch (const GeometryError& e) {
      skip(e.label(), whenLeftOut + e.what());
    } catch (const std::bad_alloc&) {
      skip(item->label, whenLeftOut + "the item is too large to be made");
    } catch (const std::length_error&) {
      skip(item->label, whenLeftOut + "the item is too large to be made");
    } catch (const std::exception&) {
      // The library's own text means nothing to the user.
      skip(item->label, whenLeftOut + "the item could not be made");
    }
    listNamed(kernel);
  }
  return leftOut;
}

void ProductGeometryBuilder::cutOpenings(const IfcRecord& host, std::vector<ItemGeometry>& items,
                                         GeometryKernel& kernel, Placements& placements)
{
  const auto found = m_openings.find(host.label);
  if (found == m_openings.end())
    return;
  // All of the host's openings are cut in one pass: one after the other, each cut would go
  // over the whole host, ever larger, again.
  std::vector<ItemGeometry> cut;
  const std::string notCut = "the opening was not cut: ";
  for (const IfcRecord* opening : found->second) {
    try {
      std::vector<ItemGeometry> own;
      const std::size_t leftOut = addRepresentations(*opening, placementOf(*opening, placements), kernel, own, notCut);
      // An opening with nothing to cut with is not passed over unsaid.
      if (!leftOut &&
          std::none_of(own.begin(), own.end(), [](const ItemGeometry& g) { return !g.mesh.isEmpty() || g.solid; }))
        skip(opening->label, notCut + "it has no solid to cut with");
      cut.insert(cut.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    } catch (const WorkBudgetSpent&) {
      throw;
    } catch (const GeometryError& e) {
      skip(e.label() ? e.label() : opening->label, std::string("the opening was not cut: ") + e.what());
    } catch (const std::exception& e) {
      skip(opening->label, std::string("the opening was not cut: ") + e.what());
    }
  }
  try {
    kernel.subtract(items, cut);
  } catch (const WorkBudgetSpent&) {
    throw;
  } catch (const GeometryError& e) {
    skip(e.label() ? e.label() : host.label, std::string("the openings were not cut: ") + e.what());
  } catch (const std::exception& e) {
    skip(host.label, std::string("the openings were not cut: ") + e.what());
  }
}

// A face set with a colour per face becomes one item per colour. The kernels keep a face
// set's triangles in the order of its faces unless an opening cut it, which loses the map.
void ProductGeometryBuilder::splitByFaceColours(std::vector<ItemGeometry>& items) const
{
  std::vector<ItemGeometry> split;
  for (ItemGeometry& item : items) {
    const std::vector<SurfaceColor>& faces = m_styles.ofFaces(item.styleItem);
    if (faces.empty() || faces.size() != item.mesh.triangles.size()) {
      split.push_back(std::move(item));
      continue;
    }
    std::map<std::uint32_t, std::size_t> byColour; // packed colour -> item of split
    for (std::size_t t = 0; t < faces.size(); ++t) {
      const auto found = byColour.emplace(faces[t].packed(), split.size());
      if (found.second) {
        ItemGeometry part;
        part.styleItem = item.styleItem;
        part.partOf = item.partOf;
        part.mappedBy = item.mappedBy;
        part.faceColor = static_cast<int>(t);
        part.mesh.points = item.mesh.points;
        split.push_back(std::move(part));
      }
      split[found.first->second].mesh.triangles.push_back(item.mesh.triangles[t]);
    }
  }
  for (ItemGeometry& item : split)
    item.mesh.dropUnusedPoints();
  items = std::move(split);
}

ProductGeometry ProductGeometryBuilder::buildOne(const IfcRecord& product, GeometryKernel& kernel,
                                                 Placements& placements)
{
  kernel.beginProduct(product.label);
  ProductGeometry result;
  result.product = &product;
  Transform world;
  try {
    world = placementOf(product, placements);
  } catch (const GeometryError& e) {
    skip(e.label(), e.what());
    return result;
  }
  addRepresentations(product, world, kernel, result.items);
  cutOpenings(product, result.items, kernel, placements);
  try {
    kernel.finish(result.items);
  } catch (const WorkBudgetSpent&) {
    throw;
  } catch (const GeometryError& e) {
    skip(e.label() ? e.label() : product.label, e.what());
  }
  listNamed(kernel);
  if (!std::all_of(result.items.begin(), result.items.end(), isFinite)) {
    skip(product.label, "the product's geometry has a coordinate that is not a finite number");
    result.items.clear();
    return result;
  }
  splitByFaceColours(result.items);
  const std::optional<SurfaceColor> elementColor = m_styles.ofElement(product.label);
  for (const ItemGeometry& item : result.items) {
    std::optional<SurfaceColor> c =
        item.faceColor < 0 ? m_styles.ofTree(item.styleItem) : m_styles.ofFaces(item.styleItem)[item.faceColor];
    if (!c && item.partOf)
      c = m_styles.ofItem(item.partOf);
    for (auto mapped = item.mappedBy.begin(); !c && mapped != item.mappedBy.end(); ++mapped)
      c = m_styles.ofItem(*mapped);
    result.colors.push_back(c ? c : elementColor);
  }
  return result;
}

// Whatever fails while one product is built (an error of a kernel, a length or allocation
// error, an exception of a kernel's own kind) ends that product alone, which is listed. A
// kernel that fails in a way of its own leaves the product to the kernel it falls back on.
ProductGeometry ProductGeometryBuilder::buildGuarded(const IfcRecord& product, GeometryKernel& kernel,
                                                     Placements& placements)
{
  std::string failure;
  try {
    return buildOne(product, kernel, placements);
  } catch (const GeometryError& e) {
    skip(e.label() ? e.label() : product.label, e.what());
  } catch (const std::exception& e) {
    failure = std::string("the product's geometry failed: ") + e.what();
  } catch (...) {
    failure = "the product's geometry failed";
  }
  if (!failure.empty()) {
    if (GeometryKernel* simpler = kernel.fallback()) {
      drawnAnotherWay(product.label, "the solid kernel failed on the product: it is made by the mesh kernel");
      return buildGuarded(product, *simpler, placements);
    }
    skip(product.label, failure);
  }
  ProductGeometry empty;
  empty.product = &product;
  return empty;
}

void ProductGeometryBuilder::build(unsigned threads, const Sink& take, const Prepare& prepare)
{
  std::vector<const IfcRecord*> products;
  for (const IfcRecord& r : m_table.records())
    if (isDrawnProduct(r))
      products.push_back(&r);
  if (products.empty())
    return;
  const double angleUnit = planeAngleUnit(m_table);
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(products.size())));
  // Products built but not yet taken wait in their slots. Threads that run a window ahead
  // of the product awaited wait until half of it is taken, so that the geometry held stays
  // bounded and the threads are woken seldom. The window stops growing past a few threads:
  // more of them share it rather than hold more geometry.
  const std::size_t window = kProductsAheadPerThread * std::min<std::size_t>(threads, kThreadsWidening);
  // No product is built a window or more ahead of the one awaited, so the slots are a ring of
  // a window's products, reused as they are taken, rather than one per product of the file.
  std::vector<std::optional<ProductGeometry>> slots(std::min(window, products.size()));
  const auto slot = [&](std::size_t product) -> std::optional<ProductGeometry>& {
    return slots[product % slots.size()];
  };
  std::mutex lock;
  std::condition_variable ready; // the product awaited is built
  std::condition_variable room;  // the threads that wait may go on
  std::size_t next = 0, taken = 0, waiting = 0;
  std::exception_ptr failure;
  // Products taken are freed by the building threads, not by the one that takes them, whose
  // work is the one part of the import that does not spread over the threads.
  std::vector<ProductGeometry> spent;
  const auto buildInTurn = [&] {
    // Not a record is read before the threads are named to the table.
    {
      const std::lock_guard<std::mutex> named(lock);
    }
    Placements placements(m_table);
    placements.setAngleUnit(angleUnit);
    const std::unique_ptr<GeometryKernel> kernel = m_kernels(placements);
    for (;;) {
      std::size_t i;
      std::vector<ProductGeometry> freed;
      {
        std::unique_lock<std::mutex> guard(lock);
        freed.swap(spent);
        if (!failure && next < products.size() && next >= taken + window) {
          ++waiting;
          room.wait(guard, [&] { return failure || next < taken + window / 2; });
          --waiting;
        }
        if (failure || next == products.size())
          return;
        i = next++;
      }
      freed.clear();
      std::optional<ProductGeometry> built;
      std::exception_ptr error;
      try {
        built = buildGuarded(*products[i], *kernel, placements);
        if (prepare)
          prepare(*built);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> guard(lock);
      slot(i) = std::move(built);
      if (error && !failure)
        failure = error;
      if (i == taken || error)
        ready.notify_one();
      if (error)
        room.notify_all();
    }
  };
  // What a thread cannot go on from (its kernel cannot be made, memory runs out) ends the
  // build as a product's failure does: it never leaves the thread, which would end the process.
  const auto work = [&] {
    try {
      buildInTurn();
    } catch (...) {
      std::lock_guard<std::mutex> guard(lock);
      if (!failure)
        failure = std::current_exception();
      ready.notify_one();
      room.notify_all();
    }
  };
  HxWorkerThreads workers;
  std::optional<IfcRecordTable::PropertiesHidden> hidden;
  try {
    {
      // The geometry reads no property record, so that the tree may give them back once it has
      // read them: a file that names one in its geometry finds it dangling, whenever it is read.
      // A thread the system cannot start is one fewer.
      const std::lock_guard<std::mutex> naming(lock);
      for (unsigned t = 0; t < threads && workers.start(work); ++t) {}
      if (workers.size() > 0)
        hidden.emplace(m_table, workers.handles());
    }
    if (workers.size() == 0) {
      buildHere(products, take, prepare);
      return;
    }
    ProductGeometry product;
    while (taken < products.size()) {
      {
        std::unique_lock<std::mutex> guard(lock);
        ready.wait(guard, [&] { return failure || slot(taken).has_value(); });
        if (failure)
          break;
        spent.push_back(std::move(product));
        product = std::move(*slot(taken));
        slot(taken).reset();
        ++taken;
        if (waiting && next < taken + window / 2)
          room.notify_all();
      }
      take(std::move(product));
    }
  } catch (...) {
    std::lock_guard<std::mutex> guard(lock);
    failure = failure ? failure : std::current_exception();
  }
  {
    std::lock_guard<std::mutex> guard(lock);
    room.notify_all(); // threads still waiting, after a failure
  }
  workers.join();
  if (failure)
    std::rethrow_exception(failure);
}

// The products built one after the other on the calling thread, where no thread could be
// started beside it.
void ProductGeometryBuilder::buildHere(const std::vector<const IfcRecord*>& products, const Sink& take,
                                       const Prepare& prepare)
{
  const IfcRecordTable::PropertiesHidden hidden(m_table, {pthread_self()});
  Placements placements(m_table);
  placements.setAngleUnit(planeAngleUnit(m_table));
  const std::unique_ptr<GeometryKernel> kernel = m_kernels(placements);
  for (const IfcRecord* product : products) {
    ProductGeometry built = buildGuarded(*product, *kernel, placements);
    if (prepare)
      prepare(built);
    take(std::move(built));
  }
}

} // namespace ifcimport
