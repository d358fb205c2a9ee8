#pragma once
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "aggregates/HxDAIAggregates.h"
#include "kit/HxError.h"
#include "sdai/HxSpfFilerBase.h"

// Reading and writing aggregate-valued attributes of STEP records: "$"
// leaves the aggregate unset, "()" gives it an empty instance, items are
// placed by position (LIST, ARRAY) or added (SET, BAG). A LIST OF LIST is
// read and written row by row.
namespace HxDAI {
// The item a reader fills before placing it: unset, or for the items of a
// typed aggregate of selects bound to the aggregate's select type.
template <class H>
struct AggrItemOf
{
  using Item = typename std::remove_const<
      typename std::remove_reference<decltype(*std::declval<typename H::Instance::Array>().begin())>::type>::type;
  static Item make() { return AggrItem<Item>::unset(); }
};

template <class T, class P>
struct AggrItemOf<SetTyped<T, P>>
{
  using Item = T;
  static Item make() { return SetTyped<T, P>::createItem(); }
};

template <class P>
struct AggrItemOf<ListTyped<Select, P>>
{
  using Item = Select;
  static Item make() { return Select(P::SchemaType()); }
};

// References to no instance (null or erased) are left out when a SET, BAG
// or LIST is written; an ARRAY keeps every position.
template <class T>
inline bool leftOutOnWrite(const T&)
{
  return false;
}
template <>
inline bool leftOutOnWrite(const HxDAIObjectId& id)
{
  return !id.isValid();
}

// Places the items of one field into an aggregate handle. The handle's
// instance is looked up once the field has given it one (start), checked
// there (380 when it has none), and filled item by item.
template <class H, bool ordered>
class AggrPushCommonInterface
{
public:
  using Item = typename AggrItemOf<H>::Item;

  explicit AggrPushCommonInterface(H* aggr) : m_aggr(aggr) {}
  // For a LIST handle just given the empty instance: nothing is left to look up.
  AggrPushCommonInterface(H* aggr, ListInstance<Item>* fresh) : m_aggr(aggr), m_instance(fresh) {}
  H& aggregate() const { return *m_aggr; }
  bool isFresh() const { return m_instance != nullptr; }
  void start(std::size_t items)
  {
    if (!m_instance) {
      m_instance = &instanceOf<AggrOrdered::AggrOrderedInstance<Item>>(*m_aggr);
      m_array = m_aggr->aggrType() == kArray;
      m_next = m_array ? m_aggr->getLowerBound() : 0;
    }
    // An empty aggregate, "()", takes no buffer: reserving nothing would still make one.
    if (items)
      m_instance->reserve(static_cast<std::uint32_t>(items));
  }
  // An ARRAY stores within its bounds (470 past them); a LIST grows. A LIST is read
  // into an empty instance, so each item goes at its end; only a typed list of
  // selects checks its items as they go in.
  bool push(const Item& item)
  {
    if (m_array)
      m_instance->putByIndex(m_next++, item);
    else if constexpr (std::is_same<Item, Select>::value)
      m_instance->insertByIndex(m_next++, item);
    else
      m_instance->append(item);
    return true;
  }

  void finish() {}

private:
  H* m_aggr;
  AggrOrdered::AggrOrderedInstance<Item>* m_instance = nullptr;
  std::int32_t m_next = 0;
  bool m_array = false;
};

template <class H>
class AggrPushCommonInterface<H, false>
{
  static constexpr bool kMaySortOnce =
      std::is_base_of<SetInstance<typename AggrItemOf<H>::Item>, typename H::Instance>::value;

public:
  using Item = typename AggrItemOf<H>::Item;

