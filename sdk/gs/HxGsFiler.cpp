/*
 * Stores values one after another in a byte buffer and reads them back in the same order. Writes
 * append at the end while reads advance a separate position, so writing does not disturb a read in
 * progress. A value is a tag byte followed by its raw memory; an array or string has a 32-bit
 * element count between the two. The read methods check the tag and the remaining length, and
 * throw on a mismatch. Attached objects live in a map beside the buffer and are not part of the
 * saved bytes.
 */
#include "gs/HxGsFiler.h"

#include <cstring>

#include "gs/HxGsFilerError.h"

// The payload is copied as it lies in memory, so the buffer has the byte order of the machine that
// wrote it. An int16_t takes three bytes: one for the tag and two for the value.
void HxGsFiler::put(Tag tag, const void* data, size_t bytes) {
  m_buffer.push_back(uint8_t(tag));
  const auto* p = static_cast<const uint8_t*>(data);
  m_buffer.insert(m_buffer.end(), p, p + bytes);
}

// Three 2-byte elements take 1 + 4 + 6 = 11 bytes.
void HxGsFiler::putArray(Tag tag, uint32_t count, const void* data, size_t elementBytes) {
  put(tag, &count, sizeof count);
  const auto* p = static_cast<const uint8_t*>(data);
  // A null pointer with a count above zero writes zeros in place of the elements, so the stored
  // count still matches the bytes that follow and later values can be read.
  if (count && p) m_buffer.insert(m_buffer.end(), p, p + count * elementBytes);
  else m_buffer.resize(m_buffer.size() + count * elementBytes, 0);
}

void HxGsFiler::takeRaw(void* data, size_t bytes) {
  // The position never passes the end of the buffer, so this subtraction cannot wrap; adding bytes
  // to the position instead could.
  if (m_buffer.size() - m_position < bytes) hxGsFilerFail("Unexpected end of filer data");
  // An empty array has no storage: its data pointer may be null, which memcpy must never get.
  if (bytes == 0) return;
  std::memcpy(data, m_buffer.data() + m_position, bytes);
  m_position += bytes;
}

void HxGsFiler::take(Tag tag, void* data, size_t bytes) {
  if (atEnd()) hxGsFilerFail("Unexpected end of filer data");
  // The tag is compared before the position moves, so after a type mismatch the same value can
  // still be read with the right method. If the payload turns out too short, the tag has already
  // been consumed.
  if (m_buffer[m_position] != uint8_t(tag)) hxGsFilerFail("Filer value of another type");
  ++m_position;
  takeRaw(data, bytes);
}

// Leaves the position on the first element; the caller must then take exactly count elements, or
// the next read starts inside this array.
uint32_t HxGsFiler::takeArrayCount(Tag tag, size_t elementBytes) {
  uint32_t count = 0;
  // Dividing avoids the overflow that count times elementBytes could have. With 10 bytes left and
  // 4-byte elements, two fit, so a count of 3 fails.
  take(tag, &count, sizeof count);
  // The count is checked against the data that is really there before anything grows.
  if ((m_buffer.size() - m_position) / elementBytes < count)
    hxGsFilerFail("Unexpected end of filer data");
  return count;
}

// T must be a plain type of the same size as the one written under the tag, because its bytes are
// overwritten directly.
template <class T>
T HxGsFiler::takeValue(Tag tag) {
  T v;
  take(tag, &v, sizeof v);
  return v;
}

template <class T>
std::vector<T> HxGsFiler::takeArray(Tag tag) {
  std::vector<T> v(takeArrayCount(tag, sizeof(T)));
  takeRaw(v.data(), v.size() * sizeof(T));
  return v;
}

// The position returns to the start because an offset into the old bytes means nothing in the new
// ones. Attached objects stay.
void HxGsFiler::setBuffer(std::vector<uint8_t> bytes) {
  m_buffer = std::move(bytes);
  m_position = 0;
}

