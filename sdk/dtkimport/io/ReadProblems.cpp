#include "io/ReadProblems.h"

#include "io/OcctText.h"

#include <TCollection_AsciiString.hxx>

namespace dtkimport {
namespace {

// The STEP parser reports each record it skips as a trace line "**** ERR ... Line N: ..."
// and closes with their count, which the list does not need.
constexpr const char* kParserError = "ERR ";
constexpr const char* kParserCount = "Fails Count";

} // namespace

void ReadProblems::send(const TCollection_AsciiString& text, const Message_Gravity gravity) const
{
  std::string message = text.ToCString();
  const auto first = message.find_first_not_of(" \t\r\n*");
  const auto last = message.find_last_not_of(" \t\r\n*");
  if (first == std::string::npos)
    return;
  message = message.substr(first, last - first + 1);
  const bool parserError = message.rfind(kParserError, 0) == 0;
  if (parserError && message.find(kParserCount) == std::string::npos)
    m_messages.push_back(withOcctDetail(kReaderNote, message.substr(std::char_traits<char>::length(kParserError))));
  else if (!parserError && gravity >= Message_Fail)
    m_messages.push_back(withOcctDetail(kReaderNote, message));
}

} // namespace dtkimport
