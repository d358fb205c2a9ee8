#pragma once
// Failures of the display-list layer: the kit's HxError with a result code, or a
// short English text carried with result code 313.

#include <cstdint>

// Result codes this layer raises.
enum SrVisResultCode : uint32_t {
  kSrVisInvalidInput = 5,         // bad layout code, register load, topology or pattern
  kSrVisOutOfMemory = 9,          // metafile buffer or array data could not be allocated
  kSrVisIndexesAlreadySet = 38,   // indexes added twice to a strip, loop or fan entry
  kSrVisBadElementSize = 302,     // array element size a comparator or reader does not handle
  kSrVisTextError = 313,          // failure described by a text (throwSrVisError)
  kSrVisNullArgument = 417        // a required entry, matrix or source array is null
};

// Throws HxError with the given result code; never returns.
[[noreturn]] void hxSrVisFail(uint32_t resultCode);

// Throws HxError for a position or count that does not fit what was read.
[[noreturn]] void hxSrVisFailIndex();

// Failures described by a short English text: an HxError made from an error context that
// keeps the text, with result code 313.
class SrVisError {
 public:
  class SrVisErrorCtx;

  // Throws the message's error; never returns.
  [[noreturn]] static void fail(const char* message);
};

// Throws HxError with result code 313 and the message as description.
[[noreturn]] void throwSrVisError(const char* message);
