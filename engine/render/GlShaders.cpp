/*
 * GLSL source text for the renderer's surface, shadow, sky and 2D quad programs. One surface pair
 * serves many materials: the defines SHADOWS, DETAIL, TEXTURED, BLEND, LIT and PARTICLE, put in
 * front of the text, cut it into variants. SHADOWS and DETAIL add variables passed between the two
 * stages, so both must be built with the same choice. The shadow pair draws depth as the sun sees
 * it, and the surface pair later compares its own depth with that map, so the pass has to come
 * first.
 */
#include "engine/render/GlShaders.h"

namespace engine::glsl {

// The tiny upward term keeps normalize() defined when a mesh has zero normals. Detail coordinates
// come from the world position, measured along the object's x direction and the one at right
// angles to it; normalising that direction keeps the object's scale from stretching the pattern.
// For an unturned object, the point x 8, z 4 with a detail scale of 0.25 gives (2, 1). An x axis
// that points straight up has no direction on the ground, so the world's x stands in.
const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_world;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
#ifdef SHADOWS
uniform mat4 u_shadowMatrix;
uniform float u_shadowNormalOffset;
out vec3 v_shadow;
#endif
#ifdef DETAIL
uniform float u_detailScale;
out vec2 v_detailUv;
#endif
out vec3 v_worldPosition;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  vec4 world = u_world * vec4(a_position, 1.0);
  v_worldPosition = world.xyz;
  v_normal = u_normalMatrix * a_normal;
  v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
  v_colour = a_colour;
#ifdef SHADOWS
  // Looked up a little off the surface along its normal, so a surface does not shadow itself.
  vec3 offset = normalize(v_normal + vec3(0.0, 1e-6, 0.0)) * u_shadowNormalOffset;
  v_shadow = (u_shadowMatrix * vec4(world.xyz + offset, 1.0)).xyz;
#endif
#ifdef DETAIL
  // Ground patterns lie along the object's own x and z, seen from above, in metres of the world.
  vec2 x = u_world[0].xz;
  x = dot(x, x) > 1e-12 ? normalize(x) : vec2(1.0, 0.0);
  v_detailUv = vec2(dot(world.xz, x), dot(world.xz, vec2(-x.y, x.x))) * u_detailScale;
#endif
  gl_Position = u_viewProjection * world;
}
)";

// The blend weights always add up to 1: a vertex colour of (0.5, 0, 0, 0.25) gives 0.375 of the
// base colour, 0.375 of layer 0 and 0.25 of layer 3. Lighting must come before fog, or the fog
// colour would be lit as well. Fog runs from u_fog.x to u_fog.y and is on when u_fog.z exceeds
// 0.5; from 50 to 150, a pixel 100 away is half fogged. The shadow map is a comparison sampler, so
// its texture needs depth comparison switched on. Surfaces turned from the sun skip that lookup.
const char* const kSurfaceFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
#ifdef SHADOWS
in vec3 v_shadow;
uniform highp sampler2DShadow u_shadowMap;
// x: one shadow-map pixel in texture units; y: the depth bias.
uniform vec2 u_shadow;
#endif
#ifdef DETAIL
in vec2 v_detailUv;
// The ground patterns, one to a channel.
uniform mediump sampler2D u_details;
// Of the surface colour [0] and each blend layer [1..4]: the channel of its pattern (all zero
// for none), and how the pattern's bright and dark parts scale the colour.
uniform vec4 u_patternChannels[5];
uniform vec3 u_patternBrighter[5];
uniform vec3 u_patternDarker[5];
#endif
#ifdef TEXTURED
uniform sampler2D u_texture;
#endif
uniform vec4 u_colour;
uniform vec3 u_towardsLight;
uniform vec3 u_lightColour;
uniform vec3 u_ambient;
uniform vec3 u_cameraPosition;
uniform vec3 u_fogColour;
uniform vec3 u_fog;
uniform float u_round;
#ifdef BLEND
uniform vec4 u_layers[4];
#endif
out vec4 o_colour;

#ifdef DETAIL
// This pixel's patterns, each as its distance from mid grey (2 x value - 1), read once for all
// the colours that use them.
vec4 deviations;
#endif

// What colour i is multiplied by: its pattern's deviation, tinted (DetailTextures.h).
vec3 pattern(int i) {
#ifdef DETAIL
  float d = dot(deviations, u_patternChannels[i]);
  return 1.0 + d * (d > 0.0 ? u_patternBrighter[i] : u_patternDarker[i]);
#else
  return vec3(1.0);
#endif
}

vec4 textureColour() {
#ifdef TEXTURED
  return texture(u_texture, v_uv);
#else
  return vec4(1.0);
#endif
}

#ifdef BLEND
// One colour of the chain of mixes, as much as it shows through those after it.
vec4 weighed(float share, vec4 colour, int i) {
  return vec4(colour.rgb * pattern(i), colour.a) * share;
}
#endif

