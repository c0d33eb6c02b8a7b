/*
 * Each frame overwrites the stored list but adds its counters to the running totals; Stats is
 * summed field by field, so a new counter needs its own line here.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

void NullRenderer::render(const FrameList& frame) {
  last_ = frame;
  const Stats& s = stats();
  totals_.meshDraws += s.meshDraws;
  totals_.subMeshDraws += s.subMeshDraws;
  totals_.triangles += s.triangles;
  totals_.shadowCasters += s.shadowCasters;
  totals_.shadowTriangles += s.shadowTriangles;
  totals_.particleBatches += s.particleBatches;
  totals_.billboards += s.billboards;
  totals_.quads += s.quads;
  totals_.quadBatches += s.quadBatches;
  totals_.targetViews += s.targetViews;
  totals_.rejected += s.rejected;
}

}  // namespace engine
