#pragma once

#include "screens/SimplePopup.h"

// The popup "NewPackProgress": the pack progress popup, shown as its panel and title.
class StateNewPackProgress : public SimplePopup {};
