/*
 * Starts the built program as a child process with its two output streams sent to files, waits for
 * it to end and reads the files back. Lines then cuts such output into rows.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// POSIX has the program declare this itself. Handing it to posix_spawn gives the child the same
// environment as the test.
extern char** environ;

namespace testing_support {

// Runs the real `twinfall` executable of this build with `args` (no shell), and
// returns its exit status and what it printed.
struct ProcessResult {
  // Stays -1 if the child could not be started or was ended by a signal.
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string TwinfallPath() { return std::string(TWINFALL_BINARY_DIR) + "/app/twinfall"; }

inline ProcessResult RunTwinfall(const std::vector<std::string>& args,
                                 const std::string& scratchDir) {
  ProcessResult result;
  // With files the child can print any amount; a full pipe would block it while the parent sits in
  // waitpid. A later run with the same directory overwrites them.
  std::string outPath = scratchDir + "/stdout.txt", errPath = scratchDir + "/stderr.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string program = TwinfallPath();
  std::vector<char*> argv{program.data()};
  // argv needs writable char pointers. They point into these strings, so the copy must stay alive
  // and unchanged until the spawn call is done.
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
    int status = 0;
    // Must come before the files are read, or the output could be incomplete.
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  result.out = slurp(outPath);
  result.err = slurp(errPath);
  return result;
}

// A final line break adds no empty row: "a\nb\n" gives two lines, and an empty text gives none.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace testing_support
