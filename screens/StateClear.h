#pragma once

#include "screens/SimplePopup.h"

// The popup "Clear": the level cleared popup, shown as its panel and title.
class StateClear : public SimplePopup {};
