/*
 * Turns 8-bit RGB rows into a PNG in memory and writes it to disk. EncodePng picks a filter for
 * each row, hands the filtered bytes to Deflate, wraps the result as a zlib stream and frames it
 * in checksummed chunks. Deflate looks for repeats through hash chains and sends literals and
 * matches through BitWriter.
 */
#include "platform/render/PngWriter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Packs bit fields into bytes. At most 7 bits wait in buffer_ between calls, so 64 bits leave room
// for a 32-bit value on top. A value must have no bits set above its count, or they would run into
// the next field.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void Bits(std::uint32_t value, int count) {  // least significant bit first
    buffer_ |= static_cast<std::uint64_t>(value) << used_;
    used_ += count;
    while (used_ >= 8) {
      out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xff));
      buffer_ >>= 8;
      used_ -= 8;
    }
  }
  // Reverses the code so that Bits sends its top bit first: code 1 of length 7 becomes 64.
  void Code(std::uint32_t code, int length) {  // Huffman codes go most significant bit first
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
    Bits(reversed, length);
  }
  // Pads the last byte with zero bits; needed once, after the last code.
  void Flush() {
    if (used_ > 0) out_.push_back(static_cast<std::uint8_t>(buffer_ & 0xff));
    buffer_ = 0;
    used_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t buffer_ = 0;
  int used_ = 0;
};

// Writes a symbol in deflate's fixed Huffman code: 0 to 255 are bytes, 256 ends the block, 257 and
// up are match lengths. Byte 65 becomes 0x71 in 8 bits.
void Literal(BitWriter& w, int v) {
  if (v < 144) {
    w.Code(0x30u + static_cast<std::uint32_t>(v), 8);
  } else if (v < 256) {
    w.Code(0x190u + static_cast<std::uint32_t>(v - 144), 9);
  } else if (v < 280) {
    w.Code(static_cast<std::uint32_t>(v - 256), 7);
  } else {
    w.Code(0xc0u + static_cast<std::uint32_t>(v - 280), 8);
  }
}

constexpr int kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr int kDistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                               193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kDistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Sends the largest base not above the value, then the remainder in extra bits. Length 20 gives
// symbol 269 (base 19) and remainder 1 in 2 bits; distance 100 gives code 13 (base 97) and
// remainder 3 in 5 bits.
void Match(BitWriter& w, int length, int distance) {
  int li = 28;
  while (li > 0 && kLengthBase[li] > length) --li;
  Literal(w, 257 + li);
  if (kLengthExtra[li]) w.Bits(static_cast<std::uint32_t>(length - kLengthBase[li]), kLengthExtra[li]);
  int di = 29;
  while (di > 0 && kDistBase[di] > distance) --di;
  w.Code(static_cast<std::uint32_t>(di), 5);
  if (kDistExtra[di]) w.Bits(static_cast<std::uint32_t>(distance - kDistBase[di]), kDistExtra[di]);
}

constexpr int kWindow = 32768;
constexpr int kHashBits = 15;
constexpr int kMaxChain = 48;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;

// Reads three bytes, so callers check that many are left. The top 15 bits of the product index
// head.
std::uint32_t Hash3(const std::uint8_t* p) {
  return ((static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]) * 2654435761u) >>
         (32 - kHashBits);
}

// The inversion at both ends lets an earlier result be passed as crc to carry on over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t a = 1, b = 0;
  for (std::size_t i = 0; i < size; ++i) {
    a = (a + data[i]) % 65521u;
    b = (b + a) % 65521u;
  }
  return b << 16 | a;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// The length counts the data alone, while the checksum covers the type and the data.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  Put32(out, Crc32(out.data() + start, out.size() - start));
}

// Picks the neighbour nearest to a + b - c. Ties go to a, then b; a decoder breaks them the same
// way, so the order of the tests matters.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

