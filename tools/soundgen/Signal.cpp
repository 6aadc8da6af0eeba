/*
 * Mixes sample buffers at time offsets and cleans up the result in place. Times in seconds become
 * sample counts through the stored rate, and decibel values become factors by 10^(dB / 20).
 * Trimming and normalising both measure the current peak first, so their result depends on which
 * steps ran before them.
 */
#include "tools/soundgen/Signal.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

Signal::Signal(int sampleRate, double seconds)
    : sampleRate_(sampleRate),
      samples_(static_cast<size_t>(std::max(0.0, std::round(seconds * sampleRate))), 0.0f) {}

void Signal::Mix(const Signal& other, double atSeconds, float gain) {
  // A negative start is clamped to the beginning of the clip.
  const size_t offset = static_cast<size_t>(std::max(0.0, std::round(atSeconds * sampleRate_)));
  if (samples_.size() < offset + other.size()) samples_.resize(offset + other.size(), 0.0f);
  for (size_t i = 0; i < other.size(); ++i) samples_[offset + i] += other[i] * gain;
}

void Signal::Scale(float gain) {
  for (float& s : samples_) s *= gain;
}

float Signal::Peak() const {
  float peak = 0;
  for (float s : samples_) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Signal::RemoveDc() {
  // One-pole DC blocker: y[n] = x[n] - x[n-1] + r * y[n-1].
  const double r = 1.0 - 2.0 * M_PI * 12.0 / sampleRate_;
  double prevIn = 0, prevOut = 0;
  for (float& s : samples_) {
    const double out = s - prevIn + r * prevOut;
    prevIn = s;
    prevOut = out;
    s = static_cast<float>(out);
  }
}

void Signal::FadeEdges(double inSeconds, double outSeconds) {
  const size_t n = samples_.size();
  // Ramps are capped at the clip length; on a short clip they overlap and multiply.
  const size_t in = std::min(n, static_cast<size_t>(inSeconds * sampleRate_));
  const size_t out = std::min(n, static_cast<size_t>(outSeconds * sampleRate_));
  for (size_t i = 0; i < in; ++i) {
    const double w = 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / in);
    samples_[i] *= static_cast<float>(w);
  }
  for (size_t i = 0; i < out; ++i) {
    // The last sample lands exactly on zero.
    const double w = 0.5 - 0.5 * std::cos(M_PI * static_cast<double>(i) / out);
    samples_[n - 1 - i] *= static_cast<float>(w);
  }
}

void Signal::TrimTail(double relativeDb, double keepSeconds) {
  // -60 dB gives 0.001 of the peak. In a silent clip the threshold is 0, no sample is below it,
  // and nothing is cut.
  const float threshold = Peak() * static_cast<float>(std::pow(10.0, relativeDb / 20.0));
  size_t last = samples_.size();
  while (last > 0 && std::fabs(samples_[last - 1]) < threshold) --last;
  const size_t keep = last + static_cast<size_t>(keepSeconds * sampleRate_);
  if (keep < samples_.size()) samples_.resize(keep);
}

void Signal::NormalizePeak(double dbfs) {
  const float peak = Peak();
  // Silence has no peak to divide by and stays as it is.
  if (peak <= 0) return;
  Scale(static_cast<float>(std::pow(10.0, dbfs / 20.0)) / peak);
}

}  // namespace soundgen