  explicit AggrPushCommonInterface(H* aggr) : m_aggr(aggr) {}
  AggrPushCommonInterface(const AggrPushCommonInterface&) = delete;
  AggrPushCommonInterface& operator=(const AggrPushCommonInterface&) = delete;
  // A field whose reading stops half-way keeps the items read so far, in order.
  ~AggrPushCommonInterface() { finish(); }
  H& aggregate() const { return *m_aggr; }
  bool isFresh() const { return false; }
  void start(std::size_t items)
  {
    m_instance = &instanceOf<typename H::Instance>(*m_aggr);
    if (items)
      m_instance->reserve(static_cast<std::uint32_t>(items));
    if constexpr (kMaySortOnce)
      m_sortOnce = m_instance->ordersOnceAppended();
  }
  bool push(const Item& item)
  {
    if constexpr (kMaySortOnce) {
      if (m_sortOnce) {
        m_instance->appendUnordered(item);
        return true;
      }
    }
    m_instance->Add(item);
    return true;
  }
  // An item the reader gives up: appended without a copy where the set is ordered once.
  bool push(Item&& item)
  {
    if constexpr (kMaySortOnce) {
      if (m_sortOnce) {
        m_instance->appendUnordered(std::move(item));
        return true;
      }
    }
    m_instance->Add(item);
    return true;
  }
  // Called once the last item is pushed, before the aggregate is changed otherwise.
  void finish()
  {
    if constexpr (kMaySortOnce) {
      if (m_sortOnce)
        m_instance->orderAppended();
      m_sortOnce = false;
    }
  }

private:
  H* m_aggr;
  typename H::Instance* m_instance = nullptr;
  bool m_sortOnce = false;
};

template <class H>
struct AggrIsOrdered : std::true_type
{};
template <class T>
struct AggrIsOrdered<Set<T>> : std::false_type
{};
template <class T>
struct AggrIsOrdered<Bag<T>> : std::false_type
{};
template <class T, class P>
struct AggrIsOrdered<SetTyped<T, P>> : std::false_type
{};
} // namespace HxDAI

namespace HxDAI {
// The instance of a handle that is set, as the given class. A writer meets the same few
// instance classes again and again: the last class found to be one is kept, and
// an instance of it is cast without a dynamic_cast, whose type comparisons
// across modules cost as much as writing the items.
template <class Instance>
const Instance& writtenInstance(const Aggr& aggr)
{
  thread_local const std::type_info* knownType = nullptr;
  const Aggr::AggrInstance* instance = aggr.instance();
  const std::type_info& type = typeid(*instance);
  if (&type == knownType)
    return static_cast<const Instance&>(*instance);
  const Instance& found = instanceOf<Instance>(aggr);
  knownType = &type;
  return found;
}
} // namespace HxDAI

// Member templates of the filer, defined here for the aggregate classes that
// the schema modules own.
template <class T, class Push>
HxResult HxDAI::HxSpfFilerBase::rdAggrCommonImpl(Push& push, bool, bool comma)
{
  const HxSpfToken& first = takeParameter(comma);
  if (first.kind == HxSpfToken::kDollar)
    return kOk;
  if (first.kind != HxSpfToken::kOpen)
    throw HxError(kSyntaxError, HxString(L"an aggregate expected"));
  // A row of a list of lists comes with an empty instance of its own already.
  if (!push.isFresh() && (push.aggregate().isNil() || push.aggregate().getMemberCount() != 0))
    push.aggregate().createEmpty();
  push.start(m_readHelper.itemsAhead());
  if (m_readHelper.skipUntilRet(')'))
    return kOk;
  T item = AggrItemOf<typename std::remove_reference<decltype(push.aggregate())>::type>::make();
  bool more = false;
  do {
    HxResult read = kOk;
    if constexpr (std::is_same<T, int>::value || std::is_same<T, double>::value)
      read = rdNumberItem(item, more);
    else
      read = rdPrimitive(item, more);
    if (read != kOk) {
      // Not an item of this aggregate (a list of lists where a list is due):
      // the field is left unset and the record's other fields are read.
      const std::string found = describeNextItem();
      skipUntil(')');
      push.finish();
      push.aggregate().clear();
      recordError(std::string(more ? "a later" : "the first") + " item of an aggregate cannot be read (" + found +
                  "); the attribute is left unset");
      return kInvalidInput;
    }
    // An id is handed over, not copied: each copy of a reference counts it up and
    // down once more. Other items keep what make() bound them to for the next one.
    if constexpr (std::is_same<T, HxDAIObjectId>::value)
      push.push(std::move(item));
    else
      push.push(item);
    more = true;
  } while (!m_readHelper.skipUntilRet(')'));
  push.finish();
  return kOk;
}

