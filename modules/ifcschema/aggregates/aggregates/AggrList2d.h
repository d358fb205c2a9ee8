#pragma once
#include <memory>

#include "aggregates/AggrList.h"

namespace HxDAI {
// A LIST OF LIST: rows are nested list handles that the instance owns; a
// whole array of rows is copied deep, so that no row is owned twice.
template <class Inner>
class List2dInstance : public ListInstance<Aggr*>
{
public:
  static Aggr::AggrInstance* createNew() { return new List2dInstance(); }

  // Null entries are left out; an unset row becomes an empty one. The rows
  // are copied before the old ones go, so a failed copy changes nothing and
  // an array of this instance's own rows is safe.
  void setArray(const Array& rows) override
  {
    Array copies;
    copies.reserve(rows.size());
    try {
      for (Aggr* row : rows) {
        if (row)
          copies.append(copyRow(*row));
      }
    } catch (...) {
      for (Aggr* row : copies)
        delete row;
      throw;
    }
    this->setCollection(copies);
  }

  bool compareTo(const Aggr::AggrInstance* other) const override
  {
    if (other == this)
      return true;
    const auto* same = dynamic_cast<const List2dInstance*>(other);
    if (!same || same->m_array.size() != m_array.size())
      return false;
    for (Array::size_type i = 0; i < m_array.size(); ++i) {
      const Aggr* mine = m_array[i];
      const Aggr* theirs = same->m_array[i];
      if (!mine && !theirs)
        continue;
      if (!mine || !theirs || *mine != *theirs)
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
    putByIndex(index, row.get());
    row.release();
    return true;
  }

  // A new empty row at an index: the member count appends, an index in use
  // replaces the row there. The instance keeps the row it hands out.
  void createAggrInstanceByIndex(std::int32_t index, Aggr*& nested) override
  {
    const std::uint32_t at = boundedPosition(index);
    if (at >= m_array.size())
      m_array.resize(at + 1, nullptr);
    auto row = std::make_unique<Inner>();
    row->createEmpty();
    putByIndex(index, row.get());
    nested = row.release();
  }

  // A new empty row after the last, which the instance keeps; with items, the
  // row's new instance too.
  Inner* appendEmptyRow(typename Inner::Instance** items = nullptr)
  {
    auto row = std::make_unique<Inner>();
    row->createEmpty();
    m_array.push_back(row.get());
    if (items) // an unset row of a class makes the instance of its class
      *items = static_cast<typename Inner::Instance*>(row->instance());
    return row.release();
  }

  // A new unset row after the one at an index, or appended at the member
  // count. The instance keeps the row it hands out.
  void addAggregateInstanceByIndex(std::int32_t index, Aggr*& nested) override
  {
    if (toInternalIndex(index) > m_array.size())
      throwIndexInvalid("addAggregateInstanceByIndex");
    auto row = std::make_unique<Inner>();
    addByIndex(index, row.get());
    nested = row.release();
  }

  // Rows go in as new nested aggregates of the list's own making, never as given lists.
  using ListInstance<Aggr*>::addByIndex;
  virtual void addByIndex(std::int32_t, const Inner&) { Ordered::refuse("addByIndex"); }

  Aggr::AggrInstance* createEmpty() const override { return createNew(); }
  Aggr::AggrInstance* defaultInstance() const override;

private:
  using Ordered = AggrOrdered::AggrOrderedInstance<Aggr*>;
  using RowItems = typename Inner::Instance::Array;
  using RowInstance = Aggr::AggrInstanceCommon<typename RowItems::value_type>;

  static Aggr* copyRow(const Aggr& row)
  {
    auto copy = std::make_unique<Inner>();
    copy->createEmpty();
    if (!row.isNil()) {
      const auto* items = dynamic_cast<const RowInstance*>(row.instance());
      if (!items)
        throw DaiException(Errors::kAggregateInstanceNotExist, Errors::kTextAggregateInstanceNotExist, "instance");
      instanceOf<typename Inner::Instance>(*copy).setArray(items->getArray());
    }
    return copy.release();
  }
};

template <class Inner>
class List2d : public AggrHandle<Aggr*, List2dInstance<Inner>, kList>
{
  using Handle = AggrHandle<Aggr*, HxDAI::List2dInstance<Inner>, kList>;

public:
  using typename Handle::Instance;
  using List2dInstance = HxDAI::List2dInstance<Inner>;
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
} // namespace HxDAI
