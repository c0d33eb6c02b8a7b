#pragma once
// The privacy notice of the menu scene: it stays up, over everything, until it is accepted once.
// Only the presence of the stored "Privacy" counts, so a stored 0 counts as accepted too.

#include "engine/core/Component.h"
#include "game/gameplay/SceneCall.h"

class PrivacyPolicy : public engine::Component, public ICallTarget {
 public:
  /// The accept button: hides the notice and stores "Privacy" = 1.
  void OnClickAccept();

  bool Call(std::string_view operation, const CallArgs& args) override;
  bool HasCall(std::string_view operation) const override;

  void onCreate() override;
};
