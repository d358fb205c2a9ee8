#pragma once
// Colour and material modifiers applied while geometry is drawn: replace, tint, desaturate,
// reset or merge alpha, a user function, specular, texture and material resets. Several
// owning processes set them per branch (faces, edges, two further kinds); the lowest process
// number wins per type. Colour and alpha modifiers can run in the shaders through a compact
// hardware state; the rest are applied in software to each colour and material sent.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "shaders/HxSrRndColorPreprocessor.h"

// One state of the shader-side colour modification: a colour part and an alpha part.
struct HxSrRndHwColorModifiersState
{
  enum ColorMode : uint32_t
  {
    kColorNone = 0,
    kColorResetTo = 1,
    kColorTint = 3,
    kColorDesaturate = 4
  };
  enum AlphaMode : uint32_t
  {
    kAlphaNone = 0,
    kAlphaReplace = 1,
    kAlphaMultiply = 2
  };
  uint32_t colorMode = kColorNone;
  uint32_t colorWord = 0;
  uint32_t alphaMode = kAlphaNone;
  uint32_t alphaWord = 0;
  float color[3] = {};
  float alpha = 1.0f;
  bool operator==(const HxSrRndHwColorModifiersState& o) const;
};

// The shader-side colour modification of a branch, its current state on top of a stack of
// earlier ones (the fields inherited are the current state).
class HxSrRndHwColorModifiers : public HxSrRndHwColorModifiersState
{
public:
  using State = HxSrRndHwColorModifiersState;
  struct ColorProps
  {
    uint32_t mode = kColorNone;
    uint32_t word = 0;
    float color[3] = {};
  };
  struct AlphaProps
  {
    uint32_t mode = kAlphaNone;
    uint32_t word = 0;
    float alpha = 1.0f;
  };

  // A new state on top, the part not given copied from the one below; true when it differs
  // from that one (always with force).
  bool push(const ColorProps& color, bool force);
  bool push(const AlphaProps& alpha, bool force);
  bool push(const ColorProps& color, const AlphaProps& alpha, bool force);
  // Back to the state below; true when the popped one differed from it (always with force).
  bool pop(bool force);
  // Overwrite the current state's parts; false, changing nothing, when already equal and
  // force is not asked.
  bool reset(const ColorProps& color, bool force);
  bool reset(const AlphaProps& alpha, bool force);
  bool reset(const ColorProps& color, const AlphaProps& alpha, bool force);
  void apply(const ColorProps& color);
  void apply(const AlphaProps& alpha);
  ColorProps colorState() const;
  AlphaProps alphaState() const;
  void colorState(ColorProps& out) const { out = colorState(); }
  void alphaState(AlphaProps& out) const { out = alphaState(); }
  static bool compare(const State& a, const State& b, bool color, bool alpha);
  static void migrate(State& target, const State& source, bool color, bool alpha);
  // The state below the current one (the current one at the bottom of the stack).
  const State& prevState() const { return m_below.empty() ? *this : m_below.back(); }
  size_t depth() const { return m_below.size(); }
  // Drops every earlier state and empties the current one.
  void clear();

private:
  std::vector<State> m_below;
};

// A user function that maps a packed colour (red in byte 0, alpha in byte 3) to another.
class HxSrRndColorUserFunction
{
public:
  virtual ~HxSrRndColorUserFunction() = default;
  virtual uint32_t apply(uint32_t color) const = 0;
};

class HxSrRndRenderDataModifiers : public HxSrRndColorPreprocessor
{
public:
  enum ModifierType : uint32_t
  {
    kColorReset = 0,
    kColorTint,
    kColorDesaturate,
    kResetAlpha,
    kMergeAlpha,
    kColorUserFunc,
    kDisableSpecular,
    kSpecularPower,
    kResetTexture,
    kResetMaterial,
    kNumTypes
  };
  enum ModifierMask : uint32_t
  {
    kColors = 1,
    kMaterials = 2,
    kBoth = 3
  };
  enum ChangeFlags : uint32_t
  {
    kDataChanged = 1,
    kHardwareChanged = 2
  };
  // The kinds of geometry that keep their own modifiers; switchBranchGrab takes kNoBranch
  // (or any value above 3) to grab none.
  enum ModifiersBranch : uint32_t
  {
    kFacesBranch = 0,
    kEdgesBranch = 1,
    kNeutralBranch = 2,
    kShadingOverrideBranch = 3,
    kNoBranch = 4
  };
  // Who set a modifier; a lower number has priority. clearBranch takes kAllProcesses too.
  enum OwningProcess : uint32_t
  {
    kDefaultsProcess = 0,
    kMaterialRecordsProcess = 1,
    kRenderStatesProcess = 2,
    kFurtherProcess = 3,
    kAllProcesses = 4
  };
  static constexpr uint32_t kNumBranches = 4;
  static constexpr uint32_t kNumProcesses = 4;

