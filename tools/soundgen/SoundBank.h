#pragma once

#include "tools/soundgen/Signal.h"
#include "tools/soundgen/Synth.h"

#include <functional>
#include <string>
#include <vector>

namespace soundgen {

// How one clip is made: its file name (the exact name the game plays), sample rate and
// the recipe that mixes it from the synth's voices.
struct SoundRecipe {
  std::string name;
  int sampleRate;
  std::function<Signal(const Synth&)> make;
};

// Every clip the game plays, and the final polish each one gets before it is written.
class SoundBank {
 public:
  static std::vector<SoundRecipe> All();
  // DC removed, silent tail trimmed, click-free edges, peak at -3 dBFS.
  static Signal Finish(Signal signal);
};

}  // namespace soundgen
