#pragma once

#include "engine/platform/Display.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/HeadlessWorld.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ui_test {

// The game's art and sounds come from the source tree's assets folder. (Found by name the
// search could stop at a build folder called "assets" beside the test programs.)
inline const bool kAssetsFromSourceTree = [] {
  setenv("TWINFALL_ASSETS", TWINFALL_SOURCE_DIR "/assets", 0);
  return true;
}();

// Builds small UI trees in a fresh headless world.
class UiWorld {
 public:
  testing_support::HeadlessWorld world;
  engine::Scene& scene = world.scene();

  engine::UiSystem& ui() { return engine::UiSystem::Of(scene); }

  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* go = scene.CreateGameObject(name);
    auto* c = go->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
  }

  // An element hanging from `parent` with the given anchors, pivot, position and size.
  engine::RectTransform* MakeRect(const std::string& name, engine::GameObject* parent,
                                  engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                                  engine::Vec2 pivot, engine::Vec2 position, engine::Vec2 size) {
    engine::GameObject* go = scene.CreateGameObject(name, parent ? &parent->transform() : nullptr);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  // A centred image of `size` at `position`, touchable.
  engine::Image* MakeImage(const std::string& name, engine::GameObject* parent,
                           engine::Vec2 position, engine::Vec2 size,
                           engine::Color color = engine::Color::White()) {
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto* img = rt->gameObject().AddComponent<engine::Image>();
    img->color = color;
    return img;
  }

  void UseDevice(const std::string& profile) {
    scene.display().Apply(*engine::Display::FindProfile(profile));
    ui().EnsureLayout();
  }
  void UseScreen(int width, int height) {
    engine::DeviceProfile p{"custom",
                            width,
                            height,
                            420,
                            {0, 0, static_cast<float>(width), static_cast<float>(height)}};
    scene.display().Apply(p);
    ui().EnsureLayout();
  }
};

// Writes down every pointer event its object gets, as "<object>:<event>".
class EventRecorder : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler,
                      public engine::IPointerEnterHandler,
                      public engine::IPointerExitHandler {
 public:
  explicit EventRecorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(engine::PointerEventData&) override { Add("down"); }
  void OnPointerUp(engine::PointerEventData&) override { Add("up"); }
  void OnPointerClick(engine::PointerEventData&) override { Add("click"); }
  void OnPointerEnter(engine::PointerEventData&) override { Add("enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Add("exit"); }

 private:
  void Add(const std::string& what) { log_->push_back(name() + ":" + what); }
  std::vector<std::string>* log_;
};

}  // namespace ui_test
