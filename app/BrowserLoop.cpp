#include "app/BrowserLoop.h"

#include "app/AppAutomationHost.h"
#include "app/Session.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace furrow {
namespace {

class Page {
 public:
  explicit Page(std::unique_ptr<Session> session)
      : session_(std::move(session)), host_(*session_), last_(session_->platform().seconds()) {}

  /// The one page of this run, for the browser's calls into it.
  static inline Page* current = nullptr;

  void frame() {
    const double now = session_->platform().seconds();
    session_->frame(now - last_);
    last_ = now;
  }
  bool quitRequested() { return session_->world().quitRequested(); }

  // "read SOURCE" (a script's value: a stored key or a field path) or "point PATH" (an object's
  // on-screen centre in canvas pixels), answered as one JSON object.
  const char* answer(std::string_view request) {
    nlohmann::json reply;
    std::string error;
    const auto space = request.find(' ');
    const std::string verb(request.substr(0, space));
    const std::string what(space == std::string_view::npos ? std::string_view() : request.substr(space + 1));
    if (verb == "read") {
      engine::ScriptValue value;
      if (host_.read(what, value, error)) {
        reply["value"] = value.kind == engine::ScriptValue::Kind::Number ? nlohmann::json(value.number)
                         : value.kind == engine::ScriptValue::Kind::Bool ? nlohmann::json(value.flag)
                                                                         : nlohmann::json(value.text);
      }
    } else if (verb == "point") {
      engine::Object* object = session_->world().findPath(what);
      auto centre = object ? session_->ui().screenPointOf(*object) : std::nullopt;
      if (centre) {
        reply["x"] = centre->x;
        reply["y"] = centre->y;
      } else {
        error = object ? "'" + what + "' is not on a canvas" : "no object at '" + what + "'";
      }
    } else {
      error = "unknown request '" + verb + "' (read SOURCE, point PATH)";
    }
    reply["ok"] = error.empty();
    if (!error.empty()) reply["message"] = error;
    answer_ = reply.dump();
    return answer_.c_str();
  }

 private:
  std::unique_ptr<Session> session_;
  AppAutomationHost host_;
  double last_;
  std::string answer_;
};

void frame(void*) {
  Page::current->frame();
  if (!Page::current->quitRequested()) return;
  emscripten_cancel_main_loop();
  // The session saves what it owes on the way out.
  delete Page::current;
  Page::current = nullptr;
}

}  // namespace

int runInBrowser(std::unique_ptr<Session> session) {
  Page::current = new Page(std::move(session));
  // Not simulating an endless loop: main returns, the runtime stays, and the browser calls frame.
  emscripten_set_main_loop_arg(frame, nullptr, 0, false);
  return 0;
}

}  // namespace furrow

extern "C" EMSCRIPTEN_KEEPALIVE const char* furrow_probe(const char* request) {
  if (!furrow::Page::current) return R"({"ok":false,"message":"the game is not running"})";
  return furrow::Page::current->answer(request);
}
