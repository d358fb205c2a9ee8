/*
 * Builds a STEP file in memory from numbered records, for tests that mix ready-made parts with
 * records of their own. The constructor adds the contexts and the part "Beside"; a test then adds
 * curves, surfaces or raw records and passes their numbers to wire(), face() or part(), and text()
 * returns the whole file. The shape methods end in part(), which turns a representation into a
 * product, so a record added without it belongs to no product unless the test links it itself.
 */
#pragma once

// STEP files of small parts written for the tests: the contexts a part needs, a part "Beside"
// of one line segment, and the records and parts each test adds.

#include <cstdio>
#include <string>
#include <utility>

namespace dtkimport_test {

// Free rather than a member, so that a test can write references inside the records it hands to
// add().
inline std::string ref(int n)
{
  return "#" + std::to_string(n);
}

// Returns the text of a record, not a number: it has to go through add() before a part can use it.
// On the curve of line(), whose vector has length 1, the parameters 0 to 10 cut a segment 10 long.
inline std::string trimmed(int basis)
{
  return "TRIMMED_CURVE(''," + ref(basis) + ",(PARAMETER_VALUE(0.)),(PARAMETER_VALUE(10.)),.T.,.PARAMETER.)";
}

// A STEP file of parts written for the tests: the contexts they need, a part "Beside" of one
// line segment, and what each case adds.
class StepPartText
{
public:
  // wire() needs the product contexts and m_geometry, so "Beside" is added last.
  StepPartText()
  {
    const int context = add("APPLICATION_CONTEXT('core data for automotive mechanical design processes')");
    m_productContext = add("PRODUCT_CONTEXT(''," + ref(context) + ",'mechanical')");
    m_definitionContext = add("PRODUCT_DEFINITION_CONTEXT('part definition'," + ref(context) + ",'design')");
    const int length = add("( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) )");
    const int angle = add("( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) )");
    const int solid = add("( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() )");
    m_geometry = add("( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNIT_ASSIGNED_CONTEXT((" + ref(length) + "," +
                     ref(angle) + "," + ref(solid) + ")) REPRESENTATION_CONTEXT('','') )");
    wire("Beside", add(trimmed(line())));
  }

  // Nested calls number the inner record first, as the argument is complete before m_last goes up.
  // A record that must name itself or a later one can use next(), provided nothing else is added
  // in between.
  int add(const std::string& record)
  {
    m_records += ref(++m_last) + " = " + record + ";\n";
    return m_last;
  }
  // The number the next record added gets.
  int next() const { return m_last + 1; }

  // Unbounded, along x from the origin; trimmed() gives it ends.
  int line()
  {
    const int at = add("CARTESIAN_POINT('',(0.,0.,0.))");
    const int along = add("VECTOR(''," + ref(add("DIRECTION('',(1.,0.,0.))")) + ",1.)");
    return add("LINE(''," + ref(at) + "," + ref(along) + ")");
  }

  // The plane z = 0, with its normal along +z. A face() at another height does not lie on it.
  int plane()
  {
    const int at = add("CARTESIAN_POINT('',(0.,0.,0.))");
    return add("PLANE(''," +
               ref(add("AXIS2_PLACEMENT_3D(''," + ref(at) + "," + ref(add("DIRECTION('',(0.,0.,1.))")) + "," +
                       ref(add("DIRECTION('',(1.,0.,0.))")) + ")")) +
               ")");
  }

  // A part of the curve alone.
  void wire(const std::string& name, int curve)
  {
    const int set = add("GEOMETRIC_CURVE_SET('',(" + ref(curve) + "))");
    part(name,
         add("GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(" + ref(set) + ")," + ref(m_geometry) + ")"));
  }

  // A part of one square face on the surface, at the height given.
  void face(const std::string& name, int surface, double z)
  {
    // The corners run counterclockwise seen from +z. The height is written by std::to_string with
    // six decimals, so 0.5 becomes 0.500000 and a height below half a millionth becomes zero.
    // Nothing here compares the surface with the corners, so a test can pass the number of
    // whatever record it wants as the surface.
    std::string loop;
    for (const auto& [x, y] : {std::pair(0, 0), std::pair(1, 0), std::pair(1, 1), std::pair(0, 1)})
      loop += (loop.empty() ? "" : ",") + ref(add("CARTESIAN_POINT('',(" + std::to_string(x) + ".," +
                                                  std::to_string(y) + ".," + std::to_string(z) + "))"));
    const int bound = add("FACE_OUTER_BOUND(''," + ref(add("POLY_LOOP('',(" + loop + "))")) + ",.T.)");
    const int face = add("FACE_SURFACE('',(" + ref(bound) + ")," + ref(surface) + ",.T.)");
    // One face does not close a volume, hence an open shell in a surface model and not a solid.
    const int model = add("SHELL_BASED_SURFACE_MODEL('',(" + ref(add("OPEN_SHELL('',(" + ref(face) + "))")) + "))");
    part(name, add("MANIFOLD_SURFACE_SHAPE_REPRESENTATION('',(" + ref(model) + ")," + ref(m_geometry) + ")"));
  }

