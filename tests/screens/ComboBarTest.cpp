/*
 * Runs the combo bar in simulated time and checks that matches chain only while the bar still has
 * fill. Raising the combo refills the bar and starts a drain whose length depends on the index;
 * when it runs dry, the index falls back to 1. The tests step the clock to either side of these
 * moments, and each starts from a reset bar.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/screens/ScreensFixture.h"

namespace screens_test {
namespace {

class ComboBarTest : public ScreensTest {
 protected:
  void SetUp() override { bar->ResetCombo(); }
};

TEST_F(ComboBarTest, TheDrainShortensWithTheIndexDownToTwoAndAHalfSeconds) {
  // The drain loses 1 s a step from 9 s at index 1 to 5 s at index 5, then 0.5 s a step down to
  // 2.5 s at index 10, where it stays.
  const float expected[] = {9, 8, 7, 6, 5, 4.5f, 4, 3.5f, 3, 2.5f, 2.5f, 2.5f};
  for (int index = 1; index <= 12; ++index) {
    bar->comboIndex = index;
    EXPECT_FLOAT_EQ(bar->GetComboDuration(), expected[index - 1]) << index;
  }
  bar->comboIndex = 0;
  EXPECT_FLOAT_EQ(bar->GetComboDuration(), 2.5f);
}

TEST_F(ComboBarTest, AMatchBeforeTheBarRunsDryChainsAndTheWidgetsShowIt) {
  bar->IncreaseCombo();  // index 2: 8 s
  world.AdvanceSeconds(5);
  EXPECT_EQ(bar->comboIndex, 2);
  // After the 0.1 s refill, 4.9 s of the 8 s drain have passed, which leaves about 0.39.
  EXPECT_GT(bar->fill, 0.3f);
  EXPECT_LT(bar->fill, 0.45f);
  EXPECT_FLOAT_EQ(bar->ComboBackground->fillAmount(), bar->fill);
  bar->IncreaseCombo();  // index 3: 7 s after the 0.1 s refill
  EXPECT_EQ(bar->ComboText->text, "X3 连击");
  world.AdvanceSeconds(7.0);
  EXPECT_EQ(bar->comboIndex, 3);
  world.AdvanceSeconds(0.3);
  EXPECT_EQ(bar->comboIndex, 1);
  EXPECT_EQ(bar->fill, 0);
  EXPECT_EQ(bar->ComboText->text, "X1 连击");
}

TEST_F(ComboBarTest, APauseHoldsTheDrainUntilResumed) {
  bar->IncreaseCombo();
  world.AdvanceSeconds(2);
  ComboBar::PauseComboBar();
  float held = bar->fill;
  world.AdvanceSeconds(20);
  EXPECT_EQ(bar->fill, held);
  EXPECT_EQ(bar->comboIndex, 2);
  ComboBar::ResumeCombo();
  world.AdvanceSeconds(1);
  EXPECT_LT(bar->fill, held);
  world.AdvanceSeconds(7);
  EXPECT_EQ(bar->comboIndex, 1);
}

// A continue resumes the bar 3 s later; a pause in those 3 s must keep it still, or the
// chain drains away under the pause popup.
TEST_F(ComboBarTest, APauseDuringTheDelayedResumeOfAContinueKeepsTheBarStill) {
  bar->IncreaseCombo();
  world.AdvanceSeconds(1);
  engine::DOTween::PauseById(ComboBar::ComboBarTweenID);  // the time-up
  ComboBar::ResumeComboBarWithDelay();                    // the continue
  world.AdvanceSeconds(1);
  ComboBar::PauseComboBar();  // the pause button, 1 s later
  float held = bar->fill;
  // About 2 s of the delay and 7 s of drain are left here, so a resume that still fired would have
  // ended the chain within these 12 s.
  world.AdvanceSeconds(12);
  EXPECT_EQ(bar->fill, held);
  EXPECT_EQ(bar->comboIndex, 2);
  ComboBar::ResumeCombo();  // closing the pause popup
  world.AdvanceSeconds(8);
  EXPECT_EQ(bar->comboIndex, 1);
}

TEST_F(ComboBarTest, ShowFadesTheBarInAfterHalfASecondAndHideFadesItOut) {
  bar->Hide();
  world.AdvanceSeconds(0.2);
  bar->Show();
  world.AdvanceSeconds(0.45);
  EXPECT_EQ(bar->CanvasGroup()->alpha, 0);
  world.AdvanceSeconds(0.4);
  EXPECT_EQ(bar->CanvasGroup()->alpha, 1);
  bar->Hide();
  world.AdvanceSeconds(0.15);
  EXPECT_EQ(bar->CanvasGroup()->alpha, 0);
}

}  // namespace
}  // namespace screens_test
