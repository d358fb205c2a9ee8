#pragma once

#include <cstdint>

class HxSrVisRenderClient;

// The device properties that tune the GL rendition, read at the start of every device
// update. An absent property (or one of another type) leaves its value as it was.
struct HxSrRndNoGLDeviceProperties
{
  unsigned vboLevel = 0; // bit 0 buffer objects, bit 1 static buffers kept with the streams
  unsigned staticVboLimit = 0;
  unsigned lineweightOptimization = 3;
  unsigned lineweightCacheLimit = 16;
  bool combinedShadersStrategy = false;
  unsigned geometryShaderUsage = 0;
  bool lineweightDepthOffset = false;
  unsigned shadowsRenderMode = 0;
  double vsmShadowsAmount = 0.25;
  unsigned shadowMapSoftnessOverride = 0;
  unsigned shadowMapSizeOverride = 0;
  unsigned depthBufferMergeMode = 0;
  bool useColorModifiersShader = false;
  double antiAliasLevel = 0.0;
  double antiAliasLevelExt = 1.0;
  double antiAliasHltLevelExt = 0.05;
  bool ssaoEnable = false;
  unsigned ssaoLoops = 32;
  double ssaoFocus = 1.0;
  double ssaoPower = 2.0;
  unsigned ssaoBlurRadius = 6;
  bool ssaoDynamicRadius = true;
  bool fxaaEnable = false;
  unsigned fxaaQuality = 4;
  bool fxaa2dEnable = false;
  unsigned externalFbo = 0;
  // Both "LineweightOptimization" and "LineweightCacheLimit" came with this update: only then
  // do they set the reader's lineweight cache.
  bool lineweightCacheGiven = false;

  static constexpr unsigned kCount = 26;
  // The names, in the order of the members above.
  static const wchar_t* const kNames[kCount];

  // Reads them in order; a property that only means something with another one is read
  // only when that one is present.
  void read(const HxSrVisRenderClient& client);
};
