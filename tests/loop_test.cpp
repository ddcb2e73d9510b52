// The entry and frame loop against a scripted SDL: calls, order, status, output.
#include "tests/process.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string start =
    "SDL_Init 0xffff\n"
    "SDL_WM_SetCaption \"BRESENHAM RUN-SLICED\" NULL\n"
    "SDL_SetVideoMode 640 400 32 0x20000001\n";

// One frame that polls `event`; the last one also shuts SDL down.
std::string frame(const std::string& event, bool lock = false)
{
    std::string f = lock ? "SDL_LockSurface\ndraw_fans\nSDL_UnlockSurface\n" : "draw_fans\n";
    f += "SDL_UpdateRect 0 0 0 0\nSDL_FillRect NULL 0\nSDL_PollEvent " + event + "\n";
    if (event == "quit")
        f += "SDL_Quit\n";
    return f + "SDL_Delay 10\n";
}

std::string frames(std::initializer_list<const char*> events, bool lock = false)
{
    std::string all = start;
    for (const char* e : events)
        all += frame(e, lock);
    return all;
}

struct Case {
    const char* shows;
    const char* script;
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string calls;
};

TEST(Entry, RunsTheScriptedSession)
{
    const Case cases[] = {
        {"quit_in_first_frame_after_it_is_shown", "events=quit", {}, 0, "", frames({"quit"})},
        {"one_event_per_frame_n_events_n_plus_1_frames", "events=motion,motion,key,quit", {}, 0, "",
         frames({"motion", "motion", "key", "quit"})},
        {"other_events_and_empty_polls_ignored", "events=active,none,expose,none,key,quit", {}, 0, "",
         frames({"active", "none", "expose", "none", "key", "quit"})},
        {"arguments_ignored", "events=motion,quit", {"--help", "-v", "", "640x400"}, 0, "",
         frames({"motion", "quit"})},
        {"surface_that_must_be_locked_is_locked_round_the_pattern", "lock events=none,quit", {}, 0, "",
         frames({"none", "quit"}, true)},
        {"init_failure", "init=fail events=quit", {}, 1, "Unable to init SDL: scripted failure\n",
         "SDL_Init 0xffff\nSDL_Quit\n"},
        {"video_failure", "video=fail events=quit", {"x"}, 1, "Unable to set video: scripted failure\n",
         start + "SDL_Quit\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {RUNSLICE_SCRIPTED};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const Outcome o = run_program(argv, {std::string("RUNSLICE_SCRIPT=") + c.script});
        EXPECT_FALSE(o.timed_out) << c.shows;
        EXPECT_EQ(o.status, c.status) << c.shows;
        EXPECT_EQ(o.out, c.out) << c.shows;
        EXPECT_EQ(o.err, c.calls) << c.shows;
    }
}

// The quit request is the only way out: with none, frames go on.
TEST(Entry, WithoutAQuitRequestTheLoopGoesOn)
{
    const Outcome o = run_program({RUNSLICE_SCRIPTED}, {"RUNSLICE_SCRIPT=events=motion,key"});
    EXPECT_EQ(o.status, 99);
    EXPECT_NE(o.err.find("runaway"), std::string::npos);
}

}  // namespace
