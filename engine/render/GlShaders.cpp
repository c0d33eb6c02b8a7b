#include "engine/render/GlShaders.h"

namespace engine::glsl {

const char* const kSurfaceVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_world;
uniform mat4 u_viewProjection;
uniform mat3 u_normalMatrix;
uniform vec4 u_uvTransform;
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
  gl_Position = u_viewProjection * world;
}
)";

const char* const kSurfaceFragment = R"(
in vec3 v_worldPosition;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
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
void main() {
#ifdef BLEND
  vec4 w = clamp(v_colour, 0.0, 1.0);
  vec4 albedo = mix(mix(mix(mix(u_colour, u_layers[0], w.r), u_layers[1], w.g), u_layers[2], w.b), u_layers[3], w.a);
  vec4 c = texture(u_texture, v_uv) * albedo;
#else
  vec4 c = texture(u_texture, v_uv) * u_colour * v_colour;
#endif
#ifdef LIT
  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  c.rgb *= u_ambient + u_lightColour * max(dot(n, u_towardsLight), 0.0);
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

const char* const kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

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
