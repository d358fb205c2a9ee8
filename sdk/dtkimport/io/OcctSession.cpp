#include "io/OcctSession.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <OSD.hxx>

namespace dtkimport {
namespace {

std::mutex& sessionLock()
{
  static std::mutex lock;
  return lock;
}

// The readers report every step of their transfers on the standard output; only their
// failures are of interest, and the import collects those itself.
void quietMessages()
{
  for (Message_SequenceOfPrinters::Iterator it(Message::DefaultMessenger()->Printers()); it.More(); it.Next())
    it.Value()->SetTraceLevel(Message_Fail);
}

} // namespace

OcctSession::OcctSession() : m_lock(sessionLock())
{
  for (int signal = 1; signal < NSIG; ++signal)
    sigaction(signal, nullptr, &m_saved[signal]);
  quietMessages();
  // Floating-point traps stay off: the meshers divide by zero on purpose in places.
  OSD::SetSignal(OSD_SignalMode_Set, false);
}

OcctSession::~OcctSession()
{
  for (int signal = 1; signal < NSIG; ++signal)
    if (signal != SIGKILL && signal != SIGSTOP)
      sigaction(signal, &m_saved[signal], nullptr);
}

} // namespace dtkimport
