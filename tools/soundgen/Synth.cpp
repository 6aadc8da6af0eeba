/*
 * Renders voices by filling a new buffer sample by sample from functions of time. Additive is the
 * core of the tonal voices: it sums sines whose pitch and loudness come from curves and partial
 * lists, and voices such as Bell, Pluck and Brass differ mainly in what they hand to it. The noise
 * voices pass seeded noise through state-variable filters under an envelope, and Click and Timpani
 * mix both kinds. A Synth holds only its sample rate, so phases, filter states and noise
 * generators live inside one call and voices cannot disturb each other.
 */
#include "tools/soundgen/Synth.h"

#include "tools/soundgen/Noise.h"
#include "tools/soundgen/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

// Smooth 0 -> 1 over [0, 1] (raised cosine), for click-free attacks.
double SmoothStep(double x) {
  // Clamping lets callers pass times before or after the ramp, as Vibrato and Adsr do, and get a
  // steady 0 or 1.
  x = std::clamp(x, 0.0, 1.0);
  return 0.5 - 0.5 * std::cos(M_PI * x);
}

}  // namespace

// Twelve notes double the frequency: 81 gives 440 * 2^(12/12) = 880 Hz. Fractional notes work too.
double Synth::Note(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

Curve Synth::Constant(double value) {
  return [value](double) { return value; };
}

// Needs at least one point, with times in ascending order, because the first point at or after t
// ends the search. Two points at the same time make a step: with (0, 1), (1, 2), (1, 5) the curve
// reaches 2 at t = 1 and continues from 5 just after it.
Curve Synth::Keys(std::vector<std::pair<double, double>> points) {
  return [points = std::move(points)](double t) {
    if (t <= points.front().first) return points.front().second;
    for (size_t i = 1; i < points.size(); ++i) {
      if (t <= points[i].first) {
        const auto& [t0, v0] = points[i - 1];
        const auto& [t1, v1] = points[i];
        const double x = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0;
        return v0 + (v1 - v0) * x;
      }
    }
    return points.back().second;
  };
}

Curve Synth::Vibrato(Curve base, double hz, double depth, double delay) {
  return [base = std::move(base), hz, depth, delay](double t) {
    const double fadeIn = SmoothStep((t - delay) / 0.2);
    return base(t) * (1.0 + depth * fadeIn * std::sin(kTwoPi * hz * t));
  };
}

// Both branches meet at 1 when t equals attack. An attack of 0 never reaches the division and
// starts at full level.
double Synth::AttackDecay(double t, double attack, double decay) {
  if (t < 0) return 0;
  if (t < attack) return SmoothStep(t / attack);
  return std::exp(-(t - attack) / decay);
}

// The release scales the level reached at noteOff rather than the sustain level, so a note let go
// during its attack or decay does not jump. The result is zero from noteOff + release onwards.
double Synth::Adsr(double t, double attack, double decay, double sustain, double noteOff, double release) {
  auto held = [&](double u) {
    if (u < attack) return SmoothStep(u / attack);
    return sustain + (1.0 - sustain) * std::exp(-(u - attack) / decay);
  };
  if (t < 0) return 0;
  if (t < noteOff) return held(t);
  const double fall = 1.0 - SmoothStep((t - noteOff) / release);
  return held(noteOff) * fall;
}

std::vector<Partial> Synth::Harmonics(int count, double tilt, bool oddOnly) {
  std::vector<Partial> out;
  for (int k = 1; k <= count; ++k) {
    if (oddOnly && k % 2 == 0) continue;
    out.push_back({static_cast<double>(k), 1.0 / std::pow(k, tilt)});
  }
  return out;
}

Signal Synth::Additive(double seconds, const Curve& freq, const std::vector<Partial>& partials,
                       const Curve& amp) const {
  Signal out(rate_, seconds);
  std::vector<double> phase(partials.size(), 0.0);
  const double nyquistSafe = 0.45 * rate_;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = out.TimeOf(i);
    const double f0 = freq(t);
    double sum = 0;
    for (size_t p = 0; p < partials.size(); ++p) {
      const double f = f0 * partials[p].ratio;
      // Phase is accumulated rather than computed as frequency times time, because with a moving
      // pitch the product would jump and click. Wrapping by one turn keeps the value small without
      // changing the sine.
      phase[p] += kTwoPi * f / rate_;
      if (phase[p] > kTwoPi) phase[p] -= kTwoPi;
      // Partials fade out as they near the Nyquist limit instead of aliasing.
      const double band = std::clamp((nyquistSafe - f) / (0.05 * rate_), 0.0, 1.0);
      // At 44100 Hz a partial keeps full gain up to 17640 Hz, has half at 18742.5 and is silent
      // from 19845. Its phase has already advanced, so it returns in step if the pitch falls.
      if (band <= 0) continue;
      double g = partials[p].gain * band;
      if (partials[p].decay > 0) g *= std::exp(-t / partials[p].decay);
      sum += g * std::sin(phase[p]);
    }
    out[i] = static_cast<float>(sum * amp(t));
  }
  // Voices are often cut before they have fully died away; end them on zero.
  out.FadeEdges(0.0, 0.006);
  return out;
}

