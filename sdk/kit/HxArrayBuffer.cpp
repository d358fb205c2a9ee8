#include "kit/HxArrayBuffer.h"

// Arrays that grow from empty double their length on each reallocation.
HxArrayBuffer HxArrayBuffer::g_empty_array_buffer = {{1}, -100, 0, 0};
