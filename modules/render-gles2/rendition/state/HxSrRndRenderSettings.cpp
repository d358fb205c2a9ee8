// Render settings: construction, copies, render-mode defaults, pass chains, reactors and
// geometry visibility.
#include "state/HxSrRndRenderSettings.h"

#include <algorithm>

#include "kit/HxError.h"
#include "persistence/HxSrVisRenditionDefs.h"
#include "transitions/HxSrRndTransitionSettings.h"

namespace {
// Option bits each render mode (-1 to 7) switches on.
const std::vector<uint32_t>& modeOptions(int32_t mode)
{
  static const std::vector<uint32_t> kModes[] = {
      {1, 2, 3, 5, 6, 10, 11, 12, 16},                             // -1 and 0
      {2, 3, 5, 6, 11, 12, 16},                                    // 1 wireframe
      {1, 3, 4, 5, 11, 12, 16, 19},                                // 2 hidden line
      {1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18, 22, 23, 25},       // 3 flat shaded
      {1, 2, 3, 11, 12, 13, 14, 15, 16, 17, 18, 23, 25},           // 4 smooth shaded
      {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 22, 23, 25}, // 5 flat with wires
      {1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 16, 17, 18, 23, 25},     // 6 smooth with wires
      {38},                                                        // 7
  };
  return kModes[mode <= 0 ? 0 : mode];
}
} // namespace

HxSrRndRenderSettings::HxSrRndRenderSettings(int32_t renderMode, int32_t reactorDefault)
{
  setReactorDefault(reactorDefault);
  setForRenderMode(renderMode, kRSReactorsSkip);
  m_colors[kBackgroundColor] = {kColorSourceRgba, 0xff000000};
  m_colors[kContrastColor] = {kColorSourceRgba, 0xffffffff};
}

HxSrRndRenderSettings::HxSrRndRenderSettings(const HxSrRndRenderSettings& other)
{
  *this = other;
}

HxSrRndRenderSettings::~HxSrRndRenderSettings() = default;

HxSrRndRenderSettings& HxSrRndRenderSettings::operator=(const HxSrRndRenderSettings& other)
{
  if (this == &other)
    return *this;
  m_ownFlags = uint16_t((m_ownFlags & ~kRenderModeFromViewport) | (other.m_ownFlags & kRenderModeFromViewport));
  m_passId = other.m_passId;
  m_renderMode = other.m_renderMode;
  std::copy(std::begin(other.m_options), std::end(other.m_options), m_options);
  std::copy(std::begin(other.m_colors), std::end(other.m_colors), m_colors);
  std::copy(std::begin(other.m_floats), std::end(other.m_floats), m_floats);
  std::copy(std::begin(other.m_ints), std::end(other.m_ints), m_ints);
  for (uint32_t type = 0; type < kNumMultiPasses; ++type) {
    m_passes[type] = other.m_passes[type] ? std::make_shared<HxSrRndRenderSettings>(*other.m_passes[type]) : nullptr;
    m_transitions[type] = other.m_transitions[type];
  }
  notifyByDefault();
  return *this;
}

void HxSrRndRenderSettings::setOption(uint32_t bit, bool on)
{
  if (bit >= 48)
    throw HxError_InvalidIndex();
  uint8_t mask = uint8_t(1u << (bit % 8));
  m_options[bit / 8] = on ? uint8_t(m_options[bit / 8] | mask) : uint8_t(m_options[bit / 8] & ~mask);
  notifyByDefault();
}

uint64_t HxSrRndRenderSettings::optionWord() const
{
  uint64_t word = 0;
  for (uint32_t i = 0; i < kNumOptionBytes; ++i)
    word |= uint64_t(m_options[i]) << (8 * i);
  return word;
}

void HxSrRndRenderSettings::setColor(uint32_t slot, const Color& color)
{
  m_colors[slot] = color;
  notifyByDefault();
}

void HxSrRndRenderSettings::setFloatValue(uint32_t slot, float value)
{
  m_floats[slot] = value;
  notifyByDefault();
}

void HxSrRndRenderSettings::setIntValue(uint32_t slot, uint32_t value)
{
  m_ints[slot] = value;
  notifyByDefault();
}

void HxSrRndRenderSettings::setForRenderMode(int32_t renderMode, int32_t reactor)
{
  m_renderMode = renderMode;
  std::fill(std::begin(m_options), std::end(m_options), uint8_t(0));
  for (uint32_t type = 0; type < kNumMultiPasses; ++type)
    setNextPass(type, Ptr(), kRSReactorsSkip);
  if (renderMode >= -1 && renderMode <= 7) {
    for (uint32_t bit : modeOptions(renderMode))
      m_options[bit / 8] |= uint8_t(1u << (bit % 8));
    notifyByDefault();
  }
  setPropsDefault(reactor);
}

void HxSrRndRenderSettings::setNextPass(uint32_t type, HxSrRndRenderSettings* settings, int32_t reactor)
{
  if (m_passes[type].get() == settings && settings)
    return;
  setNextPass(type, Ptr(settings), reactor);
}

