#pragma once
// An invocation of one overlay in one viewport that lives on the stack, to ask the render
// client about it or to hand a stored list over: never counted, never deleted.

#include "kit/HxStaticRxObject.h"
#include "srvis/HxSrVisDirectRenderPartialUpdateInvocation.h"

using HxSrVisStaticDirectRenderPartialUpdateInvocation = HxStaticRxObject<HxSrVisDirectRenderPartialUpdateInvocation>;
