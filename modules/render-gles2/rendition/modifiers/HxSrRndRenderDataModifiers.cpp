// Setting, propagating and grabbing render-data modifiers, and the hardware state.
#include "modifiers/HxSrRndRenderDataModifiers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
bool nearlyEqual(float a, float b)
{
  // Neighbouring floats above 0.125 are already further apart than 1e-8, so there this is exact
  // equality; the tolerance matters only close to zero. A NaN equals nothing, itself included.
  float d = a - b;
  return d > -1e-8f && d < 1e-8f;
}

// Whether two arguments of a type differ, by the type's comparison.
bool argumentsDiffer(uint32_t type, const HxSrRndRenderDataModifiers::DataVar& a,
                     const HxSrRndRenderDataModifiers::DataVar& b)
{
  // The type indexes the table unchecked and must be below kNumTypes; its row picks the union
  // member to compare.
  return !HxSrRndRenderDataModifiers::g_modifierDescs[type].equal(a, b);
}
} // namespace

const HxSrRndHwColorModifiers HxSrRndRenderDataModifiers::g_emptyHwColorModifiersStub;

bool HxSrRndHwColorModifiersState::operator==(const HxSrRndHwColorModifiersState& o) const
{
  return colorMode == o.colorMode && colorWord == o.colorWord && alphaMode == o.alphaMode && alphaWord == o.alphaWord &&
         nearlyEqual(color[0], o.color[0]) && nearlyEqual(color[1], o.color[1]) && nearlyEqual(color[2], o.color[2]) &&
         nearlyEqual(alpha, o.alpha);
}

uint32_t HxSrRndRenderDataModifiers::setModifier(uint32_t b, uint32_t p, uint32_t type, uint32_t mask, DataVar value)
{
  if (b >= kNumBranches || p >= kNumProcesses || type >= kNumTypes)
    return 0;
  // Types 0 to 5 can go to colours and materials, the later ones to materials only: kSpecularPower
  // with kColors alone stores nothing and answers 0.
  uint32_t applicable = type <= kColorUserFunc ? mask & kBoth : mask & kMaterials;
  if (!applicable)
    return 0;
  Branch& branch = m_branches[b];
  Process& process = branch.processes[p];
  const uint32_t m = 1u << type;
  if (applicable & kColors) {
    process.colorMask |= m;
    process.combinedMask |= m;
    // Types up to kMergeAlpha are the ones with an hwPrepare in the table, so this limit and the
    // table must change together.
    if (type <= kMergeAlpha)
      process.hardwareMask |= m;
    else
      process.hardwareMask &= ~m;
  }
  if (applicable & kMaterials) {
    process.materialMask |= m;
    process.combinedMask |= m;
  }
  // Colours and materials share this one argument per type and process. It is stored even when a
  // lower process number currently wins, so it can take over later.
  process.args[type] = value;
  return book(branch, propagateModifierChange(branch, type));
}

uint32_t HxSrRndRenderDataModifiers::resetModifier(uint32_t b, uint32_t p, uint32_t type, uint32_t mask)
{
  if (b >= kNumBranches || p >= kNumProcesses || type >= kNumTypes)
    return 0;
  Branch& branch = m_branches[b];
  Process& process = branch.processes[p];
  const uint32_t m = 1u << type;
  bool wasSet = ((mask & kColors) && (process.colorMask & m)) || ((mask & kMaterials) && (process.materialMask & m));
  if (!wasSet)
    return 0;
  if (mask & kColors)
    process.colorMask &= ~m;
  if (mask & kMaterials)
    process.materialMask &= ~m;
  // The combined bit goes only with the last target: a tint set with kBoth and reset with kColors
  // keeps its bit 0x2 for the materials.
  if (!((process.colorMask | process.materialMask) & m))
    process.combinedMask &= ~m;
  return book(branch, propagateModifierChange(branch, type));
}

