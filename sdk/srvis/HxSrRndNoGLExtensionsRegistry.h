/*
 * Abstract interface that puts GL feature queries and four optional GL calls behind virtual
 * methods, so callers reach them without linking to the entry points directly. Availability is
 * asked by enumerator, separately for features and for functions.
 */
#pragma once

#include "srvis/GLFunctions.h"

// Feature availability by number and four optional entry points, owned by the local context.
class HxSrRndNoGLExtensionsRegistry : public nogl
{
public:
  // Values run from 0 without gaps, so kNumExtensions, here 26, is the count and not a feature; a
  // new entry belongs before it.
  enum ExtensionName : unsigned {
    TextureNPOT = 0,
    TextureNPOTBase,
    TextureFormatBGRA,
    PixelFormatBGRA,
    TextureMirroredRepeat,
    TextureEdgeClamp,
    TextureBorderClamp,
    DepthTexture,
    DepthTextureCubeMap,
    Depth24,
    Depth32,
    PackedDepthStencil,
    Stencil8,
    TextureHalfFloat,
    TextureFloat,
    TextureRG,
    TextureNorm16,
    TextureSnorm,
    TextureSnorm16,
    ColorBufferFloat,
    FragDepth,
    StandardDerivatives,
    DrawBuffers,
    ElementIndexUint,
    GeometryShader,
    ES2Compatibility,
    kNumExtensions
  };
  // One value per gl method below, in the same order. The Func suffix keeps DrawBuffersFunc from
  // clashing with DrawBuffers, since both unscoped enums share the class scope.
  enum FunctionName : unsigned { DrawBuffersFunc = 0, ProgramParameteriFunc, FramebufferTextureFunc, ClampColorFunc, kNumFunctions };

  virtual ~HxSrRndNoGLExtensionsRegistry() = default;
  virtual bool isExtensionSupported(ExtensionName extension) = 0;
  virtual bool isFunctionAvailable(FunctionName function) = 0;
  virtual void glDrawBuffers(int count, const unsigned* buffers) = 0;
  virtual void glProgramParameteri(unsigned program, unsigned parameter, int value) = 0;
  virtual void glFramebufferTexture(unsigned target, unsigned attachment, unsigned texture, int level) = 0;
  virtual void glClampColor(unsigned target, unsigned clamp) = 0;
};