template <class T>
HxResult HxDAI::HxSpfFilerBase::rdAggrBase(Aggr* aggr, bool optional, bool comma)
{
  if (!aggr)
    return static_cast<HxResult>(16);
  switch (aggr->aggrType()) {
  case kArray: {
    AggrPushCommonInterface<Array<T>, true> push(static_cast<Array<T>*>(aggr));
    return rdAggrCommonImpl<T>(push, optional, comma);
  }
  case kBag: {
    AggrPushCommonInterface<Bag<T>, false> push(static_cast<Bag<T>*>(aggr));
    return rdAggrCommonImpl<T>(push, optional, comma);
  }
  case kList: {
    AggrPushCommonInterface<List<T>, true> push(static_cast<List<T>*>(aggr));
    return rdAggrCommonImpl<T>(push, optional, comma);
  }
  case kSet: {
    AggrPushCommonInterface<Set<T>, false> push(static_cast<Set<T>*>(aggr));
    return rdAggrCommonImpl<T>(push, optional, comma);
  }
  default: return static_cast<HxResult>(18);
  }
}

template <class L>
HxResult HxDAI::HxSpfFilerBase::rdAggrMd(L& list, bool, bool comma)
{
  using Item = typename AggrItemOf<typename L::Row>::Item;
  const HxSpfToken& first = takeParameter(comma);
  if (first.kind == HxSpfToken::kDollar)
    return kOk;
  if (first.kind != HxSpfToken::kOpen)
    throw HxError(kSyntaxError, HxString(L"a list of lists expected"));
  list.createEmpty();
  if (m_readHelper.skipUntilRet(')'))
    return kOk;
  // The rows grow as they come: counting them first would walk every item once more.
  typename L::Instance& rows = instanceOf<typename L::Instance>(list);
  bool more = false;
  do {
    // A row of a plain list is of the class it is made of: it is read as that,
    // not as what its kind, asked of it, says.
    HxResult read = kOk;
    if constexpr (std::is_same<typename L::Row, List<Item>>::value) {
      ListInstance<Item>* items = nullptr;
      List<Item>* row = rows.appendEmptyRow(&items);
      AggrPushCommonInterface<List<Item>, true> push(row, items);
      read = rdAggrCommonImpl<Item>(push, false, more);
    } else {
      read = rdAggrBase<Item>(rows.appendEmptyRow(), false, more);
    }
    if (read == kInvalidInput) {
      skipUntil(')'); // the row reported it; the whole field is left unset
      list.clear();
      return kInvalidInput;
    }
    more = true;
  } while (!m_readHelper.skipUntilRet(')'));
  return kOk;
}

namespace HxDAI {
// Hands out the members of a LIST or ARRAY to be written, one at a time, by position;
// none for a nil aggregate. Members a file cannot name (a null or erased instance) are
// passed over, except in an ARRAY, which writes every position.
template <class A, bool ordered>
class AggrReadCommonInterface
{
public:
  using Item = typename AggrItemOf<A>::Item;

  explicit AggrReadCommonInterface(A* aggr) : m_aggr(aggr)
  {
    if (aggr->isNil())
      return;
    const auto& items = writtenInstance<Aggr::AggrInstanceCommon<Item>>(*aggr).getArray();
    m_begin = m_next = items.begin();
    m_end = items.end();
    m_nil = false;
    m_everyPosition = aggr->aggrType() == kArray;
  }
  bool isNil() const { return m_nil; }
  void beginning() { m_next = m_begin; }
  bool getNext(Item& item)
  {
    while (m_next != m_end) {
      const Item& member = *m_next++;
      if (m_everyPosition || !leftOutOnWrite(member)) {
        item = member;
        return true;
      }
    }
    return false;
  }

private:
  A* m_aggr;
  const Item* m_begin = nullptr;
  const Item* m_next = nullptr;
  const Item* m_end = nullptr;
  bool m_nil = true;
  bool m_everyPosition = false;
};

// A SET or BAG has no positions to walk: its members come from the aggregate's own member
// iterator, in the order the aggregate keeps them, each taken out of its value. A member
// that does not extract into the item type, or that a file cannot name, is passed over.
// The cursor shares the iterator, which goes when the last share is released.
template <class A>
class AggrReadCommonInterface<A, false>
{
public:
  using Item = typename AggrItemOf<A>::Item;

  explicit AggrReadCommonInterface(A* aggr) : m_aggr(aggr)
  {
    if (!aggr->isNil())
      m_iterator = aggr->createIterator();
  }
  bool isNil() const { return m_iterator.isNull(); }
  void beginning()
  {
    if (m_iterator)
      m_iterator->beginning();
  }
  bool getNext(Item& item)
  {
    if (!m_iterator)
      return false;
    while (m_iterator->next()) {
      Item member{};
      if (m_iterator->getCurrentMemberValue() >> member && !leftOutOnWrite(member)) {
        item = member;
        return true;
      }
    }
    return false;
  }

private:
  HxSharedPtr<Iterator> m_iterator;
  A* m_aggr;
};
} // namespace HxDAI

