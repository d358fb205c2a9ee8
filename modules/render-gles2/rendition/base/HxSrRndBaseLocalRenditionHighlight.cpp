// Highlighting styles from the device's selection styles, the highlighting passes, and the
// recorder that writes metafiles with their state changes into a display stream.
#include <algorithm>
#include <cstring>

#include "base/HxSrRndBaseLocalRendition.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "kit/HxError.h"
#include "state/HxSrRndRenderStateManager.h"
#include "state/HxSrRndVisualStyleManager.h"

namespace {
using Sub = HxSrVisSelectionStyle::SubStyle;
using HS = HxSrRndHighlightingStyle;
// Left out when two looks are compared; sameSubStyle() counts it only where lines and faces both
// carry it.
constexpr uint32_t kFlag3 = 0x8;
// The draw-order word recorded when an order is in force but its mode is not kDrawOrderValue.
constexpr uint64_t kMultiDrawOrderBits = 0x0010000000000000ull;

// Levels of 255 and above count as equal, and colour then no longer matters: 255 and 300 match
// whatever their colours, while two levels of 128 also need the same colour.
bool sameLook(uint32_t flagsA, uint32_t levelA, uint32_t colorA, uint32_t flagsB, uint32_t levelB, uint32_t colorB)
{
  if ((flagsA & ~kFlag3) != (flagsB & ~kFlag3))
    return false;
  if (std::min(levelA, 255u) != std::min(levelB, 255u))
    return false;
  return levelA >= 255 || colorA == colorB;
}

bool sameSubStyle(const Sub& a, const Sub& b)
{
  // For kFlag3 only the line-and-face combination is compared, so a sub-style with it on lines
  // alone equals one without it.
  return sameLook(a.lineFlags, a.lineLevel, a.lineColor, b.lineFlags, b.lineLevel, b.lineColor) &&
         sameLook(a.faceFlags, a.faceLevel, a.faceColor, b.faceFlags, b.faceLevel, b.faceColor) && a.width == b.width &&
         ((a.lineFlags & a.faceFlags & kFlag3) != 0) == ((b.lineFlags & b.faceFlags & kFlag3) != 0);
}

// Used when the client reports no style 0. Sub-styles 0 and 2 get bit 0 for lines and faces,
// sub-style 3 takes over only kFlag3 from the given style, and sub-style 1 stays as constructed.
HxSrVisSelectionStyle fallbackStyle(const HxSrVisSelectionStyle& given)
{
  HxSrVisSelectionStyle style;
  style.subStyles[0].lineFlags = 1;
  style.subStyles[0].faceFlags = 1;
  style.subStyles[2] = style.subStyles[0];
  style.subStyles[3].lineFlags = given.subStyles[3].lineFlags & kFlag3;
  style.subStyles[3].faceFlags = given.subStyles[3].faceFlags & kFlag3;
  return style;
}

uint32_t passFlags(const Sub& s, uint32_t k, const Sub* previous)
{
  // Even sub-styles start from 2 and odd ones from 0, plus the line bit: k = 0 with lineFlags 1
  // starts at 3.
  uint32_t flags = (k % 2 == 0 ? 2u : 0u) + (s.lineFlags & 1);
  // Bit 0x4 counts only with a level below 255; a non-zero width or either bit of 0x30 is enough
  // by itself.
  if ((s.lineFlags & 0x2) || ((s.lineFlags & 0x4) && s.lineLevel < 255) || s.width || (s.lineFlags & 0x30))
    flags |= HS::kLinesNeedMore;
  if (s.faceFlags & 1)
    flags |= HS::kFacesHighlighted;
  if (k % 2 == 0)
    flags |= HS::kFacesUnhighlighted;
  if ((s.faceFlags & 0x2) || ((s.faceFlags & 0x4) && s.faceLevel < 255))
    flags |= HS::kFacesNeedMore;
  if (!sameLook(s.lineFlags, s.lineLevel, s.lineColor, s.faceFlags, s.faceLevel, s.faceColor))
    flags |= HS::kPartsDiffer;
  // The caller passes previous only for odd k, so the fade flags of sub-styles 1 and 3 follow bit
  // 0 of sub-styles 0 and 2.
  if (previous && (previous->lineFlags & 1))
    flags |= HS::kLinesFade;
  if (previous && (previous->faceFlags & 1))
    flags |= HS::kFacesFade;
  return flags;
}
} // namespace

