/*
 * Raises the two errors with which the vertex-data algorithms refuse a request.
 */
#include "insertion/InsAlgo.h"

#include "format/SrVisError.h"

namespace InsAlgoProcs {

void throw_bad_type() { hxSrVisFail(kSrVisInvalidInput); }

void throw_bad_position() { hxSrVisFailIndex(); }

}  // namespace InsAlgoProcs
