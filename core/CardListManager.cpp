/*
 * Turns matched objects into a row of pooled copies. Add swaps the object for a copy and starts a
 * chain of tweens: the path up, Land's pulse and slide, then EndFlight, which lowers
 * numPlayingEffect. Nothing here raises that count, so the caller must have counted the flight
 * before Add. ClearList can cut the chain short and settles the count itself. UpdateOriginPoint
 * has to run first, since the places derive from originalPosition and ratioScale.
 */
#include "core/CardListManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/DragableObject.h"
#include "core/GameManager.h"
#include "core/WallManager.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "foundation/GPoolManager.h"
#include "ui/AudioSystem.h"

using engine::Ease;
using engine::GameObject;
using engine::Vec3;

namespace {

Vec3 CardScale(float x, float y, float z) { return Vec3{x, y, z} * CardListManager::CARD_SCALE_UNIT; }

// A short bounce of the scale there and back.
void Pulse(engine::Transform& t, Vec3 to) { engine::DOScale(t, to, 0.07f).SetLoops(2, engine::LoopType::Yoyo); }

}  // namespace

CardListManager::CardListManager() {
  if (engine::Scene* s = engine::Scene::Current()) {
    const auto& d = s->display();
    // The screen's shape relative to 9:16: 720 x 1280 gives 1, 1080 x 2400 gives 0.8.
    ratioScale = (static_cast<float>(d.width()) / static_cast<float>(std::max(d.height(), 1))) / 0.5625f;
  }
}

void CardListManager::UpdateOriginPoint() {
  _transform = &transform();
  _cards.clear();
  // Taken before the clamp: a 3:4 screen has ratio 1.33 and gets x = 3.73, while its spacing stays
  // that of ratio 1.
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
    // From the sixth object on, x and y stay at place 5; Add moves the earlier copies back a step
    // instead.
    float k = static_cast<float>(std::min(c, 5));
    float p = static_cast<float>(std::max(pairCount, 1));
    return {o.x + (30 / p) * distanceBetweenCard * k, o.y + k * 0.035f, o.z - n * 0.01f};
  }
  // With the default spacing the step is at most 30 / 20 * 0.17 = 0.255 at ratio 1; 40 pairs halve
  // it to 0.1275, so a longer level packs its row tighter instead of making it longer.
  float p = static_cast<float>(std::max(pairCount, 20));
  return {o.x - (30 / p) * distanceBetweenCard * n * r, o.y + n * 0.001f, o.z - r * n * 0.0006f};
}

GameObject* CardListManager::CopyOf(const std::shared_ptr<const engine::Mesh>& mesh) {
  if (!mesh) return nullptr;
  GameObject* picture = nullptr;
  // With no break the last entry for a mesh wins, so a picture made to replace a lost one takes
  // over from the null entry before it.
  for (auto& [m, p] : pictures_)
    if (m == mesh.get()) picture = p.get();
  if (!picture) {
    picture = scene().CreateGameObject("Card", &transform());
    picture->AddComponent<engine::MeshFilter>(mesh);
    picture->AddComponent<engine::MeshRenderer>()->castShadows = false;
    picture->SetActive(false);
    pictures_.emplace_back(mesh.get(), picture);
  }
  return GPoolManager::I()->Spawn(picture);
}

void CardListManager::Add(DragableObject* obj) {
  if (!obj) return;
  GameManager* gm = GameManager::I();
  const int c = static_cast<int>(_cards.size());
  const int pairs = gm ? gm->ObjectCount() : 0;
  engine::Log::Info(std::to_string(c));
  if (shiftBlock && c >= 5) {
    float p = static_cast<float>(std::max(pairs, 1));
    for (const Card& card : _cards)
      if (GameObject* go = card.object.get())
        engine::DOMove(go->transform(), go->transform().position() + Vec3{-(30 / p) * 0.17f, -0.035f, 0}, 0.2f);
  }
  // The copy takes the object's place (no outline, no shadow); the object itself goes back
  // to the pool as any matched object does.
  auto* filter = obj->gameObject().GetComponent<engine::MeshFilter>();
  GameObject* card = CopyOf(filter ? filter->mesh : nullptr);
  engine::Transform& from = obj->transform();
  // The pose is read before Despawn, after which the object belongs to the pool again.
  Vec3 at = from.position();
  engine::Quat turn = from.rotation();
  Vec3 size = from.localScale();
  obj->DisableOutline();
  obj->DisableRig();
  GPoolManager::I()->Despawn(&obj->gameObject());
  if (!card) {
    if (gm) --gm->numPlayingEffect;  // nothing to show: the flight is over at once
    return;
  }
  engine::Transform& t = card->transform();
  t.SetPosition(at);
  t.SetRotation(turn);
  t.SetLocalScale(size);
  _cards.push_back({card, obj->Index()});
  inFlight_.push_back(card);

  const Vec3 target = SlotPosition(c, pairs);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.10f", target.y);
  engine::Log::Info(buf);

  const Vec3& o = originalPosition;
  const float r = ratioScale;
  engine::DOPath(t, {Vec3{r * 0.6f - o.x, o.y + 1.8f, o.z - 0.9f}}, duration, engine::PathType::CatmullRom,
                 engine::PathMode::Full3D, 10)
      .SetEase(Ease::OutQuad)
      .OnComplete([this, card, c, target] { Land(card, c, target); });
  // At ratio 1 or less this ends no later than the path, so it does not fight Land's pulse over
  // the scale.
  engine::DOScale(t, CardScale(0.8f, 0.352f, 0.8f), duration * r).SetEase(Ease::OutQuad);
}