void HxSrRndRenderDataModifiers::clearBranch(uint32_t b, uint32_t p)
{
  if (b >= kNumBranches)
    return;
  Branch& branch = m_branches[b];
  if (!((branch.colorMask | branch.materialMask) & branch.combinedMask))
    return;
  for (uint32_t process = 0; process < kNumProcesses; ++process) {
    if (p != kAllProcesses && p != process)
      continue;
    // The answers can be dropped because book keeps the flags until switchBranchGrab hands them
    // out.
    for (uint32_t type = 0; type < kNumTypes; ++type)
      resetModifier(b, process, type, kBoth);
  }
}

uint32_t HxSrRndRenderDataModifiers::book(Branch& branch, uint32_t result)
{
  // Changes of a branch that is not grabbed wait in pending until it is. For the grabbed branch
  // they move to m_accumulated at once, so its pending stays 0 between calls.
  branch.pending |= result;
  if (&branch != m_grabbed)
    return 0;
  m_accumulated |= branch.pending;
  branch.pending = 0;
  return result;
}

uint32_t HxSrRndRenderDataModifiers::propagateModifierChange(Branch& branch, uint32_t type)
{
  const uint32_t m = 1u << type;
  bool changed = false, colorDecided = false, materialDecided = false;
  auto take = [&](uint32_t& branchMask, const Process& process) {
    if (!(branchMask & m)) {
      branchMask |= m;
      branch.args[type] = process.args[type];
      changed = true;
    } else if (argumentsDiffer(type, branch.args[type], process.args[type])) {
      branch.args[type] = process.args[type];
      changed = true;
    }
    branch.combinedMask = (branch.combinedMask & ~m) | (process.combinedMask & m);
  };
  // Processes are visited from 0 up and the first one holding the type decides, separately for
  // colours and materials. If process 2 tints red and process 0 tints blue, the branch is blue;
  // resetting process 0 runs this again and brings red back from process 2's stored argument.
  for (const Process& process : branch.processes) {
    if (!colorDecided && (process.colorMask & m)) {
      take(branch.colorMask, process);
      branch.hardwareMask = (branch.hardwareMask & ~m) | (process.hardwareMask & m);
      colorDecided = true;
    }
    if (!materialDecided && (process.materialMask & m)) {
      take(branch.materialMask, process);
      materialDecided = true;
    }
  }
  // No process holds the type any more. Leftover combined and hardware bits do no harm, as their
  // readers also mask with the colour or material mask.
  if (!colorDecided && (branch.colorMask & m))
    branch.colorMask &= ~m, changed = true;
  if (!materialDecided && (branch.materialMask & m))
    branch.materialMask &= ~m, changed = true;
  if (!changed)
    return 0;
  uint32_t result = kDataChanged;
  // The hardware state is kept up to date only while the mode is on; enableHardwareModifiers
  // catches up when it is switched on.
  if (hardwareModifiers() && computeHwModifiers(branch))
    result |= kHardwareChanged;
  return result;
}

// The shader-side state from the hardware-capable colour modifiers, in type order: the
// first colour and the first alpha modifier decide.
bool HxSrRndRenderDataModifiers::computeHwModifiers(Branch& branch)
{
  // Work on a copy, so that the result can be compared with the state in force.
  HxSrRndHwColorModifiers::State state = branch.hardware;
  uint32_t context = 0;
  const uint32_t set = branch.hardwareMask & branch.colorMask;
  for (uint32_t type = 0; type < kNumTypes; ++type)
    if ((set & (1u << type)) && g_modifierDescs[type].hwPrepare)
      g_modifierDescs[type].hwPrepare(state, context, branch.args[type]);
  // A part no modifier set any more goes back to none.
  if (!(context & kColorDecided) && state.colorMode != HxSrRndHwColorModifiers::kColorNone) {
    state.colorMode = HxSrRndHwColorModifiers::kColorNone;
    state.colorWord = 0;
    std::fill_n(state.color, 3, 0.0f);
  }
  if (!(context & kAlphaDecided) && state.alphaMode != HxSrRndHwColorModifiers::kAlphaNone) {
    state.alphaMode = HxSrRndHwColorModifiers::kAlphaNone;
    state.alpha = 1.0f;
  }
  // A change that loses to an earlier type ends here, such as a new tint colour while a colour
  // reset is also set.
  if (state == branch.hardware)
    return false;
  HxSrRndHwColorModifiers::migrate(branch.hardware, state, true, true);
  return true;
}

