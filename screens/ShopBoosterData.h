#pragma once

#include "screens/BoosterType.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The booster shop's goods: for each kind its name, price in coins, picture and
// description. Read once from the data asset "Data/ShopBoosterData.json"; a kind the asset
// lacks (or gets wrong: no price above zero, an unknown kind) keeps the built-in entry,
// so every kind always has one. The description is a key of the string tables, and the
// shop shows the kind's title from them too ("shop_booster.name.<Kind>").
struct BoosterData {
  std::string BoosterName;  // the kind's name with blanks: "Extra Time"
  int BoosterPrice = 0;
  ::BoosterType BoosterType = ::BoosterType::Hint;
  std::string BoosterImage;  // sprite name
  std::string BoosterDescritption;
};

class ShopBoosterData {
 public:
  static constexpr const char* RESOURCE = "Data/ShopBoosterData.json";

  std::vector<BoosterData> boosterDatas;

  // The asset, read on first use.
  static const ShopBoosterData& instance();
  // The first entry of `type`, or none.
  std::optional<BoosterData> GetBoosterData(::BoosterType type) const;

  // Reads the asset's text over the built-in entries.
  static ShopBoosterData FromJson(std::string_view text);
  static ShopBoosterData BuiltIn();

  // "Hint", "Freeze", "Magnet", "ExtraTime".
  static const char* KindName(::BoosterType type);
  static std::optional<::BoosterType> KindFromName(std::string_view name);
  // A blank before each capital that does not follow a blank: "ExtraTime" -> "Extra Time";
  // an empty or blank name gives "".
  static std::string SpacedName(std::string_view name);
};