void CardListManager::Land(GameObject* card, int c, Vec3 target) {
  engine::Transform& t = card->transform();
  const float a = SlotScale(c);
  // The pulse takes 2 * 0.07 = 0.14 s, so it is over before the 0.35 s delay lets the final scale
  // start.
  Pulse(t, CardScale(a * 1.2f * 0.9f, a * 0.44f * 0.9f, a * 1.1f * 0.9f));
  engine::DOMove(t, target, duration2).SetDelay(delayTime).SetEase(Ease::OutQuad);
  engine::DORotate(t, cardRotation, duration2).SetDelay(delayTime);
  // The flight ends with this tween, 0.15 + 0.35 + 0.15 = 0.65 s after Add; the last pulse is not
  // waited for.
  engine::DOScale(t, CardScale(a, 0.44f * a, a), duration2).SetDelay(delayTime).OnComplete([this, card, a] {
    EndFlight(card);
    Pulse(card->transform(), CardScale(a * 1.2f, a * 0.44f, a * 1.1f));
  });
}

// A card not in flight is ignored, so ClearList can call this for every copy and each flight
// lowers the count once.
void CardListManager::EndFlight(GameObject* card) {
  auto it = std::find(inFlight_.begin(), inFlight_.end(), card);
  if (it == inFlight_.end()) return;
  inFlight_.erase(it);
  if (GameManager* gm = GameManager::I()) --gm->numPlayingEffect;
}

void CardListManager::ClearList(bool fast) {
  if (!fast && !_cards.empty()) AudioSystem::playEffectWithPitch("Short_Whoosh_9", 0.5f, 0, 0.7f);
  for (size_t k = 0; k < _cards.size(); ++k) {
    GameObject* card = _cards[k].object.get();
    if (!card) continue;
    engine::Transform& t = card->transform();
    // Killed first, so no landing callback runs later on a copy that is back in the pool.
    engine::DOKill(t);
    // A flight cut short never lands: it stops counting now, or the next clear would wait.
    EndFlight(card);
    if (fast) {
      GPoolManager::I()->Despawn(card);
      continue;
    }
    // The slide outlives the _cards entry, cleared below, so the callback holds a Ref and checks
    // that the copy still exists.
    engine::Ref<GameObject> ref(card);
    engine::DOMoveX(t, t.position().x + 4, 0.2f)
        .SetDelay(static_cast<float>(k) * 0.01f)
        .SetEase(Ease::InBack)
        .OnComplete([ref] {
          if (ref) GPoolManager::I()->Despawn(ref.get());
        });
  }
  _cards.clear();
}

GameObject* CardListManager::AddRestored(GameObject* templ, int g, int pairCount) {
  auto* filter = templ ? templ->GetComponent<engine::MeshFilter>() : nullptr;
  GameObject* card = CopyOf(filter ? filter->mesh : nullptr);
  if (!card) return nullptr;
  // The place is the row's current size, so entries must be restored in row order; one without a
  // mesh takes no place.
  const int c = static_cast<int>(_cards.size());
  engine::Transform& t = card->transform();
  t.SetPosition(SlotPosition(c, pairCount));
  t.SetEulerAngles(cardRotation);
  // The size it would have landed with in this place.
  const float h = SlotScale(c);
  t.SetLocalScale(CardScale(h, 0.44f * h, h));
  _cards.push_back({card, g});
  return card;
}

Vec3 CardListManager::CalculateQuadraticBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2) {
  // t = 0 gives p0 and t = 1 gives p2; at 0.5 the weights are 0.25, 0.5 and 0.25.
  float u = 1 - t;
  return p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t);
}
