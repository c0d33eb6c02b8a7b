#pragma once
// One download over http or https, driven without blocking: start it, then call poll() once per
// frame (a routine does) until it is no longer Running.
//
//   auto request = engine::HttpRequest::get(url, {.maxBytes = 4 << 20, .timeoutSeconds = 20});
//   while (request->poll() == engine::HttpRequest::State::Running) co_await engine::nextFrame();
//   if (request->state() == engine::HttpRequest::State::Done) use(request->body());
//   else logWarning("{}", request->error());
//
// Only http and https addresses are fetched, and redirects may lead to those two only: a file,
// ftp or any other address is refused at once. A body larger than maxBytes, a transfer that has
// not finished after timeoutSeconds, a connection that fails and an HTTP status of 400 or above
// all end as Failed, with error() saying which. The transfer advances only inside poll(), on the
// caller's thread, and poll() never waits for the network.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpLimits {
  /// The largest body accepted, in bytes.
  std::size_t maxBytes = 4u << 20;
  /// The whole transfer, connecting included, in real seconds.
  float timeoutSeconds = 30;
};

class HttpRequest {
 public:
  enum class State { Running, Done, Failed };

  /// Starts a GET of `url`. An address that is not http or https fails at once.
  static std::unique_ptr<HttpRequest> get(const std::string& url, const HttpLimits& limits = {});

  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  /// Advances the transfer as far as it can go without waiting; returns the state after that.
  State poll();
  State state() const { return state_; }
  /// The body received; whole once the state is Done.
  const std::vector<std::uint8_t>& body() const { return body_; }
  /// Why the request failed; empty otherwise.
  const std::string& error() const { return error_; }

  /// True for addresses this class fetches: http:// and https:// (any case), with a host.
  static bool allowedUrl(const std::string& url);

 private:
  struct Impl;
  HttpRequest();
  /// Hands the transfer to the platform's http stack.
  void start(const std::string& url, long timeoutMs);
  void fail(std::string why);

  std::unique_ptr<Impl> impl_;
  State state_ = State::Running;
  std::vector<std::uint8_t> body_;
  std::string error_;
  std::size_t maxBytes_ = 0;
  bool tooLarge_ = false;
};

}  // namespace engine
