// The entry and frame loop against a scripted SDL: calls, order, status, output.
#include "tests/process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Video started with standard output silenced, kept for its driver, then,
// with the streams back, the rest of what SDL_INIT_EVERYTHING starts. (What
// the scripted SDL writes on standard error meanwhile is set aside and shown
// after: these lines, in their order.)
std::string started_on(const std::string& driver)
{
    return "SDL_Init 0x20 stdout=null\nSDL_VideoDriverName: " + driver +
           " stdout=null\nSDL_InitSubSystem 0xffdf\n";
}
const std::string started = started_on("x11");
const std::string chosen_started = "SDL_Init 0x20\nSDL_InitSubSystem 0xffdf\n";

// Video on a driver that draws nowhere a user sees: shut down, nothing else started.
std::string refused(const std::string& driver)
{
    return "SDL_Init 0x20 stdout=null\nSDL_VideoDriverName: " + driver + " stdout=null\nSDL_Quit stdout=null\n";
}
std::string no_display_message(const std::string& driver)
{
    return "Unable to set video: no windowing display found (SDL fell back to its \"" + driver +
           "\" driver); set DISPLAY to your X display, or SDL_VIDEODRIVER to the driver you want\n";
}

std::string start(const char* flags = "0x20000001", const std::string& sdl = started)
{
    return sdl + std::string("SDL_SetEventFilter\n"
                       "SDL_WM_SetCaption \"BRESENHAM RUN-SLICED\" NULL\n"
                       "SDL_GetVideoInfo\n"
                       "SDL_SetVideoMode 640 400 32 ") + flags + "\n";
}

enum class Lock { none, held, fails };

// One frame that polls `event`; `peek` is the number of quit requests found
// waiting when the program looks for one (-1: it does not look). A polled
// quit also shuts SDL down, and so does a quit request that was dropped.
std::string frame(const std::string& event, Lock lock = Lock::none, int peek = -1)
{
    std::string f = lock == Lock::none ? "draw_fans\n"
                    : lock == Lock::held ? "SDL_LockSurface\ndraw_fans\nSDL_UnlockSurface\n"
                                         : "SDL_LockSurface fails\n";
    f += "SDL_UpdateRect 0 0 0 0\nSDL_FillRect NULL 0\nSDL_PollEvent " + event + "\n";
    if (peek >= 0)
        f += "SDL_PeepEvents peek 0x1000: " + std::to_string(peek) + "\n";
    if (event == "quit" || peek == 0)
        f += "SDL_Quit\n";
    return f + "SDL_Delay 10\n";
}

std::string frames(std::initializer_list<const char*> events, Lock lock = Lock::none)
{
    std::string all = start();
    for (const char* e : events)
        all += frame(e, lock);
    return all;
}

// `motions` motions and a quit request, all arrived before the first poll.
std::string burst(int motions, bool quit_queued)
{
    std::string all = start();
    const int taken = quit_queued ? motions : 1;
    for (int i = 0; i < taken; ++i)
        all += frame("motion", Lock::none, quit_queued ? 1 : 0);
    return quit_queued ? all + frame("quit") : all;
}

struct Case {
    const char* shows;
    const char* script;
    std::vector<std::string> args;
    std::vector<std::string> env;  // besides RUNSLICE_SCRIPT; SDL_VIDEODRIVER is unset unless named
    int status;
    std::string out;
    std::string calls;
};

