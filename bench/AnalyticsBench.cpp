#include <benchmark/benchmark.h>

#include "bench/Percentiles.h"
#include "services/analytics/AnalyticsBackend.h"
#include "services/analytics/AnalyticsOutbox.h"
#include "services/analytics/TrackingManager.h"
#include "tests/support/HeadlessWorld.h"

#include <chrono>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// One general event through the dispatcher into the outbox file (WAL, committed before the
// call returns), on the calling thread. No destination: the uploader never runs.
void BM_TrackEvent(benchmark::State& state) {
  testing_support::TempDir dir;
  AnalyticsUploader::Options o;
  o.outboxPath = dir.path() + "/" + AnalyticsOutbox::FILE_NAME;
  auto backend = AnalyticsBackend::Open(o, 1000000, nullptr);
  AnalyticsBackend::SetCurrent(backend.get());
  {
    testing_support::HeadlessWorld world;
    TrackingManager* tracking = TrackingManager::I();
    std::vector<double> us;
    int level = 0;
    for (auto _ : state) {
      auto t0 = Clock::now();
      tracking->TrackEvent("Clear", "level", std::to_string(++level % 500));
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
      if (tracking->recorded().size() > 1000) tracking->ClearRecorded();
    }
    ReportPercentiles(state, us, "us");
  }
  AnalyticsBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_TrackEvent)->Unit(benchmark::kMicrosecond)->Iterations(5000);

// The same with the writes of one frame (here 8 events, a level clear's worth) in one
// transaction: what batching would save, at the price of a frame's events on a crash.
void BM_TrackEventBatched(benchmark::State& state) {
  testing_support::TempDir dir;
  AnalyticsUploader::Options o;
  o.outboxPath = dir.path() + "/" + AnalyticsOutbox::FILE_NAME;
  auto backend = AnalyticsBackend::Open(o, 1000000, nullptr);
  AnalyticsBackend::SetCurrent(backend.get());
  {
    testing_support::HeadlessWorld world;
    TrackingManager* tracking = TrackingManager::I();
    std::vector<double> us;
    int level = 0;
    for (auto _ : state) {
      auto t0 = Clock::now();
      {
        AnalyticsOutbox::Batch frame(backend->outbox());
        for (int i = 0; i < 8; ++i) tracking->TrackEvent("Clear", "level", std::to_string(++level % 500));
      }
      us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 8);
      if (tracking->recorded().size() > 1000) tracking->ClearRecorded();
    }
    ReportPercentiles(state, us, "us_per_event");
  }
  AnalyticsBackend::SetCurrent(nullptr);
}
BENCHMARK(BM_TrackEventBatched)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace
