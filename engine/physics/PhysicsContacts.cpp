// Contacts: which pairs Bullet may pair at all, the touching pairs of a step, and their enter,
// stay and exit events delivered to both sides.

#include "engine/core/World.h"
#include "engine/physics/PhysicsImpl.h"

namespace engine {

using detail::BodySlot;
using detail::ColliderSlot;
using detail::ContactEvent;
using detail::ContactPhase;
using detail::FoundPair;
using detail::ObjectTag;
using detail::PairKey;
using detail::tagOf;
using detail::toGlm;

namespace {

// What the pair rules need to know of one side.
struct Side {
  // The body this side moves with, also set for a trigger riding on one; null for a static
  // collider.
  const BodySlot* body = nullptr;
  bool trigger = false;
  bool dynamic = false;
  std::uint32_t bits = 0, mask = 0;
};

// A body tag answers for its whole compound: bits and mask are unions over the children. Its
// trigger flag stays false because triggers ride as objects of their own.
Side sideOf(const ObjectTag& tag) {
  Side s;
  if (tag.body) {
    s.body = tag.body;
    s.dynamic = !tag.body->kinematic();
    s.bits = tag.body->layerBits;
    s.mask = tag.body->layerMask;
  } else if (const ColliderSlot* c = tag.collider) {
    s.body = c->owner;
    s.trigger = c->trigger;
    s.dynamic = c->owner && !c->owner->kinematic();
    s.bits = Layers::bit(c->layer);
    // Without a physics world the mask is 0, and the collider pairs with nothing.
    s.mask = c->c && c->c->physics() ? c->c->physics()->layers().collisionMask(c->layer) : 0;
  }
  return s;
}

}  // namespace

bool PhysicsWorld::Impl::OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  const ObjectTag* t0 = tagOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
  const ObjectTag* t1 = tagOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
  if (!t0 || !t1) return false;
  Side a = sideOf(*t0), b = sideOf(*t1);
  // Keeps a body from pairing with the triggers that ride on it.
  if (a.body && a.body == b.body) return false;
  // Each side's mask must contain a layer of the other: an object on layer 8 needs bit 8 in the
  // other's mask, and the reverse must hold too.
  if (!(a.bits & b.mask) || !(b.bits & a.mask)) return false;
  // A trigger needs a body on either side, and a kinematic one will do. Two solids need a dynamic
  // side, so kinematic against static is not paired.
  if (a.trigger || b.trigger) return a.body || b.body;
  return a.dynamic || b.dynamic;
}

// Gathers the manifold points into one entry per collider pair. One manifold can cover several
// children of a compound, so the colliders are looked up point by point, not once per manifold.
std::map<PairKey, FoundPair> PhysicsWorld::Impl::findContacts() const {
  std::map<PairKey, FoundPair> found;
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    const ObjectTag* t0 = tagOf(o0);
    const ObjectTag* t1 = tagOf(o1);
    if (!t0 || !t1) continue;
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Bullet keeps points while the surfaces are still slightly apart; those beyond the offset
      // do not count as touching.
      if (pt.getDistance() > kContactOffset) continue;
      const ColliderSlot* c0 = hitCollider(o0, pt.m_index0);
      const ColliderSlot* c1 = hitCollider(o1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !Lives::live(c0->life) || !Lives::live(c1->life)) continue;
      // The lower registration number becomes `a`, as PairKey requires, so the key does not depend
      // on which body Bullet lists first.
      const bool swap = c1->seq < c0->seq;
      const ColliderSlot* a = swap ? c1 : c0;
      const ColliderSlot* b = swap ? c0 : c1;
      const PairKey key{a->seq, b->seq};
      auto [it, inserted] = found.try_emplace(key);
      FoundPair& f = it->second;
      if (inserted) {
        f.a = a->c;
        f.b = b->c;
        f.trigger = a->trigger || b->trigger;
        // A collider without a body counts as standing still. With a at (3, 0, 0) and b at (1, 0,
        // 0) the relative velocity is (2, 0, 0).
        const glm::vec3 va = a->owner ? a->owner->stepVelocity : glm::vec3(0);
        const glm::vec3 vb = b->owner ? b->owner->stepVelocity : glm::vec3(0);
        f.relativeVelocity = va - vb;
      }
      // The manifold's normal points from body 1 to body 0: towards c0.
      const glm::vec3 n = toGlm(pt.m_normalWorldOnB);
      const glm::vec3 at = (toGlm(pt.getPositionWorldOnA()) + toGlm(pt.getPositionWorldOnB())) * 0.5f;
      // When swapped, c0 is `b`, so the normal is flipped to point towards `a`.
      f.points.push_back({at, swap ? -n : n, pt.getDistance(), a->c, b->c});
    }
  }
  return found;
}

