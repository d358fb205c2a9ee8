#pragma once
#include "aggregates/HxDAIAggregates.h"
#include "ifchub/HxIfcGUID.h"
#include "sdai/HxSpfFilerBase.h"

// Reading and writing one attribute of an entity's STEP record, by the kind
// of member that holds it. The generated inFields and outFields call these in
// the order of the record's parameters.
namespace HxIfcSchema
{
using Filer = HxDAI::HxSpfFilerBase;

inline void readField(Filer& f, HxAnsiString& v, bool optional, bool comma) { f.rdHxAnsiString(v, optional, comma); }
inline void readField(Filer& f, double& v, bool optional, bool comma) { f.rdDouble(v, optional, comma); }
inline void readField(Filer& f, int& v, bool optional, bool comma) { f.rdInt(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Boolean& v, bool optional, bool comma) { f.rdBoolean(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Logical& v, bool optional, bool comma) { f.rdLogical(v, optional, comma); }
inline void readField(Filer& f, HxDAI::Select& v, bool optional, bool comma) { f.rdSelect(v, optional, comma); }
inline void readField(Filer& f, HxDAIObjectId& v, bool, bool comma) { f.rdReference(v, comma); }
void readField(Filer& f, HxDAI::Enum& v, bool optional, bool comma);
void readField(Filer& f, HxIfcGUID& v, bool optional, bool comma);

inline void writeField(Filer& f, const HxAnsiString& v, bool optional, bool comma) { f.wrHxAnsiString(v, optional, comma); }
inline void writeField(Filer& f, const double& v, bool optional, bool comma) { f.wrDouble(v, optional, comma); }
inline void writeField(Filer& f, const int& v, bool optional, bool comma) { f.wrInt(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Boolean& v, bool optional, bool comma) { f.wrBoolean(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Logical& v, bool optional, bool comma) { f.wrLogical(v, optional, comma); }
inline void writeField(Filer& f, const HxDAI::Select& v, bool optional, bool comma) { f.wrSelect(v, optional, comma); }
inline void writeField(Filer& f, const HxDAIObjectId& v, bool, bool comma) { f.wrReference(v, comma); }
void writeField(Filer& f, const HxDAI::Enum& v, bool optional, bool comma);
void writeField(Filer& f, const HxIfcGUID& v, bool optional, bool comma);

// Lists of lists: the filer's nested-aggregate operations.
template <class Inner>
void readField(Filer& f, HxDAI::List2d<Inner>& rows, bool optional, bool comma)
{
  f.rdAggrMd(rows, optional, comma);
}

template <class Inner>
void writeField(Filer& f, const HxDAI::List2d<Inner>& rows, bool optional, bool comma)
{
  f.wrAggrMd(const_cast<HxDAI::List2d<Inner>&>(rows), optional, comma);
}

// Aggregates of single items: the filer's aggregate operations over the
// handle's item type.
template <class H>
void readField(Filer& f, H& aggr, bool optional, bool comma,
               typename H::Instance::Array* = nullptr)
{
  using Item = typename std::remove_const<typename std::remove_reference<
      decltype(*std::declval<typename H::Instance::Array>().begin())>::type>::type;
  f.template rdAggrBase<Item>(&aggr, optional, comma);
}

template <class H>
void writeField(Filer& f, const H& aggr, bool optional, bool comma,
                typename H::Instance::Array* = nullptr)
{
  using Item = typename std::remove_const<typename std::remove_reference<
      decltype(*std::declval<typename H::Instance::Array>().begin())>::type>::type;
  f.template wrAggrBase<Item>(const_cast<H*>(&aggr), optional, comma);
}
}

// The filer's aggregate operations, which the schema modules define for the
// aggregate classes they own: "$" leaves the aggregate unset, "()" gives it
// an empty instance, items are read and written in the aggregate's order.
template <class T>
HxResult HxDAI::HxSpfFilerBase::rdAggrBase(Aggr* aggr, bool, bool comma)
{
  const HxSpfToken& first = takeParameter(comma);
  if (first.kind == HxSpfToken::kDollar)
    return kOk;
  if (first.kind != HxSpfToken::kOpen)
    fail("an aggregate expected");
  HxArray<T> items;
  if (!m_readHelper.skipUntilRet(')'))
  {
    do
    {
      T item = AggrItem<T>::unset();
      if (rdPrimitive(item, !items.isEmpty()) != kOk)
        fail("an aggregate member of the wrong kind");
      items.append(item);
    } while (!m_readHelper.skipUntilRet(')'));
  }
  if (aggr->isNil())
    aggr->createEmpty();
  instanceOf<Aggr::AggrInstanceCommon<T> >(*aggr).setArray(items);
  return kOk;
}

template <class T>
HxResult HxDAI::HxSpfFilerBase::wrAggrBase(Aggr* aggr, bool, bool comma)
{
  writeComma(comma);
  if (aggr->isNil())
  {
    write("$");
    return kOk;
  }
  const HxArray<T>& items = instanceOf<Aggr::AggrInstanceCommon<T> >(*aggr).getArray();
  wrChar('(');
  for (typename HxArray<T>::size_type i = 0; i < items.size(); ++i)
  {
    if (i)
      wrChar(',');
    wrPrimitive(items[i]);
  }
  wrChar(')');
  return kOk;
}

// A list of lists: "(" rows ")", each row "(" items ")"; "$" leaves it unset.
template <class L>
HxResult HxDAI::HxSpfFilerBase::rdAggrMd(L& rows, bool, bool comma)
{
  using Item = typename std::remove_const<typename std::remove_reference<
      decltype(*std::declval<typename L::Row::Instance::Array>().begin())>::type>::type;
  const HxSpfToken& first = takeParameter(comma);
  if (first.kind == HxSpfToken::kDollar)
    return kOk;
  if (first.kind != HxSpfToken::kOpen)
    fail("a list of lists expected");
  rows.createEmpty();
  std::int32_t row = 0;
  if (m_readHelper.skipUntilRet(')'))
    return kOk;
  do
  {
    if (row > 0 && m_readHelper.take().kind != HxSpfToken::kComma)
      fail("',' expected between the rows of a list of lists");
    if (m_readHelper.take().kind != HxSpfToken::kOpen)
      fail("a row of a list of lists expected");
    HxArray<Item> items;
    while (!m_readHelper.skipUntilRet(')'))
    {
      Item item = AggrItem<Item>::unset();
      if (rdPrimitive(item, !items.isEmpty()) != kOk)
        fail("a row member of the wrong kind");
      items.append(item);
    }
    rows.putRow(row++, items);
  } while (!m_readHelper.skipUntilRet(')'));
  return kOk;
}

template <class L>
HxResult HxDAI::HxSpfFilerBase::wrAggrMd(L& rows, bool, bool comma)
{
  writeComma(comma);
  if (rows.isNil())
  {
    write("$");
    return kOk;
  }
  wrChar('(');
  for (std::uint32_t r = 0; r < rows.rowCount(); ++r)
  {
    if (r)
      wrChar(',');
    const auto& items = rows.row(static_cast<std::int32_t>(r)).items();
    wrChar('(');
    for (std::uint32_t i = 0; i < items.size(); ++i)
    {
      if (i)
        wrChar(',');
      wrPrimitive(items[i]);
    }
    wrChar(')');
  }
  wrChar(')');
  return kOk;
}
