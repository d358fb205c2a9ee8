// Back-to-front ordering of a recorded pass: each metafile with the state it was recorded
// in, sorted by the depth of its extents centre, then written out again with only the
// state changes between neighbours.
#include <algorithm>
#include <cstring>

#include "base/HxSrRndBaseLocalRendition.h"

namespace {
// Turns a flat recording of state codes and metafile addresses into self-contained records, orders
// them by depth and flattens them again. applyCode folds the codes into a running state, and
// sortAccumulatedPassMetafiles copies that state into a record for each metafile that has extents,
// so a record can move without losing its context. quickSortMetafiles orders the records, and
// emitChanges writes the codes that lead from one record's state to the next. Whatever applyCode
// reads, emitChanges has to be able to write, or that state is lost in the rewriting.
constexpr uint64_t kMultiDrawOrderBits = 0x0010000000000000ull;
using Base = HxSrRndBaseLocalRendition;
using MetafileSortingData = Base::MultiPassRender::MetafileSortingData;
using R = Base::MultiPassRender;

void setBit(uint32_t& flags, uint32_t bit, bool on)
{
  flags = on ? flags | bit : flags & ~bit;
}

// Updates the running state with one code; false when its operands run past the end.
bool applyCode(MetafileSortingData& s, const uint64_t* words, size_t left)
{
  // The length counts the code word itself, so a matrix push takes 17 words: the code and 16
  // matrix elements. Checking it first keeps the operand reads below within the stream.
  uint32_t length = Base::displayCodeLength(words[0]);
  if (length > left)
    return false;
  switch (words[0]) {
  case Base::kCodeHighlightOn:
  case Base::kCodeHighlightOff: setBit(s.flags, R::kHighlighted, words[0] == Base::kCodeHighlightOn); break;
  case Base::kCodePushMatrix:
    // One matrix is held rather than a stack: a push replaces it and a pop switches it off.
    s.flags |= R::kTransform;
    std::copy(words + 1, words + 17, s.transform);
    break;
  case Base::kCodePopMatrix: s.flags &= ~R::kTransform; break;
  case Base::kCodeFadeOn:
  case Base::kCodeFadeOff:
    setBit(s.flags, words[1] == 2 ? R::kSecondFading : R::kFirstFading, words[0] == Base::kCodeFadeOn);
    break;
  // A zero operand means no branch, so the flag follows the value; emitChanges writes the same
  // zero to switch a branch off.
  case Base::kCodeHighlightBranch:
    s.highlightBranch = words[1];
    setBit(s.flags, R::kHighlightBranch, words[1] != 0);
    break;
  case Base::kCodeVisibilityBranch:
    s.visibilityBranch = words[1];
    setBit(s.flags, R::kVisibilityBranch, words[1] != 0);
    break;
  case Base::kCodeDrawOrder:
    s.flags |= R::kDrawOrder;
    s.drawOrder = words[1];
    // The multi-draw-order value gets a flag of its own in addition to being stored, and
    // emitChanges goes by that flag when it writes the operand.
    setBit(s.flags, MetafileSortingData::kMultiDrawOrder, words[1] == kMultiDrawOrderBits);
    break;
  case Base::kCodeExplodedOn:
  case Base::kCodeExplodedOff: setBit(s.flags, R::kDisplayBit4, words[0] == Base::kCodeExplodedOn); break;
  case Base::kCodeSelectionStyle:
    s.selectionStyle = words[1];
    setBit(s.flags, R::kSelectionStyle, words[1] != 0);
    break;
  default: break;
  }
  return true;
}

void emitChanges(const MetafileSortingData& p, const MetafileSortingData& q, std::vector<uint64_t>& out)
{
  auto changed = [&](uint32_t bit) { return (p.flags & bit) != (q.flags & bit); };
  if (changed(R::kHighlighted))
    out.push_back((q.flags & R::kHighlighted) ? Base::kCodeHighlightOn : Base::kCodeHighlightOff);
  // Writes a code when the state goes on or off, or when it stays on with another value. Going
  // from branch 5 to branch 7 writes the code with 7, going from 5 to none writes it with 0, and
  // staying at 5 writes nothing.
  auto branch = [&](uint32_t bit, uint64_t code, uint64_t pb, uint64_t qb) {
    if (changed(bit) || ((q.flags & bit) && pb != qb))
      out.insert(out.end(), {code, (q.flags & bit) ? qb : 0});
  };
  branch(R::kHighlightBranch, Base::kCodeHighlightBranch, p.highlightBranch, q.highlightBranch);
  branch(R::kVisibilityBranch, Base::kCodeVisibilityBranch, p.visibilityBranch, q.visibilityBranch);
  branch(R::kSelectionStyle, Base::kCodeSelectionStyle, p.selectionStyle, q.selectionStyle);
  for (uint64_t kind : {1u, 2u}) {
    uint32_t bit = kind == 1 ? R::kFirstFading : R::kSecondFading;
    if (changed(bit))
      Base::pushFade(out, kind, q.flags & bit);
  }
  if (changed(R::kDisplayBit4))
    out.push_back((q.flags & R::kDisplayBit4) ? Base::kCodeExplodedOn : Base::kCodeExplodedOff);
  const bool pT = p.flags & R::kTransform, qT = q.flags & R::kTransform;
  // The pop has to come before the push: two neighbours with different matrices get a pop and then
  // the new push, while equal matrices, compared bit by bit, get neither.
  if (pT && (!qT || std::memcmp(p.transform, q.transform, sizeof p.transform) != 0))
    out.push_back(Base::kCodePopMatrix);
  if (qT && (!pT || std::memcmp(p.transform, q.transform, sizeof p.transform) != 0)) {
    out.push_back(Base::kCodePushMatrix);
    out.insert(out.end(), q.transform, q.transform + 16);
  }
  // The draw order is repeated in front of each metafile that has one, even if its neighbour's is
  // the same. The closing record has no metafile and writes state changes only.
  if (q.flags & MetafileSortingData::kHasMetafile) {
    if (q.flags & R::kDrawOrder)
      out.insert(out.end(), {Base::kCodeDrawOrder,
                             (q.flags & MetafileSortingData::kMultiDrawOrder) ? kMultiDrawOrderBits : q.drawOrder});
    out.push_back(q.metafile);
  }
}

// The stream words hold the bit patterns of doubles, so they are copied into doubles rather than
// converted. Translation is taken from elements 3, 7 and 11, and the last row is not used.
HxGePoint3d transformed(const HxGePoint3d& p, const uint64_t* bits)
{
  double m[16];
  std::memcpy(m, bits, sizeof m);
  // Row-major 4x4, as the stream carries it.
  return {m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7],
          m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]};
}
} // namespace

