// What the entry checks before its frame loop: standard streams, and whether
// SDL found a windowing display.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file SDL opens later (the X connection, say) takes the place of a
// standard stream and receives what a library writes there.
void open_missing_streams();

// Whether the user named a video driver in SDL_VIDEODRIVER: then SDL uses
// it, whatever it is, and the program takes what they asked for.
bool driver_chosen_by_user();

// Points standard output at /dev/null and returns a descriptor that holds
// the real one (-1 if it cannot); restore_stdout takes it back.
int silence_stdout();
void restore_stdout(int saved);

// Whether SDL's video driver has a window system behind it.
bool has_window_system();
