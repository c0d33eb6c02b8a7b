#pragma once
// The GL renderer's shader sources, without their version lines (GlProgram adds the desktop or ES
// one). Keep them inside the subset GLSL 3.30 core and GLSL ES 3.00 share: explicit attribute
// locations, in/out, texture(), one fragment output, no features past ES 3.00.

namespace engine::glsl {

/// Meshes and particles: attributes 0 position, 1 normal, 2 uv, 3 colour.
extern const char* const kSurfaceVertex;
/// With LIT defined: Lambert + ambient, the sun's part dimmed by the shadow map (unit 1). With
/// BLEND: the vertex colour weighs the layers in. Ground patterns come from a 2D array (unit 2).
/// With PARTICLE defined: a round soft dot when u_round is 1.
extern const char* const kSurfaceFragment;
/// A triangle covering the screen, made from gl_VertexID alone.
/// Depth from the sun into the shadow map: attribute 0 position.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// 2D quads in pixels: attributes 0 position, 1 uv, 2 colour.
extern const char* const kQuadVertex;
extern const char* const kQuadFragment;

}  // namespace engine::glsl
