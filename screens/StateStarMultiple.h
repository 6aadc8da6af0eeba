#pragma once

#include "screens/SimplePopup.h"

// The popup "StarMultiple": the star multiplier reward, shown as its panel and title.
class StateStarMultiple : public SimplePopup {};
