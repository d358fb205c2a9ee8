#include "io/OcctSession.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <OSD.hxx>

namespace dtkimport {
namespace {

std::mutex& sessionLock()
{
  static std::mutex lock;
  return lock;
}

} // namespace

OcctSession::OcctSession() : m_lock(sessionLock())
{
  for (int signal = 1; signal < NSIG; ++signal)
    sigaction(signal, nullptr, &m_saved[signal]);
  // The readers report every step of their transfers, and their failures in colour, on the
  // standard output, which belongs to the program (a tool's JSON); the import collects the
  // failures itself. The printers come back when the session ends.
  const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
  m_printers = messenger->Printers();
  messenger->ChangePrinters().Clear();
  // Floating-point traps stay off: the meshers divide by zero on purpose in places.
  OSD::SetSignal(OSD_SignalMode_Set, false);
}

OcctSession::~OcctSession()
{
  Message::DefaultMessenger()->ChangePrinters() = m_printers;
  for (int signal = 1; signal < NSIG; ++signal)
    if (signal != SIGKILL && signal != SIGSTOP)
      sigaction(signal, &m_saved[signal], nullptr);
}

} // namespace dtkimport
