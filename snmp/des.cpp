/*
 * Encrypts and decrypts in DES-CBC over byte spans. DesKeySchedule turns the first 8 key bytes
 * into 16 round subkeys. DesCryptBlock runs the initial permutation, sixteen Feistel rounds and
 * the final permutation on one 64-bit block. The two exported functions chain blocks with the IV.
 * The FIPS tables are checked by static_assert and folded at compile time into byte tables for IP
 * and FP and combined S-box-and-P tables, so no per-block work walks a table bit by bit. Subkeys
 * live on the stack and are passed to SecureWipe before each function returns.
 */
#include "snmp/des.h"

#include "snmp/secure_wipe.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace velorin::snmp {

namespace {

// clang-format off
// The tables of FIPS 46-3. Permutations hold 1-based bit positions counted from the most
// significant bit of their input.
constexpr std::array<std::uint8_t, 64> kIp{
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,  //
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,  //
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,  //
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// FP is proved below to be the inverse of IP, so DesCryptBlock's last step undoes its first, apart
// from the half swap.
constexpr std::array<std::uint8_t, 64> kFp{
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,  //
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,  //
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,  //
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Expands 32 bits to 48 by repeating the edge bits of each 4-bit group; it is used only to verify
// ExpandedSixBits at compile time, since the round function gets the expansion by rotation.
constexpr std::array<std::uint8_t, 48> kE{
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,  //
    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,  //
    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

// Used only when building kSpTables, where it is folded into each S-box output.
constexpr std::array<std::uint8_t, 32> kP{
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,  //
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// Leaves out the positions 8, 16, ..., 64 of the key, giving 56 bits that DesKeySchedule splits
// into the C and D halves.
constexpr std::array<std::uint8_t, 56> kPc1{
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,  //
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,  //
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,  //
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Selects 48 of the 56 C:D bits; the positions count over a 56-bit value, so DesKeySchedule passes
// width 56.
constexpr std::array<std::uint8_t, 48> kPc2{
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,  //
    26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,  //
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations of C and D per round; they sum to 28, so after round 16 both halves are back
// where PC-1 put them.
constexpr std::array<std::uint8_t, 16> kShifts{1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// Row-major: row 0 columns 0 to 15, then rows 1 to 3, as FIPS 46-3 prints them.
constexpr std::array<std::array<std::uint8_t, 64>, 8> kSBoxes{{
    {14,  4, 13,  1,  2, 15, 11,  8,  3, 10,  6, 12,  5,  9,  0,  7,
      0, 15,  7,  4, 14,  2, 13,  1, 10,  6, 12, 11,  9,  5,  3,  8,
      4,  1, 14,  8, 13,  6,  2, 11, 15, 12,  9,  7,  3, 10,  5,  0,
     15, 12,  8,  2,  4,  9,  1,  7,  5, 11,  3, 14, 10,  0,  6, 13},
    {15,  1,  8, 14,  6, 11,  3,  4,  9,  7,  2, 13, 12,  0,  5, 10,
      3, 13,  4,  7, 15,  2,  8, 14, 12,  0,  1, 10,  6,  9, 11,  5,
      0, 14,  7, 11, 10,  4, 13,  1,  5,  8, 12,  6,  9,  3,  2, 15,
     13,  8, 10,  1,  3, 15,  4,  2, 11,  6,  7, 12,  0,  5, 14,  9},
    {10,  0,  9, 14,  6,  3, 15,  5,  1, 13, 12,  7, 11,  4,  2,  8,
     13,  7,  0,  9,  3,  4,  6, 10,  2,  8,  5, 14, 12, 11, 15,  1,
     13,  6,  4,  9,  8, 15,  3,  0, 11,  1,  2, 12,  5, 10, 14,  7,
      1, 10, 13,  0,  6,  9,  8,  7,  4, 15, 14,  3, 11,  5,  2, 12},
    { 7, 13, 14,  3,  0,  6,  9, 10,  1,  2,  8,  5, 11, 12,  4, 15,
     13,  8, 11,  5,  6, 15,  0,  3,  4,  7,  2, 12,  1, 10, 14,  9,
     10,  6,  9,  0, 12, 11,  7, 13, 15,  1,  3, 14,  5,  2,  8,  4,
      3, 15,  0,  6, 10,  1, 13,  8,  9,  4,  5, 11, 12,  7,  2, 14},
    { 2, 12,  4,  1,  7, 10, 11,  6,  8,  5,  3, 15, 13,  0, 14,  9,
     14, 11,  2, 12,  4,  7, 13,  1,  5,  0, 15, 10,  3,  9,  8,  6,
      4,  2,  1, 11, 10, 13,  7,  8, 15,  9, 12,  5,  6,  3,  0, 14,
     11,  8, 12,  7,  1, 14,  2, 13,  6, 15,  0,  9, 10,  4,  5,  3},
    {12,  1, 10, 15,  9,  2,  6,  8,  0, 13,  3,  4, 14,  7,  5, 11,
     10, 15,  4,  2,  7, 12,  9,  5,  6,  1, 13, 14,  0, 11,  3,  8,
      9, 14, 15,  5,  2,  8, 12,  3,  7,  0,  4, 10,  1, 13, 11,  6,
      4,  3,  2, 12,  9,  5, 15, 10, 11, 14,  1,  7,  6,  0,  8, 13},
    { 4, 11,  2, 14, 15,  0,  8, 13,  3, 12,  9,  7,  5, 10,  6,  1,
     13,  0, 11,  7,  4,  9,  1, 10, 14,  3,  5, 12,  2, 15,  8,  6,
      1,  4, 11, 13, 12,  3,  7, 14, 10, 15,  6,  8,  0,  5,  9,  2,
      6, 11, 13,  8,  1,  4, 10,  7,  9,  5,  0, 15, 14,  2,  3, 12},
    {13,  2,  8,  4,  6, 15, 11,  1, 10,  9,  3, 14,  5,  0, 12,  7,
      1, 15, 13,  8, 10,  3,  7,  4, 12,  5,  6, 11,  0, 14,  9,  2,
      7, 11,  4,  1,  9, 12, 14,  2,  0,  6, 10, 13, 15,  3,  5,  8,
      2,  1, 14,  7,  4, 10,  8, 13, 15, 12,  9,  0,  3,  5,  6, 11},
}};
// clang-format on

template <std::size_t N>
constexpr std::uint64_t DesPermute(std::uint64_t value, int inputWidth, const std::array<std::uint8_t, N>& table) {
  std::uint64_t result = 0;
  // Fills the result from its most significant bit down: entry t selects bit t counted from the
  // top of an inputWidth-bit value, e.g. width 64 and t = 58 shift right by 6; the output is N
  // bits wide.
  for (const std::uint8_t t : table) result = (result << 1) | ((value >> (inputWidth - t)) & 1);
  return result;
}

// True only when the table holds each of 1..N exactly once; seen is indexed by the 1-based value,
// hence N + 1 slots.
template <std::size_t N>
constexpr bool IsPermutationOf1To(const std::array<std::uint8_t, N>& table) {
  std::array<bool, N + 1> seen{};
  for (const std::uint8_t t : table) {
    if (t < 1 || t > N || seen[t]) return false;
    seen[t] = true;
  }
  return true;
}

// A row holding every 4-bit value once sets sixteen distinct bits of seen, giving exactly 0xFFFF.
constexpr bool SBoxRowsArePermutations() {
  for (const auto& box : kSBoxes) {
    for (int row = 0; row < 4; ++row) {
      unsigned seen = 0;
      for (int col = 0; col < 16; ++col) seen |= 1u << box[row * 16 + col];
      if (seen != 0xFFFF) return false;
    }
  }
  return true;
}

// A permutation is linear in its input bits, so getting every single-bit value back after IP then
// FP proves FP inverts IP.
constexpr bool FpInvertsIp() {
  for (int bit = 0; bit < 64; ++bit) {
    const std::uint64_t v = std::uint64_t{1} << bit;
    if (DesPermute(DesPermute(v, 64, kIp), 64, kFp) != v) return false;
  }
  return true;
}

// kE, kPc1 and kPc2 repeat or drop positions, so they are not permutations of 1..N and are not
// checked here.
static_assert(IsPermutationOf1To(kIp) && IsPermutationOf1To(kFp) && IsPermutationOf1To(kP), "DES table typo");
static_assert(SBoxRowsArePermutations(), "DES S-box typo");
static_assert(FpInvertsIp(), "DES FP is not the inverse of IP");

// A 64-bit permutation is linear in its input bits, so it is the XOR of the permutations of the
// eight input bytes; byte tables built from the FIPS table replace 64 single-bit steps by 8
// look-ups. Byte 0 is the most significant.
using TByteTables = std::array<std::array<std::uint64_t, 256>, 8>;

// Entry [byte][v] is the full permutation of v placed in that byte, so eight entries XORed give
// the whole result; each table takes 8 x 256 x 8 bytes, 16 KiB.
constexpr TByteTables BuildByteTables(const std::array<std::uint8_t, 64>& table) {
  TByteTables tables{};
  for (int byte = 0; byte < 8; ++byte) {
    for (std::uint64_t v = 0; v < 256; ++v) tables[byte][v] = DesPermute(v << (56 - 8 * byte), 64, table);
  }
  return tables;
}

constexpr TByteTables kIpTables = BuildByteTables(kIp);
constexpr TByteTables kFpTables = BuildByteTables(kFp);

std::uint64_t PermuteBytes(const TByteTables& tables, std::uint64_t value) {
  std::uint64_t result = 0;
  // Byte 0 comes from bits 56 to 63, the same order as BuildByteTables; each input bit lands on
  // its own output bit, so the XOR never cancels anything.
  for (int byte = 0; byte < 8; ++byte) result ^= tables[byte][(value >> (56 - 8 * byte)) & 0xFF];
  return result;
}

// S-box j followed by P: the four-bit output placed at its position and permuted, so the round
// function needs no separate P step.
constexpr std::array<std::array<std::uint32_t, 64>, 8> BuildSpTables() {
  std::array<std::array<std::uint32_t, 64>, 8> sp{};
  for (int j = 0; j < 8; ++j) {
    for (int s = 0; s < 64; ++s) {
      // The outer two of the six bits pick the row and the inner four the column: s = 0b100011
      // (35) gives row 2 | 1 = 3 and column 17 & 15 = 1.
      const int row = ((s >> 4) & 2) | (s & 1);
      const int column = (s >> 1) & 0xF;
      // S-box j fills bits 28 - 4j to 31 - 4j, box 0 the top nibble, before P is applied over the
      // 32-bit width.
      const std::uint64_t out = std::uint64_t{kSBoxes[j][row * 16 + column]} << (28 - 4 * j);
      sp[j][s] = static_cast<std::uint32_t>(DesPermute(out, 32, kP));
    }
  }
  return sp;
}

constexpr auto kSpTables = BuildSpTables();

// n == 0 is split off because v << 32 is undefined for a 32-bit value; callers pass n in 0 to 31.
constexpr std::uint32_t RotateRight32(std::uint32_t v, int n) { return n == 0 ? v : (v >> n) | (v << (32 - n)); }

// The six bits that E gives to S-box j are the input bits 4j to 4j + 5 (1-based, wrapping), so
// they are a rotation of the half block rather than a table permutation.
constexpr std::uint32_t ExpandedSixBits(std::uint32_t half, int j) {
  // For j = 0 the right rotation by 27 brings bit 32 and bits 1 to 5 into the low six bits; for j
  // = 7, (27 - 28) & 31 = 31 acts as a left rotation by one, wrapping bit 1 to the bottom.
  return RotateRight32(half, (27 - 4 * j) & 31) & 0x3F;
}

constexpr bool ExpansionMatchesTable() {
  // Tries every single-bit value, its complement and a multiplied pattern, and compares each
  // six-bit group with the matching group of E, box 0 in the top six bits of the 48.
  for (std::uint32_t seed = 1; seed != 0; seed <<= 1) {
    for (const std::uint32_t half : {seed, ~seed, seed * 0x9E3779B9u}) {
      const std::uint64_t expanded = DesPermute(half, 32, kE);
      for (int j = 0; j < 8; ++j) {
        if (ExpandedSixBits(half, j) != ((expanded >> (42 - 6 * j)) & 0x3F)) return false;
      }
    }
  }
  return true;
}
static_assert(ExpansionMatchesTable(), "expansion by rotation differs from E");

using TDesSubkeys = std::array<std::uint64_t, 16>;

// Big-endian: the byte at index becomes the top byte; callers must leave 8 bytes from index.
std::uint64_t LoadBE64(std::span<const std::uint8_t> bytes, std::size_t index) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v = (v << 8) | bytes[index + i];
  return v;
}

void StoreBE64(std::uint64_t value, std::span<std::uint8_t> bytes, std::size_t index) {
  for (std::size_t i = 0; i < 8; ++i) bytes[index + i] = static_cast<std::uint8_t>(value >> (56 - 8 * i));
}

void DesKeySchedule(std::span<const std::uint8_t> key, TDesSubkeys& subkeys) {
  if (key.size() < 8) throw std::runtime_error("DES-Schlüssel zu kurz");
  constexpr std::uint64_t kMask28 = (std::uint64_t{1} << 28) - 1;
  // Only the first 8 key bytes count; of the 56 bits PC-1 leaves, C takes the upper 28 and D the
  // lower 28.
  const std::uint64_t permuted = DesPermute(LoadBE64(key, 0), 64, kPc1);
  std::uint64_t c = permuted >> 28;
  std::uint64_t d = permuted & kMask28;
  for (int i = 0; i < 16; ++i) {
    // Rotates each 28-bit half left, the mask dropping what moved above bit 27; the rotations
    // accumulate, so round i uses the sum of the first i + 1 shifts.
    c = ((c << kShifts[i]) | (c >> (28 - kShifts[i]))) & kMask28;
    d = ((d << kShifts[i]) | (d >> (28 - kShifts[i]))) & kMask28;
    subkeys[i] = DesPermute((c << 28) | d, 56, kPc2);
  }
}

std::uint32_t DesRoundFunction(std::uint32_t half, std::uint64_t subkey) {
  std::uint32_t result = 0;
  for (int j = 0; j < 8; ++j) {
    // Subkey bits 47 to 42 go to box 0 and bits 5 to 0 to box 7, in the order PC-2 produced them;
    // XOR with the expanded bits forms the S-box index.
    const auto keyBits = static_cast<std::uint32_t>(subkey >> (42 - 6 * j)) & 0x3F;
    // OR is enough to combine the boxes, because each kSpTables entry sets only the four bits its
    // box occupies after P.
    result |= kSpTables[j][ExpandedSixBits(half, j) ^ keyBits];
  }
  return result;
}

std::uint64_t DesCryptBlock(const TDesSubkeys& subkeys, std::uint64_t block, bool decrypt) {
  const std::uint64_t v = PermuteBytes(kIpTables, block);
  auto left = static_cast<std::uint32_t>(v >> 32);
  auto right = static_cast<std::uint32_t>(v);
  for (int i = 0; i < 16; ++i) {
    // Decryption only takes the subkeys in reverse order; the rounds are otherwise the same.
    const std::uint32_t next = left ^ DesRoundFunction(right, subkeys[decrypt ? 15 - i : i]);
    left = right;
    right = next;
  }
  // The halves go back swapped: the last iteration exchanged them, and DES applies FP to R16:L16.
  return PermuteBytes(kFpTables, (std::uint64_t{right} << 32) | left);
}

// A short IV would be read past its end; the message code always passes 8 bytes, so this only
// guards against misuse.
std::uint64_t LoadIv(std::span<const std::uint8_t> iv) {
  if (iv.size() != 8) throw std::runtime_error("DES: IV muss 8 Byte lang sein");
  return LoadBE64(iv, 0);
}

}  // namespace

std::vector<std::uint8_t> DesCbcEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data) {
  TDesSubkeys subkeys;
  DesKeySchedule(key, subkeys);
  // The key is scheduled before the IV is checked, so a short key raises first.
  std::uint64_t chain = LoadIv(iv);
  // Zero padding to whole blocks; a length already a multiple of 8 gets no extra block.
  std::vector<std::uint8_t> out((data.size() + 7) / 8 * 8, 0);
  // out starts zeroed, so whatever the copy leaves is the padding: 13 bytes give 16 with 3 zero
  // bytes, and empty data gives no block.
  std::copy(data.begin(), data.end(), out.begin());
  for (std::size_t pos = 0; pos < out.size(); pos += 8) {
    // Each plaintext block is XORed with the previous ciphertext, the IV for the first, and
    // encrypted in place in out.
    chain = DesCryptBlock(subkeys, LoadBE64(out, pos) ^ chain, false);
    StoreBE64(chain, out, pos);
  }
  SecureWipe(subkeys);
  return out;
}

std::vector<std::uint8_t> DesCbcDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data) {
  // Checked before the key schedule, so a bad length raises even with a short key.
  if (data.size() % 8 != 0) throw std::runtime_error("DES: Länge ist kein Vielfaches von 8");
  TDesSubkeys subkeys;
  DesKeySchedule(key, subkeys);
  std::uint64_t chain = LoadIv(iv);
  std::vector<std::uint8_t> out(data.size());
  for (std::size_t pos = 0; pos < data.size(); pos += 8) {
    const std::uint64_t cipher = LoadBE64(data, pos);
    // The decrypted block is XORed with the previous ciphertext, the IV for the first; chain then
    // takes this ciphertext for the next block.
    StoreBE64(DesCryptBlock(subkeys, cipher, true) ^ chain, out, pos);
    chain = cipher;
  }
  SecureWipe(subkeys);
  return out;
}

}  // namespace velorin::snmp
