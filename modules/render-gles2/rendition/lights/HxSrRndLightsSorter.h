#pragma once
// Chooses which lights a viewport packs when it has more than the shaders take: lights are
// rated by brightness and reach, and weak finite lights whose zones overlap are united into
// one shader light with weighted members.

#include <cstdint>
#include <vector>

class HxSrRndLight;

struct HxSrRndLightRectangle
{
  double volume = 0;
  double upper[3] = {};
  double lower[3] = {};

  // A cube of the sphere's volume around its centre.
  void InitializeAsSphere(const double centre[3], double radius);
  // A box of the sector's volume around its apex, stretched along the axis.
  void InitializeAsSphericalSector(const double apex[3], const double axis[3], double radius, double halfAngle);
  // One coordinate's extent factor of a sector: the axis component itself while the cone stays
  // off that coordinate's plane, the radius once the cone reaches across it.
  static void GetSphericalSectorBoudarysByAxis(double& result, double along, double other1, double other2,
                                               double radius, double halfAngle);
};

class HxSrRndLightsSorter
{
public:
  static constexpr uint32_t kMaxMembers = 4;

  struct Member
  {
    uint32_t index = 0;
    float weight = 0;
  };
  struct UnitedLight
  {
    Member members[kMaxMembers];
  };
  struct VolumeElement : HxSrRndLightRectangle
  {
    uint32_t lightIndex = 0;
    int32_t lightType = 0; // 0 distant, 1 point, 2 spot
    float weight = 0;
  };
  // Both lists sort strongest first; equal weights keep no defined order.
  struct InfinityVolumeElementPred
  {
    bool operator()(const VolumeElement& a, const VolumeElement& b) const { return a.weight > b.weight; }
  };
  struct VolumeElementPred
  {
    bool operator()(const VolumeElement& a, const VolumeElement& b) const { return a.weight > b.weight; }
  };

  void addLight(const HxSrRndLight& light, uint32_t index);
  void updateLights(uint32_t maxLights);
  const std::vector<UnitedLight>& result() const { return m_result; }

private:
  std::vector<UnitedLight> m_result;
  std::vector<VolumeElement> m_unbounded;
  std::vector<VolumeElement> m_bounded;
};
