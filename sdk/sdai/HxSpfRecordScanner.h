#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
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

// Where one DATA record sits in the text, its parameters not yet split into
// tokens: a large file is read record by record without holding the tokens
// of all of them. The entity name is interned (see names()).
struct HxSpfRecordSpan {
  std::uint64_t label = 0;
  std::size_t body = 0;     // just inside the '(' that opens the parameters
  std::uint32_t name = 0;   // index into the scanner's names
  int line = 0;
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

  // Locates every record of the DATA sections without tokenizing their
  // parameters; records whose start or end is malformed go to failed with
  // their error. Call after scanHeader.
  void indexData(std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
                 std::vector<HxSpfDiagnostic>& diagnostics);
  // The entity names of indexData, upper case, each once.
  const std::vector<std::string>& names() const noexcept { return m_names; }
  // The parameters of a located record into record (its tokens, warnings and
  // error replaced), read with the caller's tokenizer over this text, so that
  // several threads can split records at once; false when they cannot be read.
  bool scanSpan(const HxSpfRecordSpan& span, HxSpfTokenizer& tokenizer, HxSpfRecord& record) const;
  const std::string& text() const noexcept { return m_text; }

private:
  // The record's name and label, and with withBody its parameters.
  void scanDataRecord(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record, bool withBody);
  bool scanRecordBody(HxSpfTokenizer& tokenizer, HxSpfRecord& record) { return scanParameters(tokenizer, record, m_last); }
  // The parameters between the record's parentheses and the ';' after them;
  // last receives the last token taken.
  static bool scanParameters(HxSpfTokenizer& tokenizer, HxSpfRecord& record, HxSpfToken& last);
  // Walks the DATA sections and hands each record's first token to record,
  // which reads the record and answers false when the text ends inside it.
  template <class Record>
  void walkData(std::vector<HxSpfDiagnostic>& diagnostics, Record&& record);
  // Moves past the rest of a record that failed; false at the end of the text.
  bool recover(HxSpfTokenizer& tokenizer);
  // recover, with a diagnostic when the text ends inside the failed record.
  bool goOnAfter(HxSpfTokenizer& tokenizer, const HxSpfRecord& failed, std::vector<HxSpfDiagnostic>& diagnostics);
  static void applyHeaderRecord(const HxSpfRecord& record, HxSpfHeader& header);

  std::uint32_t internName(const std::string& name);

  const std::string& m_text;
  std::size_t m_dataStart = 0;
  std::vector<std::string> m_names;
  std::unordered_map<std::string, std::uint32_t> m_nameIds;
  HxSpfToken m_last;  // the last token a record scan took
};

}  // namespace HxDAI
