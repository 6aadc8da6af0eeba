/*
 * Assembles the game scene in code: camera, light, floor and walls first, then screens, effects
 * and helper objects, and finally the managers, which receive pointers to the objects they work
 * on. Those pointers are why the walls, piles and magnet must be created before the managers. A
 * separate function resets the values kept in statics, which outlive a scene; building a scene
 * does not call it.
 */
#include "app/GameScene.h"

#include "app/GameScreens.h"
#include "core/CardListManager.h"
#include "core/ClockController.h"
#include "core/ComboManager.h"
#include "core/GameEvents.h"
#include "core/GameLogicController.h"
#include "core/GameManager.h"
#include "core/MagnetManager.h"
#include "core/ObjectLoader.h"
#include "core/PlayAreaTouch.h"
#include "core/SaveLoadManager.h"
#include "core/TutorialManager.h"
#include "core/WallManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/ComboBar.h"
#ifdef TWINFALL_DEBUG_TOOLS
#include "screens/debug/CheatManager.h"
#include "screens/debug/DebugTools.h"
#endif
#include "screens/StateGame.h"
#include "screens/StateManager.h"
#include "services/ads/AdsLimiter.h"
#include "services/ads/AdsManager.h"
#include "services/ads/SessionFlag.h"
#include "services/analytics/TrackingManager.h"
#include "services/platform/FirebaseAuth.h"
#include "services/platform/GooglePlayerServiceMgr.h"
#include "services/platform/NoInternetController.h"
#include "ui/ParticleHighlight.h"
#include "ui/ParticleMatchManager.h"
#include "ui/SoundSpawnObjects.h"

using engine::GameObject;
using engine::Scene;
using engine::Vec3;

namespace {

// The floor's top face. Objects land at heights from 0 up, so the floor sits a
// little below and the drop settles them on it.
constexpr float kFloorTop = -0.6f;
// Walls are thick boxes centred on the field limits; their inner faces line the
// visible floor (the limits stand half a thickness outside it).
constexpr float kWallThickness = 4.3f;
constexpr float kWallHeight = 24;
// Far longer than the 24-unit tray, so neighbouring walls cross at the corners instead of leaving
// a gap.
constexpr float kWallLength = 80;
// The visible floor, a little larger than the widest screen sees.
constexpr float kTrayWidth = 24;
constexpr float kTrayDepth = 24;

// A wall has a collider but no mesh, so it blocks objects without being drawn. No position is set
// here; the transforms are handed to WallManager further down.
GameObject* Wall(Scene& scene, const char* name, Vec3 size) {
  GameObject* w = scene.CreateGameObject(name);
  w->SetTag("Wall");
  w->AddComponent<engine::BoxCollider>()->SetSize(size);
  return w;
}

}  // namespace

// Without this, a second session in the same process would begin with the counters, timers and
// flags of the one before.
void ResetSessionStatics() {
  GameLogicController::ObjectCountToSubtract = 0;
  // Negative infinity stands for no previous position, as no real spawn point can equal it.
  GameManager::lastRandomPos = Vec3::NegativeInfinity();
  // The two timers and the running flag are cleared together so that they agree.
  Pelorin::Ads::AdsLimiter::TimerForNextAdBreak = 0;
  Pelorin::Ads::AdsLimiter::TimerForNextInterTime = 0;
  Pelorin::Ads::AdsLimiter::IsAdBreakTimerRunning = false;
  Pelorin::Ads::SessionFlag::Enable = true;
  NoInternetController::IS_BANNER_LOADED = false;
}

