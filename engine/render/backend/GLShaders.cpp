/*
 * Assembles the GLSL source of each program as a string: a header, for the mesh, shadow and
 * outline vertex stages the shared fetching block, then the stage's own body. Those three stages
 * take a world matrix and four integers per instance, pull their vertex from the atlas texture and
 * project it. Vertex outputs and fragment inputs pair by name and type, so both functions of a
 * pair change together. Attribute locations and uniform names likewise bind the code that fills
 * them. The outline, particle and 2D stages output premultiplied colour.
 */
#include "engine/render/backend/GLShaders.h"

namespace engine {
namespace {

// The version directive has to be the very first characters of a shader, so the raw string opens
// without a line break and is put before everything else. GLSL ES 3.00 gives integer and shadow
// samplers no default precision, nor floats in fragment shaders, hence the explicit lines.
const char* HEADER = R"(#version 300 es
precision highp float;
precision highp int;
precision highp usampler2D;
precision highp sampler2DShadow;
)";

// Instance attributes and vertex fetching shared by every mesh program.
const char* FETCH = R"(
layout(location = 0) in vec4 i_row0;  // world matrix, rows of its upper 3x4
layout(location = 1) in vec4 i_row1;
layout(location = 2) in vec4 i_row2;
layout(location = 3) in uvec4 i_data;  // first vertex, vertex count, tint RGBA8, flags
uniform usampler2D u_vertices;
uniform int u_atlasWidth;

vec4 UnpackColor(uint c) {
  return vec4(float(c & 255u), float((c >> 8) & 255u), float((c >> 16) & 255u),
              float(c >> 24)) / 255.0;
}
vec3 UnpackNormal(uint n) {
  return vec3(float(int(n << 22) >> 22), float(int(n << 12) >> 22),
              float(int(n << 2) >> 22)) / 511.0;
}
uvec4 Fetch(int texel) {
  return texelFetch(u_vertices, ivec2(texel % u_atlasWidth, texel / u_atlasWidth), 0);
}
vec3 ToWorld(vec3 p) {
  vec4 h = vec4(p, 1.0);
  return vec3(dot(i_row0, h), dot(i_row1, h), dot(i_row2, h));
}
// Cofactor matrix: carries normals under non-uniform scale (up to length).
mat3 NormalMatrix() {
  vec3 c0 = vec3(i_row0.x, i_row1.x, i_row2.x);
  vec3 c1 = vec3(i_row0.y, i_row1.y, i_row2.y);
  vec3 c2 = vec3(i_row0.z, i_row1.z, i_row2.z);
  return mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
}
struct MeshVertex {
  vec3 position;
  vec3 normal;
  vec4 color;
  vec3 smoothNormal;
};
bool FetchVertex(out MeshVertex v) {
  if (gl_VertexID >= int(i_data.y)) return false;
  int texel = (int(i_data.x) + gl_VertexID) * 2;
  uvec4 a = Fetch(texel);
  uvec4 b = Fetch(texel + 1);
  v.position = uintBitsToFloat(a.xyz);
  v.color = UnpackColor(a.w);
  v.normal = uintBitsToFloat(b.xyz);
  v.smoothNormal = UnpackNormal(b.w);
  return true;
}
const vec4 OUTSIDE = vec4(0.0, 0.0, 2.0, 1.0);  // beyond the far plane: clipped
)";

}  // namespace

