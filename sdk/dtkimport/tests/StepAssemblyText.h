/*
 * Writes STEP text for a grid, a nesting or a set of external parts by appending numbered records
 * to one string. Each static function builds an object of its own, whose constructor adds the
 * shared contexts and, unless told not to, the cube; shapes are then placed by record number, and
 * text() wraps the records in header and footer. Records refer to numbers add() has already
 * returned, so a part is written before the assembly that places it, and an assembly's axes before
 * the representation that lists them.
 */
#pragma once

// STEP assemblies written for the tests: a unit cube of six planar faces, placed by
// assemblies as wide or as deep as a test needs.

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace dtkimport_test {

class StepAssemblyText
{
public:
  // The order counts: cube() uses both product contexts, m_geometry and m_origin, so it runs last.
  // Run earlier, it would write references to #0, a number no record gets.
  explicit StepAssemblyText(bool withCube = true)
  {
    const int context = add("APPLICATION_CONTEXT('core data for automotive mechanical design processes')");
    add("APPLICATION_PROTOCOL_DEFINITION('international standard','automotive_design',2000," + ref(context) + ")");
    m_productContext = add("PRODUCT_CONTEXT(''," + ref(context) + ",'mechanical')");
    m_definitionContext = add("PRODUCT_DEFINITION_CONTEXT('part definition'," + ref(context) + ",'design')");
    const int length = add("( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) )");
    const int angle = add("( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) )");
    const int solid = add("( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() )");
    const int uncertainty =
        add("UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07)," + ref(length) + ",'distance_accuracy_value','')");
    // One record of several types: it ties the units and the length uncertainty of 1.E-07
    // together, and each shape representation names it.
    m_geometry = add("( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((" + ref(uncertainty) +
                     ")) GLOBAL_UNIT_ASSIGNED_CONTEXT((" + ref(length) + "," + ref(angle) + "," + ref(solid) +
                     ")) REPRESENTATION_CONTEXT('','') )");
    // Shared by all shapes: each representation lists it, and each transformation in place()
    // starts from it.
    m_origin = axis(0, 0, 0);
    // Without the cube m_cube keeps its zeros and must not be placed.
    if (withCube)
      m_cube = cube();
  }

  // "Cube" placed count times by one assembly, "Grid", in rows along x.
  static std::string wide(int count)
  {
    StepAssemblyText step;
    // The rows are as long as the square root rounded up: 5 cubes give side 3, so three lie at y =
    // 0 and two at y = 2. A count of 0 gives side 0, but then the loop that divides by it does not
    // run.
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<std::array<double, 3>> offsets;
    for (int i = 0; i < count; ++i)
      offsets.push_back({2.0 * (i % side), 2.0 * (i / side), 0.0});
    step.assembly("Grid", step.m_cube, offsets);
    return step.text();
  }

  // levels assemblies, each placing two of the one below, 2^levels cubes in a row along x.
  static std::string deep(int levels)
  {
    StepAssemblyText step;
    // Each level places the shape before it twice, the second copy moved by 2 * 2^level, the
    // length of the row so far with its gap. With 3 levels the offsets are 2, 4 and 8 and the
    // cubes lie at x = 0, 2, up to 14. The records grow by a fixed set per level while the cubes
    // double. With 0 levels the file holds the cube alone.
    Shape below = step.m_cube;
    for (int level = 0; level < levels; ++level)
      below = step.assembly("Level " + std::to_string(level), below, {{0, 0, 0}, {std::ldexp(2.0, level), 0, 0}});
    return step.text();
  }

  // An assembly "Housing" of parts that lie in files of their own, as an assembly exported as
  // separate files writes it: each part a product whose definition names the file (a
  // DOCUMENT_FILE record) and whose shape is an origin alone, placed at its offset.
  static std::string external(const std::vector<std::pair<std::string, std::array<double, 3>>>& placements)
  {
    StepAssemblyText step(false);
    const int kind = step.add("DOCUMENT_TYPE('')");
    std::map<std::string, Shape> parts;
    // A file named twice becomes one part with two placements, not two products.
    for (const auto& [file, offset] : placements)
      if (!parts.count(file))
        parts[file] = step.externalPart(file, kind);
    // Runs parallel to placements: axes[i] is where placements[i] goes.
    std::vector<int> axes;
    std::string items = ref(step.m_origin);
    for (const auto& placement : placements) {
      const auto& o = placement.second;
      axes.push_back(step.axis(o[0], o[1], o[2]));
      items += "," + ref(axes.back());
    }
    const int representation = step.add("SHAPE_REPRESENTATION('',(" + items + ")," + ref(step.m_geometry) + ")");
    const Shape housing{step.product("Housing", representation), representation};
    for (std::size_t i = 0; i < placements.size(); ++i)
      step.place(housing, parts[placements[i].first], axes[i], int(i));
    return step.text();
  }

private:
  // The two record numbers by which a shape is placed: usage records name the definition, and the
  // geometric link names the representation. Zero means not yet written.
  struct Shape
  {
    int definition = 0;
    int representation = 0;
  };

  static std::string ref(int n) { return "#" + std::to_string(n); }

  // The argument is built before the number is taken, so in nested calls the inner record gets the
  // lower number. Where one expression adds two records side by side, C++ leaves their order open;
  // the references still match, but do not rely on the exact numbers.
  int add(const std::string& record)
  {
    m_records += ref(++m_last) + " = " + record + ";\n";
    return m_last;
  }

  int point(double x, double y, double z)
  {
    // 17 significant digits let a double be read back exactly, which large offsets and fractions
    // need.
    char text[96];
    std::snprintf(text, sizeof text, "CARTESIAN_POINT('',(%.17g,%.17g,%.17g))", x, y, z);
    return add(text);
  }

  int direction(double x, double y, double z)
  {
    char text[96];
    std::snprintf(text, sizeof text, "DIRECTION('',(%g,%g,%g))", x, y, z);
    return add(text);
  }

  // The directions are Z, then X, and are the same in each call, so a placement made with this
  // axis moves a child without turning it.
  int axis(double x, double y, double z)
  {
    const int at = point(x, y, z);
    return add("AXIS2_PLACEMENT_3D(''," + ref(at) + "," + ref(direction(0, 0, 1)) + "," + ref(direction(1, 0, 0)) +
               ")");
  }

  // Adds the chain from product to definition and ties the representation to it. Returns the
  // definition, since that is what place() refers to. The name goes between the quotes as it is,
  // so it must hold no apostrophe.
  int product(const std::string& name, int representation)
  {
    const int p = add("PRODUCT('" + name + "','" + name + "',''," + "(" + ref(m_productContext) + "))");
    const int formation = add("PRODUCT_DEFINITION_FORMATION(''," + std::string("''") + "," + ref(p) + ")");
    const int definition =
        add("PRODUCT_DEFINITION('design',''," + ref(formation) + "," + ref(m_definitionContext) + ")");
    const int shape = add("PRODUCT_DEFINITION_SHAPE(''," + std::string("''") + "," + ref(definition) + ")");
    add("SHAPE_DEFINITION_REPRESENTATION(" + ref(shape) + "," + ref(representation) + ")");
    return definition;
  }

  Shape cube()
  {
    // The bits of a corner's index are its x, y and z: corner 5 is binary 101, the point (1,0,1).
    // The face loops below rely on this numbering.
    std::vector<int> corners;
    for (int i = 0; i < 8; ++i)
      corners.push_back(point(i & 1, i >> 1 & 1, i >> 2 & 1));
    struct Face
    {
      int loop[4];
      double normal[3], across[3];
    };
    // Each loop runs counterclockwise seen from outside, so it agrees with the normal beside it:
    // 0, 2, 3, 1 goes along y, then along x, and y cross x is -z. Changing the order of a loop
    // means changing its normal too.
    const Face faces[] = {
        {{0, 2, 3, 1}, {0, 0, -1}, {1, 0, 0}}, {{4, 5, 7, 6}, {0, 0, 1}, {1, 0, 0}},
        {{0, 1, 5, 4}, {0, -1, 0}, {1, 0, 0}}, {{2, 6, 7, 3}, {0, 1, 0}, {1, 0, 0}},
        {{0, 4, 6, 2}, {-1, 0, 0}, {0, 1, 0}}, {{1, 3, 7, 5}, {1, 0, 0}, {0, 1, 0}},
    };
    std::string shell;
    for (const Face& f : faces) {
      std::string loop;
      for (const int corner : f.loop)
        loop += (loop.empty() ? "" : ",") + ref(corners[corner]);
      const int bound = add("FACE_OUTER_BOUND(''," + ref(add("POLY_LOOP('',(" + loop + "))")) + ",.T.)");
      // The frame sits on the loop's first corner, so the plane passes through the face; the
      // normal is its Z axis and across its X axis.
      const int frame = add("AXIS2_PLACEMENT_3D(''," + ref(corners[f.loop[0]]) + "," +
                            ref(direction(f.normal[0], f.normal[1], f.normal[2])) + "," +
                            ref(direction(f.across[0], f.across[1], f.across[2])) + ")");
      const int plane = add("PLANE(''," + ref(frame) + ")");
      shell += (shell.empty() ? "" : ",") + ref(add("FACE_SURFACE('',(" + ref(bound) + ")," + ref(plane) + ",.T.)"));
    }
    // The faces share the eight point records, so neighbours meet in the same points and the shell
    // closes.
    const int brep = add("FACETED_BREP(''," + ref(add("CLOSED_SHELL('',(" + shell + "))")) + ")");
    const int representation = add("FACETED_BREP_SHAPE_REPRESENTATION(''," + std::string("(") + ref(brep) + "," +
                                   ref(m_origin) + ")," + ref(m_geometry) + ")");
    return {product("Cube", representation), representation};
  }

  // Builds its own chain instead of calling product(), because the definition here is of another
  // type, one that lists the document.
  Shape externalPart(const std::string& file, int kind)
  {
    const int document = add("DOCUMENT_FILE('" + file + "','',$," + ref(kind) + ",'',$)");
    add("DOCUMENT_REPRESENTATION_TYPE('digital'," + ref(document) + ")");
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // string; "parts/bolt.stp" gives "bolt.stp".
    const std::string name = file.substr(file.find_last_of("/\\") + 1);
    const int p = add("PRODUCT('" + name + "','" + name + "','',(" + ref(m_productContext) + "))");
    const int formation = add("PRODUCT_DEFINITION_FORMATION('',''," + ref(p) + ")");
    const int definition = add("PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS('design',''," + ref(formation) + "," +
                               ref(m_definitionContext) + ",(" + ref(document) + "))");
    const int shape = add("PRODUCT_DEFINITION_SHAPE('',''," + ref(definition) + ")");
    // The origin is the only item: place() needs it as the start of the transformation, and there
    // is no geometry beside it.
    const int representation = add("SHAPE_REPRESENTATION('',(" + ref(m_origin) + ")," + ref(m_geometry) + ")");
    add("SHAPE_DEFINITION_REPRESENTATION(" + ref(shape) + "," + ref(representation) + ")");
    const int property = add("PROPERTY_DEFINITION('external definition',''," + ref(document) + ")");
    const int format = add("DESCRIPTIVE_REPRESENTATION_ITEM('STEP AP214','STEP AP214')");
    add("PROPERTY_DEFINITION_REPRESENTATION(" + ref(property) + "," +
        ref(add("REPRESENTATION('',(" + ref(format) + ")," + ref(m_geometry) + ")")) + ")");
    add("APPLIED_DOCUMENT_REFERENCE(" + ref(document) + ",'',(" + ref(definition) + "))");
    return {definition, representation};
  }

  // The child placed in the parent at the axis of the parent's representation.
  void place(const Shape& parent, const Shape& child, int axisOfParent, int index)
  {
    // The index numbers the usages within one parent, from 0, so it repeats between assemblies.
    const int usage = add("NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + std::to_string(index) + "','','', " +
                          ref(parent.definition) + "," + ref(child.definition) + ",$)");
    const int shape = add("PRODUCT_DEFINITION_SHAPE(''," + std::string("''") + "," + ref(usage) + ")");
    // Carries the origin onto the parent's axis: with the axis at (2,0,0) the child moves by 2
    // along x.
    const int transformation = add("ITEM_DEFINED_TRANSFORMATION(''," + std::string("''") + "," + ref(m_origin) + "," +
                                   ref(axisOfParent) + ")");
    // The child's representation comes first and the parent's second, in the same order as the
    // origin and the axis in the transformation. Swapping one pair alone would reverse the
    // placement.
    const int link = add("( REPRESENTATION_RELATIONSHIP('',''," + ref(child.representation) + "," +
                         ref(parent.representation) + ") REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(" +
                         ref(transformation) + ") SHAPE_REPRESENTATION_RELATIONSHIP() )");
    add("CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(" + ref(link) + "," + ref(shape) + ")");
  }

  // The axes go into the representation's items because place() later refers to them as part of
  // the parent. Empty offsets give a product with an origin and no children.
  Shape assembly(const std::string& name, const Shape& child, const std::vector<std::array<double, 3>>& offsets)
  {
    std::vector<int> axes;
    std::string items = ref(m_origin);
    for (const auto& o : offsets) {
      axes.push_back(axis(o[0], o[1], o[2]));
      items += "," + ref(axes.back());
    }
    const int representation = add("SHAPE_REPRESENTATION('',(" + items + ")," + ref(m_geometry) + ")");
    const Shape assembled{product(name, representation), representation};
    for (std::size_t i = 0; i < axes.size(); ++i)
      place(assembled, child, axes[i], int(i));
    return assembled;
  }

  // Changes nothing, so it can be called again after more records are added.
  std::string text() const
  {
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n" +
           m_records + "ENDSEC;\nEND-ISO-10303-21;\n";
  }

  std::string m_records;
  // The last number given out; the first record is #1, which leaves 0 free to mean none.
  int m_last = 0;
  int m_productContext = 0, m_definitionContext = 0, m_geometry = 0, m_origin = 0;
  Shape m_cube;
};

} // namespace dtkimport_test
