/*
 * Collects the triangulated faces of a STEP file with the products, placements, colours and layers
 * they belong to, working on raw records by number and keyword. readStepTessellation drives it:
 * one pass in linksOf gathers the cross references into ShapeLinks, productDefinitionOf searches
 * these for the product of a representation, and FaceReader turns item records into triangles. The
 * products found that way seed addUsages, which climbs to the assemblies above them, so the parts
 * must be complete before it runs. A face that cannot be used becomes a warning and does not stop
 * the reading.
 */
#include "document/StepTessellation.h"

#include "document/StepPlacement.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace dtkimport {
namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

// Where a face record keeps its point index and its triangles, strips and fans.
struct FaceLayout
{
  // Positions are 0-based into the parameters of the record. kNone marks a list that this kind of
  // record does not have, and has to be tested for before the value is used as an index.
  std::size_t pointIndex = kNone, triangles = kNone, strips = kNone, fans = kNone;
};

std::optional<FaceLayout> faceLayout(std::string_view keyword)
{
  if (keyword == "TRIANGULATED_FACE")
    return FaceLayout{5, 6, kNone, kNone};
  if (keyword == "COMPLEX_TRIANGULATED_FACE")
    return FaceLayout{5, kNone, 6, 7};
  if (keyword == "TRIANGULATED_SURFACE_SET")
    return FaceLayout{4, 5, kNone, kNone};
  if (keyword == "COMPLEX_TRIANGULATED_SURFACE_SET")
    return FaceLayout{4, kNone, 5, 6};
  return std::nullopt;
}

bool isGroup(std::string_view keyword)
{
  return keyword == "TESSELLATED_SOLID" || keyword == "TESSELLATED_SHELL";
}

bool isTessellated(std::string_view keyword)
{
  return isGroup(keyword) || faceLayout(keyword).has_value();
}

