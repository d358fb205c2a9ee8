/*
 * Reads the device properties into the members by their index in the name table. What an absent
 * property leaves behind depends on the block it is read in.
 */
#include "HxSrRndNoGLDeviceProperties.h"

#include "srvis/HxSrVisRenderClient.h"

// The indices in `read` are positions in this table, so an entry added or moved here shifts the
// numbers there.
const wchar_t* const HxSrRndNoGLDeviceProperties::kNames[kCount] = {
    L"VBOLevel", L"StaticVBOLimit", L"LineweightOptimization", L"LineweightCacheLimit", L"CombinedShadersStrategy",
    L"GeometryShaderUsage", L"LineweightDepthOffset", L"ShadowsRenderMode", L"VsmShadowsAmount",
    L"ShadowMapSoftnessOverride", L"ShadowMapSizeOverride", L"DepthBufferMergeMode", L"UseColorModifiersShader",
    L"AntiAliasLevel", L"AntiAliasLevelExt", L"AntiAliasHltLevelExt", L"SSAOEnable", L"SSAOLoops", L"SSAOFocus",
    L"SSAOPower", L"SSAOBlurRadius", L"SSAODynamicRadius", L"FXAAEnable", L"FXAAQuality", L"FXAA2dEnable",
    L"ExternalFBO"};

void HxSrRndNoGLDeviceProperties::read(const HxSrVisRenderClient& client)
{
  auto get = [&](unsigned index, auto& value) { return client.readProperty(kNames[index], value); };
  if (get(0, vboLevel)) {
    // A level that comes without a limit means limit 0, not the one left by an earlier update.
    staticVboLimit = 0;
    get(1, staticVboLimit);
  }
  // Worked out afresh at each read; when the first property is absent, the second isn't read at
  // all.
  lineweightCacheGiven = get(2, lineweightOptimization) && get(3, lineweightCacheLimit);
  get(4, combinedShadersStrategy);
  get(5, geometryShaderUsage);
  get(6, lineweightDepthOffset);
  get(7, shadowsRenderMode);
  get(8, vsmShadowsAmount);
  get(9, shadowMapSoftnessOverride);
  get(10, shadowMapSizeOverride);
  get(11, depthBufferMergeMode);
  get(12, useColorModifiersShader);
  if (get(13, antiAliasLevel)) {
    get(14, antiAliasLevelExt);
    get(15, antiAliasHltLevelExt);
  }
  // Presence decides, not the value: the settings below are read even when the property says
  // false.
  if (get(16, ssaoEnable)) {
    get(17, ssaoLoops);
    get(18, ssaoFocus);
    get(19, ssaoPower);
    get(20, ssaoBlurRadius);
    get(21, ssaoDynamicRadius);
  }
  if (get(22, fxaaEnable)) {
    get(23, fxaaQuality);
    get(24, fxaa2dEnable);
  }
  get(25, externalFbo);
}
