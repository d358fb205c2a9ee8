#pragma once
// A start-up whose class registration meets a class taken already: the walk
// stops there and the failure reaches the module's caller, the classes before
// it stay registered and none after it is touched; the shut-down's walk stops
// likewise at the first class that is not registered. Run over the module
// object and class table of the schema linked into the test binary, with
// IfcRoot, a root of every schema, as the class taken.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "IfcSchemaModuleSupport.h"
#include "kit/HxError.h"
#include "kit/HxResult.h"

namespace RegistrationFailure {
template <class F>
HxResult errorOf(F&& action)
{
  try {
    action();
  } catch (const HxError& error) {
    return error.code();
  }
  return static_cast<HxResult>(0);
}

// What a pre-order walk has registered when it stops at the root `stop`: every
// class of the roots before it in class order.
template <class Table>
std::set<std::string> treesBefore(const Table& classes, const std::string& stop)
{
  std::map<std::string, std::string> supertype;
  for (const auto& cls : classes)
    supertype[cls.name] = cls.supertype;
  std::set<std::string> roots;
  for (const auto& cls : classes) {
    if (cls.name == stop)
      break;
    if (!*cls.supertype)
      roots.insert(cls.name);
  }
  std::set<std::string> result;
  for (const auto& cls : classes) {
    std::string root = cls.name;
    while (!supertype[root].empty())
      root = supertype[root];
    if (roots.count(root))
      result.insert(cls.name);
  }
  return result;
}

template <class Table>
void expectRegistered(const Table& classes, const std::set<std::string>& expected, const char* when)
{
  for (const auto& cls : classes)
    EXPECT_EQ(cls.desc() != nullptr, expected.count(cls.name) > 0) << cls.name << " " << when;
}

// The root class's registration, and the factory's class, which a failed
// shut-down leaves registered.
struct TakenRoot
{
  void (*take)();
  void (*release)();
  void (*releaseFactoryClass)();
};

// Expects the module not started; leaves it so.
template <class Table>
void expectWalksStopAtTheTakenRoot(HxExpSchemaModule& module, const Table& classes, const TakenRoot& root)
{
  std::set<std::string> registered = treesBefore(classes, "IfcRoot");
  ASSERT_FALSE(registered.empty());
  expectRegistered(classes, {}, "before the start-up");
  root.take();
  EXPECT_EQ(errorOf([&] { module.initApp(); }), kExtendedError);
  registered.insert("IfcRoot");
  expectRegistered(classes, registered, "after the failed start-up");
  EXPECT_EQ(errorOf([&] { module.uninitApp(); }), kNotInitializedYet);
  expectRegistered(classes, {"IfcRoot"}, "after the failed shut-down");
  root.release();
  root.releaseFactoryClass();
}
} // namespace RegistrationFailure
