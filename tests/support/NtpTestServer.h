#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/core/Settings.h"
#include "platform/net/UdpSocket.h"

namespace testing_support {

// A time server on 127.0.0.1 for the game's clock: it answers every query with the
// moment the test set (seconds since 1970 UTC), until it is destroyed, and names itself
// in the settings so the game's network time reads from it. A moment of 0 makes it stay
// silent, as an unreachable server does.
class NtpTestServer {
 public:
  explicit NtpTestServer(std::int64_t unixSeconds) : seconds_(unixSeconds) {
    socket_.Open(AF_INET);
    socket_.Bind(platform::net::LoopbackAddress(0));
    const int port = socket_.LocalAddress() ? socket_.LocalAddress()->port() : 0;
    platform::Settings::Set("ntp.host", "127.0.0.1");
    platform::Settings::Set("ntp.port", port);
    platform::Settings::Set("ntp.receiveTimeoutMs", 200);
    thread_ = std::thread([this] { Serve(); });
  }
  ~NtpTestServer() {
    stop_ = true;
    thread_.join();
    platform::Settings::Set("ntp.host", "");
  }
  NtpTestServer(const NtpTestServer&) = delete;
  NtpTestServer& operator=(const NtpTestServer&) = delete;

  void Set(std::int64_t unixSeconds) { seconds_ = unixSeconds; }

 private:
  void Serve() {
    std::array<std::uint8_t, 512> buffer{};
    while (!stop_) {
      const platform::net::Datagram got = socket_.Receive(buffer, std::chrono::milliseconds(20));
      if (got.status != platform::net::ReceiveStatus::Received || got.size < 48) continue;
      const std::int64_t unix = seconds_;
      if (unix <= 0) continue;
      const auto ntp = static_cast<std::uint32_t>(unix + 2208988800LL);
      std::vector<std::uint8_t> reply(48, 0);
      reply[0] = static_cast<std::uint8_t>((3 << 3) | 4);
      reply[1] = 2;
      std::copy(buffer.begin() + 40, buffer.begin() + 48, reply.begin() + 24);  // originate = request's transmit
      for (int i = 0; i < 4; ++i) {
        reply[static_cast<std::size_t>(32 + i)] = static_cast<std::uint8_t>(ntp >> (24 - 8 * i));
        reply[static_cast<std::size_t>(40 + i)] = static_cast<std::uint8_t>(ntp >> (24 - 8 * i));
      }
      socket_.SendTo(reply, got.from);
    }
  }

  platform::net::UdpSocket socket_;
  std::atomic<std::int64_t> seconds_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace testing_support
