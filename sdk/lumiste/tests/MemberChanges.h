#pragma once

#include <array>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Changes a value away from what it was, whatever its type; a struct through its first member,
// or through every member of its member list with changeEachMember().
namespace memberchanges {

void change(bool& v);
void change(double& v);
void change(std::wstring& v);
template <class T>
std::enable_if_t<std::is_integral_v<T>> change(T& v);
template <class T>
std::enable_if_t<std::is_enum_v<T>> change(T& v);
template <class T>
void change(std::vector<T>& v);
template <class T, std::size_t N>
void change(std::array<T, N>& v);
template <class K, class V>
void change(std::map<K, V>& v);
template <class T>
auto change(T& v) -> decltype(v.members(), void());

inline void change(bool& v)
{
  v = !v;
}
inline void change(double& v)
{
  v += 0.5;
}
inline void change(std::wstring& v)
{
  v += L'x';
}
template <class T>
std::enable_if_t<std::is_integral_v<T>> change(T& v)
{
  ++v;
}
template <class T>
std::enable_if_t<std::is_enum_v<T>> change(T& v)
{
  v = T(std::underlying_type_t<T>(v) + 1);
}
template <class T>
void change(std::vector<T>& v)
{
  v.emplace_back();
}
template <class T, std::size_t N>
void change(std::array<T, N>& v)
{
  change(v[N - 1]);
}
// One more entry, after the last.
template <class K, class V>
void change(std::map<K, V>& v)
{
  K key{};
  if (!v.empty()) {
    key = v.rbegin()->first;
    change(key);
  }
  v.emplace(key, V{});
}

// A member as listed, writable: the lists are of const references.
template <std::size_t I, class T>
auto& listedMember(T& v)
{
  auto& member = std::get<I>(std::as_const(v).members());
  return const_cast<std::remove_const_t<std::remove_reference_t<decltype(member)>>&>(member);
}

template <class T>
auto change(T& v) -> decltype(v.members(), void())
{
  change(listedMember<0>(v));
}

template <class T, std::size_t... I>
void changeEachMember(T& v, std::index_sequence<I...>)
{
  (change(listedMember<I>(v)), ...);
}

template <class T>
void changeEachMember(T& v)
{
  changeEachMember(v, std::make_index_sequence<std::tuple_size_v<decltype(std::as_const(v).members())>>());
}

} // namespace memberchanges
