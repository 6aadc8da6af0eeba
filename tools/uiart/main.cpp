// twinfall-uiart: draws every UI picture of the game into a folder (normally assets/UI),
// one PNG per picture at twice the reference resolution, plus sprites.json with the
// 9-slice borders and the inline sprites of rich texts. The pictures are vector shapes
// turned into pixels by their signed distances, so the output is the same on every
// run and regenerating leaves the committed files unchanged.

#include "tools/uiart/Catalogue.h"

// clang-format off
#include <nlohmann/json.hpp>
// clang-format on

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets/UI dir>\n", argc > 0 ? argv[0] : "twinfall-uiart");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot create %s: %s\n", dir.string().c_str(),
                 ec.message().c_str());
    return 1;
  }
  nlohmann::ordered_json meta;
  meta["pixelsPerUnit"] = 2;
  meta["sprites"] = nlohmann::ordered_json::object();
  int count = 0;
  for (const uiart::SpriteRecipe& recipe : uiart::Catalogue::All()) {
    uiart::Raster raster(recipe.width, recipe.height);
    recipe.draw(raster);
    std::string error;
    if (!raster.WritePng((dir / (recipe.name + ".png")).string(), error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
    if (recipe.border != std::array<int, 4>{0, 0, 0, 0})
      meta["sprites"][recipe.name] = {{"border", recipe.border}};
    ++count;
  }
  meta["textSprites"] = nlohmann::ordered_json::array();
  for (const auto& t : uiart::Catalogue::TextSprites())
    meta["textSprites"].push_back({{"name", t.name}, {"sprite", t.sprite}});
  std::ofstream out(dir / "sprites.json");
  out << meta.dump(2) << "\n";
  if (!out) {
    std::fprintf(stderr, "error: cannot write %s\n", (dir / "sprites.json").string().c_str());
    return 1;
  }
  std::printf("wrote %d pictures and sprites.json to %s\n", count, dir.string().c_str());
  return 0;
}
