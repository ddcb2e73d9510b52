// Emscripten's SDL, set before the program starts. By default every lock of
// the screen reads the whole canvas back into the program's memory and every
// unlock sets each pixel's alpha to opaque. Neither is needed here: each
// frame starts with an opaque black clear and every pixel of the frame is
// drawn opaque over it, so the memory is the frame and its alpha is already
// 255 (the browser test checks the canvas exactly).
Module.preRun = [].concat(Module.preRun || [], () => {
  SDL.defaults.discardOnLock = true;
  SDL.defaults.opaqueFrontBuffer = false;
});
