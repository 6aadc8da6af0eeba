#pragma once

#include <string>

// The developers' editor of preference values (debug builds only): type a key, choose
// its type, see the stored value, type a new one and set it.
class PlayerPrefsEditor {
 public:
  enum class PlayerPrefsValueType { STRING = 0, INT = 1, FLOAT = 2 };

  std::string inputCurrentValue;
  std::string inputKey;
  std::string inputValue;
  PlayerPrefsValueType currentValueType = PlayerPrefsValueType::STRING;
  int _slider = 0;
  std::string txtCurrentValueType = "STRING";

  // The slider moved.
  void UpdateValueType();
  // Shows the stored value of the key (nothing when there is no such key).
  void UpdatePlayerPrefsValue();
  // Writes the typed value under the key, read as the current type (a number that does
  // not read is not written).
  void OnEditValue();
  // Draws the editor in the debug overlay.
  void Draw();

  static const char* TypeName(PlayerPrefsValueType type);
};
