// The built program with real SDL, on each SDL 1.2 runtime, without a window:
// no display to be found, a driver the user chose, and every signal that
// ends it.
#include "tests/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

struct Runtime {
    const char* name;
    std::string library_path;  // "" for the library the program was linked with
};

// Both runtimes, always: a missing one fails the test rather than passing
// it on the other.
std::vector<Runtime> runtimes()
{
    std::vector<Runtime> list = {{"classic", ""}};
    const std::string compat = RUNSLICE_COMPAT_DIR;
    if (access((compat + "/libSDL-1.2.so.0").c_str(), R_OK) == 0)
        list.push_back({"compat", compat});
    else
        ADD_FAILURE() << "the SDL2-backed runtime is not installed (looked in " << compat << ")";
    return list;
}

// The runtime, and no display or driver but those a case names; sound on
// the dummy driver unless `machine_audio`.
std::vector<std::string> environment(const Runtime& r, std::vector<std::string> env, bool machine_audio = false)
{
    env.insert(env.begin(), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    env.insert(env.begin(), machine_audio ? "SDL_AUDIODRIVER" : "SDL_AUDIODRIVER=dummy");
    if (!r.library_path.empty())
        env.push_back("LD_LIBRARY_PATH=" + r.library_path);
    return env;
}

// A display number with no server: one past any this machine has in /tmp/.X11-unix.
std::string display_without_server()
{
    int n = 600;
    while (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0)
        ++n;
    return ":" + std::to_string(n);
}

// Whether `text` is exactly the no-display line, for some driver name, ending
// in `newline`; or, with the line's start `init`, SDL's failure to start.
bool is_no_display_line(const std::string& text, const std::string& newline = "\n")
{
    const std::string start = "Unable to set video: no windowing display found (SDL fell back to its \"",
                      end = "\" driver); set DISPLAY to your X display, or SDL_VIDEODRIVER to the driver you want" +
                            newline;
    if (text.size() <= start.size() + end.size() || text.compare(0, start.size(), start) != 0 ||
        text.compare(text.size() - end.size(), end.size(), end) != 0)
        return false;
    const std::string name = text.substr(start.size(), text.size() - start.size() - end.size());
    return name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
}

bool is_init_failure_line(const std::string& text)
{
    const std::string start = "Unable to init SDL: ";
    return text.size() > start.size() + 1 && text.compare(0, start.size(), start) == 0 &&
           text.find('\n') == text.size() - 1;
}

// Nothing drawn: the whole output is the one line, at once.
TEST(RealSdl, WithoutADisplayItSaysSoAndExits1)
{
    struct Case { const char* shows; std::vector<std::string> env; bool (*is_output)(const std::string&); };
    const auto no_display = [](const std::string& out) { return is_no_display_line(out); };
    const Case cases[] = {
        {"no_display_set", {}, no_display},
        {"display_with_no_server", {"DISPLAY=" + display_without_server()}, no_display},
        {"empty_driver_is_no_choice", {"SDL_VIDEODRIVER="}, no_display},
        {"x11_chosen_with_no_server", {"DISPLAY=" + display_without_server(), "SDL_VIDEODRIVER=x11"},
         is_init_failure_line},
        {"unknown_driver_chosen", {"SDL_VIDEODRIVER=no-such-driver"}, is_init_failure_line},
    };
    for (const Runtime& r : runtimes())
        for (const Case& c : cases) {
            const Outcome o = run_program({RUNSLICE_PROGRAM}, environment(r, c.env), 0, 10000);
            EXPECT_FALSE(o.timed_out) << r.name << " " << c.shows;
            EXPECT_EQ(o.status, 1) << r.name << " " << c.shows;
            EXPECT_TRUE(c.is_output(o.out)) << r.name << " " << c.shows << ": " << o.out;
        }
}

// Started from a terminal, as over SSH, on a machine that may have no sound
// card, with the machine's own sound: all the terminal shows is the message
// (the terminal turns "\n" into "\r\n"), nothing of the sound library's, and
// its modes are never changed, not even for a moment.
// A login gives the session a runtime folder of its own, where the
// SDL2-backed runtime looks for a Wayland compositor (without one, the
// Wayland library says so on standard error).
TEST(RealSdl, WithoutADisplayTheTerminalShowsOnlyTheMessage)
{
    char runtime_dir[] = "/tmp/runslice-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime_dir), nullptr);
    for (const Runtime& r : runtimes()) {
        const TerminalOutcome o = run_on_terminal(
            {RUNSLICE_PROGRAM}, environment(r, {"TERM=xterm", std::string("XDG_RUNTIME_DIR=") + runtime_dir}, true),
            "", 0);
        EXPECT_EQ(o.status, 1) << r.name;
        EXPECT_TRUE(is_no_display_line(o.out, "\r\n")) << r.name << ": " << o.out;
        EXPECT_TRUE(o.terminal_untouched) << r.name;
    }
    rmdir(runtime_dir);
}

// On the dummy driver the program runs, shows nothing and prints nothing, and
// each signal ends it as its own: SDL turns SIGINT and SIGTERM into a quit
// request, which the loop takes like a closed window; SIGHUP is left to its
// default and ends it by the signal. Each is sent as soon as SDL has its
// handler, while SDL is still starting, where classic SDL used to lose a
// quit request about one time in three: ten rounds each.
TEST(RealSdl, OnTheDummyDriverItRunsUntilASignalEndsIt)
{
    struct Case { const char* shows; int signal, status; };
    const Case cases[] = {
        {"sigterm_is_a_quit_request", SIGTERM, 0},
        {"sigint_is_a_quit_request", SIGINT, 0},
        {"sighup_ends_it_by_the_signal", SIGHUP, 128 + SIGHUP},
    };
    for (const Runtime& r : runtimes())
        for (const Case& c : cases)
            for (int round = 1; round <= 10; ++round) {
                const Outcome o = run_program({RUNSLICE_PROGRAM, "--ignored", "arguments"},
                                              environment(r, {"SDL_VIDEODRIVER=dummy"}), c.signal, 15000);
                ASSERT_FALSE(o.timed_out) << r.name << " " << c.shows << ", round " << round;
                ASSERT_EQ(o.status, c.status) << r.name << " " << c.shows << ", round " << round << "; stderr: " << o.err;
                ASSERT_EQ(o.out, "") << r.name << " " << c.shows << ", round " << round;
            }
}

// Ctrl-C typed in the terminal that started it: the terminal sends SIGINT,
// a quit request.
TEST(RealSdl, CtrlCInItsTerminalEndsIt)
{
    for (const Runtime& r : runtimes()) {
        const TerminalOutcome o =
            run_on_terminal({RUNSLICE_PROGRAM}, environment(r, {"SDL_VIDEODRIVER=dummy"}), "\x03");
        EXPECT_FALSE(o.timed_out) << r.name;
        EXPECT_EQ(o.status, 0) << r.name << ": " << o.out;
        EXPECT_TRUE(o.terminal_restored) << r.name;
    }
}

// Classic SDL's text-mode driver, chosen by the user, draws the fans as
// characters and puts the terminal in raw mode, where Ctrl-C is only a key.
// Its terminal library takes SIGTERM before SDL can: it gives the terminal
// its modes back and exits with status 1.
TEST(RealSdl, TextModeChosenByTheUserRunsAndSigtermRestoresTheTerminal)
{
    const Runtime classic = {"classic", ""};
    const TerminalOutcome o = run_on_terminal({RUNSLICE_PROGRAM}, environment(classic, {"SDL_VIDEODRIVER=caca", "TERM=xterm"}),
                                              "", SIGTERM, 10001);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, 1) << o.out.substr(0, 200);
    EXPECT_TRUE(o.terminal_restored);
    EXPECT_FALSE(o.terminal_untouched) << "raw, yet not seen so";
    EXPECT_GT(o.out.size(), 10000u) << "no frames drawn as text: " << o.out.substr(0, 200);
}

}  // namespace
