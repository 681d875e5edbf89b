#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/net/UdpSocket.h"

namespace testing_support {

// A one-shot stand-in for a time server on 127.0.0.1: it waits for one datagram on its
// own thread and answers with the bytes the test gave, from its own socket, from
// another socket, or not at all. As a server does, it copies the request's transmit
// timestamp into the reply's originate timestamp, unless told to send the bytes as given.
class NtpTestPeer {
 public:
  enum class ReplyFrom { SameSocket, OtherSocket, Nobody };
  enum class Originate { EchoRequest, AsGiven };

  explicit NtpTestPeer(std::vector<std::uint8_t> reply, ReplyFrom from = ReplyFrom::SameSocket,
                       Originate originate = Originate::EchoRequest)
      : reply_(std::move(reply)), from_(from), originate_(originate) {
    socket_.Open(AF_INET);
    socket_.Bind(platform::net::LoopbackAddress(0));
    port_ = socket_.LocalAddress() ? socket_.LocalAddress()->port() : 0;
    thread_ = std::thread([this] { Serve(); });
  }
  ~NtpTestPeer() { Join(); }
  NtpTestPeer(const NtpTestPeer&) = delete;
  NtpTestPeer& operator=(const NtpTestPeer&) = delete;

  int port() const { return port_; }

  // What the client sent (empty if nothing came); waits for the peer to finish.
  const std::vector<std::uint8_t>& request() {
    Join();
    return request_;
  }

  // A server-mode reply (mode 4, version 3, stratum 2, no leap warning) with the given
  // transmit time; the header fields may be set to forge one.
  static std::vector<std::uint8_t> Reply(std::uint32_t seconds, std::uint32_t fraction, int mode = 4,
                                         std::size_t size = 48, int version = 3, int stratum = 2, int leap = 0) {
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 48), 0);
    bytes[0] = static_cast<std::uint8_t>((leap << 6) | (version << 3) | mode);
    bytes[1] = static_cast<std::uint8_t>(stratum);
    for (int i = 0; i < 4; ++i) {
      bytes[40 + i] = static_cast<std::uint8_t>(seconds >> (24 - 8 * i));
      bytes[44 + i] = static_cast<std::uint8_t>(fraction >> (24 - 8 * i));
    }
    bytes.resize(size);
    return bytes;
  }

 private:
  void Serve() {
    std::array<std::uint8_t, 512> buffer{};
    const platform::net::Datagram got = socket_.Receive(buffer, std::chrono::seconds(5));
    if (got.status != platform::net::ReceiveStatus::Received) return;
    request_.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got.size));
    if (originate_ == Originate::EchoRequest && request_.size() >= 48 && reply_.size() >= 32)
      std::copy(request_.begin() + 40, request_.begin() + 48, reply_.begin() + 24);
    if (from_ == ReplyFrom::SameSocket) {
      socket_.SendTo(reply_, got.from);
    } else if (from_ == ReplyFrom::OtherSocket) {
      platform::net::UdpSocket other;
      other.Open(AF_INET);
      other.Bind(platform::net::LoopbackAddress(0));
      other.SendTo(reply_, got.from);
    }
  }

  void Join() {
    if (thread_.joinable()) thread_.join();
  }

  platform::net::UdpSocket socket_;
  std::vector<std::uint8_t> reply_;
  ReplyFrom from_;
  Originate originate_;
  int port_ = 0;
  std::vector<std::uint8_t> request_;
  std::thread thread_;
};

}  // namespace testing_support
