/*
 * Works out how an entity's parts look and lays that look over its display batches.
 * entityAppearance resolves visibility, transparency and material from the entity and its layers,
 * geometryAppearance lets one geometry replace the transparency, and applyAppearance then removes
 * hidden batches and changes the colour, transparency and texture of the others. The per-part
 * arrays are indexed by GeometryPart throughout, so the code that fills them and the code that
 * reads them must keep the same order.
 */
#include "vectorizer/EntityAppearance.h"

#include "vectorizer/RasterImageDisplay.h"

#include "lumiste/HxSkEntity.h"
#include "lumiste/HxSkGeometryData.h"
#include "lumiste/HxSkGsDevice.h"
#include "lumiste/HxSkLayer.h"
#include "lumiste/HxSkMaterial.h"
#include "lumiste/HxSkRasterImage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumistedevice {
namespace {

// A colour scaled by a channel's factor, each part kept within 0 to 255.
std::uint32_t scaled(std::uint32_t color, double factor)
{
  // Written as a negation so that a NaN factor, like a negative one, leaves the colour alone.
  // Otherwise a part of 200 with factor 1.5 gives 300 and is held at 255.
  if (!(factor >= 0.0) || factor == 1.0)
    return color;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const double part = std::min(255.0, std::round(((color >> shift) & 0xFFu) * factor));
    out |= std::uint32_t(part) << shift;
  }
  return out;
}

// Answers false for the other colour types and leaves out untouched, so the caller keeps the
// colour it had.
bool colorOf(const HxSkColorDef& color, const HxSkGsDeviceId& device, std::uint32_t& out)
{
  switch (color.getType()) {
  case HxSkColorDef::kColor: out = color.getColor().packed(); return true;
  case HxSkColorDef::kIndexed:
    out = device.openObject()->getPaletteColor(std::uint8_t(color.getColorIndex())).packed();
    return true;
  default: return false;
  }
}

// A map whose image holds no pixels the device can read (a file never read, a size its pixels
// do not fill) is left off the faces, and the user is told which file it is.
std::wstring undecodedMapNote(const HxSkMaterial& material, const HxSkRasterImage& image)
{
  const HxString file = image.getFilePath();
  const std::wstring named = file.isEmpty() ? L"the image \"" + std::wstring(image.getName().c_str()) + L"\""
                                            : L"the image file \"" + std::wstring(file.c_str()) + L"\"";
  return L"The diffuse map of the material \"" + std::wstring(material.getName().c_str()) + L"\" is not drawn: " +
         named + L" cannot be decoded.";
}

// A null id or a material that does not open gives the default look. The colour counts only when
// the diffuse overrides and resolves to a real colour; opacity and map are read either way.
MaterialLook materialLook(const HxSkMaterialId& id, const HxSkGsDeviceId& device)
{
  MaterialLook look;
  auto material = id.isNull() ? HxSkSmartPtr<HxSkMaterial>() : id.openObject();
  if (!material)
    return look;
  HxSkMaterialColor diffuse;
  HxSkMaterialMap map;
  material->getDiffuse(diffuse, map);
  if (diffuse.getMethod() == HxSkMaterialColor::kOverride && colorOf(diffuse.getColor(), device, look.color)) {
    look.colored = true;
    look.color = scaled(look.color, diffuse.getFactor());
  }
  look.opacity = float(std::clamp(material->getOpacity(), 0.0, 1.0));
  if (map.getSourceType() == HxSkMaterialMap::kRasterImage && !map.getSourceRasterImage().isNull())
    if (auto image = map.getSourceRasterImage().openObject()) {
      // Held by shared pointer, so the batches that take this texture share one set of pixels.
      auto pixels = std::make_shared<const ImagePixels>(decodePixels(*image));
      if (!pixels->empty())
        look.texture = std::move(pixels);
      else
        look.mapProblem = undecodedMapNote(*material, *image);
    }
  return look;
}

