/*
 * Builds a dimmed canvas with a ring of dots and a text once, in Awake, and afterwards only
 * switches that canvas on and off. Show and HideImmediately keep the canvas and the started flag
 * in step, and Update turns the ring only while the flag is set.
 */
#include "services/ads/AdsLoadingOverlay.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/ads/AdsOverlay.h"

#include <cmath>

namespace Pelorin::Ads {

using engine::Color;

namespace {
constexpr Color kDim = Color::Hex(0x1c1030, 0.72f);
constexpr int kDots = 8;
constexpr float kRingRadius = 70;
}  // namespace

void AdsLoadingOverlay::Awake() {
  engine::Canvas* canvas =
      AdsOverlay::CreateCanvas(*this, "AdsLoadingCanvas", AdsOverlay::LOADING_SORTING_ORDER);
  canvas_ = canvas;
  AdsOverlay::CreateBackdrop(canvas->rectTransform(), kDim);
  engine::GameObject* root = &canvas->gameObject();
  engine::RectTransform* spinner =
      engine::UiFactory::CreateElement(root, "Spinner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {200, 200});
  spinner_ = spinner;
  // Places the dots evenly on a circle with rising opacity, which makes the turning visible: dot 0
  // is at (70, 0) with alpha 0.25, dot 2 at (0, 70) with about 0.44, dot 7 has about 0.91.
  for (int i = 0; i < kDots; ++i) {
    float a = 2 * 3.14159265f * static_cast<float>(i) / kDots;
    engine::Image* dot = engine::UiFactory::CreateImage(
        &spinner->gameObject(), "Dot", "", {kRingRadius * std::cos(a), kRingRadius * std::sin(a)}, {34, 34});
    // Half of the dot's size of 34, which makes the square a circle.
    dot->cornerRadius = 17;
    dot->raycastTarget = false;
    dot->color = Color(1, 1, 1, 0.25f + 0.75f * static_cast<float>(i) / kDots);
  }
  text_ = engine::UiFactory::CreateText(root, "Text", "", 56, {0, -90}, {800, 100},
                                        engine::TextAnchor::MiddleCenter, Color::White());
}

void AdsLoadingOverlay::Show(const std::string& text) {
  if (auto* t = text_.get()) t->text = text;
  if (auto* canvas = canvas_.get()) canvas->SetEnabled(true);
  started_ = true;
}

void AdsLoadingOverlay::HideImmediately() {
  if (auto* canvas = canvas_.get()) canvas->SetEnabled(false);
  started_ = false;
}

std::string AdsLoadingOverlay::text() const {
  engine::Text* t = text_.get();
  return t ? t->text : std::string();
}

void AdsLoadingOverlay::Update() {
  if (!started_) return;
  engine::RectTransform* spinner = spinner_.get();
  if (!spinner) return;
  // Unscaled time keeps the ring turning while game time is stopped. The remainder keeps the angle
  // within one turn, so it does not grow and lose float precision.
  angle_ = std::fmod(angle_ - SPIN_DEGREES_PER_SECOND * scene().time().unscaledDeltaTime, 360.0f);
  spinner->transform().SetLocalEulerAngles({0, 0, angle_});
}

}  // namespace Pelorin::Ads
