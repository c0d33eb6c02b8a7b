#include "engine/net/HttpRequest.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

// Desktops download with libcurl's multi interface; a browser has its own http stack, reached
// through emscripten's fetch, which runs beside the page and only has to be looked at.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#else
#include <curl/curl.h>
#endif

namespace engine {
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

#ifdef __EMSCRIPTEN__

namespace {

// This emscripten's emscripten_fetch_close frees a transfer but leaves the browser's request
// running, whose answer would then be written into freed memory; aborting the request first ends
// it for good. The runtime keeps transfer n's request at index n - 1.
EM_JS(void, abortBrowserRequest, (unsigned id), {
  var request = Fetch.xhrs[id - 1];
  if (request) request.abort();
});

void cancel(emscripten_fetch_t* fetch) {
  abortBrowserRequest(fetch->id);
  emscripten_fetch_close(fetch);
}

}  // namespace

struct HttpRequest::Impl {
  Impl(std::size_t maxBytes, bool& tooLarge) : maxBytes(maxBytes), tooLarge(tooLarge) {}

  emscripten_fetch_t* fetch = nullptr;
  std::size_t maxBytes;
  bool& tooLarge;  // the request's, which outlives this
  bool finished = false;
  bool succeeded = false;
  unsigned short status = 0;
  std::string statusText;
  std::vector<std::uint8_t> body;

  // Closing a transfer still under way reports it through onError, into this Impl.
  ~Impl() {
    if (fetch) cancel(fetch);
  }

  static Impl& of(emscripten_fetch_t* fetch) { return *static_cast<Impl*>(fetch->userData); }
  static void finish(emscripten_fetch_t* fetch, bool succeeded) {
    Impl& impl = of(fetch);
    impl.finished = true;
    impl.succeeded = succeeded && fetch->status < 400;
    impl.status = fetch->status;
    impl.statusText = fetch->statusText;
    if (impl.succeeded && fetch->numBytes > impl.maxBytes) impl.tooLarge = true;
    if (impl.succeeded && !impl.tooLarge) {
      const auto* data = reinterpret_cast<const std::uint8_t*>(fetch->data);
      impl.body.assign(data, data + fetch->numBytes);
    }
  }
  static void onSuccess(emscripten_fetch_t* fetch) { finish(fetch, true); }
  static void onError(emscripten_fetch_t* fetch) { finish(fetch, false); }
  // A body announced or arriving larger than allowed is not waited for.
  static void onProgress(emscripten_fetch_t* fetch) {
    Impl& impl = of(fetch);
    if (fetch->totalBytes > impl.maxBytes || fetch->dataOffset + fetch->numBytes > impl.maxBytes) impl.tooLarge = true;
  }
};

void HttpRequest::start(const std::string& url, long timeoutMs) {
  auto impl = std::make_unique<Impl>(maxBytes_, tooLarge_);
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  // REPLACE: straight to the network. Without it the runtime first looks for a copy in its own
  // IndexedDB cache, and the browser's request, which cancel() needs, would only come later.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs);
  attr.userData = impl.get();
  attr.onsuccess = Impl::onSuccess;
  attr.onerror = Impl::onError;
  attr.onprogress = Impl::onProgress;
  impl->fetch = emscripten_fetch(&attr, url.c_str());
  if (!impl->fetch) {
    fail("the browser could not start a transfer");
    return;
  }
  impl_ = std::move(impl);
}

HttpRequest::State HttpRequest::poll() {
  if (state_ != State::Running || !impl_) return state_;
  if (tooLarge_) {
    fail(fmt::format("the body is larger than {} bytes", maxBytes_));
  } else if (impl_->finished && impl_->succeeded) {
    body_ = std::move(impl_->body);
    state_ = State::Done;
    impl_.reset();
  } else if (impl_->finished) {
    // The browser tells a refused, unreachable or timed-out address apart from none of the others.
    fail(impl_->status == 0 ? std::string("no answer (the address is unreachable, refused by the browser or too slow)")
                            : fmt::format("HTTP {} {}", impl_->status, impl_->statusText));
  }
  return state_;
}

#else

namespace {

// libcurl wants its global set-up once, before the first handle.
void initialiseCurl() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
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

#endif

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
  request->maxBytes_ = limits.maxBytes;
  const long timeoutMs = std::isfinite(limits.timeoutSeconds) && limits.timeoutSeconds > 0
                             ? static_cast<long>(std::min(limits.timeoutSeconds, 3600.0f) * 1000.0f)
                             : 1;
  request->start(url, timeoutMs);
  return request;
}

#ifndef __EMSCRIPTEN__

void HttpRequest::start(const std::string& url, long timeoutMs) {
  initialiseCurl();
  auto impl = std::make_unique<Impl>();
  impl->easy = curl_easy_init();
  impl->multi = curl_multi_init();
  if (!impl->easy || !impl->multi) {
    fail("the download library could not start a transfer");
    return;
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
  CURL* e = impl->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes_));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl->errorText);
  curl_multi_add_handle(impl->multi, e);
  impl_ = std::move(impl);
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

#endif

}  // namespace engine