Signal Synth::Sine(double seconds, const Curve& freq, const Curve& amp) const {
  return Additive(seconds, freq, {{1.0, 1.0}}, amp);
}

// The amplitude curve supplies only a 3 ms attack; the fading comes from the partials, whose decay
// times shrink from `decay` to 0.16 of it.
Signal Synth::Bell(double freq, double seconds, double decay) const {
  const std::vector<Partial> partials = {
      {1.0, 1.0, decay},         {2.0, 0.55, decay * 0.6},   {3.01, 0.22, decay * 0.4},
      {4.17, 0.18, decay * 0.3}, {5.43, 0.10, decay * 0.22}, {6.79, 0.06, decay * 0.16},
  };
  return Additive(seconds, Constant(freq), partials, [](double t) { return SmoothStep(t / 0.003); });
}

Signal Synth::Marimba(double freq, double seconds) const {
  const std::vector<Partial> partials = {
      {1.0, 1.0, 0.32}, {4.0, 0.35, 0.06}, {9.2, 0.08, 0.02}, {2.0, 0.08, 0.15}};
  return Additive(seconds, Constant(freq), partials, [](double t) { return SmoothStep(t / 0.004); });
}

Signal Synth::Pluck(double freq, double seconds, double decay) const {
  std::vector<Partial> partials;
  // The sine factor is practically zero at k = 5 and 10, the harmonics with a node at the plucking
  // point. Decay time falls from `decay` at k = 1 to about an eighth of it at k = 14.
  for (int k = 1; k <= 14; ++k) {
    // Plucked a fifth of the way along the string: a soft, rounded spectrum.
    const double shape = std::fabs(std::sin(k * M_PI * 0.2)) / std::pow(k, 1.4);
    partials.push_back({static_cast<double>(k), shape, decay / (1.0 + 0.55 * (k - 1))});
  }
  return Additive(seconds, Constant(freq), partials, [](double t) { return SmoothStep(t / 0.004); });
}

// The glide fills the first 35% of the voice and eases out, moving in pitch ratio, so both
// frequencies must be positive. From 400 to 1600 Hz, halfway through the glide the exponent is
// 0.75 and the pitch about 1131 Hz.
Signal Synth::Pop(double from, double to, double seconds) const {
  const double glide = seconds * 0.35;
  auto pitch = [from, to, glide](double t) {
    const double x = std::min(t / glide, 1.0);
    return from * std::pow(to / from, 1.0 - (1.0 - x) * (1.0 - x));
  };
  const double decay = seconds / 4.5;
  return Additive(seconds, pitch, {{1.0, 1.0}, {2.0, 0.12}},
                  [decay](double t) { return AttackDecay(t, 0.003, decay); });
}

Signal Synth::Click(double freq, double seconds, uint64_t seed) const {
  Signal out(rate_, seconds);
  Noise noise(seed);
  StateVariableFilter filter(rate_);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = out.TimeOf(i);
    // The envelope is applied before the filter, so the resonance can ring on after the noise
    // burst has died.
    const float burst = noise.White() * static_cast<float>(AttackDecay(t, 0.0006, 0.004));
    out[i] = filter.Process(burst, freq * 1.8, 4.0).band;
  }
  Signal wood = Additive(seconds, Constant(freq), {{1.0, 1.0}, {2.7, 0.3}},
                         [](double t) { return AttackDecay(t, 0.001, 0.012); });
  out.Mix(wood, 0, 0.6f);
  return out;
}

