#pragma once
// One level of metafile-list presentation: raises the rendition's nesting depth for its
// lifetime, then puts the enclosing list's depth and fading kinds back, telling the reader
// the fading again when the kinds the inner list left differ from them.

#include <cstdint>

class HxSrRndBaseLocalRendition;

class HxSrRndNestLevelProc
{
public:
  explicit HxSrRndNestLevelProc(HxSrRndBaseLocalRendition& rendition);
  ~HxSrRndNestLevelProc();
  HxSrRndNestLevelProc(const HxSrRndNestLevelProc&) = delete;
  HxSrRndNestLevelProc& operator=(const HxSrRndNestLevelProc&) = delete;

  // The nesting word of the enclosing list: its depth in the low 24 bits, its fading kinds
  // in the top 8.
  uint32_t savedNestLevel() const { return m_savedNestLevel; }

protected:
  HxSrRndBaseLocalRendition& m_rendition;
  const uint32_t m_savedNestLevel;
};
