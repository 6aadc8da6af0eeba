/*
 * Solves a trapezoidal state-variable filter one sample at a time; all three outputs come from the
 * same two integrator states, so samples must arrive in order.
 */
#include "tools/soundgen/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

StateVariableFilter::Outputs StateVariableFilter::Process(float input, double cutoffHz, double q) {
  // The tangent below blows up at half the sample rate, so the cutoff stops short of it.
  const double fc = std::clamp(cutoffHz, 10.0, 0.45 * sampleRate_);
  const double g = std::tan(M_PI * fc / sampleRate_);
  const double k = 1.0 / std::max(q, 0.05);
  const double a1 = 1.0 / (1.0 + g * (g + k));
  const double a2 = g * a1;
  const double a3 = g * a2;
  const double v3 = input - ic2_;
  const double v1 = a1 * ic1_ + a2 * v3;
  const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {static_cast<float>(v2), static_cast<float>(v1), static_cast<float>(input - k * v1 - v2)};
}

}  // namespace soundgen
