// Running a program as a child process and collecting what it printed.
#pragma once

#include <string>
#include <vector>

struct Outcome {
    int status;      // exit status, or 128 + signal number when killed
    bool timed_out;  // still running at the deadline, and then killed
    std::string out, err;
};

// Runs `argv` with this process's environment changed by `env`: "NAME=value"
// sets NAME, a bare "NAME" removes it. With term_after_ms >= 0 the child is
// sent `signal` that long after it starts; it is killed if still running at
// timeout_ms.
Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int term_after_ms = -1, int timeout_ms = 20000, int signal = 15);

// The same on a new pseudo-terminal, the child's controlling terminal and
// its standard streams: after act_after_ms, `keys` are typed on it, or, if
// there are none, `signal` is sent. `out` is all the terminal showed, and
// `terminal_restored` whether the terminal's modes at the end are those it
// had before the child started, `terminal_untouched` whether it was never
// made raw (its flow control never turned off), not even for a moment.
struct TerminalOutcome {
    int status;
    bool timed_out;
    std::string out;
    bool terminal_restored, terminal_untouched;
};
TerminalOutcome run_on_terminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                int act_after_ms, const std::string& keys, int signal = 15,
                                int timeout_ms = 20000);
