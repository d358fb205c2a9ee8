#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

// What dynamic_cast<Target*>(object) answers, found once per class of object.
// A dynamic_cast walks the object's class tree comparing type names (by text
// across shared libraries), which shows when it is asked millions of times
// of objects of a few classes; whether a class derives from Target does not
// change, so the answer is kept by the address of its type_info, in one word
// with it, so that threads read and write it whole. For class trees in which
// an object holds Source once (no cross casts).
//
// A schema's reader meets a few dozen classes at once: the slots are many and
// chosen by a multiplicative hash of the address, as type_infos lie close
// together and two classes that share a slot cast afresh each time they take
// turns.
constexpr unsigned kHxClassCastSlotBits = 8;

template <class Target, class Source>
Target* hxClassCast(Source* object) noexcept
{
  static_assert(std::is_base_of<Source, Target>::value, "a cast down the class tree");
  static_assert(alignof(std::type_info) > 1, "the low bit of the address holds the answer");
  static std::atomic<std::uintptr_t> s_answers[std::size_t(1) << kHxClassCastSlotBits];
  if (!object)
    return nullptr;
  const std::uintptr_t type = reinterpret_cast<std::uintptr_t>(&typeid(*object));
  const std::uint64_t hash = std::uint64_t(type) * 0x9E3779B97F4A7C15u;
  std::atomic<std::uintptr_t>& slot = s_answers[hash >> (64 - kHxClassCastSlotBits)];
  const std::uintptr_t known = slot.load(std::memory_order_relaxed);
  if ((known & ~std::uintptr_t(1)) == type)
    return known & 1 ? static_cast<Target*>(object) : nullptr;
  Target* cast = dynamic_cast<Target*>(object);
  slot.store(type | (cast ? 1 : 0), std::memory_order_relaxed);
  return cast;
}
