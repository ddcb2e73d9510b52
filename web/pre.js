// Emscripten's SDL, set before the program starts. By default every lock of
// the screen reads the whole canvas back into the program's memory and every
// unlock sets each pixel's alpha to opaque. Neither is needed here: each
// frame starts with an opaque black clear and every pixel of the frame is
// drawn opaque over it, so the memory is the frame and its alpha is already
// 255 (the browser test checks the canvas exactly).
//
// Nor does the program read keys or the pointer (it waits for the window's
// close alone, as on the desktop), while SDL by default takes them from the
// page: it listens for keys on the whole document and for the pointer, touch
// and wheel on the canvas, and cancels each event's default, so that Tab,
// Enter on a link, the keys that scroll, a wheel or a swipe over the picture
// would do nothing. doNotCaptureKeyboard keeps it off the keys; its canvas
// listeners are registered with SDL.receiveEvent as it is when the video mode
// is set, after preRun, so the handler they get passes those events by.
Module.doNotCaptureKeyboard = true;
Module.preRun = [].concat(Module.preRun || [], () => {
  SDL.defaults.discardOnLock = true;
  SDL.defaults.opaqueFrontBuffer = false;
  const receive = SDL.receiveEvent;
  const pointer = /^(mouse|touch|wheel|DOMMouseScroll)/;
  SDL.receiveEvent = (event) => (pointer.test(event.type) ? undefined : receive(event));
});
