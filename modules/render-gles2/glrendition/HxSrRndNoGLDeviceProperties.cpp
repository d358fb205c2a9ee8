#include "HxSrRndNoGLDeviceProperties.h"

#include "srvis/HxSrVisRenderClient.h"

const wchar_t* const HxSrRndNoGLDeviceProperties::kNames[kCount] = {
    L"VBOLevel", L"StaticVBOLimit", L"LineweightOptimization", L"LineweightCacheLimit", L"CombinedShadersStrategy",
    L"GeometryShaderUsage", L"LineweightDepthOffset", L"ShadowsRenderMode", L"VsmShadowsAmount",
    L"ShadowMapSoftnessOverride", L"ShadowMapSizeOverride", L"DepthBufferMergeMode", L"UseColorModifiersShader",
    L"AntiAliasLevel", L"AntiAliasLevelExt", L"AntiAliasHltLevelExt", L"SSAOEnable", L"SSAOLoops", L"SSAOFocus",
    L"SSAOPower", L"SSAOBlurRadius", L"SSAODynamicRadius", L"FXAAEnable", L"FXAAQuality", L"FXAA2dEnable",
    L"ExternalFBO"};

void HxSrRndNoGLDeviceProperties::read(const HxSrVisRenderClient& client)
{
  int i = 0;
  auto next = [&](auto& value) { client.readProperty(kNames[i++], value); };
  next(vboLevel);
  next(staticVboLimit);
  next(lineweightOptimization);
  next(lineweightCacheLimit);
  next(combinedShadersStrategy);
  next(geometryShaderUsage);
  next(lineweightDepthOffset);
  next(shadowsRenderMode);
  next(vsmShadowsAmount);
  next(shadowMapSoftnessOverride);
  next(shadowMapSizeOverride);
  next(depthBufferMergeMode);
  next(useColorModifiersShader);
  next(antiAliasLevel);
  next(antiAliasLevelExt);
  next(antiAliasHltLevelExt);
  next(ssaoEnable);
  next(ssaoLoops);
  next(ssaoFocus);
  next(ssaoPower);
  next(ssaoBlurRadius);
  next(ssaoDynamicRadius);
  next(fxaaEnable);
  next(fxaaQuality);
  next(fxaa2dEnable);
  next(externalFbo);
}