const Case cases[] = {
    {"quit_in_first_frame_after_it_is_shown", "events=quit", {}, {}, 0, "", frames({"quit"})},
    {"one_event_per_frame_n_events_n_plus_1_frames", "events=motion,motion,key,quit", {}, {}, 0, "",
     frames({"motion", "motion", "key", "quit"})},
    {"other_events_and_empty_polls_ignored", "events=active,none,expose,none,key,quit", {}, {}, 0, "",
     frames({"active", "none", "expose", "none", "key", "quit"})},
    {"arguments_ignored", "events=motion,quit", {"--help", "-v", "", "640x400"}, {}, 0, "",
     frames({"motion", "quit"})},
    {"surface_that_must_be_locked_is_locked_round_the_pattern", "lock events=none,quit", {}, {}, 0, "",
     frames({"none", "quit"}, Lock::held)},
    {"frame_whose_lock_fails_is_not_drawn_and_the_loop_goes_on", "lock lockfail=2 events=key,none,quit",
     {}, {}, 0, "", start() + frame("key", Lock::fails) + frame("none", Lock::fails) + frame("quit", Lock::held)},
    {"palettized_display_gets_no_hardware_palette", "depth=8 events=quit", {}, {}, 0, "",
     start("0x1") + frame("quit")},
    {"full_queue_but_for_the_quit_n_events_n_plus_1_frames", "burst=126", {}, {}, 0, "", burst(126, true)},
    {"quit_dropped_by_a_full_queue_still_ends_it", "burst=127", {}, {}, 0, "", burst(127, false)},
    {"quit_dropped_far_behind_a_full_queue_still_ends_it", "burst=800 events=motion,key", {}, {}, 0, "",
     burst(800, false)},
    {"init_failure", "init=fail events=quit", {}, {}, 1, "Unable to init SDL: scripted failure\n",
     "SDL_Init 0x20 stdout=null\nSDL_Quit\n"},
    {"init_failure_of_the_other_subsystems", "rest=fail events=quit", {}, {}, 1,
     "Unable to init SDL: scripted failure\n", started + "SDL_Quit\n"},
    {"init_failure_of_a_chosen_driver", "init=fail events=quit", {}, {"SDL_VIDEODRIVER=x11"}, 1,
     "Unable to init SDL: scripted failure\n", "SDL_Init 0x20\nSDL_Quit\n"},
    {"video_failure", "video=fail events=quit", {"x"}, {}, 1, "Unable to set video: scripted failure\n",
     start() + "SDL_Quit\n"},
    {"text_mode_fallback_stops_before_anything_else_starts", "driver=caca events=quit", {}, {}, 1,
     no_display_message("caca"), refused("caca")},
    {"offscreen_fallback_stops_before_anything_else_starts", "driver=offscreen events=quit", {}, {}, 1,
     no_display_message("offscreen"), refused("offscreen")},
    {"dummy_fallback_stops_before_anything_else_starts", "driver=dummy events=quit", {}, {}, 1,
     no_display_message("dummy"), refused("dummy")},
    {"wayland_is_a_display", "driver=wayland events=quit", {}, {}, 0, "",
     start("0x20000001", started_on("wayland")) + frame("quit")},
    {"what_sdl_prints_while_silenced_is_not_shown", "chatter events=quit", {}, {}, 0, "", frames({"quit"})},
    {"what_sdl_prints_before_a_fallback_is_refused_is_not_shown", "chatter driver=caca events=quit", {}, {},
     1, no_display_message("caca"), refused("caca")},
    {"driver_chosen_by_the_user_is_taken_as_it_is", "driver=dummy events=motion,quit", {},
     {"SDL_VIDEODRIVER=dummy"}, 0, "", start("0x20000001", chosen_started) + frame("motion") + frame("quit")},
    {"empty_driver_is_no_choice", "driver=dummy events=quit", {}, {"SDL_VIDEODRIVER="}, 1,
     no_display_message("dummy"), refused("dummy")},
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.shows; }

class Session : public ::testing::TestWithParam<Case> {};

TEST_P(Session, RunsAsScripted)
{
    const Case& c = GetParam();
    std::vector<std::string> argv = {RUNSLICE_SCRIPTED};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = {"SDL_VIDEODRIVER", std::string("RUNSLICE_SCRIPT=") + c.script};
    env.insert(env.end(), c.env.begin(), c.env.end());
    const Outcome o = run_program(argv, env);
    EXPECT_FALSE(o.timed_out);
    EXPECT_EQ(o.status, c.status);
    EXPECT_EQ(o.out, c.out);
    EXPECT_EQ(o.err, c.calls);
}

INSTANTIATE_TEST_SUITE_P(Entry, Session, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.shows); });

// The quit request is the only way out: with none, frames go on.
TEST(Entry, WithoutAQuitRequestTheLoopGoesOn)
{
    const Outcome o = run_program({RUNSLICE_SCRIPTED}, {"SDL_VIDEODRIVER", "RUNSLICE_SCRIPT=events=motion,key"});
    EXPECT_EQ(o.status, 99);
    EXPECT_NE(o.err.find("runaway"), std::string::npos);
}

}  // namespace
