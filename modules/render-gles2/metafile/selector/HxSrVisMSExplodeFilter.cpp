#include "selector/HxSrVisMSExplodeFilter.h"

#include <cstring>

void HxSrVisMSExplodeFilter::processMetafileTransform(const HxGeMatrix3d* matrix, uint32_t& value, bool fromText)
{
  if (!(m_mode & (fromText ? kTexts : kNestedMetafiles)))
    return;
  value = kTakenCare;
  // A nested transform applies inside the one around it, as the player draws it. A glyph's
  // place comes from the text matrix, which already holds the transforms around the text.
  if (matrix)
    m_stack.push_back(m_stack.empty() || fromText ? *matrix : m_stack.last() * *matrix);
  else if (!m_stack.empty())
    m_stack.removeLast();
  if (m_stack.empty() || m_stack.last().isIdentity()) {
    m_identity = true;
  } else {
    m_matrix = m_stack.last();
    m_identity = false;
  }
}

void HxSrVisMSExplodeFilter::processTtfTextTransform(HxGeMatrix3d& matrix, double*)
{
  if (!m_stack.empty())
    matrix = m_stack.last() * matrix;
}

void HxSrVisMSExplodeFilter::processNestedMetafile(const uint64_t* id, HxSrVisMetafileWriter&, uint32_t& value)
{
  if ((id && (m_mode & kNestedMetafiles)) || (!id && (m_mode & kTexts)))
    value = kPlayInline;
}

void HxSrVisMSExplodeFilter::beginPropcessing()
{
  m_stack.clear();
  m_identity = true;
}
