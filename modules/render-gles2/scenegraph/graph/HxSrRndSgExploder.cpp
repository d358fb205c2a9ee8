// Gap analysis, nested-metafile processing and gap-free copies of block references.
#include "graph/HxSrRndSgExploder.h"

#include <cstring>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/HxSrVisMetaRecType.h"
#include "format/HxSrVisMetafileParser.h"
#include "selector/HxSrVisMSTransformFilter.h"

namespace {
constexpr uint32_t kMetafileRecordBytes = 9;
constexpr uint32_t kShortPushBytes = 2, kLongPushBytes = 130;

HxSrVisMetafileParser::Scheme schemeOf(uint32_t flags)
{
  return (flags & HxSrRndSgExploder::kFontCache) ? HxSrVisMetafileParser::kScheme0 : HxSrVisMetafileParser::kScheme1;
}

// Walks the records of a stream: type and byte offset of each.
template <class Visit>
void forEachRecord(const HxBaseMetafileContainer* c, uint32_t flags, Visit visit)
{
  HxSrVisMetafileParser parser;
  parser.initialize(c, schemeOf(flags));
  const uint8_t* begin = c->size() ? c->memoryPtr(0) : nullptr;
  for (;;) {
    const HxSrVisMetafileParser::VarState& s = parser.nextStep(HxSrVisMetafileParser::kNextRecord);
    if (s.recType == kMrNumTypes)
      return;
    visit(s.recType, uint32_t(s.data - begin));
  }
}

// Follows push runs, nested metafile calls and their matching pops, and registers the
// byte range each such run occupies.
class HxSrRndSgExploder_GapReg
{
public:
  HxSrRndSgExploder_GapReg(HxSrRndSgExploder_GapCbk& owner, const HxBaseMetafileContainer& c) : m_owner(owner), m_c(c)
  {}

  void checkChunk(uint32_t type, uint32_t offset)
  {
    switch (type) {
    case kMrEmpty:
    case kMrSelectionMarker: return;
    case kMrPushMatrix:
      if (m_state & kGapOpen)
        finalizeGap();
      if (m_state & kRunOpen) {
        ++m_pushes;
      } else {
        m_state |= kRunOpen;
        m_pushStart = offset;
        m_pushes = 1;
      }
      return;
    case kMrMetafile:
      // A call after the pops of a run is outside that run: its gap is closed first,
      // so the call does not stay behind in the copy.
      if (m_state & kMatching)
        finalizeGap();
      if (!(m_state & kGapOpen)) {
        m_state |= kGapOpen;
        m_firstMeta = offset;
      }
      m_lastMeta = offset;
      return;
    case kMrPopMatrix:
      if ((m_state & kRunOpen) && (m_state & kGapOpen) && m_pops < m_pushes) {
        m_state |= kMatching;
        ++m_pops;
        m_lastPop = offset;
        return;
      }
      finalizeGap();
      return;
    default: finalizeGap(); return;
    }
  }

  void finalizeGap()
  {
    if (m_state & kGapOpen) {
      if ((m_state & kRunOpen) && m_pops) {
        uint32_t start = m_pushStart;
        for (uint32_t k = 0; k < m_pushes - m_pops; ++k) {
          start += m_c.memoryPtr(start + 1)[0] ? kLongPushBytes : kShortPushBytes;
          while (start < m_c.size() && m_c.memoryPtr(start)[0] == kMrEmpty)
            ++start;
        }
        m_owner.regGap(start, m_lastPop + 1);
      } else {
        m_owner.regGap(m_firstMeta, m_lastMeta + kMetafileRecordBytes);
      }
    }
    m_state = 0;
    m_pushes = m_pops = 0;
  }

private:
  enum State : uint32_t
  {
    kRunOpen = 1,
    kGapOpen = 2,
    kMatching = 4
  };
  HxSrRndSgExploder_GapCbk& m_owner;
  const HxBaseMetafileContainer& m_c;
  uint32_t m_state = 0;
  uint32_t m_pushStart = 0, m_pushes = 0;
  uint32_t m_firstMeta = 0, m_lastMeta = 0;
  uint32_t m_lastPop = 0, m_pops = 0;
};

HxGeMatrix3d readMatrix(const HxBaseMetafileContainer& c, uint32_t offset)
{
  HxGeMatrix3d m;
  std::memcpy(&m, c.memoryPtr(offset + 2), sizeof m);
  return m;
}

// Gives the copy arrays of its own, unshared with the stream's, and places the vertex
// and normal arrays by the matrix.
void copyArrays(const HxBaseMetafileContainer& from, HxBaseMetafileContainer& to, const HxGeMatrix3d* matrix)
{
  const auto* source = dynamic_cast<const HxSrVisFlatMetafileContainer*>(&from);
  auto* target = dynamic_cast<HxSrVisFlatMetafileContainer*>(&to);
  if (!source || !target)
    return;
  if (target->numArrays() == 0)
    for (const HxSrVisArrayWrapper& a : source->arrays())
      target->appendArray(HxSrVisArrayWrapper(a));
  if (!matrix)
    return;
  using Filter = HxSrVisMSTransformFilter;
  for (uint32_t i = 0; i < target->numArrays(); ++i) {
    HxSrVisArrayWrapper& a = target->array(i);
    const bool vertices = a.type() == HxSrVisArrayWrapper::kVertexes;
    if (!vertices && a.type() != HxSrVisArrayWrapper::kNormals)
      continue;
    const uint32_t n = a.count() - a.count() % 3;
    if (a.dataSize() == HxSrVisArrayWrapper::kDs32) {
      auto* f = static_cast<float*>(a.data());
      vertices ? Filter::intXformVertex(*matrix, f, f, n) : Filter::intXformNormal(*matrix, f, f, n);
    } else if (a.dataSize() == HxSrVisArrayWrapper::kDs64) {
      auto* d = static_cast<double*>(a.data());
      vertices ? Filter::intXformVertex(*matrix, d, d, n) : Filter::intXformNormal(*matrix, d, d, n);
    }
  }
}

void transformFloats(uint8_t* at, const HxGeMatrix3d& m)
{
  float f[3];
  std::memcpy(f, at, sizeof f);
  const HxGePoint3d p = m.transformPoint({f[0], f[1], f[2]});
  const float out[3] = {float(p.x), float(p.y), float(p.z)};
  std::memcpy(at, out, sizeof out);
}

// A text's placement matrix follows its two cache keys in the first layout scheme.
uint32_t textMatrixOffset(uint32_t flags)
{
  return (flags & HxSrRndSgExploder::kFontCache) ? 17 : 1;
}

void premultiplyMatrix(uint8_t* at, const HxGeMatrix3d& m)
{
  HxGeMatrix3d placed;
  std::memcpy(&placed, at, sizeof placed);
  placed = m * placed;
  std::memcpy(at, &placed, sizeof placed);
}
} // namespace