bool endsWith(std::string_view text, std::string_view end)
{
  // The size test must come first: for a text shorter than end the subtraction would wrap around
  // and compare would throw std::out_of_range.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// "$" and "()" are no list; false for anything but a list of integers.
bool integers(std::string_view parameter, std::vector<long long>& out)
{
  out.clear();
  if (parameter == "$" || parameter == "()")
    return true;
  const std::vector<std::string_view> items = StepRecords::items(parameter);
  if (items.empty())
    return false;
  out.reserve(items.size());
  for (const std::string_view item : items) {
    long long value = 0;
    // from_chars has to use up the whole item, so "3.5" or "7x" fails the list instead of being
    // cut to 3 or 7. A value too large for long long fails it as well. On false, out may still
    // hold the items before the bad one.
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    if (error != std::errc() || end != item.data() + item.size())
      return false;
    out.push_back(value);
  }
  return true;
}

// Every "#n" a parameter names, at any depth.
std::vector<std::uint64_t> referencesIn(std::string_view parameter)
{
  std::vector<std::uint64_t> found;
  // A '#' inside a quoted string is text, so "(#12,'#3')" gives 12 alone. A doubled apostrophe
  // within a string flips the flag twice and leaves it as it was.
  bool quoted = false;
  for (std::size_t i = 0; i < parameter.size(); ++i) {
    if (parameter[i] == '\'')
      quoted = !quoted;
    if (quoted || parameter[i] != '#')
      continue;
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(parameter.data() + i + 1, parameter.data() + parameter.size(), number);
    if (error == std::errc())
      found.push_back(number);
    // Steps back by one because the loop adds one. After a '#' without a digit, end is the next
    // character, so i stays put and the scan moves on; a number too large for 64 bits is stepped
    // over without being kept.
    i = std::size_t(end - parameter.data()) - 1;
  }
  return found;
}

// Whether the parameter names a record of the file: a tessellation's link to its exact shape.
bool isLink(const StepRecords& records, std::string_view parameter)
{
  return !records.keyword(StepRecords::reference(parameter)).empty();
}

std::string text(std::string_view parameter)
{
  return std::string(StepRecords::text(parameter));
}

// Reads face records into triangles; a face that names what is not there is left out with
// its reason.
class FaceReader
{
public:
  // Both arguments are kept by reference and must outlive the reader. The cache of coordinates
  // lives in the reader too, so faces that share a list parse it once only if they go through the
  // same reader.
  FaceReader(const StepRecords& records, std::vector<std::string>& warnings) : m_records(records), m_warnings(warnings)
  {}

  std::optional<TessellatedFace> read(std::uint64_t number)
  {
    const std::string_view keyword = m_records.keyword(number);
    const std::optional<FaceLayout> layout = faceLayout(keyword);
    // A member of a solid or shell that is no face ends here without a warning, unlike a face that
    // fails further down.
    if (!layout)
      return std::nullopt;
    const std::vector<std::string_view> p = m_records.parameters(number, keyword);
    // kNone is the largest size_t, so it has to count as 0 here, or it would win the maximum and
    // wrap to 0 when one is added. strips needs no term, because a layout with strips has its fans
    // right after them. COMPLEX_TRIANGULATED_FACE needs max(5, 0, 7) + 1 = 8 parameters,
    // TRIANGULATED_FACE max(5, 6, 0) + 1 = 7.
    const std::size_t needed = std::max({layout->pointIndex, layout->triangles == kNone ? 0 : layout->triangles,
                                         layout->fans == kNone ? 0 : layout->fans}) +
                               1;
    if (p.size() < needed)
      return leftOut(number, "its record has " + std::to_string(p.size()) + " of its " + std::to_string(needed) +
                                 " parameters");
    const std::vector<gp_Pnt>* coordinates = coordinatesOf(StepRecords::reference(p[1]));
    if (!coordinates)
      return leftOut(number, "its coordinates list is missing or holds a point that is not three numbers");
    std::vector<long long> pointIndex;
    if (!integers(p[layout->pointIndex], pointIndex))
      return leftOut(number, "its point index is not a list of integers");
    // The whole list is checked here because faceOf indexes the coordinates with these values and
    // has no test of its own. A bad entry leaves out the face even if no triangle uses it.
    for (const long long point : pointIndex)
      if (point < 1 || point > static_cast<long long>(coordinates->size()))
        return leftOut(number, "its point index names point " + std::to_string(point) + " of " +
                                   std::to_string(coordinates->size()));
    // Corners count through the point index when there is one: with the point index (7,9,4),
    // corner 3 is coordinate 4 and a corner 4 is out of range. Without one they count straight
    // through the coordinates.
    const std::size_t positions = pointIndex.empty() ? coordinates->size() : pointIndex.size();
    std::vector<std::array<long long, 3>> corners;
    std::string fault;
    if (!cornersOf(p, *layout, corners, fault))
      return leftOut(number, fault);
    for (const auto& triangle : corners)
      for (const long long corner : triangle)
        if (corner < 1 || corner > static_cast<long long>(positions))
          return leftOut(number,
                         "a triangle names point " + std::to_string(corner) + " of " + std::to_string(positions));
    // This is also reached when the record does list triangles but each has a repeated corner,
    // since cornersOf drops those.
    if (corners.empty())
      return leftOut(number, "it holds no triangle");
    TessellatedFace face = faceOf(number, *coordinates, pointIndex, normalsOf(p[3], positions), corners);
    face.linked = isLink(m_records, p[4]);
    return face;
  }

private:
  // The type nullopt_t lets read return the result directly as its own empty optional, with the
  // reason recorded on the way.
  std::nullopt_t leftOut(std::uint64_t number, const std::string& why)
  {
    m_warnings.push_back("STEP: the tessellated face #" + std::to_string(number) + " is left out: " + why);
    return std::nullopt;
  }

  // Null when the list is missing or unusable. Otherwise the pointer leads into m_coordinates and
  // stays valid while further lists are added, because an unordered_map does not move its elements
  // when it rehashes.
  const std::vector<gp_Pnt>* coordinatesOf(std::uint64_t number)
  {
    if (const auto found = m_coordinates.find(number); found != m_coordinates.end())
      return found->second ? &*found->second : nullptr;
    // The empty slot is made before the list is parsed, so the early returns below leave a
    // remembered failure, and the next face that names the same list gets null without parsing it
    // again.
    std::optional<std::vector<gp_Pnt>>& slot = m_coordinates[number];
    const std::vector<std::string_view> p = m_records.parameters(number, "COORDINATES_LIST");
    if (p.size() < 3)
      return nullptr;
    std::vector<gp_Pnt> points;
    for (const std::string_view item : StepRecords::items(p[2])) {
      const std::vector<double> xyz = StepRecords::numbers(item);
      if (xyz.size() != 3)
        return nullptr;
      points.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    if (points.empty())
      return nullptr;
    slot = std::move(points);
    return &*slot;
  }

  // The triangles' corners, 1-based into the face's positions: its triangles as listed, its
  // strips (each corner after the second closes a triangle with the two before it, every
  // other one turned to keep the winding) and its fans (about the first corner).
  bool cornersOf(const std::vector<std::string_view>& p, const FaceLayout& layout,
                 std::vector<std::array<long long, 3>>& corners, std::string& fault) const
  {
    const auto listsAt = [&](std::size_t at, const char* what, std::vector<std::vector<long long>>& lists) {
      // A list that the layout lacks or the record leaves unset counts as read and stays empty.
      // Indexing p with at is in range only because read has compared the number of parameters
      // with the layout beforehand.
      if (at == kNone || p[at] == "$" || p[at] == "()")
        return true;
      const std::vector<std::string_view> items = StepRecords::items(p[at]);
      if (items.empty()) {
        fault = std::string("its ") + what + " are not lists of integers";
        return false;
      }
      for (const std::string_view item : items) {
        lists.emplace_back();
        if (!integers(item, lists.back())) {
          fault = std::string("its ") + what + " are not lists of integers";
          return false;
        }
      }
      return true;
    };
    std::vector<std::vector<long long>> triangles, strips, fans;
    if (!listsAt(layout.triangles, "triangles", triangles) || !listsAt(layout.strips, "triangle strips", strips) ||
        !listsAt(layout.fans, "triangle fans", fans))
      return false;
    const auto add = [&corners](long long a, long long b, long long c) {
      // Strips and fans repeat a corner to join runs: such a triangle has no area.
      if (a != b && b != c && a != c)
        corners.push_back({a, b, c});
    };
    for (const std::vector<long long>& t : triangles) {
      if (t.size() != 3) {
        fault = "a triangle has " + std::to_string(t.size()) + " corners";
        return false;
      }
      add(t[0], t[1], t[2]);
    }
    // A strip 1,2,3,4 gives (1,2,3) at k = 2 and (3,2,4) at k = 3; swapping the first two corners
    // at odd k makes both triangles face the same way. A strip of fewer than three corners gives
    // nothing.
    for (const std::vector<long long>& s : strips)
      for (std::size_t k = 2; k < s.size(); ++k)
        k % 2 == 0 ? add(s[k - 2], s[k - 1], s[k]) : add(s[k - 1], s[k - 2], s[k]);
    // A fan 1,2,3,4 gives (1,2,3) and (1,3,4).
    for (const std::vector<long long>& f : fans)
      for (std::size_t k = 2; k < f.size(); ++k)
        add(f[0], f[k - 1], f[k]);
    return true;
  }

  // One normal per position, or one for the whole face; none when the list fits neither.
  static std::vector<gp_Vec> normalsOf(std::string_view parameter, std::size_t positions)
  {
    // Several normals are matched to positions, not to coordinates, so with a point index there
    // must be as many as it has entries. An entry that is not three numbers drops the whole list,
    // but the face is still read, without normals.
    std::vector<gp_Vec> normals;
    for (const std::string_view item : StepRecords::items(parameter)) {
      const std::vector<double> xyz = StepRecords::numbers(item);
      if (xyz.size() != 3)
        return {};
      normals.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    if (normals.size() == 1)
      normals.assign(positions, normals.front());
    return normals.size() == positions ? normals : std::vector<gp_Vec>();
  }

  // The face with only the points its triangles use.
  static TessellatedFace faceOf(std::uint64_t number, const std::vector<gp_Pnt>& coordinates,
                                const std::vector<long long>& pointIndex, const std::vector<gp_Vec>& normals,
                                const std::vector<std::array<long long, 3>>& corners)
  {
    TessellatedFace face;
    face.record = number;
    const std::size_t positions = pointIndex.empty() ? coordinates.size() : pointIndex.size();
    // Maps a position to its node in the new face, -1 until a triangle first uses it. Nodes are
    // numbered by first use: with the single triangle (4,2,5), positions 3, 1 and 4 become nodes
    // 0, 1 and 2. Two positions that name the same coordinate stay two nodes, which lets each keep
    // its own normal.
    std::vector<int> nodeOf(positions, -1);
    face.triangles.reserve(corners.size());
    for (const auto& triangle : corners) {
      std::array<int, 3> nodes{};
      for (int i = 0; i < 3; ++i) {
        const std::size_t position = std::size_t(triangle[i] - 1);
        int& node = nodeOf[position];
        if (node < 0) {
          node = int(face.points.size());
          face.points.push_back(coordinates[pointIndex.empty() ? position : std::size_t(pointIndex[position] - 1)]);
          // Normals grow in step with the points, so one node number serves both arrays.
          if (!normals.empty())
            face.normals.push_back(normals[position]);
        }
        nodes[i] = node;
      }
      face.triangles.push_back(nodes);
    }
    return face;
  }

  const StepRecords& m_records;
  std::vector<std::string>& m_warnings;
  std::unordered_map<std::uint64_t, std::optional<std::vector<gp_Pnt>>> m_coordinates;
};

// The links of the file's records that lead from a representation to its product and from a
// product to its placements.
struct ShapeLinks
{
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> itemsOf;   // representation -> tessellated items
  std::unordered_map<std::uint64_t, std::uint64_t> definitionShapeOf;      // representation -> its product's shape
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> relatedTo; // representation <-> representation
  std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> usagesOf;  // product definition -> placements in others
  std::unordered_map<std::uint64_t, std::uint64_t> shapeOfUsage;           // placement -> its shape
  std::unordered_map<std::uint64_t, std::uint64_t> relationshipOf;         // placement's shape -> its relationship
  std::vector<std::pair<std::uint64_t, std::uint64_t>> styles;             // (styled item, tessellated record)
  std::vector<std::pair<std::uint64_t, std::uint64_t>> layered;            // (layer assignment, tessellated record)
};

// A relationship written as a complex record links its representations like a simple one,
// unless it places one in the other.
void addComplexRelationship(const StepRecords& records, std::uint64_t number, ShapeLinks& links)
{
  const std::vector<std::string_view> q = records.parameters(number, "REPRESENTATION_RELATIONSHIP");
  // A relationship with a transformation joins a part to the assembly that holds it. Linked here,
  // it would let productDefinitionOf walk from the part's representation to the assembly's and
  // give the triangles to the wrong product.
  if (q.size() < 4 || !records.parameters(number, "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION").empty())
    return;
  const std::uint64_t a = StepRecords::reference(q[2]), b = StepRecords::reference(q[3]);
  // Stored in both directions, because the search may start from either side of the relationship.
  links.relatedTo[a].push_back(b);
  links.relatedTo[b].push_back(a);
}

ShapeLinks linksOf(const StepRecords& records)
{
  ShapeLinks links;
  for (const std::uint64_t number : records.numbers()) {
    const std::string_view keyword = records.keyword(number);
    if (keyword.empty()) {
      addComplexRelationship(records, number, links);
      continue;
    }
    // The parameters are split only when a branch below asks for them, so a record with a keyword
    // that no branch wants costs just the comparisons.
    const auto p = [&] { return records.parameters(number, keyword); };
    if (keyword == "SHAPE_DEFINITION_REPRESENTATION") {
      // emplace keeps the first shape given for a representation; a later record for the same one
      // changes nothing.
      if (const auto q = p(); q.size() >= 2)
        links.definitionShapeOf.emplace(StepRecords::reference(q[1]), StepRecords::reference(q[0]));
    } else if (keyword == "SHAPE_REPRESENTATION_RELATIONSHIP" || keyword == "REPRESENTATION_RELATIONSHIP") {
      // A placement's relationship is a complex record, which has no keyword of its own.
      if (const auto q = p(); q.size() >= 4) {
        const std::uint64_t a = StepRecords::reference(q[2]), b = StepRecords::reference(q[3]);
        links.relatedTo[a].push_back(b);
        links.relatedTo[b].push_back(a);
      }
    } else if (keyword == "NEXT_ASSEMBLY_USAGE_OCCURRENCE") {
      // Filed under the child, the fifth parameter, because addUsages climbs from parts to
      // assemblies. The size test also covers the reads of p[0], p[1] and p[3] that addUsages
      // makes on the same record.
      if (const auto q = p(); q.size() >= 5)
        links.usagesOf[StepRecords::reference(q[4])].push_back(number);
    } else if (keyword == "PRODUCT_DEFINITION_SHAPE") {
      // Only a shape that describes a usage is kept. It is the first step from the usage to its
      // placement; relationshipOf, filled in the next branch, is the second.
      if (const auto q = p(); q.size() >= 3)
        if (const std::uint64_t of = StepRecords::reference(q[2]);
            records.keyword(of) == "NEXT_ASSEMBLY_USAGE_OCCURRENCE")
          links.shapeOfUsage.emplace(of, number);
    } else if (keyword == "CONTEXT_DEPENDENT_SHAPE_REPRESENTATION") {
      if (const auto q = p(); q.size() >= 2)
        links.relationshipOf.emplace(StepRecords::reference(q[1]), StepRecords::reference(q[0]));
    } else if (keyword == "STYLED_ITEM" || keyword == "OVER_RIDING_STYLED_ITEM") {
      if (const auto q = p(); q.size() >= 3)
        if (const std::uint64_t item = StepRecords::reference(q[2]); isTessellated(records.keyword(item)))
          links.styles.emplace_back(number, item);
    } else if (keyword == "PRESENTATION_LAYER_ASSIGNMENT") {
      if (const auto q = p(); q.size() >= 3)
        for (const std::uint64_t item : referencesIn(q[2]))
          if (isTessellated(records.keyword(item)))
            links.layered.emplace_back(number, item);
    } else if (endsWith(keyword, "REPRESENTATION")) {
      if (const auto q = p(); q.size() == 3)
        for (const std::string_view item : StepRecords::items(q[1]))
          if (const std::uint64_t ref = StepRecords::reference(item); isTessellated(records.keyword(ref)))
            links.itemsOf[number].push_back(ref);
    }
  }
  return links;
}

// The product definition whose shape the representation is, or is related to, nearest first.
std::uint64_t productDefinitionOf(const StepRecords& records, const ShapeLinks& links, std::uint64_t representation)
{
  // Breadth first over relatedTo, so a product one relationship away wins over one that is two
  // away. The links run both ways, and it is seen that keeps the search from going back and forth
  // without end.
  std::deque<std::uint64_t> queue{representation};
  std::unordered_set<std::uint64_t> seen{representation};
  while (!queue.empty()) {
    const std::uint64_t at = queue.front();
    queue.pop_front();
    if (const auto shape = links.definitionShapeOf.find(at); shape != links.definitionShapeOf.end()) {
      const std::vector<std::string_view> p = records.parameters(shape->second, "PRODUCT_DEFINITION_SHAPE");
      const std::uint64_t definition = p.size() >= 3 ? StepRecords::reference(p[2]) : 0;
      // A shape that describes something else, such as a usage, does not end the search, which
      // goes on to the related representations. Being a prefix test, it also accepts longer
      // keywords that begin with PRODUCT_DEFINITION.
      if (records.keyword(definition).rfind("PRODUCT_DEFINITION", 0) == 0)
        return definition;
    }
    if (const auto related = links.relatedTo.find(at); related != links.relatedTo.end())
      for (const std::uint64_t next : related->second)
        if (seen.insert(next).second)
          queue.push_back(next);
  }
  // 0 stands for no product, which makes readStepTessellation count the items of this
  // representation as orphaned.
  return 0;
}

// The product's name (its id when it has none) of a product definition.
std::string productNameOf(const StepRecords& records, std::uint64_t definition)
{
  // Follows the product definition to its formation and on to the product, each named by the third
  // parameter of the record before it. The keywords of the first two are looked up and not fixed,
  // so subtypes of these records are read as well.
  const std::vector<std::string_view> d = records.parameters(definition, records.keyword(definition));
  const std::uint64_t formation = d.size() >= 3 ? StepRecords::reference(d[2]) : 0;
  const std::vector<std::string_view> f = records.parameters(formation, records.keyword(formation));
  const std::uint64_t product = f.size() >= 3 ? StepRecords::reference(f[2]) : 0;
  const std::vector<std::string_view> p = records.parameters(product, "PRODUCT");
  if (p.size() < 2)
    return std::string();
  const std::string name = text(p[1]);
  return name.empty() ? text(p[0]) : name;
}

std::optional<StepColour> predefinedColour(std::string_view name)
{
  static const std::pair<const char*, StepColour> colours[] = {
      {"red", {1, 0, 0, 0}},     {"green", {0, 1, 0, 0}}, {"blue", {0, 0, 1, 0}},  {"yellow", {1, 1, 0, 0}},
      {"magenta", {1, 0, 1, 0}}, {"cyan", {0, 1, 1, 0}},  {"black", {0, 0, 0, 0}}, {"white", {1, 1, 1, 0}},
  };
  for (const auto& [known, colour] : colours)
    if (name == known)
      return colour;
  return std::nullopt;
}

// The surface colour a styled item's styles give, found through the records they name; the
// styles of curves are passed by.
std::optional<StepColour> colourOf(const StepRecords& records, std::uint64_t styledItem)
{
  // Bounds the recursion of visit: the records that the styles parameter names have depth 0, and
  // nothing below depth 12 is read. seen already ends cycles, so this only cuts long chains.
  constexpr int kDeepest = 12;
  std::optional<StepColour> colour;
  double transparency = 0.0;
  std::unordered_set<std::uint64_t> seen;
  // Walks depth first in the order of the parameters and keeps the first colour it finds.
  // Transparency is noted apart from it, since its record may be met before or after the colour,
  // and the two are joined only when the walk is over.
  const std::function<void(std::uint64_t, int)> visit = [&](std::uint64_t number, int depth) {
    if (depth > kDeepest || !seen.insert(number).second)
      return;
    const std::string_view keyword = records.keyword(number);
    // Stopping at CURVE_STYLE keeps a colour meant for edges from being taken for the surface's.
    if (keyword == "CURVE_STYLE" || keyword.empty())
      return;
    const std::vector<std::string_view> p = records.parameters(number, keyword);
    if (keyword == "COLOUR_RGB" && p.size() >= 4 && !colour) {
      // The three parameters are joined into one list, such as "(1.0,0.5,0.0)", so that one call
      // reads them together.
      const std::vector<double> rgb =
          StepRecords::numbers("(" + std::string(p[1]) + "," + std::string(p[2]) + "," + std::string(p[3]) + ")");
      if (rgb.size() == 3)
        colour = StepColour{rgb[0], rgb[1], rgb[2], 0.0};
      return;
    }
    if (keyword == "DRAUGHTING_PRE_DEFINED_COLOUR" && !p.empty() && !colour) {
      // A name outside the table leaves colour unset, so the walk goes on looking in the remaining
      // styles.
      colour = predefinedColour(StepRecords::text(p[0]));
      return;
    }
    if (keyword == "SURFACE_STYLE_TRANSPARENT" && !p.empty()) {
      const std::vector<double> t = StepRecords::numbers("(" + std::string(p[0]) + ")");
      if (t.size() == 1)
        transparency = std::clamp(t[0], 0.0, 1.0);
      return;
    }
    for (const std::string_view parameter : p)
      for (const std::uint64_t next : referencesIn(parameter))
        visit(next, depth + 1);
  };
  const std::vector<std::string_view> p = records.parameters(styledItem, records.keyword(styledItem));
  if (p.size() >= 2)
    for (const std::uint64_t style : referencesIn(p[1]))
      visit(style, 0);
  // Transparency alone is no result: an item for which no colour was found gets nothing, even if a
  // transparency was read.
  if (colour)
    colour->transparency = transparency;
  return colour;
}

// The tessellated item's faces: a solid's or shell's, or the face itself.
TessellatedItem itemOf(const StepRecords& records, std::uint64_t number, FaceReader& faces)
{
  TessellatedItem item;
  item.record = number;
  const std::string_view keyword = records.keyword(number);
  // An item that is a face by itself carries its link in the face; the item's own linked flag
  // stays false.
  if (!isGroup(keyword)) {
    if (std::optional<TessellatedFace> face = faces.read(number))
      item.faces.push_back(std::move(*face));
    return item;
  }
  const std::vector<std::string_view> p = records.parameters(number, keyword);
  if (p.size() < 2)
    return item;
  item.linked = p.size() >= 3 && isLink(records, p[2]);
  // Edges and vertices of a tessellated topology bound no area: only faces are drawn.
  for (const std::string_view member : StepRecords::items(p[1]))
    if (std::optional<TessellatedFace> face = faces.read(StepRecords::reference(member)))
      item.faces.push_back(std::move(*face));
  return item;
}

// The placements of the parts and of every assembly above them.
void addUsages(const StepRecords& records, const ShapeLinks& links, StepTessellation& tessellation)
{
  // Breadth first upwards from the parts themselves. seen lets a product definition into the queue
  // once, so a usage is listed once however many parts lead to it, and the loop ends even if
  // assemblies hold each other.
  std::deque<std::uint64_t> queue;
  std::unordered_set<std::uint64_t> seen;
  for (const TessellatedPart& part : tessellation.parts)
    if (seen.insert(part.productDefinition).second)
      queue.push_back(part.productDefinition);
  while (!queue.empty()) {
    const std::uint64_t child = queue.front();
    queue.pop_front();
    tessellation.productNames.emplace(child, productNameOf(records, child));
    const auto usages = links.usagesOf.find(child);
    if (usages == links.usagesOf.end())
      continue;
    for (const std::uint64_t usage : usages->second) {
      const std::vector<std::string_view> p = records.parameters(usage, "NEXT_ASSEMBLY_USAGE_OCCURRENCE");
      std::optional<gp_Trsf> placement;
      // Goes from the usage to its shape, to the relationship and to the transformation. If a step
      // is missing, placement stays empty but the usage is still listed, so the assembly above it
      // is still reached.
      if (const auto shape = links.shapeOfUsage.find(usage); shape != links.shapeOfUsage.end())
        if (const auto relation = links.relationshipOf.find(shape->second); relation != links.relationshipOf.end()) {
          const auto r = records.parameters(relation->second, "REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION");
          if (r.size() == 1)
            placement = stepTransformation(records, StepRecords::reference(r[0]));
        }
      StepUsage used{StepRecords::reference(p[3]), child, text(p[1]), placement};
      if (used.name.empty())
        used.name = text(p[0]);
      tessellation.usages.push_back(std::move(used));
      // used has been moved into the vector, so the parent is read from there.
      if (seen.insert(tessellation.usages.back().parent).second)
        queue.push_back(tessellation.usages.back().parent);
    }
  }
}

} // namespace

bool mayHoldTessellation(std::string_view text)
{
  // The keywords that faceLayout knows all contain this string, those beginning with COMPLEX_
  // included, and solids and shells draw only through such faces. It may also occur in a name or a
  // comment, so true is no promise of geometry.
  return text.find("TRIANGULATED_") != std::string_view::npos;
}

StepTessellation readStepTessellation(const StepRecords& records)
{
  StepTessellation tessellation;
  const ShapeLinks links = linksOf(records);
  // linksOf makes an entry only for a representation that holds a tessellated item, so an empty
  // map means there is nothing to draw, place or colour.
  if (links.itemsOf.empty())
    return tessellation;
  // Each product's items, once, in the order the file gives them.
  std::map<std::uint64_t, std::vector<std::uint64_t>> itemsOfPart;
  std::set<std::uint64_t> orphaned; // items of representations no product holds
  std::vector<std::uint64_t> representations;
  for (const auto& entry : links.itemsOf)
    representations.push_back(entry.first);
  // itemsOf has no order of its own; sorting by record number makes the order of a product's items
  // the same on every run.
  std::sort(representations.begin(), representations.end());
  for (const std::uint64_t representation : representations) {
    const std::uint64_t definition = productDefinitionOf(records, links, representation);
    for (const std::uint64_t item : links.itemsOf.at(representation)) {
      if (!definition) {
        orphaned.insert(item);
        continue;
      }
      std::vector<std::uint64_t>& items = itemsOfPart[definition];
      if (std::find(items.begin(), items.end(), item) == items.end())
        items.push_back(item);
    }
  }
  // An item that a product's representation holds as well is drawn through that one.
  for (const auto& entry : itemsOfPart)
    for (const std::uint64_t item : entry.second)
      orphaned.erase(item);
  const std::size_t orphans = orphaned.size();
  if (orphans > 0)
    tessellation.warnings.push_back("STEP: " + std::to_string(orphans) +
                                    (orphans == 1 ? " tessellated item is" : " tessellated items are") +
                                    " left out: no product's shape holds them");
  FaceReader faces(records, tessellation.warnings);
  for (const auto& [definition, items] : itemsOfPart) {
    TessellatedPart part;
    part.productDefinition = definition;
    part.name = productNameOf(records, definition);
    for (const std::uint64_t number : items)
      if (TessellatedItem item = itemOf(records, number, faces); !item.faces.empty())
        part.items.push_back(std::move(item));
    // A product none of whose items gave a face is no part, so addUsages does not start from it.
    if (!part.items.empty())
      tessellation.parts.push_back(std::move(part));
  }
  addUsages(records, links, tessellation);
  for (const auto& [styled, item] : links.styles)
    if (const std::optional<StepColour> colour = colourOf(records, styled))
      tessellation.colours.emplace(item, *colour);
  for (const auto& [assignment, item] : links.layered) {
    const std::vector<std::string_view> p = records.parameters(assignment, "PRESENTATION_LAYER_ASSIGNMENT");
    // An assignment with an empty name is passed over, and emplace keeps the first name found, so
    // an item in several layers reports one.
    if (!p.empty() && !StepRecords::text(p[0]).empty())
      tessellation.layers.emplace(item, text(p[0]));
  }
  return tessellation;
}

} // namespace dtkimport
