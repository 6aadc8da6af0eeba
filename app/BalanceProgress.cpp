/*
 * Formats how far a sweep has come and writes it to the given stream. Update decides from the time
 * since the last output and the last count shown whether to write at all, then redraws a bar or
 * prints a line. Finish skips that check and closes with one summary line. Both take their wording
 * from the static Text.
 */
#include "app/BalanceProgress.h"

#include <cmath>

namespace {

constexpr double kTerminalRedrawSeconds = 0.2;
constexpr double kPlainLineSeconds = 10;
constexpr int kBarWidth = 30;

// Rounds before choosing the form, so 3599.6 s becomes 3600 and reads "1h00m" rather than
// "59m60s". Negative input counts as 0.
std::string Duration(double seconds) {
  long long s = std::llround(std::max(0.0, seconds));
  char buf[32];
  if (s >= 3600)
    std::snprintf(buf, sizeof buf, "%lldh%02lldm", s / 3600, s / 60 % 60);
  else
    std::snprintf(buf, sizeof buf, "%lldm%02llds", s / 60, s % 60);
  return buf;
}

}  // namespace

BalanceProgress::BalanceProgress(int total, bool terminal, std::FILE* out)
    : total_(total), terminal_(terminal), out_(out), start_(Clock::now()) {}

double BalanceProgress::Elapsed() const {
  return std::chrono::duration<double>(Clock::now() - start_).count();
}

std::string BalanceProgress::Text(int done, int total, int failed, double elapsedSeconds, bool withTimeLeft) {
  std::string text = std::to_string(done) + "/" + std::to_string(total) + " units";
  if (failed > 0) text += ", " + std::to_string(failed) + " failed";
  // With nothing done the rate would be 0, and the time left is a division by that rate.
  if (done == 0 || elapsedSeconds <= 0) return text + ", estimating";
  double perSecond = done / elapsedSeconds;
  char rate[48];
  std::snprintf(rate, sizeof rate, ", %.1f units/min", perSecond * 60);
  text += rate;
  // For example 37 of 180 after 185 s is 0.2 units a second, so the other 143 need 715 s: "about
  // 11m55s left".
  if (done < total && withTimeLeft) text += ", about " + Duration((total - done) / perSecond) + " left";
  return text;
}

void BalanceProgress::Update(int done, int failed) {
  double now = Elapsed();
  double every = terminal_ ? kTerminalRedrawSeconds : kPlainLineSeconds;
  // On a terminal a new count is drawn at once, and an unchanged one again after 0.2 s so that the
  // estimate keeps moving.
  if (now - lastDraw_ < every && !(terminal_ && done != lastDone_)) return;
  if (!terminal_ && done == lastDone_) return;
  lastDraw_ = now;
  lastDone_ = done;
  std::string text = Text(done, total_, failed, now);
  if (terminal_) {
    // Rounds down: 37 of 180 fills 1110 / 180 = 6 cells. A total of 0 shows a full bar instead of
    // dividing by zero.
    int filled = total_ > 0 ? kBarWidth * done / total_ : kBarWidth;
    std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '.');
    std::fprintf(out_, "\r\033[K[%s] %s", bar.c_str(), text.c_str());
  } else {
    std::fprintf(out_, "balance: %s\n", text.c_str());
  }
  std::fflush(out_);
}

void BalanceProgress::Finish(int done, int failed, bool interrupted) {
  std::string text = Text(done, total_, failed, Elapsed(), !interrupted);
  std::string took = " in " + Duration(Elapsed());
  if (terminal_) std::fprintf(out_, "\r\033[K");
  std::fprintf(out_, "balance: %s%s%s\n", interrupted ? "stopped at " : "", text.c_str(), took.c_str());
  std::fflush(out_);
}
