#pragma once
// A typed array of a metafile container: kind, scalar size, element count and data.
//
// The spare capacity left by growth belongs to the writer only. The GL buffer name
// that the player binds is kept in a field of its own, so growing an array that
// carries a buffer name can never mistake the name for capacity.
//
// Once a GL buffer holds its bytes, an array may let its client copy go (releaseData):
// it keeps its kind, size and count, and reading its data reads the bytes back from the
// buffer through the buffer reader of the calling thread, which keeps them again.
//
// Where the GL maps a buffer for its whole life, an array may instead read its bytes from the
// mapping (useMapping): plain memory that every thread reads, held once. The array keeps its
// own copy again before the mapping goes (a buffer name set to 0, takeDataBack) and before
// its bytes change.

#include <cstdint>

class HxGsFiler;

class HxSrVisArrayWrapper
{
public:
  enum DataSize : uint8_t
  {
    kDs8 = 0,
    kDs16 = 1,
    kDs32 = 2,
    kDs64 = 3,
    kDs128 = 4
  };
  enum Type : uint8_t
  {
    kVertexes = 0,
    kNormals = 1,
    kColors = 2,
    kTexCoords = 3,
    kDepths = 4,
    kIndexes = 5,
    kMarkers = 6,
    kUnset = 15
  };

  // Growth policy for concatenation; g > 0 rounds up, g < 0 grows by a percentage.
  class ReallocLogic
  {
  public:
    explicit ReallocLogic(int32_t growth = -100) : m_growth(growth) {}
    int32_t growth() const { return m_growth; }
    void setGrowth(int32_t growth) { m_growth = growth; }
    // Makes room for n bytes behind the data and returns where they go.
    uint8_t* extendArray(HxSrVisArrayWrapper& array, uint32_t bytes) const;

  private:
    int32_t m_growth;
  };

  static constexpr uint32_t kMaxCount = (1u << 28) - 1;

  // Reads the bytes of GL buffers back, on the thread whose GL context holds them.
  class BufferReader
  {
  public:
    virtual bool readBuffer(uint32_t name, uint32_t offset, uint32_t bytes, void* into) const = 0;

  protected:
    ~BufferReader() = default;
  };
  // Installs this thread's buffer reader (nullptr: none); answers the one it replaces.
  static const BufferReader* setBufferReader(const BufferReader* reader);
  // This thread's buffer reader while it lives.
  class BufferReaderScope
  {
  public:
    explicit BufferReaderScope(const BufferReader* reader) : m_previous(setBufferReader(reader)) {}
    ~BufferReaderScope() { setBufferReader(m_previous); }
    BufferReaderScope(const BufferReaderScope&) = delete;
    BufferReaderScope& operator=(const BufferReaderScope&) = delete;

  private:
    const BufferReader* m_previous;
  };

  HxSrVisArrayWrapper() = default;
  ~HxSrVisArrayWrapper();
  HxSrVisArrayWrapper(const HxSrVisArrayWrapper& other); // deep copy, no spare capacity
  HxSrVisArrayWrapper& operator=(const HxSrVisArrayWrapper& other);
  HxSrVisArrayWrapper(HxSrVisArrayWrapper&& other) noexcept;
  HxSrVisArrayWrapper& operator=(HxSrVisArrayWrapper&& other) noexcept;

  Type type() const { return Type((m_packed >> 32) & 0xF); }
  DataSize dataSize() const { return DataSize(m_packed & 0xF); }
  uint32_t count() const { return uint32_t(m_packed >> 4) & kMaxCount; }
  uint32_t byteSize() const { return count() << dataSize(); }
  uint32_t spareCapacity() const { return uint32_t(m_packed >> 36); }
  // Null for a released array that this thread cannot read back.
  // The pointer is loaded atomically: a mapped array's pointer changes on the GL thread while
  // other threads read the array (both the old and the new bytes stay valid meanwhile).
  const void* data() const { return m_released ? readBack() : __atomic_load_n(&m_data, __ATOMIC_ACQUIRE); }
  void* data() { return m_released ? readBack() : __atomic_load_n(&m_data, __ATOMIC_ACQUIRE); }
  template <class T>
  const T* dataAs() const
  {
    return static_cast<const T*>(data());
  }

  // Lets the client copy go where a GL buffer holds the bytes (no buffer: nothing changes).
  void releaseData();
  bool dataReleased() const { return m_released; }
  // From now on the bytes are read from `mapping`, which holds them in the array's GL buffer at
  // its offset; answers the client copy, for the caller to free (HxChunkHeap::release) once
  // no other thread can be reading it, or null where nothing changes (no buffer, no copy,
  // released or mapped already).
  void* useMapping(void* mapping);
  bool dataMapped() const { return m_mapped; }
  // A mapped array holds its own copy again, while the mapping still lives.
  void takeDataBack();
  // The same where the mapping goes whatever happens: with no memory left for the copy, the
  // array lets the mapping go as dropMappedData does, and answers false.
  bool takeDataBackOrDrop() noexcept;
  // A mapped array whose bytes are about to go anyway lets the mapping go without copying them
  // out: it is left empty, as a cleared array, its buffer name kept for the caller to give back.
  void dropMappedData();
  // Copies bytes [first, first + bytes) into `into`, from the buffer where released, without
  // keeping them; false where they cannot be read.
  bool readBytes(uint32_t first, uint32_t bytes, void* into) const;

