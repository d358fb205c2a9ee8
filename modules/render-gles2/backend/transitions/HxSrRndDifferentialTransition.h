#pragma once

#include "transitions/HxSrRndTransitionSettings.h"

#include <cstdint>
#include <memory>
#include <vector>

// The differences between the settings of two render states, as small operations played
// forward when the upper state is entered and backward when it is left.
class HxSrRndDifferentialTransition
{
public:
  struct Ops
  {
    std::uint32_t forwardCode = 0;
    std::uint32_t forwardValue = 0;
    std::uint32_t backwardCode = 0;
    std::uint32_t backwardValue = 0;
  };
  static constexpr std::uint32_t kMaxCode = 51;

  // Compares the settings of the state below (null: none) with the new state's. Bit 6 of the
  // new state's flags suppresses the fragment-lighting entry.
  static std::shared_ptr<HxSrRndDifferentialTransition> compute(const HxSrRndTransitionSettings* previous,
                                                                const HxSrRndTransitionSettings& next,
                                                                std::uint16_t nextStateFlags = 0);
  // The crease-filter code of settings: 50 when off, else the quantised angle and the filter.
  static std::uint32_t creaseCode(const HxSrRndTransitionSettings& settings);

  const std::vector<Ops>& ops() const { return m_ops; }
  bool empty() const { return m_ops.empty(); }

private:
  void add(std::uint32_t forwardCode, std::uint32_t forwardValue, std::uint32_t backwardCode,
           std::uint32_t backwardValue)
  {
    m_ops.push_back({forwardCode, forwardValue, backwardCode, backwardValue});
  }
  void addGroup(int kindP, int kindN, int group, std::uint32_t set, std::uint32_t reset, std::uint32_t change,
                std::uint32_t valueP, std::uint32_t valueN, bool changeAlways);

  std::vector<Ops> m_ops;
};
