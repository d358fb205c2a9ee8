#pragma once
// Device-independent reader of a display metafile for geometric work: walks the record
// stream and hands points, lines, triangles, transforms, nested metafiles, user entries
// and selection markers to a callback, keeping the visibility state (geometry kinds,
// visibility flags, selection and metafile markers, marker arrays that split one draw
// record). Appearance records are ignored. Array positions, draw ranges and vertex
// indexes are checked against the container; a violation throws HxError.

#include <cstdint>
#include <set>

#include "insertion/HxSrVisWrValueTypes.h"
#include "playback/HxSrVisMetafilePlaybackCallback.h"

class HxBaseMetafileContainer;

class HxSrVisMetafilePlayback
{
public:
  enum Options : uint32_t
  {
    kTestDrawVisibility = 0x01,
    kTestSelectVisibility = 0x02,
    kSchemeOne = 0x04,
    kVisibilityPair40 = 0x08,
    kVisibilityPair10 = 0x10
  };

  // Slot 0 follows selection markers, slot 1 metafile markers.
  struct InprocRegisters
  {
    const HxSrVisMarker* cursor[2] = {nullptr, nullptr};
    uint32_t remaining[2] = {0, 0};
    uint8_t active = 0;
    uint8_t skip = 0; // 1 geometry kind hidden, 2 visibility flags, 4 outside markers
  };

  virtual ~HxSrVisMetafilePlayback() = default;

  void setCallback(HxSrVisMetafilePlaybackCallback* callback) { m_callback = callback; }
  void setOptions(uint32_t options) { m_options = options; }
  std::set<uint64_t>& metafileMarkers() { return m_markers; }
  InprocRegisters& startingRegisters() { return m_start; }

  // True when the end of the stream was reached.
  bool play(const HxBaseMetafileContainer* container, bool selection, bool highlight);

  // Whether the drawable being played selects its points itself; a plain playback has
  // no drawable and answers false.
  virtual bool canDrawablePerformSelectionItself(uint64_t* resumeMarker) { return false; }
  virtual uint64_t getCurrentSelectionMarker() { return 0; }

  static void annihilateInprocMarkers(InprocRegisters& registers, int64_t first, int64_t count);

protected:
  HxSrVisMetafilePlaybackCallback* callback() const { return m_callback; }

private:
  class Run;
  friend class Run;

  HxSrVisMetafilePlaybackCallback* m_callback = nullptr;
  InprocRegisters m_start;
  uint32_t m_options = 0;
  std::set<uint64_t> m_markers;
  uint64_t m_resumeMarker = 0;
  // Plays running on this object at once: the outer one and those nested in it.
  static constexpr uint32_t kMaxNestedPlays = 65;
  uint32_t m_playing = 0;
};