  union DataVar
  {
    uint32_t color;
    float value;
    int32_t integer;
    const void* pointer;
    uint64_t bits = 0;
  };
  static DataVar colorVar(uint32_t c)
  {
    DataVar v;
    v.color = c;
    return v;
  }
  static DataVar floatVar(float f)
  {
    DataVar v;
    v.value = f;
    return v;
  }
  static DataVar pointerVar(const void* p)
  {
    DataVar v;
    v.pointer = p;
    return v;
  }

  // Both answer the change flags when the branch is grabbed, else 0 (the change waits).
  uint32_t setModifier(uint32_t branch, uint32_t process, uint32_t type, uint32_t mask, DataVar value);
  uint32_t resetModifier(uint32_t branch, uint32_t process, uint32_t type, uint32_t mask);
  void clearBranch(uint32_t branch, uint32_t process);
  // Grabs a branch (above 3: none) and answers what a redraw must react to.
  uint32_t switchBranchGrab(uint32_t branch);
  void enableHardwareModifiers(bool on);
  bool hardwareModifiers() const { return m_flags & 1; }
  const HxSrRndHwColorModifiers& hardwareState(uint32_t branch) const { return m_branches[branch].hardware; }
  // The state the shaders get where no branch modifies colours in hardware.
  static const HxSrRndHwColorModifiers g_emptyHwColorModifiersStub;

  // A colour as the software procedures work on it: red, green, blue and alpha in 0..1, or
  // after toHSL hue, saturation and lightness in the first three.
  struct ColorProc
  {
    float c[4] = {};
    // Red in byte 0 to alpha in byte 3; the alpha stays as it is unless asked for.
    void fromCref(uint32_t color, bool withAlpha);
    uint32_t toCref() const;
    void toHSL();
    void fromHSL();
    // The reference's colour at this colour's intensity (BT.709 luma).
    void resetColorKeepIntensity(const ColorProc& reference);
    // The reference scaled by the ratio of this intensity to its own (1 for a reference
    // darker than 0.01), each channel at most 1.
    void resetColorKeepIntensityRef(const ColorProc& reference);
  };
  // What the modifiers that ran for one colour or material have decided.
  enum ProcContext : uint32_t
  {
    kColorDecided = 0x1,
    kAlphaDecided = 0x2
  };
  // One row per modifier type: its software colour and material procedures, the equality of
  // its arguments, and its share of the shader state (null where a type has none).
  struct ModifierDesc
  {
    void (*colorProc)(ColorProc& color, uint32_t& context, const DataVar& value);
    void (*materialProc)(float matrix[16], uint32_t& context, const DataVar& value);
    bool (*equal)(const DataVar& a, const DataVar& b);
    void (*hwPrepare)(HxSrRndHwColorModifiersState& state, uint32_t& context, const DataVar& value);
  };
  static const ModifierDesc g_modifierDescs[kNumTypes];

  // The grabbed branch's software modifiers.
  void preprocessColor(float rgba[4]) const override;
  void preprocessMaterial(float matrix[16]) const override;
  bool colorModificationActive() const override { return softwareColorSet() != 0; }
  bool materialModificationActive() const override;

private:
  struct Process
  {
    uint32_t colorMask = 0, materialMask = 0, combinedMask = 0, hardwareMask = 0;
    DataVar args[kNumTypes];
  };
  struct Branch
  {
    uint32_t colorMask = 0, materialMask = 0, combinedMask = 0, hardwareMask = 0;
    DataVar args[kNumTypes];
    Process processes[kNumProcesses];
    HxSrRndHwColorModifiers hardware;
    uint32_t pending = 0;
  };
  uint32_t propagateModifierChange(Branch& branch, uint32_t type);
  bool computeHwModifiers(Branch& branch);
  uint32_t book(Branch& branch, uint32_t result);
  uint32_t softwareColorSet() const;

  uint32_t m_flags = 0;
  uint32_t m_accumulated = 0;
  Branch m_branches[kNumBranches];
  Branch* m_grabbed = nullptr;
};
