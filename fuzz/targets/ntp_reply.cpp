// The time server's reply, as the client checks it: the first 8 bytes are the nonce the
// request carried, the rest is the datagram. Any datagram is refused or gives a time
// within the plausible span; none counts without echoing the nonce.
#include <cstdint>
#include <span>

#include "fuzz/targets/FuzzSupport.h"
#include "platform/net/NtpClient.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::net::NtpClient;
  if (size < 8) return 0;
  std::uint64_t nonce = 0;
  for (std::size_t i = 0; i < 8; ++i) nonce = nonce << 8 | data[i];
  const std::span<const std::uint8_t> reply(data + 8, size - 8);

  const platform::net::NtpResult result = NtpClient::CheckReply(reply, nonce);
  if (!result.ok) {
    if (result.milliseconds != 0 || result.error.empty()) fuzzing::Fail("a refused reply gives a time");
    return 0;
  }
  if (result.milliseconds < NtpClient::kEarliestPlausibleSeconds * 1000 ||
      result.milliseconds >= NtpClient::kLatestPlausibleSeconds * 1000)
    fuzzing::Fail("an accepted reply lies outside the plausible span");
  if (NtpClient::CheckReply(reply, nonce + 1).ok) fuzzing::Fail("a reply counts for a nonce it does not echo");
  return 0;
}
