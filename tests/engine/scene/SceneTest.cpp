/*
 * Tests the scene graph and the component lifecycle in a headless world stepped frame by frame. A
 * probe component writes each callback it gets, prefixed with its label, to an event list that the
 * fixture owns and publishes through a global pointer; the tests compare that list with the
 * expected order. Around this they cover deferred destruction, lookup, templates, transforms,
 * reparenting, pause notices, teardown and work posted from another thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Scene.h"
#include "tests/support/HeadlessWorld.h"

using namespace engine;

namespace {

// Null outside a fixture's lifetime, in which case the probes record nothing.
std::vector<std::string>* g_events = nullptr;

// The label is copied along with a clone, which lets a test tell from the events which object a
// copy was made from.
class Probe : public Cloneable<Probe> {
 public:
  std::string label = "probe";
  int updates = 0;
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    ++updates;
    Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }

 private:
  void Note(const std::string& what) {
    if (g_events) g_events->push_back(label + ":" + what);
  }
};

class Other : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { g_events = &events; }
  // Runs before the members are destroyed. The event list goes before the world, being declared
  // after it, and the world's teardown still calls OnDestroy on live probes; with the pointer
  // cleared they don't write to a dead list.
  ~SceneTest() override { g_events = nullptr; }
  testing_support::HeadlessWorld world;
  std::vector<std::string> events;
  Scene& scene = world.scene();
};

TEST_F(SceneTest, LifecycleRunsInOrderAndStartPrecedesFirstUpdate) {
  GameObject* go = scene.CreateGameObject("a");
  auto* p = go->AddComponent<Probe>();
  // Awake and OnEnable run inside AddComponent, while Start waits for the first stepped frame.
  EXPECT_EQ(events, (std::vector<std::string>{"probe:Awake", "probe:OnEnable"}));
  world.StepFrames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start",
                                              "probe:Update", "probe:Update"}));
  events.clear();
  go->SetActive(false);
  world.StepFrames(1);
  go->SetActive(true);
  // Switching off and on again repeats only the enable pair, not Awake, and the frame stepped in
  // between adds no update.
  EXPECT_EQ(events, (std::vector<std::string>{"probe:OnDisable", "probe:OnEnable"}));
  EXPECT_EQ(p->updates, 2);
}

TEST_F(SceneTest, AwakeWaitsUntilTheObjectIsActive) {
  GameObject* go = scene.CreateGameObject("a");
  go->SetActive(false);
  // Adding to an inactive object runs no callback; Awake is made up for when the object is first
  // activated.
  go->AddComponent<Probe>();
  world.StepFrames(1);
  EXPECT_TRUE(events.empty());
  go->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"probe:Awake", "probe:OnEnable", "probe:Start", "probe:Update"}));
}

TEST_F(SceneTest, UpdatesRunInCreationOrder) {
  for (const char* name : {"first", "second", "third"}) {
    auto* p = scene.CreateGameObject(name)->AddComponent<Probe>();
    // Set after AddComponent, so the Awake and OnEnable entries still carry the default label. The
    // first frame adds the Start entries, and the clear below leaves updates alone.
    p->label = name;
  }
  world.StepFrames(1);
  events.clear();
  world.StepFrames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"first:Update", "second:Update", "third:Update"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  GameObject* parent = scene.CreateGameObject("parent");
  GameObject* child = scene.CreateGameObject("child", &parent->transform());
  auto* probe = child->AddComponent<Probe>();
  // These references turn false once their object is destroyed, so they can be tested afterwards,
  // unlike the raw pointers.
  Ref<GameObject> parentRef(parent);
  Ref<Probe> probeRef(probe);
  scene.Destroy(parent);
  EXPECT_TRUE(parentRef);  // still alive until the frame ends
  EXPECT_EQ(scene.Find("child"), child);
  world.StepFrames(1);
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(probeRef);
  EXPECT_EQ(scene.FindIncludingInactive("child"), nullptr);
  EXPECT_EQ(events.back(), "probe:OnDestroy");
}

TEST_F(SceneTest, AComponentMayDestroyItsOwnObjectInUpdate) {
  struct SelfDestruct : Component {
    // Destroying its own object from inside Update works because the object lives on until the
    // frame ends.
    void Update() override { scene().Destroy(&gameObject()); }
  };
  Ref<GameObject> go(scene.CreateGameObject("doomed"));
  go->AddComponent<SelfDestruct>();
  world.StepFrames(2);
  EXPECT_FALSE(go);
}

TEST_F(SceneTest, FindSeesActiveObjectsOnlyAndFindObjectOfTypeSkipsInactive) {
  GameObject* a = scene.CreateGameObject("a");
  a->AddComponent<Other>();
  a->SetActive(false);
  EXPECT_EQ(scene.Find("a"), nullptr);
  EXPECT_EQ(scene.FindIncludingInactive("a"), a);
  EXPECT_EQ(scene.FindObjectOfType<Other>(), nullptr);
  // The argument includes inactive objects in the search.
  EXPECT_NE(scene.FindObjectOfType<Other>(true), nullptr);
  a->SetActive(true);
  EXPECT_EQ(scene.Find("a"), a);
  EXPECT_EQ(a->GetOrAddComponent<Other>(), a->GetComponent<Other>());
  // Still one component, so GetOrAddComponent returned the existing one and added none.
  EXPECT_EQ(a->components().size(), 1u);
}

TEST_F(SceneTest, TemplatesCloneWithTheirNameComponentsAndChildren) {
  GameObject* tmpl = scene.CreateTemplate("apple");
  tmpl->SetTag("Fruit");
  tmpl->SetLayer(9);
  tmpl->transform().SetLocalScale({2, 2, 2});
  auto* p = tmpl->AddComponent<Probe>();
  // The template's probe was added without any event, so this label first appears in the copy's
  // events.
  p->label = "template";
  scene.CreateGameObject("stem", &tmpl->transform());
  EXPECT_TRUE(events.empty());  // templates never run
  EXPECT_EQ(scene.Find("apple"), nullptr);

  GameObject* copy = scene.Instantiate("apple");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "apple");
  EXPECT_EQ(copy->tag(), "Fruit");
  EXPECT_EQ(copy->layer(), 9);
  EXPECT_EQ(copy->transform().localScale(), (Vec3{2, 2, 2}));
  ASSERT_NE(copy->GetComponent<Probe>(), nullptr);
  EXPECT_NE(copy->GetComponent<Probe>(), p);
  EXPECT_EQ(copy->transform().childCount(), 1);
  EXPECT_EQ(copy->transform().GetChild(0)->gameObject().name(), "stem");
  // The copy's Awake already reports the template's label, so fields are copied before the
  // lifecycle starts.
  EXPECT_EQ(events, (std::vector<std::string>{"template:Awake", "template:OnEnable"}));
  // An unknown name gives null and a log line that names it, not an empty object.
  EXPECT_EQ(scene.Instantiate("pear"), nullptr);
  EXPECT_TRUE(world.logs().ContainsSubstring("pear"));
}

TEST_F(SceneTest, WorldAndLocalTransformsFollowTheParent) {
  GameObject* parent = scene.CreateGameObject("parent");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* child = scene.CreateGameObject("child", &parent->transform());
  child->transform().SetLocalPosition({0, 0, 1});
  // Worked through: the local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned 90 degrees about
  // y to (2, 0, 0), then moved by 10 to x = 12.
  Vec3 w = child->transform().position();
  EXPECT_NEAR(w.x, 12, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  EXPECT_NEAR(child->transform().eulerAngles().y, 90, 1e-3);

  child->transform().SetParent(nullptr);  // keeps its world pose
  EXPECT_NEAR(child->transform().localPosition().x, 12, 1e-4);
  // The parent's scale is folded into the child, which is how it keeps its size without the
  // parent.
  EXPECT_NEAR(child->transform().localScale().x, 2, 1e-4);

  // The same local 12 is now scaled and turned by the parent again, so the world position moves to
  // about (10, 0, -24).
  child->transform().SetParent(&parent->transform(), false);  // keeps its local values
  EXPECT_NEAR(child->transform().localPosition().x, 12, 1e-4);
  // A round trip to world space and back must return the same point, with scale, rotation and
  // offset all in play.
  Vec3 back = parent->transform().InverseTransformPoint(parent->transform().TransformPoint({1, 2, 3}));
  EXPECT_NEAR(back.y, 2, 1e-4);
}

TEST_F(SceneTest, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject* holder = scene.CreateGameObject("holder");
  holder->SetActive(false);
  GameObject* go = scene.CreateGameObject("go");
  go->AddComponent<Probe>();
  events.clear();
  // The object's own active flag isn't touched; it goes inactive through its new parent, and
  // leaving that parent is enough to bring it back.
  go->transform().SetParent(&holder->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(events, (std::vector<std::string>{"probe:OnDisable"}));
  go->transform().SetParent(nullptr);
  EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(SceneTest, ApplicationPauseAndFocusReachActiveComponents) {
  scene.CreateGameObject("a")->AddComponent<Probe>();
  events.clear();
  world.loop().SetApplicationPaused(true);
  world.loop().SetApplicationPaused(false);
  // The order is mirrored: focus goes first on the way out and comes back last on the way in.
  EXPECT_EQ(events, (std::vector<std::string>{"probe:Blur", "probe:Pause", "probe:Resume", "probe:Focus"}));
}

TEST_F(SceneTest, SceneTeardownRunsOnDestroy) {
  {
    // A second world inside the first. Its probe writes to the same list, and its destruction has
    // to make the outer scene current again.
    testing_support::HeadlessWorld inner;
    inner.scene().CreateGameObject("x")->AddComponent<Probe>()->label = "inner";
  }
  EXPECT_EQ(events.back(), "inner:OnDestroy");
  EXPECT_EQ(Scene::Current(), &scene);
}

TEST_F(SceneTest, MainThreadQueueRunsPostedWorkAtTheNextFrame) {
  int ran = 0;
  // The queue handle is fetched on the main thread and copied into the worker's lambda. The worker
  // only posts; the increment runs later inside StepFrames, so the plain int is never touched by
  // two threads at once.
  std::thread worker([q = scene.mainThreadShared(), &ran] { q->Post([&ran] { ++ran; }); });
  worker.join();
  // Joined but not yet stepped: posting alone runs nothing.
  EXPECT_EQ(ran, 0);
  world.StepFrames(1);
  EXPECT_EQ(ran, 1);
}

}  // namespace
