#pragma once

#include <Message_SequenceOfPrinters.hxx>

#include <csignal>
#include <mutex>

namespace dtkimport {

// Open CASCADE's readers share their settings, messenger and signal handlers process-wide,
// so an import holds a session for all its use of them, one import at a time. While the
// session lasts Open CASCADE's signal handlers are in place, as its own tools run them: a
// fault inside its guarded code (a damaged record that leaves a reference to nothing)
// becomes a Standard_Failure that the reader records or the import reports, not a crash.
// The handlers that were there before come back when the session ends. Open CASCADE's
// messages print nowhere while it lasts.
class OcctSession
{
public:
  OcctSession();
  ~OcctSession();

  OcctSession(const OcctSession&) = delete;
  OcctSession& operator=(const OcctSession&) = delete;

private:
  std::unique_lock<std::mutex> m_lock;
  struct sigaction m_saved[NSIG];
  Message_SequenceOfPrinters m_printers;
};

} // namespace dtkimport