void HxSrRndSgExploder::regGap(uint32_t start, uint32_t end)
{
  Gap& last = m_gaps.back();
  if (last.start == last.end)
    last = Gap{start, end, nullptr};
  else
    m_gaps.push_back(Gap{start, end, nullptr});
}

bool HxSrRndSgExploder::analyze(const HxBaseMetafileContainer* container)
{
  if (!container)
    return false;
  HxSrRndSgExploder_GapReg registrar(*this, *container);
  forEachRecord(container, m_flags, [&](uint32_t type, uint32_t offset) {
    registrar.checkChunk(type, offset);
    switch (type) {
    case kMrDrawArrays:
    case kMrDrawElements:
    case kMrIPoint:
    case kMrILine:
    case kMrUserEntry:
    case kMrExtensionObject: m_flags |= kHasContent; break;
    case kMrVPoint:
    case kMrVLine:
    case kMrTtfText: m_flags |= kHasContent | kInlineCoords; break;
    case kMrMetafile: ++m_nNested; break;
    default: break;
    }
  });
  registrar.finalizeGap();
  return m_nNested > 0;
}

void HxSrRndSgExploder::process(const HxBaseMetafileContainer* container, Callback* callback,
                                const HxGeMatrix3d* matrix)
{
  if (!container || !callback)
    return;
  if (matrix) {
    m_stack.push_back(*matrix);
    m_flags &= ~kIdentity;
  }
  auto setIdentity = [this] {
    if (m_stack.empty() || m_stack.back().isIdentity())
      m_flags |= kIdentity;
    else
      m_flags &= ~kIdentity;
  };
  forEachRecord(container, m_flags, [&](uint32_t type, uint32_t offset) {
    if (type == kMrMetafile) {
      uint64_t id;
      std::memcpy(&id, container->memoryPtr(offset + 1), sizeof id);
      callback->nestedMetafile(id, (m_flags & kIdentity) || m_stack.empty() ? nullptr : &m_stack.back());
    } else if (type == kMrPushMatrix) {
      if (container->memoryPtr(offset + 1)[0] == 1) {
        const HxGeMatrix3d m = readMatrix(*container, offset);
        m_stack.push_back(m_stack.empty() ? m : m_stack.back() * m);
        setIdentity();
      } else {
        m_stack.push_back(m_stack.empty() ? HxGeMatrix3d::kIdentity : m_stack.back());
      }
    } else if (type == kMrPopMatrix) {
      // A pop without its push is ignored rather than taken from an empty stack.
      if (!m_stack.empty())
        m_stack.pop_back();
      setIdentity();
    }
  });
}

std::unique_ptr<HxBaseMetafileContainer> HxSrRndSgExploder::cloneData(const HxBaseMetafileContainer* container,
                                                                      const HxGeMatrix3d* matrix)
{
  if (!container)
    return nullptr;
  std::vector<Gap> gaps;
  for (const Gap& g : m_gaps)
    if (g.start != g.end)
      gaps.push_back(g);
  for (size_t i = 0; i + 1 < gaps.size(); ++i)
    gaps[i].next = &gaps[i + 1];
  std::unique_ptr<HxBaseMetafileContainer> copy(container->clone(gaps.empty() ? nullptr : gaps.data()));
  copyArrays(*container, *copy, matrix);
  if (!matrix || !(m_flags & kInlineCoords))
    return copy;
  forEachRecord(copy.get(), m_flags, [&](uint32_t type, uint32_t offset) {
    if (type == kMrVPoint)
      transformFloats(copy->memoryPtr(offset + 1), *matrix);
    if (type == kMrVLine) {
      transformFloats(copy->memoryPtr(offset + 1), *matrix);
      transformFloats(copy->memoryPtr(offset + 13), *matrix);
    }
    if (type == kMrTtfText)
      premultiplyMatrix(copy->memoryPtr(offset + textMatrixOffset(m_flags)), *matrix);
  });
  return copy;
}

std::unique_ptr<HxBaseMetafileContainer> HxSrRndSgExploder::cloneStreamData(const HxBaseMetafileContainer* container,
                                                                            bool fontCache, const HxGeMatrix3d* matrix)
{
  if (!container)
    return nullptr;
  HxSrRndSgExploder whole(fontCache ? kFontCache | kInlineCoords : kIdentity | kInlineCoords);
  return whole.cloneData(container, matrix);
}
