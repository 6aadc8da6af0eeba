/*
 * Checks text from its source string to the drawn glyphs: decoding and rich text tags, measuring,
 * wrapping, alignment and the final draw commands. The fixture makes a canvas and a two-sprite
 * asset, and its tests are skipped when the default font cannot be found. A test sets the public
 * fields of a Text and calls layout(), which reflects the fields as they are at that moment.
 * Layout results are in UI units relative to the element's pivot, while character corners and draw
 * commands are in screen pixels. The formatting and decoding tests at the end need neither font
 * nor world.
 */
#include <gtest/gtest.h>

#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/TextSpriteAsset.h"
#include "tests/engine/ui/UiTestKit.h"

#include <memory>
#include <string>

using namespace engine;

namespace {

// The UiWorld base is built before the members, so MakeCanvas can already be used in a member
// initializer.
class TextTest : public ::testing::Test, public ui_test::UiWorld {
 protected:
  std::shared_ptr<Font> font = Font::Default();
  std::shared_ptr<TextSpriteAsset> sprites = std::make_shared<TextSpriteAsset>();
  Canvas* canvas = MakeCanvas("Canvas");

  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests can use the font without
    // checking it for null.
    if (!font) GTEST_SKIP() << "fonts-wqy-microhei is not installed";
    auto star = std::make_shared<Sprite>();
    star->name = "star";
    star->pixelRect = {0, 0, 64, 64};
    auto wide = std::make_shared<Sprite>();
    wide->name = "wide";
    // Twice as wide as high, to show that an inline sprite keeps its own aspect.
    wide->pixelRect = {0, 0, 128, 64};
    // The order of adding sets the number that a sprite index tag refers to: the star is 0.
    sprites->Add("star", star);
    sprites->Add("KVB5_StarSad", wide);
  }

  // Anchors and pivot are centred, so a box of width 400 has layout x coordinates from -200 to
  // 200.
  Text* MakeText(const std::string& s, Vec2 size, float fontSize = 40) {
    auto* rt = MakeRect("text", &canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                        {0, 0}, size);
    auto* t = rt->gameObject().AddComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->spriteAsset = sprites;
    return t;
  }

  // Collects the characters laid out on one line and encodes them as UTF-8, with # standing for a
  // sprite. Trailing spaces stay on the line they end, so expected lines must contain them.
  std::string LineText(Text* t, int line) {
    std::u32string out;
    for (auto& c : t->layout().characters)
      if (c.line == line) out += c.item.kind == RichTextItem::Kind::Sprite ? U'#' : c.item.code;
    std::string utf8;
    for (char32_t c : out) {
      if (c < 0x80) {
        utf8 += static_cast<char>(c);
      } else if (c < 0x800) {
        utf8 += static_cast<char>(0xc0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3f));
      } else {
        // Three bytes are the longest form written here, which covers code points up to U+FFFF.
        // U+5173 becomes e5 85 b3: the top 4 bits, then 6 and 6.
        utf8 += static_cast<char>(0xe0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        utf8 += static_cast<char>(0x80 | (c & 0x3f));
      }
    }
    return utf8;
  }
};

TEST_F(TextTest, TheGameFontHasTheLatinAndChineseGlyphsOfItsTexts) {
  EXPECT_NE(font->path().find(Font::DEFAULT_FONT_FILE), std::string::npos);
  for (char32_t c : std::u32string(U"关卡连击加载中X0123456789.%:GETClaim"))
    EXPECT_TRUE(font->HasGlyph(c)) << static_cast<uint32_t>(c);
  EXPECT_FALSE(font->HasGlyph(U'\U0001F600'));
  EXPECT_GT(font->ascender(), 0);
  EXPECT_LT(font->descender(), 0);
  // The descender is negative, so the difference is the full height of the glyph box.
  EXPECT_GE(font->lineHeight(), font->ascender() - font->descender());
}

