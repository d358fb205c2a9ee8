#include "geometry/SolidKernel.h"

#include "geometry/GeometryError.h"

#include "lumiste/import/StlReader.h"
#include "lumiste/store/Failure.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <BRepAlgoAPI_Common.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_GTransform.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Standard_Failure.hxx>
#include <StlAPI_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax1.hxx>
#include <gp_Circ.hxx>
#include <gp_Ax2.hxx>
#include <gp_GTrsf.hxx>
#include <gp_Trsf.hxx>

namespace ifcimport {

// The exact solid an item keeps until the end.
struct SolidShape
{
  TopoDS_Shape shape;
};

namespace {

gp_Pnt pnt(Vec3 p) { return gp_Pnt(p.x, p.y, p.z); }

// The transform as Open CASCADE's general transform (it may scale unevenly or mirror).
TopoDS_Shape transformed(const TopoDS_Shape& shape, const Transform& t)
{
  gp_GTrsf g;
  const Vec3 cols[3] = {t.x, t.y, t.z};
  for (int c = 0; c < 3; ++c)
  {
    g.SetValue(1, c + 1, cols[c].x);
    g.SetValue(2, c + 1, cols[c].y);
    g.SetValue(3, c + 1, cols[c].z);
  }
  g.SetTranslationPart(gp_XYZ(t.origin.x, t.origin.y, t.origin.z));
  const double det = t.determinant();
  const double scale = std::cbrt(std::fabs(det));
  const bool rigid = std::fabs(length(t.x) - scale) < 1e-9 * scale && std::fabs(length(t.y) - scale) < 1e-9 * scale &&
                     std::fabs(length(t.z) - scale) < 1e-9 * scale && std::fabs(dot(t.x, t.y)) < 1e-9 * scale * scale &&
                     std::fabs(dot(t.x, t.z)) < 1e-9 * scale * scale && det > 0;
  if (rigid)
  {
    gp_Trsf r;
    const Vec3 x = t.x * (1 / scale), y = t.y * (1 / scale), z = t.z * (1 / scale);
    r.SetValues(x.x, y.x, z.x, 0, x.y, y.y, z.y, 0, x.z, y.z, z.z, 0);
    gp_Trsf s;
    s.SetScale(gp_Pnt(0, 0, 0), scale);
    gp_Trsf m;
    m.SetTranslation(gp_Vec(t.origin.x, t.origin.y, t.origin.z));
    return BRepBuilderAPI_Transform(shape, m * r * s, true).Shape();
  }
  return BRepBuilderAPI_GTransform(shape, g, true).Shape();
}

TopoDS_Wire wireOf(const std::vector<Vec2>& loop)
{
  BRepBuilderAPI_MakePolygon polygon;
  for (const Vec2& p : loop)
    polygon.Add(gp_Pnt(p.x, p.y, 0));
  polygon.Close();
  if (!polygon.IsDone())
    throw Standard_Failure("the profile loop is degenerate");
  return polygon.Wire();
}

TopoDS_Face faceOf(const Region& region)
{
  BRepBuilderAPI_MakeFace face(wireOf(region.outer), true);
  for (const auto& hole : region.holes)
  {
    TopoDS_Wire w = wireOf(hole);
    face.Add(w);
  }
  if (!face.IsDone())
    throw Standard_Failure("the profile makes no face");
  return face.Face();
}

// A circle profile's exact face: a full circle edge, with a hollow one's inner circle.
bool circleFace(const IfcRecord& profile, TopoDS_Face& out)
{
  const bool hollow = profile.is("IFCCIRCLEHOLLOWPROFILEDEF");
  if (!profile.is("IFCCIRCLEPROFILEDEF") && !hollow)
    return false;
  const double r = realOf(profile.arg(3), 0.0);
  if (!(r > 0.0))
    return false;
  auto circleWire = [](double radius, bool reversed) {
    gp_Ax2 axis(gp_Pnt(0, 0, 0), gp_Dir(0, 0, reversed ? -1 : 1));
    return BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(gp_Circ(axis, radius)).Edge()).Wire();
  };
  BRepBuilderAPI_MakeFace face(circleWire(r, false), true);
  const double t = hollow ? realOf(profile.arg(4), 0.0) : 0.0;
  if (hollow && t > 0.0 && t < r)
    face.Add(circleWire(r - t, true));
  out = face.Face();
  return true;
}

Box3 boundsOf(const TopoDS_Shape& shape)
{
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  Box3 out;
  if (box.IsVoid())
    return out;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  out.add(Vec3{x0, y0, z0});
  out.add(Vec3{x1, y1, z1});
  return out;
}

template <class Op>
TopoDS_Shape booleanResult(Op&& op, std::uint64_t label)
{
  op.Build();
  if (!op.IsDone() || op.HasErrors())
    throw GeometryError(label, "the solid kernel's boolean failed");
  return op.Shape();
}

} // namespace

