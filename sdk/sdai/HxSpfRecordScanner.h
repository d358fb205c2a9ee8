#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "sdai/HxSpfHeader.h"
#include "sdai/HxSpfToken.h"

namespace HxDAI {

class HxSpfTokenizer;

// One record of an exchange structure: "#label=NAME(params);" in the DATA
// section, "NAME(params);" in the HEADER section. tokens holds the parameters
// between the outer parentheses.
struct HxSpfRecord {
  std::uint64_t label = 0;
  std::string name;
  int line = 0;
  std::vector<HxSpfToken> tokens;
  std::string error;  // why the record cannot be read; empty when it can
  std::vector<std::string> warnings;  // what was wrong but read all the same
};

// Splits an exchange structure into its sections and records. A malformed
// record is kept with its error and the scan goes on at the next ';'; a
// fault of the structure itself is reported in diagnostics.
class HxSpfRecordScanner {
public:
  explicit HxSpfRecordScanner(const std::string& text) : m_text(text) {}

  // Reads "ISO-10303-21;" and the HEADER section into the header.
  bool scanHeader(HxSpfHeader& header, std::vector<HxSpfDiagnostic>& diagnostics);
  // Reads every DATA section; call after scanHeader.
  void scanData(std::vector<HxSpfRecord>& records, std::vector<HxSpfDiagnostic>& diagnostics);

private:
  void scanDataRecord(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record);
  bool scanRecordBody(HxSpfTokenizer& tokenizer, HxSpfRecord& record);
  // Moves past the rest of a record that failed; false at the end of the text.
  bool recover(HxSpfTokenizer& tokenizer);
  static void applyHeaderRecord(const HxSpfRecord& record, HxSpfHeader& header);

  const std::string& m_text;
  std::size_t m_dataStart = 0;
  HxSpfToken m_last;  // the last token a record scan took
};

}  // namespace HxDAI
