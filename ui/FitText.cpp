#include "ui/FitText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

#include <algorithm>

void FitText::Fit() {
  auto* text = gameObject().GetComponent<engine::Text>();
  if (!text || (text->text == fitted_ && maxWidth == fittedWidth_)) return;
  fitted_ = text->text;
  fittedWidth_ = maxWidth;
  text->fontSize = baseSize;
  if (maxWidth <= 0) return;
  float width = text->preferredWidth();
  if (width <= maxWidth || width <= 0) return;
  // Text width grows with the font size; one step lands within a unit or two.
  text->fontSize = std::max(minSize, baseSize * maxWidth / width);
}
