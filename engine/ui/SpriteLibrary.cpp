/*
 * Builds a name-to-sprite table from a folder of PNG files and an optional JSON file. LoadFolder
 * makes the sprites first, then the inline text sprites, which are looked up among them by name.
 * Default() does this once for the game's own folder and hands the inline sprites to Text; Get()
 * then serves lookups from the table.
 */
#include "engine/ui/SpriteLibrary.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextSpriteAsset.h"

// clang-format off
#include <nlohmann/json.hpp>
#include <stb_image.h>
// clang-format on

#include <algorithm>
#include <fstream>

namespace engine {

std::shared_ptr<SpriteLibrary> SpriteLibrary::LoadFolder(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  auto lib = std::make_shared<SpriteLibrary>();
  nlohmann::json meta = nlohmann::json::object();
  if (std::ifstream in(dir / "sprites.json"); in) {
    // Parsing runs with exceptions off, so bad JSON comes back as a discarded value. An empty
    // object then takes its place and the pictures still load with default metrics.
    meta = nlohmann::json::parse(in, nullptr, false);
    if (meta.is_discarded() || !meta.is_object()) {
      Log::Error("UI sprite metadata is not valid JSON: " + (dir / "sprites.json").string());
      meta = nlohmann::json::object();
    }
  }
  float ppu = meta.value("pixelsPerUnit", 2.0f);
  // The two branches differ in value category, so the result is a copy of the "sprites" object,
  // kept alive by this reference.
  const nlohmann::json& perSprite = meta.contains("sprites") && meta["sprites"].is_object()
                                        ? meta["sprites"]
                                        : nlohmann::json::object();
  // Errors go to `ec` instead of being thrown, so a folder that can't be opened gives an empty
  // library.
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->path().extension() == ".png" && it->is_regular_file(ec)) files.push_back(it->path());
  // Directory order is unspecified; sorting makes the load and its log messages come in the same
  // order on each run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    int w = 0, h = 0, n = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &n) || w <= 0 || h <= 0) {
      Log::Error("Unable to read UI image " + file.string());
      continue;
    }
    std::string name = file.stem().string();
    auto sprite =
        Sprite::FromSource(std::make_shared<SpriteTexture>(name, w, h, file.string()), ppu);
    if (perSprite.contains(name) && perSprite[name].is_object()) {
      const auto& s = perSprite[name];
      // The border is taken as a whole or not at all: unless it is an array of exactly four
      // numbers the sprite keeps its zero border.
      if (s.contains("border") && s["border"].is_array() && s["border"].size() == 4) {
        const auto& b = s["border"];
        if (b[0].is_number() && b[1].is_number() && b[2].is_number() && b[3].is_number())
          sprite->border = {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(),
                            b[3].get<float>()};
      }
      // A sprite's own value replaces the folder-wide one passed to FromSource above.
      if (s.contains("pixelsPerUnit") && s["pixelsPerUnit"].is_number())
        sprite->pixelsPerUnit = s["pixelsPerUnit"].get<float>();
    }
    lib->sprites_.emplace(name, std::move(sprite));
  }
  auto asset = std::make_shared<TextSpriteAsset>();
  if (meta.contains("textSprites") && meta["textSprites"].is_array()) {
    for (const auto& e : meta["textSprites"]) {
      if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) continue;
      std::string name = e["name"].get<std::string>();
      // Without a "sprite" entry the text sprite's own name doubles as the picture name, so
      // {"name": "star"} looks for star.png.
      std::string file =
          e.contains("sprite") && e["sprite"].is_string() ? e["sprite"].get<std::string>() : name;
      auto it = lib->sprites_.find(file);
      if (it == lib->sprites_.end()) {
        Log::Error("Text sprite '" + name + "' names a missing picture: " + file);
        continue;
      }
      asset->Add(name, it->second);
    }
  }
  lib->textSprites_ = asset;
  return lib;
}

SpriteLibrary& SpriteLibrary::Default() {
  // The static makes the load run once, even with several threads calling.
  static std::shared_ptr<SpriteLibrary> lib = [] {
    AssetPaths assets = AssetPaths::Discover();
    std::filesystem::path dir;
    std::string error;
    if (!assets.Resolve("UI", dir, error)) Log::Error(error);
    auto l = LoadFolder(dir);
    if (l->size() == 0) Log::Error("No UI pictures in " + dir.string());
    // An asset set earlier by other code is kept. This must stay a plain read of the default:
    // Text::ResolvedSprites can call Default() and would re-enter this initializer.
    if (!Text::DefaultSpriteAsset()) Text::SetDefaultSpriteAsset(l->textSprites());
    return l;
  }();
  return *lib;
}

SpritePtr SpriteLibrary::Get(std::string_view name) const {
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  // Names already reported are remembered, so a lookup repeated each frame doesn't flood the log.
  if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
    warned_.emplace_back(name);
    Log::Warning("No UI sprite named " + std::string(name));
  }
  return nullptr;
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> out;
  for (auto& [name, s] : sprites_) out.push_back(name);
  return out;
}

}  // namespace engine
