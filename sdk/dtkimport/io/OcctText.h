#pragma once

#include "kit/HxString.h"

#include <string>
#include <string_view>

class Standard_Failure;
class TCollection_ExtendedString;

namespace dtkimport {

// Between Open CASCADE's UTF-16 strings, UTF-8 and the SDK's wide strings.
HxString toHxString(std::string_view utf8);
HxString hxStringOf(const TCollection_ExtendedString& text);
std::string toUtf8(const HxString& text);
std::string utf8Of(const TCollection_ExtendedString& text);
// The start of a piece of a file's text, quoted for a message ("..." where it goes on).
std::string quotedStart(std::string_view text);

// A text of Open CASCADE's own (an exception's, a reader's note), said in the import's words:
// what went wrong, with its text, on one line, in a parenthesis for the detail it gives
// ("Open CASCADE failed while meshing it (BRepMesh_IncrementalMesh::initParameters : invalid
// parameter value)"). Its text alone is no message to a user: it names its own functions.
std::string withOcctDetail(const std::string& what, std::string_view detail);
// What its reader's notes on a file are, said before its words.
constexpr const char* kReaderNote = "Open CASCADE's reader found a fault in the file and read past it";
// The detail of one of its exceptions: its text, or the kind of failure where it has none.
std::string failureDetail(const Standard_Failure& failure);

} // namespace dtkimport
