#pragma once

#include "ui/ToggleButton.h"

// A music switch. The game plays no music, so clicking it and refreshing it do nothing.
class ButtonMusic : public engine::Cloneable<ButtonMusic, ToggleButton> {};
