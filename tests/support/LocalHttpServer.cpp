/*
 * Runs a small HTTP server on the loopback address for tests. One thread, started by Listen and
 * ended by Stop, polls the sockets, parses each request, asks the current handler for a reply,
 * records the request and sends the answer. The test's thread talks to it through the handler and
 * the request list, both guarded by mutex_, and through a pipe that wakes it to stop. Each
 * connection serves one request and is then closed.
 */
#include "LocalHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <list>
#include <stdexcept>
#include <utility>

namespace testing_support {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // tolower is undefined for negative values, which a plain char above 127 may be; hence the cast.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Blank text has no first character to keep, and substr would throw on npos.
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

const char* ReasonOf(int status) {
  switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

void SetNonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// One client's progress: input grows until a request is whole, then output is sent from offset
// written onwards.
struct Connection {
  int fd;
  std::string input;
  std::string output;
  std::size_t written = 0;
  bool answered = false;  // the request was read: nothing more is parsed
  bool hanging = false;
};

// The request in `input`, when it is whole; the headers are read once it is.
bool ParseRequest(const std::string& input, RecordedRequest& request) {
  const auto headerEnd = input.find("\r\n\r\n");
  if (headerEnd == std::string::npos) return false;
  const std::string head = input.substr(0, headerEnd);
  std::size_t lineEnd = head.find("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const auto firstSpace = requestLine.find(' ');
  const auto secondSpace = requestLine.find(' ', firstSpace + 1);
  request.method = requestLine.substr(0, firstSpace);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so two characters from 4 are taken: "/a".
  request.path = firstSpace == std::string::npos ? "" : requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
  request.headers.clear();
  // The head excludes the final line break, so the last header finds no further one and ends the
  // loop.
  while (lineEnd != std::string::npos) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    // Names are stored in lower case, which header() relies on for its lookup. A repeated header
    // keeps its last value.
    request.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
  }
  std::size_t length = 0;
  if (auto found = request.headers.find("content-length"); found != request.headers.end()) {
    length = std::stoul(found->second);
  }
  // With the blank line found at 40 and a body of 5, the request is whole from 49 bytes on; until
  // then the caller keeps collecting.
  if (input.size() < headerEnd + 4 + length) return false;
  request.body = input.substr(headerEnd + 4, length);
  return true;
}

std::string ResponseText(const HttpReply& reply) {
  std::string text = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonOf(reply.status) + "\r\n";
  // The length is computed from the body, so a handler need not supply it among its headers.
  text += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  text += "Connection: close\r\n";
  for (const std::string& header : reply.headers) text += header + "\r\n";
  text += "\r\n";
  return text + reply.body;
}

}  // namespace

std::string RecordedRequest::header(std::string_view name) const {
  auto found = headers.find(Lower(name));
  return found == headers.end() ? "" : found->second;
}

LocalHttpServer::LocalHttpServer() {
  // The handler must be in place before Listen starts the thread that calls it.
  Answer(200);
  Listen(0);
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

std::string LocalHttpServer::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Answer(int status, std::string body, std::vector<std::string> headers) {
  HttpReply reply{status, std::move(body), std::move(headers), false};
  // The lambda owns a copy of the reply and gives it out for every request until the handler is
  // replaced.
  Handle([reply](const RecordedRequest&) { return reply; });
}

void LocalHttpServer::Hang() {
  Handle([](const RecordedRequest&) { return HttpReply{0, "", {}, true}; });
}

void LocalHttpServer::Handle(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void LocalHttpServer::Listen(int port) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error(std::string("test server: socket: ") + std::strerror(errno));
  const int on = 1;
  // Lets Restart bind the same port while old connections still linger in TIME_WAIT.
  setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    const std::string why = std::strerror(errno);
    close(listener_);
    listener_ = -1;
    throw std::runtime_error("test server: cannot listen on port " + std::to_string(port) + ": " + why);
  }
  socklen_t length = sizeof address;
  // Port 0 lets the system choose, so the real number is read back for url() and Restart.
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Serve accepts until nothing is waiting; a blocking listener would stall it there.
  SetNonBlocking(listener_);

  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("test server: pipe failed");
  wakeRead_ = pipeEnds[0];
  wakeWrite_ = pipeEnds[1];
  // The thread gets its own copies of the descriptors, so it never reads the members that Stop
  // resets.
  thread_ = std::thread([this, listener = listener_, wake = wakeRead_] { Serve(listener, wake); });
}

void LocalHttpServer::Stop() {
  // Makes a second Stop harmless, such as the destructor's after an explicit one.
  if (!thread_.joinable()) return;
  const char byte = 0;
  [[maybe_unused]] const auto ignored = write(wakeWrite_, &byte, 1);
  // Join before closing: the thread may still be polling these descriptors.
  thread_.join();
  close(listener_);
  close(wakeRead_);
  close(wakeWrite_);
  listener_ = wakeRead_ = wakeWrite_ = -1;
}

// Keeps the port, the handler and the recorded requests, so a test can let the server vanish and
// return at the same URL.
void LocalHttpServer::Restart() {
  Stop();
  Listen(port_);
}

HttpReply LocalHttpServer::ReplyTo(const RecordedRequest& request) {
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    // The handler is copied and then run without the lock, so it may itself call requests() or
    // Handle().
    handler = handler_;
  }
  return handler(request);
}

