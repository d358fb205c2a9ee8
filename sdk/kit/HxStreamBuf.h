#pragma once

#include <cstdint>

#include "kit/HxKitExport.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"
#include "kit/HxTypes.h"

namespace HxDb {
// Where a seek counts from.
enum FilerSeekType { kSeekFromStart = 0, kSeekFromCurrent = 1, kSeekFromEnd = 2 };
} // namespace HxDb
using HxSeekType = HxDb::FilerSeekType;

// A byte stream with a position: files, memory. Reading past the end throws HxError
// kEndOfFile; a stream opened for reading only refuses writes with kFileAccessError.
class HXKIT_EXPORT HxStreamBuf : public HxRxObject {
public:
  static HxRxClass* desc();
  HxRxClass* isA() const override;
  HxRxObject* queryX(const HxRxClass* pClass) const override;

  // The file behind the stream, or empty.
  virtual HxString fileName();
  virtual bool isEof() = 0;
  virtual uint64_t tell() = 0;
  virtual uint64_t length() = 0;
  // Answers the new position; a position before the start throws kInvalidInput.
  virtual uint64_t seek(int64_t offset, HxSeekType seekType) = 0;
  virtual uint8_t getByte();
  virtual void getBytes(void* buffer, uint32_t count) = 0;
  virtual void putByte(uint8_t value);
  virtual void putBytes(const void* buffer, uint32_t count) = 0;
  // Copies the bytes from sourceStart up to sourceEnd (0: the end) to the
  // destination's position; this stream's position is left after the copied bytes.
  virtual void copyDataTo(HxStreamBuf* pDestination, uint64_t sourceStart = 0, uint64_t sourceEnd = 0);
  virtual void rewind();
  // Cuts the stream at its position; streams that cannot throw kNotImplementedYet.
  virtual void truncate();

  static HxRxClass* g_pDesc;
};
using HxStreamBufPtr = HxSmartPtr<HxStreamBuf>;