// The material a definition names: its own, or the layer's for the default and by layer.
// By block has no insert to take one from here and draws none.
HxSkMaterialId materialOf(const HxSkMaterialDef& own, const HxSkLayer* layer)
{
  switch (own.getType()) {
  case HxSkMaterialDef::kMaterial: return own.getMaterial();
  case HxSkMaterialDef::kInherited:
    if (own.getInheritedMaterial() == HxSkMaterialDef::kByBlock)
      return {};
    // By layer is resolved like the default below.
    [[fallthrough]];
  default: {
    if (!layer)
      return {};
    // Just one level is followed: a layer that names no material of its own gives a null id, which
    // materialLook turns into the default look.
    const HxSkMaterialDef layers = layer->getMaterialDef();
    return layers.getType() == HxSkMaterialDef::kMaterial ? layers.getMaterial() : HxSkMaterialId();
  }
  }
}

// Texture coordinates for triangles: each triangle takes the two axes across its normal's
// largest part, spread 0 to 1 over the batch's extents along them.
void boxMapped(DisplayBatch& batch)
{
  // Coordinates go corner by corner: a corner shared by faces facing apart takes each face's own.
  batch.unindex();
  // Valid only after unindex, when corner c is vertex c and its floats start at 3 * c. The reads
  // of the first vertex need a batch that is not empty, which the caller's check for three corners
  // ensures.
  const VertexFloats& p = batch.positions;
  std::array<float, 3> lo{p[0], p[1], p[2]}, hi = lo;
  for (std::size_t i = 0; i < p.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[i + k]);
      hi[k] = std::max(hi[k], p[i + k]);
    }
  auto along = [&](std::size_t vertex, int axis) {
    // Over extents of 2 to 6 a coordinate of 3 maps to 0.25; a batch flat along the axis gets 0
    // instead of a division by zero.
    const float span = hi[axis] - lo[axis];
    return span > 0.0f ? (p[3 * vertex + axis] - lo[axis]) / span : 0.0f;
  };
  batch.texCoords.clear();
  batch.texCoords.reserve(2 * batch.vertexCount());
  for (std::size_t t = 0; t + 2 < batch.vertexCount(); t += 3) {
    float e[2][3];
    for (int k = 0; k < 3; ++k) {
      e[0][k] = p[3 * (t + 1) + k] - p[3 * t + k];
      e[1][k] = p[3 * (t + 2) + k] - p[3 * t + k];
    }
    // The cross product of two edges, by size alone, so the winding of the triangle does not
    // matter.
    const float n[3] = {std::abs(e[0][1] * e[1][2] - e[0][2] * e[1][1]),
                        std::abs(e[0][2] * e[1][0] - e[0][0] * e[1][2]),
                        std::abs(e[0][0] * e[1][1] - e[0][1] * e[1][0])};
    // Ties go to z, then x; a triangle without area has three zeros and is mapped along z.
    const int across = n[2] >= n[0] && n[2] >= n[1] ? 2 : n[0] >= n[1] ? 0 : 1;
    // A face across x takes y and z, one across y takes x and z, one across z takes x and y.
    const int u = across == 0 ? 1 : 0, v = across == 2 ? 1 : 2;
    for (std::size_t c = t; c < t + 3; ++c)
      batch.texCoords.insert(batch.texCoords.end(), {along(c, u), along(c, v)});
  }
}

} // namespace

// No layer, or one that does not open, hides nothing.
bool layerShows(const HxSkLayerId& id)
{
  auto layer = id.isNull() ? HxSkSmartPtr<HxSkLayer>() : id.openObject();
  return !layer || (layer->isVisible() && !layer->isTotallyInvisible());
}

