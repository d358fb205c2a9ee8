#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace ifcimport {

struct IfcValue;

// A text held by the record table's arena, its length kept just ahead of its bytes so that
// a value's text takes one pointer (a file holds millions of values).
class IfcText
{
public:
  IfcText() = default;

  std::size_t size() const
  {
    std::uint32_t length = 0;
    if (m_data)
      std::memcpy(&length, m_data - sizeof length, sizeof length);
    return length;
  }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return std::string_view(m_data, size()); }
  operator std::string_view() const { return view(); }
  bool operator==(std::string_view other) const { return view() == other; }
  bool operator!=(std::string_view other) const { return view() != other; }

private:
  friend class ValueArena;
  friend class IfcEntityName;
  friend struct IfcValue;
  explicit IfcText(const char* data) : m_data(data) {}

  const char* m_data = nullptr;
};

// The items of a list value: a run of values held by the record table's arena, its count
// kept just ahead of the first item so that a list takes one pointer.
class IfcValueList
{
public:
  IfcValueList() = default;

  const IfcValue* begin() const { return m_data; }
  const IfcValue* end() const;
  std::size_t size() const
  {
    std::uint32_t count = 0;
    if (m_data)
      std::memcpy(&count, reinterpret_cast<const unsigned char*>(m_data) - sizeof count, sizeof count);
    return static_cast<std::size_t>(count);
  }
  bool empty() const { return size() == 0; }
  const IfcValue& operator[](std::size_t index) const;
  const IfcValue& front() const { return (*this)[0]; }

private:
  friend class ValueArena;
  friend struct IfcValue;
  explicit IfcValueList(const IfcValue* data) : m_data(data) {}

  const IfcValue* m_data = nullptr;
};

// What a typed value holds beside its kind: the type's name and its items.
struct IfcTypedParts
{
  IfcText name;
  IfcValueList items;
};

// One attribute value of an instance, as its STEP record holds it: unset, a number, a text,
// an enumeration item, a reference to another instance, a list, or a typed value such as
// IFCLABEL('x') (the type name as its text, the value as the single item). Texts, items and
// typed parts live in the record table's arena, as long as the table. A kind and one word,
// packed to 12 bytes rather than padded to 16: a file holds millions of values.
#pragma pack(push, 4)
struct IfcValue
{
  enum class Kind : std::uint8_t
  {
    Unset,
    Derived,
    Integer,
    Real,
    String,
    Enumeration,
    Binary,
    Reference,
    List,
    Typed
  };
  Kind kind = Kind::Unset;
  union
  {
    std::int64_t integer = 0;
    double real;
    std::uint64_t label;
    const char* textData;
    const IfcValue* itemsData;
    const IfcTypedParts* typedParts;
  };

  bool isUnset() const { return kind == Kind::Unset || kind == Kind::Derived; }
  bool isNumber() const { return kind == Kind::Integer || kind == Kind::Real; }
  double number() const { return kind == Kind::Real ? real : static_cast<double>(integer); }
  // The text of a string, an enumeration or a binary, the type name of a typed value; else none.
  IfcText text() const
  {
    switch (kind) {
    case Kind::String:
    case Kind::Enumeration:
    case Kind::Binary: return textWord();
    case Kind::Typed: return typedWord() ? typedWord()->name : IfcText();
    default: return IfcText();
    }
  }
  // The items of a list, the single item of a typed value; else none.
  IfcValueList items() const
  {
    if (kind == Kind::List)
      return itemsWord();
    return kind == Kind::Typed && typedWord() ? typedWord()->items : IfcValueList();
  }
  // The value inside a typed value, else the value itself.
  const IfcValue& untyped() const;

  void setText(Kind textKind, IfcText text)
  {
    kind = textKind;
    textData = text.m_data;
  }
  void setItems(IfcValueList items)
  {
    kind = Kind::List;
    itemsData = items.m_data;
  }
  void setTyped(const IfcTypedParts* parts)
  {
    kind = Kind::Typed;
    typedParts = parts;
  }

private:
  IfcText textWord() const { return IfcText(textData); }
  IfcValueList itemsWord() const { return IfcValueList(itemsData); }
  const IfcTypedParts* typedWord() const { return typedParts; }
};
#pragma pack(pop)
static_assert(sizeof(IfcText) == sizeof(std::int64_t) && sizeof(IfcValueList) == sizeof(std::int64_t),
              "a text and a list are one word each");
static_assert(sizeof(IfcValue) <= 12, "a file holds millions of values: a kind and one word");

inline const IfcValue* IfcValueList::end() const
{
  return m_data + size();
}

inline const IfcValue& IfcValueList::operator[](std::size_t index) const
{
  return m_data[index];
}

inline const IfcValue& IfcValue::untyped() const
{
  if (kind != Kind::Typed)
    return *this;
  const IfcValueList inner = items();
  return inner.empty() ? *this : inner.front();
}

} // namespace ifcimport
