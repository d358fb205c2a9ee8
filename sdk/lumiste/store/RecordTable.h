#pragma once

#include "lumiste/store/SceneRecords.h"

#include <map>

namespace lumiste {

// The records of one kind, by handle. Handle order is creation order, which is the order
// in which lists of a kind are shown and saved.
template <class R>
class RecordTable
{
public:
  R* find(Handle h)
  {
    auto it = m_records.find(h);
    return it == m_records.end() ? nullptr : &it->second;
  }
  const R* find(Handle h) const
  {
    auto it = m_records.find(h);
    return it == m_records.end() ? nullptr : &it->second;
  }
  R& insert(Handle h, R record) { return m_records[h] = std::move(record); }
  bool erase(Handle h) { return m_records.erase(h) != 0; }
  std::size_t size() const { return m_records.size(); }
  const std::map<Handle, R>& all() const { return m_records; }
  void clear() { m_records.clear(); }

  // The first record with that name, or kNullHandle.
  Handle findByName(const std::wstring& name) const
  {
    for (const auto& [h, r] : m_records)
      if (r.name == name)
        return h;
    return kNullHandle;
  }

private:
  std::map<Handle, R> m_records;
};

} // namespace lumiste