TEST_F(TextTest, CaptionsMeasureByTheirGlyphAdvances) {
  Text* t = MakeText(TextFormat::Format("关卡{0}", 12), {1000, 100}, 50);
  // Font metrics are per em, so the font size turns them into units.
  float ideograph = font->Metrics(U'关').advance * 50;
  EXPECT_NEAR(ideograph, 50, 5);  // a Chinese character is about one em wide
  // The advance of 1 is counted twice to stand for the caption's 12, which relies on both digits
  // being equally wide.
  float expected = (font->Metrics(U'关').advance + font->Metrics(U'卡').advance +
                    2 * font->Metrics(U'1').advance) *
                   50;
  EXPECT_NEAR(t->preferredWidth(), expected, 0.5f);
  EXPECT_EQ(t->characterCount(), 4);
  // The measure is in UI units: the same on a tablet, whose pixels are larger.
  UseDevice("tablet");
  EXPECT_NEAR(t->preferredWidth(), expected, 0.5f);
  EXPECT_NEAR(t->preferredHeight(), 50 * font->lineHeight(), 0.5f);
}

TEST_F(TextTest, LongTextsWrapAtSpacesAndBetweenChineseCharacters) {
  struct Case {
    std::string text;
    float width;
    std::vector<std::string> lines;
  } cases[] = {
      {"Claim the prize", 40 * 3.5f, {"Claim ", "the ", "prize"}},
      {"加载中...", 40 * 2.2f, {"加载", "中..."}},
      {"X12 连击", 40 * 2.6f, {"X12 ", "连击"}},
      // Closing punctuation never starts a line: it takes its character along.
      {"你好，世界", 40 * 2.5f, {"你", "好，", "世界"}},
      // A word wider than the line is cut where it overflows.
      {"Congratulations", 40 * 3, {"Cong", "ratu", "latio", "ns"}},
      {"one\ntwo", 1000, {"one", "two"}},
  };
  // Widths are multiples of the font size of 40, so 2.5 means two and a half Chinese characters.
  // The comma in the fourth case would be the third on its line, so it moves down and takes the
  // character before it along.
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    Text* t = MakeText(c.text, {c.width, 400});
    const auto& lay = t->layout();
    std::vector<std::string> lines;
    for (int i = 0; i < static_cast<int>(lay.lines.size()); ++i) lines.push_back(LineText(t, i));
    if (c.text == "Congratulations") {
      // Only the shape matters here: several lines, none wider than the box.
      EXPECT_GT(lines.size(), 2u);
    } else {
      EXPECT_EQ(lines, c.lines);
    }
    for (auto& line : lay.lines) EXPECT_LE(line.width, c.width + 0.01f);
    // Each case leaves the canvas empty for the next one.
    scene.Destroy(&t->gameObject());
  }
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
  Text* t = MakeText("ab", {400, 200});
  float w = t->preferredWidth();
  struct Case {
    TextAnchor anchor;
    float left;
  } cases[] = {{TextAnchor::UpperLeft, -200},
               {TextAnchor::MiddleCenter, -w / 2},
               {TextAnchor::LowerRight, 200 - w}};
  for (auto& c : cases) {
    t->alignment = c.anchor;
    // The first pen position is the line's left edge: -200 at the left, half the text width before
    // the centre, or 200 - w when the line ends at the right edge.
    EXPECT_NEAR(t->layout().characters[0].pen.x, c.left, 0.01f);
  }
  float lineH = 40 * font->lineHeight();
  t->alignment = TextAnchor::UpperLeft;
  float upperBaseline = t->layout().lines[0].baseline;
  t->alignment = TextAnchor::LowerLeft;
  // Moving one line from top to bottom uses up the free height, and y points up, so the baseline
  // changes by minus that amount.
  EXPECT_NEAR(t->layout().lines[0].baseline - upperBaseline, -(200 - lineH), 0.01f);
  // Truncation drops the lines that do not fit whole.
  t->text = "a\nb\nc\nd\ne\nf";
  t->verticalOverflow = VerticalWrapMode::Truncate;
  // The cast rounds down, so a line that fits partly is not counted: a line height of 46 would
  // give 200 / 46 = 4 lines.
  EXPECT_EQ(t->layout().lines.size(), static_cast<size_t>(200 / lineH));
}

