#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dtkimport {

// A part file a STEP assembly refers to by a DOCUMENT_FILE record (an assembly exported as
// separate files holds no geometry of its own).
struct ExternalPart
{
  std::uint64_t record = 0;       // the DOCUMENT_FILE's instance number
  std::string written;            // the file as the record names it ("C:\Work\Part1.STEP")
  std::string beside;             // the path of the file of that name beside the assembly; empty for none
  std::size_t begin = 0, end = 0; // the record's file name in the text, inside its quotes
};

// The part files the assembly's DOCUMENT_FILE records name, each found beside the assembly by
// its name alone, in any case: writers give the folder they wrote it in, and a system whose
// names ignore case.
std::vector<ExternalPart> externalPartsOf(std::string_view text, const std::string& assemblyPath);

// "the assembly's parts lie in 2 files it names: Part1.STEP (beside it), Part2.STEP (not beside
// it)"; empty for none.
std::string externalPartsText(const std::vector<ExternalPart>& parts);

} // namespace dtkimport
