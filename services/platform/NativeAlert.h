#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "foundation/MonoSingleton.h"

#include <string>

namespace engine {
class Canvas;
class Text;
}  // namespace engine

// The platform's alert dialog: a title, a message and one button that only closes it,
// over everything else, taking every touch while it shows. Found or created in the
// current scene by Show.
class NativeAlert : public MonoSingleton<NativeAlert> {
 public:
  static constexpr int SORTING_ORDER = 33000;
  // With `autoDismiss` the alert closes by itself after this long (runs nobody watches).
  static constexpr float AUTO_DISMISS_SECONDS = 1.5f;

  static void Show(const std::string& title, const std::string& message, const std::string& button,
                   bool autoDismiss = false);

  bool IsShowing() const;
  void Dismiss();
  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  // Where the button is, in screen pixels.
  engine::Rect ButtonScreenRect() const;
  // Alerts shown so far in this scene.
  int shownCount() const { return shown_; }

  void Awake() override;

 private:
  void Open(const std::string& title, const std::string& message, const std::string& button,
            bool autoDismiss);

  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Text> titleText_, messageText_, buttonText_;
  engine::Ref<engine::GameObject> button_;
  std::string title_, message_;
  int shown_ = 0;
  int generation_ = 0;
};