// Vertex n of an instance sits at texels (first + n) * 2 and the next one: with first 100 and n 5
// these are 210 and 211, and in an atlas 64 texels wide 210 is column 18, row 3. Past the count
// the early return leaves the outputs unset, which works because z = 2 with w = 1 clips the
// vertex. A count that is no multiple of three would stretch a triangle towards that point.
std::string GLShaders::MeshVertex() {
  // Bit 0 of the flags says whether the instance receives shadows; the bits from 8 up carry the
  // outline width, read by the outline stage. The offset along the normal applies to the shadow
  // lookup alone, so the drawn position stays put. Scaling by 0.5 and adding 0.5 takes clip space
  // to the 0..1 range of the map without dividing by w, which holds for an orthographic light
  // matrix.
  return std::string(HEADER) + FETCH + R"(
uniform mat4 u_viewProj;
uniform mat4 u_shadowViewProj;
uniform float u_normalOffset;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_world;
out vec3 v_shadow;
flat out float v_receive;
void main() {
  MeshVertex m;
  if (!FetchVertex(m)) {
    gl_Position = OUTSIDE;
    return;
  }
  vec3 w = ToWorld(m.position);
  vec3 n = normalize(NormalMatrix() * m.normal);
  v_world = w;
  v_normal = n;
  v_color = m.color * UnpackColor(i_data.z);
  // Looked up a little off the surface, so a face does not shadow itself.
  vec4 s = u_shadowViewProj * vec4(w + n * u_normalOffset, 1.0);
  v_shadow = s.xyz * 0.5 + 0.5;
  v_receive = float(i_data.w & 1u);
  gl_Position = u_viewProj * vec4(w, 1.0);
}
)";
}

// Points outside the shadow map count as lit, and faces turned from the light skip the lookup
// since their direct term is 0 already. At full shadow strength a face square to the light gets
// 0.8 + 0.2 = 1.0 of the light colour when lit and 0.2 * 0.5 = 0.1 when shadowed.
std::string GLShaders::MeshFragment() {
  // The shoulder leaves values up to 0.85 alone and bends the rest: 1.0 becomes 1 / 1.12, about
  // 0.89. gl_FragCoord counts from the framebuffer's corner, so the viewport origin is subtracted
  // before the vignette's distance is taken; the centre gives 0, and a corner, about 1.36 away,
  // gets the full amount.
  return std::string(HEADER) + R"(
in vec3 v_normal;
in vec4 v_color;
in vec3 v_world;
in vec3 v_shadow;
flat in float v_receive;
uniform sampler2DShadow u_shadowMap;
uniform int u_shadows;
uniform vec2 u_shadowRadius;  // blur radius in shadow-map uv
uniform float u_shadowStrength;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_skyColor;
uniform vec3 u_groundColor;
uniform vec3 u_rimColor;
uniform vec3 u_cameraPos;
uniform vec2 u_viewport;  // framebuffer pixels
uniform vec2 u_viewportOrigin;
uniform float u_vignette;
uniform vec3 u_vignetteColor;
out vec4 o_color;

float Shadow(vec3 s) {
  if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0) return 1.0;
  // Four bilinear comparisons on a rotated square: a soft 16-texel footprint.
  vec2 r = u_shadowRadius;
  float sum = texture(u_shadowMap, vec3(s.xy + vec2(-0.4, -0.9) * r, s.z));
  sum += texture(u_shadowMap, vec3(s.xy + vec2(0.9, -0.4) * r, s.z));
  sum += texture(u_shadowMap, vec3(s.xy + vec2(0.4, 0.9) * r, s.z));
  sum += texture(u_shadowMap, vec3(s.xy + vec2(-0.9, 0.4) * r, s.z));
  return sum * 0.25;
}

void main() {
  vec3 n = normalize(v_normal);
  float ndl = dot(n, u_toLight);
  float lit = 1.0;
  if (u_shadows == 1 && v_receive > 0.5 && ndl > 0.0) lit = Shadow(v_shadow);
  lit = mix(1.0, lit, u_shadowStrength);
  // Mostly Lambert, a little wrap-around so the sides away from the light keep their shape.
  float wrap = clamp(ndl * 0.5 + 0.5, 0.0, 1.0);
  float direct = max(ndl, 0.0) * lit * 0.8 + wrap * 0.2 * mix(1.0, lit, 0.5);
  vec3 ambient = mix(u_groundColor, u_skyColor, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(u_cameraPos - v_world);
  float edge = 1.0 - clamp(dot(n, toEye), 0.0, 1.0);
  float rim = edge * edge * edge;
  vec3 c = v_color.rgb * (ambient + u_lightColor * direct) + u_rimColor * rim * wrap;
  // Soft shoulder instead of a hard clip for the brightest faces.
  c = c / (1.0 + max(c - 0.85, 0.0) * 0.8);
  // The vignette darkens the scene towards the corners (particles and the 2D layer,
  // drawn later, stay clear of it).
  vec2 d = (gl_FragCoord.xy - u_viewportOrigin) / u_viewport * 2.0 - 1.0;
  float v = smoothstep(0.35, 1.25, length(d * vec2(1.0, 0.92))) * u_vignette;
  c *= mix(vec3(1.0), u_vignetteColor, v);
  o_color = vec4(c, 1.0);
}
)";
}

