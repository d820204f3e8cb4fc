#!/bin/sh
# Starts the game in data/ with offscreen video and a private user folder, lets it run for two
# seconds, sends SIGTERM and checks that it shut down in order: exit status 0 and the start, system
# information and shut-down lines in log.htm.
set -u
GAME=$1
ROOT=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QD_NO_MESSAGE_BOXES=1 ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
# ASan's fast unwinding stays on: with slow unwinding on every malloc, llvmpipe's shader compiler
# deadlocks inside libgcc's unwinder (registering the JIT's frames allocates under the lock the
# unwinder takes), and the game hangs as soon as it draws.
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0}"

DATA="$ROOT/data"
mkdir -p "$DATA"
# The game writes its image-size cache into its data folder at exit; leave the tree as it was.
CACHE_EXISTED=0
[ -e "$DATA/GfxFileInfo.xml" ] && CACHE_EXISTED=1

cd "$DATA" || exit 1
"$GAME" >"$WORK/output.txt" 2>&1 &
PID=$!
sleep 2
if ! kill -0 "$PID" 2>/dev/null; then
    echo "the game ended before it was asked to stop:"
    cat "$WORK/output.txt"
    exit 1
fi
kill -TERM "$PID"

# Up to 60 s for an orderly shut-down (sanitizer builds are slow to exit).
STATUS=
for _ in $(seq 1 600); do
    if ! kill -0 "$PID" 2>/dev/null; then
        wait "$PID"
        STATUS=$?
        break
    fi
    sleep 0.1
done
[ "$CACHE_EXISTED" = 0 ] && rm -f "$DATA/GfxFileInfo.xml"
if [ -z "$STATUS" ]; then
    echo "the game did not stop after SIGTERM"
    kill -KILL "$PID"
    exit 1
fi

LOG="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/log.htm"
FAILED=0
if [ "$STATUS" -ne 0 ]; then
    echo "exit status $STATUS"
    FAILED=1
fi
for line in \
    "Color = Green Face = Verdana>Application start!</Font><BR>" \
    "Color = Blue Face = Verdana>System information</Font><BR>" \
    "Color = DarkBlue Face = Verdana>Application shutdown!</Font><BR>"; do
    if ! grep -qF "$line" "$LOG" 2>/dev/null; then
        echo "log.htm lacks: $line"
        FAILED=1
    fi
done
if [ "$FAILED" -ne 0 ]; then
    cat "$WORK/output.txt"
    [ -f "$LOG" ] && cat "$LOG"
    exit 1
fi