  // GL buffer object bound by the player; never read by the writer. The arrays of one
  // container may share a buffer, each from its own byte offset. An index array's buffer
  // may keep one past the largest index it holds (0: not known), so that its draws need not
  // look for it again.
  uint32_t bufferName() const { return m_bufferName; }
  uint32_t bufferOffset() const { return m_bufferOffset; }
  uint32_t bufferIndexEnd() const { return m_bufferIndexEnd; }
  // A released array whose buffer goes is left empty: its bytes went with the buffer. A mapped
  // one copies them out first: the buffer goes after its name. The piece ranges go either way.
  void setBufferName(uint32_t name, uint32_t indexEnd = 0, uint32_t offset = 0)
  {
    if (!name && m_released)
      clearArray();
    if (!name && m_mapped)
      takeDataBack();
    m_bufferName = name;
    m_bufferIndexEnd = indexEnd;
    m_bufferOffset = name ? offset : 0;
    dropPieceRanges();
  }

  // An index list in a GL buffer may keep, for each piece of kIndexPiece indices (whole
  // triangles) from its start, the smallest and largest index the piece holds, so that its
  // draws can tell the GL which vertices each piece reads. Found from the client copy, once;
  // they go with the buffer name and with any change of kind, size or count.
  static constexpr uint32_t kIndexPiece = 1023;
  struct IndexRange
  {
    uint32_t smallest;
    uint32_t largest;
  };
  // Null where none are kept.
  const IndexRange* pieceRanges() const { return m_pieceRanges; }
  // Finds them for a 16- or 32-bit index list of more than one piece whose bytes are at hand;
  // where its buffer's index end is not known yet, the ranges give it.
  void keepPieceRanges();

  void setArray(Type type, const void* data, uint32_t count, DataSize dataSize);
  void setArray_flt(Type type, const double* data, uint32_t count);
  void setArray_flt(Type type, const uint8_t* data, uint32_t count);
  void setArray_dbl(Type type, const uint8_t* data, uint32_t count);
  void setArray_dbl(Type type, const float* data, uint32_t count);
  void setArray_ush(Type type, const uint32_t* data, uint32_t count);
  void setArray_int(Type type, const uint16_t* data, uint32_t count);

  void concatArray(const void* data, uint32_t count, DataSize dataSize, const ReallocLogic& logic);
  void concatArray_flt(const double* data, uint32_t count, const ReallocLogic& logic);
  void concatArray_flt(const uint8_t* data, uint32_t count, const ReallocLogic& logic);
  void concatArray_dbl(const uint8_t* data, uint32_t count, const ReallocLogic& logic);
  void concatArray_dbl(const float* data, uint32_t count, const ReallocLogic& logic);
  void concatArray_ush(const uint32_t* data, uint32_t count, const ReallocLogic& logic);
  void concatArray_int(const uint16_t* data, uint32_t count, const ReallocLogic& logic);

  void clearArray();
  void optimizeArray();

  void save(HxGsFiler& filer) const;
  // Refuses (HxError) data whose kind, scalar size or count does not fit.
  void load(HxGsFiler& filer);

private:
  template <class Dst, class Src, class Conv>
  void assign(Type type, const Src* data, uint32_t count, DataSize dataSize, Conv conv);
  template <class Dst, class Src, class Conv>
  void append(const Src* data, uint32_t count, DataSize dataSize, const ReallocLogic& logic, Conv conv);
  void setPacked(Type type, uint32_t count, DataSize dataSize, uint32_t spare);
  void dropPieceRanges();
  void setSpare(uint32_t spare);
  void freeData();
  // Reads a released array's bytes back and keeps them; null where that fails.
  void* readBack() const;
  // Makes a released array's bytes resident before they change.
  void holdData()
  {
    if (m_released)
      readBack();
    else if (m_mapped)
      takeDataBack();
  }

  mutable uint8_t* m_data = nullptr;
  uint64_t m_packed = uint64_t(kUnset) << 32;
  uint32_t m_bufferName = 0;
  uint32_t m_bufferIndexEnd = 0;
  uint32_t m_bufferOffset = 0;
  mutable bool m_released = false;
  bool m_mapped = false; // m_data points into the buffer's mapping, which the array does not own
  IndexRange* m_pieceRanges = nullptr;
};

// Narrows count doubles to floats, in order.
void hx_dbl2float(float* target, const double* source, uint32_t count);
