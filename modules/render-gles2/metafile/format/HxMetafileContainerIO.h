/*
 * Separates the cursor, which knows a position in a container, from the stream objects that
 * forward to it. A caller sets a container on a reader or writer, then hands that cursor to a
 * stream with setContainerIO(); calls on the stream reach the cursor through virtual methods.
 * Neither layer deletes what it points to, so the container has to outlive the cursor's use and
 * the cursor the stream's.
 */
#pragma once
// Cursors over metafile containers and the forwarding streams that hold them.

#include <cstdint>

class HxBaseMetafileContainer;

class HxBaseMetafileContainerIOBase {
 public:
  virtual ~HxBaseMetafileContainerIOBase() = default;
  virtual void setContainer(HxBaseMetafileContainer* container) = 0;
  virtual HxBaseMetafileContainer* container() const { return m_container; }
  // Makes a new container of the kind this cursor works with, without attaching it; the caller
  // owns it.
  virtual HxBaseMetafileContainer* createContainer() const = 0;
  virtual uint32_t size() const = 0;
  virtual uint32_t position() const { return m_position; }
  // Relative, clamped move: forward to at most size(), backward to at least 0.
  virtual void seek(uint32_t count, bool forward);

 protected:
  HxBaseMetafileContainer* m_container = nullptr;
  uint32_t m_position = 0;
};

class HxBaseMetafileContainerWriter : public HxBaseMetafileContainerIOBase {
 public:
  // A flat writer answers the cursor position after the call: the end of the reserved bytes with
  // advance, their start without.
  virtual uint32_t reserve(uint32_t count, bool advance, bool bufferFlag) = 0;
  virtual void write(const void* data, uint32_t count, bool bufferFlag) = 0;
  virtual void completeWriting() = 0;
};

class HxBaseMetafileContainerReader : public HxBaseMetafileContainerIOBase {
 public:
  // Points at the byte under the cursor without moving it; null when no container is set.
  virtual const uint8_t* memoryPtr() const = 0;
  virtual void read(void* target, uint32_t count) = 0;
  virtual bool isEof() const = 0;
};

class HxFlatMetafileContainerWriter : public HxBaseMetafileContainerWriter {
 public:
  HxFlatMetafileContainerWriter(uint32_t firstReserve = 256, uint32_t reserveStep = 64);
  void setContainer(HxBaseMetafileContainer* container) override;
  HxBaseMetafileContainer* createContainer() const override;
  uint32_t size() const override { return m_writtenSize; }
  uint32_t reserve(uint32_t count, bool advance, bool bufferFlag) override;
  void write(const void* data, uint32_t count, bool bufferFlag) override;
  void completeWriting() override;

 private:
  uint32_t targetSize(uint32_t need) const;

  // The end of the stream as written, which may lie below the container's size until
  // completeWriting() trims it.
  uint32_t m_writtenSize = 0;
  uint32_t m_firstReserve;
  // Kept above 0 by the constructor, since targetSize() divides by it.
  uint32_t m_reserveStep;
};

class HxFlatMetafileContainerReader : public HxBaseMetafileContainerReader {
 public:
  void setContainer(HxBaseMetafileContainer* container) override;
  HxBaseMetafileContainer* createContainer() const override;
  uint32_t size() const override;
  const uint8_t* memoryPtr() const override;
  // Refuses (HxError) a read that would pass the container's size.
  void read(void* target, uint32_t count) override;
  // Also true without a container, whose size counts as 0.
  bool isEof() const override;
};

// Differs from its base in the container type it creates; writing is inherited unchanged.
class HxSrVisFlatMetafileContainerWriter : public HxFlatMetafileContainerWriter {
 public:
  using HxFlatMetafileContainerWriter::HxFlatMetafileContainerWriter;
  HxBaseMetafileContainer* createContainer() const override;
};

class HxSrVisFlatMetafileContainerReader : public HxFlatMetafileContainerReader {
 public:
  HxBaseMetafileContainer* createContainer() const override;
};

// A stream forwarding to a cursor it does not own.
class HxBaseMetafileIOStream {
 public:
  void setContainerIO(HxBaseMetafileContainerIOBase* io) { m_io = io; }
  HxBaseMetafileContainerIOBase* containerIO() const { return m_io; }
  // The forwarding calls use m_io unchecked, so setContainerIO() has to come first.
  uint32_t size() const { return m_io->size(); }
  uint32_t position() const { return m_io->position(); }
  void seek(uint32_t count, bool forward) { m_io->seek(count, forward); }

 protected:
  HxBaseMetafileContainerIOBase* m_io = nullptr;
};

class HxBaseMetafileOutputStream : public HxBaseMetafileIOStream {
 public:
  uint32_t reserve(uint32_t count, bool advance, bool bufferFlag) {
    return writer()->reserve(count, advance, bufferFlag);
  }
  void write(const void* data, uint32_t count, bool bufferFlag) {
    writer()->write(data, count, bufferFlag);
  }
  void completeWriting() { writer()->completeWriting(); }

 private:
  HxBaseMetafileContainerWriter* writer() const {
    // The cast is unchecked: the cursor given to an output stream has to be a writer, though
    // setContainerIO() accepts readers too.
    return static_cast<HxBaseMetafileContainerWriter*>(m_io);
  }
};
