#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"

using namespace engine;

namespace {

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
  input.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"popup:down", "popup:move", "popup:up"}));
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_FALSE(input.GetMouseButton(0));

  log.clear();
  input.RemoveReceiver(&popup);
  input.InjectPointer({PointerPhase::Down, {5, 5}, 0});
  input.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"ui:down", "field:down"}));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  input.Dispatch();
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
  input.InjectKey(Key::Back, true);
  input.Dispatch();
  EXPECT_EQ(log, (std::vector<std::string>{"field:down", "field:up"}));
  EXPECT_TRUE(input.GetKeyDown(Key::Back));
}

}  // namespace
