#pragma once

#include <string>

namespace lumiste {

// A text kept a byte a character when every character fits in one (most names), else as
// given: a scene holds tens of thousands of named entities, and a wide character takes four.
// It reads back exactly as it was given.
class CompactText
{
public:
  CompactText() = default;
  CompactText(const std::wstring& text) { assign(text); }
  CompactText& operator=(const std::wstring& text)
  {
    assign(text);
    return *this;
  }

  // For the code that reads the text as it was given.
  operator std::wstring() const { return wide(); }
  std::wstring wide() const;
  bool empty() const { return m_bytes.empty(); }

  friend bool operator==(const CompactText& a, const std::wstring& b) { return a.wide() == b; }
  friend bool operator==(const CompactText& a, const CompactText& b) { return a.m_bytes == b.m_bytes; }

private:
  void assign(const std::wstring& text);

  // The bytes; a text with a character beyond a byte (or a zero, or that would start with the
  // mark) is the mark followed by the characters' own bytes.
  std::string m_bytes;
};

} // namespace lumiste
