#include "engine/net/HttpRequest.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {
namespace {

// libcurl wants its global set-up once, before the first handle.
void initialiseCurl() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

struct HttpRequest::Impl {
  CURL* easy = nullptr;
  CURLM* multi = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Impl() {
    if (multi && easy) curl_multi_remove_handle(multi, easy);
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
  }
};

HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

bool HttpRequest::allowedUrl(const std::string& url) {
  const std::string scheme = lower(url.substr(0, url.find("://")));
  if (scheme != "http" && scheme != "https") return false;
  const std::size_t hostStart = scheme.size() + 3;
  return url.size() > hostStart && url.find("://") == scheme.size() && url[hostStart] != '/';
}

void HttpRequest::fail(std::string why) {
  state_ = State::Failed;
  error_ = std::move(why);
  body_.clear();
  impl_.reset();
}

std::unique_ptr<HttpRequest> HttpRequest::get(const std::string& url, const HttpLimits& limits) {
  std::unique_ptr<HttpRequest> request(new HttpRequest());
  if (!allowedUrl(url)) {
    request->fail(fmt::format("'{}' is not an http or https address; only those are downloaded", url));
    return request;
  }
  initialiseCurl();
  request->maxBytes_ = limits.maxBytes;
  auto impl = std::make_unique<Impl>();
  impl->easy = curl_easy_init();
  impl->multi = curl_multi_init();
  if (!impl->easy || !impl->multi) {
    request->fail("the download library could not start a transfer");
    return request;
  }
  auto write = +[](char* data, std::size_t size, std::size_t count, void* user) -> std::size_t {
    auto* self = static_cast<HttpRequest*>(user);
    const std::size_t bytes = size * count;
    if (self->body_.size() + bytes > self->maxBytes_) {
      self->tooLarge_ = true;
      return 0;  // stops the transfer
    }
    self->body_.insert(self->body_.end(), data, data + bytes);
    return bytes;
  };
  const long timeoutMs = std::isfinite(limits.timeoutSeconds) && limits.timeoutSeconds > 0
                             ? static_cast<long>(std::min(limits.timeoutSeconds, 3600.0f) * 1000.0f)
                             : 1;
  CURL* e = impl->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, request.get());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl->errorText);
  curl_multi_add_handle(impl->multi, e);
  request->impl_ = std::move(impl);
  return request;
}

HttpRequest::State HttpRequest::poll() {
  if (state_ != State::Running || !impl_) return state_;
  int running = 0;
  if (curl_multi_perform(impl_->multi, &running) != CURLM_OK) {
    fail("the download library failed");
    return state_;
  }
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode result = message->data.result;
    if (result == CURLE_OK) {
      state_ = State::Done;
      impl_.reset();
    } else if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
      fail(fmt::format("the body is larger than {} bytes", maxBytes_));
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
      fail("the download did not finish in time");
    } else {
      fail(impl_->errorText[0] ? std::string(impl_->errorText) : std::string(curl_easy_strerror(result)));
    }
    return state_;
  }
  return state_;
}

}  // namespace engine
