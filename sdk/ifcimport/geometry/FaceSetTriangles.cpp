/*
 * Turns an index list into triangles in two passes. The first takes the entries whose three
 * indices listIndex resolves, the second drops those repeatedTriangles flags, and `from` leads
 * each survivor back to its place in the list.
 */
#include "geometry/FaceSetTriangles.h"

#include "geometry/RepeatedFaces.h"
#include "io/IfcRecordTable.h"

#include <optional>

namespace ifcimport {

FaceSetTriangles faceSetTriangles(const IfcValue& indexList, std::size_t points)
{
  FaceSetTriangles out;
  const IfcValueList listed = indexList.items();
  out.kept.assign(listed.size(), false);
  std::vector<std::size_t> from; // the place in the index list of each triangle read
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const IfcValue& triangle = listed[i];
    std::array<std::uint32_t, 3> t{};
    bool readable = triangle.kind == IfcValue::Kind::List && triangle.items().size() == 3 && points <= UINT32_MAX;
    for (std::size_t k = 0; readable && k < 3; ++k) {
      const std::optional<std::size_t> index = listIndex(triangle.items()[k], points);
      readable = index.has_value();
      t[k] = readable ? static_cast<std::uint32_t>(*index) : 0;
    }
    if (!readable) {
      ++out.unreadable;
      continue;
    }
    out.triangles.push_back(t);
    from.push_back(i);
  }
  const std::vector<bool> repeated = repeatedTriangles(out.triangles);
  std::size_t kept = 0;
  for (std::size_t t = 0; t < out.triangles.size(); ++t)
    if (!repeated[t]) {
      // With entry 1 of three unreadable, `from` is {0, 2}, so triangle 1 sets kept[2].
      out.kept[from[t]] = true;
      // `kept` never passes t, so closing the gaps in place overwrites no triangle still to be
      // read.
      out.triangles[kept++] = out.triangles[t];
    }
  out.triangles.resize(kept);
  return out;
}

} // namespace ifcimport
