/*
 * Runs units in parallel child processes from a single-threaded loop. Each pass of Run starts
 * children up to the job limit, passes on a stop request, polls the pipes and then collects the
 * children whose output has ended. Spawn sets up a child, Drain gathers its output and Judge turns
 * output and exit status into a result. The signal handler shares just one flag with the loop,
 * which does the actual stopping.
 */
#include "app/BalanceRunner.h"

#include "app/BalanceProgress.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <list>

namespace {

using Clock = std::chrono::steady_clock;

// A handler may interrupt the loop anywhere, so it does no more than set this flag; Run tests it
// on every pass.
volatile std::sig_atomic_t gStopRequested = 0;

// A unit prints one short line; anything past this is not a result.
constexpr size_t kMaxCapture = 64 * 1024;
constexpr int kPollMilliseconds = 200;

void OnStopSignal(int) { gStopRequested = 1; }

// Installs the stop handlers for the length of a run and puts the old ones back.
class StopSignals {
 public:
  StopSignals() {
    // Each run starts with a clear flag, so a stop asked for before Run begins has no effect on
    // it.
    gStopRequested = 0;
    struct sigaction sa = {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: poll returns at once
    sigaction(SIGINT, &sa, &oldInt_);
    sigaction(SIGTERM, &sa, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ = {}, oldTerm_ = {};
};

// State of one running process. A descriptor of -1 means that pipe is closed, and the child is
// collected only after both are.
struct Child {
  BalanceUnit unit;
  pid_t pid = -1;
  int outFd = -1;
  int errFd = -1;
  std::string out, err;
  Clock::time_point started;
  bool timedOut = false;
  bool stopped = false;  // ended by a stop request
};

void CloseFd(int* fd) {
  if (*fd >= 0) close(*fd);
  *fd = -1;
}

// Starts `executable` with the unit's arguments, in a process group of its own so that
// a Ctrl-C at the terminal reaches only the runner, which then ends its children itself.
bool Spawn(const std::string& executable, Child* c, std::string* error) {
  int out[2], err[2];
  // Close-on-exec keeps these ends out of children started later. A sibling holding a write end
  // would keep this child's pipe from ever reaching its end. The dup2 copies made below do not
  // carry the flag, so the child's own output survives execv.
  if (pipe2(out, O_CLOEXEC) != 0) {
    *error = "cannot make a pipe";
    return false;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    *error = "cannot make a pipe";
    return false;
  }
  std::vector<std::string> args = {"twinfall"};
  for (auto& a : c->unit.Arguments()) args.push_back(std::move(a));
  // These pointers refer to the strings inside args, so args must be complete before this loop and
  // must not change until execv.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    // Until execv the child still has the runner's handlers, where a SIGTERM would merely set the
    // child's copy of the flag. With the default action it ends the child.
    struct sigaction dfl = {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGINT, &dfl, nullptr);
    sigaction(SIGTERM, &dfl, nullptr);
    int devnull = open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execv(executable.c_str(), argv.data());
    // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
    // unflushed, and Judge reports the 127 as a bad exit status.
    _exit(127);
  }
  // The parent must drop its write ends, or read would never report the end of the output.
  close(out[1]);
  close(err[1]);
  if (pid < 0) {
    close(out[0]);
    close(err[0]);
    *error = "cannot start a process";
    return false;
  }
  c->pid = pid;
  c->outFd = out[0];
  c->errFd = err[0];
  c->started = Clock::now();
  return true;
}

// Does one read per call, so call it after poll has reported the descriptor. Output past the limit
// is still read and thrown away, since a child facing a full pipe would block. The size is checked
// before appending, so the text can exceed the limit by a little less than one buffer.
void Drain(int* fd, std::string* into) {
  char buf[4096];
  ssize_t n = read(*fd, buf, sizeof buf);
  if (n > 0) {
    if (into->size() < kMaxCapture) into->append(buf, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    CloseFd(fd);
  }
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  return line.size() > 200 ? line.substr(0, 200) + "..." : line;
}

// What the child gave: its own result line, or a failed result saying what went wrong.
BalanceResult Judge(const Child& c, int status, double wallLimit) {
  std::string why;
  // Tested first, because the SIGKILL sent on a timeout would otherwise be reported as "ended by
  // signal 9".
  if (c.timedOut) {
    why = "ran longer than " + std::to_string(static_cast<long long>(wallLimit)) + " s and was ended";
  } else if (WIFSIGNALED(status)) {
    why = "ended by signal " + std::to_string(WTERMSIG(status));
  } else if (!WIFEXITED(status) || (WEXITSTATUS(status) != 0 && WEXITSTATUS(status) != 1)) {
    why = "exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  } else {
    // Status 1 gets here as well as 0: a unit that failed in an orderly way prints its own failed
    // line and exits with 1.
    std::string line = c.out;
    while (!line.empty() && line.back() == '\n') line.pop_back();
    std::string problem;
    if (line.find('\n') != std::string::npos) {
      why = "printed more than one line";
    } else if (auto r = BalanceResult::FromJsonLine(line, &problem)) {
      // The key covers every field of the unit, so a line that differs in seed or configuration
      // alone is refused.
      if (r->unit.SortKey() == c.unit.SortKey()) return *r;
      why = "printed the result of another unit";
    } else {
      why = "printed no result line";
    }
  }
  std::string err = FirstLine(c.err);
  return BalanceResult::Failed(c.unit, err.empty() ? why : why + ": " + err);
}

}  // namespace

void BalanceRunner::RequestStop() { gStopRequested = 1; }

BalanceRunner::Summary BalanceRunner::Run(const std::vector<BalanceUnit>& units, const OnResult& onResult) {
  StopSignals signals;
  Summary summary;
  BalanceProgress progress(static_cast<int>(units.size()), options_.progressIsTerminal);
  const int jobs = std::max(1, options_.jobs);
  std::list<Child> running;
  size_t next = 0;
  bool stopping = false;

  auto deliver = [&](const BalanceResult& r) {
    ++summary.finished;
    if (r.failed()) ++summary.failed;
    onResult(r);
  };

  while (true) {
    // A unit that cannot be started is delivered as failed and takes up no slot, so the loop goes
    // straight on to the next one.
    while (!gStopRequested && next < units.size() && running.size() < static_cast<size_t>(jobs)) {
      Child c;
      c.unit = units[next++];
      std::string error;
      if (!Spawn(options_.executable, &c, &error)) {
        deliver(BalanceResult::Failed(c.unit, error));
        continue;
      }
      running.push_back(std::move(c));
    }
    // The stopping flag makes this happen once, so children get a single SIGTERM. They stay in the
    // list and are collected below like the others.
    if (gStopRequested && !stopping) {
      stopping = true;
      summary.interrupted = true;
      for (auto& c : running) {
        c.stopped = true;
        kill(c.pid, SIGTERM);
      }
    }
    if (running.empty()) break;

    std::vector<pollfd> fds;
    // Entry i belongs to fds[i]. The pointers into the children stay valid while draining because
    // erasing happens only afterwards.
    std::vector<std::pair<int*, std::string*>> targets;
    for (auto& c : running) {
      if (c.outFd >= 0) {
        fds.push_back({c.outFd, POLLIN, 0});
        targets.emplace_back(&c.outFd, &c.out);
      }
      if (c.errFd >= 0) {
        fds.push_back({c.errFd, POLLIN, 0});
        targets.emplace_back(&c.errFd, &c.err);
      }
    }
    // A child whose pipes are closed is about to exit: look again soon.
    int timeout = fds.size() < running.size() * 2 ? 5 : kPollMilliseconds;
    // Two children with all pipes open give 4 descriptors and a wait of up to 200 ms; with one
    // pipe closed, 3 is below 4 and the wait is 5 ms. The limit also lets the age check below run
    // while children are silent. A signal makes poll return -1, which skips draining for this
    // pass.
    if (poll(fds.empty() ? nullptr : fds.data(), fds.size(), timeout) > 0) {
      for (size_t i = 0; i < fds.size(); ++i)
        if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) Drain(targets[i].first, targets[i].second);
    }

    for (auto it = running.begin(); it != running.end();) {
      Child& c = *it;
      double age = std::chrono::duration<double>(Clock::now() - c.started).count();
      if (!c.timedOut && age > options_.unitWallLimitSeconds) {
        c.timedOut = true;
        kill(c.pid, SIGKILL);
      }
      // Collecting waits for the end of both pipes, so Judge sees the complete output. This holds
      // for a killed child too.
      if (c.outFd >= 0 || c.errFd >= 0) {
        ++it;
        continue;
      }
      int status = 0;
      pid_t done = waitpid(c.pid, &status, WNOHANG);
      if (done == 0 || (done < 0 && errno == EINTR)) {
        ++it;
        continue;
      }
      BalanceResult r = Judge(c, status, options_.unitWallLimitSeconds);
      // A unit cut short by a stop is not a failure of the level: it simply did not run.
      if (c.stopped && r.failed()) {
        // A stopped child that had already printed a good result goes to the other branch and is
        // kept.
        ++summary.notRun;
      } else {
        deliver(r);
      }
      it = running.erase(it);
    }
    if (options_.progress) progress.Update(summary.finished, summary.failed);
  }
  // Adds the units never started: with 20 units and 12 taken, 8. After a full run this adds 0.
  summary.notRun += static_cast<int>(units.size() - next);
  if (options_.progress) progress.Finish(summary.finished, summary.failed, summary.interrupted);
  return summary;
}
