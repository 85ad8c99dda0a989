#include "snmp/cancel_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace velorin::snmp {
namespace {

// Close-on-exec, so a program started meanwhile (the system's "open" command) inherits nothing.
void OpenPipe(int (&fds)[2]) {
#if defined(__linux__)
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe2");
#else
  if (::pipe(fds) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  ::fcntl(fds[0], F_SETFD, FD_CLOEXEC);
  ::fcntl(fds[1], F_SETFD, FD_CLOEXEC);
#endif
}

}  // namespace

ECancelled::ECancelled() : std::runtime_error("Abgebrochen.") {}

TCancelSignal::TCancelSignal() {
  int fds[2] = {-1, -1};
  OpenPipe(fds);
  FRead = TUniqueFd(fds[0]);
  FWrite = TUniqueFd(fds[1]);
}

void TCancelSignal::Signal() noexcept {
  if (FSignalled.exchange(true)) return;
  // One byte into an empty pipe never blocks; it is never read, so the read end stays readable.
  const char byte = 1;
  while (::write(FWrite.Get(), &byte, 1) < 0 && errno == EINTR) {
  }
}

void TCancelSignal::ThrowIfSignalled() const {
  if (Signalled()) throw ECancelled();
}

}  // namespace velorin::snmp