// Sizes the style table to what the client reports and drops the activation of entries whose look
// has changed. Entry 0 is activated again at once; the others wait until mfSwitchSelectionStyle()
// first needs them.
void HxSrRndBaseLocalRendition::initializeHighlightingStyles(HxSrVisRenderClient* client)
{
  // The render client answers whether it has a style of an index: the styles it has are
  // the indexes from 0 up to the first it does not have.
  constexpr uint32_t kMaxStyles = 256;
  HxSrVisSelectionStyle first;
  uint32_t reported = 0;
  // A client with styles 0, 1 and 2 fails the probe at 3, which leaves reported at 3. If index 0
  // fails, reported stays 0 and the table still gets one entry, filled from the fallback.
  if (client && client->getSelectionStyle(0, first))
    for (reported = 1; reported < kMaxStyles; ++reported) {
      HxSrVisSelectionStyle probe;
      if (!client->getSelectionStyle(reported, probe))
        break;
    }
  const uint32_t count = std::max<uint32_t>(reported, 1u);
  // Entries below the new size survive the resize with their activation, which is what the
  // comparison below works on.
  m_presentation.hlRenderPass.styleEntries.resize(count);
  for (uint32_t i = 0; i < count; ++i) {
    HighlightingRenderPass::StyleEntry& entry = m_presentation.hlRenderPass.styleEntries[i];
    if (i > 0 && !entry.activated)
      continue;
    HxSrVisSelectionStyle style = first;
    if (i > 0 && client)
      client->getSelectionStyle(i, style);
    if (i == 0 && !reported)
      style = fallbackStyle(first);
    // One differing sub-style deactivates the whole entry; an entry with no difference keeps its
    // cached settings.
    if (entry.activated)
      for (int k = 0; k < 4; ++k)
        if (!sameSubStyle(entry.styles[k].style, style.subStyles[k]))
          entry.activated = false;
    if (i == 0 && !entry.activated)
      activateHighlightingStyle(0, &style);
  }
}

// Fills the four sub-styles of an entry and their pass flags. With a null given the style comes
// from the processing device, or stays as constructed if there is no device; an index outside the
// table throws.
void HxSrRndBaseLocalRendition::activateHighlightingStyle(uint32_t index, const HxSrVisSelectionStyle* given)
{
  HxSrVisSelectionStyle fetched;
  if (!given) {
    if (m_processingDevice)
      m_processingDevice->getSelectionStyle(index, fetched);
    given = &fetched;
  }
  if (index >= m_presentation.hlRenderPass.styleEntries.size())
    throw HxError_InvalidIndex();
  HighlightingRenderPass::StyleEntry& entry = m_presentation.hlRenderPass.styleEntries[index];
  for (uint32_t k = 0; k < 4; ++k) {
    HS& style = entry.styles[k];
    // Drops the settings computed for the old sub-style, so highlightingStyleSettings() computes
    // them again.
    style.setRenderSettings(nullptr, nullptr);
    style.index = index;
    style.style = given->subStyles[k];
    style.passFlags = passFlags(style.style, k, k % 2 ? &given->subStyles[k - 1] : nullptr);
  }
  // Runs after all four flag sets exist, because an even sub-style is marked kSecondPass according
  // to what its odd neighbour highlights: 0 looks at 1, and 2 looks at 3.
  for (uint32_t k : {0u, 2u}) {
    bool second = entry.styles[k + 1].passFlags & (HS::kLinesHighlighted | HS::kFacesHighlighted);
    entry.styles[k].passFlags =
        second ? entry.styles[k].passFlags | HS::kSecondPass : entry.styles[k].passFlags & ~HS::kSecondPass;
  }
  entry.activated = true;
}

