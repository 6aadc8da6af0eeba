// twinfall-modelpreview: renders a contact sheet of every model of a pack folder.
//
//   twinfall-modelpreview <pack folder> <out.png> [--tilt DEGREES] [--columns N] [--cell PIXELS]
//                         [--only NAME,NAME...]
//
// A tiny software rasteriser (orthographic, flat shading, vertex colours, back faces
// culled by winding, so inside-out triangles show up as holes) draws each model at the
// game's object scale, seen from above and tilted towards the bottom of the screen by
// --tilt degrees (0 = straight down, as the game camera looks). Each cell is labelled with
// the model's index and name; a grey square marks 1 x 1 world unit.
#include "engine/assets/ModelLoader.h"

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using engine::Color;
using engine::MeshData;
using engine::Vec3;

namespace {

// Applied per axis after centring. Height gets 0.35 of the horizontal scale (11.55 / 33), so
// models look flatter here than in their own coordinates.
constexpr Vec3 OBJECT_SCALE{33.0f, 11.55f, 33.0f};
// Drawing in main works in enlarged pixels; sizes and offsets must carry this factor because the
// last pass averages SS x SS blocks.
constexpr int SS = 2;  // supersampling factor

// Colour and depth planes share the index y * w + x, with three floats per pixel in rgb. Depth
// starts at 1e30, so the first surface to reach a pixel wins.
struct Image {
  int w, h;
  std::vector<float> rgb;
  std::vector<float> depth;
  Image(int w_, int h_)
      : w(w_), h(h_), rgb(size_t(w_) * h_ * 3, 0.93f), depth(size_t(w_) * h_, 1e30f) {}
  // Smaller d is nearer. On equal depth the earlier write stays, so triangle order decides between
  // coplanar faces.
  void Set(int x, int y, float d, Vec3 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    size_t i = size_t(y) * w + x;
    if (d >= depth[i]) return;
    depth[i] = d;
    rgb[i * 3] = c.x;
    rgb[i * 3 + 1] = c.y;
    rgb[i * 3 + 2] = c.z;
  }
  // Covers x0..x1-1 and y0..y1-1, clipped to the image. Depth is neither read nor written, so a
  // rectangle paints over what is there and a mesh drawn later still covers it.
  void Rect(int x0, int y0, int x1, int y1, Vec3 c) {
    for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
      for (int x = std::max(x0, 0); x < std::min(x1, w); ++x) {
        size_t i = size_t(y) * w + x;
        rgb[i * 3] = c.x;
        rgb[i * 3 + 1] = c.y;
        rgb[i * 3 + 2] = c.z;
      }
  }
};

// Builds an orthonormal camera basis. At tilt 0, dir is (0, -1, 0) and up is (0, 0, 1), so world
// +z points up the sheet; at 30, dir is about (0, -0.87, 0.5) and up about (0, 0.5, 0.87).
struct View {
  Vec3 right{1, 0, 0}, up, dir;  // dir points from the camera into the scene
  explicit View(float tiltDeg) {
    float t = tiltDeg * engine::DEG2RAD;
    dir = Vec3(0, -std::cos(t), std::sin(t));
    up = Vec3(0, std::sin(t), std::cos(t));
  }
};

// Each s holds image x and y, with depth in z. Pixel centres in the bounding box are tested with
// barycentric weights; dividing by the signed area makes them positive inside for either winding,
// so culling has to happen in the caller.
void DrawTriangle(Image& img, const Vec3 s[3], Vec3 colour) {
  float minX = std::min({s[0].x, s[1].x, s[2].x}), maxX = std::max({s[0].x, s[1].x, s[2].x});
  float minY = std::min({s[0].y, s[1].y, s[2].y}), maxY = std::max({s[0].y, s[1].y, s[2].y});
  float area = (s[1].x - s[0].x) * (s[2].y - s[0].y) - (s[2].x - s[0].x) * (s[1].y - s[0].y);
  // Twice the signed area; a sliver near zero would blow up the divisions below.
  if (std::fabs(area) < 1e-9f) return;
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    for (int x = int(std::floor(minX)); x <= int(std::ceil(maxX)); ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      float w0 = ((s[1].x - px) * (s[2].y - py) - (s[2].x - px) * (s[1].y - py)) / area;
      float w1 = ((s[2].x - px) * (s[0].y - py) - (s[0].x - px) * (s[2].y - py)) / area;
      float w2 = 1 - w0 - w1;
      // A weight of exactly zero passes, so neighbours sharing an edge leave no gap; the depth
      // test settles pixels hit twice.
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      img.Set(x, y, w0 * s[0].z + w1 * s[1].z + w2 * s[2].z, colour);
    }
  }
}

