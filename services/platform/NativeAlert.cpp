/*
 * Builds a dialog once and then shows it by enabling its canvas and hides it by disabling that
 * canvas. Show finds the alert or creates it in the current scene, and Open fills in the texts and
 * may start a timer. Both the button and the timer end in Dismiss. Awake has to build the parts
 * before Open can fill them, and a generation counter ties each timer to the alert that started
 * it.
 */
#include "services/platform/NativeAlert.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

using engine::Color;
using engine::UiFactory;

namespace {
constexpr Color kDim = Color::Hex(0x000000, 0.55f);
constexpr Color kCard = Color::Hex(0xfffaf2);
constexpr Color kInk = Color::Hex(0x3b2a4a);
}  // namespace

void NativeAlert::Awake() {
  engine::Canvas* canvas = UiFactory::CreateCanvas(scene(), "NativeAlertCanvas", SORTING_ORDER);
  canvas->transform().SetParent(&transform());
  // Built hidden; Open is what enables the canvas.
  canvas->SetEnabled(false);
  canvas_ = canvas;
  engine::GameObject* root = &canvas->gameObject();
  engine::RectTransform* dim = UiFactory::CreateStretched(root, "Dim");
  dim->gameObject().AddComponent<engine::Image>()->color = kDim;
  engine::Image* card = UiFactory::CreateImage(root, "Card", "", {0, 0}, {820, 560});
  card->color = kCard;
  card->cornerRadius = 36;
  engine::GameObject* c = &card->gameObject();
  titleText_ =
      UiFactory::CreateText(c, "Title", "", 64, {0, 180}, {740, 100}, engine::TextAnchor::MiddleCenter, kInk);
  messageText_ = UiFactory::CreateText(c, "Message", "", 44, {0, 30}, {740, 200},
                                       engine::TextAnchor::MiddleCenter, kInk);
  engine::Image* button =
      UiFactory::CreateImage(c, "Button", "button_blue", {0, -180}, {360, 130}, engine::ImageType::Sliced);
  auto* b = button->gameObject().AddComponent<engine::Button>();
  b->targetGraphic = button;
  b->onClick.AddListener([this] { Dismiss(); });
  button_ = &button->gameObject();
  buttonText_ = UiFactory::CreateText(&button->gameObject(), "Label", "", 50, {0, 0}, {340, 110},
                                      engine::TextAnchor::MiddleCenter, Color::White());
}

void NativeAlert::Show(const std::string& title, const std::string& message, const std::string& button,
                       bool autoDismiss) {
  engine::Scene* scene = engine::Scene::Current();
  // Without a current scene there is nowhere to put the alert, so the call does nothing.
  if (!scene) return;
  NativeAlert* alert = I();
  // A later Show reuses the same component, so a new alert replaces the text of one still open
  // instead of queueing behind it.
  if (!alert) alert = scene->CreateGameObject("NativeAlert")->AddComponent<NativeAlert>();
  alert->Open(title, message, button, autoDismiss);
}

void NativeAlert::Open(const std::string& title, const std::string& message, const std::string& button,
                       bool autoDismiss) {
  title_ = title;
  message_ = message;
  if (auto* t = titleText_.get()) t->text = title;
  if (auto* t = messageText_.get()) t->text = message;
  if (auto* t = buttonText_.get()) t->text = button;
  if (auto* canvas = canvas_.get()) canvas->SetEnabled(true);
  ++shown_;
  // Keeps an old timer from closing a newer alert. If alert 1 starts its 1.5 s timer and alert 2
  // opens after 1 s, the timer fires with generation 1, finds 2 and leaves alert 2 open.
  int generation = ++generation_;
  if (autoDismiss)
    scene().routines().DelayCall(this, AUTO_DISMISS_SECONDS, [this, generation] {
      if (generation == generation_) Dismiss();
    });
}

bool NativeAlert::IsShowing() const {
  engine::Canvas* canvas = canvas_.get();
  return canvas && canvas->enabled();
}

// Leaves the generation alone: a timer that fires after the button was pressed just disables an
// already disabled canvas.
void NativeAlert::Dismiss() {
  if (auto* canvas = canvas_.get()) canvas->SetEnabled(false);
}

// Gives an empty rectangle when the button is not there. The rectangle does not tell whether the
// alert is showing.
engine::Rect NativeAlert::ButtonScreenRect() const {
  engine::GameObject* b = button_.get();
  auto* rect = b ? b->GetComponent<engine::RectTransform>() : nullptr;
  return rect ? rect->worldRect() : engine::Rect{};
}
