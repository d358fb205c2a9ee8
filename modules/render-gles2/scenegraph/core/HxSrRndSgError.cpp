// Throw helper of the scene graph's result codes.
#include "core/HxSrRndSgError.h"

#include "kit/HxError.h"

void hxSrRndSgFail(HxSrRndSgResultCode code) { throw HxError(HxResult(code)); }
