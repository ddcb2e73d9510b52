// The built program with real SDL, on each SDL 1.2 runtime: no usable video,
// and SDL's dummy video driver stopped by SIGTERM.
#include "tests/process.h"

#include <gtest/gtest.h>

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

std::vector<std::string> environment(const Runtime& r, const char* driver)
{
    std::vector<std::string> env = {std::string("SDL_VIDEODRIVER=") + driver, "DISPLAY="};
    if (!r.library_path.empty())
        env.push_back("LD_LIBRARY_PATH=" + r.library_path);
    return env;
}

TEST(RealSdl, WithoutUsableVideoItReportsSdlsErrorAndExits1)
{
    for (const Runtime& r : runtimes()) {
        const Outcome o = run_program({RUNSLICE_PROGRAM}, environment(r, "no-such-driver"));
        const std::string prefix = "Unable to init SDL: ";
        EXPECT_EQ(o.status, 1) << r.name;
        EXPECT_EQ(o.out.compare(0, prefix.size(), prefix), 0) << r.name << ": " << o.out;
        EXPECT_GT(o.out.size(), prefix.size() + 1) << r.name << ": no error text";
        EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << r.name << ": one line: " << o.out;
    }
}

// SDL turns SIGTERM into a quit request, which the loop takes like a closed window.
TEST(RealSdl, OnTheDummyDriverItRunsUntilAskedToQuitThenExits0)
{
    for (const Runtime& r : runtimes()) {
        const Outcome o = run_program({RUNSLICE_PROGRAM, "--ignored", "arguments"},
                                      environment(r, "dummy"), 1500, 15000);
        EXPECT_FALSE(o.timed_out) << r.name;
        EXPECT_EQ(o.status, 0) << r.name << "; stderr: " << o.err;
        EXPECT_EQ(o.out, "") << r.name;
    }
}

}  // namespace
