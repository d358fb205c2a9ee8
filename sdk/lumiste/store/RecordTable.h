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
  // A record held in a table's node of its own, made apart from any table: inserting it
  // allocates nothing, so the node may be made on another thread than the one that inserts it.
  using Node = typename std::map<Handle, R>::node_type;
  static Node nodeOf(R record)
  {
    std::map<Handle, R> one;
    one.emplace(kNullHandle, std::move(record));
    return one.extract(one.begin());
  }

  // New handles come last, where the hint places them at once.
  R& insert(Handle h, R record) { return m_records.insert_or_assign(m_records.end(), h, std::move(record))->second; }
  // Takes the node's record as the record of h; a node taken is left empty.
  R& insert(Handle h, Node&& node)
  {
    node.key() = h;
    const auto it = m_records.insert(m_records.end(), std::move(node));
    if (node) // h had a record: the node's replaces it, as inserting the record would
      it->second = std::move(node.mapped());
    node = Node();
    return it->second;
  }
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
