/*
 * Runs a program as a child process for the tests and returns its exit code and captured output.
 * RunTwinfall puts the binary's path first and calls RunProgram, which is Start followed by
 * Finish; a test that must act on a running child calls those two itself. Both need the same
 * scratchDir, because the output travels through two files there, and the next Start in that
 * folder truncates them.
 */
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace balance_test {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string TwinfallPath() { return std::string(TWINFALL_BINARY_DIR) + "/app/twinfall"; }

// A missing file reads as an empty string, so a caller can poll for a file that the child has yet
// to create.
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Starts `args[0]` with `args` (no shell); its output goes to files in `scratchDir`.
inline pid_t Start(const std::vector<std::string>& args, const std::string& scratchDir) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, (scratchDir + "/stdout.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, (scratchDir + "/stderr.txt").c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline ProcessResult Finish(pid_t pid, const std::string& scratchDir) {
  ProcessResult result;
  int status = 0;
  // The pid check matters because waitpid(-1) would wait for any child; a failed start keeps
  // exitCode at -1. Death by signal 9 is reported as 137, as a shell does.
  if (pid > 0 && waitpid(pid, &status, 0) == pid)
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFile(scratchDir + "/stdout.txt");
  result.err = ReadFile(scratchDir + "/stderr.txt");
  return result;
}

inline ProcessResult RunProgram(const std::vector<std::string>& args, const std::string& scratchDir) {
  return Finish(Start(args, scratchDir), scratchDir);
}

inline ProcessResult RunTwinfall(std::vector<std::string> args, const std::string& scratchDir) {
  args.insert(args.begin(), TwinfallPath());
  return RunProgram(args, scratchDir);
}

}  // namespace balance_test
