// Selector operations: join, remove, extract and explode, each on writers lent by the
// pool and configured by the data-pack settings for the length of the operation.

#include "selector/HxSrVisMetafileSelector.h"

#include <exception>
#include <memory>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "playback/HxSrVisTtfFontsCacheClient.h"
#include "selector/HxSrVisMetafileDisplayIdConverter.h"
#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisMetafileWritersPool.h"
#include "writer/HxSrVisWrAbandoned.h"

using Writer = HxSrVisMetafileWriter;
using Filter = HxSrVisMetafileSelectorFilter;

HxSrVisMetafileDisplayIdConverter_direct& HxSrVisMetafileDisplayIdConverter_direct::instance()
{
  // Built on the first call and shared from then on; it has no state, so sharing it between
  // selectors is harmless.
  static HxSrVisMetafileDisplayIdConverter_direct converter;
  return converter;
}

// A writer taken from the pool, configured for the operation and restored and given
// back when the operation ends, also by an exception, which leaves the writer's half-made
// write behind.
class HxSrVisMetafileSelector::WriterLease
{
public:
  WriterLease(HxSrVisMetafileWritersPool& pool, const HxSrVisWrDataPackSettings& settings,
              const HxSrVisRenderAbort* abort)
      : m_pool(pool), m_writer(pool.take()), m_uncaught(std::uncaught_exceptions())
  {
    m_writer->setAbort(abort);
    // The old flags and limits are saved before any change, because the destructor puts them back
    // for the writer's next user.
    m_flags = m_writer->flags();
    m_indexedLimit = m_writer->vertexLimit(true);
    m_plainLimit = m_writer->vertexLimit(false);
    const uint16_t storage = Writer::kFloatArrays | Writer::kShortIndexes | Writer::kDoublePrecision |
                             Writer::kAllowIntIndexes | Writer::kByteColors;
    const uint16_t bytes = (settings.flags & HxSrVisWrDataPackSettings::kByteColors) ? Writer::kByteColors : 0;
    // The four low settings bits move up by two to become writer flags: 0x9 becomes 0x24. Byte
    // colours lie outside that group and are added separately.
    m_writer->setFlags(uint16_t((m_flags & ~storage) | ((settings.flags & 0xF) << 2) | bytes));
    const bool wide = settings.flags & 0x8;
    // Indexed entries may pass 65535 vertices only when settings bit 0x8 is on; plain entries get
    // the full 32-bit range either way.
    m_writer->setVertexLimits(wide ? 0xFFFFFFFFu : 0xFFFFu, 0xFFFFFFFFu);
  }
  ~WriterLease()
  {
    // Comparing counts, rather than testing for any exception, keeps a lease used during another
    // exception's unwinding from abandoning a write that succeeded.
    if (std::uncaught_exceptions() > m_uncaught)
      m_writer->abandonWriting();
    m_writer->setAbort(nullptr);
    m_writer->setFlags(m_flags);
    m_writer->setVertexLimits(m_indexedLimit, m_plainLimit);
    m_pool.give(m_writer);
  }
  WriterLease(const WriterLease&) = delete;
  WriterLease& operator=(const WriterLease&) = delete;
  Writer& operator*() const { return *m_writer; }
  Writer* operator->() const { return m_writer; }

private:
  HxSrVisMetafileWritersPool& m_pool;
  Writer* m_writer;
  const int m_uncaught;
  uint16_t m_flags;
  uint32_t m_indexedLimit, m_plainLimit;
};

HxSrVisMetafileSelector::HxSrVisMetafileSelector(HxSrVisMetafileWritersPool& pool,
                                                 const HxSrVisWrDataPackSettings& settings)
    : converter(&HxSrVisMetafileDisplayIdConverter_direct::instance()), m_pool(pool), m_settings(settings)
{
  m_traits.reset();
  m_fontsCacheClient = (pool.settings() & HxSrVisMetafileWritersPool::kFontsCacheClient) ? 1 : 0;
}

HxSrVisMetafileSelector::~HxSrVisMetafileSelector()
{
  m_arrays.clear();
}

// Clears what the previous operation left behind. The marker list is borrowed, not copied, and a
// null list counts as empty whatever count says.
void HxSrVisMetafileSelector::resetOperation(Mode mode, const uint64_t* markers, uint32_t count)
{
  m_mode = mode;
  m_markers = markers;
  m_markerCount = markers ? count : 0;
  m_outputs = nullptr;
  m_resumeSource = nullptr;
  m_resumeOffset = 0;
  m_switch = m_restGiven = m_done = m_directDraws = 0;
  m_arrays.clear();
  m_traits.reset();
}

void HxSrVisMetafileSelector::join(const HxBaseMetafileContainer* const* sources, uint32_t count,
                                   HxSrVisFlatMetafileContainer* output, JoinMetafileFilter* filter)
{
  if (!output)
    return;
  WriterLease writer(m_pool, m_settings, abort);
  resetOperation(kPlain, nullptr, 0);
  writer->beginWriting(output, false);
  m_filters.all([](Filter& f) { f.beginPropcessing(); });
  for (uint32_t i = 0; i < count; ++i) {
    hxSrVisCheckAbandoned(abort);
    // Each source's geometry carries the source's address as its metafile marker.
    m_traits.metafileMarker = reinterpret_cast<uintptr_t>(sources[i]);
    m_traits.hold(HxSrVisWrTouchFlags::kMetafileMarker, true);
    // The filter may put another container in place of the source, but the marker set above still
    // names the original one.
    const HxBaseMetafileContainer* source = filter ? filter->checkInputStream(sources[i]) : sources[i];
    // Forgets any resume point, so that each source is played from its start.
    m_resumeSource = nullptr;
    playMetafileIntoWriter(*writer, source);
    m_filters.all([](Filter& f) { f.postprocessNextMetafile(); });
  }
  writer->completeWriting(false);
}

