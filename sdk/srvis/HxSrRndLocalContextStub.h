#pragma once

#include "srvis/HxSrRndLocalContext.h"

// A local context without GL, for render modules that draw nothing themselves: it counts as
// created, makes nothing current and presents nothing, offers no extension and no registry,
// and every GL call of its function face does nothing and answers 0.
class HxSrRndLocalContextStub : public HxSrRndLocalContext
{
public:
  void createContext(HxSrVisRenderClient*) override {}
  void destroyContext() override {}
  bool isContextCreated() const override { return true; }
  void makeCurrentContext() override {}
  void presentContext() override {}
};
