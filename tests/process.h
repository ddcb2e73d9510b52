// Running a program as a child process and collecting what it printed.
#pragma once

#include <string>
#include <vector>

struct Outcome {
    int status;      // exit status, or 128 + signal number when killed
    bool timed_out;  // still running at the deadline, and then killed
    std::string out, err;
};

// Runs `argv` with the extra `env` entries ("NAME=value") added to this
// process's environment. With term_after_ms >= 0 the child is sent SIGTERM
// that long after it starts; it is killed if still running at timeout_ms.
Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int term_after_ms = -1, int timeout_ms = 20000);