// With options.screens off, the playfield, managers and services are still built; only the state
// manager, the game state, the combo bar and the game screens are left out.
void BuildGameScene(Scene& scene, const GameSceneOptions& options) {
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({0, options.cameraHeight, 0});
  // A quarter turn about x makes the camera look straight down from cameraHeight onto the origin.
  cam->transform().SetEulerAngles({90, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = options.fieldOfView;
  camera->backgroundColor = engine::Color::Hex(0x7f8fb8);

  // From the upper left, so shadows fall down and to the right of each toy.
  GameObject* light = scene.CreateGameObject("Directional Light");
  light->transform().SetEulerAngles({58, 152, 0});
  light->AddComponent<engine::Light>();

  // The floor: a soft lilac tray the objects rest on, and the body they rest on.
  GameObject* floor = scene.CreateGameObject("Floor");
  floor->transform().SetPosition({0, kFloorTop, 0});
  // The collider has no mesh and the tray below has no collider. Both use kFloorTop, so what is
  // seen and what objects rest on stay at one height.
  floor->AddComponent<engine::PlaneCollider>();
  GameObject* tray = scene.CreateGameObject("FloorSurface");
  tray->transform().SetPosition({0, kFloorTop, 0});
  tray->AddComponent<engine::MeshFilter>(engine::Mesh::Create(engine::Primitives::GradientPlane(
      kTrayWidth, kTrayDepth, 16, 28, engine::Color::Hex(0xf4ecff), engine::Color::Hex(0xb9b3e6))));
  // Nothing lies beneath the tray to receive a shadow, so casting one would be wasted work.
  tray->AddComponent<engine::MeshRenderer>()->castShadows = false;

  // The top and bottom walls run along x, the left and right ones along z, so length and thickness
  // swap places in the sizes.
  GameObject* top = Wall(scene, "TopBoundary", {kWallLength, kWallHeight, kWallThickness});
  GameObject* bot = Wall(scene, "BotBoundary", {kWallLength, kWallHeight, kWallThickness});
  GameObject* left = Wall(scene, "LeftBoundary", {kWallThickness, kWallHeight, kWallLength});
  GameObject* right = Wall(scene, "RightBoundary", {kWallThickness, kWallHeight, kWallLength});

  // Screens and widgets first, so the game controller finds them when it wakes.
  if (options.screens) {
    scene.CreateGameObject("StateManager")->AddComponent<StateManager>();
    scene.CreateGameObject("Game")->AddComponent<StateGame>();
    scene.CreateGameObject("ComboBar")->AddComponent<ComboBar>();
  }
  scene.CreateGameObject("AdsManager")->AddComponent<Pelorin::Ads::AdsManager>();
  // A full-screen ad holds the combo bar and, through the game controller, the level.
  Pelorin::Ads::AdsManager::EventPauseGameOnBackground = [] {
    if (GameEvents* events = GameEvents::I()) events->PauseComboBar();
  };
  Pelorin::Ads::AdsManager::EventResumeGame = [] {
    if (GameEvents* events = GameEvents::I()) events->ResumeComboBarWithDelay();
  };
  scene.CreateGameObject("NoInternetController")->AddComponent<NoInternetController>();
  scene.CreateGameObject("ParticleMatchManager")->AddComponent<ParticleMatchManager>();
  // This gives -0.6 + 0.05 = -0.55, just above the tray, so the highlight is not drawn in the same
  // plane as the floor.
  scene.CreateGameObject("ParticleHighlight")->AddComponent<ParticleHighlight>()->height = kFloorTop + 0.05f;
  scene.CreateGameObject("SoundSpawnObjects")->AddComponent<SoundSpawnObjects>();

  GameObject* pileParent = scene.CreateGameObject("PileParent");
  GameObject* pileHead = scene.CreateGameObject("PileHead", &pileParent->transform());
  // Twenty units from the centre is beyond half the tray's depth (24 / 2 = 12), so the pile starts
  // outside the visible floor. The first pile starts at the same point.
  pileHead->transform().SetPosition({0, 0, -20});
  GameObject* pile0 = scene.CreateGameObject("Pile", &pileParent->transform());
  pile0->transform().SetPosition({0, 0, -20});

  GameObject* magnet = scene.CreateGameObject("Magnet");
  magnet->transform().SetPosition({-6, GameLogicController::DRAGABLE_HEIGHT, 0});
  GameObject* leftArm = scene.CreateGameObject("LeftMagnet", &magnet->transform());
  // The arms are placed relative to the magnet: with the magnet at x = -6 they stand at -7 and -5,
  // and they move along with it.
  leftArm->transform().SetLocalPosition({-1, 0, 0});
  GameObject* rightArm = scene.CreateGameObject("RightMagnet", &magnet->transform());
  rightArm->transform().SetLocalPosition({1, 0, 0});
  // Switched off only after both arms are attached. MagnetManager is given the transforms directly
  // and does not have to search for an inactive object.
  magnet->SetActive(false);

  GameObject* managers = scene.CreateGameObject("GameManagers");
  auto* walls = managers->AddComponent<WallManager>();
  // The fields are filled after AddComponent returns, so nothing that runs inside that call can
  // rely on them. The same holds for the magnet, pile and camera pointers below.
  walls->TopBoundary = &top->transform();
  walls->BotBoundary = &bot->transform();
  walls->LeftBoundary = &left->transform();
  walls->RightBoundary = &right->transform();
  managers->AddComponent<TutorialManager>();
  managers->AddComponent<ComboManager>();
  managers->AddComponent<ClockController>();
  managers->AddComponent<SaveLoadManager>();
  managers->AddComponent<CardListManager>();
  managers->AddComponent<ObjectLoader>();
  auto* magnets = managers->AddComponent<MagnetManager>();
  magnets->Magnet = &magnet->transform();
  magnets->LeftMagnet = &leftArm->transform();
  magnets->RightMagnet = &rightArm->transform();
  auto* logic = managers->AddComponent<GameLogicController>();
  logic->PileHead = &pileHead->transform();
  // The list starts with a single pile, the one created above beside the pile head.
  logic->Piles.emplace_back(&pile0->transform());
  logic->PileParent = pileParent;
  auto* gm = managers->AddComponent<GameManager>();
  gm->CameraMain = camera;

  scene.CreateGameObject("PlayArea")->AddComponent<PlayAreaTouch>();
  // The second half of the screens option: the state objects were made before the managers, the
  // screens themselves come after them.
  if (options.screens) BuildGameScreens(scene);
  // The services that start on their own: analytics (with the IP lookup), the anonymous
  // sign-in and the games service.
  TrackingManager::I();
  scene.CreateGameObject("FirebaseAuth")->AddComponent<Pelorin::FirebaseService::FirebaseAuth>();
  // The result is dropped because the call is made for its effect: asking for the instance is what
  // brings the service up.
  GooglePlayerServiceMgr::I();
#ifdef TWINFALL_DEBUG_TOOLS
  // Exists only in builds that define TWINFALL_DEBUG_TOOLS. The includes at the top have the same
  // guard, so the two blocks must change together.
  GameObject* debug = scene.CreateGameObject("DebugTools");
  debug->AddComponent<CheatManager>();
  debug->AddComponent<DebugTools>();
#endif
}
