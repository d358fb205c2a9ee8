#pragma once
// Chooses which lights a viewport packs when it has more than the shaders take: lights are
// rated by brightness and reach, and weak finite lights whose zones overlap are united into
// one shader light with weighted members.

#include <cstdint>
#include <vector>

class HxSrRndLight;

struct HxSrRndLightRectangle {
  double volume = 0;
  double upper[3] = {};
  double lower[3] = {};

  void initializeAsSphere(const double centre[3], double radius);
  void initializeAsSphericalSector(const double apex[3], const double axis[3], double radius, double halfAngle);
};

class HxSrRndLightsSorter {
 public:
  static constexpr uint32_t kMaxMembers = 4;

  struct Member {
    uint32_t index = 0;
    float weight = 0;
  };
  struct UnitedLight {
    Member members[kMaxMembers];
  };
  struct VolumeElement : HxSrRndLightRectangle {
    uint32_t lightIndex = 0;
    int32_t lightType = 0;  // 0 distant, 1 point, 2 spot
    float weight = 0;
  };

  void addLight(const HxSrRndLight& light, uint32_t index);
  void updateLights(uint32_t maxLights);
  const std::vector<UnitedLight>& result() const { return m_result; }

 private:
  std::vector<UnitedLight> m_result;
  std::vector<VolumeElement> m_unbounded;
  std::vector<VolumeElement> m_bounded;
};
