/*
 * Taps one button, its name fixed at construction, each time an answer is asked for; an empty name
 * falls back to ButtonClose.
 */
#include "app/journey/ScreenAnswerer.h"

// A popup answered by its close button.
class CloseAnswerer final : public ScreenAnswerer {
 public:
  explicit CloseAnswerer(std::string button) : button_(button.empty() ? "ButtonClose" : std::move(button)) {}
  JourneyAnswer Answer(JourneyView&) override { return JourneyAnswer::Tap(button_); }

 private:
  std::string button_;
};

std::unique_ptr<ScreenAnswerer> MakeCloseAnswerer(std::string name) {
  return std::make_unique<CloseAnswerer>(std::move(name));
}
