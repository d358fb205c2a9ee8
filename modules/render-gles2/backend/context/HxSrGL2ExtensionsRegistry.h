#pragma once

#include "srvis/HxSrRndNoGLExtensionsRegistry.h"

#include <cstdint>

class HxSrRndLocalContext;

// Answers by number whether a GL feature is available (tested once, then cached) and
// reaches four optional entry points, looked up until found.
class HxSrGL2ExtensionsRegistry : public HxSrRndNoGLExtensionsRegistry
{
public:
  explicit HxSrGL2ExtensionsRegistry(const HxSrRndLocalContext& context) : m_context(context) {}

  bool isExtensionSupported(ExtensionName extension) override;
  bool isFunctionAvailable(FunctionName function) override;
  void glDrawBuffers(int count, const unsigned* buffers) override;
  void glProgramParameteri(unsigned program, unsigned parameter, int value) override;
  void glFramebufferTexture(unsigned target, unsigned attachment, unsigned texture, int level) override;
  void glClampColor(unsigned target, unsigned clamp) override;

private:
  bool record(unsigned extension, bool supported);

  std::uint32_t m_tested = 0;
  std::uint32_t m_supported = 0;
  const HxSrRndLocalContext& m_context;
  void* m_functions[kNumFunctions] = {};
};