// Uses the same fetch and world transform as the lit pass, so casters in the map line up with the
// surfaces that look them up.
std::string GLShaders::ShadowVertex() {
  return std::string(HEADER) + FETCH + R"(
uniform mat4 u_lightViewProj;
void main() {
  MeshVertex m;
  if (!FetchVertex(m)) {
    gl_Position = OUTSIDE;
    return;
  }
  gl_Position = u_lightViewProj * vec4(ToWorld(m.position), 1.0);
}
)";
}

// Depth is written from gl_Position without any shader output, but an ES program still needs a
// fragment stage to link.
std::string GLShaders::ShadowFragment() { return std::string(HEADER) + "void main() {}\n"; }

std::string GLShaders::OutlineVertex() {
  // The direction is how the projected point moves along the normal, scaled to pixels so that
  // aspect ratio does not skew it. Clip space spans 2 units across the screen and is later divided
  // by w, hence the factors 2 / u_screen and clip.w, which keep the width constant at every
  // distance. Flags holding 40 above bit 8 mean 40 / 16 = 2.5 pixels, or 0.00625 units on a screen
  // 800 wide. A normal with no direction on screen is left unpushed, avoiding a division by zero.
  return std::string(HEADER) + FETCH + R"(
uniform mat4 u_viewProj;
uniform vec2 u_screen;  // screen size in the pixels outline widths are given in
uniform int u_extrude;
out vec4 v_color;
void main() {
  MeshVertex m;
  if (!FetchVertex(m)) {
    gl_Position = OUTSIDE;
    return;
  }
  vec4 clip = u_viewProj * vec4(ToWorld(m.position), 1.0);
  if (u_extrude == 1) {
    // Push the vertex out along its smooth normal as seen on screen, by the width in pixels.
    vec3 n = normalize(NormalMatrix() * m.smoothNormal);
    vec4 cn = u_viewProj * vec4(n, 0.0);
    vec2 dir = (cn.xy - clip.xy * (cn.w / clip.w)) * u_screen;
    float len = length(dir);
    float width = float(i_data.w >> 8u) / 16.0;
    if (len > 1e-6) clip.xy += dir / len * (2.0 * width / u_screen) * clip.w;
  }
  v_color = UnpackColor(i_data.z);
  gl_Position = clip;
}
)";
}

// Multiplying by alpha here requires blending with a source factor of one; a source-alpha factor
// would apply the alpha twice.
std::string GLShaders::OutlineFragment() {
  return std::string(HEADER) + R"(
in vec4 v_color;
out vec4 o_color;
void main() { o_color = vec4(v_color.rgb * v_color.a, v_color.a); }
)";
}

// Needs no corner buffer: vertex ids 0 to 3 give (-1,-1), (1,-1), (-1,1) and (1,1), the order of a
// triangle strip. The size is the full edge length, hence the half. Texture coordinates use the
// unrotated corner, so the sprite turns with its quad; cell 2 of 4 spans u from 0.5 to 0.75.
std::string GLShaders::ParticleVertex() {
  return std::string(HEADER) + R"(
layout(location = 0) in vec4 i_centre;  // xyz, size
layout(location = 1) in vec4 i_color;
layout(location = 2) in vec2 i_spin;    // rotation in radians, sprite cell
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_cells;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
  float c = cos(i_spin.x), s = sin(i_spin.x);
  vec2 r = vec2(corner.x * c - corner.y * s, corner.x * s + corner.y * c);
  vec3 p = i_centre.xyz + (u_right * r.x + u_up * r.y) * (0.5 * i_centre.w);
  v_uv = vec2((i_spin.y + corner.x * 0.5 + 0.5) / u_cells, corner.y * 0.5 + 0.5);
  v_color = i_color;
  gl_Position = u_viewProj * vec4(p, 1.0);
}
)";
}