template <class A, bool ordered>
HxResult HxDAI::HxSpfFilerBase::wrAggrCommon(A& aggr, bool optional, bool comma)
{
  AggrReadCommonInterface<A, ordered> reader(&aggr);
  return wrAggrCommonImpl<typename AggrItemOf<A>::Item>(reader, optional, comma);
}

template <class T, class Reader>
HxResult HxDAI::HxSpfFilerBase::wrAggrCommonImpl(Reader& reader, bool, bool comma)
{
  writeComma(comma);
  if (reader.isNil()) {
    wrChar('$');
    return kOk;
  }
  reader.beginning();
  wrChar('(');
  T item{};
  for (bool first = true; reader.getNext(item); first = false) {
    if (!first)
      wrChar(',');
    wrPrimitive(item);
  }
  wrChar(')');
  return kOk;
}

template <class T>
HxResult HxDAI::HxSpfFilerBase::wrAggrBase(Aggr* aggr, bool optional, bool comma)
{
  // Nothing is written, not even the separator, for what is no aggregate.
  if (!aggr)
    return static_cast<HxResult>(16);
  switch (aggr->aggrType()) {
  case kArray: return wrAggrCommon<Array<T>, true>(*static_cast<Array<T>*>(aggr), optional, comma);
  case kBag: return wrAggrCommon<Bag<T>, false>(*static_cast<Bag<T>*>(aggr), optional, comma);
  case kList: return wrAggrCommon<List<T>, true>(*static_cast<List<T>*>(aggr), optional, comma);
  case kSet: return wrAggrCommon<Set<T>, false>(*static_cast<Set<T>*>(aggr), optional, comma);
  default: return static_cast<HxResult>(18);
  }
}

template <class L>
HxResult HxDAI::HxSpfFilerBase::wrAggrMd(L& list, bool optional, bool comma)
{
  using Item = typename AggrItemOf<typename L::Row>::Item;
  writeComma(comma);
  // An unset list of lists is "$" only where the attribute may be unset.
  if (optional && list.isNil()) {
    write("$");
    return kOk;
  }
  wrChar('(');
  const std::uint32_t rows = list.isNil() ? 0 : list.rowCount();
  for (std::uint32_t i = 0; i < rows; ++i) {
    if (i)
      wrChar(',');
    wrAggrBase<Item>(const_cast<Aggr*>(static_cast<const Aggr*>(&list.row(static_cast<std::int32_t>(i)))), false,
                     false);
  }
  wrChar(')');
  return kOk;
}

namespace HxIfcSchema {
// The field operations of aggregate members, chosen by the handle's class.
template <class H>
struct AggrField
{
  static void read(HxDAI::HxSpfFilerBase& f, H& aggr, bool optional, bool comma)
  {
    HxDAI::AggrPushCommonInterface<H, HxDAI::AggrIsOrdered<H>::value> push(&aggr);
    f.template rdAggrCommonImpl<typename HxDAI::AggrItemOf<H>::Item>(push, optional, comma);
  }
  static void write(HxDAI::HxSpfFilerBase& f, const H& aggr, bool optional, bool comma)
  {
    f.template wrAggrCommon<H, HxDAI::AggrIsOrdered<H>::value>(const_cast<H&>(aggr), optional, comma);
  }
};

template <class Inner>
struct AggrField<HxDAI::List2d<Inner>>
{
  static void read(HxDAI::HxSpfFilerBase& f, HxDAI::List2d<Inner>& list, bool optional, bool comma)
  {
    f.rdAggrMd(list, optional, comma);
  }
  static void write(HxDAI::HxSpfFilerBase& f, const HxDAI::List2d<Inner>& list, bool optional, bool comma)
  {
    f.wrAggrMd(const_cast<HxDAI::List2d<Inner>&>(list), optional, comma);
  }
};

template <class H>
void readField(HxDAI::HxSpfFilerBase& f, H& aggr, bool optional, bool comma, typename H::Instance::Array* = nullptr)
{
  AggrField<H>::read(f, aggr, optional, comma);
}

template <class H>
void writeField(HxDAI::HxSpfFilerBase& f, const H& aggr, bool optional, bool comma,
                typename H::Instance::Array* = nullptr)
{
  AggrField<H>::write(f, aggr, optional, comma);
}
} // namespace HxIfcSchema
