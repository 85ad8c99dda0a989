#include "snmp/aes.h"

#include "snmp/secure_wipe.h"

#include <array>
#include <stdexcept>

namespace velorin::snmp {

namespace {

constexpr std::uint8_t RotateLeft8(std::uint8_t value, int n) {
  return static_cast<std::uint8_t>((value << n) | (value >> (8 - n)));
}

// Walks the multiplicative group of GF(2^8) with generator 3: p runs through 3^k and q through
// 3^-k, so q is the inverse of p, which the affine map then turns into S[p].
constexpr std::array<std::uint8_t, 256> BuildAesSBox() {
  std::array<std::uint8_t, 256> sbox{};
  std::uint8_t p = 1;
  std::uint8_t q = 1;
  do {
    p = static_cast<std::uint8_t>(p ^ (p << 1) ^ ((p & 0x80) ? 0x1B : 0));
    q = static_cast<std::uint8_t>(q ^ (q << 1));
    q = static_cast<std::uint8_t>(q ^ (q << 2));
    q = static_cast<std::uint8_t>(q ^ (q << 4));
    if (q & 0x80) q ^= 0x09;
    sbox[p] = static_cast<std::uint8_t>(q ^ RotateLeft8(q, 1) ^ RotateLeft8(q, 2) ^ RotateLeft8(q, 3) ^
                                        RotateLeft8(q, 4) ^ 0x63);
  } while (p != 1);
  sbox[0] = 0x63;
  return sbox;
}

constexpr std::array<std::uint8_t, 256> kSBox = BuildAesSBox();
static_assert(kSBox[0x00] == 0x63 && kSBox[0x01] == 0x7C && kSBox[0x53] == 0xED && kSBox[0xFF] == 0x16,
              "S-box differs from FIPS 197");

constexpr std::uint8_t Times2(std::uint8_t a) { return static_cast<std::uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0)); }

constexpr std::uint32_t RotateRight32(std::uint32_t v, int n) { return (v >> n) | (v << (32 - n)); }

// SubBytes and MixColumns of one byte in row r, as the column word (2s, s, s, 3s) rotated right by
// 8r bits; four tables so that a whole round is sixteen look-ups and XORs.
constexpr std::array<std::array<std::uint32_t, 256>, 4> BuildRoundTables() {
  std::array<std::array<std::uint32_t, 256>, 4> tables{};
  for (int x = 0; x < 256; ++x) {
    const std::uint8_t s = kSBox[x];
    const std::uint8_t s2 = Times2(s);
    const std::uint8_t s3 = static_cast<std::uint8_t>(s2 ^ s);
    const std::uint32_t word = (std::uint32_t{s2} << 24) | (std::uint32_t{s} << 16) | (std::uint32_t{s} << 8) | s3;
    tables[0][x] = word;
    for (int r = 1; r < 4; ++r) tables[r][x] = RotateRight32(word, 8 * r);
  }
  return tables;
}

constexpr auto kRoundTables = BuildRoundTables();

struct TAesKeySchedule {
  std::int32_t Rounds;
  std::array<std::uint32_t, 60> RoundKeys;
};

// The state as four column words, row 0 in the most significant byte.
using TAesState = std::array<std::uint32_t, 4>;

std::uint32_t AesSubWord(std::uint32_t word) {
  return (std::uint32_t{kSBox[word >> 24]} << 24) | (std::uint32_t{kSBox[(word >> 16) & 0xFF]} << 16) |
         (std::uint32_t{kSBox[(word >> 8) & 0xFF]} << 8) | kSBox[word & 0xFF];
}

std::uint32_t LoadBE32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

void StoreBE32(std::uint32_t v, std::uint8_t* p) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

void AesExpandKey(std::span<const std::uint8_t> key, TAesKeySchedule& schedule) {
  if (key.size() != 16 && key.size() != 24 && key.size() != 32)
    throw std::runtime_error("Ungültige AES-Schlüssellänge");
  const int nk = static_cast<int>(key.size() / 4);
  schedule.Rounds = nk + 6;
  auto& w = schedule.RoundKeys;
  for (int i = 0; i < nk; ++i) w[i] = LoadBE32(key.data() + 4 * i);
  std::uint8_t rcon = 1;
  for (int i = nk; i < 4 * (schedule.Rounds + 1); ++i) {
    std::uint32_t t = w[i - 1];
    if (i % nk == 0) {
      t = AesSubWord((t << 8) | (t >> 24)) ^ (std::uint32_t{rcon} << 24);
      rcon = Times2(rcon);
    } else if (nk > 6 && i % nk == 4) {
      t = AesSubWord(t);
    }
    w[i] = w[i - nk] ^ t;
  }
}

