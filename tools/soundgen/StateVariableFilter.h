#pragma once

namespace soundgen {

// Topology-preserving state-variable filter: stays stable while its cutoff moves
// every sample, which the sweeps (whooshes, meows, brass) rely on.
class StateVariableFilter {
 public:
  struct Outputs {
    float low;
    float band;
    float high;
  };

  explicit StateVariableFilter(int sampleRate) : sampleRate_(sampleRate) {}

  // One sample through the filter at `cutoffHz` with resonance `q` (0.5 = soft).
  Outputs Process(float input, double cutoffHz, double q);
  void Reset() { ic1_ = ic2_ = 0; }

 private:
  int sampleRate_;
  double ic1_ = 0;
  double ic2_ = 0;
};

}  // namespace soundgen
