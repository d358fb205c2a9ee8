#include "lumiste/HxSkShellData.h"

#include "lumiste/detail/GeometryConversion.h"
#include "lumiste/geom/ShellTopology.h"

using namespace lumiste;

std::vector<std::int32_t> HxSkShellData::getFaces() const
{
  return record().faces.toVector();
}

namespace {

CoordinateView viewOf(const std::vector<Vec3>& values)
{
  static_assert(sizeof(Vec3) == 3 * sizeof(double), "a Vec3 is its three coordinates");
  return CoordinateView(values.empty() ? nullptr : &values.front().x, values.size());
}

} // namespace

CoordinateView HxSkShellData::verticesView() const
{
  return record().points.view();
}

FaceListView HxSkShellData::facesView() const
{
  return record().faces.view();
}

CoordinateView HxSkShellData::vertexNormalsView() const
{
  return viewOf(record().normals);
}

std::uint32_t HxSkShellData::getFacesCount() const
{
  const FaceArray& faces = record().faces;
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1)
    ++count;
  return count;
}

std::uint64_t HxSkShellData::getTrianglesCount(std::uint64_t& uncountedFaces) const
{
  const FaceArray& faces = record().faces;
  std::uint64_t triangles = 0;
  uncountedFaces = 0;
  for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1) {
    if (faces[i] >= 3)
      triangles += std::uint64_t(faces[i] - 2);
    else
      ++uncountedFaces;
  }
  return triangles;
}

void HxSkShellData::setShell(const std::vector<HxGePoint3d>& vertices, const std::vector<std::int32_t>& faces)
{
  replace(makeShell(vertices, faces));
}

bool HxSkShellData::checkAndFixTopology(bool* repaired)
{
  std::vector<std::int32_t> faces = record().faces.toVector();
  const ShellTopologyCheck check = checkAndFixShellTopology(points(), faces);
  if (check.repaired) {
    assertWriteEnabled();
    record().faces = std::move(faces);
    record().faces.compact();
  }
  if (repaired)
    *repaired = check.repaired;
  return check.closed;
}
