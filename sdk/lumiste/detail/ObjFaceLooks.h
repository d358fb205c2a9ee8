#pragma once

#include "lumiste/store/SceneRecords.h"

#include "kit/HxArray.h"
#include "kit/HxSmartPtr.h"
#include "objtoolkit/HxMtl.h"

#include <cstdint>
#include <vector>

// The looks an OBJ group's materials give its faces, and its shell cut into one shell per
// look: the device draws a colour and a transparency per geometry, not per face.
namespace lumiste {

// What a material shows: its diffuse colour (0x00BBGGRR) and its transparency (0 opaque).
struct FaceLook
{
  std::uint32_t color = 0;
  double transparency = 0.0;
};

inline bool operator==(const FaceLook& a, const FaceLook& b)
{
  return a.color == b.color && a.transparency == b.transparency;
}

// The looks of a group's faces: `looks`, each once, the first face's first; `ofFace`, the
// look of each face in face order, empty where every face has the first.
struct GroupLooks
{
  std::vector<FaceLook> looks;
  std::vector<std::uint32_t> ofFace;
};

// The looks of the materials the toolkit gives a group's shell: one for every face, or one
// for each face in turn. A face without a material, or with the toolkit's own plain white
// that names none, takes `fallback`, opaque.
GroupLooks groupLooks(const HxArray<HxSmartPtr<ObjKit::HxMtl>>& materials, std::uint32_t fallback);

// The shell's faces of each look, as shells of their own with the points and normals they
// use; `ofFace` gives each face's look, below `lookCount`. A shell's faces keep their order.
std::vector<GeometryRecord> shellsByLook(const GeometryRecord& shell, const std::vector<std::uint32_t>& ofFace,
                                         std::size_t lookCount);

} // namespace lumiste