void HxSrRndBaseLocalRendition::sortAccumulatedPassMetafiles(MultiPassRender& recorder) const
{
  std::vector<uint64_t>& stream = recorder.displayStream;
  if (stream.empty())
    return;
  // The eye shifts all depths by the same amount, so the order depends on the normal alone.
  // Without a current overlay reference the normal is the z axis and the centres are ordered by z.
  HxGePoint3d eye;
  HxGeVector3d normal(0, 0, 1);
  if (m_currentOverlayRef) {
    const HxSrVisViewParamsDef& view = viewParamsOf(*m_currentOverlayRef);
    eye = view.origin;
    normal = view.axes[2];
  }
  std::vector<MetafileSortingData>& sorted = recorder.sortingData;
  sorted.clear();
  MetafileSortingData running;
  for (size_t at = 0; at < stream.size();) {
    if (stream[at] < kFirstMetafileWord) {
      if (!applyCode(running, &stream[at], stream.size() - at)) {
        sorted.clear();
        return; // a broken stream stays as it is
      }
      at += displayCodeLength(stream[at]);
      continue;
    }
    HxSrRndContainerRegistry::Handle entry = m_metafiles.byAddress(stream[at++]);
    if (!entry || !entry->extents.isValidExtents())
      continue; // no extents: not drawn by this pass
    const HxGeExtents3d& box = entry->extents;
    HxGePoint3d centre((box.minPoint().x + box.maxPoint().x) / 2, (box.minPoint().y + box.maxPoint().y) / 2,
                       (box.minPoint().z + box.maxPoint().z) / 2);
    // The extents are in the metafile's own coordinates, so the recorded transform has to be
    // applied before the depth is measured. A box from 2 to 6 along x has its centre at 4, and a
    // translation by 10 makes that 14.
    if (running.flags & R::kTransform)
      centre = transformed(centre, running.transform);
    MetafileSortingData record = running;
    record.metafile = stream[at - 1];
    record.flags |= MetafileSortingData::kHasMetafile;
    record.depth = (centre.x - eye.x) * normal.x + (centre.y - eye.y) * normal.y + (centre.z - eye.z) * normal.z;
    sorted.push_back(record);
  }
  // If nothing could be given a depth, the recording is kept unchanged.
  if (sorted.empty())
    return;
  quickSortMetafiles(sorted.data(), 0, int64_t(sorted.size()) - 1);
  // The state at the end of the recording is added after sorting, without a metafile, so the
  // rewritten stream leaves the player in the same state as the recorded one did.
  sorted.push_back(running);
  stream.clear();
  MetafileSortingData previous = running;
  previous.flags &= ~MetafileSortingData::kHasMetafile;
  for (const MetafileSortingData& next : sorted) {
    emitChanges(previous, next, stream);
    previous = next;
  }
  sorted.clear(); // keeps its room for the next pass
}

// Sorts by ascending depth, with last inclusive. Indices are signed because j can drop to -1 when
// the first record is the smallest. Records of equal depth may change places.
void HxSrRndBaseLocalRendition::quickSortMetafiles(MetafileSortingData* records, int64_t first, int64_t last)
{
  // Partitions around the middle record's depth; the smaller side is sorted by recursion and
  // the larger one by the loop, so the stack stays shallow whatever the depths.
  while (first < last) {
    const double pivot = records[first + (last - first) / 2].depth;
    int64_t i = first, j = last;
    while (i <= j) {
      while (records[i].depth < pivot)
        ++i;
      while (records[j].depth > pivot)
        --j;
      if (i <= j)
        std::swap(records[i++], records[j--]);
    }
    // Here first to j holds depths up to the pivot and i to last holds depths from the pivot on.
    // Depths 3, 1, 2 have the pivot 1 and become 1, 3, 2 with j at 0 and i at 1, so the loop goes
    // on with 3, 2.
    if (j - first < last - i) {
      quickSortMetafiles(records, first, j);
      first = i;
    } else {
      quickSortMetafiles(records, i, last);
      last = j;
    }
  }
}
