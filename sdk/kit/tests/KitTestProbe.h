#pragma once

#include "kit/HxRxObject.h"

// Put by the loader tests into the service dictionary under kKitTestProbeName; the
// test module reports its life events to it. It lives in the test program, so it
// outlives the module.
class KitTestProbe : public HxRxObject {
public:
  virtual void record(const wchar_t* event) = 0;
};

inline const wchar_t* const kKitTestProbeName = L"KitTestProbe";
// Present in the service dictionary: the test module's initApp throws.
inline const wchar_t* const kKitTestFailInitName = L"KitTestModuleFailInit";