std::vector<std::uint8_t> Deflate(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out;
  out.reserve(size / 3 + 64);
  BitWriter w(out);
  w.Bits(1, 1);  // the only block, and the last
  w.Bits(1, 2);  // fixed Huffman codes
  // head holds the newest position for a hash, prev the position before it with the same hash, by
  // position modulo the window; -1 ends a chain.
  std::vector<int> head(1u << kHashBits, -1);
  std::vector<int> prev(kWindow, -1);
  const int n = static_cast<int>(size);
  auto insert = [&](int pos) {
    if (pos + kMinMatch > n) return;
    const std::uint32_t h = Hash3(data + pos);
    prev[static_cast<std::size_t>(pos % kWindow)] = head[h];
    head[h] = pos;
  };
  auto longest = [&](int pos, int& bestDist) {
    int best = 0;
    if (pos + kMinMatch > n) return 0;
    int candidate = head[Hash3(data + pos)];
    const int limit = std::min(kMaxMatch, n - pos);
    // Stops at the window's edge or after 48 candidates, which bounds the time spent on repetitive
    // data.
    for (int chain = 0; candidate >= 0 && pos - candidate <= kWindow - 1 && chain < kMaxChain; ++chain) {
      // To beat the best so far, a candidate must also match at offset best; testing that byte
      // first saves most full comparisons.
      if (data[candidate + best] == data[pos + best]) {
        int len = 0;
        while (len < limit && data[candidate + len] == data[pos + len]) ++len;
        if (len > best) {
          best = len;
          bestDist = pos - candidate;
          if (len == limit) break;
        }
      }
      const int next = prev[static_cast<std::size_t>(candidate % kWindow)];
      // Links must lead backwards; stopping otherwise keeps the walk from circling.
      if (next >= candidate) break;
      candidate = next;
    }
    return best;
  };
  int pos = 0;
  while (pos < n) {
    int dist = 0;
    int len = longest(pos, dist);
    if (len >= kMinMatch) {
      // One step of lazy matching: a longer match at the next byte wins.
      insert(pos);
      int nextDist = 0;
      const int nextLen = pos + 1 < n ? longest(pos + 1, nextDist) : 0;
      // The extra literal has to pay for itself: after a match of 5 the next must reach 7. The
      // position is already inserted, so the loop simply goes on from the next byte.
      if (nextLen > len + 1) {
        Literal(w, data[pos]);
        ++pos;
        continue;
      }
      Match(w, len, dist);
      // Later matches may start inside this one, so its other positions are entered too.
      for (int k = 1; k < len; ++k) insert(pos + k);
      pos += len;
    } else {
      // Inserted after the search, or the position would find itself at distance 0.
      insert(pos);
      Literal(w, data[pos]);
      ++pos;
    }
  }
  Literal(w, 256);
  w.Flush();
  return out;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgb, int width, int height) {
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((stride + 1) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> trial[5];
  for (auto& t : trial) t.resize(stride);
  std::vector<std::uint8_t> zero(stride, 0);
  for (int y = 0; y < height; ++y) {
    // Filters predict from the unfiltered neighbours; the row above the first counts as zeros.
    const std::uint8_t* row = rgb + stride * static_cast<std::size_t>(y);
    const std::uint8_t* up = y > 0 ? row - stride : zero.data();
    long bestScore = -1;
    int bestFilter = 0;
    for (int f = 0; f < 5; ++f) {
      long score = 0;
      for (std::size_t i = 0; i < stride; ++i) {
        const int a = i >= 3 ? row[i - 3] : 0, b = up[i], c = i >= 3 ? up[i - 3] : 0;
        int predicted = 0;
        switch (f) {
          case 1: predicted = a; break;
          case 2: predicted = b; break;
          case 3: predicted = (a + b) / 2; break;
          case 4: predicted = Paeth(a, b, c); break;
          default: break;
        }
        const auto v = static_cast<std::uint8_t>(row[i] - predicted);
        trial[f][i] = v;
        // Residuals count by their size as signed bytes: 250 stands for -6 and adds 6. The filter
        // with the smallest sum wins, the lower number on a tie.
        score += v < 128 ? v : 256 - v;
      }
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        bestFilter = f;
      }
    }
    raw.push_back(static_cast<std::uint8_t>(bestFilter));
    raw.insert(raw.end(), trial[bestFilter].begin(), trial[bestFilter].end());
  }

  std::vector<std::uint8_t> zlib = {0x78, 0x01};
  const std::vector<std::uint8_t> deflated = Deflate(raw.data(), raw.size());
  zlib.insert(zlib.end(), deflated.begin(), deflated.end());
  // The zlib checksum is taken over the filtered bytes before compression.
  Put32(zlib, Adler32(raw.data(), raw.size()));

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

bool WritePng(const std::string& path, const std::uint8_t* rgb, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("no picture to write to ", path);
    return false;
  }
  const std::vector<std::uint8_t> png = EncodePng(rgb, width, height);
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  // A failed open leaves a null pointer, for which fclose is not called.
  if (!file || std::fwrite(png.data(), 1, png.size(), file.get()) != png.size()) {
    Log::Error("cannot write the screenshot ", path);
    return false;
  }
  return true;
}

}  // namespace platform
