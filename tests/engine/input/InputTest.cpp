/*
 * Injects pointer and key events and checks what Input makes of them at Dispatch, which stands for
 * one frame. Injected events wait in a queue; Dispatch passes them to the receivers by priority
 * and updates the state that the getters report. A release injected together with its own press is
 * kept for the next Dispatch, which is why several tests dispatch twice. Receivers write to a
 * shared log, so the order between them can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// Logs each event as "name:phase" and answers with a fixed `consume`. The log is not owned and has
// to outlive the recorder.
struct Recorder : PointerReceiver {
  std::string name;
  bool consume;
  std::vector<std::string>* log;
  Recorder(std::string n, bool c, std::vector<std::string>* l) : name(std::move(n)), consume(c), log(l) {}
  bool OnPointer(const PointerEvent& e) override {
    const char* phase = e.phase == PointerPhase::Down ? "down" : e.phase == PointerPhase::Up ? "up" : "move";
    log->push_back(name + ":" + phase);
    return consume;
  }
};

TEST(Input, HighestPriorityFirstAndTheConsumerCapturesThePointer) {
  std::vector<std::string> log;
  Input input;
  Recorder ui("ui", false, &log), popup("popup", true, &log), field("field", true, &log);
  input.AddReceiver(&field, 0);
  input.AddReceiver(&ui, 10);
  input.AddReceiver(&popup, 10);  // same priority, added later: first
  input.InjectPointer({PointerPhase::Down, {5, 5}, 0});
  input.InjectPointer({PointerPhase::Move, {6, 5}, 0});
  input.InjectPointer({PointerPhase::Up, {6, 5}, 0});
  // Delivers the press and the move; the release is held back for the second Dispatch, so the
  // button-up state is seen right after that one.
  input.Dispatch();
  input.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"popup:down", "popup:move", "popup:up"}));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));

  log.clear();
  input.RemoveReceiver(&popup);
  input.InjectPointer({PointerPhase::Down, {5, 5}, 0});
  input.Dispatch();
  // `ui` does not consume, so the event goes on to `field` with its lower priority.
  EXPECT_EQ(log, (std::vector<std::string>{"ui:down", "field:down"}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.Dispatch();
  // The down state lasts for one Dispatch, while the button itself stays held.
  EXPECT_FALSE(input.GetMouseButtonDown(0));
  EXPECT_TRUE(input.GetMouseButton(0));
}

TEST(Input, SecondFingerIsIgnoredWithoutMultiTouch) {
  std::vector<std::string> log;
  Input input;
  Recorder field("field", true, &log);
  input.AddReceiver(&field);
  input.InjectPointer({PointerPhase::Down, {1, 1}, 0});
  input.InjectPointer({PointerPhase::Down, {2, 2}, 1});
  input.InjectPointer({PointerPhase::Up, {2, 2}, 1});
  input.InjectPointer({PointerPhase::Up, {1, 1}, 0});
  // Queued behind the held-back release, so it arrives in the second Dispatch and its key-down
  // state is still visible at the end.
  input.InjectKey(Key::Back, true);
  input.Dispatch();
  input.Dispatch();
  // Both entries belong to finger 0; neither the press nor the release of finger 1 gets through.
  EXPECT_EQ(log, (std::vector<std::string>{"field:down", "field:up"}));
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
}

// What the polled state and the receivers see, frame by frame.
std::vector<std::string> FrameByFrame(Input& input, std::vector<std::string>& log, int frames) {
  std::vector<std::string> out;
  for (int f = 0; f < frames; ++f) {
    // Cleared for each frame, so a line holds only that frame's events, followed by the polled
    // state, as in "f:down f:move held".
    log.clear();
    input.Dispatch();
    std::string line;
    for (auto& l : log) line += l + " ";
    line += input.GetMouseButton(0) ? "held" : "-";
    if (input.GetKeyDown(Key::Back)) line += " back-down";
    if (input.GetKey(Key::Back)) line += " back-held";
    if (input.GetKeyUp(Key::Back)) line += " back-up";
    out.push_back(line);
  }
  return out;
}

TEST(Input, APressAndReleaseInOneFrameIsATapHeldForAFrame) {
  struct Case {
    const char* name;
    std::vector<PointerEvent> pointers;
    bool backKey;
    std::vector<std::string> frames;
  };
  const PointerEvent down{PointerPhase::Down, {5, 5}, 0}, move{PointerPhase::Move, {6, 5}, 0},
      up{PointerPhase::Up, {6, 5}, 0};
  // With two quick clicks the first release and the second press share the second frame, so the
  // button reads as held in both frames and the four events take two frames plus one for the last
  // release.
  const std::vector<Case> cases = {
      {"quick click", {down, up}, false, {"f:down held", "f:up -", "-"}},
      {"click with a move", {down, move, up}, false, {"f:down f:move held", "f:up -", "-"}},
      {"two quick clicks", {down, up, down, up}, false, {"f:down held", "f:up f:down held", "f:up -", "-"}},
      {"quick back key", {}, true, {"- back-down back-held", "- back-up", "-"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> log;
    Input input;
    Recorder field("f", true, &log);
    input.AddReceiver(&field);
    for (const PointerEvent& e : c.pointers) input.InjectPointer(e);
    if (c.backKey) {
      input.InjectKey(Key::Back, true);
      input.InjectKey(Key::Back, false);
    }
    // Runs as many frames as the case lists; the closing "-" shows that nothing arrives after the
    // release.
    EXPECT_EQ(FrameByFrame(input, log, static_cast<int>(c.frames.size())), c.frames) << c.name;
    EXPECT_FALSE(input.HasPending()) << c.name;
  }
}

TEST(Input, AReleaseOfAnotherPointerIsNotHeldBack) {
  std::vector<std::string> log;
  Input input;
  input.SetMultiTouchEnabled(true);
  Recorder field("f", true, &log);
  input.AddReceiver(&field);
  input.InjectPointer({PointerPhase::Down, {1, 1}, 1});
  input.Dispatch();
  // Drops finger 1's press, so the "f:down" checked below is finger 2's and the "f:up" is finger
  // 1's.
  log.clear();
  input.InjectPointer({PointerPhase::Down, {2, 2}, 2});
  input.InjectPointer({PointerPhase::Up, {1, 1}, 1});
  input.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"f:down", "f:up"})) << "finger 1 was down since the last frame";
}

}  // namespace
