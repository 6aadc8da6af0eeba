#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/journey/ScreenAnswerer.h"

// The bot's screen knowledge: screen name → maker of its answerer.
using AnswererTable = std::map<std::string, std::function<std::unique_ptr<ScreenAnswerer>()>>;
const AnswererTable& JourneyAnswerers();
