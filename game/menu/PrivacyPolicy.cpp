/*
 * Hides or shows its own object depending on whether a key is present in the settings store, and
 * passes calls made by name on to the accept handler.
 */
#include "game/menu/PrivacyPolicy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/persistence/Store.h"
#include "game/persistence/StoredKeys.h"

namespace {

const CallTable<PrivacyPolicy>& callTable() {
  static const CallTable<PrivacyPolicy> table = [] {
    CallTable<PrivacyPolicy> t;
    t.add("OnClickAccept", &PrivacyPolicy::OnClickAccept);
    return t;
  }();
  return table;
}

}  // namespace

void PrivacyPolicy::onCreate() {
  const engine::Settings* s = Store::of(world());
  // Without a store nothing can be known to be accepted, so the notice shows; OnClickAccept then
  // hides it but records nothing.
  object().setActive(!s || !StoredKeys::Privacy().has(*s));
}

void PrivacyPolicy::OnClickAccept() {
  object().setActive(false);
  if (engine::Settings* s = Store::of(world())) StoredKeys::Privacy().set(*s, 1);
}

bool PrivacyPolicy::Call(std::string_view operation, const CallArgs& args) {
  return callTable().call(*this, operation, args);
}

bool PrivacyPolicy::HasCall(std::string_view operation) const { return callTable().has(operation); }
