#include "transitions/HxSrRndDifferentialTransition.h"

#include "HxSrFloatBits.h"

#include <cmath>

using S = HxSrRndTransitionSettings;

namespace {

constexpr double kPi = 3.14159265358979323846;

std::uint32_t bitsOf(float value)
{
  return HxSrFloatBits::toBits<std::uint32_t>(value);
}

bool needsPolygonOffset(const S& s)
{
  return s.option(S::kOverlapOffset) || (s.option(S::k3dFacets) && (s.option(S::k3dWireframes) || s.option(S::kIsolines)));
}

enum ColorKind { kNone = -1, kTint = 0, kDesaturate = 1, kReplace = 2 };

int facesKind(const S& s)
{
  if (!s.option(S::kFacesColorOverride))
    return kNone;
  const std::uint32_t method = s.resolve(s.facesColor).method;
  return method == 3 ? kTint : method == 4 ? kDesaturate : kReplace;
}

// Opacity groups: 0 merge (value as is), 1 reset (value negated), -1 none.
int opacityKind(bool on, float value)
{
  return !on ? -1 : value >= 0.0f ? 0 : 1;
}

std::uint32_t opacityValue(float value)
{
  return bitsOf(value >= 0.0f ? value : -value);
}

} // namespace

const S& HxSrRndTransitionSettings::null()
{
  static const S settings = [] {
    S s;
    for (unsigned bit : {1u, 2u, 3u, 5u, 6u, 10u, 11u, 12u, 16u})
      s.set(bit);
    return s;
  }();
  return settings;
}

