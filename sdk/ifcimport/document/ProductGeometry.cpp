#include "document/ProductGeometry.h"

#include "geometry/GeometryError.h"

#include <atomic>
#include <thread>

namespace ifcimport {
namespace {

// Representations that show something other than the body.
bool isDrawnRepresentation(const IfcRecord& representation)
{
  const std::string id = textOf(representation.arg(1));
  return id != "Box" && id != "Clearance" && id != "BoundingBox";
}

} // namespace

namespace {

// The unit of the project's unit assignment of that type, or null.
const IfcRecord* projectUnit(const IfcRecordTable& table, const char* unitType)
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCPROJECT"))
      if (const IfcRecord* assignment = table.ref(r, 8))
        for (const IfcRecord* unit : table.refs(assignment->arg(0)))
          if (textOf(unit->arg(1)) == unitType)
            return unit;
  return nullptr;
}

// The factor of an SI unit's prefix, or of a conversion-based unit to its SI unit.
double unitFactor(const IfcRecordTable& table, const IfcRecord* unit)
{
  if (!unit)
    return 1.0;
  if (unit->is("IFCCONVERSIONBASEDUNIT") || unit->is("IFCCONVERSIONBASEDUNITWITHOFFSET"))
  {
    const IfcRecord* measure = table.ref(*unit, 3);
    return measure ? realOf(measure->arg(0), 1.0) * unitFactor(table, table.ref(*measure, 1)) : 1.0;
  }
  static const std::pair<const char*, double> prefixes[] = {
    {"EXA", 1e18}, {"PETA", 1e15}, {"TERA", 1e12}, {"GIGA", 1e9}, {"MEGA", 1e6}, {"KILO", 1e3}, {"HECTO", 1e2},
    {"DECA", 1e1}, {"DECI", 1e-1}, {"CENTI", 1e-2}, {"MILLI", 1e-3}, {"MICRO", 1e-6}, {"NANO", 1e-9},
    {"PICO", 1e-12}, {"FEMTO", 1e-15}, {"ATTO", 1e-18}};
  const std::string prefix = textOf(unit->arg(2));
  for (const auto& p : prefixes)
    if (prefix == p.first)
      return p.second;
  return 1.0;
}

} // namespace

double planeAngleUnit(const IfcRecordTable& table)
{
  return unitFactor(table, projectUnit(table, "PLANEANGLEUNIT"));
}

double lengthUnit(const IfcRecordTable& table)
{
  return unitFactor(table, projectUnit(table, "LENGTHUNIT"));
}

ProductGeometryBuilder::ProductGeometryBuilder(const IfcRecordTable& table, const StyleTable& styles,
                                               KernelFactory kernels)
  : m_table(table), m_styles(styles), m_kernels(std::move(kernels)), m_product(table.entity("ifcproduct")),
    m_subtraction(table.entity("ifcfeatureelementsubtraction"))
{
  for (const IfcRecord& r : table.records())
    if (r.is("IFCRELVOIDSELEMENT"))
    {
      const IfcRecord* host = table.ref(r, 4);
      const IfcRecord* opening = table.ref(r, 5);
      if (host && opening)
        m_openings[host->label].push_back(opening);
    }
}

bool ProductGeometryBuilder::isDrawnProduct(const IfcRecord& r) const
{
  if (!r.isKindOf(m_product) || r.isKindOf(m_subtraction))
    return false;
  const bool linear = r.is("IFCALIGNMENT") && r.arg(7).untyped().kind == IfcValue::Kind::Reference;
  return r.arg(6).untyped().kind == IfcValue::Kind::Reference || linear;
}

void ProductGeometryBuilder::skip(std::uint64_t label, const std::string& reason)
{
  std::lock_guard<std::mutex> lock(m_skippedMutex);
  m_skipped.push_back({label, reason});
}

void ProductGeometryBuilder::addRepresentations(const IfcRecord& product, const Transform& world, GeometryKernel& kernel,
                                                std::vector<ItemGeometry>& out)
{
  if (const IfcRecord* shape = m_table.ref(product, 6))
    for (const IfcRecord* representation : m_table.refs(shape->arg(2)))
    {
      if (!isDrawnRepresentation(*representation))
        continue;
      for (const IfcRecord* item : m_table.refs(representation->arg(3)))
      {
        try
        {
          kernel.addItem(*item, world, out);
        }
        catch (const GeometryError& e)
        {
          skip(e.label(), e.what());
        }
        catch (const std::exception& e)
        {
          skip(item->label, e.what());
        }
        for (const GeometryError& e : kernel.takeLeftOut())
          skip(e.label(), e.what());
      }
    }
  // An alignment draws its axis curve.
  if (product.is("IFCALIGNMENT") && out.empty())
    if (const IfcRecord* axis = m_table.ref(product, 7))
    {
      try
      {
        kernel.addItem(*axis, world, out);
      }
      catch (const GeometryError& e)
      {
        skip(e.label(), e.what());
      }
    }
}

void ProductGeometryBuilder::cutOpenings(const IfcRecord& host, std::vector<ItemGeometry>& items, GeometryKernel& kernel,
                                         Placements& placements)
{
  const auto found = m_openings.find(host.label);
  if (found == m_openings.end())
    return;
  for (const IfcRecord* opening : found->second)
  {
    try
    {
      std::vector<ItemGeometry> cut;
      addRepresentations(*opening, placements.objectPlacement(m_table.ref(*opening, 5)), kernel, cut);
      kernel.subtract(items, cut);
    }
    catch (const GeometryError& e)
    {
      skip(e.label() ? e.label() : opening->label, std::string("the opening was not cut: ") + e.what());
    }
  }
}

ProductGeometry ProductGeometryBuilder::buildOne(const IfcRecord& product, GeometryKernel& kernel, Placements& placements)
{
  ProductGeometry result;
  result.product = &product;
  Transform world;
  try
  {
    world = placements.objectPlacement(m_table.ref(product, 5));
  }
  catch (const GeometryError& e)
  {
    skip(e.label(), e.what());
    return result;
  }
  addRepresentations(product, world, kernel, result.items);
  cutOpenings(product, result.items, kernel, placements);
  try
  {
    kernel.finish(result.items);
  }
  catch (const GeometryError& e)
  {
    skip(e.label() ? e.label() : product.label, e.what());
  }
  const std::optional<SurfaceColor> elementColor = m_styles.ofElement(product.label);
  for (const ItemGeometry& item : result.items)
  {
    std::optional<SurfaceColor> c = m_styles.ofItem(item.styleItem);
    if (!c && item.mappedBy)
      c = m_styles.ofItem(item.mappedBy);
    result.colors.push_back(c ? c : elementColor);
  }
  return result;
}

std::vector<ProductGeometry> ProductGeometryBuilder::build(unsigned threads)
{
  std::vector<const IfcRecord*> products;
  for (const IfcRecord& r : m_table.records())
    if (isDrawnProduct(r))
      products.push_back(&r);
  std::vector<ProductGeometry> results(products.size());
  std::atomic<std::size_t> next{0};
  auto work = [&] {
    Placements placements(m_table);
    const std::unique_ptr<GeometryKernel> kernel = m_kernels(placements);
    for (std::size_t i = next++; i < products.size(); i = next++)
      results[i] = buildOne(*products[i], *kernel, placements);
  };
  threads = std::max(1u, std::min<unsigned>(threads, static_cast<unsigned>(products.size())));
  std::vector<std::thread> workers;
  for (unsigned t = 1; t < threads; ++t)
    workers.emplace_back(work);
  work();
  for (std::thread& w : workers)
    w.join();
  return results;
}

} // namespace ifcimport
