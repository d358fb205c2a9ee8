#pragma once

#include "kit/HxRxObject.h"

// A kit object that lives outside reference counting (a static or a member):
// addRef and release do nothing and it always reports one reference.
template <class T>
class HxStaticRxObject : public T {
public:
  using T::T;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 1; }
};
