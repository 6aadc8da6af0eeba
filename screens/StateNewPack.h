#pragma once

#include "engine/scene/Object.h"
#include "screens/SimplePopup.h"

#include <vector>

namespace engine {
class Button;
class Camera;
class GameObject;
class RectTransform;
}  // namespace engine

// The popup "NewPack", after the pack progress popup has unlocked a pack: the new pack's
// first eight models turn slowly on display stands. The models are 3D: a preview camera
// (CameraPreview, drawn over the 2D layer in the window's rectangle, active only while the
// popup is shown) sees them on stands that follow the stand pictures of the layout. OK
// leads to the clear popup.
//
// The models on the stands are display copies (mesh and renderer only, on the preview
// layer, no shadows), made at entry and destroyed at exit; the pool's copies stay
// untouched for the play field.
class StateNewPack : public SimplePopup {
 public:
  // Builds the screen's layout (screens/layout/NewPackLayout.cpp) and hands it to the state machine.
  static StateNewPack* BuildLayout(engine::Scene& scene, StateManager& states);

  static constexpr int STAND_COUNT = 8;
  // The layer only the preview camera draws.
  static constexpr int PREVIEW_LAYER = 30;
  static constexpr float STAND_SCALE = 0.7f;
  // Where on its picture (0 bottom, 1 top) a model stands.
  static constexpr float STAND_TOP = 0.8f;
  // How far in front of the preview camera the stands stand.
  static constexpr float PREVIEW_DEPTH = 20;

  // ----- scene values
  // The stands the models sit on (world objects that follow StandPictures).
  std::vector<engine::Ref<engine::GameObject>> NewObjectsParent;
  // The stand pictures of the layout, one per stand.
  std::vector<engine::Ref<engine::RectTransform>> StandPictures;
  // The area the preview draws in.
  engine::Ref<engine::RectTransform> PreviewArea;
  engine::Ref<engine::GameObject> CameraPreview;
  engine::Ref<engine::Button> ButtonOK;
  // The newest pack's model templates, read at entry.
  std::vector<engine::GameObject*> PreviewObjects;
  // The models on the stands now.
  std::vector<engine::Ref<engine::GameObject>> ShowingObjects;

  void Start() override;
  void LateUpdate() override;
  void OnEnter(bool isAnim) override;
  void OnExit(bool isAnim) override;
  void OnKeyBack() override {}
  void OnOKClicked();

  // Puts the preview camera's viewport on the preview area and each stand under its
  // picture, sized so that the largest model fills it.
  void PlaceStands();

 private:
  engine::GameObject* MakeDisplayCopy(engine::GameObject* model, engine::GameObject* stand);
  void RemoveModels();

  float modelRadius_ = 1;  // the largest model's bounding radius at the object scale
  bool chosen_ = false;
};
