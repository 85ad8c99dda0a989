#pragma once
// The UDP client under TSnmpClient: one unconnected socket, a datagram sent to host:port and
// datagrams received with their sender, so the client can tell the agent's replies from others.
// Behind an interface so tests can put a fake in its place. A wait can be cut short from another
// thread through a TCancelSignal.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "snmp/cancel_signal.h"

namespace velorin::snmp {

// A failure of the transport itself (unresolvable host, no route, socket error). Deliberately not
// an ESnmpError: callers weigh it differently from an agent that does not answer.
class EUdpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Numeric address text (inet_ntop form, "%scope" for a scoped IPv6 address) and port.
struct TUdpPeer {
  std::string Address;
  std::uint16_t Port = 0;
  friend bool operator==(const TUdpPeer&, const TUdpPeer&) = default;
};

struct TUdpDatagram {
  std::vector<std::uint8_t> Data;  // exactly the datagram's bytes (may be empty)
  TUdpPeer Sender;
};

class IUdpTransport {
 public:
  virtual ~IUdpTransport() = default;
  // Sends one datagram, resolving host (a name, an IPv4 or IPv6 literal, optionally in
  // brackets) as needed; returns the address it went to. Raises EUdpError.
  virtual TUdpPeer Send(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> data) = 0;
  // Waits up to timeoutMs for one datagram; nullopt when none arrived. Raises EUdpError, and
  // ECancelled as soon as the watched signal is raised (at once when it already is).
  virtual std::optional<TUdpDatagram> Receive(std::int32_t timeoutMs) = 0;
  // The signal that ends a wait of Receive; null watches none. The default ignores it, which suits
  // transports that never block (test fakes); the caller checks the signal between waits anyway.
  virtual void WatchCancel(std::shared_ptr<const TCancelSignal> signal) { (void)signal; }
};

// The POSIX implementation (getaddrinfo, sendto, poll of the socket and the signal + recvfrom).
std::unique_ptr<IUdpTransport> CreateUdpTransport();

}  // namespace velorin::snmp
