#pragma once
// Byte-stream containers of display metafiles. A container is one growable buffer
// holding the record stream; readers and writers go through cursor objects.

#include <atomic>
#include <cstdint>

class HxBaseMetafileContainerReader;
class HxBaseMetafileContainerWriter;

class HxBaseMetafileContainer
{
public:
  // A byte range [start, end) left out when a container is copied; lists ascend.
  struct Gap
  {
    uint32_t start;
    uint32_t end;
    const Gap* next;
  };

  // What a player keeps for one container alone (the quads its thick lines were widened
  // into): owned by the container, so it goes when the container goes and a container made
  // later at the same address never finds it.
  class PlayerCache
  {
  public:
    virtual ~PlayerCache() = default;
  };

  HxBaseMetafileContainer() = default;
  HxBaseMetafileContainer(const HxBaseMetafileContainer&) = delete;
  HxBaseMetafileContainer& operator=(const HxBaseMetafileContainer&) = delete;
  virtual ~HxBaseMetafileContainer() { delete m_playerCache.load(std::memory_order_acquire); }

  // Any thread may look; only the thread that plays the container sets it.
  PlayerCache* playerCache() const { return m_playerCache.load(std::memory_order_acquire); }
  // Takes `cache`, dropping the one kept (null: drops it only).
  void setPlayerCache(PlayerCache* cache) const { delete m_playerCache.exchange(cache, std::memory_order_acq_rel); }

  virtual uint32_t size() const = 0;
  virtual uint8_t* memoryPtr(uint32_t position) = 0;
  virtual const uint8_t* memoryPtr(uint32_t position) const = 0;
  virtual void inflateBuffer(uint32_t length, bool flag) = 0;
  virtual void writeTo(uint32_t position, const void* source, uint32_t length) = 0;
  virtual void readFrom(uint32_t position, void* target, uint32_t length) const = 0;
  virtual void optimizeMemory(uint32_t size) = 0;
  virtual HxBaseMetafileContainerReader* createReader() const = 0;
  virtual HxBaseMetafileContainerWriter* createWriter() const = 0;
  virtual HxBaseMetafileContainer* createMe() const = 0;
  virtual HxBaseMetafileContainer* clone(const Gap* gaps) const = 0;

private:
  mutable std::atomic<PlayerCache*> m_playerCache{nullptr};
};

class HxFlatMetafileContainer : public HxBaseMetafileContainer
{
public:
  HxFlatMetafileContainer() = default;
  ~HxFlatMetafileContainer() override;
  HxFlatMetafileContainer(const HxFlatMetafileContainer&) = delete;
  HxFlatMetafileContainer& operator=(const HxFlatMetafileContainer&) = delete;

  uint32_t size() const override { return m_size; }
  uint8_t* memoryPtr(uint32_t position) override;
  const uint8_t* memoryPtr(uint32_t position) const override;
  void inflateBuffer(uint32_t length, bool flag) override;
  void writeTo(uint32_t position, const void* source, uint32_t length) override;
  void readFrom(uint32_t position, void* target, uint32_t length) const override;
  void optimizeMemory(uint32_t size) override;
  HxBaseMetafileContainerReader* createReader() const override;
  HxBaseMetafileContainerWriter* createWriter() const override;
  HxBaseMetafileContainer* createMe() const override;
  HxBaseMetafileContainer* clone(const Gap* gaps) const override;

  // Frees the record bytes; the container becomes an empty stream.
  void freeBuffer();

protected:
  // Copies the stream with the gaps cut out into a container made by createMe().
  void copyStreamInto(HxFlatMetafileContainer& result, const Gap* gaps) const;
  void resizeBuffer(uint32_t size);
  // Reads records from the caller's bytes, which are never freed here: the borrower gives
  // them back (detachBuffer) before it ends or writes.
  void borrowBuffer(uint8_t* data, uint32_t size)
  {
    freeBuffer();
    m_data = data;
    m_size = size;
  }
  void detachBuffer()
  {
    m_data = nullptr;
    m_size = 0;
  }

private:
  uint8_t* m_data = nullptr;
  uint32_t m_size = 0;
};
