#pragma once

#include "engine/assets/MeshData.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The models of one pack folder, in file-name order, and what could not be loaded.
struct PackLoadResult {
  std::vector<MeshData> meshes;
  std::vector<std::string> errors;  // one line per file that failed, or for the folder
  bool Ok() const { return errors.empty(); }
};

// Reads glTF 2.0 binary files (.glb) into MeshData.
//
// A model is the first node tree of the file's scene: every triangle primitive of every
// mesh in that tree is merged into one mesh, with the node transforms applied. Anything
// wrong with the file (missing, truncated, not glTF, indices or accessors pointing outside
// their buffers, non-finite numbers, node cycles) is reported as an error string; the
// loader never crashes on bad input and never reads files other than the one it is given.
// The mesh is named after the file (without ".glb"), the way resources are named.
class ModelLoader {
 public:
  // Files larger than this are refused before they are read.
  static constexpr size_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

  static bool LoadFile(const std::filesystem::path& file, MeshData& mesh, std::string& error);
  static bool LoadMemory(const unsigned char* data, size_t size, const std::string& name,
                         MeshData& mesh, std::string& error);
  // Every "*.glb" file directly inside `folder`, sorted by file name. Files that fail are
  // left out and reported; the others still load.
  static PackLoadResult LoadPack(const std::filesystem::path& folder);
};

}  // namespace engine
