// The weight functions of the weights map.
#include "balancing/HxSrRndSgWeightFunction.h"

#include <algorithm>

#include "core/HxSrRndSgError.h"
#include "manager/HxSrRndSgRootConfig.h"
#include "transitions/HxSrRndSgStreamConnectionUtils.h"

namespace {
constexpr uint32_t kExactModeFlag = 0x8;
constexpr uint16_t kModeExact = 4;
}  // namespace

// The setting is read as a signed number because the stub's id is -1.
bool HxSrRndSgWeightFunction::isValid(const HxSrRndSgSceneGraphGlobalSettings& settings) const {
  return int32_t(settings.m_weightFunction) == id();
}

HxSrRndSgWeightFunctionDefStub& HxSrRndSgWeightFunctionDefStub::instance() {
  static HxSrRndSgWeightFunctionDefStub stub;
  return stub;
}

HxSrRndSgWeight HxSrRndSgBinaryWeightFunctionDef::weight(const HxSrRndSgStreamConnection* c1,
                                                         const HxSrRndSgStreamConnection* c2) const {
  // Pointers are compared, not contents, so two separate connections with equal states get no
  // weight. Testing c1 first keeps a pair of nulls from counting as one connection.
  if (c1 && c1 == c2 && c1->m_transitionStream) return HxSrRndSgWeight::identical();
  return HxSrRndSgWeight::none();
}

HxSrRndSgWeight HxSrRndSgHeapWeightFunctionDef::weight(const HxSrRndSgStreamConnection* c1,
                                                       const HxSrRndSgStreamConnection* c2) const {
  if (c1 && c2 && c1->m_transitionStream && c2->m_transitionStream) return HxSrRndSgWeight::identical();
  return HxSrRndSgWeight::none();
}

HxSrRndSgExactWeightFunctionDef::HxSrRndSgExactWeightFunctionDef(uint32_t numerator, uint32_t denominator,
                                                                 bool exactMode)
    : m_numerator(numerator), m_denominator(denominator) {
  // A ratio over nothing has no meaning; the settings are refused rather than divided by 0.
  if (denominator == 0) hxSrRndSgFail(kSgInvalidInput);
  m_ratio = double(numerator) / double(denominator);
  // The mode is 1 for a zero threshold, 2 for a ratio of 1 or more and 0 in between: 0/100 gives
  // 1, 100/100 gives 2, 50/100 gives 0. The exact bit is 4 and so clashes with none of them:
  // 50/100 in exact mode gives 4.
  m_mode = numerator == 0 ? 1 : (numerator >= denominator ? 2 : 0);
  if (exactMode) m_mode |= kModeExact;
}

bool HxSrRndSgExactWeightFunctionDef::isValid(const HxSrRndSgSceneGraphGlobalSettings& s) const {
  if (s.m_weightFunction != uint32_t(kExact) || s.m_weightThresholdScale == 0) return false;
  uint64_t numerator = s.m_weightThreshold;
  // A threshold on another scale is converted to this function's denominator first: 50 on a scale
  // of 100 becomes 50 * 2 / 100 = 1 for a function made as 1/2, which therefore stays. The product
  // needs 64 bits.
  if (s.m_weightThresholdScale != m_denominator)
    numerator = uint64_t(s.m_weightThreshold) * m_denominator / s.m_weightThresholdScale;
  const bool exactMode = (s.m_flags & kExactModeFlag) != 0;
  return numerator == m_numerator && ((m_mode & kModeExact) != 0) == exactMode;
}

HxSrRndSgWeight HxSrRndSgExactWeightFunctionDef::weight(const HxSrRndSgStreamConnection* c1,
                                                        const HxSrRndSgStreamConnection* c2) const {
  HxSrRndSgTransitionStreamDiffCalc calc;
  return weight(c1, c2, calc);
}

HxSrRndSgWeight HxSrRndSgExactWeightFunctionDef::weight(const HxSrRndSgStreamConnection* c1,
                                                        const HxSrRndSgStreamConnection* c2,
                                                        HxSrRndSgTransitionStreamDiffCalc& calc) const {
  // Tested before identity, so a connection without a transition stream gets no weight even
  // against itself.
  if (!c1 || !c2 || !c1->m_transitionStream || !c2->m_transitionStream) return HxSrRndSgWeight::none();
  if (c1 == c2) return HxSrRndSgWeight::identical();
  const auto diff = HxSrRndSgStreamConnectionUtils::compute_diff(c1, c2, calc, {m_ratio, m_mode});
  // The clamp keeps the cast within 16 bits; the fraction is cut off, so 0.5 gives 32767 and 1.0
  // gives 65535.
  const double x = std::clamp(diff.score, 0.0, 1.0);
  return {uint16_t(x * 65535.0), diff.flags};
}
