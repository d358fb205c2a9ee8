#pragma once
// The owning pointer that aggregate instances hand their iterators out in.
// The kit's HxSharedPtr is used once the kit has one; until then a standard
// shared pointer stands in under the same name.
#if __has_include("kit/HxSharedPtr.h")
#include "kit/HxSharedPtr.h"
#else
#include <memory>
template <class T> using HxSharedPtr = std::shared_ptr<T>;
#endif
