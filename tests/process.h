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
// sets NAME, a bare "NAME" removes it. With a `signal`, the child is sent it
// as soon as it has a handler for SIGTERM (SDL installs its handlers as it
// starts: a signal before then would find none); it is killed if still
// running at timeout_ms.
Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int signal = 0, int timeout_ms = 20000);

// Whether process `pid` has a handler of its own for `signal`
// (/proc/PID/status, SigCgt).
bool catches(int pid, int signal);

// The same on a new pseudo-terminal, the child's controlling terminal and
// its standard streams: once the child has a handler for SIGTERM and has
// shown at least `shown_first` bytes, `keys` are typed on it, or, if there
// are none, `signal` is sent (with neither, nothing is done). `out` is all the terminal showed, and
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
                                const std::string& keys, int signal = 15, std::size_t shown_first = 0,
                                int timeout_ms = 20000);
