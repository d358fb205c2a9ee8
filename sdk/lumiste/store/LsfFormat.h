#pragma once

#include <cstdint>

// The Lumiste scene stream (.lsf):
//   magic     8 bytes  "HFNLSF\r\n" (the line end catches text-mode damage)
//   version   u32      kLsfVersion of the writer
//   flags     u32      0
//   size      u64      payload length in bytes
//   payload            sections: u32 tag, u32 length, then that many bytes
//   check     u32      CRC-32 of the payload
// All numbers are little-endian. A stream holds every section of its version once, in the
// order listed, the records of a section in handle order; a reader rejects a newer version,
// any other section layout or record order, and every count that the bytes remaining cannot
// hold. Version 2 added the highlight styles section, a
// device's highlight style, an entity's automatic regeneration and the grid geometry's
// parameters; version 3 a view's camera and a model's sectionable setting; version 4 a layer's lineweight,
// transparency, total invisibility and by-block setting, a device's logical palette and
// lineweight display, a view's hidden layers, and
// progressive meshes; version 5 circle wedges, circular arcs, ellipses, elliptic arcs,
// infinite lines, texts, spheres and boxes; version 6 inserts, cylinders, sub-inserts, NURBS
// curves, raster images placed in the scene, coloured shapes, B-reps and RCS point clouds, and
// the raster image and background sections at the end; version 7 an entity's lineweight,
// transparency, text style, modeling matrix, linetype scale, target display mode,
// selectability, sectionability and shadows, a light's attenuation and shadow map, a sub-entity's
// name, a text style's flags, font and shape,
// the edge and face attributes of shells and meshes, and a linetype's scale to fit; version 8
// an entity's values per part of its geometry, and the mapper coordinates, face mappers and
// face fill patterns of shells and meshes; version 9 the edge and face colours of any geometry,
// the thickness, fill and normal of polylines, the thickness and fill of circles, a polygon's
// inverse normal, a point cloud's spatial tree for picks, a model's and a block's
// selectability, a layer's material, and a view's lineweight mode and scale; version 10 the
// inherited and predefined kinds of linetype and material references, and a layer's linetype;
// version 11 the visual styles section at the end, and the visual style of a view and of an
// entity; version 12 whether an entity is a solid body, which a section caps; version 13 the user
// data of models, blocks, layers, materials, linetypes, text styles, devices, views and raster
// images. Older streams
// are still read (version 1 with the built-in highlight styles added, versions before 11 with
// the built-in visual styles, versions before 12 with every entity a solid body).
namespace lumiste {

constexpr std::uint8_t kLsfMagic[8] = {'H', 'F', 'N', 'L', 'S', 'F', '\r', '\n'};
constexpr std::uint32_t kLsfVersion = 13;
constexpr std::uint32_t kLsfHeaderSize = 8 + 4 + 4 + 8;

constexpr std::uint32_t lsfTag(char a, char b, char c, char d)
{
  return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
         std::uint32_t(std::uint8_t(d)) << 24;
}

enum LsfSection : std::uint32_t
{
  kLsfHead = lsfTag('H', 'E', 'A', 'D'),
  kLsfLayers = lsfTag('L', 'A', 'Y', 'R'),
  kLsfMaterials = lsfTag('M', 'A', 'T', 'L'),
  kLsfLinetypes = lsfTag('L', 'T', 'Y', 'P'),
  kLsfTextStyles = lsfTag('T', 'S', 'T', 'Y'),
  kLsfModels = lsfTag('M', 'O', 'D', 'L'),
  kLsfBlocks = lsfTag('B', 'L', 'C', 'K'),
  kLsfEntities = lsfTag('E', 'N', 'T', 'Y'),
  kLsfGeometries = lsfTag('G', 'E', 'O', 'M'),
  kLsfDevices = lsfTag('D', 'E', 'V', 'C'),
  kLsfViews = lsfTag('V', 'I', 'E', 'W'),
  kLsfHighlightStyles = lsfTag('H', 'L', 'S', 'T'),
  kLsfRasterImages = lsfTag('R', 'I', 'M', 'G'),
  kLsfBackgrounds = lsfTag('B', 'K', 'G', 'D'),
  kLsfVisualStyles = lsfTag('V', 'S', 'T', 'Y'),
};

} // namespace lumiste
