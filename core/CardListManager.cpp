#include "core/CardListManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DragableObject.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/WallManager.h"
#include "engine/core/Log.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "foundation/GPoolManager.h"
#include "ui/AudioSystem.h"

using engine::DOTween;
using engine::Ease;
using engine::Vec3;

namespace {

Vec3 Card(float x, float y, float z) {
  return Vec3{x, y, z} * CardListManager::CARD_SCALE_UNIT;
}

void Shadows(DragableObject* obj, bool on) {
  if (engine::MeshRenderer* r = obj->MeshRenderer()) r->castShadows = on;
}

// A short bounce of the scale there and back.
void Pulse(engine::Transform& t, Vec3 to) { engine::DOScale(t, to, 0.07f).SetLoops(2, engine::LoopType::Yoyo); }

}  // namespace

CardListManager::CardListManager() {
  if (engine::Scene* s = engine::Scene::Current()) {
    const auto& d = s->display();
    ratioScale = (static_cast<float>(d.width()) / static_cast<float>(std::max(d.height(), 1))) / 0.5625f;
  }
}

void CardListManager::UpdateOriginPoint() {
  _transform = &transform();
  _dragableObjects.clear();
  originalPosition.x = ratioScale * 2.8f;
  ratioScale = std::min(ratioScale, 1.0f);
  float d = 0.2f;
  const auto& display = scene().display();
  bool notch = static_cast<int>(display.safeArea().height + 0.5f) != display.height();
  GameManager* gm = GameManager::I();
  if (notch && gm && gm->RatioScale() < 1) d = -0.2f;
  WallManager* walls = WallManager::I();
  if (walls && !walls->measured()) walls->Measure();
  if (walls) originalPosition.z = walls->ScreenBounds().z * 0.5f + d;
}

Vec3 CardListManager::SlotPosition(int c, int pairCount) const {
  const Vec3& o = originalPosition;
  const float r = ratioScale;
  const float n = static_cast<float>(c);
  if (shiftBlock) {
    float k = static_cast<float>(std::min(c, 5));
    float p = static_cast<float>(std::max(pairCount, 1));
    return {o.x + (30 / p) * distanceBetweenCard * k, o.y + k * 0.035f, o.z - n * 0.01f};
  }
  float p = static_cast<float>(std::max(pairCount, 20));
  return {o.x - (30 / p) * distanceBetweenCard * n * r, o.y + n * 0.001f, o.z - r * n * 0.0006f};
}

void CardListManager::Add(DragableObject* obj) {
  if (!obj) return;
  GameManager* gm = GameManager::I();
  const int c = static_cast<int>(_dragableObjects.size());
  const int pairs = gm ? gm->ObjectCount() : 0;
  engine::Log::Info(std::to_string(c));
  if (shiftBlock && c >= 5) {
    float p = static_cast<float>(std::max(pairs, 1));
    for (DragableObject* d : _dragableObjects)
      engine::DOMove(d->transform(), d->transform().position() + Vec3{-(30 / p) * 0.17f, -0.035f, 0}, 0.2f);
  }
  if (engine::Outline* o = obj->GetOutline(); o && o->enabled()) obj->DisableOutline();
  Shadows(obj, false);
  _dragableObjects.push_back(obj);
  inFlight_.push_back(obj);

  const Vec3 target = SlotPosition(c, pairs);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.10f", target.y);
  engine::Log::Info(buf);

  const Vec3& o = originalPosition;
  const float r = ratioScale;
  engine::Transform& t = obj->transform();
  engine::DOKill(t);
  engine::DOPath(t, {Vec3{r * 0.6f - o.x, o.y + 1.8f, o.z - 0.9f}}, duration, engine::PathType::CatmullRom,
                 engine::PathMode::Full3D, 10)
      .SetEase(Ease::OutQuad)
      .OnComplete([this, obj, c, target] { Land(obj, c, target); });
  engine::DOScale(t, Card(0.8f, 0.352f, 0.8f), duration * r).SetEase(Ease::OutQuad);
}

void CardListManager::Land(DragableObject* obj, int c, Vec3 target) {
  engine::Transform& t = obj->transform();
  const float a = SlotScale(c);
  Pulse(t, Card(a * 1.2f * 0.9f, a * 0.44f * 0.9f, a * 1.1f * 0.9f));
  engine::DOMove(t, target, duration2).SetDelay(delayTime).SetEase(Ease::OutQuad);
  engine::DORotate(t, cardRotation, duration2).SetDelay(delayTime);
  engine::DOScale(t, Card(a, 0.44f * a, a), duration2).SetDelay(delayTime).OnComplete([this, obj, a] {
    EndFlight(obj);
    Pulse(obj->transform(), Card(a * 1.2f, a * 0.44f, a * 1.1f));
  });
}

void CardListManager::EndFlight(DragableObject* obj) {
  auto it = std::find(inFlight_.begin(), inFlight_.end(), obj);
  if (it == inFlight_.end()) return;
  inFlight_.erase(it);
  if (GameManager* gm = GameManager::I()) --gm->numPlayingEffect;
}

void CardListManager::ResetCard(DragableObject* obj) {
  engine::Transform& t = obj->transform();
  t.SetEulerAngles({0, 0, 0});
  t.SetLocalScale(obj->OriginScale());
  Shadows(obj, true);
  GPoolManager::I()->Despawn(&obj->gameObject());
}

void CardListManager::ClearList(bool fast) {
  if (!fast && !_dragableObjects.empty()) AudioSystem::playEffectWithPitch("Short_Whoosh_9", 0.5f, 0, 0.7f);
  for (size_t k = 0; k < _dragableObjects.size(); ++k) {
    DragableObject* obj = _dragableObjects[k];
    engine::Transform& t = obj->transform();
    engine::DOKill(t);
    // A flight cut short never lands: it stops counting now, or the next clear would wait.
    EndFlight(obj);
    if (fast) {
      ResetCard(obj);
      continue;
    }
    engine::DOMoveX(t, t.position().x + 4, 0.2f)
        .SetDelay(static_cast<float>(k) * 0.01f)
        .SetEase(Ease::InBack)
        .OnComplete([this, obj] { ResetCard(obj); });
  }
  _dragableObjects.clear();
}

DragableObject* CardListManager::AddRestored(engine::GameObject* templ, int g, int pairCount) {
  engine::GameObject* go = templ ? GPoolManager::I()->Spawn(templ) : nullptr;
  if (!go) return nullptr;
  auto* d = go->GetComponent<DragableObject>();
  if (!d) {
    d = go->AddComponent<DragableObject>();
    d->OnFirstSpawn();
  }
  const int c = static_cast<int>(_dragableObjects.size());
  engine::Transform& t = go->transform();
  t.SetPosition(SlotPosition(c, pairCount));
  t.SetEulerAngles(cardRotation);
  Shadows(d, false);
  d->InitStep1(g);
  go->SetActive(true);
  d->DisableRig();
  // Out of the pick, as a collected object that flew here is.
  go->SetLayer(GameLogicController::kMatchingLayer);
  d->BoxCollider()->SetEnabled(false);
  const float h = SlotScale(c);
  t.SetLocalScale(Card(h, 0.44f * h, h));
  _dragableObjects.push_back(d);
  return d;
}

Vec3 CardListManager::CalculateQuadraticBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}
