#pragma once
// A write given up half-way because what it makes is no longer wanted: the writer throws it
// from inside a long write once the abort it was given answers true, and whoever began the
// write catches it and throws the half-made container away. Not an error: nothing reports it.

#include "srvis/HxSrVisRenderAbort.h"

struct HxSrVisWrAbandoned
{};

// Throws HxSrVisWrAbandoned when an abort is given and answers true.
inline void hxSrVisCheckAbandoned(const HxSrVisRenderAbort* abort)
{
  if (abort && abort->isAborted())
    throw HxSrVisWrAbandoned();
}
