#pragma once

#include "srvis/HxSrRndLocalContext.h"

#include <set>
#include <string>

// A local context without GL that answers extension and entry-point questions from sets
// and counts how often it is asked.
class FakeLocalContext : public HxSrRndLocalContext
{
public:
  void addRef() override {}
  void release() override {}
  void createContext(HxSrVisRenderClient*) override {}
  void destroyContext() override {}
  bool isContextCreated() const override { return true; }
  void makeCurrentContext() override {}
  void presentContext() override {}
  bool isExtensionBasedEmulation() const override { return desktop; }
  bool isExtensionSupported(const char* name) const override
  {
    ++questions;
    return extensions.count(name) > 0;
  }
  void* acquireExtensionFunctionPtr(const char* name) const override
  {
    ++lookups;
    return functions.count(name) ? const_cast<FakeLocalContext*>(this) : nullptr;
  }
  void CreateExtensionRegistry() const override;

  bool desktop = true;
  std::set<std::string> extensions;
  std::set<std::string> functions;
  mutable int questions = 0;
  mutable int lookups = 0;
};
