/*
 * Collects the sprite recipes by passing one list through four Add functions, and fixes the order
 * of the inline text sprites, where inserting an entry shifts every later index.
 */
#include "tools/uiart/Catalogue.h"

namespace uiart {

std::vector<SpriteRecipe> Catalogue::All() {
  std::vector<SpriteRecipe> all;
  AddObjectIcons(all);
  AddGlyphIcons(all);
  AddPanels(all);
  AddEffects(all);
  return all;
}

std::vector<TextSprite> Catalogue::TextSprites() {
  return {
      {"star", "star"},     {"coin", "coin"},     {"KVB5_StarSad", "star_sad"}, {"hint", "hint"},
      {"freeze", "freeze"}, {"magnet", "magnet"}, {"extra_time", "extra_time"}, {"video", "video"},
      {"clock", "clock"},   {"lock", "lock"},     {"check", "check"},           {"heart", "heart"}};
}

}  // namespace uiart
