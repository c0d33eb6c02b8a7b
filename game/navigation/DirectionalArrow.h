#pragma once
// The scene's direction arrow: it hovers 2 units above the current goal and points down at it,
// bobbing while its animation runs. The gameplay controller points it at each new marker.
//
// Unlike other single-instance components it neither claims the slot when it is created nor
// survives scene loads: the slot is filled on first use with the active arrow of the loaded
// scene, so after a scene load the new scene's arrow is found. The scene must hold one (with its
// animation controller); otherwise first use makes a bare arrow object.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/common/Singleton.h"

namespace engine {
class Animator;
class Transform;
class World;
}  // namespace engine

class DirectionalArrow : public Singleton<DirectionalArrow> {
 public:
  /// The goal; none at start.
  engine::Ref<engine::Object> target;
  engine::Ref<engine::Animator> animator;

  /// Points the arrow of `world` at `_target`: the arrow takes the goal's world pose, rises
  /// 2 units and runs its animation when `_isAnimate`.
  static void SetTarget(engine::World& world, engine::Transform* _target, bool _isAnimate);

  void onCreate() override {}
  void onUpdate() override;
  void describe(engine::Fields& f) override;
};
