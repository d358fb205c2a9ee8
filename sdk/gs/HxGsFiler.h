#pragma once
// In-memory graphics filer. Every value is stored with a type tag, so a load that
// reads a different sequence of values than the save wrote fails loudly (HxError)
// instead of reinterpreting bytes; reading past the end fails the same way.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kit/HxAnsiString.h"
#include "kit/HxRxObject.h"
#include "kit/HxString.h"

class HxGsFiler {
 public:
  enum class Tag : uint8_t {
    kBool = 1,
    kInt8,
    kUInt8,
    kInt16,
    kUInt16,
    kInt32,
    kUInt32,
    kInt64,
    kUInt64,
    kInt32A,
    kInt32B,
    kFloat,
    kDouble,
    kPoint2d,
    kPoint3d,
    kVector3d,
    kMatrix3d,
    kExtents3d,
    kAnsiString,
    kString,
    kBytes,
    kByteArray,
    kUInt16Array,
    kUInt64Array,
    kFloatArray
  };

  HxGsFiler() = default;
  HxGsFiler(const HxGsFiler&) = delete;
  HxGsFiler& operator=(const HxGsFiler&) = delete;

  void wrBool(bool v);
  void wrInt8(int8_t v);
  void wrUInt8(uint8_t v);
  void wrInt16(int16_t v);
  void wrUInt16(uint16_t v);
  void wrInt32(int32_t v);
  void wrUInt32(uint32_t v);
  void wrInt64(int64_t v);
  void wrUInt64(uint64_t v);
  void wrInt32A(int32_t v);
  void wrInt32B(int32_t v);
  void wrFloat(float v);
  void wrDouble(double v);
  void wrPoint2d(const double* xy);
  void wrPoint3d(const double* xyz);
  void wrVector3d(const double* xyz);
  void wrMatrix3d(const double* m16);
  void wrExtents3d(const double* minMax6);
  void wrAnsiString(const HxAnsiString& s);
  void wrString(const HxString& s);
  void wrBytes(const void* data, uint32_t length);
  void wrByteArray(uint32_t count, const uint8_t* data);
  void wrUInt16Array(uint32_t count, const uint16_t* data);
  void wrUInt64Array(uint32_t count, const uint64_t* data);
  void wrFloatArray(uint32_t count, const float* data);

  bool rdBool();
  int8_t rdInt8();
  uint8_t rdUInt8();
  int16_t rdInt16();
  uint16_t rdUInt16();
  int32_t rdInt32();
  uint32_t rdUInt32();
  int64_t rdInt64();
  uint64_t rdUInt64();
  int32_t rdInt32A();
  int32_t rdInt32B();
  float rdFloat();
  double rdDouble();
  void rdPoint2d(double* xy);
  void rdPoint3d(double* xyz);
  void rdVector3d(double* xyz);
  void rdMatrix3d(double* m16);
  void rdExtents3d(double* minMax6);
  HxAnsiString rdAnsiString();
  HxString rdString();
  // Reads a byte block of exactly the length the caller expects.
  void rdBytes(void* data, uint32_t length);
  std::vector<uint8_t> rdByteArray();
  std::vector<uint16_t> rdUInt16Array();
  std::vector<uint64_t> rdUInt64Array();
  std::vector<float> rdFloatArray();

  // The encoded values; a filer can be loaded from the bytes another one saved.
  const std::vector<uint8_t>& buffer() const { return m_buffer; }
  void setBuffer(std::vector<uint8_t> bytes);
  void rewind() { m_position = 0; }
  bool atEnd() const { return m_position >= m_buffer.size(); }

  // Objects attached under a key; the filer holds a reference to each until it is
  // replaced or the filer goes. Attaching null detaches the current object.
  void attachObject(const HxString& key, HxRxObject* object);
  // The object attached under the key, borrowed; null when there is none.
  HxRxObject* attachedObject(const HxString& key) const;

 private:
  void put(Tag tag, const void* data, size_t bytes);
  void putArray(Tag tag, uint32_t count, const void* data, size_t elementBytes);
  void take(Tag tag, void* data, size_t bytes);
  uint32_t takeArrayCount(Tag tag, size_t elementBytes);
  void takeRaw(void* data, size_t bytes);
  template <class T>
  T takeValue(Tag tag);
  template <class T>
  std::vector<T> takeArray(Tag tag);

  std::vector<uint8_t> m_buffer;
  size_t m_position = 0;
  std::map<std::wstring, HxRxObjectPtr> m_attached;
};
