#pragma once

#include <cstdint>

class HxSrVisRenderClient;

// The device properties that tune the GL rendition, read at the start of every device
// update. An absent property (or one of another type) leaves its value as it was.
struct HxSrRndNoGLDeviceProperties
{
  int vboLevel = 3;
  int staticVboLimit = 0;
  int lineweightOptimization = 1;
  int lineweightCacheLimit = 16;
  int combinedShadersStrategy = 0;
  int geometryShaderUsage = 0;
  bool lineweightDepthOffset = false;
  int shadowsRenderMode = 0;
  double vsmShadowsAmount = 0.25;
  int shadowMapSoftnessOverride = 0;
  int shadowMapSizeOverride = 0;
  int depthBufferMergeMode = 0;
  bool useColorModifiersShader = false;
  double antiAliasLevel = 0.0;
  double antiAliasLevelExt = 1.0;
  double antiAliasHltLevelExt = 0.05;
  bool ssaoEnable = false;
  int ssaoLoops = 32;
  double ssaoFocus = 1.0;
  double ssaoPower = 2.0;
  int ssaoBlurRadius = 6;
  bool ssaoDynamicRadius = true;
  bool fxaaEnable = false;
  int fxaaQuality = 4;
  bool fxaa2dEnable = false;
  unsigned long long externalFbo = 0;

  static constexpr unsigned kCount = 26;
  // The names, in the order of the members above.
  static const wchar_t* const kNames[kCount];

  void read(const HxSrVisRenderClient& client);
};
