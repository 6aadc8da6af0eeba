#pragma once

#include "tools/soundgen/Signal.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace soundgen {

// A value over time (seconds from the start of a voice): a pitch in Hz, a gain, a cutoff.
using Curve = std::function<double(double)>;

// One sine component of an additive voice: frequency ratio to the fundamental, gain, and
// its own exponential decay time (seconds to fall to 1/e; 0 keeps it steady).
struct Partial {
  double ratio;
  double gain;
  double decay = 0;
};

// Formant centres of a vowel-like sound, in Hz.
struct Formants {
  double f1;
  double f2;
  double f3;
};

// The instrument rack of the generator: small voices (plucks, bells, pops, whooshes, a
// synthetic cat, brass and strings) built from additive sines, seeded noise and
// state-variable filters. Every voice returns a fresh Signal at the synth's sample rate.
class Synth {
 public:
  explicit Synth(int sampleRate = 44100) : rate_(sampleRate) {}
  int rate() const { return rate_; }

  // Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
  static double Note(double midi);
  static Curve Constant(double value);
  // Piecewise linear through (time, value) points, held flat outside them.
  static Curve Keys(std::vector<std::pair<double, double>> points);
  // `base` with a slow sine wobble of `depth` (relative) at `hz`, fading in after `delay`.
  static Curve Vibrato(Curve base, double hz, double depth, double delay);
  // Smooth rise over `attack`, then exponential decay with time constant `decay`.
  static double AttackDecay(double t, double attack, double decay);
  // Attack, decay to `sustain`, held until `noteOff`, then released over `release`.
  static double Adsr(double t, double attack, double decay, double sustain, double noteOff, double release);
  // Harmonic series 1..count with gains 1/k^tilt (odd harmonics only if `oddOnly`).
  static std::vector<Partial> Harmonics(int count, double tilt, bool oddOnly = false);

  Signal Additive(double seconds, const Curve& freq, const std::vector<Partial>& partials,
                  const Curve& amp) const;
  Signal Sine(double seconds, const Curve& freq, const Curve& amp) const;
  // Struck metal: slightly inharmonic partials that die away faster the higher they are.
  Signal Bell(double freq, double seconds, double decay) const;
  // Soft mallet on wood: a strong fundamental and a quickly fading fourth-harmonic knock.
  Signal Marimba(double freq, double seconds) const;
  // Plucked string: a rounded harmonic spectrum whose upper partials fade first.
  Signal Pluck(double freq, double seconds, double decay) const;
  // A bubble-like blip: a sine that glides from `from` to `to` Hz and fades quickly.
  Signal Pop(double from, double to, double seconds) const;
  // A short percussive tick: a resonant noise burst and a tiny woody tone.
  Signal Click(double freq, double seconds, uint64_t seed) const;
  // Band-passed noise whose centre sweeps start -> peak -> end, loudest at `peakAt` (0..1).
  Signal Whoosh(double seconds, double fStart, double fPeak, double fEnd, double peakAt, uint64_t seed) const;
  // `count` tiny high bell blips scattered over `seconds`.
  Signal Sparkles(double seconds, int count, double lowHz, double highHz, uint64_t seed) const;
  // A bright metallic ping of a coin.
  Signal Coin(double freq) const;
  // A low sine thump with a falling pitch.
  Signal Thump(double from, double to, double seconds) const;
  Signal Brass(double freq, double seconds) const;
  Signal Strings(double freq, double seconds, uint64_t seed) const;
  Signal Timpani(double freq, double seconds, uint64_t seed) const;
  Signal Cymbal(double seconds, bool swell, uint64_t seed) const;
  // A synthetic cat: a buzzy harmonic source through three moving formant filters.
  Signal Meow(double seconds, const Curve& pitch, const std::function<Formants(double)>& vowel,
              const Curve& amp, uint64_t seed) const;

  void LowPass(Signal& signal, const Curve& cutoff, double q) const;
  void HighPass(Signal& signal, const Curve& cutoff, double q) const;

 private:
  int rate_;
};

}  // namespace soundgen
