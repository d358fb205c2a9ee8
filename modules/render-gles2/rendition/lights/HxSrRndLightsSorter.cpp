// Rating, zone estimation and uniting of lights for the shaders' light limit.
#include "lights/HxSrRndLightsSorter.h"

#include <algorithm>
#include <cmath>

#include "lights/HxSrRndLight.h"

namespace {
// Reduces a set of lights to at most a given number. addLight rates each light that is on and
// files it as unbounded, or as bounded with a volume and a box around its reach. After the last
// addLight, updateLights passes all of them on if they fit; otherwise it unites bounded lights
// whose boxes largely overlap and cuts off what is still too much. It rebuilds the result on each
// call but leaves the two input lists filled.
constexpr double kPi = 3.14159265358979323846;
// Share of the smaller volume that two boxes must have in common: volumes 10 and 100 need an
// overlap of at least 7.
constexpr double kOverlapRatio = 0.7;

double luma(const float* rgb)
{
  return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}

HxSrRndLightsSorter::UnitedLight single(uint32_t index)
{
  HxSrRndLightsSorter::UnitedLight light;
  // Weight 1, the same total that the shares of a united group add up to.
  light.members[0] = {index, 1.0f};
  return light;
}

double overlap(const HxSrRndLightRectangle& a, const HxSrRndLightRectangle& b)
{
  double product = 1;
  for (int axis = 0; axis < 3; ++axis) {
    double extent = std::min(a.upper[axis], b.upper[axis]) - std::max(a.lower[axis], b.lower[axis]);
    // Clamped per axis, since two negative extents would multiply to a positive volume for boxes
    // that are apart: -2, -3 and 4 would give 24.
    product *= extent > 0 ? extent : 0;
  }
  return product;
}

} // namespace

void HxSrRndLightRectangle::InitializeAsSphere(const double centre[3], double radius)
{
  volume = radius * radius * radius * (4.0 / 3.0 * kPi);
  // The box is a cube of the sphere's volume, not one that encloses it: radius 1 gives volume 4.19
  // and a half side of 0.806. Overlaps can thus be compared with the volume directly.
  double half = std::cbrt(volume) / 2;
  for (int i = 0; i < 3; ++i) {
    upper[i] = centre[i] + half;
    lower[i] = centre[i] - half;
  }
}

void HxSrRndLightRectangle::GetSphericalSectorBoudarysByAxis(double& result, double along, double other1, double other2,
                                                             double radius, double halfAngle)
{
  // Angle between the sector's axis and the plane of the other two coordinates, without its sign,
  // so opposite directions are treated alike. Pi/2 less this is the angle to the coordinate axis
  // itself.
  double elevation = std::fabs(std::atan2(along, std::sqrt(other1 * other1 + other2 * other2)));
  result = halfAngle < kPi / 2 - elevation ? std::fabs(along) : radius;
}

void HxSrRndLightRectangle::InitializeAsSphericalSector(const double apex[3], const double axis[3], double radius,
                                                        double halfAngle)
{
  // Volume of a spherical sector; a half angle of pi gives 4/3 pi r^3, the whole sphere.
  volume = 2.0 / 3.0 * kPi * radius * radius * ((1 - std::cos(halfAngle)) * radius);
  double g[3];
  GetSphericalSectorBoudarysByAxis(g[0], axis[0], axis[1], axis[2], radius, halfAngle);
  GetSphericalSectorBoudarysByAxis(g[1], axis[1], axis[0], axis[2], radius, halfAngle);
  GetSphericalSectorBoudarysByAxis(g[2], axis[2], axis[0], axis[1], radius, halfAngle);
  double s = volume / (2 * g[0] * g[1] * g[2]);
  for (int i = 0; i < 3; ++i) {
    upper[i] = apex[i] + s * g[i];
    lower[i] = apex[i] - s * g[i];
  }
}

