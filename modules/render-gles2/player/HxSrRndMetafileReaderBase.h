#pragma once

#include "HxSrRndMetafileTransformStack.h"
#include "state/HxSrRndRenderSettings.h"

#include <cstdint>
#include <functional>

class HxBaseMetafileContainer;
class HxSrRndRenderStateManager;
struct HxSrRndNoGLRenderConfig;

// What a metafile reader answers to: its state between metafiles, its render-state stack and
// render configuration, the plays of metafiles and the items of a display stream between them
// (highlighting, transforms, fading, branch markers, draw order, explosion, selection styles).
// A reader that does not draw takes the stream's items as nothing; fading amounts and
// selection styles it keeps in its state.
class HxSrRndMetafileReaderBase
{
public:
  // The reader-state flags.
  enum StateFlag : std::uint16_t
  {
    kStateHighlighted = 1u << 0,
    kStateFading = 1u << 1,
    kStateHltTexturedGeometry = 1u << 2,
    kStateHighlightingAllowed = 1u << 3,
    kStateExploded = 1u << 4,
  };

  // A highlighting style as the reader tests it: bit 0 lines drawn highlighted, bit 1 lines
  // drawn unhighlighted, bit 3 faces highlighted, bit 4 faces unhighlighted, bit 7 lines and
  // faces differ, bits 8 and 9 lines and faces fade in a pass of their own. Its lines and
  // faces parts: flags (bit 0 enabled, bit 1 stippled, bit 2 coloured), colour (red in the
  // low byte) and transparency (255 leaves the colour out).
  struct HighlightingStyle
  {
    struct Part
    {
      std::uint32_t flags = 0;
      std::uint32_t color = 0;
      std::uint32_t transparency = 255;
    };
    std::uint32_t flags = 0x1B;
    unsigned index = 0;
    Part lines;
    Part faces;
    // The style's line anti-aliasing width: highlighted lines are drawn anti-aliased by it
    // while its lines part is enabled (0: as the viewport draws lines).
    std::uint32_t lineWidth = 0;
    // The style carries render settings of its own: highlighted faces and lines then draw
    // through the modifier branch of their own kind, whatever the geometry records ask for.
    bool ownSettings = false;
    // Makes the style's render settings from those it is drawn over; highlighting pushes them
    // on layer 1 where the style asks for them. Empty: the style pushes nothing.
    std::function<HxSrRndRenderSettings::Ptr(const HxSrRndRenderSettings&)> makeSettings;
    // The settings last made, what they were made from, and the transition their push over
    // the pass's own state computed.
    mutable HxSrRndRenderSettings::Ptr settings;
    mutable HxSrRndRenderSettings::Ptr settingsBase;
    mutable HxSrRndRenderSettings::TransitionPtr transition;

    // Whether a part of the style draws through render settings rather than by fading or by
    // stippling alone: a coloured part drawn in a pass of its own, or silhouette or isoline
    // lines.
    bool drawsWithSettings() const;
  };

  // What the reader carries between records and plays besides the GL: the metafile transform
  // stack, the draw order and its mode (0 none, 1 a value given, 2 multi order), the
  // reader-state flags, the fading amount and the selection styles (slot 0 in force, never
  // null; slot 1 delayed until the next marker change).
  struct HxSrRndMetafileReaderState
  {
    // The style in force when none is given: lines and faces enabled, drawn as they are
    // (coloured by their own colour, opaque), with an index no device style carries, so that
    // the first selection-style record installs the device's style 0.
    struct HighlightingStyleDefault : HighlightingStyle
    {
      HighlightingStyleDefault();
    };
    static const HighlightingStyleDefault g_defaultHltStyle;

    HxSrRndMetafileTransformStack transforms;
    double drawOrder = 0;
    std::uint16_t flags = kStateHighlightingAllowed;
    std::uint8_t fadingAmount = 128;
    std::uint8_t drawOrderMode = 0;
    const HighlightingStyle* styles[2] = {&g_defaultHltStyle, nullptr};
  };

  virtual ~HxSrRndMetafileReaderBase() = default;

  virtual HxSrRndMetafileReaderState& metafileReaderState() = 0;
  virtual const HxSrRndMetafileReaderState& metafileReaderState() const = 0;
  // None where the reader draws under no render states or takes no device settings.
  virtual HxSrRndRenderStateManager* renderStateManager() { return nullptr; }
  virtual HxSrRndNoGLRenderConfig* renderConfig() { return nullptr; }

  virtual void playMetafile(const HxBaseMetafileContainer*, bool /*highlighted*/, bool /*inprocMarkers*/) {}
  virtual void playNestedMetafile(std::uint64_t /*id*/) {}
  virtual void playMetafileHighlight() {}
  virtual void playMetafileUnhighlight() {}
  virtual void playMetafilePushMatrix(const HxGeMatrix3d&) {}
  virtual void playMetafilePopMatrix() {}
  virtual void playMetafileFade(std::int64_t /*id*/) {}
  virtual void playMetafileUnfade(std::int64_t /*id*/) {}
  virtual void playMetafileHlMarkers(std::uint64_t /*id*/) {}
  virtual void playMetafileVsMarkers(std::uint64_t /*id*/) {}
  virtual void playMetafileDrawOrder(double /*order*/) {}
  virtual void playMetafileMultiOrder() {}
  virtual void playMetafileExploded() {}
  virtual void playMetafileNonExploded() {}
  virtual void playMetafileSelectionStyle(unsigned /*index*/) {}

  // Geometry fading towards the background: the amount is kept only while fading is on.
  // True when it is on and the amount changed.
  virtual bool setFadingAmount(bool enable, std::uint8_t amount);
  // A style for the draws that follow (null: the default style), or, delayed, for those after
  // the next marker change (null: none waits).
  virtual void setSelectionStyle(const HighlightingStyle* style, bool delayed);
};
