// Where the drawer's names live. The library (runslice.cpp) is one
// translation unit that includes the drawer's sources with RASTER_LIBRARY
// defined: there every name between RASTER_BEGIN and RASTER_END is in an
// anonymous namespace, so that its archive defines runslice_line alone and
// no name of a program that links it can take the place of one of the
// drawer's. Elsewhere (the demo's drawer, its tests, the explorer) they
// are plain global names, linked across its files.
#pragma once

#ifdef RASTER_LIBRARY
#define RASTER_BEGIN namespace {
#define RASTER_END }
#else
#define RASTER_BEGIN
#define RASTER_END
#endif

// The stores and the walk's steps are inlined where they are called,
// whatever the compiler makes of the translation unit's size: the
// library's one unit is large enough that GCC otherwise calls the long fill
// and the end slices from the walks, compiled once, without the AVX2 stores
// of the walks' clones, and every slice's step from the walk's loop.
#define RASTER_INLINE inline __attribute__((always_inline))

// A function of walk.cpp that the set-up in the headers calls: in the
// library's one unit inlined into the call's frame, so that what it is
// handed stays in registers; elsewhere a call across files.
#ifdef RASTER_LIBRARY
#define RASTER_ACROSS RASTER_INLINE
#else
#define RASTER_ACROSS
#endif