// cx and cy are the image position where the mesh centre lands, and ppu is pixels per world unit.
// Incomplete index triples at the end are ignored.
void DrawMesh(Image& img, const MeshData& mesh, const View& view, float cx, float cy, float ppu) {
  const Vec3 light = Vec3(-0.45f, 1.0f, -0.35f).Normalized();
  for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    Vec3 p[3], s[3];
    for (int k = 0; k < 3; ++k) {
      p[k] = Vec3::Scale(mesh.positions[mesh.indices[t + k]] - mesh.Center(), OBJECT_SCALE);
      // Image rows grow downwards, hence the minus on the up component. Depth stays in world
      // units, which is enough for comparisons.
      s[k] = Vec3(cx + Vec3::Dot(p[k], view.right) * ppu, cy - Vec3::Dot(p[k], view.up) * ppu,
                  Vec3::Dot(p[k], view.dir));
    }
    // Winding decides what faces the camera: an inside-out face is not drawn.
    Vec3 faceNormal = Vec3::Cross(p[1] - p[0], p[2] - p[0]);
    // Edge-on and zero-area faces give 0 and are skipped too. At tilt 0 a face is drawn when its
    // normal has positive y.
    if (Vec3::Dot(faceNormal, view.dir) >= 0) continue;
    // The first corner supplies normal and colour for the whole triangle, which gives the flat
    // look. Faces turned from the light keep half their brightness.
    Vec3 n = mesh.normals[mesh.indices[t]];
    float shade = 0.5f + 0.5f * std::max(0.0f, Vec3::Dot(n, light));
    Color c = mesh.colours[mesh.indices[t]];
    DrawTriangle(img, s, Vec3(c.r * shade, c.g * shade, c.b * shade));
  }
}

void DrawText(Image& img, float x, float y, const std::string& text, float scale) {
  // Static because of its size; the text is turned into quads here and consumed before the next
  // call.
  static char buffer[99999];
  int quads =
      stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer, sizeof(buffer));
  for (int q = 0; q < quads; ++q) {
    const float* v = reinterpret_cast<const float*>(buffer + q * 64);
    // Four vertices of 16 bytes: x, y, z, colour.
    float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
    // Floats 0-1 and 8-9 are the first and third vertices, opposite corners of an axis-aligned
    // quad, so a filled rectangle reproduces it.
    img.Rect(int(x + x0 * scale), int(y + y0 * scale), int(x + x1 * scale), int(y + y1 * scale),
             Vec3(0.1f, 0.1f, 0.1f));
  }
}

}  // namespace

