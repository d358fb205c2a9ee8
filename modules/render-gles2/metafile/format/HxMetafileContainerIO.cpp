/*
 * Moves a position through a container's bytes for writing and reading. A writer grows the
 * container in steps ahead of need and remembers how much of it is really stream, so
 * completeWriting() has to follow the last write to trim the slack. A reader takes the container's
 * size as the end of the stream and would run into that slack otherwise.
 */
#include "format/HxMetafileContainerIO.h"

#include "format/HxFlatMetafileContainer.h"
#include "format/HxSrVisFlatMetafileContainer.h"
#include "format/SrVisError.h"

void HxBaseMetafileContainerIOBase::seek(uint32_t count, bool forward) {
  if (count == 0) return;
  if (forward) {
    const uint32_t limit = size();
    // Clamped to the end: at position 90 of 100, moving forward 20 lands on 100.
    m_position = (uint64_t(m_position) + count > limit) ? limit : m_position + count;
  } else {
    m_position = count > m_position ? 0 : m_position - count;
  }
}

HxFlatMetafileContainerWriter::HxFlatMetafileContainerWriter(uint32_t firstReserve,
                                                             uint32_t reserveStep)
    : m_firstReserve(firstReserve), m_reserveStep(reserveStep ? reserveStep : 1) {}

void HxFlatMetafileContainerWriter::setContainer(HxBaseMetafileContainer* container) {
  m_container = container;
  m_writtenSize = container ? container->size() : 0;
  // Writing starts at 0 and so overwrites a stream already there; to append, seek forward by
  // size() first.
  m_position = 0;
}

HxBaseMetafileContainer* HxFlatMetafileContainerWriter::createContainer() const {
  return new HxFlatMetafileContainer();
}

// Rounds up to the next reserve step: with 256 and 64, a need of 257 gives 320, and 320 gives 384.
// Where the step would pass 32 bits, the bare need is answered.
uint32_t HxFlatMetafileContainerWriter::targetSize(uint32_t need) const {
  if (need <= m_firstReserve) return m_firstReserve;
  const uint64_t target =
      m_firstReserve + uint64_t(m_reserveStep) * ((need - m_firstReserve) / m_reserveStep + 1);
  return target > 0xFFFFFFFFu ? need : uint32_t(target);
}

// Makes room for count bytes at the cursor and answers the position after the optional advance.
// Rewriting bytes inside the stream leaves m_writtenSize as it is. A container must be set.
uint32_t HxFlatMetafileContainerWriter::reserve(uint32_t count, bool advance, bool bufferFlag) {
  if (uint64_t(m_position) + count > 0xFFFFFFFFu) hxSrVisFail(kSrVisOutOfMemory);
  const uint32_t need = m_position + count;
  if (need > m_writtenSize) {
    const uint32_t current = m_container->size();
    if (current < need) m_container->inflateBuffer(targetSize(need) - current, bufferFlag);
    m_writtenSize = need;
  }
  if (advance) m_position = need;
  return m_position;
}

void HxFlatMetafileContainerWriter::write(const void* data, uint32_t count, bool bufferFlag) {
  if (count == 0) return;
  // Reserved without advancing, because writeTo() still needs the old position.
  reserve(count, false, bufferFlag);
  m_container->writeTo(m_position, data, count);
  m_position += count;
}

void HxFlatMetafileContainerWriter::completeWriting() {
  if (m_container) m_container->optimizeMemory(m_writtenSize);
}

void HxFlatMetafileContainerReader::setContainer(HxBaseMetafileContainer* container) {
  m_container = container;
  m_position = 0;
}

HxBaseMetafileContainer* HxFlatMetafileContainerReader::createContainer() const {
  return new HxFlatMetafileContainer();
}

uint32_t HxFlatMetafileContainerReader::size() const {
  return m_container ? m_container->size() : 0;
}

const uint8_t* HxFlatMetafileContainerReader::memoryPtr() const {
  return m_container ? m_container->memoryPtr(m_position) : nullptr;
}

void HxFlatMetafileContainerReader::read(void* target, uint32_t count) {
  if (count == 0) return;
  // Checked before copying, so a refused read leaves the cursor where it was.
  if (!m_container || uint64_t(m_position) + count > m_container->size()) hxSrVisFailIndex();
  m_container->readFrom(m_position, target, count);
  m_position += count;
}

bool HxFlatMetafileContainerReader::isEof() const { return m_position >= size(); }

HxBaseMetafileContainer* HxSrVisFlatMetafileContainerWriter::createContainer() const {
  return new HxSrVisFlatMetafileContainer();
}

HxBaseMetafileContainer* HxSrVisFlatMetafileContainerReader::createContainer() const {
  return new HxSrVisFlatMetafileContainer();
}