void HxSrRndRenderSettings::setNextPass(uint32_t type, const Ptr& settings, int32_t reactor)
{
  if (m_passes[type] == settings)
    return;
  m_passes[type] = settings;
  m_transitions[type].reset();
  notify(reactor);
}

void HxSrRndRenderSettings::setNextPassCopy(uint32_t type, const HxSrRndRenderSettings* settings, int32_t reactor)
{
  m_passes[type] = settings ? std::make_shared<HxSrRndRenderSettings>(*settings) : nullptr;
  m_transitions[type].reset();
  notify(reactor);
}

namespace {
HxSrRndRenderSettings* lastOfChain(HxSrRndRenderSettings* settings, uint32_t type)
{
  while (settings->nextPass(type))
    settings = settings->nextPass(type).get();
  return settings;
}
} // namespace

void HxSrRndRenderSettings::setLastPass(uint32_t type, HxSrRndRenderSettings* settings, int32_t reactor)
{
  lastOfChain(this, type)->setNextPass(type, settings, reactor);
}

void HxSrRndRenderSettings::setLastPass(uint32_t type, const Ptr& settings, int32_t reactor)
{
  lastOfChain(this, type)->setNextPass(type, settings, reactor);
}

void HxSrRndRenderSettings::setLastPassCopy(uint32_t type, const HxSrRndRenderSettings* settings, int32_t reactor)
{
  lastOfChain(this, type)->setNextPassCopy(type, settings, reactor);
}

void HxSrRndRenderSettings::setDifferentialTransition(uint32_t type, const TransitionPtr& transition)
{
  if (m_transitions[type] != transition)
    m_transitions[type] = transition;
}

HxSrRndRenderSettings::Ptr HxSrRndRenderSettings::searchPassId(uint16_t passId, const Ptr& self, uint16_t checkNext,
                                                               bool recurse) const
{
  if (m_passId == passId)
    return self;
  if (checkNext)
    for (const Ptr& pass : m_passes)
      if (pass && pass->m_passId == passId)
        return pass;
  if (recurse)
    for (const Ptr& pass : m_passes)
      if (pass)
        if (Ptr found = pass->searchPassId(passId, pass, checkNext, true))
          return found;
  return Ptr();
}

void HxSrRndRenderSettings::resolveByViewportDef(const HxSrVisViewportShadingDef& def)
{
  // The shading definition's last word carries the viewport background colour.
  uint32_t background = uint32_t(def.mode);
  m_colors[kBackgroundColor] = {kColorSourceRgba, background};
  m_colors[kContrastColor] = {kColorSourceRgba, (background & 0x808080) ? 0xff000000u : 0xffffffffu};
  for (const Ptr& pass : m_passes)
    if (pass)
      pass->resolveByViewportDef(def);
}

bool HxSrRndRenderSettings::isGeomTypeVisible(HxSrVisGeomType type) const
{
  return HxSrRndTransitionSettings::isGeomTypeVisible(optionWord(), type);
}

uint32_t HxSrRndRenderSettings::makeGeomMarkerVisibilities() const
{
  uint32_t mask = 0;
  for (uint32_t type = 0; type < 14; ++type)
    if (isGeomTypeVisible(HxSrVisGeomType(type)))
      mask |= 1u << type;
  return mask;
}

void HxSrRndRenderSettings::addReactor(HxSrRndRenderSettingsReactor* reactor)
{
  if (!hasReactor(reactor))
    m_reactors.push_back(reactor);
}

void HxSrRndRenderSettings::removeReactor(HxSrRndRenderSettingsReactor* reactor)
{
  m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

bool HxSrRndRenderSettings::hasReactor(HxSrRndRenderSettingsReactor* reactor) const
{
  return std::find(m_reactors.begin(), m_reactors.end(), reactor) != m_reactors.end();
}

void HxSrRndRenderSettings::setReactorDefault(int32_t reactor)
{
  if (reactor == kRSReactorsCall)
    m_ownFlags = uint16_t(m_ownFlags & ~kReactorsOffByDefault);
  else if (reactor == kRSReactorsSkip)
    m_ownFlags = uint16_t(m_ownFlags | kReactorsOffByDefault);
  else
    throw HxError(HxResult(kInvalidInput));
}

void HxSrRndRenderSettings::reactImpl()
{
  for (HxSrRndRenderSettingsReactor* reactor : std::vector<HxSrRndRenderSettingsReactor*>(m_reactors))
    reactor->renderSettingsModified(this);
}

void HxSrRndRenderSettings::notify(int32_t reactor)
{
  if (reactor == kRSReactorsCall || (reactor == kRSReactorsDefault && reactorDefault()))
    reactImpl();
}

void HxSrRndRenderSettings::notifyByDefault()
{
  if (reactorDefault())
    reactImpl();
}

const HxSrRndRenderSettings::Ptr& hxSrRndNullRenderSettings()
{
  // Made on first use rather than at load: states built during start-up already point at it.
  static const HxSrRndRenderSettings::Ptr kSrRndNullRenderSettings =
      std::make_shared<HxSrRndRenderSettings>(0, kRSReactorsCall);
  return kSrRndNullRenderSettings;
}
