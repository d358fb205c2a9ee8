#pragma once
// How one pass of a viewport is drawn: geometry kinds and display features as option
// bits, colours, widths and filters that override the metafiles' own attributes, and the
// further passes that follow it, by pass type. Shared through std::shared_ptr.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "format/HxSrVisMetaRecType.h"

class HxGsFiler;
class HxSrRndDifferentialTransition;
class HxSrRndRenderSettings;
struct HxSrVisViewportShadingDef;

class HxSrRndRenderSettingsReactor
{
public:
  virtual ~HxSrRndRenderSettingsReactor() = default;
  virtual void renderSettingsModified(HxSrRndRenderSettings* settings) = 0;
};

// 0 no notification, 1 notify every reactor, -1 notify when the settings' default says so.
enum HxSrRndRSUpdateReactor : int32_t
{
  kRSReactorsSkip = 0,
  kRSReactorsCall = 1,
  kRSReactorsDefault = -1
};

class HxSrRndRenderSettings
{
public:
  enum OwnFlags : uint16_t
  {
    kRenderModeFromViewport = 0x1,
    kReactorsOffByDefault = 0x2
  };
  enum MultiPassType : uint32_t
  {
    kMultiPassByObject = 0,
    kMultiPassByList,
    kMultiPassFXOnPush,
    kMultiPassFXOnPop,
    kMultiPassSections,
    kMultiPassIntersections,
    kNumMultiPasses
  };
  enum ColorSlot : uint32_t
  {
    kBackgroundColor = 0,
    kContrastColor,
    kFacesColor,
    kEdgesColor,
    kNumColors
  };
  enum ColorSource : uint32_t
  {
    kColorSourceRgba = 0,
    kColorSourceBackground,
    kColorSourceContrast,
    kColorSourceTint,
    kColorSourceDesaturate
  };
  enum FloatSlot : uint32_t
  {
    kSpecularPower = 0,
    kFacesOpacity,
    kCreaseAngle,
    kOpacityAmount,
    kNumFloats
  };
  enum IntSlot : uint32_t
  {
    kMetafilesFilter = 0,
    kEdgesWidth,
    kEdgesLinetype,
    kEdgesLinestyle,
    kCreaseFilter,
    kCreaseFilter3d,
    kOverhangLength,
    kRepetitionsCount,
    kJitterAmount,
    kStencilFlags,
    kStencil3dFlags,
    kDepthFlags,
    kDepth3dFlags,
    kNumInts
  };
  static constexpr uint32_t kNumOptionBytes = 6;

  struct Color
  {
    uint32_t source = kColorSourceBackground;
    uint32_t value = 0xff000000;
    bool operator==(const Color& o) const { return source == o.source && value == o.value; }
  };

  // One entry of the property table hosts build editors from: kind -1 heading, 0 option,
  // 1 colour, 2 float, 3 and 4 integer.
  struct UIPropEntry
  {
    int32_t kind;
    int32_t index;
    int32_t numbers[2];
    const wchar_t* name;
    uint64_t defaultValue; // colour: source in the low half, value in the high half
    uint32_t minimum;
    uint32_t maximum;
  };

  using Ptr = std::shared_ptr<HxSrRndRenderSettings>;
  using TransitionPtr = std::shared_ptr<HxSrRndDifferentialTransition>;

  HxSrRndRenderSettings(int32_t renderMode, int32_t reactorDefault);
  HxSrRndRenderSettings(const HxSrRndRenderSettings& other);
  HxSrRndRenderSettings& operator=(const HxSrRndRenderSettings& other);
  ~HxSrRndRenderSettings();

  uint16_t ownFlags() const { return m_ownFlags; }
  void setOwnFlags(uint16_t flags) { m_ownFlags = flags; }
  uint16_t passId() const { return m_passId; }
  void setPassId(uint16_t id) { m_passId = id; }
  int32_t renderMode() const { return m_renderMode; }

  bool option(uint32_t bit) const { return bit < 48 && (m_options[bit / 8] >> (bit % 8)) & 1; }
  void setOption(uint32_t bit, bool on);
  // The 48 option bits as one word (bit n = option n).
  uint64_t optionWord() const;
  const Color& color(uint32_t slot) const { return m_colors[slot]; }
  void setColor(uint32_t slot, const Color& color);
  float floatValue(uint32_t slot) const { return m_floats[slot]; }
  void setFloatValue(uint32_t slot, float value);
  uint32_t intValue(uint32_t slot) const { return m_ints[slot]; }
  void setIntValue(uint32_t slot, uint32_t value);

  void setForRenderMode(int32_t renderMode, int32_t reactor);
  void setPropsDefault(int32_t reactor);

  const Ptr& nextPass(uint32_t type) const { return m_passes[type]; }
  // Takes the settings over (null clears the slot).
  void setNextPass(uint32_t type, HxSrRndRenderSettings* settings, int32_t reactor);
  void setNextPass(uint32_t type, const Ptr& settings, int32_t reactor);
  void setNextPassCopy(uint32_t type, const HxSrRndRenderSettings* settings, int32_t reactor);
  // Takes the settings over, as setNextPass does, at the end of the chain of that type.
  void setLastPass(uint32_t type, HxSrRndRenderSettings* settings, int32_t reactor);
  void setLastPass(uint32_t type, const Ptr& settings, int32_t reactor);
  void setLastPassCopy(uint32_t type, const HxSrRndRenderSettings* settings, int32_t reactor);
  const TransitionPtr& differentialTransition(uint32_t type) const { return m_transitions[type]; }
  void setDifferentialTransition(uint32_t type, const TransitionPtr& transition);
  Ptr searchPassId(uint16_t passId, const Ptr& self, uint16_t checkNext, bool recurse) const;

  void resolveByViewportDef(const HxSrVisViewportShadingDef& def);
  bool isGeomTypeVisible(HxSrVisGeomType geomType) const;
  uint32_t makeGeomMarkerVisibilities() const;

  void addReactor(HxSrRndRenderSettingsReactor* reactor);
  void removeReactor(HxSrRndRenderSettingsReactor* reactor);
  bool hasReactor(HxSrRndRenderSettingsReactor* reactor) const;
  // 1 turns notification on by default, 0 off; any other value throws HxError 5.
  void setReactorDefault(int32_t reactor);
  bool reactorDefault() const { return !(m_ownFlags & kReactorsOffByDefault); }
  void reactImpl();

  bool save(HxGsFiler& filer) const;
  bool load(HxGsFiler& filer);
  bool loadNextPass(uint32_t type, HxGsFiler& filer);

  static uint32_t extendedPropsInfo(const UIPropEntry** entries);

private:
  bool loadAtDepth(HxGsFiler& filer, uint32_t depth);
  bool loadNextPassAtDepth(uint32_t type, HxGsFiler& filer, uint32_t depth);
  void notify(int32_t reactor);
  void notifyByDefault();

  uint16_t m_ownFlags = kRenderModeFromViewport;
  uint16_t m_passId = 0;
  int32_t m_renderMode = 0;
  uint8_t m_options[kNumOptionBytes] = {};
  Color m_colors[kNumColors];
  float m_floats[kNumFloats] = {};
  uint32_t m_ints[kNumInts] = {};
  std::array<Ptr, kNumMultiPasses> m_passes;
  std::array<TransitionPtr, kNumMultiPasses> m_transitions;
  std::vector<HxSrRndRenderSettingsReactor*> m_reactors;
};

// Settings of render mode 0 with reactors on, shared by every fresh render state.
const HxSrRndRenderSettings::Ptr& hxSrRndNullRenderSettings();
