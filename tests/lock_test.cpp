// The library's call on surfaces that must be locked, against an SDL whose
// lock is this program's: SDL_LockSurface and SDL_UnlockSurface are defined
// here, so they take the place of SDL's for the call (an executable's
// definitions come before a shared library's), and a lock can be made to
// fail, or to give no pixel memory, as a real one may.
#include "raster/runslice.h"
#include "tests/reference.h"
#include "tests/surface.h"

#include <gtest/gtest.h>

#include <string>

namespace {

enum class Lock { succeeds, fails };
Lock lock_does = Lock::succeeds;
int locks = 0, unlocks = 0;

}  // namespace

extern "C" int SDL_LockSurface(SDL_Surface* surface)
{
    ++locks;
    if (lock_does == Lock::fails) {
        SDL_SetError("the test's lock refused");
        return -1;
    }
    ++surface->locked;
    return 0;
}

extern "C" void SDL_UnlockSurface(SDL_Surface* surface)
{
    ++unlocks;
    if (surface->locked > 0)
        --surface->locked;
}

namespace {

constexpr Uint32 ink = 0x5A3C7E91;

struct LockCase {
    const char* name;
    Lock lock;
    bool memory;       // the surface has pixel memory once locked
    int status;        // runslice_line's
    const char* said;  // in the error, for a refusal
    bool drawn;        // the line's pixels written
};

void PrintTo(const LockCase& c, std::ostream* os) { *os << c.name; }

class MustLock : public ::testing::TestWithParam<LockCase> {};

TEST_P(MustLock, LocksOnceUnlocksWhatItLockedAndDrawsOnlyWhenLocked)
{
    const LockCase& lc = GetParam();
    Guarded g(12, 9, 4 * 12 + 4);
    ASSERT_NE(g.surface, nullptr) << SDL_GetError();
    void* const pixels = g.surface->pixels;
    if (!lc.memory)
        g.surface->pixels = nullptr;
    g.surface->flags |= SDL_RLEACCEL;  // what makes SDL_MUSTLOCK true on both series
    ASSERT_TRUE(SDL_MUSTLOCK(g.surface));
    lock_does = lc.lock;
    locks = unlocks = 0;
    SDL_ClearError();
    const int status = runslice_line(g.surface, -3, 1, 14, 7, ink);
    const std::string error = SDL_GetError();
    const int locked = g.surface->locked, locks_made = locks, unlocks_made = unlocks;
    lock_does = Lock::succeeds;  // SDL's own calls below (SDL 1.2's SDL_FillRect) lock too
    g.surface->flags &= ~Uint32(SDL_RLEACCEL);
    g.surface->pixels = pixels;

    EXPECT_EQ(status, lc.status) << error;
    if (lc.status != 0) {
        EXPECT_NE(error.find("runslice_line"), std::string::npos) << error;
        EXPECT_NE(error.find(lc.said), std::string::npos) << error;
    }
    EXPECT_EQ(locks_made, 1);
    EXPECT_EQ(unlocks_made, lc.lock == Lock::succeeds ? 1 : 0) << "a lock made is undone, one not made is not";
    EXPECT_EQ(locked, 0);
    const std::vector<Pixel> line = lc.drawn ? reference_line(-3, 1, 14, 7, g.w, g.h) : std::vector<Pixel>{};
    EXPECT_EQ(describe_difference(g, expected_memory(g, line, ink), lc.name), "");
}

const LockCase lock_cases[] = {
    {"locked_and_drawn", Lock::succeeds, true, 0, "", true},
    {"lock_fails", Lock::fails, true, -1, "the test's lock refused", false},
    {"no_pixel_memory_once_locked", Lock::succeeds, false, -1, "has no pixel memory", false},
};

INSTANTIATE_TEST_SUITE_P(Library, MustLock, ::testing::ValuesIn(lock_cases),
                         [](const ::testing::TestParamInfo<LockCase>& i) { return std::string(i.param.name); });

}  // namespace
