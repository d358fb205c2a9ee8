#include "kit/HxStreamBuf.h"

#include <algorithm>
#include <vector>

#include "kit/HxError.h"
#include "kit/HxRxClass.h"

HX_DEFINE_RTTI_MEMBERS(HxStreamBuf, HxRxObject)

HxString HxStreamBuf::fileName()
{
  return HxString();
}

uint8_t HxStreamBuf::getByte()
{
  uint8_t value = 0;
  getBytes(&value, 1);
  return value;
}

void HxStreamBuf::putByte(uint8_t value)
{
  putBytes(&value, 1);
}

void HxStreamBuf::copyDataTo(HxStreamBuf* pDestination, uint64_t sourceStart, uint64_t sourceEnd)
{
  if (!pDestination)
    throw HxError(kNullObjectPointer);
  uint64_t end = sourceEnd ? std::min(sourceEnd, length()) : length();
  if (sourceStart > end)
    throw HxError(kInvalidInput);
  seek(int64_t(sourceStart), HxDb::kSeekFromStart);
  std::vector<uint8_t> chunk(64 * 1024);
  for (uint64_t left = end - sourceStart; left > 0;) {
    uint32_t count = uint32_t(std::min<uint64_t>(left, chunk.size()));
    getBytes(chunk.data(), count);
    pDestination->putBytes(chunk.data(), count);
    left -= count;
  }
}

void HxStreamBuf::rewind()
{
  seek(0, HxDb::kSeekFromStart);
}

void HxStreamBuf::truncate()
{
  throw HxError(kNotImplementedYet, L"This stream cannot be truncated");
}
