#pragma once

#include "screens/SimplePopup.h"

// The popup "NewPack": the new pack popup, shown as its panel and title.
class StateNewPack : public SimplePopup {};
