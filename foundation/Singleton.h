#pragma once

namespace Pelorin {

// A plain (non-scene) object created once, when first used, and kept for the run.
template <class T>
class Singleton {
 public:
  static T* instance() {
    static T singleton;
    return &singleton;
  }
  static T* I() { return instance(); }

 protected:
  Singleton() = default;
};

}  // namespace Pelorin