EntityAppearance entityAppearance(const HxSkEntity& entity, const HxSkGsDeviceId& device)
{
  EntityAppearance appearance;
  const HxSkLayerId layerId = entity.getLayer();
  auto layer = layerId.isNull() ? HxSkSmartPtr<HxSkLayer>() : layerId.openObject();
  // Transparency falls back from the part to the entity to the layer: with the first two at
  // default and a layer value of 0.4, the part gets 0.4. If none holds a value, the part keeps
  // what EntityAppearance starts with.
  HxSkTransparencyDef whole = entity.getTransparency();
  if (whole.getType() == HxSkTransparencyDef::kDefault && layer)
    whole = layer->getTransparency();
  // In GeometryPart's order, because applyAppearance reads these slots by that enum.
  constexpr HxSkEntity::Part kParts[kGeometryParts] = {HxSkEntity::kFaces, HxSkEntity::kEdges, HxSkEntity::kPolylines,
                                                       HxSkEntity::kVertices, HxSkEntity::kTexts};
  for (std::size_t p = 0; p < kGeometryParts; ++p) {
    HxSkTransparencyDef own = entity.getTransparency(kParts[p]);
    if (own.getType() == HxSkTransparencyDef::kDefault)
      own = whole;
    if (own.getType() == HxSkTransparencyDef::kValue)
      appearance.transparency[p] = float(std::clamp(own.getValue(), 0.0, 1.0));
    // Tests the layer given for this part, which need not be the entity's own layer used above.
    appearance.shown[p] = entity.getVisibility(kParts[p]) && layerShows(entity.getLayer(kParts[p]));
  }
  appearance.material = materialLook(materialOf(entity.getMaterialDef(), layer.get()), device);
  return appearance;
}

EntityAppearance geometryAppearance(const HxSkGeometryData& geometry, const EntityAppearance& inherited)
{
  EntityAppearance appearance = inherited;
  // A transparency above 0 replaces the inherited one for all parts rather than multiplying with
  // it; 0 keeps what was inherited.
  if (const double own = geometry.getTransparency(); own > 0.0)
    appearance.transparency.fill(float(std::min(own, 1.0)));
  return appearance;
}

// Batches before first are left as they are, so a caller can append batches and treat just those.
// Lines do not tell by their kind which part they belong to, so the caller names it.
void applyAppearance(std::vector<DisplayBatch>& batches, std::size_t first, const EntityAppearance& appearance,
                     GeometryPart lines, bool shadedFaces, bool monoFaces)
{
  const MaterialLook& material = appearance.material;
  for (std::size_t b = first; b < batches.size();) {
    DisplayBatch& batch = batches[b];
    const GeometryPart part = batch.kind == DisplayBatch::kTriangles ? GeometryPart::kFaces
                              : batch.kind == DisplayBatch::kLines   ? lines
                              : batch.kind == DisplayBatch::kPoints  ? GeometryPart::kVertices
                                                                     : GeometryPart::kTexts;
    if (!appearance.shown[std::size_t(part)]) {
      // The next batch slides into this place, so b stays put.
      batches.erase(batches.begin() + std::ptrdiff_t(b));
      continue;
    }
    // Advanced here so that the continue below still moves on; batch stays valid, as nothing more
    // is erased in this round.
    ++b;
    const bool faces = part == GeometryPart::kFaces;
    const float transparency = appearance.of(part);
    // Nothing to change: unshaded faces without an image, or an opaque part that is not a face
    // with a material to apply.
    if ((faces && !shadedFaces && !batch.texture) || (transparency <= 0.0f && (!faces || material.plain())))
      continue;
    // Opacities multiply: a batch at 0.5 in a part at 0.2 under a material of opacity 0.5 gives
    // 0.5 * 0.8 * 0.5 = 0.2, so transparency 0.8.
    float opacity = (1.0f - batch.transparency) * (1.0f - transparency);
    // An image's own pixels, and faces in the vertices' colours, keep them.
    if (faces && !batch.texture) {
      if (material.colored && !monoFaces)
        batch.color = material.color;
      opacity *= material.opacity;
      // Vertex colours rule the map out: boxMapped unshares the corners, and unindex rewrites
      // positions and normals but not colours. Such a batch still takes the material's opacity.
      if (material.texture && batch.colors.empty() && batch.vertexCount() >= 3) {
        batch.texture = material.texture;
        boxMapped(batch);
      }
    }
    batch.transparency = std::clamp(1.0f - opacity, 0.0f, 1.0f);
  }
}

} // namespace lumistedevice