// The sprite's red channel serves as a coverage mask; its other channels are not read.
std::string GLShaders::ParticleFragment() {
  return std::string(HEADER) + R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_sprites;
uniform int u_additive;
out vec4 o_color;
void main() {
  float a = texture(u_sprites, v_uv).r * v_color.a;
  // Premultiplied: an alpha of 0 adds the colour instead of covering what is behind.
  o_color = vec4(v_color.rgb * a, u_additive == 1 ? 0.0 : a);
}
)";
}

// Positions are pixels with the origin at the bottom left: x = 200 on a screen 800 wide lands at
// -0.5. The shape and fill values are interpolated, so all corners of a shape must carry the same
// ones.
std::string GLShaders::OverlayVertex() {
  return std::string(HEADER) + R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_local;  // offset from the shape's centre, half size
layout(location = 4) in vec4 a_shape;  // radius, softness, kind, fill amount
layout(location = 5) in vec4 a_fill;   // method, origin, clockwise, additive
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_local;
out vec4 v_shape;
out vec4 v_fill;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_local;
  v_shape = a_shape;
  v_fill = a_fill;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";
}

// Kind 0 is a crisp rounded box, 1 a soft one, 2 a coloured texture, and higher kinds use the
// texture's red channel as coverage. The box distance is negative inside, so d = -0.25 gives
// coverage 0.75. Kind 1 needs a softness above 0, as smoothstep is undefined for equal edges.
std::string GLShaders::OverlayFragment() {
  // Fill methods below 3 change nothing here. In the radial one, multiplying the leftover angle by
  // the distance from the centre turns it into pixels of arc, so the cut edge is equally sharp
  // everywhere. Amount 0.25 from origin 2, clockwise, covers the quarter from (0, 1) to (1, 0).
  return std::string(HEADER) + R"(
in vec2 v_uv;
in vec4 v_color;
in vec4 v_local;
in vec4 v_shape;
in vec4 v_fill;
uniform sampler2D u_texture;
out vec4 o_color;

float RoundBox(vec2 p, vec2 halfSize, float radius) {
  vec2 q = abs(p) - halfSize + radius;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

// Coverage of the radial fill's wedge, anti-aliased along its cut edge.
float Radial(vec2 p, float amount, float origin, float clockwise) {
  if (amount >= 1.0) return 1.0;
  vec2 o = origin < 0.5 ? vec2(0.0, -1.0) : origin < 1.5 ? vec2(1.0, 0.0)
         : origin < 2.5 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
  float a = atan(o.x * p.y - o.y * p.x, dot(o, p));  // anticlockwise from the origin
  if (clockwise > 0.5) a = -a;
  if (a < 0.0) a += 6.2831853;
  float edge = (amount * 6.2831853 - a) * length(p);
  return clamp(edge + 0.5, 0.0, 1.0);
}

void main() {
  int kind = int(v_shape.z + 0.5);
  vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
  float d = RoundBox(v_local.xy, v_local.zw, v_shape.x);
  vec4 result;
  if (kind == 0) {
    result = c * clamp(0.5 - d, 0.0, 1.0);
  } else if (kind == 1) {
    result = c * (1.0 - smoothstep(-v_shape.y, v_shape.y, d));
  } else {
    vec4 t = texture(u_texture, v_uv);  // premultiplied when uploaded
    result = kind == 2 ? t * vec4(v_color.rgb, 1.0) * v_color.a : c * t.r;
    if (v_shape.x > 0.0) result *= clamp(0.5 - d, 0.0, 1.0);
  }
  if (v_fill.x > 2.5) result *= Radial(v_local.xy, v_shape.w, v_fill.y, v_fill.z);
  // Premultiplied: a coverage of 0 adds the colour instead of covering what is behind,
  // so glowing shapes share the batch of the others.
  if (v_fill.w > 0.5) result.a = 0.0;
  o_color = result;
}
)";
}

}  // namespace engine
