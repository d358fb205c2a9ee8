#pragma once
#include <memory>

#include "aggregates/AggrList.h"

namespace HxDAI
{
// A LIST OF LIST: rows are nested list handles that the instance owns; a
// whole array of rows is copied deep, so that no row is owned twice.
template <class Inner>
class List2dInstance : public ListInstance<Aggr*>
{
public:
  static Aggr::AggrInstance* createNew() { return new List2dInstance(); }
  ~List2dInstance() override { deleteRows(); }

  void setArray(const Array& rows) override
  {
    Array copies;
    copies.reserve(rows.size());
    try
    {
      for (Aggr* row : rows)
        copies.append(copyRow(row));
    }
    catch (...)
    {
      for (Aggr* row : copies)
        delete row;
      throw;
    }
    deleteRows();
    m_array = copies;
  }

  bool compareTo(const Aggr::AggrInstance* other) const override
  {
    const auto* same = dynamic_cast<const List2dInstance*>(other);
    if (same == this)
      return true;
    if (!same || same->m_array.size() != m_array.size())
      return false;
    for (Array::size_type i = 0; i < m_array.size(); ++i)
    {
      if (*m_array[i] != *same->m_array[i])
        return false;
    }
    return true;
  }

  // Stores a row at an index: the next index appends, an index in use
  // replaces; false for any other index.
  bool putRow(std::int32_t index, const typename Inner::Instance::Array& items)
  {
    if (index < 0 || static_cast<std::uint32_t>(index) > m_array.size())
      return false;
    auto row = std::make_unique<Inner>();
    row->setArray(items);
    if (static_cast<std::uint32_t>(index) == m_array.size())
      m_array.append(row.release());
    else
    {
      delete m_array[index];
      m_array.setAt(index, row.release());
    }
    return true;
  }

  void createAggrInstanceByIndex(std::int32_t index, Aggr*& nested) override
  {
    if (index < 0 || static_cast<std::uint32_t>(index) > m_array.size())
      throwIndexInvalid("createAggrInstanceByIndex");
    auto row = std::make_unique<Inner>();
    row->createEmpty();
    m_array.insertAt(index, row.get());
    nested = row.release();
  }

  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;

private:
  static Aggr* copyRow(const Aggr* row)
  {
    auto copy = std::make_unique<Inner>();
    if (row && !row->isNil())
    {
      copy->createEmpty();
      copy->instance()->copyFrom(row->instance());
    }
    return copy.release();
  }
  void deleteRows()
  {
    for (Aggr* row : m_array)
      delete row;
    m_array.clear();
  }
};

template <class Inner>
class List2d : public AggrHandle<Aggr*, List2dInstance<Inner>, kList>
{
  using Handle = AggrHandle<Aggr*, List2dInstance<Inner>, kList>;

public:
  using typename Handle::Instance;
  using Row = Inner;

  std::uint32_t rowCount() const { return this->isNil() ? 0 : this->instance()->getMemberCount(); }
  const Inner& row(std::int32_t index) const
  {
    return *static_cast<const Inner*>(instanceOf<Instance>(*this).getByIndex(index));
  }
  bool putRow(std::int32_t index, const typename Inner::Instance::Array& items)
  {
    return this->own().putRow(index, items);
  }
};

template <class Inner>
Aggr::AggrInstance* List2dInstance<Inner>::defaultInstance() const
{
  return List2d<Inner>::Default::instance();
}
}
