// twinfall-modelgen: writes the model packs (glTF binary files) of the game.
//
//   twinfall-modelgen [--list] <assets/Packs folder>
//
// Every model of the catalogue is built, sized and written to <folder>/<pack>/<name>.glb.
// Files whose bytes would not change are left untouched; .glb files in the pack folders
// that the catalogue no longer makes are removed. Any broken catalogue rule (triangle
// budget, size, colours, duplicate names) stops the run with a non-zero exit code.
#include "tools/modelgen/Catalogue.h"
#include "tools/modelgen/GlbWriter.h"
#include "tools/modelgen/ModelShaper.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace modelgen;

namespace {

// A file that is missing or cannot be opened counts as different, which makes main() write it.
bool SameBytes(const fs::path& file, const std::vector<unsigned char>& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::vector<unsigned char> old((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
  return old == bytes;
}

// A failed open leaves the stream in a failed state, so the write does nothing and the result is
// false.
bool WriteFile(const fs::path& file, const std::vector<unsigned char>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

// Runs in two stages: it builds, checks and writes every model, then deletes leftovers. It returns
// 2 for bad arguments, 1 for broken rules or a failed write, and 0 otherwise.
int main(int argc, char** argv) {
  bool list = false;
  std::string folder;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--list") == 0) {
      list = true;
    } else if (folder.empty() && argv[i][0] != '-') {
      folder = argv[i];
    } else {
      // An unknown option, an empty argument or a second folder clears the folder, which leads to
      // the usage message below.
      folder.clear();
      break;
    }
  }
  if (folder.empty()) {
    std::fprintf(stderr, "usage: twinfall-modelgen [--list] <assets/Packs folder>\n");
    return 2;
  }

  const Catalogue catalogue = Catalogue::Build();
  const std::regex validName("[a-z][a-z0-9_]*");
  std::set<std::string> names;
  std::map<std::string, std::set<std::string>> files;  // pack -> file names written
  std::map<std::string, int> perPack;
  int failures = 0, written = 0;
  size_t totalBytes = 0;
  const std::vector<std::string> packs = Catalogue::PackNames();

  for (const ModelDef& def : catalogue.Models()) {
    std::vector<std::string> problems;
    // Names must be unique across all packs, not just within one, because a single set serves the
    // whole run.
    if (!names.insert(def.name).second) problems.push_back("name used twice");
    // regex_match tests the whole name, so "tea_cup2" passes while "2cup" and "Cup" do not.
    if (!std::regex_match(def.name, validName)) problems.push_back("bad name");
    if (std::find(packs.begin(), packs.end(), def.pack) == packs.end())
      problems.push_back("unknown pack");
    MeshBuilder mb;
    def.build(mb);
    ShapedModel shaped = ModelShaper::Shape(mb.Triangles(), def.width);
    problems.insert(problems.end(), shaped.problems.begin(), shaped.problems.end());
    // Without --list only models with problems are printed.
    if (list || !problems.empty()) {
      std::printf("%-7s %-18s %3zu tris  %d colours  %.2f x %.2f x %.2f%s", def.pack.c_str(),
                  def.name.c_str(), shaped.tris.size(), shaped.colours, shaped.worldSize.x,
                  shaped.worldSize.y, shaped.worldSize.z, problems.empty() ? "\n" : "  <-");
      for (const std::string& p : problems) std::printf(" %s;", p.c_str());
      if (!problems.empty()) std::printf("\n");
    }
    if (!problems.empty()) {
      ++failures;
      // Moving on instead of stopping lets one run report every broken model; the good ones are
      // still written along the way.
      continue;
    }
    const std::vector<unsigned char> bytes = GlbWriter::Encode(def.name, shaped.tris);
    const fs::path dir = fs::path(folder) / def.pack;
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / (def.name + ".glb");
    if (!SameBytes(file, bytes)) {
      if (!WriteFile(file, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
        return 1;
      }
      ++written;
    }
    // Recorded even when the bytes were unchanged, since the clean-up below deletes any .glb that
    // is not in this set.
    files[def.pack].insert(file.filename().string());
    ++perPack[def.pack];
    totalBytes += bytes.size();
  }
  // This has to come before the clean-up: a broken model was never recorded in `files`, so its
  // .glb from an earlier run would look stale and be deleted.
  if (failures > 0) {
    std::fprintf(stderr, "%d models break the catalogue rules; nothing removed\n", failures);
    return 1;
  }

  int removed = 0;
  for (const std::string& pack : packs) {
    std::error_code ec;
    const fs::path dir = fs::path(folder) / pack;
    // A pack that has no models may have no folder, which is not an error.
    if (!fs::is_directory(dir, ec)) continue;
    // Paths are collected first and deleted afterwards, because removing entries during the walk
    // leaves it unspecified what the iterator still sees. For a pack without models, files[pack]
    // is an empty set, so all its .glb files go.
    std::vector<fs::path> stale;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
      if (entry.path().extension() == ".glb" &&
          !files[pack].count(entry.path().filename().string()))
        stale.push_back(entry.path());
    }
    // A file that cannot be removed is left out of the count and does not change the exit code.
    for (const fs::path& p : stale) removed += fs::remove(p, ec) ? 1 : 0;
  }
  for (const std::string& pack : packs) std::printf("%s: %d models\n", pack.c_str(), perPack[pack]);
  std::printf("%zu models, %zu bytes, %d written, %d removed\n", catalogue.Models().size(),
              totalBytes, written, removed);
  return 0;
}
