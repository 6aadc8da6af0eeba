#pragma once

#include <functional>

// Whether the player agreed to attribution and social tracking. The answer comes from the
// consent prompt; until a source is installed the answer is "not given", so nothing is
// sent to those two destinations. Read on the main thread (and by tools).
class TrackingConsent {
 public:
  using Source = std::function<bool()>;
  // Null restores "not given".
  static void SetSource(Source source) { source_() = std::move(source); }
  static bool HasConsent() { return source_() ? source_()() : false; }

 private:
  static Source& source_() {
    static Source s;
    return s;
  }
};