#ifdef SHADOWS
// 1 in full sun, 0 in shadow; two filtered taps, each blending four map pixels, set a map pixel
// and a half apart across the diagonal, soften the edge over two to three map pixels, and the
// shadow fades out towards the rim of the map instead of ending in a line. A software rasteriser
// pays for each tap about what the lighting and fog cost together, so there are no more. The map
// has no mip levels, so the taps name level 0 and spare the rasteriser working one out for each.
float sunlight() {
  if (v_shadow.z >= 1.0) return 1.0;
  vec2 rim = abs(v_shadow.xy - 0.5);
  float reach = 1.0 - smoothstep(0.42, 0.5, max(rim.x, rim.y));
  if (reach <= 0.0) return 1.0;
  float d = u_shadow.x;
  float z = v_shadow.z - u_shadow.y;
  float lit = textureLod(u_shadowMap, vec3(v_shadow.xy + vec2(-0.75 * d, -0.35 * d), z), 0.0) +
              textureLod(u_shadowMap, vec3(v_shadow.xy + vec2(0.75 * d, 0.35 * d), z), 0.0);
  return mix(1.0, lit * 0.5, reach);
}
#endif

void main() {
#ifdef DETAIL
  deviations = texture(u_details, v_detailUv) * 2.0 - 1.0;
#endif
#ifdef BLEND
  // The weights each colour ends with after mixing r, g, b and a in over it in turn.
  vec4 w = clamp(v_colour, 0.0, 1.0);
  float a = 1.0 - w.a, b = a * (1.0 - w.b), g = b * (1.0 - w.g);
  vec4 albedo = weighed(g * (1.0 - w.r), u_colour, 0) + weighed(g * w.r, u_layers[0], 1) + weighed(b * w.g, u_layers[1], 2) +
                weighed(a * w.b, u_layers[2], 3) + weighed(w.a, u_layers[3], 4);
  vec4 c = textureColour() * albedo;
#else
  vec4 c = textureColour() * u_colour * v_colour;
  c.rgb *= pattern(0);
#endif
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  float direct = max(dot(n, u_towardsLight), 0.0);
#ifdef SHADOWS
  if (direct > 0.0) direct *= sunlight();
#endif
  c.rgb *= u_ambient + u_lightColour * direct;
#endif
#ifdef PARTICLE
  float d = length(v_uv * 2.0 - 1.0);
  c.a *= mix(1.0, 1.0 - smoothstep(0.5, 1.0, d), u_round);
#endif
  if (u_fog.z > 0.5) {
    float distance = length(v_worldPosition - u_cameraPosition);
    float clear = clamp((u_fog.y - distance) / max(u_fog.y - u_fog.x, 0.0001), 0.0, 1.0);
    c.rgb = mix(u_fogColour, c.rgb, clear);
  }
  o_colour = c;
}
)";

// The shadow pass: depth only, from the sun.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_world;
uniform mat4 u_viewProjection;
void main() {
  gl_Position = u_viewProjection * (u_world * vec4(a_position, 1.0));
}
)";

// Empty because the depth written comes from gl_Position alone; OpenGL ES still needs a fragment
// stage to link the program.
const char* const kShadowFragment = R"(
void main() {
}
)";

// Vertex ids 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3), a triangle that overshoots the
// screen and so covers it without a diagonal seam. Its depth is the far plane, 1, so a strict
// less-than test against a buffer cleared to 1 would reject it.
const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The texture's top row is straight up and its bottom row straight down; looking along +x reads
// the middle column, along +z three quarters across. The clamp matters because rounding can push
// dir.y just past 1, where acos is undefined.
const char* const kSkyFragment = R"(
in vec2 v_ndc;
uniform mat4 u_inverseViewRotation;
uniform sampler2D u_texture;
uniform vec4 u_colour;
uniform float u_hasTexture;
out vec4 o_colour;
const float kPi = 3.14159265;
void main() {
  vec4 far = u_inverseViewRotation * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w);
  vec3 c = u_colour.rgb;
  if (u_hasTexture > 0.5) {
    vec2 uv = vec2(atan(dir.z, dir.x) / (2.0 * kPi) + 0.5, acos(clamp(dir.y, -1.0, 1.0)) / kPi);
    c *= texture(u_texture, uv).rgb;
  } else {
    // A plain colour reads flat; deepen it a little towards the zenith.
    c *= mix(1.0, 0.78, clamp(dir.y, 0.0, 1.0));
  }
  o_colour = vec4(c, 1.0);
}
)";

// Pixels count from the top left with y downwards, while clip space has y upwards, hence the flip.
// On an 800 x 600 screen, pixel (200, 150) becomes (-0.5, 0.5). Both screen sizes must be above
// zero.
const char* const kQuadVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform vec2 u_screenSize;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = vec4(a_position.x / u_screenSize.x * 2.0 - 1.0, 1.0 - a_position.y / u_screenSize.y * 2.0, 0.0, 1.0);
}
)";

// There is no untextured variant, so a plain coloured quad needs a white texture bound.
const char* const kQuadFragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
out vec4 o_colour;
void main() {
  o_colour = texture(u_texture, v_uv) * v_colour;
}
)";

}  // namespace engine::glsl