// Exit codes: 2 for missing arguments, 1 when there is nothing to draw, the PNG fails or the pack
// reported errors, 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: twinfall-modelpreview <pack folder> <out.png> [--tilt DEG] [--columns N]"
                 " [--cell PIXELS] [--only NAME,NAME...]\n");
    return 2;
  }
  float tilt = 30;
  int columns = 8, cellPixels = 190;
  std::string only;
  // Options are read as name and value pairs; the loop bound guarantees that argv[i + 1] exists.
  for (int i = 3; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--tilt") == 0) tilt = std::strtof(argv[i + 1], nullptr);
    if (std::strcmp(argv[i], "--columns") == 0) columns = std::max(1, std::atoi(argv[i + 1]));
    if (std::strcmp(argv[i], "--cell") == 0)
      cellPixels = std::clamp(std::atoi(argv[i + 1]), 64, 2000);
    // Commas at both ends make the later search match whole names: ",cat," is not found in
    // ",cats,".
    if (std::strcmp(argv[i], "--only") == 0) only = std::string(",") + argv[i + 1] + ",";
  }
  engine::PackLoadResult pack = engine::ModelLoader::LoadPack(argv[1]);
  for (const std::string& e : pack.errors) std::fprintf(stderr, "%s\n", e.c_str());
  // Kept meshes stay in pack order, whatever the order given in the list, and their labels count
  // from 0 within the kept set.
  if (!only.empty()) {
    std::vector<MeshData> kept;
    for (MeshData& m : pack.meshes)
      if (only.find("," + m.name + ",") != std::string::npos) kept.push_back(std::move(m));
    pack.meshes = std::move(kept);
  }
  if (pack.meshes.empty()) {
    std::fprintf(stderr, "no models in %s\n", argv[1]);
    return 1;
  }
  const int cell = cellPixels * SS, label = 16 * SS;
  // A cell spans 1.75 world units. With the default 190, cell is 380 and ppu about 217.
  const float ppu = cell / 1.75f;
  const int n = static_cast<int>(pack.meshes.size());
  // Rounds up: 9 models in 8 columns give (9 + 7) / 8 = 2 rows.
  const int rows = (n + columns - 1) / columns;
  Image img(columns * cell, rows * (cell + label));
  View view(tilt);
  for (int i = 0; i < n; ++i) {
    const int cx = (i % columns) * cell, cy = (i / columns) * (cell + label);
    // One world unit for comparing sizes.
    const float unit = ppu;
    // Must come before DrawMesh, since Rect ignores depth and would otherwise hide the model.
    img.Rect(int(cx + cell / 2 - unit / 2), int(cy + cell / 2 - unit / 2),
             int(cx + cell / 2 + unit / 2), int(cy + cell / 2 + unit / 2),
             Vec3(0.86f, 0.86f, 0.88f));
    DrawMesh(img, pack.meshes[i], view, cx + cell / 2.0f, cy + cell / 2.0f, ppu);
    const MeshData& m = pack.meshes[i];
    char text[128];
    // Long names are cut to fit the buffer.
    std::snprintf(text, sizeof(text), "%d %s %zu", i, m.name.c_str(), m.triangleCount);
    DrawText(img, cx + 4.0f * SS, cy + cell + 2.0f * SS, text, 1.3f * SS);
  }
  // Down-sample for smooth edges.
  const int ow = img.w / SS, oh = img.h / SS;
  std::vector<unsigned char> out(size_t(ow) * oh * 3);
  for (int y = 0; y < oh; ++y)
    for (int x = 0; x < ow; ++x)
      for (int c = 0; c < 3; ++c) {
        float s = 0;
        for (int dy = 0; dy < SS; ++dy)
          for (int dx = 0; dx < SS; ++dx)
            s += img.rgb[(size_t(y * SS + dy) * img.w + x * SS + dx) * 3 + c];
        // Averages the block, then rounds to the nearest byte; the clamp keeps bright colours from
        // wrapping.
        out[(size_t(y) * ow + x) * 3 + c] =
            static_cast<unsigned char>(std::clamp(s / (SS * SS), 0.0f, 1.0f) * 255.0f + 0.5f);
      }
  if (!stbi_write_png(argv[2], ow, oh, 3, out.data(), ow * 3)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%d models -> %s\n", n, argv[2]);
  // Load errors do not stop the sheet from being written, but they still show in the exit code.
  return pack.errors.empty() ? 0 : 1;
}