std::uint32_t HxSrRndDifferentialTransition::creaseCode(const S& s)
{
  if (!s.option(S::kCreaseAngleFilter))
    return 50;
  const double scaled = double(s.creaseAngle) / kPi * 16777215.0;
  const std::int64_t rounded = std::int64_t(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  return (std::uint32_t(rounded) << 8) | std::uint32_t(s.creaseFilter);
}

void HxSrRndDifferentialTransition::addGroup(int kindP, int kindN, int group, std::uint32_t set, std::uint32_t reset,
                                             std::uint32_t change, std::uint32_t valueP, std::uint32_t valueN,
                                             bool changeAlways)
{
  if (kindN == group && kindP != group)
    add(set, valueN, reset, 0);
  else if (kindP == group && kindN != group)
    add(reset, 0, set, valueP);
  else if (kindP == group && kindN == group && (changeAlways || valueP != valueN))
    add(change, valueN, change, valueP);
}

std::shared_ptr<HxSrRndDifferentialTransition> HxSrRndDifferentialTransition::compute(const S* previous, const S& N,
                                                                                      std::uint16_t nextStateFlags)
{
  auto result = std::make_shared<HxSrRndDifferentialTransition>();
  HxSrRndDifferentialTransition& t = *result;
  const S& P = previous ? *previous : S::null();
  auto differs = [&](unsigned bit) { return P.option(bit) != N.option(bit); };

  if (differs(S::kDrawOrder2d))
    t.add(1, !N.option(S::kDrawOrder2d), 1, !P.option(S::kDrawOrder2d));
  const bool p = P.option(S::kDrawOrder2d) ? false : needsPolygonOffset(P);
  const bool n = N.option(S::kDrawOrder2d) ? false : (N.option(S::kGeometryOverlap) && !p) ? false : needsPolygonOffset(N);
  if (p != n)
    t.add(2, n, 2, p);
  if (differs(S::kDrawLighting))
    t.add(3, N.option(S::kDrawLighting), 3, P.option(S::kDrawLighting));
  if (!(nextStateFlags & 0x40) && differs(S::kPerVertexLighting))
    t.add(4, !N.option(S::kPerVertexLighting), 4, !P.option(S::kPerVertexLighting));
  if (differs(S::kGoochLighting))
    t.add(5, N.option(S::kGoochLighting), 5, P.option(S::kGoochLighting));
  if (differs(S::kDrawShadows))
    t.add(6, N.option(S::kDrawShadows), 6, P.option(S::kDrawShadows));

  const bool specP = P.option(S::kSpecularHighlight), specN = N.option(S::kSpecularHighlight);
  if (!specN && specP)
    t.add(8, 0, 7, 0);
  else if (specN && !specP)
    t.add(7, 0, 8, 0);
  else if (!previous && !specN)
    t.add(8, 0, 0, 0);

  const bool powP = P.option(S::kSpecularOverride), powN = N.option(S::kSpecularOverride);
  if (powP && powN && std::fabs(double(P.specularPower) - double(N.specularPower)) >= 1e-8)
    t.add(11, bitsOf(N.specularPower), 11, bitsOf(P.specularPower));
  else if (powN && !powP)
    t.add(9, bitsOf(N.specularPower), 10, 0);
  else if (!powN && powP)
    t.add(10, 0, 9, bitsOf(P.specularPower));

  const int kindP = facesKind(P), kindN = facesKind(N);
  const std::uint32_t colorP = P.resolve(P.facesColor).color, colorN = N.resolve(N.facesColor).color;
  t.addGroup(kindP, kindN, kTint, 12, 13, 14, colorP, colorN, false);
  t.addGroup(kindP, kindN, kDesaturate, 15, 16, 17, colorP, colorN, false);
  t.addGroup(kindP, kindN, kReplace, 18, 19, 20, colorP, colorN, false);

  if (differs(S::kDrawTextures))
    t.add(21, !N.option(S::kDrawTextures), 21, !P.option(S::kDrawTextures));
  else if (!previous)
    t.add(21, 1, 21, 0);

  const bool litP = P.option(S::kDrawLighting) && P.option(S::kOpacityOverride);
  const bool litN = N.option(S::kDrawLighting) && N.option(S::kOpacityOverride);
  const int litKindP = opacityKind(litP, P.facesOpacity), litKindN = opacityKind(litN, N.facesOpacity);
  t.addGroup(litKindP, litKindN, 0, 25, 26, 27, opacityValue(P.facesOpacity), opacityValue(N.facesOpacity), true);
  t.addGroup(litKindP, litKindN, 1, 22, 23, 24, opacityValue(P.facesOpacity), opacityValue(N.facesOpacity), true);

  if (N.option(S::kBackgroundTexture) && !P.option(S::kBackgroundTexture))
    t.add(28, 0, 29, 0);
  else if (!N.option(S::kBackgroundTexture) && P.option(S::kBackgroundTexture))
    t.add(29, 0, 28, 0);

  t.addGroup(P.option(S::kEdgesColorOverride) ? 0 : -1, N.option(S::kEdgesColorOverride) ? 0 : -1, 0, 30, 31, 32,
             P.resolve(P.edgesColor).color, N.resolve(N.edgesColor).color, false);

  const int edgeP = opacityKind(P.option(S::kEdgesOpacity), P.opacityAmount);
  const int edgeN = opacityKind(N.option(S::kEdgesOpacity), N.opacityAmount);
  t.addGroup(edgeP, edgeN, 0, 36, 37, 38, opacityValue(P.opacityAmount), opacityValue(N.opacityAmount), true);
  t.addGroup(edgeP, edgeN, 1, 33, 34, 35, opacityValue(P.opacityAmount), opacityValue(N.opacityAmount), true);

  if (creaseCode(P) != creaseCode(N))
    t.add(39, creaseCode(N), 39, creaseCode(P));
  auto valueEntry = [&](unsigned bit, std::uint32_t code, std::int32_t S::*field, std::int32_t off) {
    if (!differs(bit))
      return;
    const std::int32_t vP = P.option(bit) ? P.*field : off, vN = N.option(bit) ? N.*field : off;
    if (vP != vN)
      t.add(code, std::uint32_t(vN), code, std::uint32_t(vP));
  };
  valueEntry(S::kEdgesOverhang, 40, &S::overhangLength, 0);
  valueEntry(S::kEdgesMultipass, 42, &S::repetitionsCount, 1);
  valueEntry(S::kEdgesJitter, 41, &S::jitterAmount, 0);
  if (differs(S::kDisableColorOut))
    t.add(43, !N.option(S::kDisableColorOut), 43, !P.option(S::kDisableColorOut));
  const std::int32_t stencilP = P.option(S::kStencilTest) ? P.stencilFlags : 0;
  const std::int32_t stencilN = N.option(S::kStencilTest) ? N.stencilFlags : 0;
  if (stencilP != stencilN)
    t.add(44, std::uint32_t(stencilN), 44, std::uint32_t(stencilP));
  const std::int32_t depthP = P.option(S::kDepthTest) ? P.depthFlags : 4;
  const std::int32_t depthN = N.option(S::kDepthTest) ? N.depthFlags : 4;
  if (depthP != depthN)
    t.add(45, std::uint32_t(depthN), 45, std::uint32_t(depthP));

  const bool unlitP = P.option(S::kOpacityOverride) && !P.option(S::kDrawLighting);
  const bool unlitN = N.option(S::kOpacityOverride) && !N.option(S::kDrawLighting);
  const int unlitKindP = opacityKind(unlitP, P.facesOpacity), unlitKindN = opacityKind(unlitN, N.facesOpacity);
  t.addGroup(unlitKindP, unlitKindN, 0, 49, 50, 51, opacityValue(P.facesOpacity), opacityValue(N.facesOpacity), true);
  t.addGroup(unlitKindP, unlitKindN, 1, 46, 47, 48, opacityValue(P.facesOpacity), opacityValue(N.facesOpacity), true);

  t.m_ops.shrink_to_fit();
  return result;
}
