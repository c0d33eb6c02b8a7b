#pragma once
// Calls configured in a scene file: a component and the name of one of its public operations,
// the way the scene wires buttons and contact relays to the game's operations
//
//   {"target": "GameManager:GameManager", "operation": "OnClickOK", "argument": ""}
//
// A component offers its operations by implementing ICallTarget, usually through a CallTable
// that maps each name to a member function. Operations take nothing, the call's text argument,
// that argument read as a number, as a whole number, or as true / false, the collider of the
// trigger contact that fired the event, or the collision of the collision contact that fired it.
//
// A call whose target is gone, or that names an operation the target does not have, is logged
// and skipped; the other calls of the same event still run.

#include "engine/core/Ref.h"
#include "engine/reflect/Fields.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Collider;
class Collision;
}

/// Reads the whole text as a number; false for anything else (empty text included).
bool readCallNumber(const std::string& text, float& out);

/// What an event hands to the operations it calls.
struct CallArgs {
  /// The configured argument of the call (a scene name, a time scale).
  std::string text;
  /// The other collider, for events of trigger relays; null elsewhere.
  engine::Collider* collider = nullptr;
  /// The collision, for events of collision relays; null elsewhere.
  const engine::Collision* collision = nullptr;
};

class ICallTarget {
 public:
  virtual ~ICallTarget() = default;
  /// Runs the named operation; false when there is none by that name or `args` do not fit it.
  virtual bool Call(std::string_view operation, const CallArgs& args) = 0;
  virtual bool HasCall(std::string_view operation) const = 0;
};

/// The operations of one component type by name.
template <class T>
class CallTable {
 public:
  using Operation = std::function<bool(T&, const CallArgs&)>;

  CallTable& add(std::string name, void (T::*op)()) {
    return put(std::move(name), [op](T& t, const CallArgs&) {
      (t.*op)();
      return true;
    });
  }
  CallTable& addText(std::string name, void (T::*op)(const std::string&)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      (t.*op)(a.text);
      return true;
    });
  }
  CallTable& addNumber(std::string name, void (T::*op)(float)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      float value = 0;
      if (!readCallNumber(a.text, value)) return false;
      (t.*op)(value);
      return true;
    });
  }
  CallTable& addInt(std::string name, void (T::*op)(int)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      float value = 0;
      if (!readCallNumber(a.text, value) || value != std::trunc(value) || std::abs(value) > 1e9f) return false;
      (t.*op)(static_cast<int>(value));
      return true;
    });
  }
  CallTable& addBool(std::string name, void (T::*op)(bool)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      if (a.text != "true" && a.text != "false") return false;
      (t.*op)(a.text == "true");
      return true;
    });
  }
  CallTable& addCollider(std::string name, void (T::*op)(engine::Collider&)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      if (!a.collider) return false;
      (t.*op)(*a.collider);
      return true;
    });
  }

  CallTable& addCollision(std::string name, void (T::*op)(const engine::Collision&)) {
    return put(std::move(name), [op](T& t, const CallArgs& a) {
      if (!a.collision) return false;
      (t.*op)(*a.collision);
      return true;
    });
  }

  bool call(T& self, std::string_view name, const CallArgs& args) const {
    auto it = operations_.find(name);
    return it != operations_.end() && it->second(self, args);
  }
  bool has(std::string_view name) const { return operations_.find(name) != operations_.end(); }

 private:
  CallTable& put(std::string name, Operation op) {
    operations_.insert_or_assign(std::move(name), std::move(op));
    return *this;
  }
  std::map<std::string, Operation, std::less<>> operations_;
};

/// One configured call.
struct PersistentCall {
  engine::Ref<ICallTarget> target;
  std::string operation;
  std::string argument;

  void describe(engine::Fields& f) {
    f("target", target);
    f("operation", operation);
    f("argument", argument);
  }
};

/// Runs every call of `calls` in order. `where` names the event in log lines.
void InvokeCalls(const std::vector<PersistentCall>& calls, std::string_view where, engine::Collider* collider = nullptr);
/// The same for a collision relay's event: the operations receive the collision.
void InvokeCalls(const std::vector<PersistentCall>& calls, std::string_view where, const engine::Collision& collision);
/// Logs every call of `calls` that names no operation of its target; returns how many were bad.
int CheckCalls(const std::vector<PersistentCall>& calls, std::string_view where);
