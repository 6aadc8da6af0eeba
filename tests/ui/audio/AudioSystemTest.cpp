/*
 * These tests follow a sound effect from request to removal. A request checks the sound setting
 * and creates an object with an sfxCtrl; that object asks the audio engine for a voice on its
 * first frame, waits out its delay, and is destroyed after twice the clip's length unless it
 * loops. Frames are therefore stepped between a request and any look at the play records.
 * AudioSystem keeps its state outside the scene, so Init has to run again after a new world is
 * made.
 */
#include <gtest/gtest.h>

#include "engine/platform/Random.h"
#include "tests/ui/audio/AudioTestWorld.h"
#include "ui/AudioSystem.h"
#include "ui/sfxCtrl.h"

#include <functional>

using audio_ui_test::AudioWorld;
using audio_ui_test::FramesFor;
using audio_ui_test::SilentClip;
using engine::GameObject;
using engine::Ref;

namespace {

// The game scene after its start: the real clip table and the "sfx" parent, plus a
// half-second "tone" whose lifetime (1 s) is a whole number of frames.
class AudioSystemTest : public ::testing::Test {
 protected:
  // The member w is built before this body runs, although it is declared last, so Init already has
  // a current scene to fill.
  AudioSystemTest() {
    AudioSystem::Init();
    w.audio().AddClip("tone", SilentClip(0.5));
  }

  // The only live effect object, checked to be one.
  GameObject* OnlyEffect() {
    // A wrong count is reported without ending the test, so the empty list still needs its null
    // result.
    auto& live = AudioSystem::instance()->sfxs;
    EXPECT_EQ(live.size(), 1u);
    return live.empty() ? nullptr : live.front().get();
  }
  // Returns the first record of that name, or null. The match test keeps the pointer across frames
  // and sees startFrame change through it, so it refers to the engine's own record and not to a
  // snapshot.
  const engine::AudioPlayRecord* RecordOf(const std::string& name) {
    for (const auto& r : w.audio().records())
      if (r.name == name) return &r;
    return nullptr;
  }

  AudioWorld w;
};

TEST_F(AudioSystemTest, InitBuildsTheClipTableAndAnSfxParentAtTheOrigin) {
  EXPECT_TRUE(w.audio().HasClip("match"));
  EXPECT_TRUE(w.audio().HasClip("Win Orchestral"));  // names keep their spaces and case
  EXPECT_FALSE(w.audio().HasClip("win orchestral"));
  GameObject* parent = AudioSystem::instance()->sfxGo.get();
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(parent->name(), "sfx");
  EXPECT_EQ(parent->transform().position().x, 0);
  EXPECT_EQ(parent->transform().parent(), nullptr);
  EXPECT_TRUE(AudioSystem::instance()->sfxs.empty());
}

TEST_F(AudioSystemTest, AnEffectIsAnUnnamedChildOfSfxThatPlaysOnItsFirstFrame) {
  GameObject* go = AudioSystem::playEffectWithPitch("Short_Whoosh_9", 0.5f, 0, 0.7f);
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name(), "");
  EXPECT_EQ(go->transform().parent(), &AudioSystem::instance()->sfxGo->transform());
  EXPECT_EQ(OnlyEffect(), go);
  // The request only builds the object; the voice is asked for in the step below.
  EXPECT_TRUE(w.audio().records().empty()) << "nothing plays before the effect's first frame";

  w.Step();
  const engine::AudioPlayRecord* r = RecordOf("Short_Whoosh_9");
  ASSERT_NE(r, nullptr);
  EXPECT_FLOAT_EQ(r->volume, 0.5f);
  EXPECT_FLOAT_EQ(r->pitch, 0.7f);
  EXPECT_FALSE(r->loop);
  EXPECT_EQ(r->startFrame, r->requestFrame);
  // The lifetime is twice the clip's length at normal speed; the slower pitch of 0.7 does not
  // stretch it.
  EXPECT_FLOAT_EQ(go->GetComponent<sfxCtrl>()->totalTime, 0.8f);
}

