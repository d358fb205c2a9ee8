// Conversions between the device's light definition and the packed light, and the
// group-wise comparison and copy of light definitions.
#include "lights/HxSrRndLight.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gs/HxGsFiler.h"
#include "kit/HxError.h"
#include "persistence/HxSrVisRenditionDefs.h"

namespace {
// Positions in the definition's twelve floats.
constexpr int kColor = 0;   // four floats
// The first three go to floats 12 to 14 of the light block, the last two (start and end of the
// distance limits) to floats 12 and 13 of the extended block.
constexpr int kAtten = 4;   // five floats
// These land apart in the light block, at floats 7 and 11.
constexpr int kSpot = 9;    // two floats
constexpr int kSingle = 11; // one float

constexpr uint16_t kFlagOn = 0x1, kFlagLimits = 0x2, kFlagShadows = 0x4;

bool floatsDiffer(const float* a, const float* b, int n)
{
  for (int i = 0; i < n; ++i) {
    float d = a[i] - b[i];
    if (!(d > -1e-8f && d < 1e-8f))
      return true;
  }
  return false;
}

// Compares coordinate by coordinate, not by distance.
bool pointsDiffer(const double* a, const double* b)
{
  constexpr double kTol = 1e-10;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(a[i] - b[i]) > kTol)
      return true;
  return false;
}

// Takes over one bit and keeps the rest of the target: flags 0x5 with bit 0x2 set in the source
// become 0x7.
void copyFlag(const HxSrVisLightDef& from, uint16_t bit, HxSrVisLightDef& to)
{
  to.flags = uint16_t((to.flags & ~bit) | (from.flags & bit));
}
} // namespace

// The two halves together rewrite all 32 floats, so a reused light keeps nothing of its former
// definition.
void HxSrRndLight::setFromDef(const HxSrVisLightDef& def)
{
  setupSimplifiedBasicLightData(def);
  setupSimplifiedExtendedLightData(def);
}

// The kind and the on switch share float 3: a spot light (type 2) packs as 3 when on and as 0 when
// off, so a light that is off loses its type. The fourth colour float has no place in the block.
void HxSrRndLight::setupSimplifiedBasicLightData(const HxSrVisLightDef& def)
{
  const float* v = def.values;
  const float b[16] = {float(def.position.x),
                       float(def.position.y),
                       float(def.position.z),
                       (def.flags & kFlagOn) ? float(def.type + 1) : 0.0f,
                       float(def.direction.x),
                       float(def.direction.y),
                       float(def.direction.z),
                       v[kSpot],
                       v[kColor],
                       v[kColor + 1],
                       v[kColor + 2],
                       v[kSpot + 1],
                       v[kAtten],
                       v[kAtten + 1],
                       v[kAtten + 2],
                       v[kSingle]};
  std::copy_n(b, 16, block);
}

void HxSrRndLight::setupSimplifiedExtendedLightData(const HxSrVisLightDef& def)
{
  const float* v = def.values;
  std::fill_n(extended, 8, 0.0f);
  for (int i = 0; i < 3; ++i)
    extended[8 + i] = float(def.parameters[i]);
  extended[12] = v[kAtten + 3];
  extended[13] = v[kAtten + 4];
  extended[14] = v[kAtten + 4] - v[kAtten + 3];
  // The two switches are floats 11 and 15, which the lines above leave unset.
  enableShadows(def.flags & kFlagShadows);
  enableAttenuationLimits(def.flags & kFlagLimits);
}

void HxSrRndLight::copyToDef(HxSrVisLightDef& def) const
{
  extractSimplifiedBasicLightData(def);
  extractSimplifiedExtendedLightData(def);
  // Comes last because the halves keep foreign bits. Flags 0x9 for a light that is off with limits
  // on go to 0x8, then 0xA, and end here as 0x2.
  def.flags &= kFlagOn | kFlagLimits | kFlagShadows;
}

void HxSrRndLight::extractSimplifiedBasicLightData(HxSrVisLightDef& def) const
{
  def.type = lightType();
  def.flags = uint16_t(isOn() ? def.flags | kFlagOn : def.flags & ~kFlagOn);
  // Positions come back with float precision only: 1000000.01 was packed as 1000000.0.
  def.position = HxGePoint3d(block[0], block[1], block[2]);
  def.direction = HxGeVector3d(block[4], block[5], block[6]);
  float* v = def.values;
  v[kColor] = block[8];
  v[kColor + 1] = block[9];
  v[kColor + 2] = block[10];
  v[kAtten] = block[12];
  v[kAtten + 1] = block[13];
  v[kAtten + 2] = block[14];
  v[kSpot] = block[7];
  v[kSpot + 1] = block[11];
  v[kSingle] = block[15];
}