uint32_t HxSrRndRenderDataModifiers::switchBranchGrab(uint32_t b)
{
  Branch* previous = m_grabbed;
  Branch* next = b < kNumBranches ? &m_branches[b] : nullptr;
  // Nothing is switched, so only the changes gathered since the last call are answered, and they
  // are cleared.
  if (next == previous) {
    return std::exchange(m_accumulated, 0u);
  }
  m_grabbed = next;
  if (next) {
    // Changes made while the branch was not grabbed are due now, even if both branches look alike.
    m_accumulated |= next->pending;
    next->pending = 0;
  }
  auto visible = [](const Branch& x) { return (x.materialMask | x.colorMask) & x.combinedMask; };
  uint32_t flags = m_accumulated;
  if (previous && next) {
    uint32_t a = visible(*previous), c = visible(*next);
    bool differ = a != c;
    // Arguments are compared only when both branches show the same types, and only for those
    // types; arguments of unset types may be stale.
    for (uint32_t type = 0; !differ && type < kNumTypes; ++type)
      differ = (a & (1u << type)) && argumentsDiffer(type, previous->args[type], next->args[type]);
    if (differ)
      flags |= kDataChanged;
    // With no mode set on either side the remaining fields have no effect, so they are not
    // compared.
    bool bothEmpty = !previous->hardware.colorMode && !previous->hardware.alphaMode && !next->hardware.colorMode &&
                     !next->hardware.alphaMode;
    if (hardwareModifiers() && !bothEmpty && !(previous->hardware == next->hardware))
      flags |= kHardwareChanged;
  } else if (previous || next) {
    // Switching from or to no branch: the missing side counts as unmodified, so anything set on
    // the other side is a change.
    const Branch& only = previous ? *previous : *next;
    if (visible(only))
      flags |= kDataChanged;
    if (hardwareModifiers() && (only.hardwareMask & only.colorMask))
      flags |= kHardwareChanged;
  }
  m_accumulated = 0;
  return flags;
}

void HxSrRndRenderDataModifiers::enableHardwareModifiers(bool on)
{
  if (hardwareModifiers() == on)
    return;
  m_flags = on ? m_flags | 1u : m_flags & ~1u;
  for (Branch& branch : m_branches) {
    if (on) {
      if (computeHwModifiers(branch))
        branch.pending |= kHardwareChanged;
    } else if (branch.hardware.colorMode || branch.hardware.alphaMode) {
      // A fresh object also drops the earlier states stacked below the current one.
      branch.hardware = HxSrRndHwColorModifiers();
      branch.pending |= kHardwareChanged;
    }
  }
  // Restores the rule that the grabbed branch has nothing pending.
  if (m_grabbed) {
    m_accumulated |= m_grabbed->pending;
    m_grabbed->pending = 0;
  }
}

uint32_t HxSrRndRenderDataModifiers::softwareColorSet() const
{
  if (!m_grabbed)
    return 0;
  uint32_t set = m_grabbed->colorMask & m_grabbed->combinedMask;
  // Types the shaders handle are left out, or they would be applied twice. With tint (0x2) and a
  // user function (0x20) set, 0x22 becomes 0x20.
  if (hardwareModifiers())
    set &= ~m_grabbed->hardwareMask;
  return set;
}

bool HxSrRndRenderDataModifiers::materialModificationActive() const
{
  // Materials are modified in software even in hardware mode, so the hardware mask plays no part
  // here.
  return m_grabbed && (m_grabbed->combinedMask & m_grabbed->materialMask);
}
