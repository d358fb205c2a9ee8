/*
 * Runs a metafile through a borrowed writer that has no container to write to, so that its trait
 * states can be read afterwards. The writer's statistics pointer, vertex limits and flags are
 * saved first and put back on success and on failure. On success the caller receives the writer;
 * on an exception it returns to the pool.
 */
#include "selector/HxSrVisMetafileTraitsGrabber.h"

#include "writer/HxSrVisMetafileWriter.h"
#include "writer/HxSrVisMetafileWritersPool.h"

using Writer = HxSrVisMetafileWriter;

HxSrVisMetafileWriter* HxSrVisMetafileTraitsGrabber::grab(const HxBaseMetafileContainer* container) {
  if (!container) return nullptr;
  Writer* writer = m_pool.take();
  resetOperation(kPlain, nullptr, 0);
  m_directDraws = 1;
  const uint16_t flags = writer->flags();
  uint32_t* stats = writer->primitiveStatistics();
  const uint32_t indexedLimit = writer->vertexLimit(true), plainLimit = writer->vertexLimit(false);
  auto restore = [&] {
    writer->setPrimitiveStatistics(stats);
    writer->setVertexLimits(indexedLimit, plainLimit);
    const uint16_t restored = Writer::kFloatArrays | Writer::kShortIndexes | Writer::kDoublePrecision |
                              Writer::kAllowIntIndexes | Writer::kKeepSnapshots | Writer::kKeepTraits;
    // Bits in restored come from the saved flags; the others keep what the replay left, apart from
    // keep-all-snapshots, decided next.
    uint16_t now = uint16_t((writer->flags() & ~(restored | Writer::kKeepAllSnapshots)) | (flags & restored));
    if ((flags & Writer::kKeepSnapshots) && (flags & Writer::kKeepAllSnapshots)) now |= Writer::kKeepAllSnapshots;
    writer->setFlags(now);  // the no-container flag stays until the next writing
  };
  try {
    writer->setVertexLimits((m_settings.flags & 0x8) ? 0xFFFFFFFFu : 0xFFFFu, 0xFFFFFFFFu);
    const uint16_t kept = Writer::kAlignRecords | Writer::kJoinIndexed | Writer::kNoStripReuse | 0xFC00;
    writer->setFlags(uint16_t((flags & kept) | Writer::kFloatArrays | Writer::kKeepSnapshots |
                              Writer::kKeepAllSnapshots | Writer::kKeepTraits));
    writer->setPrimitiveStatistics(statistics);
    writer->beginWriting(nullptr, false);
    playMetafileIntoWriter(*writer, container);
    writer->completeWriting(false);
  } catch (...) {
    // Restoring comes first, so the pool gets the writer back with its own settings.
    restore();
    m_pool.give(writer);
    throw;
  }
  restore();
  return writer;
}
