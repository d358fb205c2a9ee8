/*
 * Edits the option word of the shared base shader state so that the reader's programs gain or lose
 * a geometry stage and its input primitive. An edit that alters the word marks the program for
 * exchange, and the exchange runs at once or is left to a later caller. The primitive bits in
 * m_flags mirror the options set here, so switching and disabling know what to take back. Holders
 * are not checked here: callers ask heldByOthers before they disable.
 */
#include "HxSrRndNoGLGeometryShaderState.h"

#include "shaders/HxSrGL2ScShadersCollection.h"
#include "shaders/HxSrRndNoGLBaseShaderState.h"
#include "shaders/HxSrRndNoGLShaderState.h"

namespace {

using G = HxSrGL2ScGeneratedShaders;

// Sets one option of the current word; true when it changed (the program is then out of date).
bool setOption(HxSrRndNoGLBaseShaderState& base, unsigned option, bool on)
{
  HxSrGL2ScShadersRuntime& runtime = base.runtime();
  const std::uint64_t bit = std::uint64_t(1) << option;
  const std::uint64_t options = runtime.currentOptions();
  const std::uint64_t next = on ? options | bit : options & ~bit;
  if (next == options)
    return false;
  runtime.setCurrentOptions(next);
  base.flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  return true;
}

// With `exchange` false the pending flag stays set, so several option edits can share one
// exchange.
void exchangeNowOrLater(HxSrRndNoGLBaseShaderState& base, bool exchange)
{
  if (exchange && (base.flags & HxSrRndNoGLBaseShaderState::kPendingExchange) && base.shaderState())
    base.shaderState()->exchangeProgram();
}

struct PrimitiveOption
{
  std::uint32_t bit;
  unsigned option;
};
const PrimitiveOption kPrimitiveOptions[3] = {{HxSrRndNoGLGeometryShaderState::kPointsInput, G::gsPointsInput},
                                               {HxSrRndNoGLGeometryShaderState::kAdjacencyInput, G::gsAdjacencyInput},
                                               {HxSrRndNoGLGeometryShaderState::kTrianglesInput, G::gsTrianglesInput}};

} // namespace

void HxSrRndNoGLGeometryShaderState::setUsage(std::uint32_t usage, bool contextHasGeometryShaders, bool desktop)
{
  m_desktop = desktop;
  // Both usage bits are cleared first, so a context without geometry shaders ends with neither and
  // the thick-line path declines before it tests a build.
  m_flags &= ~(kUsageLineweight | kUsageStippling);
  if (contextHasGeometryShaders)
    m_flags |= usage & (kUsageLineweight | kUsageStippling);
}

bool HxSrRndNoGLGeometryShaderState::supported(HxSrRndNoGLBaseShaderState& base)
{
  if (m_flags & kChecked)
    return m_flags & kSupported;
  const bool supported = checkShaderSupport(base);
  // A failed build is remembered too, with kChecked alone, so it is not tried again at every draw.
  m_flags |= supported ? kChecked | kSupported : kChecked;
  return supported;
}

bool HxSrRndNoGLGeometryShaderState::checkShaderSupport(HxSrRndNoGLBaseShaderState& base) const
{
  HxSrGL2ScShadersRuntime& runtime = base.runtime();
  const std::uint64_t saved = runtime.currentOptions();
  auto* const program = base.program();
  bool supported = false;
  // The trial starts from the default options, so the answer does not depend on what the current
  // draw has switched on.
  runtime.setOptionsDefault();
  std::uint64_t options = runtime.currentOptions() | (std::uint64_t(1) << G::geometryShader);
  if (m_desktop)
    options |= std::uint64_t(1) << G::desktop;
  runtime.setCurrentOptions(options);
  try {
    const auto* built = runtime.getProgram(options);
    supported = built && built->program;
  } catch (const HxSrGL2ScBuildError&) {
    supported = false; // a program with a geometry stage cannot be built here
  }
  runtime.setCurrentOptions(saved);
  base.setProgram(program);
  base.flags |= HxSrRndNoGLBaseShaderState::kPendingExchange;
  return supported;
}

void HxSrRndNoGLGeometryShaderState::enableGeometryShader(HxSrRndNoGLBaseShaderState& base, bool exchange)
{
  setOption(base, G::geometryShader, true);
  exchangeNowOrLater(base, exchange);
}

void HxSrRndNoGLGeometryShaderState::disableGeometryShader(HxSrRndNoGLBaseShaderState& base, bool exchange)
{
  // Runs before kPrimitives is cleared, as the recorded bits tell which options to switch off.
  for (const PrimitiveOption& primitive : kPrimitiveOptions)
    if (m_flags & primitive.bit)
      setOption(base, primitive.option, false);
  m_flags &= ~kPrimitives;
  setOption(base, G::geometryShader, false);
  exchangeNowOrLater(base, exchange);
}

void HxSrRndNoGLGeometryShaderState::switchGeometryPrimitive(HxSrRndNoGLBaseShaderState& base,
                                                              std::uint32_t primitives, bool exchange)
{
  for (const PrimitiveOption& primitive : kPrimitiveOptions) {
    const bool wanted = primitives & primitive.bit;
    // A wanted option is set even if its bit is already recorded, which costs nothing when the
    // word has it. From adjacency (0x800) to triangles (0x400), gsAdjacencyInput goes off,
    // gsTrianglesInput on, and points are skipped.
    if (bool(m_flags & primitive.bit) != wanted || wanted)
      setOption(base, primitive.option, wanted);
  }
  m_flags = (m_flags & ~kPrimitives) | (primitives & kPrimitives);
  exchangeNowOrLater(base, exchange);
}