void AesAddRoundKey(TAesState& state, const TAesKeySchedule& schedule, int round) {
  for (int c = 0; c < 4; ++c) state[c] ^= schedule.RoundKeys[4 * round + c];
}

// The byte of row r in new column c comes from old column (c + r) mod 4.
constexpr std::uint8_t RowByte(const TAesState& s, int column, int row) {
  return static_cast<std::uint8_t>(s[(column + row) & 3] >> (24 - 8 * row));
}

// SubBytes, ShiftRows and MixColumns of one full round.
TAesState AesRound(const TAesState& s) {
  TAesState out;
  for (int c = 0; c < 4; ++c) {
    out[c] = kRoundTables[0][RowByte(s, c, 0)] ^ kRoundTables[1][RowByte(s, c, 1)] ^ kRoundTables[2][RowByte(s, c, 2)] ^
             kRoundTables[3][RowByte(s, c, 3)];
  }
  return out;
}

// SubBytes and ShiftRows only, for the last round.
TAesState AesSubShiftRows(const TAesState& s) {
  TAesState out;
  for (int c = 0; c < 4; ++c) {
    out[c] = (std::uint32_t{kSBox[RowByte(s, c, 0)]} << 24) | (std::uint32_t{kSBox[RowByte(s, c, 1)]} << 16) |
             (std::uint32_t{kSBox[RowByte(s, c, 2)]} << 8) | kSBox[RowByte(s, c, 3)];
  }
  return out;
}

TAesState AesEncryptBlock(const TAesKeySchedule& schedule, TAesState state) {
  AesAddRoundKey(state, schedule, 0);
  for (int round = 1; round < schedule.Rounds; ++round) {
    state = AesRound(state);
    AesAddRoundKey(state, schedule, round);
  }
  state = AesSubShiftRows(state);
  AesAddRoundKey(state, schedule, schedule.Rounds);
  return state;
}

// CFB-128: the keystream is the encrypted feedback, and the feedback is always the ciphertext.
std::vector<std::uint8_t> AesCfbCrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                      std::span<const std::uint8_t> data, bool decrypt) {
  if (iv.size() != 16) throw std::runtime_error("AES-CFB: IV muss 16 Byte lang sein");
  TAesKeySchedule schedule;
  AesExpandKey(key, schedule);

  std::vector<std::uint8_t> out(data.size());
  TAesState feedback;
  for (int c = 0; c < 4; ++c) feedback[c] = LoadBE32(iv.data() + 4 * c);

  std::size_t pos = 0;
  for (; pos + 16 <= data.size(); pos += 16) {
    const TAesState keystream = AesEncryptBlock(schedule, feedback);
    for (int c = 0; c < 4; ++c) {
      const std::uint32_t in = LoadBE32(data.data() + pos + 4 * c);
      const std::uint32_t result = in ^ keystream[c];
      StoreBE32(result, out.data() + pos + 4 * c);
      feedback[c] = decrypt ? in : result;
    }
  }
  if (pos < data.size()) {
    // A short last segment uses the leading keystream bytes; nothing is padded.
    std::array<std::uint8_t, 16> keystream;
    const TAesState block = AesEncryptBlock(schedule, feedback);
    for (int c = 0; c < 4; ++c) StoreBE32(block[c], keystream.data() + 4 * c);
    for (std::size_t i = 0; pos + i < data.size(); ++i) out[pos + i] = data[pos + i] ^ keystream[i];
    SecureWipe(keystream);
  }
  SecureWipe(schedule);
  return out;
}

}  // namespace

std::vector<std::uint8_t> AesCfbEncrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data) {
  return AesCfbCrypt(key, iv, data, false);
}

std::vector<std::uint8_t> AesCfbDecrypt(std::span<const std::uint8_t> key, std::span<const std::uint8_t> iv,
                                        std::span<const std::uint8_t> data) {
  return AesCfbCrypt(key, iv, data, true);
}

}  // namespace velorin::snmp
