#pragma once

// Frame timing for the sprite storm. Per measured frame it keeps the wall time
// of the whole frame (to after the swap and glFinish), of the submission (to
// just before the swap) and the main thread's CPU time of the program's own
// work: from the frame's start to its first upload of vertices for a draw,
// which comes right before the first draw call, so the driver's drawing is
// left out. The driver's clear of the frame falls inside that span: it is
// timed apart (the program's glClear reports it through addDriverTime) and
// taken out as well. Under callgrind (valgrind --tool=callgrind
// --collect-atstart=no --instr-atstart=no) only that own work of the measured
// frames is collected, and each run is dumped under its own label.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_DUMP_STATS_AT(label) (void)(label)
#endif

namespace storm {

using Clock = std::chrono::steady_clock;

inline int64_t threadCpuNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[index];
}

class FrameMeter {
public:
    explicit FrameMeter(int measuredFrames)
    {
        const auto frames = static_cast<std::size_t>(measuredFrames);
        _total.reserve(frames);
        _submit.reserve(frames);
        _ownCpu.reserve(frames);
        _updateCpu.reserve(frames);
        _visitCpu.reserve(frames);
        _renderCpu.reserve(frames);
    }

    void beginFrame(bool measured)
    {
        _measured = measured;
        _ownWorkOpen = true;
        s_active = this;
        _driverCpu = 0;
        _driverAtUpdateEnd = 0;
        _driverAtVisitEnd = 0;
        _driverAtEnd = 0;
        if (_measured) {
            if (_total.empty()) {
                CALLGRIND_START_INSTRUMENTATION;
            }
            CALLGRIND_TOGGLE_COLLECT;
        }
        _start = Clock::now();
        _cpuStart = threadCpuNanoseconds();
        _cpuEnd = _cpuStart;
        _cpuUpdateEnd = -1;
        _cpuVisitEnd = -1;
        _submitEnd = _start;
    }

    // The end of the frame's own work; later calls in the frame do nothing.
    void markOwnWorkEnd()
    {
        if (!_ownWorkOpen) {
            return;
        }
        _ownWorkOpen = false;
        _cpuEnd = threadCpuNanoseconds();
        _driverAtEnd = _driverCpu;
        if (_measured) {
            CALLGRIND_TOGGLE_COLLECT;
        }
    }

    void markSubmitEnd() { _submitEnd = Clock::now(); }

    // Ends the frame's update phase, then its visit of the scene: the own
    // work splits into update, visit and render (to the first upload).
    void markUpdateEnd()
    {
        _cpuUpdateEnd = threadCpuNanoseconds();
        _driverAtUpdateEnd = _driverCpu;
    }
    void markVisitEnd()
    {
        _cpuVisitEnd = threadCpuNanoseconds();
        _driverAtVisitEnd = _driverCpu;
    }

    // CPU time the driver spent in a call made during the own work.
    void addDriverTime(int64_t nanoseconds)
    {
        if (_ownWorkOpen) {
            _driverCpu += nanoseconds;
        }
    }
    // The meter between its beginFrame() and endFrame(), or null.
    static FrameMeter* active() { return s_active; }

    void endFrame()
    {
        // A frame that drew nothing ends its own work here.
        markOwnWorkEnd();
        s_active = nullptr;
        const Clock::time_point end = Clock::now();
        if (!_measured) {
            return;
        }
        _total.push_back(milliseconds(end - _start));
        _submit.push_back(milliseconds(_submitEnd - _start));
        _ownCpu.push_back(static_cast<double>(_cpuEnd - _cpuStart - _driverAtEnd));
        if (_cpuUpdateEnd >= _cpuStart && _cpuVisitEnd >= _cpuUpdateEnd && _cpuEnd >= _cpuVisitEnd) {
            _updateCpu.push_back(static_cast<double>(_cpuUpdateEnd - _cpuStart - _driverAtUpdateEnd));
            _visitCpu.push_back(
                static_cast<double>(_cpuVisitEnd - _cpuUpdateEnd - (_driverAtVisitEnd - _driverAtUpdateEnd)));
            _renderCpu.push_back(
                static_cast<double>(_cpuEnd - _cpuVisitEnd - (_driverAtEnd - _driverAtVisitEnd)));
        }
    }

    double medianTotalMs() const { return percentile(_total, 0.5); }

    // "WHO N frames median_total_ms p90_total_ms median_submit_ms draw_calls
    // allocations_per_frame own_cpu_ns_per_sprite"
    void print(const char* who, int n, int drawCalls, double allocationsPerFrame) const
    {
        std::printf("%s %d %zu %.3f %.3f %.3f %d %.2f %.1f\n", who, n, _total.size(), percentile(_total, 0.5),
            percentile(_total, 0.9), percentile(_submit, 0.5), drawCalls, allocationsPerFrame,
            percentile(_ownCpu, 0.5) / n);
        if (!_updateCpu.empty()) {
            std::printf("# %s %d own-cpu-phases ns/sprite: update=%.1f visit=%.1f render=%.1f\n", who, n,
                percentile(_updateCpu, 0.5) / n, percentile(_visitCpu, 0.5) / n,
                percentile(_renderCpu, 0.5) / n);
        }
        std::fflush(stdout);
        CALLGRIND_DUMP_STATS_AT(who);
    }

private:
    static double milliseconds(Clock::duration duration)
    {
        return std::chrono::duration<double, std::milli>(duration).count();
    }

    std::vector<double> _total;
    std::vector<double> _submit;
    std::vector<double> _ownCpu;
    std::vector<double> _updateCpu;
    std::vector<double> _visitCpu;
    std::vector<double> _renderCpu;
    Clock::time_point _start;
    Clock::time_point _submitEnd;
    int64_t _cpuStart = 0;
    int64_t _cpuEnd = 0;
    int64_t _cpuUpdateEnd = -1;
    int64_t _cpuVisitEnd = -1;
    // Driver time so far in the frame's own work, and at each of its marks.
    int64_t _driverCpu = 0;
    int64_t _driverAtUpdateEnd = 0;
    int64_t _driverAtVisitEnd = 0;
    int64_t _driverAtEnd = 0;
    bool _measured = false;
    bool _ownWorkOpen = false;
    static inline FrameMeter* s_active = nullptr;
};

} // namespace storm
