/*
 * Shows a localized line by fading its group in; a timed message closes itself only while it is
 * still the latest one.
 */
#include "screens/StatusPanel.h"

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/LocalizedText.h"

void StatusPanel::Show(const std::string& key) {
  ++serial_;
  key_ = key;
  showing_ = true;
  Localize(text.get(), key);
  if (group) {
    engine::DOKill(*group);
    engine::DOFade(*group, 1, FADE);
  }
}

void StatusPanel::ShowAndClose(const std::string& key) {
  Show(key);
  int serial = serial_;
  engine::Ref<StatusPanel> self(this);
  engine::DOTween::DelayedCall(SHOW_DURATION, [self, serial] {
    // Each Show raises serial_, so a timer that captured 1 does nothing once a second message has
    // made it 2.
    if (self && self->serial_ == serial) self->Close();
  }).SetTarget(static_cast<const engine::Object&>(*this));
}

void StatusPanel::Close() {
  showing_ = false;
  if (group) {
    engine::DOKill(*group);
    engine::DOFade(*group, 0, FADE);
  }
}