// Copies the source in a single pass; processMatafileId answers 1 for the listed markers, which
// marks their sections for removal.
void HxSrVisMetafileSelector::remove(const HxBaseMetafileContainer* source, const uint64_t* markers, uint32_t count,
                                     HxSrVisFlatMetafileContainer* output)
{
  if (!output)
    return;
  WriterLease writer(m_pool, m_settings, abort);
  resetOperation(kRemove, markers, count);
  writer->beginWriting(output, false);
  m_filters.all([](Filter& f) { f.beginPropcessing(); });
  playMetafileIntoWriter(*writer, source);
  writer->completeWriting(false);
}

void HxSrVisMetafileSelector::extract(const HxBaseMetafileContainer* source, uint64_t marker,
                                      HxSrVisFlatMetafileContainer* output)
{
  if (!source || !output)
    return;
  WriterLease writer(m_pool, m_settings, abort);
  resetOperation(kExtract, &marker, 1);
  HxSrVisFlatMetafileContainer* outputs[1] = {output};
  m_outputs = outputs;
  // With the switch on and no rest, processMatafileId answers 0 for the wanted marker and 1 for
  // the others, so one pass is enough.
  m_switch = 1;
  m_filters.all([](Filter& f) { f.beginPropcessing(); });
  writer->beginWriting(output, false);
  playMetafileIntoWriter(*writer, source);
  writer->completeWriting(false);
  // The array is a local of this call, so the pointer to it must not outlive it.
  m_outputs = nullptr;
}

// Splits the source between two writers in alternating passes, switching when processMatafileId
// answers 2. Outputs are filled in stream order, not list order: with markers A and B and a stream
// that has B first, B goes to outputs[0]. An output whose turn does not come is never opened.
void HxSrVisMetafileSelector::extract(const HxBaseMetafileContainer* source, const uint64_t* markers, uint32_t count,
                                      HxSrVisFlatMetafileContainer* const* outputs, HxSrVisFlatMetafileContainer* rest)
{
  if (!outputs)
    return;
  resetOperation(kExtract, markers, count);
  m_outputs = outputs;
  m_restGiven = rest ? 1 : 0;
  m_filters.all([](Filter& f) { f.beginPropcessing(); });
  WriterLease sections(m_pool, m_settings, abort);
  WriterLease remainder(m_pool, m_settings, abort);
  remainder->beginWriting(rest, false); // without a rest the remainder only analyses
  uint32_t next = 0;
  bool open = false;
  do {
    Writer* target = &*remainder;
    if (m_switch) {
      if (open)
        sections->completeWriting(false);
      // The k-th listed section met goes to the k-th output.
      sections->beginWriting(next < count ? outputs[next] : nullptr, false);
      ++next;
      open = true;
      // Cleared for the section pass, so that the next unlisted marker answers 2 and control
      // returns to the remainder. A listed marker sets it again, and another section follows
      // directly.
      m_switch = 0;
      target = &*sections;
    } else {
      m_switch = 1;
    }
    playMetafileIntoWriter(*target, source);
    // Runs after each pass, not once per source, so a filter that counts these calls counts passes
    // here.
    m_filters.all([](Filter& f) { f.postprocessNextMetafile(); });
  } while (!m_done && source);
  // A section is otherwise completed only when the next one opens, so the last one is still open
  // here.
  if (open)
    sections->completeWriting(false);
  remainder->completeWriting(false);
  m_outputs = nullptr;
}

uint32_t HxSrVisMetafileSelector::processMatafileId(uint64_t marker)
{
  // Filters hear of each marker before the decision, also of those about to be removed.
  m_filters.each(Filter::kMetafileId, [&](Filter& f) { f.postprocessMetafileId(marker); });
  bool listed = false;
  for (uint32_t i = 0; i < m_markerCount && !listed; ++i)
    listed = m_markers[i] == marker;
  switch (m_mode) {
  case kRemove: return listed ? 1 : 0;
  case kExtract:
    if (listed) {
      m_switch = 1;
      // Extracting two markers with a rest: in a remainder pass the switch is 1, so an unlisted
      // marker answers 0 and a listed one answers 2. The switch is then still 1, which makes the
      // next pass open a section.
      return m_markerCount == 1 ? 2u * m_restGiven : 2u;
    }
    return m_switch ? 1u - m_restGiven : 2u;
  default: return 0;
  }
}

bool HxSrVisMetafileSelector::explodeMetafile(Writer& writer, uint64_t displayId)
{
  // An id that resolves to null replays nothing, yet the filters are still told that the
  // extraction is complete.
  const HxSrVisMetafileContainer* nested = converter->displayIdToMetafilePtr(displayId);
  if (nested)
    replay(writer, nested, true);
  uint32_t value = 0;
  m_filters.each(Filter::kTransforms, [&](Filter& f) { f.extractionCompleted(&displayId, writer, value); });
  // True only if a filter set the value to kStopPass; it starts at 0 for each call.
  return value == Filter::kStopPass;
}

uint32_t HxSrVisMetafileSelector::fillAlgo()
{
  // The context's algorithm counts only when some filter asks for rewriting through bit 0;
  // otherwise 32 is used, the value the strips filter chooses for no conversion.
  return (m_filters.rewriteOptions() & 1) ? m_filters.context().fillAlgo : 32u;
}
