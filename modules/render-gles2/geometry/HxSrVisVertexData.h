#pragma once
// The optional per-vertex arrays that accompany a drawn primitive, borrowed from the
// caller: one element per vertex of the primitive (or of the indexed vertex array).

#include "ge/HxGePoint2d.h"
#include "ge/HxGeVector3d.h"
#include <cstdint>

#include "insertion/HxSrVisColorRGBA.h"

struct HxSrVisVertexData {
  enum NormalsArrayType { kPrimary = 0, kSecondary, kTangent, kBinormal, kNumNormalArrays };

  const HxSrVisColorRGBA* colors = nullptr;
  HxSrVisColorRGBA::ColorRep colorRep = static_cast<HxSrVisColorRGBA::ColorRep>(1);
  const HxGeVector3d* normals[kNumNormalArrays] = {nullptr, nullptr, nullptr, nullptr};
  const HxGePoint2d* diffuseTexCoords = nullptr;
  const HxGePoint2d* opacityTexCoords = nullptr;
  const HxGePoint2d* bumpTexCoords = nullptr;
  const double* depths = nullptr;

  HxSrVisVertexData() = default;
  HxSrVisVertexData(const HxSrVisColorRGBA* c, HxSrVisColorRGBA::ColorRep rep, const HxGeVector3d* primary,
                    const HxGeVector3d* secondary, const HxGePoint2d* diffuse, const double* d)
      : colors(c), colorRep(rep), normals{primary, secondary, nullptr, nullptr}, diffuseTexCoords(diffuse), depths(d)
  {
  }

  void clearNormalArrays()
  {
    for (auto& n : normals)
      n = nullptr;
  }
  void clearTexCoordArrays() { diffuseTexCoords = opacityTexCoords = bumpTexCoords = nullptr; }

  // Pack-flag bits 0x40 .. 0x4000 of the arrays present.
  unsigned packFlags() const;
  // A copy keeping only the arrays whose pack-flag bits are set.
  HxSrVisVertexData maskedBy(unsigned packFlags) const;
  // Enabled-array set (bits 0 .. 7, colours to bump-map coordinates) of the arrays present.
  unsigned enabledArrays() const { return (packFlags() >> 6) & 0xFFu; }
};

class HxSrVisMetafileWriter;
class HxSrVisWrPackageEntry;

// Appends the present arrays of data to the entry, count values each, in the order
// colours (alpha 255), the four normal arrays, the three texture-coordinate arrays and
// depths. With picks, value i is taken at position picks[i] of each array.
void hxSrVisAppendVertexData(HxSrVisMetafileWriter* writer, HxSrVisWrPackageEntry* entry, std::uint32_t count,
                             const HxSrVisVertexData& data, const std::uint32_t* picks = nullptr);
