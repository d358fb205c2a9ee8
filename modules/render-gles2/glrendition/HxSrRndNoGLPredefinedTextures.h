#pragma once

#include "HxSrRndNoGLMetafileReaderCallback.h"

#include <cstdint>
#include <functional>
#include <vector>

class HxSrRndNoGLSamplersManager;
class GLFunctions;

// The textures the rendition makes itself on first request and caches: plot-style line
// type stipples (32, the last one the line highlighting pattern), fill style stipples (10,
// the last one the fill highlighting pattern), the jitter noise and a blank texel.
class HxSrRndNoGLPredefinedTextures
{
public:
  using Binding = HxSrRndNoGLMetafileReaderCallback::TextureBinding;
  using Type = HxSrRndNoGLMetafileReaderCallback::PredefinedTextureType;
  static constexpr unsigned kLinetypes = 32;
  static constexpr unsigned kFilltypes = 10;

  // A pattern the render client supplies for a slot, one byte per texel; false when it has none.
  using Generator = std::function<bool(unsigned slot, std::vector<std::uint8_t>& bytes)>;

  struct Setup
  {
    HxSrRndNoGLSamplersManager* samplers = nullptr;
    const GLFunctions* gl = nullptr;
    bool powerOfTwo = true;
    std::uint32_t largestSize = 4096;
    Generator linetype;
    Generator filltype;
  };

  // Fills `binding`, making the texture on the first request. A type above 3 leaves it
  // untouched; a line type or fill style index past its slots throws HxError_InvalidIndex.
  void binding(Type type, unsigned index, const Setup& setup, Binding& binding);
  // Deletes the GL textures (when a context is given) and forgets every entry.
  void clearPredefinedTextures(const GLFunctions* gl);

  // The built-in patterns, one byte per texel, row after row.
  static std::vector<std::uint8_t> linetypePattern(unsigned slot);
  static std::vector<std::uint8_t> filltypePattern(unsigned slot);
  // The fixed noise table: 256 x 256 texels of red, green and blue.
  static const std::vector<std::uint8_t>& noise();

  // A luminance stipple texture from a byte pattern, fitted to powers of two when wanted;
  // the binding's size word keeps the source's size (height << 16 | width).
  static void makePredefinedTextureBinding(const Setup& setup, const std::vector<std::uint8_t>& source,
                                           std::uint32_t width, std::uint32_t height, Binding& binding);

private:
  // One array of bindings: its textures deleted (with a context), its entries forgotten.
  static void clearPredefinedTexturesArray(std::vector<Binding>& slots, const GLFunctions* gl);

  std::vector<Binding> m_linetypes;
  std::vector<Binding> m_filltypes;
  std::vector<Binding> m_singles;
};
