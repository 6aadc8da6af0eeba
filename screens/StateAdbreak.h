#pragma once

#include <functional>

// The ad-break popup ("StateAdbreak"). The match rules set its close callback.
struct StateAdbreak {
  static inline std::function<void()> callback;
};
