/*
 * Edits one stored preference at a time from the debug overlay. Draw passes each changed control
 * to its handler: a new key or type reads the store again, and Set parses the typed text, writes
 * it and reads it back. The key and the current type are shared by reading and writing, so the
 * type must be chosen before Set.
 */
#include "screens/debug/PlayerPrefsEditor.h"

#include "engine/debugui/DebugUi.h"
#include "engine/storage/PrefStore.h"

#include <charconv>
#include <cmath>
#include <limits>

using engine::PlayerPrefs;

const char* PlayerPrefsEditor::TypeName(PlayerPrefsValueType type) {
  switch (type) {
    case PlayerPrefsValueType::STRING: return "STRING";
    case PlayerPrefsValueType::INT: return "INT";
    case PlayerPrefsValueType::FLOAT: return "FLOAT";
  }
  return "?";
}

void PlayerPrefsEditor::UpdateValueType() {
  // The slider's range of 0 to 2 in Draw matches the enum's values, so this cast needs both to
  // change together.
  currentValueType = static_cast<PlayerPrefsValueType>(_slider);
  txtCurrentValueType = TypeName(currentValueType);
  UpdatePlayerPrefsValue();
}

void PlayerPrefsEditor::UpdatePlayerPrefsValue() {
  if (!PlayerPrefs::HasKey(inputKey)) return;
  switch (currentValueType) {
    case PlayerPrefsValueType::FLOAT: {
      // The lowest float doubles as the "nothing read" mark, so a stored value equal to it also
      // shows as no data.
      float lowest = std::numeric_limits<float>::lowest();
      float v = PlayerPrefs::GetFloat(inputKey, lowest);
      inputCurrentValue = v == lowest ? "NO DATA!!!" : std::to_string(v);
      break;
    }
    case PlayerPrefsValueType::INT: {
      int lowest = std::numeric_limits<int>::lowest();
      int v = PlayerPrefs::GetInt(inputKey, lowest);
      inputCurrentValue = v == lowest ? "NO DATA!!!" : std::to_string(v);
      break;
    }
    case PlayerPrefsValueType::STRING:
      inputCurrentValue = PlayerPrefs::GetString(inputKey, "NO DATA!!!");
      break;
    default:
      inputCurrentValue = "DATA NOT FOUND!!!";
  }
}

void PlayerPrefsEditor::OnEditValue() {
  // Empty text is ignored for every type, so a string cannot be set to empty here.
  if (inputValue.empty()) return;
  const char* b = inputValue.data();
  const char* e = b + inputValue.size();
  switch (currentValueType) {
    case PlayerPrefsValueType::FLOAT: {
      float v = 0;
      auto [p, ec] = std::from_chars(b, e, v);
      // The whole text must be consumed: "12abc" stops at the "a" and is refused. from_chars also
      // accepts "inf" and "nan", which isfinite keeps out of the store.
      if (ec != std::errc() || p != e || !std::isfinite(v)) return;
      PlayerPrefs::SetFloat(inputKey, v);
      break;
    }
    case PlayerPrefsValueType::INT: {
      int v = 0;
      auto [p, ec] = std::from_chars(b, e, v);
      // "1.5" stops at the dot and a number too large for int sets ec, so neither is written.
      if (ec != std::errc() || p != e) return;
      PlayerPrefs::SetInt(inputKey, v);
      break;
    }
    case PlayerPrefsValueType::STRING:
      PlayerPrefs::SetString(inputKey, inputValue);
      break;
  }
  UpdatePlayerPrefsValue();
}

void PlayerPrefsEditor::Draw() {
  using engine::DebugUi;
  if (DebugUi::InputText("key", inputKey)) UpdatePlayerPrefsValue();
  if (DebugUi::SliderInt("type", _slider, 0, 2)) UpdateValueType();
  DebugUi::SameLine();
  DebugUi::Text(txtCurrentValueType);
  DebugUi::Text("stored: " + inputCurrentValue);
  DebugUi::InputText("new value", inputValue);
  if (DebugUi::Button("Set")) OnEditValue();
}