// Every way of asking for a sound, for the settings table below.
struct Variant {
  const char* name;
  std::function<GameObject*()> play;  // null result for the variants that return nothing
  // Keeps the null result of the void calls from being taken for a refused request.
  bool returnsObject;
};
std::vector<Variant> Variants() {
  return {
      {"playEffect",
       [] {
         AudioSystem::playEffect("tone", 1);
         return nullptr;
       },
       false},
      {"PlayOneShotEffect",
       [] {
         AudioSystem::PlayOneShotEffect("tone");
         return nullptr;
       },
       false},
      {"playEffectWithDelay",
       [] { return AudioSystem::playEffectWithDelay("tone", 1, 0.3f, true); }, true},
      {"playEffectWithPitch", [] { return AudioSystem::playEffectWithPitch("tone", 1, 0, 0.7f); },
       true},
      {"playEffectLoop", [] { return AudioSystem::playEffectLoop("tone", 1); }, true},
  };
}

TEST(AudioSystemSettings, TheSoundSettingGatesEveryVariantAtTheMomentOfTheRequest) {
  struct Case {
    int stored;  // -1: key absent
    bool heard;
  };
  // An absent key counts as on. Otherwise only 1 is on, so 2 silences the game just as 0 does.
  for (Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    for (const Variant& v : Variants()) {
      SCOPED_TRACE(std::string(v.name) + " with sound " + std::to_string(c.stored));
      // A new world for each pair starts the records and the object count afresh. Init follows it
      // because the effects need a parent in the current scene.
      AudioWorld fresh;
      AudioSystem::Init();
      fresh.audio().AddClip("tone", SilentClip(0.5));
      if (c.stored >= 0) fresh.SetPref("sound", c.stored);
      // Counted after Init, so the parent is already included and an audible effect adds exactly
      // one object. A refused request adds none, not even a silent one.
      const size_t objects = fresh.world.scene().ObjectCount();

      GameObject* result = v.play();
      // One frame is enough for the voice to be requested, and far less than the 60 frames the
      // tone's object lives.
      fresh.Step();

      EXPECT_EQ(fresh.world.scene().ObjectCount(), objects + (c.heard ? 1 : 0));
      EXPECT_EQ(fresh.audio().records().size(), c.heard ? 1u : 0u);
      EXPECT_EQ(AudioSystem::instance()->sfxs.size(), c.heard ? 1u : 0u);
      if (v.returnsObject) {
        EXPECT_EQ(result != nullptr, c.heard);
      }
    }
  }
}

TEST_F(AudioSystemTest, TurningSoundOffLetsPlayingEffectsFinish) {
  GameObject* go = AudioSystem::playEffectWithDelay("tone", 1, 0.1f, false);
  Ref<GameObject> effect = go;
  w.Step();
  // The effect has its voice by now but is still in its delay, so this shows that the setting is
  // not read again before the sound starts.
  w.SetPref("sound", 0);
  // The delay of 0.1 s takes 6 frames; two more leave a margin.
  w.Step(FramesFor(0.1) + 2);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(w.audio().HasStarted(effect->GetComponent<sfxCtrl>()->voice()));
}