void LocalHttpServer::Record(RecordedRequest request) {
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(std::move(request));
  }
  received_.notify_all();
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::size_t LocalHttpServer::requestCount() const {
  std::lock_guard lock(mutex_);
  return requests_.size();
}

void LocalHttpServer::ClearRequests() {
  std::lock_guard lock(mutex_);
  requests_.clear();
}

bool LocalHttpServer::WaitForRequests(std::size_t count, double wallSeconds) const {
  // Counts all requests since the last ClearRequests, including those that came before the call.
  // Returns false if the time runs out first.
  std::unique_lock lock(mutex_);
  return received_.wait_for(lock, std::chrono::duration<double>(wallSeconds),
                            [&] { return requests_.size() >= count; });
}

void LocalHttpServer::Serve(int listener, int wake) {
  std::list<Connection> connections;
  for (;;) {
    // Slots 0 and 1 are the wake pipe and the listener; connection i sits in slot i + 2, in list
    // order.
    std::vector<pollfd> polled = {{wake, POLLIN, 0}, {listener, POLLIN, 0}};
    for (const Connection& c : connections) {
      // A socket is nearly always writable, so asking for POLLOUT with nothing to send would spin
      // the loop. A hanging connection is watched for input only, which also reveals the client
      // closing it.
      const bool sending = c.answered && !c.hanging && c.written < c.output.size();
      polled.push_back({c.fd, static_cast<short>(sending ? POLLOUT : POLLIN), 0});
    }
    if (poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR) break;
    if (polled[0].revents) break;

    std::size_t index = 2;
    for (auto it = connections.begin(); it != connections.end(); ++index) {
      Connection& c = *it;
      // These events predate this pass: a reply prepared below goes out after the next poll.
      const short events = polled[index].revents;
      bool closeIt = false;
      if (events & (POLLIN | POLLHUP | POLLERR)) {
        char buffer[16384];
        const ssize_t got = recv(c.fd, buffer, sizeof buffer, 0);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
          closeIt = true;
        } else if (got > 0 && !c.answered) {
          c.input.append(buffer, static_cast<std::size_t>(got));
          RecordedRequest request;
          if (ParseRequest(c.input, request)) {
            c.answered = true;
            // The request is recorded after the handler ran but before any byte is sent, so a
            // client holding its response can count on finding the request in the list.
            const HttpReply reply = ReplyTo(request);
            Record(std::move(request));
            c.hanging = reply.hang;
            if (!reply.hang) c.output = ResponseText(reply);
          }
        }
      }
      if (!closeIt && (events & POLLOUT)) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that
        // would end the test program. A partial send advances written, and the rest follows later.
        const ssize_t sent = send(c.fd, c.output.data() + c.written, c.output.size() - c.written, MSG_NOSIGNAL);
        if (sent < 0 && errno != EAGAIN && errno != EWOULDBLOCK) closeIt = true;
        if (sent > 0) c.written += static_cast<std::size_t>(sent);
        if (c.written == c.output.size()) closeIt = true;  // Connection: close
      }
      if (closeIt) {
        close(c.fd);
        it = connections.erase(it);
      } else {
        ++it;
      }
    }
    // After the connections polled above, which `polled` lists in order.
    if (polled[1].revents & POLLIN) {
      for (int fd; (fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
        connections.push_back({fd, "", "", 0, false, false});
      }
    }
  }
  // Hanging and half-sent connections end here when the server stops.
  for (const Connection& c : connections) close(c.fd);
}

}  // namespace testing_support
