/*
 * Answers which GL features and optional functions the local context offers, and forwards calls to
 * those functions. A feature is looked up in a table holding separate rules for desktop GL and GL
 * ES, and its answer is kept in two bit masks, so the context is asked about it just once.
 * Function pointers are fetched on first use and kept in m_functions, from which the gl wrappers
 * call them.
 */
#include "context/HxSrGL2ExtensionsRegistry.h"

#include "srvis/HxSrRndLocalContext.h"

#include <cstring>

namespace {

// A pair of extension strings: null is "never" (first) or "no alternative" (second); an
// empty first string is "built in"; a second string starting with "+" must be present as well.
struct ExtensionPair
{
  const char* first;
  const char* second;
};

struct ExtensionRow
{
  ExtensionPair desktop;
  ExtensionPair es;
};

// Indexed by ExtensionName, so the rows must stay in the order of that enumeration. Rows left out
// at the end would be zero-filled, and their null first string reads as unsupported.
const ExtensionRow g_extensions[HxSrRndNoGLExtensionsRegistry::kNumExtensions] = {
  {{"GL_ARB_texture_non_power_of_two", nullptr}, {"GL_OES_texture_npot", nullptr}},
  {{"GL_ARB_texture_non_power_of_two", nullptr}, {"", nullptr}},
  {{"GL_EXT_bgra", nullptr}, {"GL_EXT_texture_format_BGRA8888", nullptr}},
  {{"GL_EXT_bgra", nullptr}, {nullptr, nullptr}},
  {{"GL_ARB_texture_mirrored_repeat", "GL_IBM_texture_mirrored_repeat"}, {"", nullptr}},
  {{"GL_EXT_texture_edge_clamp", "GL_SGIS_texture_edge_clamp"}, {"", nullptr}},
  {{"GL_ARB_texture_border_clamp", "GL_SGIS_texture_border_clamp"},
   {"GL_EXT_texture_border_clamp", "GL_NV_texture_border_clamp"}},
  {{"GL_ARB_depth_texture", nullptr}, {"GL_OES_depth_texture", nullptr}},
  {{"GL_EXT_gpu_shader4", nullptr}, {"GL_OES_depth_texture_cube_map", nullptr}},
  {{"GL_ARB_depth_texture", nullptr}, {"GL_OES_depth24", nullptr}},
  {{"", nullptr}, {"GL_OES_depth32", nullptr}},
  {{"GL_EXT_packed_depth_stencil", "GL_NV_packed_depth_stencil"}, {"GL_OES_packed_depth_stencil", nullptr}},
  {{"", nullptr}, {"GL_OES_stencil8", nullptr}},
  {{"GL_ARB_texture_float", "GL_ATI_texture_float"}, {"GL_OES_texture_half_float", "GL_EXT_color_buffer_half_float"}},
  {{"GL_ARB_texture_float", "GL_ATI_texture_float"}, {"GL_OES_texture_float", "GL_EXT_color_buffer_float"}},
  {{"GL_ARB_texture_rg", nullptr}, {"GL_EXT_texture_rg", nullptr}},
  {{"GL_ARB_texture_rg", nullptr}, {"GL_EXT_texture_norm16", nullptr}},
  {{"GL_EXT_texture_snorm", nullptr}, {"GL_EXT_render_snorm", nullptr}},
  {{"GL_EXT_texture_snorm", nullptr}, {"GL_EXT_render_snorm", "+GL_EXT_texture_norm16"}},
  {{"GL_ARB_color_buffer_float", nullptr}, {nullptr, nullptr}},
  {{"", nullptr}, {"GL_EXT_frag_depth", nullptr}},
  {{"", nullptr}, {"GL_OES_standard_derivatives", nullptr}},
  {{"GL_ARB_draw_buffers", "GL_ATI_draw_buffers"}, {"GL_EXT_draw_buffers", "GL_NV_draw_buffers"}},
  {{"", nullptr}, {"GL_OES_element_index_uint", nullptr}},
  {{"GL_ARB_geometry_shader4", "GL_EXT_geometry_shader4"}, {"GL_OES_geometry_shader", "GL_EXT_geometry_shader"}},
  {{"GL_ARB_ES2_compatibility", nullptr}, {"", nullptr}},
};

// Indexed by FunctionName and in its order; a name out of place would make a wrapper call a
// function through the wrong signature.
const char* const g_functionNames[HxSrRndNoGLExtensionsRegistry::kNumFunctions] = {
  "glDrawBuffers", "glProgramParameteri", "glFramebufferTexture", "glClampColorARB"};

} // namespace

