#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

// What the server received: the request line's method and target, the headers (names
// in lower case), and the body (read by Content-Length).
struct RecordedRequest {
  std::string method;
  std::string path;  // the request target as sent, query included ("/config?x=1")
  std::map<std::string, std::string> headers;
  std::string body;

  // The header's value, or "" when it was not sent. `name` in any case.
  std::string header(std::string_view name) const;
};

// How the server answers a request.
struct HttpReply {
  int status = 200;
  std::string body;
  std::vector<std::string> headers;  // extra "Name: value" lines
  bool hang = false;                 // accept the request and never answer
};

// A small HTTP/1.1 server on 127.0.0.1, on an ephemeral port, for tests of code that
// talks to an outside service. It runs on its own thread from construction to Stop or
// destruction, answers every request alike (Answer, Hang) or through a handler of the
// test's (Handle), closes each connection after its answer, and records every request.
//
//   LocalHttpServer server;                 // listening, answers 200 with an empty body
//   server.Answer(500, "down");             // from now on
//   Settings::Set("remoteConfig.url", server.url("/config"));
//   ... run frames ...
//   ASSERT_TRUE(server.WaitForRequests(1, 5.0));
//   EXPECT_EQ(server.requests()[0].method, "GET");
//   server.Stop();                          // connections are refused now
//   server.Restart();                       // the same port again
//
// A hung request's connection stays open until Stop or destruction, which close it.
// Request bodies must come with Content-Length (libcurl sends one); chunked bodies are
// not read. Every function may be called from the test's thread while the server runs.
class LocalHttpServer {
 public:
  using Handler = std::function<HttpReply(const RecordedRequest&)>;

  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" followed by path.
  std::string url(std::string_view path = "/") const;

  // Every later request gets this answer.
  void Answer(int status, std::string body = "", std::vector<std::string> headers = {});
  // Every later request is accepted, read and never answered.
  void Hang();
  // Every later request is answered by the handler, called on the server's thread.
  void Handle(Handler handler);

  // Closes the listening socket and every connection: connecting is refused until Restart.
  void Stop();
  // Listens again on the same port, keeping the answer and the recorded requests.
  void Restart();
  bool running() const { return thread_.joinable(); }

  std::vector<RecordedRequest> requests() const;
  std::size_t requestCount() const;
  void ClearRequests();
  // Waits up to wallSeconds of real time until at least count requests were received.
  bool WaitForRequests(std::size_t count, double wallSeconds) const;

 private:
  void Listen(int port);
  void Serve(int listener, int wake);
  HttpReply ReplyTo(const RecordedRequest& request);
  void Record(RecordedRequest request);

  int port_ = 0;
  int listener_ = -1;
  int wakeRead_ = -1;
  int wakeWrite_ = -1;
  std::thread thread_;

  mutable std::mutex mutex_;
  mutable std::condition_variable received_;
  Handler handler_;  // under mutex_
  std::vector<RecordedRequest> requests_;  // under mutex_
};

}  // namespace testing_support