Signal Synth::Whoosh(double seconds, double fStart, double fPeak, double fEnd, double peakAt,
                     uint64_t seed) const {
  Signal out(rate_, seconds);
  Noise noise(seed);
  StateVariableFilter filter(rate_);
  StateVariableFilter smooth(rate_);
  for (size_t i = 0; i < out.size(); ++i) {
    // x is the position within the clip, 0 to 1. With 200 Hz rising to 3200 Hz at peakAt 0.5, x =
    // 0.25 gives 200 * 16^0.5 = 800 Hz. Both halves meet at fPeak and full gain, so the turn is
    // smooth.
    const double x = out.TimeOf(i) / seconds;
    // Exponential sweep (even steps in pitch) up to the peak and back down.
    const double centre = x < peakAt ? fStart * std::pow(fPeak / fStart, x / peakAt)
                                     : fPeak * std::pow(fEnd / fPeak, (x - peakAt) / (1.0 - peakAt));
    const double rise = x < peakAt ? SmoothStep(x / peakAt) : 1.0;
    const double fall = x < peakAt ? 1.0 : 1.0 - SmoothStep((x - peakAt) / (1.0 - peakAt));
    const float band = filter.Process(noise.White(), centre, 1.3).band;
    // A low-pass that follows at 2.5 times the centre trims the hiss the band-pass leaves above
    // it.
    out[i] = smooth.Process(band, centre * 2.5, 0.6).low * static_cast<float>(rise * fall);
  }
  return out;
}

Signal Synth::Sparkles(double seconds, int count, double lowHz, double highHz, uint64_t seed) const {
  Signal out(rate_, seconds);
  Noise noise(seed);
  for (int i = 0; i < count; ++i) {
    // The order of the random draws is part of the sound: swapping or adding one changes the clip
    // for the same seed. Frequencies are spread evenly in pitch, so a draw of 0.5 between 2000 and
    // 8000 Hz gives 4000.
    const double at = noise.Range(0.0, seconds * 0.8);
    const double f = lowHz * std::pow(highHz / lowHz, noise.Uniform());
    const double decay = noise.Range(0.04, 0.09);
    Signal blip = Additive(decay * 6, Constant(f), {{1.0, 1.0}, {2.76, 0.25, decay * 0.5}},
                           [decay](double t) { return AttackDecay(t, 0.002, decay); });
    out.Mix(blip, at, static_cast<float>(noise.Range(0.35, 1.0)));
  }
  return out;
}

Signal Synth::Coin(double freq) const {
  // The classic two-step ping: the note, then a fourth above it a moment later.
  Signal out(rate_, 0.0);
  const std::vector<Partial> metal = {{1.0, 1.0}, {2.76, 0.2, 0.05}, {5.4, 0.08, 0.02}};
  // The extra factor takes the first note to zero between 50 and 60 ms, and the second enters at
  // 55 ms, so they overlap briefly without a gap or a click.
  auto first = [](double t) { return AttackDecay(t, 0.002, 0.05) * (1.0 - SmoothStep((t - 0.05) / 0.01)); };
  out.Mix(Additive(0.06, Constant(freq), metal, first), 0.0, 0.7f);
  out.Mix(
      Additive(0.5, Constant(freq * 4.0 / 3.0), metal, [](double t) { return AttackDecay(t, 0.002, 0.11); }),
      0.055);
  return out;
}

Signal Synth::Thump(double from, double to, double seconds) const {
  const double ratio = to / from;
  // The pitch reaches `to` halfway through and stays there; from 120 to 60 Hz it passes about 85
  // Hz at a quarter of the length.
  auto pitch = [from, ratio, seconds](double t) {
    return from * std::pow(ratio, std::min(t / (seconds * 0.5), 1.0));
  };
  return Additive(seconds, pitch, {{1.0, 1.0}, {2.0, 0.2, 0.05}},
                  [seconds](double t) { return AttackDecay(t, 0.004, seconds / 4.0); });
}

// The release ends 20 ms before the clip does, unless the clip is so short that the 0.05 s minimum
// for noteOff applies. The low-pass cutoff starts at 2.5 times the note, peaks at 7.5 times after
// 30 ms and falls back.
Signal Synth::Brass(double freq, double seconds) const {
  const double noteOff = std::max(0.05, seconds - 0.12);
  Signal out = Additive(seconds, Vibrato(Constant(freq), 5.0, 0.004, 0.25), Harmonics(26, 1.0),
                        [noteOff](double t) { return Adsr(t, 0.025, 0.2, 0.75, noteOff, 0.1); });
  // The tone opens up on the attack like a real horn, then mellows.
  LowPass(
      out, [freq](double t) { return freq * (2.5 + 5.0 * AttackDecay(t, 0.03, 0.25)); }, 0.8);
  return out;
}

