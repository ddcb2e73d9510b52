// What the entry does before its first frame: standard streams opened, SDL
// started on a driver a user sees.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file SDL opens later (the X connection, say) takes the place of a
// standard stream and receives what a library writes there.
void open_missing_streams();

// A quit request (SIGINT, SIGTERM) that comes while SDL starts can reach
// SDL's handler before SDL's event queue takes events, and be lost: classic
// SDL installs the handler first. Held, the signals wait, blocked, and
// reach the handler once released, when the window is up.
void hold_quit_requests();
void release_quit_requests();

enum class Start { started, failed, no_window_system };

// What SDL_Init(SDL_INIT_EVERYTHING) starts, video first. Left to itself,
// SDL falls back from a windowing display to any driver that starts:
// classic SDL to a text-mode one, which takes the terminal over (raw, so
// Ctrl-C is lost), the SDL2-backed one to an offscreen one with no window
// at all. So unless the user named a driver in SDL_VIDEODRIVER (then SDL
// uses it, whatever it is, as asked; an empty one names none), video starts
// with standard output silenced and standard error set aside (neither a
// terminal, which a text-mode driver would make raw), and is kept only if
// its driver is not such a fallback; if it is, SDL is shut down before the
// streams come back and before anything else has started, `driver` names
// it, and the result is no_window_system. The other subsystems start once
// video is kept.
// `failed`: SDL could not start, and is not yet shut down.
Start start_sdl(char* driver, int size);
