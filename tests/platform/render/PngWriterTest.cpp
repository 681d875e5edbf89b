/*
 * Encodes made-up pictures as PNG and checks the result in two ways: one test decodes the file and
 * compares pixels, the other weighs the encoded size. Decoding goes through a Python script and
 * its zlib, so an encoder error is not hidden by a matching error in a platform decoder. Picture
 * feeds both tests.
 */
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/render/PngWriter.h"
#include "support/TempDir.h"

namespace platform {
namespace {

// A screenshot-like picture: smooth gradients, flat areas and some noise.
std::vector<std::uint8_t> Picture(int w, int h) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w * h * 3));
  std::uint32_t seed = 1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Unsigned arithmetic wraps, and the seed advances at each pixel whether used or not, so the
      // noise is the same on every run.
      seed = seed * 1664525u + 1013904223u;
      std::uint8_t* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
      const bool panel = x > w / 4 && x < w * 3 / 4 && y > h / 2;
      // Fits a byte: at w = 173 the last column gives 172 * 255 / 173 = 253.
      p[0] = panel ? 250 : static_cast<std::uint8_t>(x * 255 / w);
      p[1] = panel ? 250 : static_cast<std::uint8_t>(y * 255 / h);
      // Noise fills columns 0 to 6, 21 to 27 and so on, in the blue channel alone.
      p[2] = static_cast<std::uint8_t>((x / 7 % 3 == 0) ? (seed >> 24) : 128);
    }
  return rgb;
}

TEST(PngWriter, DecodesBackToTheSamePixelsWithRealCompression) {
  // A machine without python3 fails here; it does not skip.
  ASSERT_EQ(std::system("python3 -c 'import zlib' >/dev/null 2>&1"), 0) << "python3 is needed to decode";
  testing_support::TempDir dir;
  const int w = 173, h = 91;  // odd sizes catch stride mistakes
  const auto rgb = Picture(w, h);
  const std::string png = dir.File("p.png"), raw = dir.File("p.rgb"), out = dir.File("decoded.rgb");
  ASSERT_TRUE(WritePng(png, rgb.data(), w, h));
  // Decode with zlib (which checks the Adler-32) and undo the row filters.
  const std::string script = dir.File("decode.py");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // script before Python opens it.
  std::ofstream(script) << R"(import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
assert data[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat = 8, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    assert zlib.crc32(kind + body) == struct.unpack('>I', data[pos + 8 + n:pos + 12 + n])[0]
    if kind == b'IHDR': w, h, depth, color = struct.unpack('>IIBB', body[:10])
    if kind == b'IDAT': idat += body
    pos += 12 + n
assert depth == 8 and color == 2
raw = zlib.decompress(idat)
stride, out, prev = w * 3, bytearray(), bytearray(w * 3)
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b = prev[i]
        c = prev[i - 3] if i >= 3 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    out += line
    prev = line
open(sys.argv[2], 'wb').write(out)
)";
  // A failed assert in the script, such as a wrong chunk CRC, gives a non-zero status and ends the
  // test before the output is read.
  ASSERT_EQ(std::system(("python3 " + script + " " + png + " " + out).c_str()), 0);
  std::ifstream in(out, std::ios::binary);
  // Without the extra parentheses this would parse as a function declaration.
  const std::vector<std::uint8_t> decoded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(decoded, rgb);
}

TEST(PngWriter, CompressesFlatAndRepeatedContent) {
  const int w = 540, h = 960;
  std::vector<std::uint8_t> flat(static_cast<std::size_t>(w * h * 3), 200);
  // The limit is 1,555,200 / 100 = 15,552 bytes for one repeated value.
  EXPECT_LT(EncodePng(flat.data(), w, h).size(), flat.size() / 100);
  const auto picture = Picture(w, h);
  EXPECT_LT(EncodePng(picture.data(), w, h).size(), picture.size() / 2);
}

}  // namespace
}  // namespace platform
