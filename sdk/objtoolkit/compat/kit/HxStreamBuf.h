#pragma once

// Byte stream interface used until the kit provides its own kit/HxStreamBuf.h; the
// build adds this folder to the include path only while the kit lacks the header.
#include "kit/HxRxObject.h"
#include "kit/HxSmartPtr.h"
#include "kit/HxString.h"

#include <cstdint>

typedef std::uint64_t HxUInt64;
typedef std::int64_t HxInt64;

namespace HxDb
{
enum FilerSeekType
{
  kSeekFromStart = 0,
  kSeekFromCurrent = 1,
  kSeekFromEnd = 2
};
}

class HxStreamBuf : public HxRxObject
{
public:
  virtual HxString fileName() { return HxString(); }
  virtual bool isEof() = 0;
  virtual HxUInt64 tell() = 0;
  virtual HxUInt64 length() = 0;
  virtual HxUInt64 seek(HxInt64 offset, HxDb::FilerSeekType from) = 0;
  virtual std::uint8_t getByte() = 0;
  virtual void getBytes(void* buffer, std::uint32_t count) = 0;
  virtual void putByte(std::uint8_t value) = 0;
  virtual void putBytes(const void* buffer, std::uint32_t count) = 0;
  virtual void rewind() { seek(0, HxDb::kSeekFromStart); }
};

typedef HxSmartPtr<HxStreamBuf> HxStreamBufPtr;
