#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "sdai/HxSpfHeader.h"
#include "sdai/HxSpfToken.h"
#include "sdai/HxSpfTokenList.h"

namespace HxDAI {

class HxSpfTokenizer;

// One record of an exchange structure: "#label=NAME(params);" in the DATA
// section, "NAME(params);" in the HEADER section. tokens holds the parameters
// between the outer parentheses.
struct HxSpfRecord
{
  std::uint64_t label = 0;
  std::string name;
  int line = 0;
  HxSpfTokenList tokens;
  std::size_t enumerations = 0;      // how many of the tokens are enumerations
  std::size_t references = 0;        // how many of the tokens are instance names
  std::string error;                 // why the record cannot be read; empty when it can
  std::vector<std::string> warnings; // what was wrong but read all the same
};

// Where one DATA record sits in the text, its parameters not yet split into
// tokens: a large file is read record by record without holding the tokens
// of all of them. The entity name is interned (see names()).
struct HxSpfRecordSpan
{
  std::uint64_t label = 0;
  std::size_t body = 0;   // just inside the '(' that opens the parameters
  std::uint32_t name = 0; // index into the scanner's names
  int line = 0;
};

// Splits an exchange structure into its sections and records. A malformed
// record is kept with its error and the scan goes on at the next ';'; a
// fault of the structure itself is reported in diagnostics.
class HxSpfRecordScanner
{
public:
  explicit HxSpfRecordScanner(const std::string& text) : m_text(text) {}

  // Reads "ISO-10303-21;" and the HEADER section into the header.
  bool scanHeader(HxSpfHeader& header, std::vector<HxSpfDiagnostic>& diagnostics);
  // Reads every DATA section; call after scanHeader.
  void scanData(std::vector<HxSpfRecord>& records, std::vector<HxSpfDiagnostic>& diagnostics);

  // Locates every record of the DATA sections without tokenizing their
  // parameters; records whose start or end is malformed, or that hold a token
  // the tokenizer cannot read, go to failed with their error. Call after scanHeader. With pieces above one the text is
  // cut at record ends into that many pieces located on threads of their own; spans, failures and diagnostics are those
  // of a scan in one piece.
  void indexData(std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
                 std::vector<HxSpfDiagnostic>& diagnostics, unsigned pieces = 1);
  // The entity names of indexData, upper case, each once.
  const std::vector<std::string>& names() const noexcept { return m_names; }
  // The parameters of a located record into record (its tokens, warnings and
  // error replaced), read with the caller's tokenizer over this text, so that
  // several threads can split records at once; false when they cannot be read.
  bool scanSpan(const HxSpfRecordSpan& span, HxSpfTokenizer& tokenizer, HxSpfRecord& record) const;
  const std::string& text() const noexcept { return m_text; }

private:
  // Where a walk through the DATA sections is, between two records.
  struct WalkState
  {
    std::size_t offset = 0;
    int line = 1;
    bool inData = false;
    bool finished = false; // the text or its END-ISO-10303-21 was reached
  };
  // What indexData found in one piece of the text, names local to the piece.
  struct Piece
  {
    std::vector<HxSpfRecordSpan> spans;
    std::vector<HxSpfRecord> failed;
    std::vector<HxSpfDiagnostic> diagnostics;
    std::vector<std::string> names;
    WalkState end;
  };

  // Locates the records from state on until a record starts at or past limit.
  Piece indexPiece(const WalkState& from, std::size_t limit) const;
  // Where the text may be cut into pieces: just after a ';' that looks like
  // a record's end, the data start first and the text's end last.
  std::vector<std::size_t> pieceStarts(unsigned pieces) const;
  // Adds a piece's findings, its names made this scanner's.
  void append(Piece& piece, std::vector<HxSpfRecordSpan>& spans, std::vector<HxSpfRecord>& failed,
              std::vector<HxSpfDiagnostic>& diagnostics);
  // The "=NAME(" after a record's instance name, as files mostly write it
  // (upper case, nothing but spaces between): the record's name and label as
  // scanDataRecord gives them, past the '('; false, with nothing read, for
  // any other form.
  bool passPlainHead(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record);
  // The record's name and label, and with withBody its parameters.
  void scanDataRecord(HxSpfTokenizer& tokenizer, const HxSpfToken& first, HxSpfRecord& record, bool withBody);
  bool scanRecordBody(HxSpfTokenizer& tokenizer, HxSpfRecord& record)
  {
    return scanParameters(tokenizer, record, m_last);
  }
  // The parameters between the record's parentheses and the ';' after them;
  // last receives the last token taken.
  static bool scanParameters(HxSpfTokenizer& tokenizer, HxSpfRecord& record, HxSpfToken& last);
  // Walks the DATA sections from state on and hands each record's first token
  // to record, which reads the record and answers false when the text ends
  // inside it. Stops between two records once at or past limit.
  template <class Record>
  WalkState walkData(WalkState state, std::size_t limit, std::vector<HxSpfDiagnostic>& diagnostics, Record&& record);
  WalkState dataStart() const { return WalkState{m_dataStart, m_dataLine, false, false}; }
  // Moves past the rest of a record that failed; false at the end of the text.
  bool recover(HxSpfTokenizer& tokenizer);
  // recover, with a diagnostic when the text ends inside the failed record.
  bool goOnAfter(HxSpfTokenizer& tokenizer, const HxSpfRecord& failed, std::vector<HxSpfDiagnostic>& diagnostics);
  static void applyHeaderRecord(const HxSpfRecord& record, HxSpfHeader& header);

  std::uint32_t internName(const std::string& name);

  const std::string& m_text;
  std::size_t m_dataStart = 0;
  int m_dataLine = 1;
  std::vector<std::string> m_names;
  std::unordered_map<std::string, std::uint32_t> m_nameIds;
  std::uint32_t m_lastName = 0; // the name interned last
  HxSpfToken m_last;            // the last token a record scan took
};

} // namespace HxDAI
