#pragma once

#include <Message_Printer.hxx>

#include <string>
#include <vector>

namespace dtkimport {

// Collects the failures Open CASCADE's readers report while they go on reading (records
// they could not parse and skipped, with their line), so that the import can say what it
// left out. Attach it to the default messenger for the read only.
class ReadProblems : public Message_Printer
{
  DEFINE_STANDARD_RTTI_INLINE(ReadProblems, Message_Printer)

public:
  // Every gravity: the STEP parser reports skipped records as traces.
  ReadProblems() { SetTraceLevel(Message_Trace); }

  const std::vector<std::string>& messages() const { return m_messages; }

protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity gravity) const override;

private:
  mutable std::vector<std::string> m_messages;
};

} // namespace dtkimport