bool HxSrRndBaseLocalRendition::highlightingStylesInvokeFadingOpt(bool secondPair) const
{
  if (m_presentation.hlRenderPass.styleEntries.empty())
    return false;
  const Sub& s = m_presentation.hlRenderPass.styleEntries[0].styles[secondPair ? 2 : 0].style;
  // Bits 0x1 and 0x4 must both be set on the same part: 0x7 qualifies, 0x4 alone does not, nor
  // does 0x1 on lines with 0x4 on faces.
  return (s.lineFlags & 0x5) == 0x5 || (s.faceFlags & 0x5) == 0x5;
}

// Resets the pass bits, picks the pair of sub-styles from the current render state and hands the
// matching one of style 0 to the metafile reader.
bool HxSrRndBaseLocalRendition::beginHighlightingPass()
{
  uint16_t& flags = m_presentation.hlRenderPass.flags;
  flags =
      uint16_t((flags & ~(HighlightingRenderPass::kSecondHighlightingPass | HighlightingRenderPass::kPresentingList)) |
               HighlightingRenderPass::kHighlightingPass);
  const HxSrRndRenderState* state = renderStateManager ? renderStateManager->current() : nullptr;
  // A render state of the second pair (its render mode switches set) selects sub-styles 2 and 3.
  // The switches are read from the state's settings: a viewport's shading changes them in place,
  // after the state took its copy.
  HxSrVisRenderMode mode;
  if (state) {
    mode = state->renderMode;
    if (state->settings)
      mode.setFrom(state->settings->renderMode());
  }
  const bool secondPair = mode.is3d;
  // Kept in the flags because mfSwitchSelectionStyle() uses the same pair for later switches
  // within the pass.
  flags = secondPair ? uint16_t(flags | HighlightingRenderPass::kSecondPair)
                     : uint16_t(flags & ~HighlightingRenderPass::kSecondPair);
  if (!metafileReader)
    return true;
  if (m_presentation.hlRenderPass.styleEntries.empty()) {
    metafileReader->setHighlightingStyle(nullptr, false);
    return true;
  }
  if (!m_presentation.hlRenderPass.styleEntries[0].activated)
    activateHighlightingStyle(0, nullptr);
  // The second-pass bit was cleared above, so the result here is 0 for the first pair or 2 for the
  // second.
  uint32_t sub = 2 * uint32_t(secondPair) + ((flags & HighlightingRenderPass::kSecondHighlightingPass) ? 1 : 0);
  metafileReader->setHighlightingStyle(&m_presentation.hlRenderPass.styleEntries[0].styles[sub], false);
  return true;
}

// Returns false, changing nothing, only when kSwitchToOther names the style already in effect; no
// current style counts as index 0. An index of ~0u or beyond the table switches to no style.
bool HxSrRndBaseLocalRendition::mfSwitchSelectionStyle(uint32_t index, SwitchSSEntry mode)
{
  const HS* current = readerState ? readerState->highlightingStyle : nullptr;
  if (mode == kSwitchToOther && (current ? current->index == index : index == 0))
    return false;
  const HS* style = nullptr;
  if (index != ~0u && index < m_presentation.hlRenderPass.styleEntries.size()) {
    if (!m_presentation.hlRenderPass.styleEntries[index].activated)
      activateHighlightingStyle(index, nullptr);
    const uint16_t flags = m_presentation.hlRenderPass.flags;
    // The pair gives 0 or 2 and the pass adds 0 or 1, so the second pass of the second pair uses
    // sub-style 3.
    uint32_t sub = ((flags & HighlightingRenderPass::kSecondPair) ? 2 : 0) +
                   ((flags & HighlightingRenderPass::kSecondHighlightingPass) ? 1 : 0);
    style = &m_presentation.hlRenderPass.styleEntries[index].styles[sub];
  }
  if (readerState)
    readerState->highlightingStyle = style;
  // The comparison depends on the order of the SwitchSSEntry values: kSwitchAndKeep and those
  // after it pass true.
  if (metafileReader)
    metafileReader->setHighlightingStyle(style, mode >= kSwitchAndKeep);
  return true;
}

