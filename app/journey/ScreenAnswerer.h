#pragma once

#include <memory>
#include <string>

#include "app/journey/JourneyPolicy.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
class GameState;

// What an answerer sees while its screen is in front and fully open, and how it can ask.
// The bot taps only what a player could tap: an element that is shown, interactable and
// the first thing under its centre (so not hidden behind a popup or a shield).
class JourneyView {
 public:
  virtual ~JourneyView() = default;
  virtual const JourneyPolicy& policy() const = 0;
  virtual engine::Scene& scene() const = 0;
  // The screen being answered.
  virtual GameState& screen() const = 0;
  // The first object of the screen named `name` (depth first), shown or not; null if none.
  virtual engine::GameObject* Find(const std::string& name) const = 0;
  // The element is active in the scene.
  virtual bool IsShown(const std::string& name) const = 0;
  // A tap at its centre would reach it now.
  virtual bool CanTap(const std::string& name) const = 0;
  // Simulated seconds since this screen came to the front.
  virtual double SecondsInFront() const = 0;
  // How often the bot has seen `screen` open in this journey, this sighting included.
  virtual int TimesSeen(const std::string& screen) const = 0;
};

// The answerer's choice for this frame: the name of an element to tap, or nothing (wait).
// A tap that cannot land yet (the element is dead or covered) is asked again next frame.
struct JourneyAnswer {
  std::string tap;
  static JourneyAnswer Wait() { return {}; }
  static JourneyAnswer Tap(std::string element) { return {std::move(element)}; }
};

// Knows how to answer one screen. The bot asks it once per frame while that screen is
// in front and fully open, after the bot has looked at it for a moment, and taps what it
// names. One instance per screen name lives for the whole journey; Begin is called each
// time the screen comes to the front again.
//
// To teach the bot a screen: write `class FooAnswerer : public ScreenAnswerer` in its own
// file under app/journey/, with a `std::unique_ptr<ScreenAnswerer> MakeFooAnswerer()`, and
// add that function and the screen's name to the table in JourneyAnswerers.cpp.
class ScreenAnswerer {
 public:
  virtual ~ScreenAnswerer() = default;
  virtual void Begin(JourneyView& view) {}
  virtual JourneyAnswer Answer(JourneyView& view) = 0;
};
