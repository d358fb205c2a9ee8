#include "geometry/RecordContent.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ifcimport {

namespace {

// Deeper than an item's references go (a clipped extrusion's profile's curve's points).
constexpr int kMaxDepth = 64;
// What most items' content takes (an extrusion of a standard section with its placements).
constexpr std::size_t kTypicalBytes = 1024;

// The content is written as it is read: each value its kind first, then a fixed-size word or
// a length and its parts, so that no two different contents write the same bytes.
class ContentWriter
{
public:
  ContentWriter(const IfcRecordTable& table, std::size_t maxBytes) : m_table(table), m_maxBytes(maxBytes)
  {
    m_out.reserve(std::min<std::size_t>(maxBytes, kTypicalBytes));
  }

  bool record(const IfcRecord& r, int depth)
  {
    if (depth > kMaxDepth)
      return false;
    text(r.entity.view());
    count(r.args.size());
    for (const IfcValue& value : r.args)
      if (!this->value(value, depth))
        return false;
    return m_out.size() <= m_maxBytes;
  }

  std::string take() { return std::move(m_out); }

private:
  bool value(const IfcValue& v, int depth)
  {
    if (m_out.size() > m_maxBytes)
      return false;
    if (v.kind == IfcValue::Kind::Reference) {
      const IfcRecord* target = m_table.deref(v);
      // A dangling reference is one content whatever number it names.
      m_out.push_back(target ? 'R' : 'D');
      return !target || record(*target, depth + 1);
    }
    m_out.push_back(static_cast<char>('a' + static_cast<int>(v.kind)));
    switch (v.kind) {
    case IfcValue::Kind::Integer:
    case IfcValue::Kind::Real: word(v.integer); return true;
    case IfcValue::Kind::String:
    case IfcValue::Kind::Enumeration:
    case IfcValue::Kind::Binary: text(v.text().view()); return true;
    case IfcValue::Kind::Typed: text(v.text().view()); [[fallthrough]];
    case IfcValue::Kind::List: {
      const IfcValueList items = v.items();
      count(items.size());
      for (const IfcValue& item : items)
        if (!value(item, depth))
          return false;
      return true;
    }
    default: return true;
    }
  }

  void word(std::int64_t w)
  {
    char bytes[sizeof w];
    std::memcpy(bytes, &w, sizeof w);
    m_out.append(bytes, sizeof bytes);
  }
  void count(std::size_t n) { word(static_cast<std::int64_t>(n)); }
  void text(std::string_view t)
  {
    count(t.size());
    m_out.append(t.data(), t.size());
  }

  const IfcRecordTable& m_table;
  const std::size_t m_maxBytes;
  std::string m_out;
};

} // namespace

std::optional<std::string> recordContent(const IfcRecordTable& table, const IfcRecord& record, std::size_t maxBytes)
{
  ContentWriter writer(table, maxBytes);
  if (!writer.record(record, 0))
    return std::nullopt;
  return writer.take();
}

} // namespace ifcimport
