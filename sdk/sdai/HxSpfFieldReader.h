#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "sdai/HxSpfFilerBase.h"
#include "sdai/HxSpfHeader.h"
#include "sdai/HxSpfRecordScanner.h"
#include "sdai/HxSpfTokenizer.h"

namespace HxDAI {

class ApplicationInstance;
class HxSpfLabelIndex;

// Reads the fields of located records into their instances. The reader of a
// file runs one per thread, each with its own tokens, position and list of
// problems; the problems name their record's place in the file so that the
// reader can give them in file order whatever thread found them.
class HxSpfFieldReader : public HxSpfFilerBase
{
public:
  using Problem = std::pair<std::size_t, HxSpfDiagnostic>; // the record's place, what was wrong

  HxSpfFieldReader(const HxSpfRecordScanner& scanner, const HxSpfLabelIndex& labels);

  // Splits the record at place `index` into its tokens; false, with the
  // error among the problems, when it cannot be split.
  bool scan(const HxSpfRecordSpan& span, std::size_t index);
  // The record last scanned, its parameters split into tokens.
  const HxSpfRecord& record() const noexcept { return m_record; }
  // Reads the record last scanned into its instance.
  void read(ApplicationInstance& instance);

  // Takes the problems found so far.
  std::vector<Problem> takeProblems();

  // The diagnostic of a record: its line, label and entity in front of the message.
  static HxSpfDiagnostic diagnosticFor(const HxSpfRecord& record, const std::string& message, bool warning);

private:
  void report(const std::string& message, bool warning);
  // Reports enumeration items that the entity's types do not have.
  void checkEnumerations(const ApplicationInstance& instance);
  // Asks the cache for the id records the record's references name.
  void prefetchReferencedStubs() const;

  const HxSpfRecordScanner& m_scanner;
  const HxSpfLabelIndex& m_referenceLabels;
  HxSpfTokenizer m_tokenizer;
  HxSpfRecord m_record;
  std::size_t m_index = 0;
  std::vector<Problem> m_problems;
};

} // namespace HxDAI
