#!/bin/sh
# Start-up time of the whole game: from the process's start to its first drawn frame (which the log
# tells: "First frame drawn ... s after the process started"), on a copy of the demo data with no
# splash pictures. The floor, measured in the same run, is the same program started in a folder
# without "Settings.xml" (it ends at once): the process's own start and end.
#   bench/startup_time.sh GAME [RUNS]    e.g. bench/startup_time.sh build-release/bin/quillmere 5
# Use a Release build for figures; the game runs headless (offscreen video, no sound output).
set -u
GAME=$(realpath "$1")
RUNS=${2:-5}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$WORK/empty"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QD_NO_MESSAGE_BOXES=1 ALSOFT_DRIVERS=null
LOG="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/log.htm"
cp -R "$ROOT/data" "$WORK/gamedata"
cp -R "$ROOT/screenbranding" "$WORK/screenbranding"
sed -i 's/numOfSplashes="[0-9]*"/numOfSplashes="0"/' "$WORK/gamedata/Settings.xml"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

: >"$WORK/first.txt"
: >"$WORK/floor.txt"
for _ in $(seq 1 "$RUNS"); do
    start=$(date +%s.%N)
    (cd "$WORK/empty" && "$GAME" >/dev/null 2>&1)
    echo "$(date +%s.%N) - $start" | bc >>"$WORK/floor.txt"

    rm -f "$LOG"
    (cd "$WORK/gamedata" && exec "$GAME" >/dev/null 2>&1) &
    pid=$!
    for _ in $(seq 1 600); do
        grep -q "First frame drawn" "$LOG" 2>/dev/null && break
        sleep 0.05
    done
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    grep -o "First frame drawn [0-9.]*" "$LOG" | awk '{ print $4 }' >>"$WORK/first.txt"
done
FIRST=$(median <"$WORK/first.txt")
FLOOR=$(median <"$WORK/floor.txt")
echo "first frame after process start: median ${FIRST} s of $(wc -l <"$WORK/first.txt") runs ($(sort -n "$WORK/first.txt" | tr '\n' ' '))"
echo "floor (start and end without settings): median ${FLOOR} s"
echo "ratio: $(echo "scale=1; $FIRST / $FLOOR" | bc)"
