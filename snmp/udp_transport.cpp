/*
 * A UDP transport over one unconnected POSIX socket. Send resolves the host lazily, caches the
 * target address and its numeric peer form, and sends with sendto. Receive then polls that socket
 * together with an optional cancel descriptor and returns each datagram with its sender. Before
 * the first successful Send there is no socket, so Receive returns nullopt without waiting. A
 * later Send to a host of another address family replaces the socket.
 */
#include "snmp/udp_transport.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

#include "snmp/unique_fd.h"

namespace velorin::snmp {
namespace {

// recvfrom silently truncates a datagram larger than the buffer, so the buffer is sized above the
// largest UDP payload.
constexpr std::size_t kReceiveBufferSize = 65536;  // any UDP datagram fits

// Turns an errno value into the system's message text.
std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Endpoint(const std::string& host, std::uint16_t port) { return host + ":" + std::to_string(port); }

// "[::1]" as typed in a HOST:PORT form means "::1".
std::string StripBrackets(const std::string& host) {
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

// An address family other than IPv4 or IPv6 gives an empty address and port 0. A scoped IPv6
// address gains its numeric scope, for example "fe80::1%2".
TUdpPeer PeerOf(const sockaddr_storage& address) {
  TUdpPeer peer;
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(address);
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    peer.Address = text;
    peer.Port = ntohs(a.sin_port);
  } else if (address.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(address);
    inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
    peer.Address = text;
    if (a.sin6_scope_id != 0) peer.Address += "%" + std::to_string(a.sin6_scope_id);
    peer.Port = ntohs(a.sin6_port);
  }
  return peer;
}

struct TAddrInfoFree {
  void operator()(addrinfo* list) const { freeaddrinfo(list); }
};

class TUdpTransport final : public IUdpTransport {
 public:
  TUdpPeer Send(const std::string& host, std::uint16_t port, std::span<const std::uint8_t> data) override {
    Resolve(host, port);
    if (::sendto(FSocket.Get(), data.data(), data.size(), 0, reinterpret_cast<const sockaddr*>(&FTarget),
                 FTargetLength) < 0)
      throw EUdpError(Endpoint(host, port) + ": " + ErrnoText(errno));
    // The returned peer has the same numeric form as a received datagram's Sender, so the caller
    // can compare the two directly.
    return FTargetPeer;
  }

  std::optional<TUdpDatagram> Receive(std::int32_t timeoutMs) override {
    // This check comes before the socket check, so an already raised signal throws even before
    // anything has been sent.
    if (FCancel) FCancel->ThrowIfSignalled();
    if (!FSocket.Valid()) return std::nullopt;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so retries after EINTR or a discarded error do not extend the
    // total wait. A negative timeout becomes a single immediate poll.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    while (true) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      // poll() skips a negative descriptor, so without a signal only the socket is watched.
      pollfd p[2] = {{FSocket.Get(), POLLIN, 0}, {FCancel ? FCancel->Descriptor() : -1, POLLIN, 0}};
      // Example: with a 500 ms timeout and an EINTR after 200 ms, the next poll waits about 300
      // ms. Once the deadline has passed, poll returns at once.
      const int ready = ::poll(p, 2, left > 0 ? static_cast<int>(left) : 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) throw EUdpError(ErrnoText(errno));
      // Cancellation wins even when a datagram is ready at the same moment.
      if (p[1].revents != 0) throw ECancelled();
      if (ready == 0) return std::nullopt;
      sockaddr_storage from{};
      socklen_t fromLength = sizeof from;
      const ssize_t n = ::recvfrom(FSocket.Get(), FBuffer.data(), FBuffer.size(), 0,
                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
      if (n < 0) {
        // Reported ICMP errors of earlier datagrams and spurious wake-ups are no datagram.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNREFUSED) continue;
        throw EUdpError(ErrnoText(errno));
      }
      // Exactly n bytes are copied, so a zero-length datagram gives empty Data.
      return TUdpDatagram{std::vector<std::uint8_t>(FBuffer.begin(), FBuffer.begin() + n), PeerOf(from)};
    }
  }

  // The new signal replaces the previous one, and null stops watching.
  void WatchCancel(std::shared_ptr<const TCancelSignal> signal) override { FCancel = std::move(signal); }

 private:
  // Resolves once per host and port; prefers IPv4 when a name has both kinds of address.
  void Resolve(const std::string& host, std::uint16_t port) {
    // The cache key is the host text as typed, so "[::1]" and "::1" are resolved separately.
    if (FSocket.Valid() && host == FResolvedHost && port == FResolvedPort) return;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    // The port is always passed as digits, so no service lookup is needed.
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* raw = nullptr;
    const std::string name = StripBrackets(host);
    const int rc = ::getaddrinfo(name.c_str(), std::to_string(port).c_str(), &hints, &raw);
    // EAI_SYSTEM leaves the real cause in errno. A failure here leaves the previous target and
    // socket untouched.
    if (rc != 0) throw EUdpError(Endpoint(host, port) + ": " + (rc == EAI_SYSTEM ? ErrnoText(errno) : gai_strerror(rc)));
    std::unique_ptr<addrinfo, TAddrInfoFree> list(raw);
    // The first entry is the default; the loop overrides it with the first IPv4 entry if there is
    // one.
    const addrinfo* chosen = list.get();
    for (const addrinfo* a = list.get(); a != nullptr; a = a->ai_next)
      if (a->ai_family == AF_INET) {
        chosen = a;
        break;
      }
    // The socket is kept across targets of the same family. Moving a new one in closes the old
    // socket, along with any datagrams still queued on it.
    if (!FSocket.Valid() || chosen->ai_family != FFamily) {
      TUniqueFd s(::socket(chosen->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP));
      if (!s.Valid()) throw EUdpError(Endpoint(host, port) + ": " + ErrnoText(errno));
      FSocket = std::move(s);
      FFamily = chosen->ai_family;
    }
    // Zeroing first leaves no stale bytes past ai_addrlen in the larger sockaddr_storage.
    std::memset(&FTarget, 0, sizeof FTarget);
    std::memcpy(&FTarget, chosen->ai_addr, chosen->ai_addrlen);
    FTargetLength = chosen->ai_addrlen;
    FTargetPeer = PeerOf(FTarget);
    // The cache key is stored only after every step has succeeded, so a failed resolution cannot
    // leave a stale key behind.
    FResolvedHost = host;
    FResolvedPort = port;
  }

  TUniqueFd FSocket;
  std::shared_ptr<const TCancelSignal> FCancel;
  // Holds the family of FSocket, which decides whether the next target needs a new socket.
  int FFamily = AF_UNSPEC;
  std::string FResolvedHost;
  std::uint16_t FResolvedPort = 0;
  sockaddr_storage FTarget{};
  socklen_t FTargetLength = 0;
  TUdpPeer FTargetPeer;
  // Allocated once per transport and reused by every Receive.
  std::vector<std::uint8_t> FBuffer = std::vector<std::uint8_t>(kReceiveBufferSize);
};

}  // namespace

// Each transport starts with no socket and no signal until Send and WatchCancel are called.
std::unique_ptr<IUdpTransport> CreateUdpTransport() { return std::make_unique<TUdpTransport>(); }

}  // namespace velorin::snmp
