#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string>

namespace engine {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine

// A one-line notice near the top of the screen, on a canvas of its own above every
// screen: it fades in, stays a few seconds and fades out, and it never takes a touch.
// Each frame it asks SaveHealth whether the player must be told something about their
// saved progress ("Progress can't be saved: the disk is full", "...restored from the
// last good copy") and shows it, once. Timing is real time, so it runs during pauses.
//
// Put one in the game scene; nothing else is needed. The text of a notice is its
// key's text in the "storage" string table, in the player's language (Tr).
class SaveNoticeToast : public engine::Cloneable<SaveNoticeToast> {
 public:
  static constexpr float FADE_SECONDS = 0.3f;
  static constexpr float HOLD_SECONDS = 4;
  static constexpr int SORTING_ORDER = 900;

  void Awake() override;
  void Update() override;
  // Shows `text` now (a notice already showing is replaced).
  void Show(const std::string& text);

  bool IsShowing() const { return showing_; }
  const std::string& Text() const;
  // Opacity now, 0..1.
  float Alpha() const;

 private:
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::CanvasGroup> group_;
  engine::Ref<engine::Text> text_;
  bool showing_ = false;
  double shownFor_ = 0;  // real seconds since Show
};
