#pragma once

#include <vector>

#include "kit/HxKitExport.h"
#include "kit/HxStreamBuf.h"

// A stream held in memory, growing in pages as it is written.
class HXKIT_EXPORT HxMemoryStream : public HxStreamBuf {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // A new empty stream that reserves room in steps of `pageSize` bytes.
  static HxSmartPtr<HxMemoryStream> createNew(uint32_t pageSize = 0x800);

  bool isEof() override;
  uint64_t tell() override;
  uint64_t length() override;
  uint64_t seek(int64_t offset, HxSeekType seekType) override;
  void getBytes(void* buffer, uint32_t count) override;
  void putBytes(const void* buffer, uint32_t count) override;
  void truncate() override;

  // The bytes written so far.
  const std::vector<uint8_t>& data() const { return m_data; }
  uint32_t pageSize() const { return m_pageSize; }

  static HxRxClass* g_pDesc;

protected:
  HxMemoryStream() = default;

private:
  std::vector<uint8_t> m_data;
  uint64_t m_position = 0;
  uint32_t m_pageSize = 0x800;
};
