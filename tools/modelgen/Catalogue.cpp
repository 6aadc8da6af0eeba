/*
 * Collects the models of eleven packs into one list and puts it in a fixed order. Build hands the
 * same catalogue to each pack's function in turn, then sorts, so the order in which packs add
 * their models hardly matters.
 */
#include "tools/modelgen/Catalogue.h"

#include <algorithm>
#include <utility>

namespace modelgen {

std::vector<std::string> Catalogue::PackNames() {
  return {"Pack00", "Pack01", "Pack02", "Pack03", "Pack04", "Pack05",
          "Pack06", "Pack07", "Pack08", "Pack09", "Pack10"};
}

void Catalogue::Add(const std::string& pack, const std::string& name,
                    std::function<void(MeshBuilder&)> build, float width) {
  models_.push_back({pack, name, std::move(build), width});
}

Catalogue Catalogue::Build() {
  Catalogue c;
  AddPack00(c);
  AddPack01(c);
  AddPack02(c);
  AddPack03(c);
  AddPack04(c);
  AddPack05(c);
  AddPack06(c);
  AddPack07(c);
  AddPack08(c);
  AddPack09(c);
  AddPack10(c);
  // Plain string order works for names like these because their numbers are zero-padded: Pack02
  // comes before Pack10. Entries with equal pack and name keep the order they were added in.
  std::stable_sort(c.models_.begin(), c.models_.end(), [](const ModelDef& a, const ModelDef& b) {
    return a.pack != b.pack ? a.pack < b.pack : a.name < b.name;
  });
  return c;
}

}  // namespace modelgen
