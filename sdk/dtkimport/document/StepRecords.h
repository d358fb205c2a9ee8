#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dtkimport {

// The records of a STEP file's data section, found by instance number, with their parameters
// split at the top level: enough to follow a few references through a file that Open CASCADE
// was not let read whole. Strings and comments are stepped over; nothing is copied.
class StepRecords
{
public:
  explicit StepRecords(std::string_view text);

  // The number of the record whose text holds the offset; 0 when none does.
  std::uint64_t numberAt(std::size_t offset) const;
  // The parameters of the named entity of record number (of a part of a complex record, or
  // of the record itself); empty when the record or the entity is not there.
  std::vector<std::string_view> parameters(std::uint64_t number, std::string_view entity) const;
  // The entity name a simple record starts with ("CARTESIAN_POINT"); empty for a complex
  // record or a number that is not there.
  std::string_view keyword(std::uint64_t number) const;
  // Every record's number, in the text's order.
  std::vector<std::uint64_t> numbers() const;

  // "#12" -> 12; 0 for anything else.
  static std::uint64_t reference(std::string_view parameter);
  // "(1.,2.5,-3.E-1)" -> its numbers; empty when it is not a list of numbers.
  static std::vector<double> numbers(std::string_view parameter);
  // "((1,2),(3))" -> "(1,2)" and "(3)"; empty when it is not a list.
  static std::vector<std::string_view> items(std::string_view parameter);
  // "'Bolt'" -> Bolt (a quote doubled inside stays doubled); empty for anything else.
  static std::string_view text(std::string_view parameter);

private:
  struct Span
  {
    std::size_t begin = 0; // just past the '='
    std::size_t end = 0;   // at the ';'
  };

  std::string_view m_text;
  std::unordered_map<std::uint64_t, Span> m_records;
  std::vector<std::pair<std::size_t, std::uint64_t>> m_starts; // (record's '#', number), in the text's order
};

} // namespace dtkimport
