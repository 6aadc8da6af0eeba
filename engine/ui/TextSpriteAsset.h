#pragma once

#include "engine/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The pictures a rich text can show inline, by index (<sprite index=0>) or by name
// (<sprite name=coin>). Names are the asset's own (they may differ from the sprites'
// file names).
class TextSpriteAsset {
 public:
  void Add(std::string name, SpritePtr sprite) {
    entries_.emplace_back(std::move(name), std::move(sprite));
  }
  SpritePtr Find(std::string_view name) const {
    for (auto& e : entries_)
      if (e.first == name) return e.second;
    return nullptr;
  }
  SpritePtr At(int index) const {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return nullptr;
    return entries_[static_cast<size_t>(index)].second;
  }
  int count() const { return static_cast<int>(entries_.size()); }
  const std::string& NameAt(int index) const {
    return entries_.at(static_cast<size_t>(index)).first;
  }

 private:
  std::vector<std::pair<std::string, SpritePtr>> entries_;
};

}  // namespace engine