// m_tested marks that an answer exists and m_supported holds it, so a remembered "no" differs from
// "not asked yet". Extension 5 uses bit 1u << 5, or 32, in both; an index must stay below the
// width of unsigned for the shift to be defined.
bool HxSrGL2ExtensionsRegistry::record(unsigned extension, bool supported)
{
  m_tested |= 1u << extension;
  if (supported)
    m_supported |= 1u << extension;
  else
    m_supported &= ~(1u << extension);
  return supported;
}

bool HxSrGL2ExtensionsRegistry::isExtensionSupported(ExtensionName extension)
{
  // Checked first, since the value is used both as a shift count and as a table index.
  if (extension >= kNumExtensions)
    return false;
  // A remembered answer is final for this registry; a later change in what the context reports is
  // not noticed.
  if (m_tested & (1u << extension))
    return m_supported & (1u << extension);
  const ExtensionRow& row = g_extensions[extension];
  // The emulation flag picks the column: HxGLES2LocalContextImpl answers true and so gets the
  // desktop rules.
  const ExtensionPair& pair = m_context.isExtensionBasedEmulation() ? row.desktop : row.es;
  if (!pair.first)
    return record(extension, false);
  if (!*pair.first)
    return record(extension, true);
  if (m_context.isExtensionSupported(pair.first)) {
    // With the pair "GL_EXT_render_snorm" and "+GL_EXT_texture_norm16", finding the first is not
    // enough: the second is asked for too, from its second character on to drop the plus sign.
    // Without a plus the first alone decides, and the && keeps a null second string from being
    // read.
    const bool also = pair.second && pair.second[0] == '+';
    return record(extension, !also || m_context.isExtensionSupported(pair.second + 1));
  }
  if (!pair.second)
    return record(extension, false);
  if (!*pair.second)
    return record(extension, true);
  // The first name was absent, so the alternative decides: where GL_ARB_draw_buffers is missing,
  // GL_ATI_draw_buffers still makes the feature supported.
  return record(extension, m_context.isExtensionSupported(pair.second));
}

bool HxSrGL2ExtensionsRegistry::isFunctionAvailable(FunctionName function)
{
  if (function >= kNumFunctions)
    return false;
  // A miss is not remembered: the next call asks again.
  if (!m_functions[function])
    m_functions[function] = m_context.acquireExtensionFunctionPtr(g_functionNames[function]);
  return m_functions[function] != nullptr;
}

void HxSrGL2ExtensionsRegistry::glDrawBuffers(int count, const unsigned* buffers)
{
  // The availability test also fills the slot the next line calls through, so it cannot be dropped
  // even if the caller has tested already. Without the function the request is silently ignored,
  // as in the other wrappers.
  if (isFunctionAvailable(DrawBuffersFunc))
    reinterpret_cast<void (*)(int, const unsigned*)>(m_functions[DrawBuffersFunc])(count, buffers);
}

void HxSrGL2ExtensionsRegistry::glProgramParameteri(unsigned program, unsigned parameter, int value)
{
  // The cast must repeat the GL function's exact parameter list, because the slot holds an untyped
  // pointer and the compiler cannot check the match.
  if (isFunctionAvailable(ProgramParameteriFunc))
    reinterpret_cast<void (*)(unsigned, unsigned, int)>(m_functions[ProgramParameteriFunc])(program, parameter, value);
}

void HxSrGL2ExtensionsRegistry::glFramebufferTexture(unsigned target, unsigned attachment, unsigned texture, int level)
{
  if (isFunctionAvailable(FramebufferTextureFunc))
    reinterpret_cast<void (*)(unsigned, unsigned, unsigned, int)>(m_functions[FramebufferTextureFunc])(
      target, attachment, texture, level);
}

void HxSrGL2ExtensionsRegistry::glClampColor(unsigned target, unsigned clamp)
{
  // This slot is filled under the name glClampColorARB, so the wrapper depends on that entry point
  // and not on the core name.
  if (isFunctionAvailable(ClampColorFunc))
    reinterpret_cast<void (*)(unsigned, unsigned)>(m_functions[ClampColorFunc])(target, clamp);
}
