/*
 * Turns the policy text into fields, splitting on commas, then on the first equals sign, and for
 * visits on plus signs. Values are checked against fixed lists before they are stored, so
 * answerers can compare them without checking again.
 */
#include "app/journey/JourneyPolicy.h"

#include <set>
#include <sstream>

namespace {
bool OneOf(const std::string& v, std::initializer_list<const char*> options) {
  for (const char* o : options)
    if (v == o) return true;
  return false;
}
}  // namespace

// Pairs are stored as they are read: with "rate=yes,ads=maybe", rate is already set in out when
// false is returned. Fields not named keep their value, and a repeated key takes the last one.
bool JourneyPolicy::Parse(const std::string& list, JourneyPolicy& out, std::string* error) {
  std::stringstream in(list);
  std::string pair;
  while (std::getline(in, pair, ',')) {
    if (pair.empty()) continue;
    size_t eq = pair.find('=');
    std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    bool ok = true;
    if (key == "continue" && OneOf(value, {"video", "coins", "no"})) {
      out.continueWith = value;
    } else if (key == "skip" && OneOf(value, {"video", "coins", "no"})) {
      out.skipWith = value;
    } else if (key == "boosters" && OneOf(value, {"use", "buy", "none"})) {
      out.boosters = value;
    } else if (key == "rate" && OneOf(value, {"yes", "no"})) {
      out.rate = value == "yes";
    } else if (key == "ads" && OneOf(value, {"watch", "skip"})) {
      out.skipAds = value == "skip";
    } else if (key == "visit") {
      std::stringstream visits(value);
      std::string v;
      while (std::getline(visits, v, '+')) {
        if (v == "settings") out.visitSettings = true;
        else if (v == "pause") out.visitPause = true;
        else if (v == "leaderboard") out.visitLeaderboard = true;
        else ok = false;
      }
    } else {
      ok = false;
    }
    // The message quotes the whole pair, and a null error pointer is allowed.
    if (!ok) {
      if (error)
        *error = "--policy: '" + pair +
                 "' is not one of continue=video|coins|no, skip=video|coins|no, "
                 "boosters=use|buy|none, rate=yes|no, ads=watch|skip, visit=settings+leaderboard+pause";
      return false;
    }
  }
  return true;
}
