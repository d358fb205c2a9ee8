#pragma once
// User-function metafiles: a container whose only record names a function and its argument,
// so renderer code runs at an exact place of a metafile list. Only pairs built by this
// process and whose metafile still exists are ever called.

#include <cstdint>

#include "format/HxSrVisFlatMetafileContainer.h"
#include "kit/HxSmartPtr.h"

using HxSrRndUserFunction = void (*)(void*);

// A new container (display flags 0x25) holding the user-entry record of the pair, with the
// only reference; the pair is callable until the container is destroyed.
HxSmartPtr<HxSrVisMetafileContainer> hxSrRndBuildUserFunctionMetafile(HxSrRndUserFunction function, void* argument);

// Calls the function a user-entry record names (the bytes after its length field): true when
// a function was called.
bool HxSrRndExecuteMetafileFunction(const uint8_t* data, uint32_t length);

// Hexadecimal text of a value, most significant nibble first; no terminating zero. Answers
// the number of characters written (0 to 16).
uint32_t ExGsMakeHex(uint64_t value, char* out, bool lowerCase, bool leadingZeros);
// The value of up to 16 hexadecimal characters; any other character counts as 0.
uint64_t ExGsDecodeHex(const char* text, uint32_t count);
