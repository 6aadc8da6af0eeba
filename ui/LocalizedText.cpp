/*
 * Writes the text for a key and notes the Localization version it was written at; a differing
 * version later triggers a rewrite.
 */
#include "ui/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void LocalizedText::Set(std::string key, std::vector<engine::TextFormat::Arg> args) {
  key_ = std::move(key);
  args_ = std::move(args);
  Apply();
}

void LocalizedText::Awake() { Apply(); }

void LocalizedText::OnEnable() {
  if (version_ != Localization::Version()) Apply();
}

void LocalizedText::LateUpdate() {
  if (version_ != Localization::Version()) Apply();
}

void LocalizedText::Apply() {
  // Noted before the early returns, so an empty key or a missing Text isn't tried again every
  // frame.
  version_ = Localization::Version();
  if (key_.empty()) return;
  auto* text = gameObject().GetComponent<engine::Text>();
  if (!text) return;
  // Without arguments the table text is shown as it stands, with no formatting pass.
  text->text = args_.empty() ? Tr(key_) : engine::TextFormat::FormatList(Tr(key_), args_);
}

LocalizedText* LocalizeList(engine::Text* text, std::string key,
                            std::vector<engine::TextFormat::Arg> args) {
  if (!text) return nullptr;
  auto* localized = text->gameObject().GetOrAddComponent<LocalizedText>();
  localized->Set(std::move(key), std::move(args));
  return localized;
}
