/*
 * Draws each frame with OpenGL: render targets first, then the sun's shadow map, the screen's view
 * of the scene and last the 2D quads. Meshes and textures carry their own GL objects, made or
 * refreshed when a draw first needs them and compared by revision or size after that. When such an
 * owner dies, its GL names go into a garbage list shared with the renderer, which empties it at
 * the start of the next frame. GL state such as the depth mask, blending and scissor carries over
 * between passes, so each pass sets what it relies on before it clears or draws. All of this needs
 * the renderer's context to be current.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/DetailTextures.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <numeric>

namespace engine {
namespace {

// GL names whose owners died; deleted at the start of the next frame, when the context is
// certainly current. Once the renderer is gone the context may be too, and names are dropped.
struct Garbage {
  // Cleared by the renderer's destructor. The list is held by shared pointers, so a mesh or
  // texture that outlives the renderer can still read this flag and then leaves its names alone.
  bool alive = true;
  std::vector<GLuint> buffers, arrays, textures, framebuffers, renderbuffers;
};

// GL objects of one mesh, owned by the mesh through its GpuData slot. The renderer reaches them
// through meshData(), which brings them up to date first.
struct GlMesh final : GpuData {
  /// Also tells which renderer made it: a renderer's garbage list is its own.
  std::shared_ptr<Garbage> garbage;
  GLuint vao = 0, geometry = 0, colours = 0, indices = 0;
  // The mesh revisions last uploaded. Geometry and colours are tracked apart, so recolouring a
  // mesh does not send its vertices and indices again.
  std::uint64_t geometryRevision = 0, colourRevision = 0;
  /// Offset (in indices) and count of each sub-mesh within the one index buffer.
  std::vector<std::pair<std::size_t, std::size_t>> ranges;

  ~GlMesh() override {
    // A destructor may run at a moment when no context is current, so it makes no GL call and only
    // queues the names.
    if (!garbage->alive) return;
    garbage->arrays.push_back(vao);
    garbage->buffers.insert(garbage->buffers.end(), {geometry, colours, indices});
  }
};

// GL copy of an ordinary texture. Width and height start at 0, so the first bind of a texture with
// pixels sees a size mismatch and uploads the whole picture.
struct GlTexture final : GpuData {
  std::shared_ptr<Garbage> garbage;
  GLuint name = 0;
  int width = 0, height = 0;
  std::uint64_t revision = 0;
  // The sampling last given to GL, compared by applySampling() so that unchanged settings cost no
  // GL calls.
  Texture::Filter filter{};
  Texture::Wrap wrap{};

  ~GlTexture() override {
    if (garbage->alive) garbage->textures.push_back(name);
  }
};

// A render target's colour texture, with the depth buffer and framebuffer it is drawn through.
struct GlTarget final : GpuData {
  std::shared_ptr<Garbage> garbage;
  GLuint colour = 0, depth = 0, framebuffer = 0;
  // Size of the storage last made. It is recorded even when the framebuffer turns out broken, so
  // targetData() tries again only when the texture's size changes.
  int width = 0, height = 0;
  /// The framebuffer is incomplete: the target is shown blank and never drawn into.
  bool broken = false;

  ~GlTarget() override {
    if (!garbage->alive) return;
    garbage->textures.push_back(colour);
    garbage->renderbuffers.push_back(depth);
    garbage->framebuffers.push_back(framebuffer);
  }
};

// The uniforms of the surface programs, looked up once.
struct SurfaceUniforms {
  // A program has only the uniforms its defines leave in use. A location below zero marks one it
  // lacks: GL ignores values sent to location -1, so most setters need no check, and the code
  // tests for it only where it saves work.
  GLint world, viewProjection, normalMatrix, uvTransform, texture, colour, towardsLight, lightColour, ambient,
      cameraPosition, fogColour, fog, round, layers, shadowMatrix, shadowNormalOffset, shadowMap, shadow, details,
      patternChannels, patternBrighter, patternDarker, detailScale;

  explicit SurfaceUniforms(const GlProgram& p)
      : world(p.uniform("u_world")),
        viewProjection(p.uniform("u_viewProjection")),
        normalMatrix(p.uniform("u_normalMatrix")),
        uvTransform(p.uniform("u_uvTransform")),
        texture(p.uniform("u_texture")),
        colour(p.uniform("u_colour")),
        towardsLight(p.uniform("u_towardsLight")),
        lightColour(p.uniform("u_lightColour")),
        ambient(p.uniform("u_ambient")),
        cameraPosition(p.uniform("u_cameraPosition")),
        fogColour(p.uniform("u_fogColour")),
        fog(p.uniform("u_fog")),
        round(p.uniform("u_round")),
        layers(p.uniform("u_layers")),
        shadowMatrix(p.uniform("u_shadowMatrix")),
        shadowNormalOffset(p.uniform("u_shadowNormalOffset")),
        shadowMap(p.uniform("u_shadowMap")),
        shadow(p.uniform("u_shadow")),
        details(p.uniform("u_details")),
        patternChannels(p.uniform("u_patternChannels")),
        patternBrighter(p.uniform("u_patternBrighter")),
        patternDarker(p.uniform("u_patternDarker")),
        detailScale(p.uniform("u_detailScale")) {}
};

// A surface program together with its uniform locations. The program must stay declared before
// `u`, as members are initialised in that order and `u` looks its locations up in the finished
// program.
struct Surface {
  GlProgram program;
  SurfaceUniforms u;
  explicit Surface(GlProgram p) : program(std::move(p)), u(program) {}
};

// What a surface program is built with. A surface gets the program with only what it uses, as
// the software rasteriser runs every sample a shader holds for every pixel, even one a branch
// skips: each lookup over the screen costs it about a sixth of a day frame.
enum SurfaceFeature : unsigned { kShadows = 1, kTextured = 2, kDetailed = 4, kSurfaceVariants = 8 };

// Turns feature bits into the defines the surface shaders are compiled with. For example 6, which
// is kTextured | kDetailed, gives TEXTURED and DETAIL but not SHADOWS. The same number is the
// program's index in the variant arrays, so build() and surfaceFor() must agree on the bits.
std::string featureDefines(unsigned features) {
  std::string d;
  if (features & kShadows) d += "#define SHADOWS 1\n";
  if (features & kTextured) d += "#define TEXTURED 1\n";
  if (features & kDetailed) d += "#define DETAIL 1\n";
  return d;
}

// Layer details count only for the Blend shader, which matches patternUniforms(): other shaders
// are sent the first pattern slot alone.
bool hasDetail(const Material& m) {
  if (m.detail != Material::Detail::None) return true;
  return m.shader == Material::Shader::Blend &&
         std::any_of(m.layerDetails.begin(), m.layerDetails.end(), [](Material::Detail d) { return d != Material::Detail::None; });
}

// Interleaved particle vertex: position, uv, colour.
struct ParticleVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 colour;
};

// The names are for the log; a code not listed here still gets a readable text.
const char* glErrorName(GLenum e) {
  switch (e) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    default: return "unknown GL error";
  }
}

}  // namespace

// Everything the renderer owns in GL and the scratch memory it reuses between frames. It lives
// behind a pointer so that GL types stay in this source file.
struct GlRenderer::State {
  Platform& platform;
  bool es = false;
  std::shared_ptr<Garbage> garbage = std::make_shared<Garbage>();
  /// Each by its features; the unlit ones never have shadows.
  std::array<std::optional<Surface>, kSurfaceVariants> lit, unlit, blend;
  // Built as a surface so that frameUniforms() and materialUniforms() serve it just like the mesh
  // programs.
  std::optional<Surface> particle;
  std::optional<GlProgram> sky, quad, shadowPass;
  // `emptyVao` has no attributes and is bound for the sky, whose triangle reads no vertex buffer.
  // `white` is a single white pixel bound wherever a draw has no usable texture.
  GLuint emptyVao = 0, white = 0;
  /// The sun's depth, drawn each frame that has shadows; made at the first such frame's size.
  GLuint shadowMap = 0, shadowFramebuffer = 0;
  // 0 before the first map is made, -1 after an incomplete framebuffer, otherwise the side in
  // pixels. drawShadows() refuses sizes of 0 or less, so neither special value can match a
  // requested size.
  int shadowMapSize = 0;
  /// The ground patterns, one layer each, made once at start-up.
  GLuint details = 0;
  /// Whether the frame being drawn has shadows.
  bool shadowsOn = false;
  /// u_shadow of a receiver in this frame.
  glm::vec2 shadowUniform{0};
  GLuint particleVao = 0, particleVertices = 0;
  GLuint quadVao = 0, quadVertices = 0;
  /// Shared by particles and 2D quads: 0 1 2, 0 2 3 for each quad.
  GLuint quadIndices = 0;
  // Counted in quads, not indices: each quad takes six indices.
  std::size_t quadIndexCapacity = 0;
  // These three vectors are kept only to reuse their memory. `transparent` points into the view
  // being drawn, so its contents mean nothing once drawView() returns.
  std::vector<ParticleVertex> particleScratch;
  std::vector<std::uint32_t> order;
  std::vector<const FrameList::MeshDraw*> transparent;
  /// The render target being drawn into, which its own draws must not sample, and its framebuffer
  /// (0: the screen's).
  const Texture* drawingInto = nullptr;
  // targetData() binds this again after it has made storage, as a new target can turn up in the
  // middle of drawing a view.
  GLuint boundFramebuffer = 0;
  int frameWidth = 0, frameHeight = 0;
  // True only once a frame has been drawn to its end, which is what screenshot() asks for. A frame
  // skipped for lack of window area leaves it false.
  bool frameDrawn = false;
  bool reportedGlError = false;

  explicit State(Platform& p) : platform(p) {}

  // Needs the context to be current, as it deletes GL objects. GL ignores the name 0 in deletions,
  // so this also cleans up after a build() that stopped before most names were made.
  ~State() {
    // The queue is emptied before `alive` is cleared: names already in it would otherwise be lost,
    // and owners that die later must no longer add any.
    collectGarbage();
    garbage->alive = false;
    GLuint arrays[] = {emptyVao, particleVao, quadVao};
    glDeleteVertexArrays(3, arrays);
    GLuint buffers[] = {particleVertices, quadVertices, quadIndices};
    glDeleteBuffers(3, buffers);
    GLuint textures[] = {white, shadowMap, details};
    glDeleteTextures(3, textures);
    glDeleteFramebuffers(1, &shadowFramebuffer);
  }

  void collectGarbage() {
    auto& g = *garbage;
    if (!g.arrays.empty()) glDeleteVertexArrays(static_cast<GLsizei>(g.arrays.size()), g.arrays.data());
    if (!g.buffers.empty()) glDeleteBuffers(static_cast<GLsizei>(g.buffers.size()), g.buffers.data());
    if (!g.textures.empty()) glDeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    if (!g.framebuffers.empty()) glDeleteFramebuffers(static_cast<GLsizei>(g.framebuffers.size()), g.framebuffers.data());
    if (!g.renderbuffers.empty()) glDeleteRenderbuffers(static_cast<GLsizei>(g.renderbuffers.size()), g.renderbuffers.data());
    // The vectors must be emptied after deletion. GL may hand a deleted name out again, and
    // deleting it a second time would destroy an unrelated new object.
    g.arrays.clear();
    g.buffers.clear();
    g.textures.clear();
    g.framebuffers.clear();
    g.renderbuffers.clear();
  }

  // Compiles every program and makes the fixed GL objects. `error` must come in empty, as any text
  // in it counts as a failure. A failed program does not stop the others from being compiled, but
  // only the first message is kept.
  bool build(std::string& error) {
    auto make = [&](const char* vs, const char* fs, const char* defines) {
      std::string e;
      auto p = GlProgram::build(vs, fs, defines, es, e);
      if (!p && error.empty()) error = e;
      return p;
    };
    auto surface = [&](const char* defines) -> std::optional<Surface> {
      auto p = make(glsl::kSurfaceVertex, glsl::kSurfaceFragment, defines);
      if (!p) return std::nullopt;
      return std::optional<Surface>(std::in_place, std::move(*p));
    };
    // Bits 0 to 7 cover each mix of the three features. Unlit skips those with kShadows, the odd
    // numbers, and so has four programs where lit and blend have eight each.
    for (unsigned f = 0; f < kSurfaceVariants; ++f) {
      lit[f] = surface(("#define LIT 1\n" + featureDefines(f)).c_str());
      blend[f] = surface(("#define LIT 1\n#define BLEND 1\n" + featureDefines(f)).c_str());
      if (!(f & kShadows)) unlit[f] = surface(featureDefines(f).c_str());
    }
    // One variant serves all particles. It is always textured, with the white pixel bound when a
    // material has no texture, and u_round tells the two cases apart.
    particle = surface(("#define PARTICLE 1\n" + featureDefines(kTextured)).c_str());
    sky = make(glsl::kSkyVertex, glsl::kSkyFragment, "");
    quad = make(glsl::kQuadVertex, glsl::kQuadFragment, "");
    shadowPass = make(glsl::kShadowVertex, glsl::kShadowFragment, "");
    // Tested only after all programs have been tried. From here on the code may rely on each of
    // these programs being present, and dereferences the optionals without asking.
    if (!error.empty()) return false;
    buildDetails();

    glGenVertexArrays(1, &emptyVao);
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter reads mip levels. This texture has none, so without this
    // setting it would be incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenBuffers(1, &quadIndices);
    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVertices);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
    // The element buffer binding is stored in the vertex array, so it is made while `particleVao`
    // is bound and then comes back with it. The same holds for `quadVao` below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    auto stride = static_cast<GLsizei>(sizeof(ParticleVertex));
    // The locations match the mesh layout: 0 position, 2 uv, 3 colour. Location 1, the normal,
    // stays disabled and reads the constant that drawView() sets.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, colour)));

    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadVertices);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
    stride = static_cast<GLsizei>(sizeof(QuadVertex));
    // The quad program numbers its inputs differently from the surface programs: 0 position, 1 uv,
    // 2 colour. The two layouts cannot be swapped.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(QuadVertex, colour)));
    glBindVertexArray(0);
    return true;
  }

  // The ground patterns, one to a channel. The nearest of the two mip levels a pixel falls
  // between is read, not both: on noisy patterns the step between levels does not show, and a
  // software rasteriser reads half as many pixels.
  void buildDetails() {
    const Texture patterns = makeDetailPatterns();
    glGenTextures(1, &details);
    glBindTexture(GL_TEXTURE_2D, details);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, patterns.width(), patterns.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 patterns.bytes().data());
    // Comes after the upload, because the smaller levels are computed from level 0.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }

  // A depth texture that compares as it is sampled: with linear filtering each tap already
  // blends four map pixels, which softens the edge for free.
  void ensureShadowMap(int size) {
    // A map of the right size is kept from frame to frame, so its storage is made again only when
    // the setting changes. A new size reuses the same texture and framebuffer names.
    if (shadowMapSize == size) return;
    if (!shadowMap) glGenTextures(1, &shadowMap);
    if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so that a lookup just past the map's border reads the edge depth and not the
    // opposite side of the map.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With this mode a sample returns the result of comparing a reference depth with the stored
    // one, lit when the reference is less than or equal to it, and not the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // The map has depth only. Draw and read buffers are part of the framebuffer object, so turning
    // colour off here does not touch the screen's framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("the shadow map's framebuffer is incomplete; shadows are off");
      // Marks the failure for drawShadows(), which compares the stored size with the one it asked
      // for and then reports that there is no map.
      size = -1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadowMapSize = size;
  }

  // Draws the casters' depth from the sun; false when there is no usable map.
  bool drawShadows(const FrameList& frame) {
    const FrameSettings::Shadow& sh = frame.settings.shadow;
    // Also keeps a zero size away from frameUniforms(), which divides by the map size when shadows
    // are on.
    if (!sh.enabled || sh.mapSize <= 0) return false;
    ensureShadowMap(sh.mapSize);
    if (shadowMapSize != sh.mapSize) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, sh.mapSize, sh.mapSize);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Set before the clear, since glClear leaves depth alone while depth writes are off, and the
    // particles or quads drawn before this may have left them off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Both faces, as planes and open shapes have only one; the slope-scaled offset keeps lit
    // surfaces from shadowing themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Moves each depth away from the sun by 1.5 times the polygon's depth slope plus 2 of the
    // smallest depth steps. A surface whose depth changes by 0.01 per map pixel is moved by 0.015
    // and those two steps, while one facing the sun gets the two steps only.
    glPolygonOffset(1.5f, 2.0f);
    shadowPass->use();
    glUniformMatrix4fv(shadowPass->uniform("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(sh.viewProjection));
    const GLint world = shadowPass->uniform("u_world");
    for (const auto& c : frame.casters) {
      // A mesh seen here for the first time is uploaded now, and drawView() then finds it ready.
      // The sub-mesh is checked afterwards, because `ranges` is filled by that upload.
      GlMesh& data = meshData(*c.mesh);
      if (c.subMesh >= data.ranges.size()) continue;
      auto [offset, count] = data.ranges[c.subMesh];
      glUniformMatrix4fv(world, 1, GL_FALSE, glm::value_ptr(c.world));
      glBindVertexArray(data.vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(offset * sizeof(std::uint32_t)));
    }
    // The offset is global GL state: left on, it would shift the depth of the scene drawn next.
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
  }

  void ensureQuadIndices(std::size_t quads) {
    if (quads <= quadIndexCapacity) return;
    // At least doubles, starting from 256, so slowly growing counts do not rebuild the buffer each
    // frame. 10 quads give room for 256, and 300 after that give 512, as twice the old capacity is
    // more than 300.
    std::size_t capacity = std::max<std::size_t>(quads, std::max<std::size_t>(quadIndexCapacity * 2, 256));
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t q = 0; q < capacity; ++q) {
      // Four vertices to a quad, so quad 1 has the indices 4 5 6, 4 6 7. The pattern is the same
      // for any content, which lets particles and 2D quads share the buffer.
      std::uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    // Element array bindings belong to a VAO, so bind one that already refers to this buffer.
    glBindVertexArray(quadVao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    quadIndexCapacity = capacity;
  }

  // This renderer's data of a mesh or texture, made with `makeNames` giving it its GL names when
  // it has none yet, or only an earlier renderer's (whose names died with its context).
  template <class Data, class Owner, class MakeNames>
  Data& ownData(const Owner& owner, MakeNames makeNames) {
    // The cast also fails when the data is of another kind, as when a plain texture has become a
    // render target, and then new data is made. Replaced data queues its names in its own
    // renderer's list when it is destroyed.
    if (auto* data = dynamic_cast<Data*>(owner.gpuData()); data && data->garbage == garbage) return *data;
    auto fresh = std::make_unique<Data>();
    fresh->garbage = garbage;
    makeNames(*fresh);
    // Taken before the pointer is moved away. The object itself stays where it is on the heap, so
    // the reference remains good for as long as the owner keeps this data.
    Data& made = *fresh;
    owner.setGpuData(std::move(fresh));
    return made;
  }

  // Mesh upload.

  GlMesh& meshData(const Mesh& mesh) {
    // The returned reference is current for this draw only: call this again before each draw, so
    // that changes to the mesh are noticed. An upload leaves the mesh's vertex array bound, which
    // is why callers bind the one they need afterwards.
    GlMesh* data = &ownData<GlMesh>(mesh, [](GlMesh& m) {
      glGenVertexArrays(1, &m.vao);
      GLuint buffers[3];
      glGenBuffers(3, buffers);
      m.geometry = buffers[0];
      m.colours = buffers[1];
      m.indices = buffers[2];
    });
    if (data->geometryRevision != mesh.geometryRevision()) uploadGeometry(mesh, *data);
    if (data->colourRevision != mesh.colourRevision()) uploadColours(mesh, *data);
    return *data;
  }

  // Packs position, normal and uv into eight floats a vertex and joins the indices of all
  // sub-meshes into one buffer. Missing normals become straight up and missing uvs zero, so the
  // layout is the same for each mesh.
  void uploadGeometry(const Mesh& mesh, GlMesh& data) {
    std::size_t n = mesh.vertexCount();
    std::vector<float> v;
    v.reserve(n * 8);
    const auto& normals = mesh.normals();
    const auto& uvs = mesh.uvs();
    for (std::size_t i = 0; i < n; ++i) {
      glm::vec3 p = mesh.positions()[i];
      glm::vec3 nr = normals.empty() ? glm::vec3(0, 1, 0) : normals[i];
      glm::vec2 uv = uvs.empty() ? glm::vec2(0) : uvs[i];
      v.insert(v.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
    }
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indexCount());
    data.ranges.clear();
    for (std::size_t s = 0; s < mesh.subMeshCount(); ++s) {
      // The offset is the number of indices gathered so far, so this must come before the insert.
      // Sub-meshes of 6 and 12 indices give the ranges (0, 6) and (6, 12).
      data.ranges.emplace_back(indices.size(), mesh.indices(s).size());
      indices.insert(indices.end(), mesh.indices(s).begin(), mesh.indices(s).end());
    }
    // A mesh changed after its first upload is likely to change again (a deforming strip).
    GLenum usage = data.geometryRevision == 0 ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;
    // Bound first, because the attribute pointers and the element buffer binding below are
    // recorded in whichever vertex array is current. With another one bound they would overwrite
    // that one's layout.
    glBindVertexArray(data.vao);
    glBindBuffer(GL_ARRAY_BUFFER, data.geometry);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), usage);
    // 32 bytes a vertex, with the position at byte 0, the normal at 12 and the uv at 24.
    const auto stride = static_cast<GLsizei>(8 * sizeof(float));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, data.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 usage);
    // Set last, since the choice of `usage` above still needs the old value to tell a first upload
    // from a later one.
    data.geometryRevision = mesh.geometryRevision();
  }

  void uploadColours(const Mesh& mesh, GlMesh& data) {
    const auto& colours = mesh.effectiveColours();
    glBindVertexArray(data.vao);
    // A colour list of the wrong length counts as none, because the draw would otherwise read past
    // the end of the buffer for the vertices without a colour.
    if (colours.empty() || colours.size() != mesh.vertexCount()) {
      // Attribute 3 then reads the constant white set at the start of each frame.
      glDisableVertexAttribArray(3);
    } else {
      glBindBuffer(GL_ARRAY_BUFFER, data.colours);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colours.size() * sizeof(glm::vec4)), colours.data(), GL_DYNAMIC_DRAW);
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    }
    data.colourRevision = mesh.colourRevision();
  }

  // Texture upload.

  void bindTexture(const Texture* texture) {
    glActiveTexture(GL_TEXTURE0);
    // A texture being drawn into is replaced by white, since GL leaves the result undefined when a
    // draw samples its own target.
    if (!texture || texture->empty() || texture == drawingInto) {
      glBindTexture(GL_TEXTURE_2D, white);
      return;
    }
    if (texture->isRenderTarget()) {
      // May make the target's storage and bind other objects on the way, so the unit and the
      // texture are set again after it.
      GlTarget& t = targetData(*texture);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, t.broken ? white : t.colour);
      return;
    }
    GlTexture* data = &ownData<GlTexture>(*texture, [](GlTexture& t) { glGenTextures(1, &t.name); });
    glBindTexture(GL_TEXTURE_2D, data->name);
    // A new size needs new storage, so the whole picture is sent. For equal sizes the revision
    // decides, and only the changed rectangle goes up.
    if (data->width != texture->width() || data->height != texture->height()) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   texture->bytes().data());
      data->width = texture->width();
      data->height = texture->height();
      data->revision = texture->revision();
      // The pending rectangle is dropped, as the full upload already holds it. Left in place, it
      // would be sent again with the next change.
      texture->takePending();
      // Forced, because `data` starts with default values that may happen to equal the wanted ones
      // while the GL texture still has GL's own defaults, which need mip levels this texture
      // lacks.
      applySampling(*texture, *data, true);
    } else if (data->revision != texture->revision()) {
      Texture::Region r = texture->takePending();
      if (r.w > 0 && r.h > 0) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // These tell GL to pick the rectangle out of the full picture. In a texture 64 pixels
        // wide, a change at x 16, y 8 starts at pixel 8 * 64 + 16 = 528, which is byte 2112.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width());
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
        glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE, texture->bytes().data());
        // Back to tightly packed rows. The settings are global, and other uploads here pass whole
        // pictures and would read from the wrong place.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
      }
      data->revision = texture->revision();
    }
    applySampling(*texture, *data, false);
  }

  // Render targets. Each keeps its GL objects in its GpuData, sized to the texture: storage is
  // made again when the size changes, and starts cleared to transparent black. Leaves the
  // framebuffer being drawn into bound, and the scissor test off.
  GlTarget& targetData(const Texture& texture) {
    GlTarget* data = &ownData<GlTarget>(texture, [](GlTarget& t) {
      glGenTextures(1, &t.colour);
      glGenRenderbuffers(1, &t.depth);
      glGenFramebuffers(1, &t.framebuffer);
    });
    // The usual case, and a cheap one, so bindTexture() and drawTarget() can call this each time.
    // New data has size 0 x 0 and goes on to make its storage.
    if (data->width == texture.width() && data->height == texture.height()) return *data;
    data->width = texture.width();
    data->height = texture.height();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, data->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, data->width, data->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = texture.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // A picture has no outside to repeat into (and OpenGL ES needs clamping on odd sizes anyway).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, data->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, data->width, data->height);
    glBindFramebuffer(GL_FRAMEBUFFER, data->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, data->colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, data->depth);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A broken target keeps its names, so that they are still released with it. bindTexture()
    // shows white in its place and drawTarget() skips it.
    data->broken = status != GL_FRAMEBUFFER_COMPLETE;
    if (data->broken) {
      logError("render target '{}' ({}x{}) cannot be drawn into (framebuffer status 0x{:x}); it shows blank",
               texture.name, data->width, data->height, status);
    } else {
      // glClear obeys the scissor and the colour mask, so both are opened up first or parts of the
      // new storage would keep undefined pixels.
      glDisable(GL_SCISSOR_TEST);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, boundFramebuffer);
    return *data;
  }

  // The parameters go to the texture bound to the active unit, so `data` must be the one bound.
  // Without `force` nothing is sent when both settings are as before.
  static void applySampling(const Texture& t, GlTexture& data, bool force) {
    if (!force && data.filter == t.filter && data.wrap == t.wrap) return;
    GLint filter = t.filter == Texture::Filter::Nearest ? GL_NEAREST : GL_LINEAR;
    GLint wrap = t.wrap == Texture::Wrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    data.filter = t.filter;
    data.wrap = t.wrap;
  }

  // Drawing.

  void frameUniforms(const Surface& s, const FrameSettings& f, const glm::mat4& viewProjection) {
    // Sends what stays the same for a whole view. Uniform values belong to a program and last
    // until changed, so drawView() calls this once for each program and the draws set only their
    // own values.
    s.program.use();
    glUniformMatrix4fv(s.u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The shader wants the direction to the light, so the light's own is turned round. A zero
    // direction cannot be normalised and is replaced by light from straight above.
    glm::vec3 towards = glm::length(f.light.direction) > 0 ? -glm::normalize(f.light.direction) : glm::vec3(0, 1, 0);
    glUniform3fv(s.u.towardsLight, 1, glm::value_ptr(towards));
    glUniform3fv(s.u.lightColour, 1, glm::value_ptr(f.light.colour));
    glUniform3fv(s.u.ambient, 1, glm::value_ptr(f.ambient));
    glUniform3fv(s.u.cameraPosition, 1, glm::value_ptr(f.camera.position));
    glUniform3fv(s.u.fogColour, 1, glm::value_ptr(f.fog.colour));
    glUniform3f(s.u.fog, f.fog.start, f.fog.end, f.fog.enabled ? 1.0f : 0.0f);
    // Fixed texture units: 0 for the material's texture, 1 for the shadow map and 2 for the ground
    // patterns. drawView() binds the last two, bindTexture() the first.
    glUniform1i(s.u.texture, 0);
    glUniform1i(s.u.shadowMap, 1);
    glUniform1i(s.u.details, 2);
    // Clip space -1..1 to the map's 0..1.
    const glm::mat4 toMap = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
    glUniformMatrix4fv(s.u.shadowMatrix, 1, GL_FALSE, glm::value_ptr(toMap * f.shadow.viewProjection));
    // One and a half map pixels in world units: texels of 0.1 give an offset of 0.15.
    glUniform1f(s.u.shadowNormalOffset, shadowsOn ? f.shadow.texelSize * 1.5f : 0.0f);
    // x is the width of one map pixel in map coordinates, y the size of a texel as a share of the
    // depth range. A map of 2048 with texels of 0.05 over a range of 100 gives about 0.00049 and
    // 0.0005. The lower limit on the range prevents a division by zero.
    shadowUniform = shadowsOn ? glm::vec2(1.0f / static_cast<float>(f.shadow.mapSize),
                                          f.shadow.texelSize / std::max(f.shadow.depthRange, 1e-3f))
                              : glm::vec2(0);
  }

  // The pattern of the colour, then of each blend layer: its channel and its tint.
  static void patternUniforms(const Surface& s, const Material& m) {
    // Programs without DETAIL may lack this uniform, and then there is no point in filling the
    // arrays.
    if (s.u.patternChannels < 0) return;
    const std::array<Material::Detail, 5> slots{m.detail, m.layerDetails[0], m.layerDetails[1], m.layerDetails[2],
                                                 m.layerDetails[3]};
    std::array<glm::vec4, 5> channels{};
    std::array<glm::vec3, 5> brighter{}, darker{};
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // The detail's enum value is its channel in the pattern texture, so value 2 gives (0, 0, 1,
      // 0), which picks the third channel. A slot without a detail keeps all zeros and picks none.
      // New patterns must keep their values within 0 to 3.
      if (slots[i] != Material::Detail::None) channels[i][static_cast<int>(slots[i])] = 1;
      const PatternTint tint = patternTint(slots[i]);
      brighter[i] = tint.brighter;
      darker[i] = tint.darker;
    }
    // Slot 0 belongs to the material itself and 1 to 4 to its blend layers, so other shaders
    // receive only the first.
    const GLsizei count = m.shader == Material::Shader::Blend ? 5 : 1;
    glUniform4fv(s.u.patternChannels, count, glm::value_ptr(channels[0]));
    glUniform3fv(s.u.patternBrighter, count, glm::value_ptr(brighter[0]));
    glUniform3fv(s.u.patternDarker, count, glm::value_ptr(darker[0]));
  }

  // Sets what depends on the material. The program of `s` must be in use already, as glUniform
  // calls write to the current program.
  void materialUniforms(const Surface& s, const Material& m) {
    glUniform4fv(s.u.colour, 1, glm::value_ptr(m.colour));
    if (s.u.layers >= 0) glUniform4fv(s.u.layers, static_cast<GLsizei>(m.layers.size()), glm::value_ptr(m.layers[0]));
    patternUniforms(s, m);
    // The shader gets repeats per unit of length: a size of 4 gives 0.25. A size of 0 or less
    // gives 0 and avoids the division.
    glUniform1f(s.u.detailScale, m.detailSize > 0 ? 1.0f / m.detailSize : 0.0f);
    glUniform4f(s.u.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    bindTexture(m.texture.get());
  }

  void drawSky(const FrameSettings& f, const glm::mat4& projection) {
    const Material& m = *f.sky;
    glm::mat4 view = f.camera.viewMatrix();
    // Removes the camera's position and keeps its rotation, so the sky stays equally far away
    // wherever the camera moves.
    view[3] = glm::vec4(0, 0, 0, 1);
    glm::mat4 inverse = glm::inverse(projection * view);
    sky->use();
    glUniformMatrix4fv(sky->uniform("u_inverseViewRotation"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(sky->uniform("u_colour"), 1, glm::value_ptr(m.colour));
    glUniform1f(sky->uniform("u_hasTexture"), m.texture && !m.texture->empty() ? 1.0f : 0.0f);
    glUniform1i(sky->uniform("u_texture"), 0);
    bindTexture(m.texture.get());
    // Drawn after the opaque surfaces at the far plane, so only the pixels they left are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The sky is tested against the depth of the surfaces but leaves none of its own, so the
    // transparent draws after it see the surfaces' depth unchanged.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  // Picks the program with just the features this draw needs. The tests for a usable texture are
  // those of bindTexture(), so a draw that would get the white pixel takes the untextured program.
  const Surface& surfaceFor(const Material& m, bool receiveShadows) const {
    const bool lighted = m.shader == Material::Shader::Lit || m.shader == Material::Shader::Blend;
    unsigned f = 0;
    // `lighted` must stay in this test: the unlit programs with shadows are never built, and
    // picking one would dereference an empty optional.
    if (lighted && shadowsOn && receiveShadows) f |= kShadows;
    if (m.texture && !m.texture->empty() && m.texture.get() != drawingInto) f |= kTextured;
    if (hasDetail(m)) f |= kDetailed;
    const auto& set = m.shader == Material::Shader::Lit ? lit : m.shader == Material::Shader::Blend ? blend : unlit;
    return *set[f];
  }

  void drawMesh(const FrameList::MeshDraw& d) {
    const Material& m = *d.material;
    const Surface& s = surfaceFor(m, d.receiveShadows);
    s.program.use();
    materialUniforms(s, m);
    glUniform2fv(s.u.shadow, 1, glm::value_ptr(shadowUniform));
    glUniformMatrix4fv(s.u.world, 1, GL_FALSE, glm::value_ptr(d.world));
    // Keeps normals at right angles to the surface under uneven scaling: a scale of (2, 1, 1)
    // becomes (0.5, 1, 1) for normals, where the world matrix itself would tilt them.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(d.world)));
    glUniformMatrix3fv(s.u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    GlMesh& data = meshData(*d.mesh);
    if (d.subMesh >= data.ranges.size()) return;
    auto [offset, count] = data.ranges[d.subMesh];
    glBindVertexArray(data.vao);
    // GL takes the start in bytes, not indices: offset 300 becomes 1200.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(offset * sizeof(std::uint32_t)));
  }

  // Draws each batch as rectangles that face the camera. Leaves blending on and depth writes off,
  // so it comes last in a view and whatever follows sets both for itself.
  void drawParticles(const FrameView& frame) {
    const CameraView& cam = frame.settings.camera;
    // The camera's own right and up axes span each rectangle, so it stays parallel to the screen
    // at any camera angle.
    glm::vec3 right = cam.rotation * glm::vec3(1, 0, 0);
    glm::vec3 up = cam.rotation * glm::vec3(0, 1, 0);
    glm::vec3 forward = cam.forward();
    Material fallback;
    fallback.shader = Material::Shader::Particle;
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    particle->program.use();
    // The corners are computed in world space below, so the world matrix is the identity.
    glUniformMatrix4fv(particle->u.world, 1, GL_FALSE, glm::value_ptr(glm::mat4(1)));
    glUniformMatrix3fv(particle->u.normalMatrix, 1, GL_FALSE, glm::value_ptr(glm::mat3(1)));
    for (const auto& batch : frame.particleBatches) {
      const Material& m = batch.material ? *batch.material : fallback;
      const Billboard* b = frame.billboards.data() + batch.first;
      // Far to near, so blending layers them as they are seen.
      order.resize(batch.count);
      std::iota(order.begin(), order.end(), 0u);
      std::stable_sort(order.begin(), order.end(), [&](std::uint32_t x, std::uint32_t y) {
        return glm::dot(b[x].position - cam.position, forward) > glm::dot(b[y].position - cam.position, forward);
      });
      particleScratch.clear();
      for (std::uint32_t i : order) {
        // Half the size to each side of the centre: a width of 2 reaches 1 to the left and 1 to
        // the right.
        glm::vec3 r = right * (b[i].size.x * 0.5f), u = up * (b[i].size.y * 0.5f);
        const glm::vec3& p = b[i].position;
        particleScratch.push_back({p - r + u, {0, 0}, b[i].colour});
        particleScratch.push_back({p + r + u, {1, 0}, b[i].colour});
        particleScratch.push_back({p + r - u, {1, 1}, b[i].colour});
        particleScratch.push_back({p - r - u, {0, 1}, b[i].colour});
      }
      // Must come before the bind below, because growing the index buffer leaves `quadVao` bound.
      ensureQuadIndices(batch.count);
      glBindVertexArray(particleVao);
      glBindBuffer(GL_ARRAY_BUFFER, particleVertices);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleScratch.size() * sizeof(ParticleVertex)),
                   particleScratch.data(), GL_STREAM_DRAW);
      materialUniforms(*particle, m);
      // Untextured particles are drawn round; with a texture, its picture gives the shape.
      glUniform1f(particle->u.round, m.texture && !m.texture->empty() ? 0.0f : 1.0f);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * 6), GL_UNSIGNED_INT, nullptr);
    }
  }

  // Depth is off here, so batches cover one another in list order and all of them cover the scene.
  void drawQuads(const FrameList& frame, int width, int height) {
    if (frame.quadBatches.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    quad->use();
    glUniform2f(quad->uniform("u_screenSize"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(quad->uniform("u_texture"), 0);
    // All batches share one upload, four vertices to a quad, and each batch then draws its own
    // part of it.
    ensureQuadIndices(frame.quadVertices.size() / 4);
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.quadVertices.size() * sizeof(QuadVertex)),
                 frame.quadVertices.data(), GL_STREAM_DRAW);
    for (const auto& batch : frame.quadBatches) {
      // First, since binding a render target for the first time clears it with the scissor off.
      bindTexture(batch.texture);
      if (batch.scissor) {
        const PixelRect& s = *batch.scissor;
        glEnable(GL_SCISSOR_TEST);
        // GL counts rows from the bottom.
        glScissor(s.x, height - s.y - s.height, std::max(s.width, 0), std::max(s.height, 0));
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
      glBindVertexArray(quadVao);
      // Batches are given in vertices and must begin and end on a whole quad, as these divisions
      // drop remainders. A batch from vertex 8 with 4 vertices starts at index 8 / 4 * 6 = 12,
      // which is byte 48, and draws 6 indices.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count / 4 * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(batch.first / 4 * 6 * sizeof(std::uint32_t)));
    }
    glDisable(GL_SCISSOR_TEST);
  }

  // One view of the scene into the bound framebuffer, `width` x `height` pixels. A view drawn
  // into a texture is drawn upside down, because GL's first row is the bottom one and a texture's
  // is its top (Texture.h); the mirror turns the fronts' winding round with it.
  void drawView(const FrameView& view, int width, int height, bool intoTexture) {
    const FrameSettings& f = view.settings;
    // Both sizes must be above zero. render() makes sure of it for the screen.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    glm::mat4 projection = f.camera.projectionMatrix(aspect);
    // Applied after the projection, so it flips the finished picture: a point at (0.3, 0.8) lands
    // at (0.3, -0.8). The sky receives the same projection and is flipped along with the meshes.
    if (intoTexture) projection = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * projection;

    // Values for attributes whose array is disabled: an upward normal, which particles use, and
    // white, for meshes without colours of their own.
    glVertexAttrib4f(1, 0, 1, 0, 0);
    glVertexAttrib4f(3, 1, 1, 1, 1);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Bound in views without shadows too: every sampler a program has needs its own unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, details);
    glActiveTexture(GL_TEXTURE0);
    // Masks are opened before the clear, which obeys them; an earlier drawParticles() or
    // drawQuads() leaves depth writes off.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glm::vec4 clear = f.sky ? f.sky->colour : f.clearColour;
    glClearColor(clear.x, clear.y, clear.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // See Mesh.h: fronts are clockwise, and the view's mirror keeps that on screen.
    glFrontFace(intoTexture ? GL_CCW : GL_CW);
    glCullFace(GL_BACK);
    // Straight alpha for colour; destination alpha only ever rises, so screenshots stay opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const glm::mat4 viewProjection = projection * f.camera.viewMatrix();
    // All variants are prepared, even those this view will not use, because the draws pick one
    // freely by material. Unlit slots for shadow variants are empty and skipped.
    for (const auto* set : {&lit, &unlit, &blend}) {
      for (const auto& s : *set) {
        if (s) frameUniforms(*s, f, viewProjection);
      }
    }
    frameUniforms(*particle, f, viewProjection);

    transparent.clear();
    for (const auto& d : view.meshes) {
      // Opaque surfaces go straight out in list order, as the depth test sorts them. Transparent
      // ones wait until those and the sky are there to blend over.
      if (d.material->transparent) {
        transparent.push_back(&d);
      } else {
        drawMesh(d);
      }
    }
    if (f.sky) drawSky(f, projection);
    if (!transparent.empty()) {
      // Distance along the view direction to the mesh's origin, taken from the last column of its
      // world matrix. Whole draws are sorted, not triangles: one at depth 10 goes before one at
      // depth 4.
      auto depth = [&](const FrameList::MeshDraw* d) { return glm::dot(glm::vec3(d->world[3]) - f.camera.position, f.camera.forward()); };
      std::stable_sort(transparent.begin(), transparent.end(), [&](auto* a, auto* b) { return depth(a) > depth(b); });
      glEnable(GL_BLEND);
      // Transparent surfaces are still hidden by opaque ones but write no depth, so they do not
      // block those drawn after them.
      glDepthMask(GL_FALSE);
      for (const auto* d : transparent) drawMesh(*d);
      glDepthMask(GL_TRUE);
      glDisable(GL_BLEND);
    }
    if (!view.particleBatches.empty()) drawParticles(view);
  }

  void drawTarget(const TargetView& view) {
    GlTarget& t = targetData(*view.target);
    if (t.broken) return;
    // Set for the time of the view, so that a second target first sampled by one of its materials
    // can be made without losing this framebuffer.
    boundFramebuffer = t.framebuffer;
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    drawingInto = view.target;
    // Targets are drawn before this frame's shadow map, so they must not use the one left from the
    // frame before.
    shadowsOn = false;
    drawView(view, t.width, t.height, true);
    drawingInto = nullptr;
    boundFramebuffer = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void render(const FrameList& frame) {
    collectGarbage();
    int width = platform.width(), height = platform.height();
    frameDrawn = false;
    // A window without area has nothing to draw, and the aspect ratio would divide by zero.
    if (width <= 0 || height <= 0) return;

    // Before the screen, so that the scene and the quads show this frame's pictures. Targets are
    // drawn in list order: one that samples a later one sees what that held before.
    for (const TargetView& view : frame.targets) drawTarget(view);
    // The last frame's quads may have left a scissor that would clip the shadow map's clear.
    glDisable(GL_SCISSOR_TEST);
    // Its result decides which programs surfaceFor() picks, so it must be stored before
    // drawView().
    shadowsOn = drawShadows(frame);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawView(frame, width, height, false);
    drawQuads(frame, width, height);
    glBindVertexArray(0);

    GLenum e = glGetError();
    // Logged once in the renderer's life, as the same mistake would otherwise fill the log with a
    // line each frame.
    if (e != GL_NO_ERROR && !reportedGlError) {
      logError("OpenGL reported {} while drawing a frame", glErrorName(e));
      reportedGlError = true;
    }
    // GL can hold several error flags. They are emptied here so that the next frame's check does
    // not report this frame's errors.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Starts the drawing now rather than at the present, which comes after the next frame's
    // updates: a renderer that draws on its own threads draws meanwhile.
    glFlush();
    // Kept for screenshot(), as the window may have a new size by the time it is called.
    frameWidth = width;
    frameHeight = height;
    frameDrawn = true;
  }
};

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Defined here, where State is a complete type, because the unique_ptr has to delete it.
GlRenderer::~GlRenderer() = default;

// Returns null and fills `error` on failure. The window is checked before any GL call, since
// without one there is no context to call into.
std::unique_ptr<GlRenderer> GlRenderer::create(Platform& platform, std::string& error) {
  if (!platform.hasWindow()) {
    error = "the GL renderer needs a window; headless runs use the null renderer";
    return nullptr;
  }
  auto state = std::make_unique<State>(platform);
  // Must be known before build(), which passes it on to each program it compiles.
  state->es = !glIsDesktop();
  if (!state->build(error)) {
    error = "cannot build the shaders: " + error;
    return nullptr;
  }
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

bool GlRenderer::isGles() const { return state_->es; }

void GlRenderer::render(const FrameList& frame) { state_->render(frame); }

// Reads back the last drawn frame from the screen's framebuffer, or returns nothing when there is
// none. The quads are included, as render() draws them before it marks the frame as drawn.
std::optional<Texture> GlRenderer::screenshot() {
  State& s = *state_;
  if (!s.frameDrawn) {
    logWarning("screenshot: no frame has been drawn");
    return std::nullopt;
  }
  int w = s.frameWidth, h = s.frameHeight;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // Rows are read without padding, which the stride of four bytes a pixel below relies on.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  Texture shot(w, h);
  std::size_t stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < h; ++y) {
    // GL's first row is the bottom one.
    std::uint8_t* row = rows.data() + static_cast<std::size_t>(h - 1 - y) * stride;
    // Every fourth byte, from the fourth on, is alpha. It is set to full so that the picture is
    // opaque whatever the framebuffer holds there.
    for (std::size_t i = 3; i < stride; i += 4) row[i] = 255;
    // Row by row, since the rows change places: with a height of 600, picture row 0 comes from GL
    // row 599.
    shot.setPixels(0, y, w, 1, std::span<const std::uint8_t>(row, stride));
  }
  shot.name = "screenshot";
  return shot;
}

}  // namespace engine