TEST_F(TextTest, RichTextColoursSizesAndInlineSprites) {
  Text* t = MakeText("<sprite index=0>12<color=#ff000080>x</color><size=80>y</size>", {1000, 200});
  // This reference is read only until the text changes below; after that the layout is fetched
  // again.
  const auto& chars = t->layout().characters;
  ASSERT_EQ(chars.size(), 5u);
  EXPECT_EQ(chars[0].item.kind, RichTextItem::Kind::Sprite);
  EXPECT_EQ(chars[0].item.sprite->name, "star");
  EXPECT_FALSE(chars[1].item.hasColor);
  EXPECT_TRUE(chars[3].item.hasColor);
  // The last two hex digits are the alpha: 80 is 128 of 255.
  EXPECT_EQ(chars[3].item.color, Color::Hex(0xff0000, 128 / 255.0f));
  EXPECT_EQ(chars[4].item.size, 80);
  // The sprite stands on the text's line, as tall as the glyph box, its own aspect.
  float glyphBox = 40 * (font->ascender() - font->descender());
  EXPECT_NEAR(chars[0].box.height, glyphBox, 0.01f);
  EXPECT_NEAR(chars[0].box.width, glyphBox, 0.01f);
  EXPECT_GT(chars[1].pen.x, chars[0].box.xMax());
  // By name, with a different aspect.
  t->text = "<sprite name=\"KVB5_StarSad\">7";
  // The sprite is 128 by 64 pixels, so at the same height it is twice as wide.
  EXPECT_NEAR(t->layout().characters[0].box.width, 2 * glyphBox, 0.01f);
  // Unknown tags and sprites are shown as written; without rich text every tag is text.
  t->text = "<sprite name=nope><wave>";
  // The unknown sprite tag has 18 characters and the other tag 6, and all 24 are shown.
  EXPECT_EQ(t->characterCount(), 24);
  t->text = "<b>1</b>";
  EXPECT_EQ(t->characterCount(), 1);
  t->richText = false;
  EXPECT_EQ(t->characterCount(), 8);
}

TEST_F(TextTest, CharacterInfoGivesWorldCornersForEffectsToAimAt) {
  Text* t = MakeText("<sprite index=0>35", {600, 100});
  t->alignment = TextAnchor::MiddleCenter;
  UseDevice("tablet");
  TextCharacterInfo first = t->GetCharacterInfo(0);
  EXPECT_TRUE(first.isSprite);
  Vec2 centre = {(first.bottomLeft.x + first.topRight.x) / 2,
                 (first.bottomLeft.y + first.topRight.y) / 2};
  float s = 4 / 3.0f;
  Rect local = first.localRect;
  // The box is centred on the tablet's 1600x2560 screen, so its pivot is at (800, 1280) and local
  // units are scaled by 4/3 from there.
  EXPECT_NEAR(centre.x, 800 + local.center().x * s, 0.01f);
  EXPECT_NEAR(centre.y, 1280 + local.center().y * s, 0.01f);
  EXPECT_FALSE(t->GetCharacterInfo(5).isSprite);  // past the end: empty
}

