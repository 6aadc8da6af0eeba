#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "ui/Localization.h"

#include <string>
#include <vector>

namespace engine {
class Text;
}

// Keeps a text of the screen in the player's language: it shows the string table's text
// of `key` (with its arguments filled in) and shows it again after a language switch.
// Sits on the object of the Text it fills.
class LocalizedText : public engine::Component {
 public:
  void Set(std::string key, std::vector<engine::TextFormat::Arg> args = {});
  const std::string& key() const { return key_; }

  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void Apply();

  std::string key_;
  std::vector<engine::TextFormat::Arg> args_;
  int version_ = -1;
};

// Shows the text of `key` in `text` now and after every language switch; returns the
// text's LocalizedText (added on first use).
template <class... Args>
LocalizedText* Localize(engine::Text* text, std::string key, const Args&... args);

LocalizedText* LocalizeList(engine::Text* text, std::string key,
                            std::vector<engine::TextFormat::Arg> args);

template <class... Args>
LocalizedText* Localize(engine::Text* text, std::string key, const Args&... args) {
  return LocalizeList(text, std::move(key), {localization_detail::ToArg(args)...});
}
