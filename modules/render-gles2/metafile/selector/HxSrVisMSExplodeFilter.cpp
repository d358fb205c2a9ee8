#include "selector/HxSrVisMSExplodeFilter.h"

#include <cstring>

void HxSrVisMSExplodeFilter::processMetafileTransform(const HxGeMatrix3d* matrix, uint32_t& value,
                                                      bool fromText) {
  if (!(m_mode & (fromText ? kTexts : kNestedMetafiles))) return;
  value = kTakenCare;
  if (matrix)
    m_stack.push_back(m_stack.empty() ? *matrix : *matrix * m_stack.back());
  else if (!m_stack.empty())
    m_stack.pop_back();
  if (m_stack.empty() || m_stack.back().isIdentity()) {
    m_identity = true;
  } else {
    m_matrix = m_stack.back();
    m_identity = false;
  }
}

void HxSrVisMSExplodeFilter::processTtfTextTransform(HxGeMatrix3d& matrix, double*) {
  if (!m_stack.empty()) matrix = m_stack.back() * matrix;
}

void HxSrVisMSExplodeFilter::processNestedMetafile(const uint64_t* id, HxSrVisMetafileWriter&,
                                                   uint32_t& value) {
  if ((id && (m_mode & kNestedMetafiles)) || (!id && (m_mode & kTexts))) value = kPlayInline;
}

void HxSrVisMSExplodeFilter::beginPropcessing() {
  m_stack.clear();
  m_identity = true;
}