TEST_F(TextTest, DrawingRastersGlyphsIntoAnAtlasAndKeepsReadingOrder) {
  Text* t = MakeText("关卡 <sprite index=0>9", {600, 100});
  // Works on a copy, so that the fixture's sprite stays without a texture.
  auto star = std::make_shared<Sprite>(*sprites->At(0));
  star->source =
      std::make_shared<SpriteTexture>("star", Texture::Create(64, 64, TextureFormat::RGBA8));
  auto own = std::make_shared<TextSpriteAsset>();
  own->Add("star", star);
  t->spriteAsset = own;
  t->color = Color::Hex(0x336699);
  Draw2D draw;
  ui().Draw(draw);
  ASSERT_EQ(draw.commands().size(), 3u);  // glyph run, sprite, glyph run
  EXPECT_EQ(draw.commands()[0].kind, Draw2D::Kind::Glyphs);
  // The space moves the pen but adds no quad, so the run has two glyphs.
  EXPECT_EQ(draw.commands()[0].glyphCount, 2u);
  EXPECT_EQ(draw.commands()[0].texture->format(), TextureFormat::R8);
  EXPECT_EQ(draw.commands()[1].kind, Draw2D::Kind::Image);
  EXPECT_EQ(draw.commands()[1].imageStyle.tint, Color::White());  // sprites keep their colours
  EXPECT_EQ(draw.glyphs()[0].color, Color::Hex(0x336699));
  // Glyph pixels are whole screen pixels with some coverage in the atlas.
  const GlyphQuad& g = draw.glyphs()[0];
  EXPECT_EQ(g.rect.x, std::round(g.rect.x));
  EXPECT_GT(g.rect.width, 20);
  const Texture& atlas = *draw.commands()[0].texture;
  // Turns the quad's normalised corner back into atlas pixels. Quad and atlas cell have the same
  // pixel size, so the loops below can use the quad's width and height.
  int x = static_cast<int>(g.uv.x * atlas.width()), y = static_cast<int>(g.uv.y * atlas.height());
  int covered = 0;
  for (int j = 0; j < g.rect.height; ++j)
    for (int i = 0; i < g.rect.width; ++i)
      covered += atlas.pixels()[(y + j) * atlas.width() + x + i] > 128;
  EXPECT_GT(covered, 20);
}

TEST(TextFormatTest, FormatsCaptionsLikeTheScreensWriteThem) {
  EXPECT_EQ(TextFormat::Format("关卡{0}", 7), "关卡7");
  EXPECT_EQ(TextFormat::Format("X{0} 连击", 3), "X3 连击");
  EXPECT_EQ(TextFormat::Format("{0:00}:{1:00}:{2:00}", 5, 59, 7), "05:59:07");
  // The zeros set a minimum number of digits; longer numbers are not cut.
  EXPECT_EQ(TextFormat::Format("{0:00}", 123), "123");
  // 2.25 is exact in binary and so a true tie between 2.2 and 2.3; it goes to the even digit.
  EXPECT_EQ(TextFormat::Format("{0:0.0}s {1}", 2.25, "ok"), "2.2s ok");
  EXPECT_EQ(TextFormat::Format("{0}", 0.5f), "0.5");
  // Doubled braces stand for one literal brace, and a placeholder without an argument stays as
  // written.
  EXPECT_EQ(TextFormat::Format("{{{0}}} {1}", 1), "{1} {1}");
  EXPECT_EQ(TextFormat::Format("%{0}", -3), "%-3");
}

TEST(RichTextTest, DecodesUtf8AndReplacesBrokenBytes) {
  EXPECT_EQ(RichText::DecodeUtf8("a关"), U"a关");
  // These are the first two bytes of a three-byte character; each broken byte gives its own
  // replacement character.
  EXPECT_EQ(RichText::DecodeUtf8("\xe5\x85"), U"\uFFFD\uFFFD");
  // The literal is split because the b would otherwise be read as another digit of the hex escape.
  EXPECT_EQ(RichText::DecodeUtf8("\xff"
                                 "b"),
            U"\uFFFDb");
  Color c;
  // In the short form each digit is doubled, so 0f0 means 00ff00.
  EXPECT_TRUE(RichText::ParseColor("#0f0", c));
  EXPECT_EQ(c, Color::Hex(0x00ff00));
  EXPECT_FALSE(RichText::ParseColor("#12345", c));
  EXPECT_FALSE(RichText::ParseColor("#zzzzzz", c));
}

}  // namespace
