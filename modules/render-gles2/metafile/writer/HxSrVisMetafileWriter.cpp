// Writer lifecycle, settings and pack-entry handling.

#include "writer/HxSrVisMetafileWriter.h"

#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"

using namespace HxSrVisWrTouchFlags;
namespace Pack = HxSrVisWrPackFlagsSetter;

// Runs a write from start to finish and hands out the pack entries that gather its geometry.
// beginWriting binds a container to m_cursor and sets kNoContainer to match; completeWriting
// flushes the entries into it, and both completeWriting and abandonWriting unbind it. In between,
// getPackEntry finds or creates an entry and raises its useCount, which releasePackEntry lowers
// again. The inherit and move methods change an entry's base and its place in the chain.
HxSrVisMetafileWriter::HxSrVisMetafileWriter() : m_cursor(std::make_unique<HxSrVisFlatMetafileContainerWriter>())
{
  setContainerIO(m_cursor.get());
  setupTraitsDefaulting();
}

HxSrVisMetafileWriter::~HxSrVisMetafileWriter() = default;

void HxSrVisMetafileWriter::setupTraitsDefaulting()
{
  m_defaults = HxSrVisWrTraitsState::initialDefaults();
}

void HxSrVisMetafileWriter::resetTraits()
{
  // The defaults are left alone: they are settings that outlast a single write.
  m_applied.reset();
  m_requested.reset();
  m_modified = kNone;
}

void HxSrVisMetafileWriter::beginWriting(HxSrVisFlatMetafileContainer* container, bool append)
{
  m_cursor->setContainer(container);
  m_container = container;
  resetTraits();
  if (append) {
    m_entries.releaseInactiveEntries(m_memory);
  } else {
    m_entries.releaseActiveEntries(&m_memory);
  }
  m_packager.reset();
  m_contentFlags = 0;
  // Forgetting the last record keeps the first trait of this write from being merged into a record
  // of the previous one.
  m_lastRecordType = m_lastRecordVariant = 0;
  m_lastRecordMergeable = false;
  if (container)
    m_flags &= ~kNoContainer;
  else
    m_flags |= kNoContainer;
}

void HxSrVisMetafileWriter::completeWriting(bool keepTraits)
{
  // Both flushes need the container still bound, and the trait drops below compare against the
  // stream state they leave behind.
  flush(nullptr);
  flushArrays(0);
  m_packager.lastPackFlags = 0;
  if (!keepTraits && !(m_flags & (kKeepTraits | kNoContainer))) {
    const uint32_t stream = m_packager.streamState.setFlags;
    const uint32_t defaults = m_defaults.setFlags;
    // A value trait (low 16 bits) is dropped only if the stream set it and a default exists; a
    // switch (high 16 bits) if either side holds it. Stream 0x00010003 with defaults 0x00020001
    // gives 0x00030001.
    const uint32_t held = (stream & defaults & 0xFFFFu) | ((stream | defaults) & 0xFFFF0000u);
    dropTraits(m_packager.streamState, held, {nullptr, 2});
  }
  if (!(m_flags & kNoContainer))
    m_cursor->completeWriting();
  // Records without any geometry, text or nested metafile make no metafile.
  if (m_container && m_contentFlags && !(m_contentFlags & (kContentGeometry | kContentAnalysed))) {
    // Content 0x09, traits and arrays only, gets here and loses both arrays and buffer. A write
    // that noted no content at all skips the block and leaves the container as it is.
    if (m_contentFlags & kContentArrays)
      m_container->clearSrVisFlatContainer();
    m_container->freeBuffer();
  }
  m_cursor->setContainer(nullptr);
  m_container = nullptr;
  clearDelayMappingCache();
}

// kNoContainer keeps its value here; writing() still turns false because m_container is null.
void HxSrVisMetafileWriter::abandonWriting()
{
  m_entries.releaseActiveEntries(&m_memory);
  m_packager.reset();
  resetTraits();
  m_contentFlags = 0;
  m_cursor->setContainer(nullptr);
  m_container = nullptr;
  clearDelayMappingCache();
}

void HxSrVisMetafileWriter::clearArrays()
{
  m_entries.releaseActiveEntries(nullptr);
  m_entries.deleteFreeEntries();
  clearDelayMappingCache();
  for (HxSrVisWrCachedPackEntry& slot : m_cached)
    slot.detach();
}

// The lock flags of this writer, not of the destination, decide which groups are passed on, and
// the locks themselves are not copied.
void HxSrVisMetafileWriter::copySettings(HxSrVisMetafileWriter& to, bool settings, bool defaults) const
{
  if (settings) {
    if (!(m_flags & kLockMemorySettings)) {
      to.m_memory = m_memory;
      to.m_arrayGrowth.setGrowth(m_memory.growLength);
    }
    if (!(m_flags & kLockVertexLimits))
      to.setVertexLimits(m_indexedLimit, m_plainLimit);
    const uint16_t arrayFlags = kFloatArrays | kShortIndexes | kDoublePrecision | kAllowIntIndexes | kByteColors;
    if (!(m_flags & kLockArrayFlags))
      to.m_flags = uint16_t((to.m_flags & ~arrayFlags) | (m_flags & arrayFlags));
    if (!(m_flags & kLockTraitFlags)) {
      const uint16_t traitFlags = kKeepSnapshots | kKeepTraits;
      to.m_flags = uint16_t((to.m_flags & ~(traitFlags | kKeepAllSnapshots)) | (m_flags & traitFlags));
      // kKeepAllSnapshots travels only together with kKeepSnapshots: 0x180 arrives as 0x180, while
      // 0x100 alone arrives as neither.
      if ((m_flags & kKeepSnapshots) && (m_flags & kKeepAllSnapshots))
        to.m_flags |= kKeepAllSnapshots;
    }
  }
  if (defaults)
    to.m_defaults = m_defaults;
}