SolidKernel::SolidKernel(Placements& placements, const Tessellation& tessellation, double angleUnit)
  : m_placements(placements), m_table(placements.table()), m_tessellation(tessellation), m_angleUnit(angleUnit),
    m_mesh(placements, tessellation, angleUnit)
{
}

SolidKernel::~SolidKernel() = default;

bool SolidKernel::isExact(const IfcRecord& item) const
{
  static const char* const exact[] = {"IFCEXTRUDEDAREASOLID", "IFCREVOLVEDAREASOLID", "IFCBOOLEANRESULT",
                                      "IFCBOOLEANCLIPPINGRESULT", "IFCCSGSOLID", "IFCBLOCK",
                                      "IFCRIGHTCIRCULARCYLINDER", "IFCSPHERE"};
  for (const char* name : exact)
    if (item.is(name))
      return true;
  return false;
}

TopoDS_Shape SolidKernel::extrusion(const IfcRecord& item)
{
  const Extrusion e = extrusionOf(item, m_placements);
  const IfcRecord* profile = e.profile;
  const Vec3 d = e.direction;
  const double depth = e.depth;
  TopoDS_Face face;
  TopoDS_Shape solid;
  if (circleFace(*profile, face))
    solid = BRepPrimAPI_MakePrism(
      transformed(face, m_placements.axisPlacement(m_table.ref(*profile, 2))), gp_Vec(d.x * depth, d.y * depth, d.z * depth)).Shape();
  else
  {
    TopoDS_Shape all;
    for (const Region& region : m_mesh.profiles().regions(*profile))
    {
      TopoDS_Shape prism = BRepPrimAPI_MakePrism(faceOf(region), gp_Vec(d.x * depth, d.y * depth, d.z * depth)).Shape();
      all = all.IsNull() ? prism : booleanResult(BRepAlgoAPI_Fuse(all, prism), item.label);
    }
    solid = all;
  }
  return transformed(solid, m_placements.axisPlacement(m_table.ref(item, 1)));
}

TopoDS_Shape SolidKernel::revolution(const IfcRecord& item)
{
  const IfcRecord* profile = m_table.ref(item, 0);
  const IfcRecord* axis = m_table.ref(item, 2);
  if (!profile || !axis)
    throw GeometryError(item.label, "the revolution has no profile or no axis");
  const double angle = realOf(item.arg(3), 0.0) * m_angleUnit;
  const Vec3 o = m_placements.point(m_table.ref(*axis, 0));
  const Vec3 dir = m_placements.direction(m_table.ref(*axis, 1), {0, 1, 0});
  TopoDS_Shape all;
  for (const Region& region : m_mesh.profiles().regions(*profile))
  {
    TopoDS_Shape solid = BRepPrimAPI_MakeRevol(faceOf(region), gp_Ax1(pnt(o), gp_Dir(dir.x, dir.y, dir.z)), angle).Shape();
    all = all.IsNull() ? solid : booleanResult(BRepAlgoAPI_Fuse(all, solid), item.label);
  }
  return transformed(all, m_placements.axisPlacement(m_table.ref(item, 1)));
}

