#pragma once
#include <cstdint>
#include <string>

namespace HxIfc {

// The text of a file that holds the header of the file at path and, of its DATA section,
// every record of each label that the read around the label can keep: the label's, those
// whose text writes "#label" and those whose labels these write, in file order. The read
// around the label finds the same records in it as in the whole file, while only a block
// of the file's text and the places of its records are held. False when the file cannot
// be read or its layout is not one the cut vouches for: the whole file is to be read then.
bool textAroundLabel(const std::string& path, std::uint64_t label, std::string& text);

} // namespace HxIfc