void HxSrRndLight::extractSimplifiedExtendedLightData(HxSrVisLightDef& def) const
{
  def.values[kAtten + 3] = extended[12];
  def.values[kAtten + 4] = extended[13];
  // Both bits are cleared first, so that a switch now off does not survive from the caller's
  // flags. Float 14 is not read back, being only the difference of floats 13 and 12.
  uint16_t flags = uint16_t(def.flags & ~(kFlagLimits | kFlagShadows));
  def.flags = uint16_t(flags | (attenuationLimitsEnabled() ? kFlagLimits : 0) | (shadowsEnabled() ? kFlagShadows : 0));
  def.parameters[0] = shadowMapSize();
  def.parameters[1] = shadowMapSoftness();
  def.parameters[2] = shadowMapSamples();
}

void hxSrRndCopyLightGroups(const HxSrVisLightDef& from, uint32_t mask, HxSrVisLightDef& to)
{
  // Only the all-ones mask carries the type over, which fits hxSrRndDiffLightDefs answering all
  // ones when types differ. A partial mask expects both definitions to be of one type already.
  if (mask == ~0u) {
    to = from;
    return;
  }
  auto copy = [&](int first, int n) {
    for (int i = first; i < first + n; ++i)
      to.values[i] = from.values[i];
  };
  if (mask & 0x01)
    copyFlag(from, kFlagOn, to);
  if (mask & 0x02) {
    to.position = from.position;
    to.direction = from.direction;
  }
  if (mask & 0x04)
    copy(kColor, 4);
  // The limits switch travels with the attenuation floats, as the comparison reports both under
  // this bit.
  if (mask & 0x08) {
    copyFlag(from, kFlagLimits, to);
    copy(kAtten, 5);
  }
  if (mask & 0x10)
    copy(kSpot, 2);
  if (mask & 0x20)
    copy(kSingle, 1);
  if (mask & 0x40) {
    copyFlag(from, kFlagShadows, to);
    for (int i = 0; i < 3; ++i)
      to.parameters[i] = from.parameters[i];
  }
}

// Each group that differs sets its bit: a change of colour and of the spot floats gives 0x04 |
// 0x10 = 0x14, which hxSrRndCopyLightGroups takes as its mask.
uint32_t hxSrRndDiffLightDefs(const HxSrVisLightDef& a, const HxSrVisLightDef& b, bool quick)
{
  if (a.type != b.type)
    return ~0u;
  const double pa[6] = {a.position.x, a.position.y, a.position.z, a.direction.x, a.direction.y, a.direction.z};
  const double pb[6] = {b.position.x, b.position.y, b.position.z, b.direction.x, b.direction.y, b.direction.z};
  uint32_t mask = 0;
  if ((a.flags ^ b.flags) & kFlagOn)
    mask |= 0x01;
  if (pointsDiffer(pa, pb) || pointsDiffer(pa + 3, pb + 3))
    mask |= 0x02;
  if (floatsDiffer(a.values + kColor, b.values + kColor, 4))
    mask |= 0x04;
  if (floatsDiffer(a.values + kAtten, b.values + kAtten, 5) || ((a.flags ^ b.flags) & kFlagLimits))
    mask |= 0x08;
  if (floatsDiffer(a.values + kSpot, b.values + kSpot, 2))
    mask |= 0x10;
  if (floatsDiffer(a.values + kSingle, b.values + kSingle, 1))
    mask |= 0x20;
  // Compared exactly, without the tolerance used for the floats.
  bool paramsDiffer =
      a.parameters[0] != b.parameters[0] || a.parameters[1] != b.parameters[1] || a.parameters[2] != b.parameters[2];
  if (((a.flags ^ b.flags) & kFlagShadows) || paramsDiffer)
    mask |= 0x40;
  // Quick mode still compares every group; it only widens the answer, so that a copy with this
  // mask takes the whole definition.
  if (quick)
    return mask ? ~0u : 0u;
  return mask;
}

uint16_t HxSrRndLight::shadowMapSize() const
{
  // The parameter is kept as a float and rounded back here; loadState refuses values that are not
  // finite before they can reach this conversion.
  return uint16_t(HxRoundToLong(extended[8]));
}
uint16_t HxSrRndLight::shadowMapSoftness() const
{
  return uint16_t(HxRoundToLong(extended[9]));
}
uint16_t HxSrRndLight::shadowMapSamples() const
{
  return uint16_t(HxRoundToLong(extended[10]));
}

// loadState reads the arrays in this same order, and both have 16 floats, so swapping them here
// would go unnoticed there.
void HxSrRndLight::saveState(HxGsFiler& filer) const
{
  filer.wrFloatArray(16, block);
  filer.wrFloatArray(16, extended);
}

void HxSrRndLight::loadState(HxGsFiler& filer)
{
  std::vector<float> basic = filer.rdFloatArray();
  std::vector<float> more = filer.rdFloatArray();
  // The copies below write as many floats as were read, so any other length would leave the fixed
  // arrays short or overrun them.
  if (basic.size() != 16 || more.size() != 16)
    throw HxError(kInvalidInput);
  // The shadow size, softness and samples are read back as integers: a saved state must
  // hold numbers there.
  for (int i = 8; i <= 10; ++i)
    if (!std::isfinite(more[i]))
      throw HxError(kInvalidInput);
  // Reached only after every check, so a refused state leaves the light as it was.
  std::copy(basic.begin(), basic.end(), block);
  std::copy(more.begin(), more.end(), extended);
}
