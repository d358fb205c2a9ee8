#pragma once
// Files that a drawing or a model names: its fonts and shape files, the part files of an
// assembly, the material libraries of a mesh. Whatever the name leads to, such a file is read
// here by one rule: a regular file (a link is followed to one) no larger than its kind holds.
// A folder, a device, a pipe or a socket, or a file past its kind's size, is refused before
// a byte is read, so that a name cannot make a reader wait on a pipe or read /dev/zero until
// memory ends; the reason comes back, for the caller to name the file and go on without it.

#include "kit/HxKitExport.h"

#include <cstdint>
#include <string>

enum class HxNamedFileKind
{
  kFontProgram,    // a TrueType or OpenType font, or a collection of them
  kShapeFont,      // a compiled shape or big font
  kModelPart,      // a part file an assembly names
  kMaterialLibrary // the material library of a mesh
};

struct HXKIT_EXPORT HxNamedFile
{
  enum Outcome
  {
    kRead,    // `bytes` holds the file (or, checked only, it may be read)
    kMissing, // nothing of that name: the caller may take it for a name that is no file
    kRefused  // there is something, and `problem` says why it is not read
  };
  Outcome outcome = kRefused;
  std::string bytes;
  // Why the file is not read, as a clause that follows its name: "it is a folder".
  std::string problem;

  bool isRead() const { return outcome == kRead; }

  // What files of the kind are called in a message: "font file".
  static const char* kindName(HxNamedFileKind kind);
  // The size past which a file of the kind is refused, in bytes.
  static std::uint64_t sizeLimit(HxNamedFileKind kind);
  // Whether the file may be read, without reading it (for a library that opens the file
  // itself): kRead with no bytes when it may.
  static HxNamedFile check(const std::string& path, HxNamedFileKind kind);
  // The whole file, read as a file of its kind. Memory that runs out throws std::bad_alloc.
  static HxNamedFile read(const std::string& path, HxNamedFileKind kind);
};