// Returns render settings with the highlighting style worked in, computed on demand and cached in
// the sub-style itself.
HxSrRndRenderSettings::Ptr HxSrRndBaseLocalRendition::highlightingStyleSettings(const HS& style)
{
  if (style.index >= m_presentation.hlRenderPass.styleEntries.size())
    throw HxError_InvalidIndex();
  HighlightingRenderPass::StyleEntry& entry = m_presentation.hlRenderPass.styleEntries[style.index];
  // The slot is found from the address, so style must be an element of this entry's array and not
  // a copy of one.
  const ptrdiff_t k = &style - entry.styles;
  if (k < 0 || k >= 4)
    throw HxError_InvalidIndex();
  HS& cached = entry.styles[k];
  const HxSrRndRenderState* state = renderStateManager ? renderStateManager->current() : nullptr;
  const HxSrRndRenderSettings::Ptr& base = state ? state->settings : hxSrRndNullRenderSettings();
  // The cache is tied to the settings it was derived from; a render state with other base settings
  // forces a new computation.
  if (!cached.settings || cached.settingsBase != base)
    cached.setRenderSettings(
        HxSrRndVisualStyleManager::computeHighlightingStyleSettings(*base, cached.style, cached.passFlags), base);
  return cached.settings;
}

// Ends the first pass and returns whether anything was recorded for a second one.
bool HxSrRndBaseLocalRendition::switchToNextHighlightingPass()
{
  uint16_t& flags = m_presentation.hlRenderPass.flags;
  flags = uint16_t(flags & ~HighlightingRenderPass::kHighlightingPass);
  // A null container records no metafile. Highlighting and branches that are still on in the
  // recording get their closing codes here, before the stream is tested for being empty.
  storeMetafileForNextPass(m_presentation.hlRenderPass, nullptr, false, false);
  bool second = !m_presentation.hlRenderPass.displayStream.empty();
  if (second)
    enterSecondHighlightingPass();
  else
    flags = uint16_t(flags & ~HighlightingRenderPass::kSecondHighlightingPass);
  return second;
}

void HxSrRndBaseLocalRendition::enterSecondHighlightingPass()
{
  // The bit has to be set before the switch, which reads it to choose the sub-style. kSwitchAlways
  // is needed because index 0 may already be current while its sub-style has to change.
  m_presentation.hlRenderPass.flags |= HighlightingRenderPass::kSecondHighlightingPass;
  mfSwitchSelectionStyle(0, kSwitchAlways);
}

void HxSrRndBaseLocalRendition::finalizeHighlightingPass()
{
  m_presentation.hlRenderPass.flags =
      uint16_t(m_presentation.hlRenderPass.flags &
               ~(HighlightingRenderPass::kHighlightingPass | HighlightingRenderPass::kSecondHighlightingPass));
  if (readerState)
    readerState->highlightingStyle = nullptr;
  if (metafileReader)
    metafileReader->setHighlightingStyle(nullptr, false);
  // Clears the recording after the reader has let go of the style; kSecondPair is left for
  // beginHighlightingPass() to set afresh.
  m_presentation.hlRenderPass.clearRecording();
}

