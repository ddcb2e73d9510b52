// Child processes for the entry's tests, with their output in temporary files.
#include "tests/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <termios.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

// Starts a program as a child, with its output in temporary files or on a new pseudo-terminal, and
// polls it every 2 ms until waitpid stops reporting it as running. Both runners prepare the
// argument and environment arrays before starting the child, act on it at most once, after its
// SIGTERM handler appears, and kill it at the deadline. Output in files is read back after the
// end; terminal output is drained during the run, since a full terminal would stall the child.
extern char** environ;

namespace {

std::string slurp(int fd)
{
    std::string text;
    char buffer[4096];
    // The child writes through a duplicate of this descriptor, which shares its file offset, so
    // without the rewind reading would start where the output ends.
    lseek(fd, 0, SEEK_SET);
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    close(fd);
    return text;
}

int temporary_file()
{
    char path[] = "/tmp/runslice-test-XXXXXX";
    const int fd = mkstemp(path);
    // The open descriptor keeps the file alive without its name, and its space is freed once the
    // last descriptor closes.
    unlink(path);
    return fd;
}

// This process's environment with `changes` made (see run_program).
std::vector<char*> environment_with(const std::vector<std::string>& changes)
{
    std::vector<char*> envp;
    auto changed = [&](const char* entry) {
        for (const std::string& c : changes) {
            // A bare name has no '=', so find gives npos and substr takes it whole. Testing for
            // '=' after the prefix keeps DISPLAY from matching DISPLAY_NUMBER=1.
            const std::string name = c.substr(0, c.find('='));
            if (std::strncmp(entry, name.c_str(), name.size()) == 0 && entry[name.size()] == '=')
                return true;
        }
        return false;
    };
    for (char** e = environ; *e != nullptr; ++e)
        if (!changed(*e))
            envp.push_back(*e);
    // Removal touches only inherited entries, so a bare NAME followed by NAME=value in the same
    // list leaves NAME set. The pointers borrow from `changes`, which must outlive the array.
    for (const std::string& c : changes)
        if (c.find('=') != std::string::npos)
            envp.push_back(const_cast<char*>(c.c_str()));
    envp.push_back(nullptr);
    return envp;
}

std::vector<char*> arguments(const std::vector<std::string>& argv)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    return args;
}

// Monotonic, so setting the system clock cannot move a deadline.
long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

bool catches(int pid, int signal)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", pid);
    FILE* f = std::fopen(path, "r");
    if (f == nullptr)
        return false;
    char line[256];
    unsigned long long mask = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f) != nullptr)
        found = std::sscanf(line, "SigCgt: %llx", &mask) == 1;
    std::fclose(f);
    // Signal n is bit n - 1: SIGTERM, 15, is bit 14, so a mask of 0x4002 holds it and SIGINT, 2.
    return found && (mask >> (signal - 1) & 1) != 0;
}

Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int signal, int timeout_ms)
{
    std::vector<char*> args = arguments(argv), envp = environment_with(env);

    // Files, unlike pipes, never fill up waiting for a reader, so nothing need be read until the
    // child has ended.
    const int out = temporary_file(), err = temporary_file();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    pid_t pid;
    Outcome outcome{-1, false, "", ""};
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
        outcome.err = std::string("cannot start ") + args[0] + ": " + std::strerror(errno);
        return outcome;
    }
    posix_spawn_file_actions_destroy(&actions);

    const long start = now_ms();
    bool termed = false;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        const long elapsed = now_ms() - start;
        // The test is for SIGTERM whatever `signal` is: a child that leaves SIGHUP to its default
        // would never show a handler for it.
        if (signal != 0 && !termed && catches(pid, SIGTERM)) {
            kill(pid, signal);
            termed = true;
        }
        // The loop goes on after the kill so that waitpid still collects the child; its status is
        // then 128 + 9 = 137.
        if (elapsed >= timeout_ms && !outcome.timed_out) {
            kill(pid, SIGKILL);
            outcome.timed_out = true;
        }
        usleep(2000);
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.out = slurp(out);
    outcome.err = slurp(err);
    return outcome;
}

TerminalOutcome run_on_terminal(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                const std::string& keys, int signal, std::size_t shown_first, int timeout_ms)
{
    TerminalOutcome outcome{-1, false, "", false, true};
    std::vector<char*> args = arguments(argv), envp = environment_with(env);
    int master = -1, terminal = -1;
    winsize size = {24, 80, 0, 0};
    if (openpty(&master, &terminal, nullptr, nullptr, &size) != 0) {
        outcome.out = std::string("openpty: ") + std::strerror(errno);
        return outcome;
    }
    // Taken before the fork, so the child cannot have changed them yet.
    termios before;
    tcgetattr(terminal, &before);
    const auto same_modes = [&before](const termios& t) {
        return before.c_iflag == t.c_iflag && before.c_oflag == t.c_oflag && before.c_lflag == t.c_lflag &&
               before.c_cflag == t.c_cflag && std::memcmp(before.c_cc, t.c_cc, sizeof t.c_cc) == 0;
    };
    const pid_t pid = fork();
    if (pid == 0) {  // a session of its own, led from the terminal
        // Only a session leader can take a controlling terminal, so this must precede TIOCSCTTY; a
        // typed Ctrl-C then reaches the child as SIGINT.
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        for (int fd = 0; fd <= 2; ++fd)
            dup2(terminal, fd);
        close(master);
        close(terminal);
        execve(args[0], args.data(), envp.data());
        // Reached only if execve fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
    // Packet mode: the terminal reports on the master side when its flow
    // control is turned off or on, as making it raw does (the modes are
    // IXON's, and raw clears it), however briefly: each read is then a
    // status byte alone, or a 0 and what the child showed.
    const int packet = 1;
    ioctl(master, TIOCPKT, &packet);
    // Without this, drain would block once the child falls silent, and the deadline would go
    // unchecked.
    fcntl(master, F_SETFL, O_NONBLOCK);
    const long start = now_ms();
    bool acted = false;
    int status = 0;
    auto drain = [&] {  // what the child shows must be read, or it blocks
        char buffer[4096];
        for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
            if (buffer[0] == TIOCPKT_DATA)
                outcome.out.append(buffer + 1, std::size_t(n - 1));
            else if (buffer[0] & (TIOCPKT_NOSTOP | TIOCPKT_DOSTOP))
                outcome.terminal_untouched = false;
    };
    while (waitpid(pid, &status, WNOHANG) == 0) {
        drain();
        const long elapsed = now_ms() - start;
        if (!acted && (!keys.empty() || signal != 0) && outcome.out.size() >= shown_first && catches(pid, SIGTERM)) {
            // Keys take precedence, so the default `signal` of 15 goes unsent when there are any.
            if (keys.empty())
                kill(pid, signal);
            else if (write(master, keys.data(), keys.size()) < 0)
                outcome.out += "[could not type]";
            acted = true;
        }
        if (elapsed >= timeout_ms && !outcome.timed_out) {
            kill(pid, SIGKILL);
            outcome.timed_out = true;
        }
        usleep(2000);
    }
    // Collects what the child showed between the last drain and its end.
    drain();
    termios after;
    tcgetattr(terminal, &after);
    outcome.terminal_restored = same_modes(after);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(master);
    close(terminal);
    return outcome;
}