// The delay runs from the first frame, and so does the lifetime of twice the clip's
// length: a long delay eats into the lifetime and can outlast it.
TEST_F(AudioSystemTest, DelayAndLifetimeBothCountFromTheFirstFrame) {
  struct Case {
    const char* sound;
    float delay;
    bool heard;
  };
  // The tone lives 1 s, or 60 frames. A delay of 0.9 s starts it at frame 54, just in time; 1.5 s
  // would need frame 90, when the object is long gone.
  for (Case c : {Case{"tone", 0, true}, Case{"tone", 0.3f, true}, Case{"match", 0.3f, true},
                 Case{"tone", 0.9f, true}, Case{"tone", 1.5f, false}}) {
    SCOPED_TRACE(std::string(c.sound) + " delayed " + std::to_string(c.delay));
    // With the old records cleared, index 0 is always the effect of this case.
    w.audio().ClearRecords();
    Ref<GameObject> effect = AudioSystem::playEffectWithDelay(c.sound, 1, c.delay, false);
    ASSERT_TRUE(effect);
    w.Step();
    ASSERT_EQ(w.audio().records().size(), 1u);
    const int firstFrame = w.audio().records()[0].requestFrame;
    ASSERT_EQ(firstFrame, w.world.frame());
    const double firstTime = w.audio().records()[0].requestTime;
    // Summed in float steps like the game's own clock, so that rounding falls on the same frame:
    // 60 for the tone.
    const int lifetime = FramesFor(2 * w.audio().FindClip(c.sound)->length());

    w.Step(lifetime - 1);
    EXPECT_TRUE(effect) << "alive one frame before twice the clip's length";
    w.Step();
    EXPECT_FALSE(effect) << "gone at twice the clip's length";
    EXPECT_TRUE(AudioSystem::instance()->sfxs.empty());

    const engine::AudioPlayRecord& r = w.audio().records()[0];
    if (c.heard) {
      EXPECT_EQ(r.startFrame - firstFrame, FramesFor(c.delay));
      EXPECT_NEAR(r.startTime - firstTime, c.delay, 1.0 / 60);
    } else {
      // A startFrame of -1 marks a voice that was requested but never began.
      EXPECT_EQ(r.startFrame, -1) << "destroyed before it was heard";
      EXPECT_TRUE(r.stopped);
    }
  }
}

// An ad holds every sound: an effect waiting through the pause is still there, and
// heard, when the game resumes.
TEST_F(AudioSystemTest, AnEffectDoesNotAgeWhileTheAudioIsPaused) {
  Ref<GameObject> effect = AudioSystem::playEffectWithDelay("tone", 1, 0.2f, false);
  w.Step();
  w.audio().SetPaused(true);
  const int lifetime = FramesFor(2 * w.audio().FindClip("tone")->length());
  // Ninety paused frames exceed the 60-frame lifetime, so an effect that aged during the pause
  // would be gone.
  w.Step(lifetime + 30);
  ASSERT_TRUE(effect);
  w.audio().SetPaused(false);
  w.Step(FramesFor(0.2) + 2);
  ASSERT_TRUE(effect);
  EXPECT_TRUE(w.audio().HasStarted(effect->GetComponent<sfxCtrl>()->voice()));
  // Once resumed, the lifetime runs again and removes the effect as usual.
  w.Step(lifetime);
  EXPECT_FALSE(effect);
}

TEST_F(AudioSystemTest, MatchStartsThreeTenthsAfterItsFirstFrame) {
  ASSERT_NE(AudioSystem::playEffectWithDelay("match", 1, 0.3f, false), nullptr);
  w.Step();  // the effect's first frame
  const engine::AudioPlayRecord* r = RecordOf("match");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->requestFrame, w.world.frame());
  // 0.3 s is 18 frames at 60 per second: after 17 the sound is still waiting, and the next step
  // starts it.
  w.Step(17);
  EXPECT_EQ(r->startFrame, -1);
  w.Step();
  EXPECT_EQ(r->startFrame, r->requestFrame + 18);
  EXPECT_NEAR(r->startTime - r->requestTime, 0.3, 1e-4);
}

TEST_F(AudioSystemTest, ALoopingEffectIsNeverDestroyedByTheSystemAndStopsWithItsObject) {
  Ref<GameObject> effect = AudioSystem::playEffectLoop("tone", 0.6f);
  ASSERT_TRUE(effect);
  w.Step(60 * 20);  // twenty lifetimes
  ASSERT_TRUE(effect);
  const engine::AudioVoiceId voice = effect->GetComponent<sfxCtrl>()->voice();
  EXPECT_TRUE(w.audio().IsPlaying(voice));
  // Since its age stays at 0, the lifetime check can never end a loop; whoever started it has to
  // destroy the object.
  EXPECT_EQ(effect->GetComponent<sfxCtrl>()->curTime, 0) << "a loop never ages";

  w.world.scene().Destroy(effect.get());
  w.Step();
  EXPECT_FALSE(w.audio().IsPlaying(voice));
  EXPECT_TRUE(w.audio().records()[0].stopped);
  // Destroying the object from outside also takes it off the live list, so no stale entry is left
  // behind.
  EXPECT_TRUE(AudioSystem::instance()->sfxs.empty());
}