void HxGsFiler::wrBool(bool v) { uint8_t b = v ? 1 : 0; put(Tag::kBool, &b, 1); }
void HxGsFiler::wrInt8(int8_t v) { put(Tag::kInt8, &v, sizeof v); }
void HxGsFiler::wrUInt8(uint8_t v) { put(Tag::kUInt8, &v, sizeof v); }
void HxGsFiler::wrInt16(int16_t v) { put(Tag::kInt16, &v, sizeof v); }
void HxGsFiler::wrUInt16(uint16_t v) { put(Tag::kUInt16, &v, sizeof v); }
void HxGsFiler::wrInt32(int32_t v) { put(Tag::kInt32, &v, sizeof v); }
void HxGsFiler::wrUInt32(uint32_t v) { put(Tag::kUInt32, &v, sizeof v); }
void HxGsFiler::wrInt64(int64_t v) { put(Tag::kInt64, &v, sizeof v); }
void HxGsFiler::wrUInt64(uint64_t v) { put(Tag::kUInt64, &v, sizeof v); }
// The A and B forms hold the same four bytes as wrInt32 but under their own tags, so each must be
// read by its matching method.
void HxGsFiler::wrInt32A(int32_t v) { put(Tag::kInt32A, &v, sizeof v); }
void HxGsFiler::wrInt32B(int32_t v) { put(Tag::kInt32B, &v, sizeof v); }
void HxGsFiler::wrFloat(float v) { put(Tag::kFloat, &v, sizeof v); }
void HxGsFiler::wrDouble(double v) { put(Tag::kDouble, &v, sizeof v); }
// The fixed sizes count doubles of 8 bytes: 2 for a point in the plane, 3 for a point or vector in
// space, 16 for a matrix and 6 for extents. The caller's array must hold that many.
void HxGsFiler::wrPoint2d(const double* xy) { put(Tag::kPoint2d, xy, 16); }
void HxGsFiler::wrPoint3d(const double* xyz) { put(Tag::kPoint3d, xyz, 24); }
void HxGsFiler::wrVector3d(const double* xyz) { put(Tag::kVector3d, xyz, 24); }
void HxGsFiler::wrMatrix3d(const double* m16) { put(Tag::kMatrix3d, m16, 128); }
void HxGsFiler::wrExtents3d(const double* minMax6) { put(Tag::kExtents3d, minMax6, 48); }
void HxGsFiler::wrAnsiString(const HxAnsiString& s) {
  putArray(Tag::kAnsiString, uint32_t(s.length()), s.c_str(), 1);
}
void HxGsFiler::wrString(const HxString& s) {
  const std::wstring text = s.str();
  // Characters are widened to 32 bits, so the stored element size does not depend on the
  // platform's wchar_t. The values are not re-encoded.
  std::vector<uint32_t> units(text.begin(), text.end());
  putArray(Tag::kString, uint32_t(units.size()), units.data(), 4);
}
// Differs from wrByteArray only in the tag: this block is read into a buffer of known length, the
// other into a vector sized from the stored count.
void HxGsFiler::wrBytes(const void* data, uint32_t length) { putArray(Tag::kBytes, length, data, 1); }
void HxGsFiler::wrByteArray(uint32_t count, const uint8_t* data) {
  putArray(Tag::kByteArray, count, data, 1);
}
void HxGsFiler::wrUInt16Array(uint32_t count, const uint16_t* data) {
  putArray(Tag::kUInt16Array, count, data, 2);
}
void HxGsFiler::wrUInt64Array(uint32_t count, const uint64_t* data) {
  putArray(Tag::kUInt64Array, count, data, 8);
}
void HxGsFiler::wrFloatArray(uint32_t count, const float* data) {
  putArray(Tag::kFloatArray, count, data, 4);
}
void HxGsFiler::wrRect(const HxGsDCRect& rect) {
  const int64_t v[4] = {rect.m_min.x, rect.m_min.y, rect.m_max.x, rect.m_max.y};
  put(Tag::kRect, v, sizeof v);
}

