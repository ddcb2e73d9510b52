#!/usr/bin/env python3
"""The tables of docs/performance.md, from one run of scripts/bench.sh --docs.

Reads the benchmark's rounds (Google Benchmark's JSON, every repetition), the
callgrind dumps of `runslice_bench --instructions` and what the machine says
of itself, and rewrites each table between its markers in the document:

    <!-- bench.sh --docs: NAME -->
    ...
    <!-- end NAME -->

A ratio is taken in each round between drawers timed side by side and given
as the median of the rounds with the middle half of them beside it (lower to
upper quartile). Nothing else in the document is touched; a marker with no
table of that name, or a table with no marker, is an error.
"""
import argparse
import glob
import json
import math
import os
import platform
import re
import subprocess
import sys
from collections import OrderedDict

# The peers the library is held to: the fastest of them in each round.
PEERS = [("sdl_gfx", "SDL_gfx"), ("bresenham", "Bresenham"), ("agg", "AGG")]


def quantile(values, q):
    v = sorted(values)
    if not v:
        return math.nan
    at = q * (len(v) - 1)
    lo = math.floor(at)
    hi = min(lo + 1, len(v) - 1)
    return v[lo] + (v[hi] - v[lo]) * (at - lo)


def median(values):
    return quantile(values, 0.5)


def spread(values, digits=2):
    """The median, and the lower and upper quartile in brackets."""
    f = "%.{}f".format(digits)
    return (f + " (" + f + "–" + f + ")") % (median(values), quantile(values, 0.25), quantile(values, 0.75))


def modes(values):
    """One median, or two where the rounds fall in two groups apart by a
    quarter or more (the larger gap in the sorted values, two rounds at
    least on each side), each with its number of rounds."""
    v = sorted(values)
    best, at = 1.0, None
    for i in range(1, len(v) - 2):
        if v[i] > 0 and v[i + 1] / v[i] > best:
            best, at = v[i + 1] / v[i], i
    if at is None or best < 1.25:
        return "%.3f" % median(v)
    return "%.3f (%d) / %.3f (%d)" % (median(v[: at + 1]), at + 1, median(v[at + 1 :]), len(v) - at - 1)


def read_rounds(paths):
    """Workload name -> list of rounds (each a dict of counters) of every
    process's file, in the order the benchmark registered them."""
    rounds = {}
    order = {}
    context = None
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        if context is None:
            context = data.get("context", {})
        for b in data["benchmarks"]:
            if b.get("run_type") != "iteration":
                continue
            name = b["run_name"].split("/manual_time")[0]
            rounds.setdefault(name, []).append(b)
            order[name] = b["family_index"]
    ordered = OrderedDict()
    for name in sorted(rounds, key=lambda n: order[n]):
        ordered[name] = rounds[name]
    context["processes"] = len(paths)
    return context, ordered


def read_instructions(folder):
    """(workload, drawer) -> instructions, from callgrind's dumps, and
    workload -> (pixels, lines) from the benchmark's list of them
    (workloads.txt, a line "name pixels lines" each)."""
    sizes = OrderedDict()
    with open(os.path.join(folder, "workloads.txt")) as f:
        for line in f:
            name, pixels, lines = line.split()
            sizes[name] = (int(pixels), int(lines))
    counts = {}
    for path in glob.glob(os.path.join(folder, "callgrind.*")):
        desc = total = None
        with open(path, errors="replace") as f:
            for line in f:
                if line.startswith("desc: Trigger: Client Request: "):
                    desc = line[len("desc: Trigger: Client Request: "):].strip()
                elif line.startswith("totals:") or line.startswith("summary:"):
                    total = int(line.split()[1])
        if desc and total is not None and " " in desc:
            workload, drawer = desc.rsplit(" ", 1)
            counts[(workload, drawer)] = total
    return counts, sizes


def row(cells):
    return "| " + " | ".join(cells) + " |"


def table(header, align, rows):
    lines = [row(header), "|" + "|".join("---:" if a == "r" else "---" for a in align) + "|"]
    lines += [row(r) for r in rows]
    return "\n".join(lines)


def ns(rounds, key):
    return "%.3f" % median([r[key] for r in rounds]) if key in rounds[0] else "–"


