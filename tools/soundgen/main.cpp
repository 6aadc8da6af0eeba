// twinfall-soundgen: synthesises every sound clip the game plays into a folder
// (normally assets/Sounds), one 16-bit mono WAV per clip, named as the game plays it.
// The output is deterministic, so regenerating leaves the committed files unchanged.

#include "tools/soundgen/SoundBank.h"
#include "tools/soundgen/Synth.h"
#include "tools/soundgen/WavWriter.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <assets/Sounds dir>\n", argc > 0 ? argv[0] : "twinfall-soundgen");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "error: cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
    return 1;
  }
  size_t totalBytes = 0;
  int count = 0;
  for (const soundgen::SoundRecipe& recipe : soundgen::SoundBank::All()) {
    const soundgen::Synth synth(recipe.sampleRate);
    const soundgen::Signal clip = soundgen::SoundBank::Finish(recipe.make(synth));
    std::string error;
    if (!soundgen::WavWriter::Write(dir / (recipe.name + ".wav"), clip, error)) {
      std::fprintf(stderr, "error: %s\n", error.c_str());
      return 1;
    }
    std::printf("%-20s %5.2f s\n", recipe.name.c_str(), clip.seconds());
    totalBytes += 44 + clip.size() * 2;
    ++count;
  }
  std::printf("wrote %d clips, %zu KB, to %s\n", count, totalBytes / 1024, dir.string().c_str());
  return 0;
}