bool HxGsFiler::rdBool() { return takeValue<uint8_t>(Tag::kBool) != 0; }
int8_t HxGsFiler::rdInt8() { return takeValue<int8_t>(Tag::kInt8); }
uint8_t HxGsFiler::rdUInt8() { return takeValue<uint8_t>(Tag::kUInt8); }
int16_t HxGsFiler::rdInt16() { return takeValue<int16_t>(Tag::kInt16); }
uint16_t HxGsFiler::rdUInt16() { return takeValue<uint16_t>(Tag::kUInt16); }
int32_t HxGsFiler::rdInt32() { return takeValue<int32_t>(Tag::kInt32); }
uint32_t HxGsFiler::rdUInt32() { return takeValue<uint32_t>(Tag::kUInt32); }
int64_t HxGsFiler::rdInt64() { return takeValue<int64_t>(Tag::kInt64); }
uint64_t HxGsFiler::rdUInt64() { return takeValue<uint64_t>(Tag::kUInt64); }
int32_t HxGsFiler::rdInt32A() { return takeValue<int32_t>(Tag::kInt32A); }
int32_t HxGsFiler::rdInt32B() { return takeValue<int32_t>(Tag::kInt32B); }
float HxGsFiler::rdFloat() { return takeValue<float>(Tag::kFloat); }
double HxGsFiler::rdDouble() { return takeValue<double>(Tag::kDouble); }
void HxGsFiler::rdPoint2d(double* xy) { take(Tag::kPoint2d, xy, 16); }
void HxGsFiler::rdPoint3d(double* xyz) { take(Tag::kPoint3d, xyz, 24); }
void HxGsFiler::rdVector3d(double* xyz) { take(Tag::kVector3d, xyz, 24); }
void HxGsFiler::rdMatrix3d(double* m16) { take(Tag::kMatrix3d, m16, 128); }
void HxGsFiler::rdExtents3d(double* minMax6) { take(Tag::kExtents3d, minMax6, 48); }
HxAnsiString HxGsFiler::rdAnsiString() {
  std::vector<char> chars = takeArray<char>(Tag::kAnsiString);
  return HxAnsiString(std::string(chars.begin(), chars.end()));
}
HxString HxGsFiler::rdString() {
  std::vector<uint32_t> units = takeArray<uint32_t>(Tag::kString);
  return HxString(std::wstring(units.begin(), units.end()));
}
void HxGsFiler::rdBytes(void* data, uint32_t length) {
  // The length is compared before anything is copied, so a mismatch leaves the caller's buffer
  // untouched, though the tag and count are already consumed.
  if (takeArrayCount(Tag::kBytes, 1) != length) hxGsFilerFail("Filer byte block of another length");
  takeRaw(data, length);
}
std::vector<uint8_t> HxGsFiler::rdByteArray() { return takeArray<uint8_t>(Tag::kByteArray); }
std::vector<uint16_t> HxGsFiler::rdUInt16Array() { return takeArray<uint16_t>(Tag::kUInt16Array); }
std::vector<uint64_t> HxGsFiler::rdUInt64Array() { return takeArray<uint64_t>(Tag::kUInt64Array); }
std::vector<float> HxGsFiler::rdFloatArray() { return takeArray<float>(Tag::kFloatArray); }
HxGsDCRect HxGsFiler::rdRect() {
  int64_t v[4];
  take(Tag::kRect, v, sizeof v);
  HxGsDCRect rect;
  rect.m_min = {v[0], v[1]};
  rect.m_max = {v[2], v[3]};
  return rect;
}

void HxGsFiler::attachObject(const HxString& key, HxRxObject* object) {
  if (!object) {
    m_attached.erase(key.str());
    return;
  }
  m_attached[key.str()] = HxRxObjectPtr(object);
}

HxRxObject* HxGsFiler::attachedObject(const HxString& key) const {
  // Uses find because operator[] would add an empty entry for an unknown key.
  auto it = m_attached.find(key.str());
  return it == m_attached.end() ? nullptr : it->second.get();
}