def machine_table(context, cpu, loads, build):
    model = "?"
    try:
        for line in subprocess.run(["lscpu"], capture_output=True, text=True).stdout.splitlines():
            if line.startswith("Model name:"):
                model = line.split(":", 1)[1].strip()
    except OSError:
        pass
    caches = []
    for index in sorted(glob.glob("/sys/devices/system/cpu/cpu%s/cache/index*" % (cpu or 0))):
        def get(name):
            try:
                with open(os.path.join(index, name)) as f:
                    return f.read().strip()
            except OSError:
                return "?"
        caches.append("L%s %s %s, %s-way, %s sets of %s-byte lines" % (
            get("level"), get("type").lower(), get("size"), get("ways_of_associativity"),
            get("number_of_sets"), get("coherency_line_size")))
    items = [
        ("measured", context.get("date", "?")[:16].replace("T", " ") + " UTC"),
        ("processor", "%s, %s cores (%s), as lscpu names it" % (model, context.get("num_cpus", "?"),
                                                               platform.machine())),
        ("caches of the core measured, as /sys/devices/system/cpu reports them", "; ".join(caches) or "?"),
        ("build", build),
        ("core", str(cpu) if cpu != "" else "unpinned"),
        ("load average (1 minute) before and after", "%s, %s" % loads),
        ("rounds", "%s of every workload, from %s processes, each in a random order" %
         (context.get("rounds", "?"), context.get("processes", "?"))),
    ]
    return "\n".join("- %s: %s" % item for item in items)


def cache_table(cpu):
    """Which sets of the first-level data cache a column's lines fall in,
    by pitch, from its geometry."""
    base = "/sys/devices/system/cpu/cpu%s/cache" % (cpu or 0)
    for index in sorted(glob.glob(base + "/index*")):
        with open(index + "/level") as f:
            level = f.read().strip()
        with open(index + "/type") as f:
            kind = f.read().strip()
        if level == "1" and kind in ("Data", "Unified"):
            with open(index + "/number_of_sets") as f:
                sets = int(f.read())
            with open(index + "/ways_of_associativity") as f:
                ways = int(f.read())
            with open(index + "/coherency_line_size") as f:
                line = int(f.read())
            rows = []
            for pitch in (1024, 2560, 4096, 5120):
                stride = pitch // line
                n = sets // math.gcd(stride, sets)
                rows.append([str(pitch), str(n), str(n * ways)])
            return table(["pitch (bytes a row)", "sets a column's lines fall in", "lines those sets hold"],
                         ["r", "r", "r"], rows)
    return "(the first-level cache's geometry is not reported here)"


def library_table(workloads):
    rows = []
    for name, rounds in workloads:
        best = []
        wins = {}
        for r in rounds:
            peer = min(PEERS, key=lambda p: r[p[0]])
            wins[peer[1]] = wins.get(peer[1], 0) + 1
            best.append(r["library"] / r[peer[0]])
        fastest = max(wins, key=lambda p: wins[p])
        rows.append([name, ns(rounds, "library"), ns(rounds, "sdl_gfx"), ns(rounds, "agg"),
                     modes([r["bresenham"] for r in rounds]),
                     spread([r["library"] / r["sdl_gfx"] for r in rounds]), spread(best),
                     "%s (%d of %d)" % (fastest, wins[fastest], len(rounds))])
    return table(["workload", "library ns/px", "SDL_gfx ns/px", "AGG ns/px", "Bresenham ns/px (modes)",
                  "library / SDL_gfx", "library / fastest peer", "fastest peer (rounds)"],
                 ["l", "r", "r", "r", "r", "r", "r", "l"], rows)


def drawer_table(workloads):
    rows = []
    for name, rounds in workloads:
        rows.append([name, "%d" % rounds[0]["px"], "%d" % rounds[0]["maps"], ns(rounds, "draw_line"),
                     ns(rounds, "lookups"), ns(rounds, "stores"),
                     spread([r["draw_line"] / r["sdl_gfx"] for r in rounds]),
                     spread([r["draw_line"] / (r["lookups"] + r["stores"]) for r in rounds]),
                     spread([r["draw_line"] / r["runs"] for r in rounds])])
    return table(["workload", "pixels", "lookups", "draw_line ns/px", "lookups ns/px", "stores ns/px",
                  "draw_line / SDL_gfx", "of lookups + stores", "of its runs precomputed"],
                 ["l", "r", "r", "r", "r", "r", "r", "r", "r"], rows)


def peers_table(workloads):
    rows = []
    for name, rounds in workloads:
        def of(key):
            if key not in rounds[0]:
                return "–"
            return "%.2f" % median([r[key] / r["library"] for r in rounds])
        off = " / ".join("%d" % rounds[0][k + "_off"] if k + "_off" in rounds[0] else "–"
                         for k in ("bresenham", "sdl_gfx", "agg", "cairo", "sdl2", "sdl2_gfx"))
        rows.append([name, ns(rounds, "cairo"), ns(rounds, "sdl2"), ns(rounds, "sdl2_gfx"), of("cairo"), of("sdl2"),
                     of("sdl2_gfx"), off])
    return table(["workload", "cairo ns/px", "SDL2 ns/px", "SDL2_gfx ns/px", "cairo / library", "SDL2 / library",
                  "SDL2_gfx / library", "pixels off: Bresenham / SDL_gfx / AGG / cairo / SDL2 / SDL2_gfx"],
                 ["l", "r", "r", "r", "r", "r", "r", "l"], rows)


