#include "pxm/ModelTreePool.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {
bool isNarrow(const HxString& caption)
{
  const wchar_t* chars = caption.c_str();
  return caption.getLength() > 0 &&
         std::all_of(chars, chars + caption.getLength(), [](wchar_t c) { return c > 0 && c < 256; });
}

std::string bytesOf(const HxString& caption)
{
  const wchar_t* chars = caption.c_str();
  std::string bytes(std::size_t(caption.getLength()), '\0');
  std::transform(chars, chars + caption.getLength(), bytes.begin(),
                 [](wchar_t c) { return char(static_cast<unsigned char>(c)); });
  return bytes;
}

NarrowCaption copyOf(const std::string& bytes)
{
  std::shared_ptr<char[]> copy(new char[bytes.size() + 1]);
  std::memcpy(copy.get(), bytes.c_str(), bytes.size() + 1);
  return copy;
}
} // namespace

NarrowCaption makeNarrowCaption(const HxString& caption)
{
  return isNarrow(caption) ? copyOf(bytesOf(caption)) : NarrowCaption();
}

NarrowCaption ModelTreePool::narrowCaption(const HxString& caption)
{
  if (!isNarrow(caption))
    return NarrowCaption();
  std::string bytes = bytesOf(caption);
  NarrowCaption& kept = m_captions[bytes];
  if (!kept)
    kept = copyOf(bytes);
  return kept;
}

PropertyRuns ModelTreePool::runs(std::vector<PropertyRun> runs)
{
  if (runs.empty())
    return PropertyRuns();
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

bool ModelTreePool::RunsEqual::operator()(const std::vector<PropertyRun>& a, const std::vector<PropertyRun>& b) const
{
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const PropertyRun& x, const PropertyRun& y) {
    return x.ownBefore == y.ownBefore && x.block == y.block;
  });
}
