// Child processes for the entry's tests, with their output in temporary files.
#include "tests/process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

std::string slurp(int fd)
{
    std::string text;
    char buffer[4096];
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
    unlink(path);
    return fd;
}

long now_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

}  // namespace

Outcome run_program(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    int term_after_ms, int timeout_ms)
{
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (char** e = environ; *e != nullptr; ++e)
        envp.push_back(*e);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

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
        if (term_after_ms >= 0 && !termed && elapsed >= term_after_ms) {
            kill(pid, SIGTERM);
            termed = true;
        }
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
