#pragma once

#include "screens/SimplePopup.h"

// The popup "Fail": the level failed popup, shown as its panel and title.
class StateFail : public SimplePopup {};