// Hooks can disable colliders or drop pairs while this loop runs, so the state is checked again at
// each event and between its two sides.
void PhysicsWorld::Impl::deliver(const std::vector<ContactEvent>& events) {
  for (const ContactEvent& e : events) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b) continue;
    switch (e.phase) {
      case ContactPhase::Exit:
        if (e.toA) deliverSide(e, *a, *b, true);
        if (e.toB && e.a && e.b) deliverSide(e, *b, *a, false);
        break;
      case ContactPhase::Enter:
        // Each side is marked before its hooks run: a hook that disables a collider makes exactly
        // the sides that heard the enter hear the exit.
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || !contacts.announce(e.key, true)) break;
        deliverSide(e, *a, *b, true);
        // If side a's hooks ended the contact, side b stays unmarked: it hears no enter and so
        // gets no exit later.
        if (!a->isActiveAndEnabled() || !b->isActiveAndEnabled() || !contacts.announce(e.key, false)) break;
        deliverSide(e, *b, *a, false);
        break;
      case ContactPhase::Stay:
        if (!contacts.announced(e.key) || !a->isActiveAndEnabled() || !b->isActiveAndEnabled()) break;
        deliverSide(e, *a, *b, true);
        // Side a's hook may have removed the pair, and side b must not hear a stay after that.
        if (!contacts.announced(e.key)) break;
        deliverSide(e, *b, *a, false);
        break;
    }
  }
}

// Builds the pair as `self` sees it and calls the matching hooks. `first` says that self is side
// a, the side the found data is stored for.
void PhysicsWorld::Impl::deliverSide(const ContactEvent& e, Collider& self, Collider& other, bool first) {
  Collision collision;
  if (!e.trigger) {
    collision.collider = &other;
    collision.rigidBody = other.attachedRigidbody();
    // Exits have no found data, so their collision carries no contact points.
    if (e.found) {
      collision.relativeVelocity = first ? e.found->relativeVelocity : -e.found->relativeVelocity;
      collision.contacts.reserve(e.found->points.size());
      for (const ContactPoint& p : e.found->points) {
        // From side b the normal reverses and the colliders trade places: (0, 1, 0) becomes (0,
        // -1, 0). The separation is the same from both sides.
        collision.contacts.push_back(
            first ? p : ContactPoint{p.point, -p.normal, p.separation, p.otherCollider, p.thisCollider});
      }
    }
  }
  const std::uint8_t stage = e.trigger ? kTriggerStage : kCollisionStage;
  Object* targets[2] = {&self.object(), nullptr};
  // A collider on a different object from its body reports to the body's object too. When both are
  // the same object the second target stays null, or its components would be called twice.
  if (RigidBody* body = self.attachedRigidbody(); body && &body->object() != &self.object()) targets[1] = &body->object();
  for (Object* target : targets) {
    if (!target) continue;
    target->world().forEachLive(target->components(), [&](Component& c) {
      // Tested at each component's turn, so one that an earlier hook disabled is passed over.
      if (!(c.stages() & stage) || !c.isActiveAndEnabled()) return;
      switch (e.phase) {
        case ContactPhase::Enter:
          e.trigger ? c.onTriggerEnter(other) : c.onCollisionEnter(collision);
          break;
        case ContactPhase::Stay:
          e.trigger ? c.onTriggerStay(other) : c.onCollisionStay(collision);
          break;
        case ContactPhase::Exit:
          e.trigger ? c.onTriggerExit(other) : c.onCollisionExit(collision);
          break;
      }
    });
  }
}

}  // namespace engine