// Appends to the display stream the state changes since the last call, then the container. r
// remembers what has been written, so unchanged state, draw order apart, costs no words. The
// container goes last so that its state codes precede it in the stream.
void HxSrRndBaseLocalRendition::storeMetafileForNextPass(MultiPassRender& r, HxSrVisMetafileContainer* container,
                                                         bool highlighted, bool recordBranches)
{
  using R = MultiPassRender;
  std::vector<uint64_t>& out = r.displayStream;
  auto setFlag = [&r](uint16_t bit, bool on) { r.flags = on ? uint16_t(r.flags | bit) : uint16_t(r.flags & ~bit); };
  // 1. Transform.
  if (readerState && readerState->hasTransform) {
    const double* current = readerState->transform;
    bool recorded = r.flags & R::kTransform;
    // The matrices are compared byte by byte, so 0.0 and -0.0 count as different.
    if (!recorded || std::memcmp(r.transform, current, sizeof r.transform) != 0) {
      static const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      // The old matrix is popped before a new one is pushed, so at most one recorded push is open
      // at a time. An identity matrix needs just the pop.
      if (recorded)
        out.push_back(kCodePopMatrix);
      if (std::memcmp(current, kIdentity, sizeof kIdentity) == 0) {
        setFlag(R::kTransform, false);
      } else {
        // A push takes 17 words: the code, then the bits of the sixteen doubles.
        out.push_back(kCodePushMatrix);
        for (int i = 0; i < 16; ++i) {
          uint64_t bits;
          std::memcpy(&bits, &current[i], sizeof bits);
          out.push_back(bits);
        }
        std::memcpy(r.transform, current, sizeof r.transform);
        setFlag(R::kTransform, true);
      }
    }
  } else if (r.flags & R::kTransform) {
    out.push_back(kCodePopMatrix);
    setFlag(R::kTransform, false);
  }
  // 2. Branches.
  auto branch = [&](uint16_t bit, uint64_t code, uint64_t& recorded, uint64_t current) {
    // A branch is written as its code and value when it is new or changed. With recording off, one
    // code with value 0 ends an open branch, and later calls write nothing.
    if (recordBranches) {
      if (!(r.flags & bit) || recorded != current) {
        out.insert(out.end(), {code, current});
        recorded = current;
        setFlag(bit, true);
      }
    } else if (r.flags & bit) {
      out.insert(out.end(), {code, 0});
      setFlag(bit, false);
    }
  };
  branch(R::kHighlightBranch, kCodeHighlightBranch, r.highlightBranch, m_hlBranch);
  branch(R::kVisibilityBranch, kCodeVisibilityBranch, r.visibilityBranch, m_vsBranch);
  // 3. Highlighting.
  if (bool(r.flags & R::kHighlighted) != highlighted) {
    out.push_back(highlighted ? kCodeHighlightOn : kCodeHighlightOff);
    setFlag(R::kHighlighted, highlighted);
  }
  // 4. Fading.
  for (uint64_t kind : {1u, 2u}) {
    // Each fading kind has its own bit in the recorder's flags, so the two switch independently.
    uint16_t bit = kind == 1 ? R::kFirstFading : R::kSecondFading;
    bool on = m_presentation.layerProc.fadingMask & kind;
    if (bool(r.flags & bit) != on) {
      pushFade(out, kind, on);
      setFlag(bit, on);
    }
  }
  // 5. Draw order.
  if (container && readerState && readerState->drawOrderMode != HxSrRndReaderState::kNoDrawOrder) {
    uint64_t bits = kMultiDrawOrderBits;
    if (readerState->drawOrderMode == HxSrRndReaderState::kDrawOrderValue)
      std::memcpy(&bits, &readerState->drawOrder, sizeof bits);
    out.insert(out.end(), {kCodeDrawOrder, bits});
    setFlag(R::kDrawOrder, true);
  }
  if (readerState) {
    // 6. Selection style.
    uint32_t wanted = container && readerState->highlightingStyle ? readerState->highlightingStyle->index : 0;
    uint32_t recorded = (r.flags & R::kSelectionStyle) ? r.selectionStyle : 0;
    if (wanted != recorded) {
      out.insert(out.end(), {kCodeSelectionStyle, wanted});
      r.selectionStyle = wanted;
      setFlag(R::kSelectionStyle, wanted != 0);
    }
    // 7. Display flag bit 4.
    if (!container) {
      if (r.flags & R::kDisplayBit4) {
        out.push_back(kCodeExplodedOff);
        setFlag(R::kDisplayBit4, false);
      }
      return;
    }
    bool exploded = readerState->displayFlags & HxSrRndReaderState::kExploded;
    if (bool(r.flags & R::kDisplayBit4) != exploded) {
      out.push_back(exploded ? kCodeExplodedOn : kCodeExplodedOff);
      setFlag(R::kDisplayBit4, exploded);
    }
  }
  // The stream keeps a bare address and takes no reference, so the container must still exist when
  // the stream is read.
  if (container)
    out.push_back(uint64_t(reinterpret_cast<uintptr_t>(container)));
}