Signal Synth::Strings(double freq, double seconds, uint64_t seed) const {
  Noise noise(seed);
  const double noteOff = std::max(0.1, seconds - 0.35);
  Signal out(rate_, seconds);
  // Three slightly detuned voices, each with its own vibrato rate, drift against one another and
  // sound like a section rather than one player.
  for (double cents : {-7.0, 0.0, 6.0}) {
    const double f = freq * std::pow(2.0, cents / 1200.0);
    const double rate = 5.2 + noise.Range(-0.4, 0.4);
    Signal voice = Additive(seconds, Vibrato(Constant(f), rate, 0.003, 0.15), Harmonics(18, 1.1),
                            [noteOff](double t) { return Adsr(t, 0.14, 0.4, 0.85, noteOff, 0.3); });
    out.Mix(voice, 0.0, 0.4f);
  }
  // The cutoff follows the note at six times its frequency until the 3200 Hz cap takes over, at
  // about 533 Hz.
  LowPass(out, Constant(std::min(3200.0, freq * 6.0)), 0.7);
  return out;
}

Signal Synth::Timpani(double freq, double seconds, uint64_t seed) const {
  // The skin starts 6% sharp and settles within a few multiples of 40 ms: a 100 Hz drum begins at
  // 106 Hz.
  auto pitch = [freq](double t) { return freq * (1.0 + 0.06 * std::exp(-t / 0.04)); };
  Signal out = Additive(seconds, pitch, {{1.0, 1.0, 0.7}, {1.5, 0.5, 0.35}, {1.99, 0.3, 0.25}},
                        [](double t) { return SmoothStep(t / 0.004); });
  Signal hit(rate_, 0.08);
  Noise noise(seed);
  StateVariableFilter filter(rate_);
  for (size_t i = 0; i < hit.size(); ++i) {
    const float n = noise.White() * static_cast<float>(AttackDecay(hit.TimeOf(i), 0.001, 0.015));
    hit[i] = filter.Process(n, 600.0, 0.7).low;
  }
  hit.FadeEdges(0.0, 0.006);
  out.Mix(hit, 0.0, 0.8f);
  return out;
}

Signal Synth::Cymbal(double seconds, bool swell, uint64_t seed) const {
  Signal out(rate_, seconds);
  Noise noise(seed);
  StateVariableFilter filter(rate_);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = out.TimeOf(i);
    // Squaring the ramp holds the swell back: halfway through it is at 0.25. It ends at full
    // level, which is why the closing fade is needed.
    const double env =
        swell ? SmoothStep(t / seconds) * SmoothStep(t / seconds) : AttackDecay(t, 0.002, seconds / 6.0);
    out[i] = filter.Process(noise.White(), 7000.0, 0.6).high * static_cast<float>(env);
  }
  out.FadeEdges(0.0, 0.006);
  return out;
}

Signal Synth::Meow(double seconds, const Curve& pitch, const std::function<Formants(double)>& vowel,
                   const Curve& amp, uint64_t seed) const {
  // The source stays at constant level and amp is applied after the filters, so voice and breath
  // swell and fade together. The formant filters run side by side on the same source, each with
  // its own state, and follow the vowel on every sample.
  Signal source = Additive(seconds, pitch, Harmonics(24, 0.9), Constant(1.0));
  Signal out(rate_, seconds);
  Noise noise(seed);
  StateVariableFilter f1(rate_), f2(rate_), f3(rate_), breath(rate_);
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = out.TimeOf(i);
    const Formants v = vowel(t);
    const float x = source[i];
    const float air = breath.Process(noise.White(), v.f2, 2.0).band * 0.12f;
    const float y = f1.Process(x, v.f1, 5.0).band + 0.7f * f2.Process(x, v.f2, 7.0).band +
                    0.3f * f3.Process(x, v.f3, 8.0).band;
    out[i] = (y + air) * static_cast<float>(amp(t));
  }
  // Real cats are buzzy, but the top harmonics of a synthetic source are just harsh.
  LowPass(out, Constant(6000.0), 0.7);
  return out;
}

// Works in place, starting from a silent filter. The curve may ask for any cutoff, since Process
// limits it to between 10 Hz and 0.45 of the sample rate.
void Synth::LowPass(Signal& signal, const Curve& cutoff, double q) const {
  StateVariableFilter filter(rate_);
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = filter.Process(signal[i], cutoff(signal.TimeOf(i)), q).low;
}

void Synth::HighPass(Signal& signal, const Curve& cutoff, double q) const {
  StateVariableFilter filter(rate_);
  for (size_t i = 0; i < signal.size(); ++i)
    signal[i] = filter.Process(signal[i], cutoff(signal.TimeOf(i)), q).high;
}

}  // namespace soundgen
