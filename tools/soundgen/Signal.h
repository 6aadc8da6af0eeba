#pragma once

#include <cstddef>
#include <vector>

namespace soundgen {

// A mono buffer of float samples (nominal range -1..1) at a fixed sample rate.
// Every generator returns one; recipes mix them together at time offsets and the
// finished clip is cleaned up (DC, edges, tail, peak level) before it is written.
class Signal {
 public:
  explicit Signal(int sampleRate = 44100, double seconds = 0);

  int sampleRate() const { return sampleRate_; }
  size_t size() const { return samples_.size(); }
  double seconds() const { return static_cast<double>(samples_.size()) / sampleRate_; }
  float& operator[](size_t i) { return samples_[i]; }
  float operator[](size_t i) const { return samples_[i]; }
  const std::vector<float>& samples() const { return samples_; }

  // Time of sample i in seconds.
  double TimeOf(size_t i) const { return static_cast<double>(i) / sampleRate_; }

  // Adds `other` (same rate) times `gain`, starting at `atSeconds`; grows as needed.
  void Mix(const Signal& other, double atSeconds, float gain = 1.0f);
  void Scale(float gain);
  float Peak() const;

  // Removes any DC offset with a gentle high-pass (about 12 Hz).
  void RemoveDc();
  // Raised-cosine ramps at both ends, so the clip starts and stops without a click.
  void FadeEdges(double inSeconds, double outSeconds);
  // Drops the tail once everything after it stays below `relativeDb` of the peak,
  // keeping `keepSeconds` of it for a fade.
  void TrimTail(double relativeDb, double keepSeconds);
  // Scales the clip so that its peak sits at `dbfs` (e.g. -3).
  void NormalizePeak(double dbfs);

 private:
  int sampleRate_;
  std::vector<float> samples_;
};

}  // namespace soundgen
