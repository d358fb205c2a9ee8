// The render settings' property table: every option and value a user may edit, with its
// group, default and range. The settings take their value defaults from it.
#include "state/HxSrRndRenderSettings.h"

#include <cstring>

namespace {
using Entry = HxSrRndRenderSettings::UIPropEntry;

// The source sits in the low 32 bits so that a plain narrowing recovers it: color(1, 0xff000000)
// gives 0xff00000000000001, which setPropsDefault splits back into source 1 and value 0xff000000.
constexpr uint64_t color(uint32_t source, uint32_t value) { return uint64_t(source) | (uint64_t(value) << 32); }
// Copies the representation instead of converting the number, so 1.0f becomes 0x3f800000 and
// fractions and signs survive the trip through an integer field.
uint32_t floatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
Entry group(int32_t number, const wchar_t* name) { return {-1, 0, {number, 0}, name, 0, 0, 0}; }
// The default stays 0 and is not applied: setPropsDefault passes over options, so resetting the
// values leaves the option bits as they were.
Entry option(int32_t bit, int32_t number, const wchar_t* name) { return {0, bit, {number, number + 1}, name, 0, 0, 0}; }
Entry colorEntry(int32_t slot, int32_t number, const wchar_t* name, uint64_t def) {
  return {1, slot, {number, number + 1}, name, def, 0, 0};
}
// Default and limits are all stored as float bit patterns. A reader has to copy the bits back into
// a float before comparing, since -1.0f is held as 0xbf800000, which is larger than 1.0f when read
// as an unsigned integer.
Entry floatEntry(int32_t slot, int32_t number, const wchar_t* name, float def, float lo, float hi) {
  return {2, slot, {number, number + 1}, name, floatBits(def), floatBits(lo), floatBits(hi)};
}
Entry intEntry(int32_t slot, int32_t number, const wchar_t* name, uint32_t def, uint32_t lo, uint32_t hi) {
  return {4, slot, {number, number + 1}, name, def, lo, hi};
}

// Rows stand in display order, so the first argument, not the position, ties a row to its option
// bit or value slot; it must match the slot enums of the settings. Colour slots 0 and 1 have no
// row and therefore keep their values in setPropsDefault.
const Entry kTable[] = {
    group(138, L"Elements"),
    option(1, 139, L"3d facets"),
    option(2, 141, L"2d facets"),
    option(3, 143, L"Raster images"),
    option(4, 145, L"3d wireframes"),
    option(5, 147, L"2d wireframes"),
    option(6, 149, L"Isolines"),
    option(8, 151, L"Silhouettes"),
    option(9, 153, L"Disable by default"),
    group(155, L"Display Settings"),
    option(10, 156, L"Draw order (2d)"),
    option(11, 158, L"Draw backgrounds"),
    option(12, 160, L"Draw lineweights"),
    option(13, 162, L"Draw lighting"),
    option(14, 164, L"Draw shadows"),
    option(15, 166, L"Draw fog"),
    option(16, 168, L"Draw anti-aliasing"),
    intEntry(0, 170, L"Metafiles filter", 1, 0, 0xffff),
    group(173, L"Face Settings"),
    option(17, 174, L"Draw materials"),
    option(18, 176, L"Draw textures"),
    option(19, 178, L"Color override"),
    colorEntry(2, 180, L"Faces color", color(1, 0xff000000)),
    option(20, 183, L"Opacity override"),
    floatEntry(1, 185, L"Faces opacity", 0.6f, -1.0f, 1.0f),
    option(21, 188, L"Background texture"),
    option(22, 190, L"Use face normals"),
    option(23, 192, L"Per-vertex lighting"),
    option(24, 194, L"Gooch lighting"),
    option(25, 196, L"Specular highlight"),
    option(26, 198, L"Specular override"),
    floatEntry(0, 200, L"Specular power", 30.0f, -100.0f, 100.0f),
    option(27, 203, L"Shading materials"),
    group(205, L"Edge Settings"),
    option(28, 206, L"Color override"),
    colorEntry(3, 208, L"Edges color", color(2, 0xff000000)),
    option(29, 211, L"Width override"),
    intEntry(1, 213, L"Edges width", 1, 0, 50),
    option(30, 216, L"Linetype override"),
    intEntry(2, 218, L"Edges linetype", 0, 0, 30),
    option(31, 221, L"Linestyle override"),
    intEntry(3, 223, L"Edges linestyle", 0, 0, 0xffff),
    option(32, 226, L"Edges opacity"),
    floatEntry(3, 228, L"Opacity amount", 1.0f, -1.0f, 1.0f),
    option(33, 231, L"Crease angle filter"),
    floatEntry(2, 233, L"Crease angle", 0.0f, 0.0f, 1.0f),
    intEntry(4, 236, L"Crease filter", 50, 0, 63),
    option(34, 239, L"3d crease filter"),
    intEntry(5, 241, L"Crease filter 3d", 50, 0, 63),
    option(35, 244, L"Edges overhang"),
    intEntry(6, 246, L"Overhang length", 0, 0, 100),
    option(36, 249, L"Edges multipass"),
    intEntry(7, 251, L"Repetitions count", 1, 0, 10),
    option(37, 254, L"Edges jitter"),
    intEntry(8, 256, L"Jitter amount", 0, 0, 100),
    group(259, L"FX Settings"),
    option(38, 260, L"Draw FX"),
    option(39, 262, L"Disable color out"),
    option(40, 264, L"Disable VS override"),
    option(41, 266, L"Stencil test"),
    intEntry(9, 268, L"Stencil flags", 0, 0, 0xffff),
    option(42, 271, L"Stencil 3d test"),
    intEntry(10, 273, L"Stencil 3d flags", 0, 0, 0xffff),
    option(43, 276, L"Depth test"),
    intEntry(11, 278, L"Depth flags", 0, 0, 31),
    option(44, 281, L"Depth 3d test"),
    intEntry(12, 283, L"Depth 3d flags", 0, 0, 31),
    option(45, 286, L"Geometry overlap"),
    option(46, 288, L"Skip image textures"),
};
constexpr uint32_t kTableSize = sizeof(kTable) / sizeof(kTable[0]);
// Adding or removing a row fails the build until this count is changed with it.
static_assert(kTableSize == 69, "the property table lists 69 entries");
}  // namespace

// The count is returned even for a null argument, so a caller can ask for the size alone. The rows
// are static and must not be freed.
uint32_t HxSrRndRenderSettings::extendedPropsInfo(const UIPropEntry** entries) {
  if (entries) *entries = kTable;
  return kTableSize;
}

// Writes the fields directly and notifies once at the end, so reactors see the complete set of
// defaults and not a half-reset one. Render mode, options and further passes are left alone.
void HxSrRndRenderSettings::setPropsDefault(int32_t reactor) {
  for (const Entry& e : kTable) {
    switch (e.kind) {
      case 1:
        m_colors[e.index] = {uint32_t(e.defaultValue), uint32_t(e.defaultValue >> 32)};
        break;
      case 2: {
        // The pattern made by floatBits fills the low half, so narrowing loses nothing and the
        // copy restores the exact float, such as 0.6f for slot 1.
        uint32_t bits = uint32_t(e.defaultValue);
        std::memcpy(&m_floats[e.index], &bits, sizeof bits);
        break;
      }
      case 3:
      case 4:
        m_ints[e.index] = uint32_t(e.defaultValue);
        break;
      default:
        break;
    }
  }
  notify(reactor);
}
