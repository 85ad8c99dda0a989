#pragma once
// Reading one fuzz input in pieces: a few leading bytes choose a mode, the rest is the message.
// Running out of input is no error; what is missing reads as zero or empty.

#include <cstddef>
#include <cstdint>
#include <span>

namespace velorin::fuzz {

class TFuzzInput {
 public:
  TFuzzInput(const std::uint8_t* data, std::size_t size) : FData(data, size) {}

  std::uint8_t Byte() {
    if (FData.empty()) return 0;
    const std::uint8_t b = FData.front();
    FData = FData.subspan(1);
    return b;
  }

  std::uint16_t Word() {
    const std::uint16_t high = Byte();
    return static_cast<std::uint16_t>(high << 8 | Byte());
  }

  // The next count bytes, fewer when the input ends first.
  std::span<const std::uint8_t> Take(std::size_t count) {
    const std::span<const std::uint8_t> part = FData.first(count < FData.size() ? count : FData.size());
    FData = FData.subspan(part.size());
    return part;
  }

  std::span<const std::uint8_t> Rest() { return Take(FData.size()); }
  bool Empty() const { return FData.empty(); }

 private:
  std::span<const std::uint8_t> FData;
};

// Stops the run with a message when a property of the code under test does not hold: libFuzzer
// then keeps the input as a crash.
[[noreturn]] void Fail(const char* what);

inline void Check(bool condition, const char* what) {
  if (!condition) Fail(what);
}

}  // namespace velorin::fuzz
