// The built program with real SDL, on each SDL 1.2 runtime, without a window:
// no display to be found, a driver the user chose, and every signal that
// ends it.
#include "tests/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <tuple>
#include <unistd.h>

namespace {

struct Runtime {
    const char* name;
    std::string library_path;  // "" for the library the program was linked with
};

// Both runtimes, always: each case runs on each, and a missing runtime fails
// its cases rather than leaving them to the other.
const Runtime runtimes[] = {{"classic", ""}, {"compat", RUNSLICE_COMPAT_DIR}};
void PrintTo(const Runtime& r, std::ostream* os) { *os << r.name; }

::testing::AssertionResult installed(const Runtime& r)
{
    if (r.library_path.empty() || access((r.library_path + "/libSDL-1.2.so.0").c_str(), R_OK) == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the SDL2-backed runtime is not installed (looked in "
                                         << r.library_path << ")";
}

class OnEachRuntime : public ::testing::TestWithParam<Runtime> {};

std::string runtime_name(const ::testing::TestParamInfo<Runtime>& info) { return info.param.name; }

// A case of a table on a runtime, named runtime_case.
template <typename Case>
class CaseOnEachRuntime : public ::testing::TestWithParam<std::tuple<Runtime, Case>> {};

template <typename Case>
std::string case_name(const ::testing::TestParamInfo<std::tuple<Runtime, Case>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).shows;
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
struct NoDisplayCase { const char* shows; std::vector<std::string> env; bool (*is_output)(const std::string&); };
bool is_no_display_output(const std::string& out) { return is_no_display_line(out); }
const NoDisplayCase no_display_cases[] = {
    {"no_display_set", {}, is_no_display_output},
    {"display_with_no_server", {"DISPLAY=" + display_without_server()}, is_no_display_output},
    {"empty_driver_is_no_choice", {"SDL_VIDEODRIVER="}, is_no_display_output},
    {"x11_chosen_with_no_server", {"DISPLAY=" + display_without_server(), "SDL_VIDEODRIVER=x11"},
     is_init_failure_line},
    {"unknown_driver_chosen", {"SDL_VIDEODRIVER=no-such-driver"}, is_init_failure_line},
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.shows; }

using WithoutADisplay = CaseOnEachRuntime<NoDisplayCase>;

TEST_P(WithoutADisplay, ItSaysSoAndExits1)
{
    const auto& [r, c] = GetParam();
    ASSERT_TRUE(installed(r));
    const Outcome o = run_program({RUNSLICE_PROGRAM}, environment(r, c.env), 0, 10000);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(c.is_output(o.out)) << o.out;
}

INSTANTIATE_TEST_SUITE_P(RealSdl, WithoutADisplay,
                         ::testing::Combine(::testing::ValuesIn(runtimes), ::testing::ValuesIn(no_display_cases)),
                         case_name<NoDisplayCase>);

// Started from a terminal, as over SSH, on a machine that may have no sound
// card, with the machine's own sound: all the terminal shows is the message
// (the terminal turns "\n" into "\r\n"), nothing of the sound library's, and
// its modes are never changed, not even for a moment.
// A login gives the session a runtime folder of its own, where the
// SDL2-backed runtime looks for a Wayland compositor (without one, the
// Wayland library says so on standard error).
using WithoutADisplayOnATerminal = OnEachRuntime;

TEST_P(WithoutADisplayOnATerminal, TheTerminalShowsOnlyTheMessage)
{
    const Runtime& r = GetParam();
    ASSERT_TRUE(installed(r));
    char runtime_dir[] = "/tmp/runslice-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(runtime_dir), nullptr);
    const TerminalOutcome o = run_on_terminal(
        {RUNSLICE_PROGRAM}, environment(r, {"TERM=xterm", std::string("XDG_RUNTIME_DIR=") + runtime_dir}, true),
        "", 0);
    rmdir(runtime_dir);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(is_no_display_line(o.out, "\r\n")) << o.out;
    EXPECT_TRUE(o.terminal_untouched);
}

INSTANTIATE_TEST_SUITE_P(RealSdl, WithoutADisplayOnATerminal, ::testing::ValuesIn(runtimes), runtime_name);

// On the dummy driver the program runs, shows nothing and prints nothing, and
// each signal ends it as its own: SDL turns SIGINT and SIGTERM into a quit
// request, which the loop takes like a closed window; SIGHUP is left to its
// default and ends it by the signal. Each is sent as soon as SDL has its
// handler, while SDL is still starting, where classic SDL used to lose a
// quit request about one time in three: ten rounds each.
struct SignalCase { const char* shows; int signal, status; };
const SignalCase signal_cases[] = {
    {"sigterm_is_a_quit_request", SIGTERM, 0},
    {"sigint_is_a_quit_request", SIGINT, 0},
    {"sighup_ends_it_by_the_signal", SIGHUP, 128 + SIGHUP},
};
void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.shows; }

using OnTheDummyDriver = CaseOnEachRuntime<SignalCase>;

TEST_P(OnTheDummyDriver, ItRunsUntilASignalEndsIt)
{
    const auto& [r, c] = GetParam();
    ASSERT_TRUE(installed(r));
    for (int round = 1; round <= 10; ++round) {
        const Outcome o = run_program({RUNSLICE_PROGRAM, "--ignored", "arguments"},
                                      environment(r, {"SDL_VIDEODRIVER=dummy"}), c.signal, 15000);
        ASSERT_FALSE(o.timed_out) << "round " << round;
        ASSERT_EQ(o.status, c.status) << "round " << round << "; stderr: " << o.err;
        ASSERT_EQ(o.out, "") << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(RealSdl, OnTheDummyDriver,
                         ::testing::Combine(::testing::ValuesIn(runtimes), ::testing::ValuesIn(signal_cases)),
                         case_name<SignalCase>);

// Ctrl-C typed in the terminal that started it: the terminal sends SIGINT,
// a quit request.
using CtrlCInItsTerminal = OnEachRuntime;

TEST_P(CtrlCInItsTerminal, EndsIt)
{
    const Runtime& r = GetParam();
    ASSERT_TRUE(installed(r));
    const TerminalOutcome o = run_on_terminal({RUNSLICE_PROGRAM}, environment(r, {"SDL_VIDEODRIVER=dummy"}), "\x03");
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, 0) << o.out;
    EXPECT_TRUE(o.terminal_restored);
}

INSTANTIATE_TEST_SUITE_P(RealSdl, CtrlCInItsTerminal, ::testing::ValuesIn(runtimes), runtime_name);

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