def instructions_table(workloads, counts, digits=2):
    drawers = ["draw_line", "library", "call", "bresenham", "sdl_gfx", "agg"]
    rows = []
    for name, px in workloads:
        if (name, "library") not in counts:
            continue
        f = "%%.%df" % digits
        cells = [f % (counts[(name, d)] / px) if (name, d) in counts else "–" for d in drawers]
        peers = [counts[(name, d)] for d in ("bresenham", "sdl_gfx", "agg") if (name, d) in counts]
        rows.append([name] + cells + ["%.2f" % (counts[(name, "library")] / min(peers))])
    return table(["workload", "draw_line", "library", "its call alone", "Bresenham", "SDL_gfx", "AGG",
                  "library / fewest of the peers"], ["l", "r", "r", "r", "r", "r", "r", "r"], rows)


def depths_table(workloads):
    rows = []
    for name, rounds in workloads:
        rows.append([name, ns(rounds, "library"), ns(rounds, "sdl_gfx"),
                     spread([r["library"] / r["sdl_gfx"] for r in rounds]), "%d" % rounds[0].get("sdl_gfx_off", 0)])
    return table(["workload", "library ns/px", "SDL_gfx ns/px", "library / SDL_gfx", "SDL_gfx's pixels off"],
                 ["l", "r", "r", "r", "r"], rows)


def clipped_table(workloads):
    rows = []
    for name, rounds in workloads:
        rows.append([name, "%d" % rounds[0]["px"], ns(rounds, "clipped"), ns(rounds, "unclipped"),
                     spread([r["clipped"] / r["unclipped"] for r in rounds])])
    return table(["clipped at both ends", "visible pixels", "draw_line ns/px", "unclipped ns/px", "of unclipped"],
                 ["l", "r", "r", "r", "r"], rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--times", required=True, nargs="+",
                        help="the benchmark's JSON of each process, every repetition")
    parser.add_argument("--instructions", required=True, help="the folder of callgrind's dumps")
    parser.add_argument("--cpu", default="", help="the core it ran on")
    parser.add_argument("--loads", nargs=2, default=("?", "?"), help="load averages before and after")
    parser.add_argument("--build", default="?", help="the compiler, SDL and commit measured")
    parser.add_argument("doc", help="the document to rewrite")
    a = parser.parse_args()

    context, rounds = read_rounds(a.times)
    context["rounds"] = min(len(r) for r in rounds.values())
    counts, sizes = read_instructions(a.instructions)
    drawn = [(n, r) for n, r in rounds.items() if "bresenham" in r[0]]
    depths = [(n, r) for n, r in rounds.items() if "library" in r[0] and "bresenham" not in r[0]]
    clipped = [(n, r) for n, r in rounds.items() if "clipped" in r[0]]
    per_pixel = [(n, px) for n, (px, _) in sizes.items() if not n.startswith("calls/")]
    calls = [(n, lines) for n, (_, lines) in sizes.items() if n.startswith("calls/")]

    machine = machine_table(context, a.cpu, tuple(a.loads), a.build)
    tables = {
        "machine": machine,
        "cache": cache_table(a.cpu),
        "library": library_table(drawn),
        "drawer": drawer_table(drawn),
        "peers": peers_table(drawn),
        "instructions": instructions_table(per_pixel, counts),
        "calls": instructions_table(calls, counts, 1).replace("| workload |", "| instructions a line |", 1),
        "depths": depths_table(depths),
        "clipped": clipped_table(clipped),
    }

    with open(a.doc) as f:
        text = f.read()
    used = set()

    def put(m):
        name = m.group(2)
        if name not in tables:
            sys.exit("bench/tables.py: %s has a marker for no table: %s" % (a.doc, name))
        used.add(name)
        return m.group(1) + tables[name] + "\n" + m.group(3)

    text = re.sub(r"(<!-- bench\.sh --docs: ([a-z]+) -->\n).*?(<!-- end \2 -->)", put, text, flags=re.S)
    missing = sorted(set(tables) - used)
    if missing:
        sys.exit("bench/tables.py: %s has no markers for: %s" % (a.doc, ", ".join(missing)))
    with open(a.doc, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
