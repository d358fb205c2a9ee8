/*
 * Packs captions into reference-counted buffers and keeps one copy of each repeated caption, block
 * list and property shape. A caption is encoded to bytes that serve both as the pool's map key and
 * as the buffer's content, and text() decodes them again. The maps hold a reference of their own
 * to what they hand out, so an entry lives at least as long as the pool and longer while a node
 * still holds it.
 */
#include "pxm/ModelTreePool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>

namespace {
constexpr char kNarrow = 'n';
constexpr char kWide = 'w';
} // namespace

std::string NodeCaption::encoded(const HxString& caption)
{
  const std::size_t length = std::size_t(caption.getLength());
  if (length == 0)
    return std::string();
  const wchar_t* chars = caption.c_str();
  // A zero inside the text keeps it wide: the narrow form ends at its first zero.
  if (std::all_of(chars, chars + length, [](wchar_t c) { return c > 0 && c < 256; })) {
    std::string bytes(1, kNarrow);
    for (std::size_t i = 0; i < length; ++i)
      bytes += char(static_cast<unsigned char>(chars[i]));
    return bytes;
  }
  const std::uint32_t count = std::uint32_t(length);
  // Wide layout is the tag, a four-byte count, then the raw characters: two characters take 5 + 2
  // * sizeof(wchar_t) bytes.
  std::string bytes(1, kWide);
  bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
  bytes.append(reinterpret_cast<const char*>(chars), length * sizeof(wchar_t));
  return bytes;
}

// The count of holders, then the encoded text and its ending zero.
struct NodeCaption::Buffer
{
  std::atomic<std::uint32_t> holders{1};
};

NodeCaption::NodeCaption(const std::string& encoded)
{
  if (encoded.empty())
    return;
  // Header and text share one allocation; the extra byte is the ending zero at which text() stops
  // reading a narrow caption.
  void* room = ::operator new(sizeof(Buffer) + encoded.size() + 1);
  m_buffer = new (room) Buffer;
  std::memcpy(static_cast<char*>(room) + sizeof(Buffer), encoded.c_str(), encoded.size() + 1);
}

void NodeCaption::hold() const
{
  // Relaxed order is enough, as the holder being copied already keeps the buffer alive.
  if (m_buffer)
    m_buffer->holders.fetch_add(1, std::memory_order_relaxed);
}

void NodeCaption::release()
{
  // fetch_sub answers the count before the decrease, so just the holder that sees 1 frees the
  // buffer, after the other holders' uses of it.
  if (!m_buffer || m_buffer->holders.fetch_sub(1, std::memory_order_acq_rel) != 1)
    return;
  m_buffer->~Buffer();
  ::operator delete(m_buffer);
  m_buffer = nullptr;
}

const char* NodeCaption::bytes() const
{
  return reinterpret_cast<const char*>(m_buffer) + sizeof(Buffer);
}

HxString NodeCaption::text() const
{
  if (!m_buffer)
    return HxString();
  const char* body = bytes() + 1;
  if (bytes()[0] == kNarrow) {
    const unsigned char* narrow = reinterpret_cast<const unsigned char*>(body);
    return HxString(std::wstring(narrow, narrow + std::strlen(body)));
  }
  std::uint32_t count = 0;
  // Copied out rather than read in place, since the count follows the one-byte tag and may be
  // unaligned.
  std::memcpy(&count, body, sizeof count);
  std::wstring wide(count, L'\0');
  std::memcpy(&wide[0], body + sizeof count, count * sizeof(wchar_t));
  return HxString(wide.data(), int(count));
}

NodeCaption ModelTreePool::caption(const HxString& caption)
{
  std::string key = NodeCaption::encoded(caption);
  if (key.empty())
    return NodeCaption();
  const auto found = m_captions.find(key);
  if (found != m_captions.end())
    return found->second;
  NodeCaption kept(key);
  m_captions.emplace(std::move(key), kept);
  return kept;
}

PropertyRuns ModelTreePool::runs(std::vector<PropertyRun> runs)
{
  if (runs.empty())
    return PropertyRuns();
  // The map copies the list as its key, so moving from `runs` below leaves the key intact.
  PropertyRuns& kept = m_runs[runs];
  if (!kept)
    kept = std::make_shared<const std::vector<PropertyRun>>(std::move(runs));
  return kept;
}

std::size_t ModelTreePool::RunsHash::operator()(const std::vector<PropertyRun>& runs) const
{
  std::size_t hash = runs.size();
  for (const PropertyRun& run : runs) {
    hash = hash * 1000003u ^ std::hash<std::size_t>()(run.ownBefore);
    hash = hash * 1000003u ^ std::hash<const void*>()(run.block.get());
  }
  return hash;
}

// Blocks compare by address, as they are hashed: two blocks with equal contents but made apart
// count as different.
bool ModelTreePool::RunsEqual::operator()(const std::vector<PropertyRun>& a, const std::vector<PropertyRun>& b) const
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PropertyRun& x, const PropertyRun& y) {
    return x.ownBefore == y.ownBefore && x.block == y.block;
  });
}

std::shared_ptr<const PropertyInfo> ModelTreePool::shape(PropertyInfo property)
{
  // Cleared before the lookup, so that properties differing only in their value get one shape.
  property.value = HxRxPropertyVariant();
  // The key does not cover children, so such a property gets a shape of its own that is not kept.
  if (!property.children.empty())
    return std::make_shared<const PropertyInfo>(std::move(property));
  // Each text with its length ahead of it, so that no two lists of texts run together alike.
  std::wstring key;
  for (const HxString* text : {&property.name, &property.localizedName, &property.sectionName, &property.unit}) {
    // For example "ab", "c" gives 3 a b 2 c, while "a", "bc" gives 2 a 3 b c.
    key += wchar_t(text->getLength() + 1);
    key.append(text->c_str(), std::size_t(text->getLength()));
  }
  std::uint32_t weight = 0;
  // The weight is keyed by its bits, in two halves because wchar_t may have only 16.
  std::memcpy(&weight, &property.weight, sizeof weight);
  key += wchar_t(weight & 0xFFFF);
  key += wchar_t(weight >> 16);
  std::shared_ptr<const PropertyInfo>& kept = m_shapes[key];
  if (!kept)
    kept = std::make_shared<const PropertyInfo>(std::move(property));
  return kept;
}
