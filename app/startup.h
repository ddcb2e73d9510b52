// What the entry does before its first frame: standard streams opened, SDL
// started on a driver with a window system.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file SDL opens later (the X connection, say) takes the place of a
// standard stream and receives what a library writes there.
void open_missing_streams();

enum class Start { started, failed, no_window_system };

// SDL_Init(SDL_INIT_EVERYTHING). Left to itself, SDL falls back from a
// windowing display to any driver that starts: classic SDL to a text-mode
// one, which takes the terminal over from SDL_Init on (raw, so Ctrl-C is
// lost), the SDL2-backed one to an offscreen one with no window at all. So
// unless the user named a driver in SDL_VIDEODRIVER (then SDL uses it,
// whatever it is, as asked; an empty one names none), SDL starts with
// standard output silenced and is kept only if its driver has a window
// system; if not, it is shut down before standard output comes back,
// `driver` names it, and the result is no_window_system. `failed`: SDL_Init
// failed, SDL is not yet shut down.
Start start_sdl(char* driver, int size);
