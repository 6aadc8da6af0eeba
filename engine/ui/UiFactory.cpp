/*
 * Builds UI objects in one call each. CreateElement makes the object and its RectTransform, and
 * the helpers for stretched elements, images, texts and shields go through it before adding their
 * own component. The returned pointer lets the caller adjust whatever the arguments don't cover.
 */
#include "engine/ui/UiFactory.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputShield.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace engine {

Canvas* UiFactory::CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
  auto* canvas = scene.CreateGameObject(std::move(name))->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  return canvas;
}

RectTransform* UiFactory::CreateElement(GameObject* parent, std::string name, Vec2 anchorMin,
                                        Vec2 anchorMax, Vec2 position, Vec2 size, Vec2 pivot) {
  // Without a parent the object goes to the root of the current scene, so there must be one.
  Scene& scene = parent ? parent->scene() : *Scene::Current();
  GameObject* go = scene.CreateGameObject(std::move(name), parent ? &parent->transform() : nullptr);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchorMin, anchorMax);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(position);
  return rt;
}

RectTransform* UiFactory::CreateStretched(GameObject* parent, std::string name) {
  RectTransform* rt = CreateElement(parent, std::move(name));
  rt->FillParent();
  return rt;
}

Image* UiFactory::CreateImage(GameObject* parent, std::string name, std::string_view sprite,
                              Vec2 position, Vec2 size, ImageType type) {
  // Both anchors sit at the parent's centre, so the anchored span is zero and `size` is the
  // element's whole size.
  RectTransform* rt =
      CreateElement(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* img = rt->gameObject().AddComponent<Image>();
  // With an empty name the library isn't asked, and `sprite` keeps its default.
  if (!sprite.empty()) img->sprite = SpriteLibrary::Default().Get(sprite);
  img->type = type;
  return img;
}

Text* UiFactory::CreateText(GameObject* parent, std::string name, std::string text, float fontSize,
                            Vec2 position, Vec2 size, TextAnchor alignment, Color color) {
  RectTransform* rt =
      CreateElement(parent, std::move(name), {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
  auto* t = rt->gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = fontSize;
  t->alignment = alignment;
  t->color = color;
  return t;
}

InputShield* UiFactory::CreateShield(GameObject* parent, std::string name) {
  // The shield covers its parent, so it spans the screen only under a parent that does.
  RectTransform* rt = CreateStretched(parent, std::move(name));
  return rt->gameObject().AddComponent<InputShield>();
}

}  // namespace engine
