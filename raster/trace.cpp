// The traced build's hooks (hooks.h), turned into the report of trace.h.
#include "raster/trace.h"
#include "raster/line.h"

#include <utility>

namespace {

TracedLine line;
bool decision_pending = false;
std::int64_t pending_accumulator = 0;

}  // namespace

void begin_traced_line()
{
    std::vector<TracedRun> runs = std::move(line.runs);
    std::vector<int> drains = std::move(line.drains);
    runs.clear();  // keep their memory for the next line
    drains.clear();
    line = TracedLine{};
    line.runs = std::move(runs);
    line.drains = std::move(drains);
    decision_pending = false;
}

const TracedLine& traced_line() { return line; }

void raster_trace_decision(std::int64_t accumulator)
{
    decision_pending = true;
    pending_accumulator = accumulator;
}

void raster_trace_run(const Uint8* p, std::ptrdiff_t step, int count, Uint32 value)
{
    // A step is one pixel along x (4 bytes either way), one row, or both;
    // rows are more than 8 bytes apart on every surface traced.
    const std::ptrdiff_t pitch = screen->pitch;
    const std::ptrdiff_t at = p - static_cast<const Uint8*>(screen->pixels);
    const int step_y = step > 4 ? 1 : step < -4 ? -1 : 0;
    const int step_x = int(step - step_y * pitch) / 4;
    line.runs.push_back({int(at % pitch / 4), int(at / pitch), step_x, step_y, count, value, decision_pending,
                         decision_pending ? pending_accumulator : 0});
    decision_pending = false;
}

void raster_trace_division(std::int64_t major, std::int64_t minor, std::int64_t q, std::int64_t r,
                           std::int64_t start)
{
    line.divided = true;
    line.major = major;
    line.minor = minor;
    line.q = q;
    line.r = r;
    line.start = start;
}

void raster_trace_entry(std::int64_t step, std::int64_t slice)
{
    line.entered = true;
    line.entry_step = step;
    line.entry_slice = slice;
}

void raster_trace_slices(const Slices& s)
{
    line.walked = true;
    line.slices = s;
}

void raster_trace_drain() { line.drains.push_back(int(line.runs.size())); }
