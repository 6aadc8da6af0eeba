/*
 * Shows the newest pack's models turning on 3D stands that sit over 2D stand pictures. OnEnter
 * loads the templates, hangs a display copy under each stand and records the largest footprint in
 * modelRadius_. PlaceStands sizes the stands from that radius, so it must run after the copies are
 * made; LateUpdate repeats it while the canvas is enabled, which keeps the stands on their
 * pictures. ShowingObjects lists the live copies, and RemoveModels empties it on entry as well as
 * on exit.
 */
#include "screens/StateNewPack.h"

#include "core/Constant.h"
#include "data/NewPackController.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/templates/ModelTemplates.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "screens/StateManager.h"
#include "ui/AudioSystem.h"

#include <algorithm>
#include <cmath>

void StateNewPack::Start() {
  ShowingObjects.clear();
  if (CameraPreview) CameraPreview->SetActive(false);
}

// Returns null when the template has no mesh, before anything is created, so the caller can simply
// skip it. The template is only read; the tweens and the preview settings touch the copy alone.
engine::GameObject* StateNewPack::MakeDisplayCopy(engine::GameObject* model, engine::GameObject* stand) {
  auto* filter = model->GetComponent<engine::MeshFilter>();
  if (!filter || !filter->mesh) return nullptr;
  engine::GameObject* copy = scene().CreateGameObject(model->name(), &stand->transform());
  copy->SetLayer(PREVIEW_LAYER);
  copy->AddComponent<engine::MeshFilter>(filter->mesh);
  auto* renderer = copy->AddComponent<engine::MeshRenderer>();
  if (auto* original = model->GetComponent<engine::MeshRenderer>()) renderer->tint = original->tint;
  renderer->castShadows = false;
  renderer->receiveShadows = false;
  engine::Transform& t = copy->transform();
  t.SetLocalPosition({0, 0, 0});
  t.SetLocalEulerAngles({90, 180, 0});
  t.SetLocalScale(Constant::OBJECT_SCALE);
  // Turns one way, then swings back and forth for as long as it is shown.
  engine::Ref<engine::GameObject> ref(copy);
  // The first turn goes from 0 to 20 degrees in 1 s, then the endless yoyo swings between 20 and
  // -40, taking 2 s each way. The callback holds a Ref because the copy may be destroyed before
  // the first turn ends.
  engine::DOLocalRotate(t, {90, 180, 20}, 1, engine::RotateMode::FastBeyond360).OnComplete([ref] {
    if (!ref) return;
    engine::DOLocalRotate(ref->transform(), {90, 180, -40}, 2, engine::RotateMode::FastBeyond360)
        .SetLoops(-1, engine::LoopType::Yoyo);
  });
  return copy;
}

void StateNewPack::OnEnter(bool isAnim) {
  chosen_ = false;
  if (_canvasGroup) _canvasGroup->alpha = 1;
  if (CameraPreview) CameraPreview->SetActive(true);
  RemoveModels();
  PreviewObjects.clear();
  std::string pack = NewPackController::NewestPackName();
  if (!pack.empty()) PreviewObjects = engine::ModelTemplates::Load(scene(), "Packs/" + pack);
  for (auto& stand : NewObjectsParent)
    if (stand) stand->transform().SetLocalScale({1, 1, 1});
  // The first eight models of the pack (a pack with fewer fills as many stands).
  modelRadius_ = 0.01f;
  size_t count = std::min(PreviewObjects.size(), NewObjectsParent.size());
  const engine::Vec3 scale = Constant::OBJECT_SCALE;
  for (size_t i = 0; i < count; ++i) {
    engine::GameObject* stand = NewObjectsParent[i].get();
    // A missing stand or a model without a mesh is skipped; later models still go to the stand of
    // their own index.
    if (!stand) continue;
    engine::GameObject* copy = MakeDisplayCopy(PreviewObjects[i], stand);
    if (!copy) continue;
    const engine::Mesh& mesh = *copy->GetComponent<engine::MeshFilter>()->mesh;
    // Seen from above like on the play field: its footprint on x and z counts.
    engine::Vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    // Measured from the pivot, so an off-centre mesh counts its far side: x from -1 to 3 gives a
    // radius of 3, not 2.
    float footprint = std::max({std::fabs(lo.x), std::fabs(hi.x), std::fabs(lo.z), std::fabs(hi.z)});
    modelRadius_ = std::max(modelRadius_, footprint * std::max(scale.x, scale.z));
    ShowingObjects.emplace_back(copy);
  }
  if (count < NewObjectsParent.size() || PreviewObjects.size() != NewObjectsParent.size())
    engine::Log::Warning("Packs/" + pack + " holds " + std::to_string(PreviewObjects.size()) +
                         " models; the stands show the first " + std::to_string(count));
  PlaceStands();
  AudioSystem::playEffect("Achievement 2", 1);
  SimplePopup::OnEnter(isAnim);
}

