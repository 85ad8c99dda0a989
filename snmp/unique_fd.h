#pragma once
// A POSIX descriptor with one owner: closed when its owner goes, movable, never copied.

#include <unistd.h>

namespace velorin::snmp {

class TUniqueFd {
 public:
  TUniqueFd() = default;
  explicit TUniqueFd(int fd) noexcept : FFd(fd) {}
  ~TUniqueFd() { Reset(); }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;
  TUniqueFd(TUniqueFd&& other) noexcept : FFd(other.FFd) { other.FFd = -1; }
  TUniqueFd& operator=(TUniqueFd&& other) noexcept {
    if (this != &other) {
      Reset();
      FFd = other.FFd;
      other.FFd = -1;
    }
    return *this;
  }

  int Get() const noexcept { return FFd; }
  bool Valid() const noexcept { return FFd >= 0; }

 private:
  void Reset() noexcept {
    if (FFd >= 0) ::close(FFd);
    FFd = -1;
  }
  int FFd = -1;
};

}  // namespace velorin::snmp