// The half-space as a large box on the material's side of its plane, bounded by the
// polygon's prism when it is a bounded half-space.
TopoDS_Shape SolidKernel::halfSpace(const IfcRecord& item, const TopoDS_Shape& other)
{
  // The mesh kernel's box, rebuilt exactly in the plane's frame.
  const Mesh box = m_mesh.halfSpace(item, boundsOf(other));
  const Transform plane = m_placements.axisPlacement(m_table.ref(*m_table.ref(item, 0), 0));
  const Transform toPlane = plane.inverse();
  Box3 local;
  for (const Vec3& p : box.points)
    local.add(toPlane.point(p));
  TopoDS_Shape solid = BRepPrimAPI_MakeBox(pnt(local.min), pnt(local.max)).Shape();
  if (item.is("IFCPOLYGONALBOUNDEDHALFSPACE"))
  {
    Region region;
    region.outer = m_mesh.curves().loop(*m_table.ref(item, 3));
    normalizeRegion(region);
    const double reach = length(local.size()) + 1.0;
    TopoDS_Shape prism = BRepPrimAPI_MakePrism(faceOf(region), gp_Vec(0, 0, 2 * reach)).Shape();
    Transform lift;
    lift.origin = {0, 0, -reach};
    prism = transformed(prism, plane.inverse() * m_placements.axisPlacement(m_table.ref(item, 2)) * lift);
    solid = booleanResult(BRepAlgoAPI_Common(solid, prism), item.label);
  }
  return transformed(solid, plane);
}

TopoDS_Shape SolidKernel::boolean(const IfcRecord& item)
{
  const IfcRecord* first = m_table.ref(item, 1);
  const IfcRecord* second = m_table.ref(item, 2);
  if (!first || !second)
    throw GeometryError(item.label, "the boolean lacks an operand");
  const TopoDS_Shape a = shape(*first);
  const bool half = second->is("IFCHALFSPACESOLID") || second->is("IFCPOLYGONALBOUNDEDHALFSPACE") ||
                    second->is("IFCBOXEDHALFSPACE");
  const TopoDS_Shape b = half ? halfSpace(*second, a) : shape(*second);
  const std::string op = textOf(item.arg(0));
  if (op == "UNION")
    return booleanResult(BRepAlgoAPI_Fuse(a, b), item.label);
  if (op == "INTERSECTION")
    return booleanResult(BRepAlgoAPI_Common(a, b), item.label);
  return booleanResult(BRepAlgoAPI_Cut(a, b), item.label);
}

TopoDS_Shape SolidKernel::primitive(const IfcRecord& item)
{
  const Transform position = m_placements.axisPlacement(m_table.ref(item, 0));
  TopoDS_Shape solid;
  if (item.is("IFCBLOCK"))
    solid = BRepPrimAPI_MakeBox(realOf(item.arg(1), 0.0), realOf(item.arg(2), 0.0), realOf(item.arg(3), 0.0)).Shape();
  else if (item.is("IFCRIGHTCIRCULARCYLINDER"))
    solid = BRepPrimAPI_MakeCylinder(realOf(item.arg(2), 0.0), realOf(item.arg(1), 0.0)).Shape();
  else if (item.is("IFCSPHERE"))
    solid = BRepPrimAPI_MakeSphere(realOf(item.arg(1), 0.0)).Shape();
  else
    throw GeometryError(item.label, "unsupported solid " + std::string(item.entity));
  return transformed(solid, position);
}

TopoDS_Shape SolidKernel::shape(const IfcRecord& item)
{
  const NestingGuard nesting(m_nesting, item.label);
  if (item.is("IFCEXTRUDEDAREASOLID"))
    return extrusion(item);
  if (item.is("IFCREVOLVEDAREASOLID"))
    return revolution(item);
  if (item.is("IFCBOOLEANRESULT") || item.is("IFCBOOLEANCLIPPINGRESULT"))
    return boolean(item);
  if (item.is("IFCCSGSOLID"))
  {
    const IfcRecord* root = m_table.ref(item, 0);
    if (!root)
      throw GeometryError(item.label, "the CSG solid has no tree");
    return shape(*root);
  }
  return primitive(item);
}

