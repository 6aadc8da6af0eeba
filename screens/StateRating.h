#pragma once

#include "screens/SimplePopup.h"

// The popup "Rating": the rating request, shown as its panel and title.
class StateRating : public SimplePopup {};
