/*
 * Turns a filer failure into an HxError carrying the message.
 */
#include "gs/HxGsFilerError.h"

#include "kit/HxError.h"

void hxGsFilerFail(const char* message) { throw HxError(kInvalidInput, HxString(message)); }
