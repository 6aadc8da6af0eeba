// The pictures under assets/UI are drawn by tools/uiart and committed; these tests make
// sure every picture the screens need is there, loads, is cut cleanly, and that the
// rich-text sprites the game's texts name resolve.

#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/TextSpriteAsset.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

const std::string kUiDir = std::string(TWINFALL_SOURCE_DIR) + "/assets/UI";

const std::vector<std::string> kIcons = {
    "coin",       "star",        "star_sad", "hint",       "freeze",     "magnet",
    "extra_time", "clock",       "chest",    "chest_open", "star_chest", "star_chest_open",
    "lock",       "video",       "pause",    "settings",   "close",      "home",
    "restart",    "play",        "sound_on", "sound_off",  "vibrate_on", "vibrate_off",
    "heart",      "leaderboard", "plus",     "shop",       "check",      "hand",
};

class CommittedArt : public ::testing::Test {
 protected:
  std::shared_ptr<SpriteLibrary> lib = SpriteLibrary::LoadFolder(kUiDir);
};

TEST_F(CommittedArt, EveryIconIsThereAtTwiceItsUiSizeWithAClearFrame) {
  for (const std::string& name : kIcons) {
    SCOPED_TRACE(name);
    SpritePtr s = lib->Get(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->size(), (Vec2{96, 96}));
    auto tex = s->texture();
    ASSERT_NE(tex, nullptr);
    // Nothing touches the edge: no shape or shadow was cut off by the picture's frame.
    int w = tex->width(), h = tex->height(), touching = 0;
    for (int i = 0; i < w; ++i) {
      touching += tex->pixels()[(0 * w + i) * 4 + 3] > 0;
      touching += tex->pixels()[((h - 1) * w + i) * 4 + 3] > 0;
      touching += tex->pixels()[(i * w + 0) * 4 + 3] > 0;
      touching += tex->pixels()[(i * w + w - 1) * 4 + 3] > 0;
    }
    EXPECT_EQ(touching, 0);
    // And there is a picture: a good part of it is opaque.
    int opaque = 0;
    for (int i = 0; i < w * h; ++i) opaque += tex->pixels()[i * 4 + 3] == 255;
    EXPECT_GT(opaque, w * h / 8);
  }
}

TEST_F(CommittedArt, StretchablePicturesHaveBordersThatLeaveAMiddle) {
  const char* sliced[] = {"panel",       "panel_inset",       "ribbon",       "button_green",
                          "button_blue", "button_orange",     "button_red",   "button_purple",
                          "button_grey", "button_green_face", "button_lip",   "bar_track",
                          "bar_fill",    "bar_fill_gold",     "bar_fill_blue"};
  for (const char* name : sliced) {
    SCOPED_TRACE(name);
    SpritePtr s = lib->Get(name);
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->hasBorder());
    EXPECT_LT(s->border.x + s->border.z, s->pixelRect.width);
    EXPECT_LT(s->border.y + s->border.w, s->pixelRect.height);
  }
  for (const char* name : {"rays", "sparkle", "glow", "badge", "round_green", "round_blue"})
    EXPECT_TRUE(lib->Has(name)) << name;
}

TEST_F(CommittedArt, RichTextSpritesResolveByIndexAndByTheNamesTextsUse) {
  auto asset = lib->textSprites();
  ASSERT_NE(asset, nullptr);
  ASSERT_GT(asset->count(), 2);
  EXPECT_EQ(asset->At(0)->name, "star");  // "<sprite index=0>{0}" counts stars
  ASSERT_NE(asset->Find("KVB5_StarSad"), nullptr);
  EXPECT_EQ(asset->Find("KVB5_StarSad")->name, "star_sad");
  EXPECT_NE(asset->Find("coin"), nullptr);
}

}  // namespace
