// Render settings through the graphics filer: the fields in order, then each further pass.
#include "gs/HxGsFiler.h"
#include "state/HxSrRndRenderSettings.h"

bool HxSrRndRenderSettings::save(HxGsFiler& filer) const
{
  filer.wrBool(m_ownFlags & kRenderModeFromViewport);
  filer.wrUInt16(m_passId);
  filer.wrUInt32(uint32_t(m_renderMode));
  filer.wrUInt8(kNumOptionBytes);
  for (uint8_t byte : m_options)
    filer.wrUInt8(byte);
  for (const Color& color : m_colors) {
    filer.wrUInt32(color.source);
    filer.wrInt32B(int32_t(color.value));
  }
  for (float value : m_floats)
    filer.wrFloat(value);
  for (uint32_t value : m_ints)
    filer.wrInt32(int32_t(value));
  for (const Ptr& pass : m_passes) {
    filer.wrBool(bool(pass));
    if (pass)
      pass->save(filer);
  }
  return true;
}

namespace {
// Passes nest as deep as a stream says; a damaged or hostile one must not exhaust the stack
// (loading, and later freeing the chain, recurse once per level).
constexpr uint32_t kMaxLoadedPassDepth = 256;
} // namespace

bool HxSrRndRenderSettings::load(HxGsFiler& filer)
{
  return loadAtDepth(filer, 0);
}

bool HxSrRndRenderSettings::loadAtDepth(HxGsFiler& filer, uint32_t depth)
{
  m_ownFlags =
      filer.rdBool() ? uint16_t(m_ownFlags | kRenderModeFromViewport) : uint16_t(m_ownFlags & ~kRenderModeFromViewport);
  m_passId = filer.rdUInt16();
  m_renderMode = int32_t(filer.rdUInt32());
  if (filer.rdUInt8() != kNumOptionBytes)
    return false;
  for (uint8_t& byte : m_options)
    byte = filer.rdUInt8();
  for (Color& color : m_colors) {
    color.source = filer.rdUInt32();
    color.value = uint32_t(filer.rdInt32B());
  }
  for (float& value : m_floats)
    value = filer.rdFloat();
  for (uint32_t& value : m_ints)
    value = uint32_t(filer.rdInt32());
  for (uint32_t type = 0; type < kNumMultiPasses; ++type)
    if (filer.rdBool() && !loadNextPassAtDepth(type, filer, depth + 1))
      return false;
  return true;
}

bool HxSrRndRenderSettings::loadNextPass(uint32_t type, HxGsFiler& filer)
{
  return loadNextPassAtDepth(type, filer, 1);
}

bool HxSrRndRenderSettings::loadNextPassAtDepth(uint32_t type, HxGsFiler& filer, uint32_t depth)
{
  if (depth > kMaxLoadedPassDepth)
    return false;
  m_passes[type] = std::make_shared<HxSrRndRenderSettings>(0, kRSReactorsCall);
  return m_passes[type]->loadAtDepth(filer, depth);
}