void StateNewPack::LateUpdate() {
  if (Canvas() && Canvas()->enabled()) PlaceStands();
}

void StateNewPack::PlaceStands() {
  engine::Camera* camera = CameraPreview ? CameraPreview->GetComponent<engine::Camera>() : nullptr;
  if (!camera) return;
  float width = camera->pixelWidth(), height = camera->pixelHeight();
  // The viewport is a fraction of the camera's pixel size: an area starting at x 100 on a width of
  // 1000 gives 0.1. It is set before pixelRect is read, because the scale below depends on the
  // viewport's height.
  if (PreviewArea && width > 0 && height > 0) {
    engine::Rect area = PreviewArea->worldRect();
    camera->rect = {area.x / width, area.y / height, area.width / width, area.height / height};
  }
  engine::Rect viewport = camera->pixelRect();
  float tanHalf = std::tan(camera->fieldOfView * engine::DEG2RAD * 0.5f);
  // Screen pixels covered by one world unit at the stands' depth. With a 60 degree field of view
  // the visible height there is about 23.1 units, so a viewport 1155 pixels high gives about 50
  // pixels per unit.
  float pixelsPerUnit = viewport.height / (2 * PREVIEW_DEPTH * tanHalf);
  for (size_t i = 0; i < NewObjectsParent.size() && i < StandPictures.size(); ++i) {
    engine::GameObject* stand = NewObjectsParent[i].get();
    engine::RectTransform* picture = StandPictures[i].get();
    if (!stand || !picture) continue;
    engine::Rect r = picture->worldRect();
    // The model stands over the top of its stand picture.
    engine::Vec3 at = camera->ScreenToWorldPoint({r.center().x, r.y + r.height * STAND_TOP, PREVIEW_DEPTH});
    engine::Transform& t = stand->transform();
    t.SetPosition(at);
    // Facing the stands like the camera makes the copies' local angles relative to the view.
    t.SetRotation(camera->transform().rotation());
    // At scale 1 the largest model is as wide as the stand.
    float fit = pixelsPerUnit > 0 ? r.width / (pixelsPerUnit * 2 * modelRadius_) : 1;
    float s = fit * (ShowingObjects.empty() ? 1 : STAND_SCALE);
    t.SetLocalScale({s, s, s});
  }
}

void StateNewPack::RemoveModels() {
  for (auto& model : ShowingObjects) {
    if (!model) continue;
    // The swing loops without end, so its tween is stopped before its target is destroyed.
    engine::DOKill(model->transform());
    scene().Destroy(model.get());
  }
  ShowingObjects.clear();
}

void StateNewPack::OnExit(bool isAnim) {
  SimplePopup::OnExit(isAnim);
  if (CameraPreview) CameraPreview->SetActive(false);
  for (auto& stand : NewObjectsParent)
    if (stand) stand->transform().SetLocalScale({1, 1, 1});
  RemoveModels();
}

void StateNewPack::OnOKClicked() {
  // chosen_ stays set until the next OnEnter, so a second tap cannot open the clear popup twice.
  if (chosen_ || IsClosing()) return;
  chosen_ = true;
  StateManager* states = StateManager::I();
  states->ExitPopUp();
  states->LoadPopup("Clear");
}