uint64_t HxSrVisMetafileWriter::cacheSize(bool countActive, bool countFree) const
{
  uint64_t bytes = sizeof(*this);
  m_entries.forEachEntry([&](Entry& e) {
    if (e.registered ? countActive : countFree)
      bytes += e.cacheSize();
  });
  // Snapshots in use are the branches' elements; their spare capacity is the free nodes.
  using Snapshot = HxSrVisWrPackager::Snapshot;
  // A branch of size 3 and capacity 8 counts 3 snapshots as active and 5 as free.
  for (const std::vector<Snapshot>* branch : {&m_packager.storedBranch, &m_packager.currentBranch}) {
    if (countActive)
      bytes += branch->size() * sizeof(Snapshot);
    if (countFree)
      bytes += (branch->capacity() - branch->size()) * sizeof(Snapshot);
  }
  return bytes;
}

HxSrVisMetafileWriter::Entry* HxSrVisMetafileWriter::getPackEntry(uint32_t packFlags, Entry* base,
                                                                  HxSrVisWrPackEntryAccessType access)
{
  const uint32_t family = Pack::family(packFlags);
  const bool strip = packFlags & Pack::kStrip, loop = packFlags & Pack::kLoopOrFan;
  // Null answers an impossible request: family outside 1 to 3, strip or loop in family 3, or strip
  // and loop together.
  if (family == 0 || family > 3 || (family == 3 && (strip || loop)) || (strip && loop))
    return nullptr;
  packFlags &= Pack::kMask;

  bool lookUp = access == kWrFindEntry;
  // Under find-or-create, an indexed strip or loop gets a new entry each time; an unindexed one is
  // looked up unless kNoStripReuse is set.
  if (access == kWrFindOrCreateEntry)
    lookUp = !((strip || loop) && ((packFlags & Pack::kIndexed) || (m_flags & kNoStripReuse)));
  Entry* entry = nullptr;
  if (lookUp) {
    Entry* cached = m_cached[family].get();
    entry = (cached && cached->packFlags == packFlags && cached->baseEntry == base)
                ? cached
                : m_entries.findCompatible(packFlags, base, Pack::kMask);
  }
  if (!entry && access != kWrFindEntry) {
    // One bit per array kind: 0xFFD is every kind but bit 1, which follows kShortIndexes, so both
    // flags together give 0xFFF.
    uint32_t topology = ((m_flags & kFloatArrays) ? 0xFFDu : 0u) | ((m_flags & kShortIndexes) ? 2u : 0u);
    if (m_flags & kByteColors)
      topology &= ~(1u << kWrColors); // held as the bytes they are stored as
    entry = m_entries.getFreeEntry(packFlags, topology, m_memory);
    entry->interestFlags = g_traitsInterest[family];
    // With colours per vertex the colour trait is of no interest. The bit must go before
    // countInterest, so that the counts match the entry's flags.
    if (packFlags & Pack::arrayBit(kWrColors))
      entry->interestFlags &= ~(1u << kColor);
    m_entries.countInterest(entry->interestFlags, +1);
  }
  if (entry)
    ++entry->useCount;
  m_cached[family].attach(entry);
  return entry;
}

void HxSrVisMetafileWriter::releasePackEntry(Entry* entry)
{
  if (!entry)
    hxSrVisFail(kSrVisNullArgument);
  // The count stops at zero, and reaching zero frees nothing here.
  if (entry->useCount)
    --entry->useCount;
}

bool HxSrVisMetafileWriter::isPackEntryInherited(Entry* entry, Entry* other) const
{
  if (!entry)
    hxSrVisFail(kSrVisNullArgument);
  // Without another entry to compare, the answer is whether this one has no base. Otherwise only
  // the direct base counts, not the chain behind it.
  if (!other || other == entry)
    return entry->baseEntry == nullptr;
  return entry->baseEntry == other;
}

void HxSrVisMetafileWriter::inheritPackEntry(Entry* entry, Entry* base)
{
  if (!entry)
    hxSrVisFail(kSrVisNullArgument);
  // Rebasing onto an inherited entry reaches the first entry of the chain of bases; a
  // chain that leads back to the entry would make it its own base.
  for (size_t steps = 0; base && base->baseEntry; ++steps) {
    // A chain without a loop cannot have more steps than there are entries, so a longer walk
    // proves a cycle.
    if (steps > m_entries.numEntries())
      hxSrVisFail(kSrVisInvalidInput);
    base = base->baseEntry;
  }
  // A null base, or a chain ending at the entry, rebases the entry onto itself; rebase is never
  // given null.
  entry->rebase(base && base != entry ? base : entry);
}

bool HxSrVisMetafileWriter::isPackEntryAfter(Entry* entry, Entry* other) const
{
  if (!other)
    hxSrVisFail(kSrVisNullArgument);
  // The walk runs backwards from other, so finding entry means that other comes later in the
  // chain.
  for (Entry* e = other->chainPrev; e; e = e->chainPrev)
    if (e == entry)
      return true;
  return other->chainPrev == nullptr || entry == nullptr;
}

void HxSrVisMetafileWriter::movePackEntryAfter(Entry* after, Entry* moved)
{
  if (!moved)
    hxSrVisFail(kSrVisNullArgument);
  m_entries.moveAfter(after, *moved);
}

void HxSrVisMetafileWriter::fixAddressation(Entry* entry)
{
  if (!entry || (m_flags & kNoContainer))
    return;
  // With 12 vertices and 30 indexes gathered, the bases become 12 and 30, the point where the next
  // data will start.
  entry->vertexBase = entry->vertexCount();
  entry->indexBase = entry->indexCount();
}
