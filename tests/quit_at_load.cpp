// Preloaded into the program (LD_PRELOAD): a SIGTERM from a library's
// initialiser, before SDL's libraries start, the earliest a quit request
// can come once the loader has mapped them.
#include <csignal>

[[gnu::constructor]] static void quit_at_load()
{
    std::raise(SIGTERM);
}
