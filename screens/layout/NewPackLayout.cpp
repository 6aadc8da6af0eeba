/*
 * Builds the new-pack popup from two halves that must line up: UI stands inside the window, and
 * scene objects that serve as parents for the previewed items. A separate camera draws the preview
 * layer over the UI, while the play field's camera stops drawing it. StandPictures and
 * NewObjectsParent are filled in one loop, so the same index refers to the same stand in both.
 */
#include "screens/StateNewPack.h"

#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "screens/StateManager.h"
#include "screens/layout/LayoutKit.h"
#include "ui/LocalizedText.h"

using namespace engine;
using namespace layout;

StateNewPack* StateNewPack::BuildLayout(Scene& scene, StateManager& states) {
  ScreenParts parts;
  auto* popup = MakeScreen<StateNewPack>(scene, nullptr, "NewPack", true, parts);
  Ref<StateNewPack> ref(popup);
  // No close callback is passed here, so ButtonOK is the exit wired by this layout.
  GameObject* w = Window(parts.frame, "new_pack.title", {900, 1020});
  Localize(Label(w, "Caption", "", 46, {0, 370}, {800, 70}, kInk), "new_pack.caption");

  // Two rows of four stands; the preview draws inside this area.
  RectTransform* area = Element(w, "PreviewArea", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 35}, {840, 600});
  popup->PreviewArea = area;
  for (int i = 0; i < STAND_COUNT; ++i) {
    // Columns are 210 apart and the row changes at index 4: i = 5 gives column 1, so x = -315 +
    // 210 = -105 and y = -150.
    float x = -315 + 210.0f * static_cast<float>(i % 4), y = i < 4 ? 150 : -150;
    Image* stand = Picture(Go(area), "Stand" + std::to_string(i), "stand", {x, y}, {190, 220});
    popup->StandPictures.emplace_back(&stand->rectTransform());
    GameObject* anchor = scene.CreateGameObject("NewObjectsParent" + std::to_string(i));
    popup->NewObjectsParent.emplace_back(anchor);
  }

  // The preview camera stands far from the play field and sees only the preview layer.
  GameObject* cameraObject = scene.CreateGameObject("CameraPreview");
  cameraObject->transform().SetPosition({1000, 60, 0});
  cameraObject->transform().SetEulerAngles({90, 0, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = 30;
  camera->drawOverUi = true;
  camera->depth = 1;
  camera->cullingMask = 1u << PREVIEW_LAYER;
  popup->CameraPreview = cameraObject;
  // The play field's camera leaves the preview layer to it.
  if (Camera* main = Camera::main()) main->cullingMask &= ~(1u << PREVIEW_LAYER);

  popup->ButtonOK = FaceButton(w, "ButtonOK", "green", "new_pack.ok", "", {0, -380}, {440, 150}, [ref] {
    if (ref) ref->OnOKClicked();
  });
  RegisterPopup(states, popup);
  return popup;
}