void HxSrRndLightsSorter::addLight(const HxSrRndLight& light, uint32_t index)
{
  if (!light.isOn())
    return;
  const float* b = light.block;
  const float* rgb = light.color();
  // The packed type is one higher than the definition's, so this gives 0 distant, 1 point, 2 spot.
  int32_t type = int32_t(std::lround(light.type())) - 1;
  double kc = b[12];
  VolumeElement element;
  element.lightIndex = index;
  element.lightType = type;
  if (type == 0) {
    element.weight = float(luma(rgb) / kc);
    m_unbounded.push_back(element);
    return;
  }
  double brightest = std::max({rgb[0], rgb[1], rgb[2]});
  // Equals kc - 255 / brightest. The range is the distance at which kq d^2 + kl d + m reaches 0:
  // with brightest 1, kc 1, kl 0 and kq 1, m is -254 and the range sqrt(254) = 15.94.
  float m = float(kc + 1 / (-brightest / 255));
  float kl = b[13], kq = b[14];
  double range = 0;
  bool endless = false;
  if (kq != 0) {
    float d = kl * kl - 4 * kq * m;
    if (d < 0)
      endless = true;
    else
      range = (std::sqrt(double(d)) - kl) / (2 * double(kq));
  } else if (kl != 0) {
    range = -double(m) / kl;
  } else if (m >= 0) {
    // Constant attenuation: m has the same sign at every distance. Here it is not negative and the
    // light is dropped; with kc 1 and brightest 1 it is -254 and the light is endless.
    return;
  } else {
    endless = true;
  }
  bool limits = light.attenuationLimitsEnabled();
  double limitStart = light.extended[12], limitEnd = light.extended[13];
  double cutOff = double(b[7]) * kPi / 180;
  if (endless && !limits) {
    // A spot counts by its share of the half turn: a cut-off of 45 degrees gives about 0.25.
    double f = type == 2 ? cutOff / double(3.1415f) : 1.0;
    element.weight = float(luma(rgb) / kc * f);
    m_unbounded.push_back(element);
    return;
  }
  if (endless)
    range = limitEnd;
  if (limits) {
    range = std::min(range, limitEnd);
    // The light would start only beyond the end of its own range.
    if (limitStart > range)
      return;
  }
  if (range < 0)
    return;
  // Brightness at a quarter of the range, then multiplied by the range. The example with range
  // 15.94 gives 1 / 16.875 = 0.059 and a weight of about 0.94.
  float q = float(brightest / (kc + kl * range / 4 + kq * (range / 4) * (range / 4)));
  element.weight = float(q * range);
  const double position[3] = {b[0], b[1], b[2]};
  if (type == 2) {
    const double direction[3] = {b[4], b[5], b[6]};
    element.InitializeAsSphericalSector(position, direction, range, cutOff);
  } else {
    element.InitializeAsSphere(position, range);
  }
  m_bounded.push_back(element);
}

void HxSrRndLightsSorter::updateLights(uint32_t maxLights)
{
  m_result.clear();
  int64_t unbounded = int64_t(m_unbounded.size()), bounded = int64_t(m_bounded.size());
  // Signed, because it goes below zero when there is room to spare: 2 lights with a limit of 8
  // give -6.
  int64_t excess = unbounded + bounded - int64_t(maxLights);
  if (excess < 1) {
    for (const VolumeElement& e : m_unbounded)
      m_result.push_back(single(e.lightIndex));
    for (const VolumeElement& e : m_bounded)
      m_result.push_back(single(e.lightIndex));
    return;
  }
  std::sort(m_unbounded.begin(), m_unbounded.end(), InfinityVolumeElementPred());
  std::sort(m_bounded.begin(), m_bounded.end(), VolumeElementPred());

  // For each bounded light the index of its group in united, or -1 while it stands alone.
  std::vector<int64_t> joined(size_t(bounded), -1);
  std::vector<UnitedLight> united;
  // Starts from the back of the sorted order, the lights that would be cut first, and stops as
  // soon as enough have been united.
  for (int64_t i = bounded - 1; i >= 0 && excess > 0; --i) {
    if (joined[size_t(i)] >= 0)
      continue;
    std::vector<int64_t> members{i};
    for (int64_t j = i - 1; j >= 0 && excess > 0 && members.size() < kMaxMembers; --j) {
      if (joined[size_t(j)] >= 0)
        continue;
      const VolumeElement& candidate = m_bounded[size_t(j)];
      // A candidate must overlap every member, not just the first, so a chain of neighbours does
      // not grow into one group.
      bool fits = std::all_of(members.begin(), members.end(), [&](int64_t k) {
        const VolumeElement& member = m_bounded[size_t(k)];
        return overlap(candidate, member) >= kOverlapRatio * std::min(candidate.volume, member.volume);
      });
      if (fits) {
        members.push_back(j);
        // Each light that joins saves one place: 10 lights with a limit of 8 fit once a group of
        // three exists.
        --excess;
      }
    }
    if (members.size() > 1) {
      double total = 0;
      for (int64_t k : members)
        total += m_bounded[size_t(k)].weight;
      UnitedLight light;
      for (size_t n = 0; n < members.size(); ++n) {
        const VolumeElement& member = m_bounded[size_t(members[n])];
        // Shares of the group's total weight: members of weight 3 and 1 get 0.75 and 0.25.
        light.members[n] = {member.lightIndex, float(member.weight / total)};
        // The index the group is about to get, so this must run before the push_back.
        joined[size_t(members[n])] = int64_t(united.size());
      }
      united.push_back(light);
    }
  }

  // Unbounded lights are never united and go first; if they alone reach the limit, no bounded
  // light is passed on.
  for (int64_t i = 0; i < std::min<int64_t>(unbounded, maxLights); ++i)
    m_result.push_back(single(m_unbounded[size_t(i)].lightIndex));
  std::vector<bool> emitted(united.size(), false);
  for (int64_t i = 0; i < bounded && m_result.size() < maxLights; ++i) {
    int64_t group = joined[size_t(i)];
    if (group < 0) {
      m_result.push_back(single(m_bounded[size_t(i)].lightIndex));
    } else if (!emitted[size_t(group)]) {
      // A group takes the place of its foremost member, and its later members are skipped so that
      // it appears once.
      emitted[size_t(group)] = true;
      m_result.push_back(united[size_t(group)]);
    }
  }
}
