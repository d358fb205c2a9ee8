#include "base/HxSrRndNestLevelProc.h"

#include "base/HxSrRndBaseLocalRendition.h"

HxSrRndNestLevelProc::HxSrRndNestLevelProc(HxSrRndBaseLocalRendition& rendition)
    : m_rendition(rendition), m_savedNestLevel(rendition.m_nestLevel)
{
  rendition.m_nestLevel = (m_savedNestLevel & 0xff000000u) | ((m_savedNestLevel + 1) & 0x00ffffffu);
}

HxSrRndNestLevelProc::~HxSrRndNestLevelProc()
{
  const bool kindsChanged = (m_rendition.m_nestLevel ^ m_savedNestLevel) & 0xff000000u;
  m_rendition.m_nestLevel = m_savedNestLevel;
  if (kindsChanged)
    m_rendition.propagateFading();
}
