#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// PNG encoding of 8-bit RGB pixels (top row first). Rows get the usual adaptive
// filter and the image data a real deflate stream (LZ77 with hash chains and the
// fixed Huffman code), so screenshots are a fraction of the raw size with no
// compression library.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgb, int width, int height);
// False (and a log line) when the file cannot be written.
bool WritePng(const std::string& path, const std::uint8_t* rgb, int width, int height);

// The deflate stream alone (RFC 1951), for tests.
std::vector<std::uint8_t> Deflate(const std::uint8_t* data, std::size_t size);

}  // namespace platform
