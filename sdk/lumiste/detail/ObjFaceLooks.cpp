/*
 * Reduces the toolkit's materials to a list of distinct looks with an index for each face, then
 * cuts a shell into one shell per look by such indices. The cut walks the shell's faces and the
 * indices in step, so it needs an entry for each face, in the same order.
 */
#include "lumiste/detail/ObjFaceLooks.h"

#include "kit/HxString.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace lumiste {
namespace {

// The material the toolkit gives faces that name none: plain white, which says nothing of
// the file, so such faces take the import's default colour.
const wchar_t* const kToolkitDefaultMaterial = L"Default_Plain_White";

// Clamping alone would let NaN through, so non-finite values take the fallback instead.
double unit(double value, double fallback)
{
  return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
}

FaceLook lookOf(const ObjKit::HxMtl* material, std::uint32_t fallback)
{
  FaceLook look{fallback, 0.0};
  if (!material || material->getName() == HxString(kToolkitDefaultMaterial))
    return look;
  double rgb[3] = {0, 0, 0}, factor = 1.0;
  HxString file;
  if (material->getDiffuseReflectivity(rgb[0], rgb[1], rgb[2], file, factor) == ObjKit::kFormRgb) {
    look.color = 0;
    // Red lands in the lowest byte: 1.0, 0.5, 0.0 become 255, 128, 0, that is 0x000080FF.
    for (int k = 0; k < 3; ++k)
      look.color |= static_cast<std::uint32_t>(std::lround(unit(rgb[k], 0.0) * 255.0)) << (8 * k);
  }
  // A dissolve of 1, or a transparency of 0, is opaque ("d", or "Tr" where both are given).
  if (material->hasOpacity())
    look.transparency = 1.0 - unit(material->getOpacity(), 1.0);
  return look;
}

} // namespace

GroupLooks groupLooks(const HxArray<HxSmartPtr<ObjKit::HxMtl>>& materials, std::uint32_t fallback)
{
  GroupLooks result;
  if (materials.isEmpty()) {
    result.looks.push_back(FaceLook{fallback, 0.0});
    return result;
  }
  // Faces of one material follow each other: a face's material is looked up once per run.
  std::unordered_map<const ObjKit::HxMtl*, std::uint32_t> lookOfMaterial;
  const ObjKit::HxMtl* last = nullptr;
  std::uint32_t lastLook = 0;
  result.ofFace.reserve(materials.size());
  for (unsigned i = 0; i < materials.size(); ++i) {
    const ObjKit::HxMtl* material = materials[i].get();
    // The first face needs the test on i, as its material may be null and so equal the initial
    // `last`.
    if (i == 0 || material != last) {
      const auto found = lookOfMaterial.find(material);
      if (found != lookOfMaterial.end()) {
        lastLook = found->second;
      } else {
        const FaceLook look = lookOf(material, fallback);
        const auto same = std::find(result.looks.begin(), result.looks.end(), look);
        // Different materials of equal look share an index; when none matches, this is the size
        // before the push, where the new look lands.
        lastLook = static_cast<std::uint32_t>(same - result.looks.begin());
        if (same == result.looks.end())
          result.looks.push_back(look);
        lookOfMaterial.emplace(material, lastLook);
      }
      last = material;
    }
    result.ofFace.push_back(lastLook);
  }
  if (result.looks.size() == 1)
    result.ofFace.clear();
  return result;
}

std::vector<GeometryRecord> shellsByLook(const GeometryRecord& shell, const std::vector<std::uint32_t>& ofFace,
                                         std::size_t lookCount)
{
  // Where each look's faces start in the face list, in order.
  std::vector<std::vector<std::size_t>> facesOf(lookCount);
  const std::vector<std::int32_t> faces = shell.faces.toVector();
  std::size_t face = 0;
  // A face is its corner count followed by that many point indices: in 3,0,1,2,3,2,1,4 the faces
  // start at 0 and 4.
  for (std::size_t i = 0; i < faces.size(); i += static_cast<std::size_t>(faces[i]) + 1)
    facesOf[ofFace[face++]].push_back(i);
  const std::vector<Vec3> points = shell.points.toVector();
  constexpr std::int32_t kUnused = -1;
  std::vector<std::int32_t> renumbered(points.size(), kUnused);
  std::vector<GeometryRecord> shells;
  for (const std::vector<std::size_t>& starts : facesOf) {
    // A look without faces yields no shell, so the result can be shorter than lookCount; callers
    // pair the shells with the used looks in order.
    if (starts.empty())
      continue;
    GeometryRecord part;
    part.type = GeometryType::Shell;
    std::vector<Vec3> partPoints;
    std::vector<std::int32_t> partFaces;
    std::vector<std::size_t> used;
    for (std::size_t start : starts) {
      const auto n = static_cast<std::size_t>(faces[start]);
      partFaces.push_back(faces[start]);
      for (std::size_t k = 1; k <= n; ++k) {
        const auto corner = static_cast<std::size_t>(faces[start + k]);
        // A point gets its new index at its first use in this part: corners 7, 2, 7 become 0, 1,
        // 0.
        if (renumbered[corner] == kUnused) {
          renumbered[corner] = static_cast<std::int32_t>(partPoints.size());
          partPoints.push_back(points[corner]);
          if (!shell.normals.empty())
            part.normals.push_back(shell.normals[corner]);
          used.push_back(corner);
        }
        partFaces.push_back(renumbered[corner]);
      }
    }
    // Resetting just the entries this part touched readies the table for the next look without
    // refilling it for the whole point list.
    for (std::size_t corner : used)
      renumbered[corner] = kUnused;
    part.points = std::move(partPoints);
    part.faces = std::move(partFaces);
    shells.push_back(std::move(part));
  }
  return shells;
}

} // namespace lumiste