  int point(double x, double y, double z)
  {
    char text[96];
    std::snprintf(text, sizeof text, "CARTESIAN_POINT('',(%.17g,%.17g,%.17g))", x, y, z);
    return add(text);
  }

  // A part of a cube of the side given, a solid of six square faces, at the origin; of side
  // 0 every corner is the origin.
  void cube(const std::string& name, double side)
  {
    // Bits 0, 1 and 2 of the index choose x, y and z: with side 2, corner 6 is (0,2,2). Side 0
    // still writes eight separate point records, all with the same coordinates.
    int corners[8];
    for (int i = 0; i < 8; ++i)
      corners[i] = point(side * (i & 1), side * (i >> 1 & 1), side * (i >> 2 & 1));
    // The three tables run parallel by face. The normals are written out and not computed from the
    // corners, so the planes keep proper directions even at side 0, where the corners span
    // nothing.
    const int loops[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    const char* normals[6] = {"0.,0.,-1.", "0.,0.,1.", "0.,-1.,0.", "0.,1.,0.", "-1.,0.,0.", "1.,0.,0."};
    const char* across[6] = {"1.,0.,0.", "1.,0.,0.", "1.,0.,0.", "1.,0.,0.", "0.,1.,0.", "0.,1.,0."};
    std::string faces;
    for (int f = 0; f < 6; ++f) {
      std::string loop;
      for (const int corner : loops[f])
        loop += (loop.empty() ? "" : ",") + ref(corners[corner]);
      const int bound = add("FACE_OUTER_BOUND(''," + ref(add("POLY_LOOP('',(" + loop + "))")) + ",.T.)");
      const int frame = add("AXIS2_PLACEMENT_3D(''," + ref(corners[loops[f][0]]) + "," +
                            ref(add(std::string("DIRECTION('',(") + normals[f] + "))")) + "," +
                            ref(add(std::string("DIRECTION('',(") + across[f] + "))")) + ")");
      faces += (faces.empty() ? "" : ",") +
               ref(add("FACE_SURFACE('',(" + ref(bound) + ")," + ref(add("PLANE(''," + ref(frame) + ")")) + ",.T.)"));
    }
    const int brep = add("FACETED_BREP(''," + ref(add("CLOSED_SHELL('',(" + faces + "))")) + ")");
    part(name, add("FACETED_BREP_SHAPE_REPRESENTATION('',(" + ref(brep) + ")," + ref(m_geometry) + ")"));
  }

  // The representation must already have been added. The name serves as both the product's id and
  // its name and is put between quotes unchanged, so it must hold no apostrophe.
  void part(const std::string& name, int representation)
  {
    const int product = add("PRODUCT('" + name + "','" + name + "','',(" + ref(m_productContext) + "))");
    const int formation = add("PRODUCT_DEFINITION_FORMATION('',''," + ref(product) + ")");
    const int definition =
        add("PRODUCT_DEFINITION('design',''," + ref(formation) + "," + ref(m_definitionContext) + ")");
    const int shape = add("PRODUCT_DEFINITION_SHAPE('',''," + ref(definition) + ")");
    add("SHAPE_DEFINITION_REPRESENTATION(" + ref(shape) + "," + ref(representation) + ")");
  }

  // Lets a test write a representation of its own in the same units and context as the ready-made
  // parts.
  int geometry() const { return m_geometry; }

  // A copy of the records so far, framed as a file; parts added later need another call.
  std::string text() const
  {
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\nFILE_NAME('','',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n" +
           m_records + "ENDSEC;\nEND-ISO-10303-21;\n";
  }

private:
  std::string m_records;
  int m_last = 0;
  // Set once in the constructor and then only read, as the parts refer to these numbers.
  int m_productContext = 0, m_definitionContext = 0, m_geometry = 0;
};

} // namespace dtkimport_test
