/*
 * Records a frame's submissions into lists and hands the whole frame to the backend once it ends.
 * One pointer, view_, decides where meshes and particles land: the screen, the target view being
 * filled, or a refused view that swallows them. Each submission first passes a check that a frame
 * is open, and is otherwise logged, counted and dropped. Shadow casters and quads are stored with
 * the frame itself, and quads are refused while a target view is open.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

void FrameView::clear() {
  settings = {};
  meshes.clear();
  billboards.clear();
  particleBatches.clear();
}

// Batches hold offsets into the billboard and vertex lists, so lists and batches are emptied
// together; an old batch would otherwise index the next frame's data.
void FrameList::clear() {
  FrameView::clear();
  casters.clear();
  quadVertices.clear();
  quadBatches.clear();
  targets.clear();
}

void Renderer::begin(const FrameSettings& settings) {
  if (inFrame_) {
    logError("Renderer::begin called twice without end; the unfinished frame is dropped");
  }
  frame_.clear();
  frame_.settings = settings;
  // Set again each frame because a view left open in a dropped frame would leave this pointing
  // into the target list just cleared.
  view_ = &frame_;
  stats_ = {};
  inFrame_ = true;
}

void Renderer::beginTarget(const Texture& target, const FrameSettings& settings) {
  if (!accept("beginTarget")) return;
  if (view_ != &frame_) {
    logError("Renderer::beginTarget called again before endTarget; this view is dropped");
  } else if (!target.isRenderTarget() || target.empty()) {
    logError("Renderer::beginTarget given texture '{}', which is not a render target; its view is dropped", target.name);
  } else {
    TargetView& v = frame_.targets.emplace_back();
    v.settings = settings;
    v.target = &target;
    view_ = &v;
    ++stats_.targetViews;
    return;
  }
  ++stats_.rejected;
  // Draws up to the next endTarget go nowhere instead of landing on the screen. After a second
  // beginTarget the first view keeps what it had already recorded.
  view_ = &refused_;
}

void Renderer::endTarget() {
  if (!accept("endTarget")) return;
  if (view_ == &frame_) logError("Renderer::endTarget called without beginTarget; ignored");
  view_ = &frame_;
}

bool Renderer::accept(const char* call) {
  if (inFrame_) return true;
  logError("Renderer::{} called outside begin/end; ignored", call);
  ++stats_.rejected;
  return false;
}

void Renderer::addSubMesh(const Mesh& mesh, std::size_t subMesh, const Material* material, const glm::mat4& world,
                          bool receiveShadows) {
  // In a refused view the sub-mesh is dropped here, so meshDraws still counts the call but
  // subMeshDraws and triangles do not.
  if (!material || mesh.indices(subMesh).empty() || view_ == &refused_) return;
  view_->meshes.push_back({&mesh, subMesh, material, world, receiveShadows});
  ++stats_.subMeshDraws;
  stats_.triangles += mesh.indices(subMesh).size() / 3;
}

bool Renderer::usable(const Mesh& mesh) {
  const auto& problem = mesh.problem();
  if (!problem) return true;
  if (mesh.firstReportOfProblem()) logError("mesh '{}' not drawn: {}", mesh.name, *problem);
  ++stats_.rejected;
  return false;
}

void Renderer::draw(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials, const glm::mat4& world,
                    bool receiveShadows) {
  if (!accept("draw") || !usable(mesh)) return;
  ++stats_.meshDraws;
  for (std::size_t i = 0; i < mesh.subMeshCount() && i < materials.size(); ++i) {
    addSubMesh(mesh, i, materials[i].get(), world, receiveShadows);
  }
}

void Renderer::draw(const Mesh& mesh, const Material& material, const glm::mat4& world, bool receiveShadows) {
  if (!accept("draw") || !usable(mesh)) return;
  ++stats_.meshDraws;
  for (std::size_t i = 0; i < mesh.subMeshCount(); ++i) addSubMesh(mesh, i, &material, world, receiveShadows);
}

void Renderer::drawShadowCaster(const Mesh& mesh, std::span<const std::shared_ptr<Material>> materials,
                                const glm::mat4& world) {
  if (!accept("drawShadowCaster") || !frame_.settings.shadow.enabled || !usable(mesh)) return;
  for (std::size_t i = 0; i < mesh.subMeshCount() && i < materials.size(); ++i) {
    const Material* m = materials[i].get();
    // Materials are judged per sub-mesh, so one mesh can cast from its opaque parts while its
    // transparent parts do not.
    if (!m || m->transparent || m->shader == Material::Shader::Sky || mesh.indices(i).empty()) continue;
    frame_.casters.push_back({&mesh, i, world});
    ++stats_.shadowCasters;
    stats_.shadowTriangles += mesh.indices(i).size() / 3;
  }
}

void Renderer::drawParticles(std::span<const Billboard> billboards, const Material* material) {
  if (!accept("drawParticles") || billboards.empty() || view_ == &refused_) return;
  // The batch must be recorded before the billboards are appended, as the list's current size is
  // its start: with 10 stored and 5 arriving it is offset 10, count 5.
  view_->particleBatches.push_back({view_->billboards.size(), billboards.size(), material});
  view_->billboards.insert(view_->billboards.end(), billboards.begin(), billboards.end());
  ++stats_.particleBatches;
  stats_.billboards += static_cast<std::uint32_t>(billboards.size());
}

void Renderer::drawQuads(std::span<const QuadVertex> vertices, const Texture* texture, std::optional<PixelRect> scissor) {
  if (!accept("drawQuads")) return;
  if (view_ != &frame_) {
    logError("Renderer::drawQuads called inside a target view; quads draw on the screen only, ignored");
    ++stats_.rejected;
    return;
  }
  if (vertices.size() % 4 != 0) {
    logError("Renderer::drawQuads given {} vertices, not whole quads; ignored", vertices.size());
    ++stats_.rejected;
    return;
  }
  if (vertices.empty()) return;
  auto& batches = frame_.quadBatches;
  // Only the last batch is compared, which keeps submission order: textures A, B, A make three
  // batches. 8 vertices followed by 4 with the same texture and scissor become one batch of 12,
  // counted as 3 quads.
  if (!batches.empty() && batches.back().texture == texture && batches.back().scissor == scissor) {
    batches.back().count += vertices.size();
  } else {
    batches.push_back({frame_.quadVertices.size(), vertices.size(), texture, scissor});
    ++stats_.quadBatches;
  }
  frame_.quadVertices.insert(frame_.quadVertices.end(), vertices.begin(), vertices.end());
  stats_.quads += static_cast<std::uint32_t>(vertices.size() / 4);
}

void Renderer::end() {
  if (!accept("end")) return;
  if (view_ != &frame_) {
    logError("Renderer::end called inside a target view; the view ends here");
    view_ = &frame_;
  }
  // inFrame_ is still true while the backend draws, and framesEnded_ rises only once it has
  // returned.
  render(frame_);
  inFrame_ = false;
  ++framesEnded_;
}

}  // namespace engine
