/*
 * Builds the shop's entries from constants and lays the asset's values over them. BuiltIn makes
 * one entry per kind, FromJson overwrites the fields it can accept, and instance keeps the result
 * for the rest of the run. Each failure on the way falls back to the built-in entries, so callers
 * get a full list.
 */
#include "screens/ShopBoosterData.h"

#include "engine/assets/AssetPaths.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

namespace {
// The three tables below run in parallel by position. FromJson also uses a kind's numeric value as
// its index, so this order must match the enum's values, starting at zero. A new kind needs a row
// in each table and a case in KindName.
constexpr ::BoosterType kKinds[] = {BoosterType::Hint, BoosterType::Freeze, BoosterType::Magnet,
                                    BoosterType::ExtraTime};
constexpr int kBuiltInPrices[] = {90, 90, 190, 290};
constexpr const char* kSprites[] = {"hint", "freeze", "magnet", "extra_time"};
// No price may pass this: a damaged asset must not ask for a fortune.
constexpr int kMaxPrice = 100000;
}  // namespace

const char* ShopBoosterData::KindName(::BoosterType type) {
  switch (type) {
    case BoosterType::Hint:
      return "Hint";
    case BoosterType::Freeze:
      return "Freeze";
    case BoosterType::Magnet:
      return "Magnet";
    case BoosterType::ExtraTime:
      return "ExtraTime";
  }
  return "";
}

std::optional<::BoosterType> ShopBoosterData::KindFromName(std::string_view name) {
  for (::BoosterType k : kKinds)
    if (name == KindName(k)) return k;
  return std::nullopt;
}

std::string ShopBoosterData::SpacedName(std::string_view name) {
  // Starts true, so an empty name counts as blank.
  bool blank = true;
  // The cast matters: isspace and isupper are undefined for negative char values.
  for (char c : name) blank = blank && std::isspace(static_cast<unsigned char>(c));
  if (blank) return "";
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    // The test on i keeps a blank from leading the name and guards the look back. Capitals in a
    // row are split one by one: "ABC" gives "A B C".
    if (i > 0 && std::isupper(static_cast<unsigned char>(c)) && name[i - 1] != ' ') out += ' ';
    out += c;
  }
  return out;
}

ShopBoosterData ShopBoosterData::BuiltIn() {
  ShopBoosterData data;
  for (size_t i = 0; i < std::size(kKinds); ++i) {
    std::string kind = KindName(kKinds[i]);
    data.boosterDatas.push_back(
        {SpacedName(kind), kBuiltInPrices[i], kKinds[i], kSprites[i], "shop_booster.description." + kind});
  }
  return data;
}

ShopBoosterData ShopBoosterData::FromJson(std::string_view text) {
  ShopBoosterData data = BuiltIn();
  // Parsing without exceptions gives a discarded value for broken text; that is not an object, so
  // the check below catches it.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("boosterDatas") || !j["boosterDatas"].is_array()) {
    engine::Log::Warning("ShopBoosterData is incorrect format");
    return data;
  }
  std::vector<bool> taken(std::size(kKinds), false);
  for (const auto& e : j["boosterDatas"]) {
    if (!e.is_object() || !e.contains("BoosterType") || !e["BoosterType"].is_string()) continue;
    auto kind = KindFromName(e["BoosterType"].get<std::string>());
    if (!kind || taken[static_cast<size_t>(*kind)]) continue;  // the first entry of a kind counts
    // A missing, fractional or quoted price becomes 0 and is refused below.
    int price = e.contains("BoosterPrice") && e["BoosterPrice"].is_number_integer()
                    ? e["BoosterPrice"].get<int>()
                    : 0;
    // The kind is not marked as taken here, so a later entry for it can still count.
    if (price <= 0 || price > kMaxPrice) {
      engine::Log::Warning(std::string("ShopBoosterData: no sane price for ") + KindName(*kind));
      continue;
    }
    BoosterData& d = data.boosterDatas[static_cast<size_t>(*kind)];
    d.BoosterPrice = price;
    // A missing or non-text picture or description leaves the built-in one, while the new price
    // still applies.
    if (e.contains("BoosterImage") && e["BoosterImage"].is_string()) d.BoosterImage = e["BoosterImage"];
    if (e.contains("BoosterDescritption") && e["BoosterDescritption"].is_string())
      d.BoosterDescritption = e["BoosterDescritption"];
    taken[static_cast<size_t>(*kind)] = true;
  }
  return data;
}

const ShopBoosterData& ShopBoosterData::instance() {
  // Built once, on the first call; later changes to the asset are not seen until the next run.
  static const ShopBoosterData data = [] {
    std::filesystem::path path;
    std::string error;
    if (!engine::AssetPaths::Discover().Resolve(RESOURCE, path, error)) {
      engine::Log::Error(error);
      return BuiltIn();
    }
    std::ifstream in(path);
    if (!in) {
      engine::Log::Warning(std::string("No ") + RESOURCE + "; the built-in booster prices are used");
      return BuiltIn();
    }
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str());
  }();
  return data;
}

std::optional<BoosterData> ShopBoosterData::GetBoosterData(::BoosterType type) const {
  for (const BoosterData& d : boosterDatas)
    if (d.BoosterType == type) return d;
  return std::nullopt;
}
