#pragma once
// While a play splits a draw at selection markers, the markers of the highlighting and
// visibility branches in force decide the state at each marker, when the reader's owner lists
// them: asked once per part of the metafile instead of once per marker.

#include <cstdint>

class HxSrRndMarkersAccessor;
class HxSrRndNoGLMetafileReaderCallback;

class HxSrNoGLPlayMarkersStateProc
{
public:
  // The branches to ask for.
  enum Branches : std::uint8_t
  {
    kHighlightBranch = 0x1,
    kVisibilityBranch = 0x2
  };

  explicit HxSrNoGLPlayMarkersStateProc(HxSrRndNoGLMetafileReaderCallback& callback,
                                        std::uint8_t branches = kHighlightBranch | kVisibilityBranch)
      : m_callback(callback), m_branches(branches)
  {}
  ~HxSrNoGLPlayMarkersStateProc() { releaseAccessors(); }
  HxSrNoGLPlayMarkersStateProc(const HxSrNoGLPlayMarkersStateProc&) = delete;
  HxSrNoGLPlayMarkersStateProc& operator=(const HxSrNoGLPlayMarkersStateProc&) = delete;

  // Takes the accessors the owner gives for the branches in force.
  void initAccessors();
  void releaseAccessors();
  bool hasAccessors() const { return m_count != 0; }
  // The state after a selection marker (bit 0 highlighted, bit 1 hidden): each accessor sets
  // its bit when its branch lists the marker and clears it otherwise.
  std::uint8_t markerState(std::uint64_t marker, std::uint8_t state) const;

private:
  enum EntryFlags : std::uint8_t
  {
    kEmptySet = 0x1,
    kBounded = 0x2
  };
  struct Entry
  {
    HxSrRndMarkersAccessor* accessor = nullptr;
    std::uint64_t lowest = 0;
    std::uint64_t highest = 0;
    std::uint8_t flags = 0;
    std::uint8_t stateBit = 0;
  };
  void keep(HxSrRndMarkersAccessor* accessor, std::uint8_t stateBit);
  bool lists(const Entry& entry, std::uint64_t marker) const;

  HxSrRndNoGLMetafileReaderCallback& m_callback;
  Entry m_entries[2];
  unsigned m_count = 0;
  std::uint8_t m_branches;
};
