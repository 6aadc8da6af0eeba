#pragma once

#include "tools/modelgen/MeshBuilder.h"

#include <functional>
#include <string>
#include <vector>

namespace modelgen {

// One model of a pack: its name (also its file name) and the function that builds it.
// Models are built at any convenient size with y up and their picture facing +y (the game
// looks at them from above, z up the screen); the shaper then centres and sizes them.
struct ModelDef {
  std::string pack;
  std::string name;
  std::function<void(MeshBuilder&)> build;
  float width = 1.3f;  // world units across (largest of x and z) after the game's scale
};

// Every model of every pack, in pack order and, inside a pack, in file-name order.
class Catalogue {
 public:
  // The packs the game knows: the base pack, then the ten unlockable ones.
  static std::vector<std::string> PackNames();

  void Add(const std::string& pack, const std::string& name,
           std::function<void(MeshBuilder&)> build, float width = 1.3f);
  const std::vector<ModelDef>& Models() const { return models_; }
  static Catalogue Build();

 private:
  std::vector<ModelDef> models_;
};

// Each pack's models live in their own file.
void AddPack00(Catalogue& c);
void AddPack01(Catalogue& c);
void AddPack02(Catalogue& c);
void AddPack03(Catalogue& c);
void AddPack04(Catalogue& c);
void AddPack05(Catalogue& c);
void AddPack06(Catalogue& c);
void AddPack07(Catalogue& c);
void AddPack08(Catalogue& c);
void AddPack09(Catalogue& c);
void AddPack10(Catalogue& c);

}  // namespace modelgen
