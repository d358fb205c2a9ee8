/*
 * Steps through a packed stream in which each record is a type byte followed by the fields its
 * layout string describes. The layout walker supplies the next field's kind, s_typeSpec turns that
 * into a byte count, and nextStep advances by it. The parser copies nothing, so the container's
 * buffer must stay in place while steps are in use.
 */
#include "format/HxSrVisMetafileParser.h"

#include <cstring>

#include "format/HxFlatMetafileContainer.h"
#include "format/HxSrVisLayoutWalker.h"
#include "format/SrVisError.h"

// Starts at 1 for the type byte: "u1i4i4" gives 1 + 1 + 4 + 4 = 10. An unknown type also returns
// 0.
uint32_t HxSrVisMetafileParser::fixedRecordSize(uint32_t recType, Scheme scheme) {
  if (recType >= kMrNumTypes) return 0;
  uint32_t bytes = 1;
  for (const char* p = s_schemes[recType][scheme]; *p; p += 2) {
    const int32_t kind = HxSrVisLayoutWalker::dataKind(p[0], p[1]);
    if (kind == 0) return 0;
    bytes += s_typeSpec[kind].bytes();
  }
  return bytes;
}

// The skip mask is left as it was, so it carries over to the next container.
void HxSrVisMetafileParser::initialize(const HxBaseMetafileContainer* container, Scheme scheme) {
  if (!container) {
    reset();
    return;
  }
  m_container = container;
  m_scheme = scheme;
  m_size = container->size();
  m_begin = m_size ? container->memoryPtr(0) : nullptr;
  m_end = m_begin ? m_begin + m_size : nullptr;
  rewind();
}

void HxSrVisMetafileParser::rewind() {
  if (!m_container) return;
  m_step = VarState{kMrNumTypes, 0, 0, nullptr};
  m_walker.clear();
  m_filtered = false;
  m_pos = m_size ? m_begin : nullptr;
}

void HxSrVisMetafileParser::reset() {
  m_container = nullptr;
  m_size = 0;
  m_begin = m_end = m_pos = nullptr;
  m_walker.clear();
  m_filtered = false;
  m_step = VarState{kMrNumTypes, -1, 0, nullptr};
}

// After a delivered item this is the offset just past it, not its start.
uint32_t HxSrVisMetafileParser::offset() const {
  return m_pos ? uint32_t(m_pos - m_begin) : m_size;
}

void HxSrVisMetafileParser::setEnd() {
  m_step = VarState{kMrNumTypes, 0, 0, nullptr};
  m_walker.clear();
  m_filtered = false;
}

// The returned reference is the parser's own state and changes with the next call. At the end,
// further calls keep returning the end state.
const HxSrVisMetafileParser::VarState& HxSrVisMetafileParser::nextStep(NextStepOp op) {
  if (!m_pos) return m_step;
  // With kNextRecord, fields left unread are still walked and bounds-checked until the next record
  // start sets this.
  bool found = op == kNextItem;
  for (;;) {
    const int32_t kind = m_walker.active() ? m_walker.nextField() : 0;
    if (kind == 0) {
      m_filtered = false;
      if (m_pos >= m_end) {
        setEnd();
        return m_step;
      }
    }
    // A stream that ends inside a record, or names an unknown record type, is refused.
    const uint32_t bytes = s_typeSpec[kind].bytes();
    if (uint32_t(m_end - m_pos) < bytes) hxSrVisFailIndex();
    m_step.data = m_pos;
    m_step.kind = kind;
    if (kind == 0) {
      const uint32_t type = *m_pos;
      if (type >= kMrNumTypes) hxSrVisFailIndex();
      m_step.recType = type;
      m_step.ordinal = 0;
      m_walker.begin(s_schemes[type][m_scheme]);
      found = true;
      // Stays set through the record's fields and is cleared at the next record boundary.
      m_filtered = (m_skipMask & (uint64_t(1) << type)) != 0;
    } else {
      ++m_step.ordinal;
      m_walker.fieldRead(kind, m_pos);
    }
    m_pos += bytes;
    if (found && !m_filtered) return m_step;
  }
}
