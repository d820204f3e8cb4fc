#!/bin/sh
# frame_bench's sprite scene beside the same scene drawn by LÖVE (bench/love_frame), run alternately
# three times at sprite sides 16 and 64; prints each run's frames per second, our fps over LÖVE's,
# the median of the three ratios and the machine's load before each run. Both sides are measured
# alike: by default frames back to back ended by the buffer swap (frame_bench's
# BM_SpriteFrameSteady, love_frame's default); with QD_COMPARE_READBACK=1 every frame ends with a
# one-pixel read-back (frame_bench's BM_SpriteFrame, love_frame's "readback", into a canvas).
#   bench/compare_love.sh [BUILD]    e.g. bench/compare_love.sh build-rel   (a Release build)
# LÖVE is a benchmark tool here only, never a dependency of the game or its tests: install it by
# hand (Debian: apt-get install love); without it the comparison is skipped with a message.
# QD_BENCH_CPUS pins both sides to the same cores (taskset -c, e.g. "4-7"); QD_LOVE_FRAMES sets
# LÖVE's timed frames (default 300, after its warm-up); QD_OURS_SECONDS frame_bench's minimum time
# per case (default 10).
set -u
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-build-rel}
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
BENCH="$BUILD/bin/frame_bench"
FRAMES=${QD_LOVE_FRAMES:-300}
SECONDS_PER_CASE=${QD_OURS_SECONDS:-10}
if ! command -v love >/dev/null 2>&1; then
    echo "compare_love: LÖVE is not installed (Debian: apt-get install love); comparison skipped"
    exit 0
fi
if [ ! -x "$BENCH" ]; then
    echo "compare_love: no $BENCH (configure with -DQD_BUILD_BENCH=ON and build frame_bench)" >&2
    exit 1
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QD_NO_MESSAGE_BOXES=1 ALSOFT_DRIVERS=null
PIN=""
[ -n "${QD_BENCH_CPUS:-}" ] && PIN="taskset -c $QD_BENCH_CPUS"

load() { cut -d' ' -f1-3 /proc/loadavg; }
if [ "${QD_COMPARE_READBACK:-0}" = 1 ]; then
    OURS_CASE=BM_SpriteFrame THEIR_MODE=readback
else
    OURS_CASE=BM_SpriteFrameSteady THEIR_MODE=swap
fi
ours() {
    $PIN "$BENCH" --benchmark_filter="$OURS_CASE/size:$1/" --benchmark_min_time="$SECONDS_PER_CASE" 2>/dev/null |
        sed -n 's/.* fps=\([0-9.]*\).*/\1/p'
}
theirs() {
    $PIN love "$ROOT/bench/love_frame" "$1" "$FRAMES" "$THEIR_MODE" 2>/dev/null | sed -n 's/.* fps=\([0-9.]*\).*/\1/p'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "pinned to: ${QD_BENCH_CPUS:-no cores (whole machine)}; LÖVE frames: $FRAMES; ours: $OURS_CASE, LÖVE: $THEIR_MODE"
for size in 16 64; do
    ratios=""
    for run in 1 2 3; do
        before=$(load)
        a=$(ours "$size")
        b=$(theirs "$size")
        ratio=$(awk -v a="$a" -v b="$b" 'BEGIN { if (b > 0) printf "%.3f", a / b; else print "n/a" }')
        echo "size $size run $run: ours ${a:-?} fps, LÖVE ${b:-?} fps, ours/LÖVE $ratio (load $before)"
        ratios="$ratios$ratio
"
    done
    echo "size $size: median ours/LÖVE $(printf '%s' "$ratios" | median)"
done
