#!/usr/bin/env bash
# Turns the median rows of scripts/bench.sh's output (standard input) into
# Markdown tables for docs/performance.md: the drawers side by side, the
# peers a user might pick instead (their times over the drawer's and the
# pixels each leaves off the exact lines), the library's call beside
# SDL_gfx, SDL2_gfx and Bresenham, then clipping.
set -euo pipefail
usage="usage: scripts/bench.sh | $0   (reads the benchmark's output on standard input)"
. "$(dirname "$0")/args.sh"
no_arguments "$@"
[ ! -t 0 ] || refuse "standard input is a terminal"
awk '
function num(s) {  # Google Benchmark writes 12.3k, 4.5m
  if (s ~ /k$/) return substr(s, 1, length(s) - 1) * 1000
  if (s ~ /m$/) return substr(s, 1, length(s) - 1) / 1000
  return s + 0
}
/^Benchmark/ { delete col; for (i = 1; i <= NF; i++) col[$i] = i + 2 }  # "Time" and "CPU" carry units
/_median / {
  name = $1; sub(/\/manual_time_median/, "", name)
  if ("of_unclipped" in col) {
    clipped[++n] = sprintf("| %s | %d | %.3f | %.3f | %.2f× |", name, num($col["px"]),
      num($col["ns_px"]), num($col["unclipped_ns_px"]), num($col["of_unclipped"]))
    next
  }
  if (!header++) {
    print "| workload | pixels | run-slice ns/px | Bresenham ns/px | SDL_gfx ns/px | lookups ns/px | stores ns/px | faster than Bresenham | faster than SDL_gfx | of lookups + stores | of its runs precomputed |"
    print "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
  }
  printf "| %s | %d | %.3f | %.3f | %.3f | %.3f | %.3f | %.2f× | %.2f× | %.2f× | %.2f× |\n", name,
    num($col["px"]), num($col["ns_px"]), num($col["bres_ns_px"]), num($col["gfx_ns_px"]),
    num($col["lookup_ns_px"]), num($col["store_ns_px"]), num($col["x_bres"]), num($col["x_gfx"]),
    num($col["of_floor"]), num($col["of_runs"])
  sdl2 = "x_sdl2" in col ? sprintf("%.3f (%.2f×)", num($col["sdl2_ns_px"]), num($col["x_sdl2"])) : "–"
  sdl2_off = "sdl2_off_px" in col ? sprintf("%d", num($col["sdl2_off_px"])) : "–"
  peers[++m] = sprintf("| %s | %.3f | %.3f (%.2f×) | %.3f (%.2f×) | %.3f (%.2f×) | %s | %d / %d / %d / %d / %s |", name,
    num($col["ns_px"]), num($col["gfx_ns_px"]), num($col["x_gfx"]), num($col["agg_ns_px"]), num($col["x_agg"]),
    num($col["cairo_ns_px"]), num($col["x_cairo"]), sdl2, num($col["bres_off_px"]), num($col["gfx_off_px"]),
    num($col["agg_off_px"]), num($col["cairo_off_px"]), sdl2_off)
  gfx2 = "gfx2_ns_px" in col ? sprintf("%.3f", num($col["gfx2_ns_px"])) : "–"
  lib_gfx2 = "gfx2_over_lib" in col ? sprintf("%.2f", 1 / num($col["gfx2_over_lib"])) : "–"
  library[++l] = sprintf("| %s | %.3f | %.3f | %s | %.3f | %.2f | %s | %.2f |", name, num($col["lib_ns_px"]),
    num($col["gfx_ns_px"]), gfx2, num($col["bres_ns_px"]), 1 / num($col["gfx_over_lib"]), lib_gfx2,
    num($col["lib_of_best"]))
}
END {
  if (m > 0) {
    print ""
    print "| workload | run-slice ns/px | SDL_gfx ns/px (time over the drawer) | AGG | cairo | SDL2 | pixels off the exact lines: Bresenham / SDL_gfx / AGG / cairo / SDL2 |"
    print "|---|---:|---:|---:|---:|---:|---|"
    for (i = 1; i <= m; i++) print peers[i]
    print ""
    print "| workload | library ns/px | SDL_gfx ns/px | SDL2_gfx ns/px | Bresenham ns/px | library / SDL_gfx | library / SDL2_gfx | library / faster of SDL_gfx and Bresenham |"
    print "|---|---:|---:|---:|---:|---:|---:|---:|"
    for (i = 1; i <= l; i++) print library[i]
  }
  if (n == 0) exit
  print ""
  print "| clipped at both ends | visible pixels | run-slice ns/px | unclipped ns/px | of unclipped |"
  print "|---|---:|---:|---:|---:|"
  for (i = 1; i <= n; i++) print clipped[i]
}'