void SolidKernel::addItem(const IfcRecord& item, const Transform& placement, std::vector<ItemGeometry>& out)
{
  if (!isExact(item))
  {
    m_mesh.addItem(item, placement, out);
    return;
  }
  try
  {
    ItemGeometry geometry;
    geometry.styleItem = item.label;
    geometry.solid = std::make_shared<SolidShape>(SolidShape{transformed(shape(item), placement)});
    out.push_back(std::move(geometry));
  }
  catch (const Standard_Failure&)
  {
    // What the exact kernel cannot build, the mesh kernel may still.
    m_mesh.addItem(item, placement, out);
  }
}

void SolidKernel::subtract(std::vector<ItemGeometry>& host, const std::vector<ItemGeometry>& openings)
{
  std::vector<ItemGeometry> meshOpenings;
  for (const ItemGeometry& opening : openings)
  {
    if (!opening.solid)
    {
      meshOpenings.push_back(opening);
      continue;
    }
    for (ItemGeometry& h : host)
      if (h.solid)
      {
        try
        {
          h.solid->shape = booleanResult(BRepAlgoAPI_Cut(h.solid->shape, opening.solid->shape), opening.styleItem);
        }
        catch (const Standard_Failure&)
        {
          throw GeometryError(opening.styleItem, "the solid kernel could not cut the opening");
        }
      }
    ItemGeometry asMesh = opening;
    asMesh.mesh = tessellate(opening.solid->shape);
    asMesh.solid.reset();
    meshOpenings.push_back(std::move(asMesh));
  }
  // Hosts the exact kernel did not build are cut on their meshes.
  std::vector<ItemGeometry*> meshHosts;
  std::vector<ItemGeometry> plain;
  for (ItemGeometry& h : host)
    if (!h.solid && !h.mesh.isEmpty())
      plain.push_back(h);
  if (plain.empty())
    return;
  m_mesh.subtract(plain, meshOpenings);
  std::size_t k = 0;
  for (ItemGeometry& h : host)
    if (!h.solid && !h.mesh.isEmpty())
      h.mesh = std::move(plain[k++].mesh);
}

// The kernel's triangles reach us as a binary STL written by the kernel itself: the
// packaged kernel's headers for reading a face's triangulation directly are incomplete.
Mesh SolidKernel::tessellate(const TopoDS_Shape& shape) const
{
  const double linear = m_tessellation.deviation > 0 ? m_tessellation.deviation : 0.5;
  const double angular = 2 * kPi / std::max(3u, m_tessellation.minPerCircle);
  BRepMesh_IncrementalMesh mesher(shape, linear, false, angular, false);
  std::ostringstream name;
  name << "hfn-solid-" << ::getpid() << "-" << std::this_thread::get_id() << ".stl";
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name.str();
  StlAPI_Writer writer;
  writer.ASCIIMode() = Standard_False;
  const bool written = writer.Write(shape, path.string().c_str());
  std::vector<std::uint8_t> bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  Mesh mesh;
  if (!written || bytes.size() <= 84)
    return mesh;
  try
  {
    for (const lumiste::StlTriangle& t : lumiste::readStl(bytes))
    {
      const auto base = static_cast<std::uint32_t>(mesh.points.size());
      for (const lumiste::Vec3& v : t.vertices)
        mesh.points.push_back({v.x, v.y, v.z});
      mesh.triangles.push_back({base, base + 1, base + 2});
    }
  }
  catch (const lumiste::Failure&)
  {
    return Mesh{};
  }
  return mesh;
}

void SolidKernel::finish(std::vector<ItemGeometry>& items)
{
  for (ItemGeometry& item : items)
    if (item.solid)
    {
      try
      {
        item.mesh = tessellate(item.solid->shape);
      }
      catch (const Standard_Failure&)
      {
        throw GeometryError(item.styleItem, "the solid kernel could not tessellate the solid");
      }
      item.solid.reset();
    }
}

} // namespace ifcimport