TEST_F(AudioSystemTest, AnUnknownNameMakesAnEffectThatDiesSilentlyAtItsFirstFrame) {
  // The last name differs from a real clip only in its capital letter, which is enough to miss it.
  for (const char* name : {"no such sound", "", "Match"}) {
    SCOPED_TRACE(name);
    Ref<GameObject> effect = AudioSystem::playEffectWithDelay(name, 1, 0, false);
    ASSERT_TRUE(effect) << "the object exists until its first frame";
    EXPECT_EQ(effect->GetComponent<sfxCtrl>()->sfx, "");
    w.Step();
    EXPECT_FALSE(effect);
    EXPECT_TRUE(w.audio().records().empty()) << "nothing was asked of the audio engine";
    EXPECT_TRUE(AudioSystem::instance()->sfxs.empty());
  }
}

TEST(AudioSystemPitch, RandomPitchIsDrawnAtTheFirstFrameFromTheScenesSeededGenerator) {
  constexpr uint64_t kSeed = 77;
  auto pitchesOf = [](uint64_t seed) {
    AudioWorld world(seed);
    AudioSystem::Init();
    world.audio().AddClip("tone", SilentClip(0.5));
    // All forty are requested in the same frame and draw their pitches together in the next step.
    for (int i = 0; i < 40; ++i) AudioSystem::playEffectWithDelay("tone", 1, 0, true);
    world.Step();
    std::vector<float> pitches;
    for (const auto& r : world.audio().records()) pitches.push_back(r.pitch);
    return pitches;
  };
  const std::vector<float> pitches = pitchesOf(kSeed);
  ASSERT_EQ(pitches.size(), 40u);
  engine::RandomGenerator replica(kSeed);
  bool varied = false;
  for (float p : pitches) {
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.0f);
    // Exact equality holds only if each effect draws once, in the order of the requests, and
    // nothing else uses the generator before them. An extra draw anywhere would shift every later
    // pitch.
    EXPECT_EQ(p, replica.Range(0.8f, 1.0f));
    varied |= p != pitches.front();
  }
  EXPECT_TRUE(varied);
  EXPECT_EQ(pitchesOf(kSeed), pitches);
  EXPECT_NE(pitchesOf(kSeed + 1), pitches);
}

TEST_F(AudioSystemTest, ANewSceneStartsOverWithItsOwnParent) {
  // Creating the second world makes it current, yet AudioSystem keeps the first scene's parent
  // until Init is called again.
  AudioWorld next;  // the previous scene is still alive, but not current
  EXPECT_EQ(&AudioSystem::instance()->sfxGo->scene(), &w.world.scene());
  Ref<GameObject> before = AudioSystem::playEffectWithPitch("tone", 1, 0, 1);
  ASSERT_TRUE(before);
  EXPECT_EQ(&before->scene(), &next.world.scene());
  // An effect asked for in between goes into the current scene without a parent, as a child
  // belongs to its parent's scene.
  EXPECT_EQ(before->transform().parent(), nullptr) << "never under another scene's parent";

  // This builds a parent in the new scene, and effects are placed under it from here on.
  AudioSystem::Init();
  GameObject* after = AudioSystem::playEffectWithPitch("match", 1, 0, 1);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(&after->transform().parent()->gameObject(), AudioSystem::instance()->sfxGo.get());
  EXPECT_EQ(&AudioSystem::instance()->sfxGo->scene(), &next.world.scene());
}

}  // namespace
