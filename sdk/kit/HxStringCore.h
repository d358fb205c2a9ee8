#pragma once

#include <algorithm>
#include <cwchar>
#include <string>
#include <string_view>

#include "kit/HxKitExport.h"
#include "kit/HxStringBuffer.h"

// Throws HxError_InvalidIndex; lets string code report a bad position without
// including the error header (which itself needs strings).
[[noreturn]] HXKIT_EXPORT void hxThrowInvalidIndex();

// What HxString and HxAnsiString share: a length-counted, zero-terminated,
// copy-on-write character sequence held through one pointer. It may hold any
// character, zero included; c_str() then shows only the part before the first zero.
template <class CharT>
class HxStringCore {
public:
  using Buffer = HxStringBuffer<CharT>;
  static constexpr int npos = -1;

  HxStringCore() : m_pData(Buffer::empty()) {}
  HxStringCore(const CharT* text, size_t length) : m_pData(Buffer::create(text, length)) {}
  HxStringCore(const HxStringCore& other) : m_pData(other.m_pData) { m_pData->addRef(); }
  HxStringCore(HxStringCore&& other) noexcept : m_pData(other.m_pData) { other.m_pData = Buffer::empty(); }
  ~HxStringCore() { m_pData->release(); }

  HxStringCore& operator=(const HxStringCore& other)
  {
    other.m_pData->addRef();
    m_pData->release();
    m_pData = other.m_pData;
    return *this;
  }
  HxStringCore& operator=(HxStringCore&& other) noexcept
  {
    std::swap(m_pData, other.m_pData);
    return *this;
  }

  int getLength() const { return static_cast<int>(m_pData->length); }
  int length() const { return getLength(); }
  bool isEmpty() const { return m_pData->length == 0; }
  const CharT* c_str() const { return m_pData->chars; }
  operator const CharT*() const { return m_pData->chars; }

  CharT getAt(int index) const
  {
    if (index < 0 || index >= getLength())
      hxThrowInvalidIndex();
    return m_pData->chars[index];
  }
  void setAt(int index, CharT ch)
  {
    if (index < 0 || index >= getLength())
      hxThrowInvalidIndex();
    makePrivate();
    m_pData->chars[index] = ch;
  }

  // Makes the string the empty string without releasing what it pointed at: for
  // strings placed in raw memory by element policies.
  void init() { m_pData = Buffer::empty(); }
  void empty() { assign(nullptr, 0); }

  void assign(const CharT* text, size_t length)
  {
    Buffer* buffer = Buffer::create(text, length);
    m_pData->release();
    m_pData = buffer;
  }
  // Appends in place while a private buffer has room; otherwise moves to a buffer
  // twice the size, so that repeated appends stay linear. `text` may be this string.
  void append(const CharT* text, size_t length)
  {
    if (length == 0)
      return;
    size_t used = m_pData->length;
    size_t total = used + length;
    if (!m_pData->isStatic() && !m_pData->isShared() && total <= m_pData->capacity) {
      std::memmove(m_pData->chars + used, text, length * sizeof(CharT));
    } else {
      Buffer* grown = Buffer::create(std::max(total, used * 2));
      std::memcpy(grown->chars, m_pData->chars, used * sizeof(CharT));
      std::memcpy(grown->chars + used, text, length * sizeof(CharT));
      m_pData->release();
      m_pData = grown;
    }
    m_pData->length = static_cast<uint32_t>(total);
    m_pData->chars[total] = 0;
  }

  // <0, 0 or >0 as this text sorts before, equal to or after the other, by code unit.
  int compare(const CharT* text, size_t length) const
  {
    return std::basic_string_view<CharT>(c_str(), m_pData->length).compare(std::basic_string_view<CharT>(text, length));
  }

  int find(CharT ch, int start = 0) const { return toIndex(view().find(ch, clampStart(start))); }
  int find(const CharT* text, int start = 0) const
  {
    if (!text)
      return npos;
    return toIndex(view().find(std::basic_string_view<CharT>(text), clampStart(start)));
  }
  int reverseFind(CharT ch) const { return toIndex(view().rfind(ch)); }

  std::basic_string<CharT> str() const { return m_pData->str(); }

protected:
  std::basic_string_view<CharT> view() const { return std::basic_string_view<CharT>(c_str(), m_pData->length); }

  // The characters from `first`, at most `count` of them (all when count < 0).
  std::basic_string<CharT> substr(int first, int count) const
  {
    int len = getLength();
    first = std::clamp(first, 0, len);
    if (count < 0 || count > len - first)
      count = len - first;
    return std::basic_string<CharT>(c_str() + first, size_t(count));
  }

private:
  size_t clampStart(int start) const { return start < 0 ? 0 : size_t(start); }
  static int toIndex(size_t pos) { return pos == std::basic_string_view<CharT>::npos ? npos : int(pos); }

  void makePrivate()
  {
    if (m_pData->isShared())
      assign(m_pData->chars, m_pData->length);
  }

  Buffer* m_pData;
};
