#pragma once
// Cancelling blocking SNMP work from another thread. A TCancelSignal is raised once and stays
// raised; a transport waiting for a reply watches its descriptor beside the socket, so the wait
// ends the moment the signal is raised instead of at the end of its time-out.

#include <atomic>
#include <stdexcept>

#include "snmp/unique_fd.h"

namespace velorin::snmp {

// A request ended by its signal. Deliberately outside the ESnmpError family: nobody weighs it as
// an agent's answer or a failure to report; whoever raised the signal drops the request's result.
class ECancelled : public std::runtime_error {
 public:
  ECancelled();
};

class TCancelSignal {
 public:
  // Raises std::system_error when the system gives no descriptor.
  TCancelSignal();
  TCancelSignal(const TCancelSignal&) = delete;
  TCancelSignal& operator=(const TCancelSignal&) = delete;

  // Any thread, any number of times; only the first call does anything.
  void Signal() noexcept;
  bool Signalled() const noexcept { return FSignalled.load(); }
  // Raises ECancelled once signalled.
  void ThrowIfSignalled() const;
  // Readable from the moment of the signal on, for poll() beside other descriptors.
  int Descriptor() const noexcept { return FRead.Get(); }

 private:
  std::atomic<bool> FSignalled{false};
  TUniqueFd FRead;
  TUniqueFd FWrite;
};

}  // namespace velorin::snmp
