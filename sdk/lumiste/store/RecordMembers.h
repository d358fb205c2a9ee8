#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Comparing record parts member by member. A struct takes part by listing its members once, in
// members() (a std::tie of all of them); identical() walks that list, and refuses to compile when
// the list is shorter than the struct, so that a member added later cannot be left out of a
// comparison that decides what is kept.
namespace lumiste {
namespace detail {

// Converts to any member type: an aggregate takes as many of these as it has members.
struct AnyMember
{
  template <class T>
  operator T() const;
};

template <class T, class Indexes, class = void>
struct TakesMembers : std::false_type
{};

template <class T, std::size_t... I>
struct TakesMembers<T, std::index_sequence<I...>, std::void_t<decltype(T{(void(I), AnyMember{})...})>> : std::true_type
{};

template <class T, class = void>
struct HasMemberList : std::false_type
{};

template <class T>
struct HasMemberList<T, std::void_t<decltype(std::declval<const T&>().members())>> : std::true_type
{};

} // namespace detail

// The number of members of an aggregate without base classes.
template <class T, std::size_t N = 0>
constexpr std::size_t aggregateMemberCount()
{
  if constexpr (detail::TakesMembers<T, std::make_index_sequence<N + 1>>::value)
    return aggregateMemberCount<T, N + 1>();
  else
    return N;
}

template <class T>
constexpr std::size_t listedMemberCount()
{
  return std::tuple_size_v<decltype(std::declval<const T&>().members())>;
}

// Whether two values are the same down to the bits of each double, as a stream would save them:
// unlike ==, a -0.0 differs from 0.0 and a NaN is identical to itself.
template <class T>
bool identical(const T& a, const T& b);
bool identical(double a, double b);
template <class T, class Allocator>
bool identical(const std::vector<T, Allocator>& a, const std::vector<T, Allocator>& b);
template <class T, std::size_t N>
bool identical(const std::array<T, N>& a, const std::array<T, N>& b);
template <class K, class V, class Compare, class Allocator>
bool identical(const std::map<K, V, Compare, Allocator>& a, const std::map<K, V, Compare, Allocator>& b);

inline bool identical(double a, double b)
{
  return std::memcmp(&a, &b, sizeof(double)) == 0;
}

template <class T, class Allocator>
bool identical(const std::vector<T, Allocator>& a, const std::vector<T, Allocator>& b)
{
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!identical(a[i], b[i]))
      return false;
  return true;
}

template <class T, std::size_t N>
bool identical(const std::array<T, N>& a, const std::array<T, N>& b)
{
  for (std::size_t i = 0; i < N; ++i)
    if (!identical(a[i], b[i]))
      return false;
  return true;
}

template <class K, class V, class Compare, class Allocator>
bool identical(const std::map<K, V, Compare, Allocator>& a, const std::map<K, V, Compare, Allocator>& b)
{
  if (a.size() != b.size())
    return false;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
    if (!identical(i->first, j->first) || !identical(i->second, j->second))
      return false;
  return true;
}

namespace detail {

template <class Members, std::size_t... I>
bool identicalMembers(const Members& a, const Members& b, std::index_sequence<I...>)
{
  return (identical(std::get<I>(a), std::get<I>(b)) && ...);
}

} // namespace detail

template <class T>
bool identical(const T& a, const T& b)
{
  if constexpr (detail::HasMemberList<T>::value) {
    static_assert(listedMemberCount<T>() == aggregateMemberCount<T>(), "members() must list every member");
    return detail::identicalMembers(a.members(), b.members(), std::make_index_sequence<listedMemberCount<T>()>());
  } else {
    static_assert(!std::is_class_v<T> || std::is_same_v<T, std::wstring>,
                  "a struct compared by identical() needs members()");
    return a == b;
  }
}

} // namespace lumiste
