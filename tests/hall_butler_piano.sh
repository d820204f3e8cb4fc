#!/bin/sh
# The butler at the piano in the real game's hall, the piano bought: the start script runs
# "LP_RunPiano" and then "LP_RunRandomWalking"(3, "Walk"), and later "LP_PutInHouse":
#  - screenshots show him at the piano (his tailcoat round the piano place) and in a later one
#    elsewhere in the room;
#  - his piano loop ("LP_Piano" n at 7050 + 100 n Hz) reaches the wave output, and while it plays
#    the music (the demo's loop, tools/soundmaker) is lowered to well below its level before;
#  - "LP_PutInHouse" calls the script function "LP_AfterAction" with "House" at once, before it
#    returns.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

# The piano (purchase 17) in its first bought look. A watcher logs when the piano sounds and when
# he has walked 150 units away from the piano place, and about a second later puts him into the house;
# the test answers each line with a screenshot (QD_TEST_CLICK_FEED), so the shots find their moment
# however fast the machine runs. It looks every 0.15 s of game time: a delayed job queued by a
# running one counts down in the same frame, so one due within a frame's time would run again and
# again in that frame.
open_hall_with_progress "00000000000000000100"
cat >>"$DATA/start.lua" <<'LUA'
SelectHall()
LP_RunPiano("")
LP_RunRandomWalking(3, "Walk")
local watch = { piano = false, pianoTicks = 0, away = 0 }
function TestWatchButler()
    if not watch.piano then
        if GetPers("Velmer"):GetState() == "Piano" then
            watch.piano = true
            WriteLog("test: at the piano")
        end
    elseif watch.away == 0 then
        -- A second shot at the piano: the first may come before his pose replaces the walk.
        watch.pianoTicks = watch.pianoTicks + 1
        if watch.pianoTicks == 3 then
            WriteLog("test: at the piano again")
        end
        local dx, dy = LP_getX() - 453, LP_getY() - 95
        if dx * dx + dy * dy > 150 * 150 then
            watch.away = 1
            WriteLog("test: away from the piano")
        end
    else
        watch.away = watch.away + 1
        -- Two more shots while he walks on: one may catch him cross-fading between two walks.
        if watch.away == 8 or watch.away == 16 then
            WriteLog("test: away again " .. watch.away)
        end
        -- Six seconds of game time: the screenshot the test takes on "away" must come first,
        -- however slowly a loaded machine answers the log line.
        if watch.away == 40 then
            LP_PutInHouse(2)
            WriteLog("test: LP_PutInHouse returned")
            return
        end
    end
    timeMachine:doString("TestWatchButler()", 150)
end
TestWatchButler()
LUA
record_sound_to_wave
export QD_TEST_CLICK_FEED="$WORK/feed.txt"
: >"$QD_TEST_CLICK_FEED"
start_game
for moment in "at the piano:piano" "at the piano again:piano3" "away from the piano:away" "away again 8:away8" "away again 16:away16" \
    "LP_PutInHouse returned:house"; do
    if wait_for_log_line "test: ${moment%:*}"; then
        echo "shot:$WORK/${moment#*:}.png" >>"$QD_TEST_CLICK_FEED"
        wait_for_log_line "Screenshot saved: $WORK/${moment#*:}.png" || fail "no screenshot ${moment#*:}.png"
    else
        fail "the log lacks \"test: ${moment%:*}\""
    fi
done
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "LP_AfterAction House" "test: LP_PutInHouse returned"

# His tailcoat (tools/demo/make-character-frames): at the piano at least 500 pixels of it round the
# piano place (453, 95), window (453, 505) at his feet, his body above, in one of two shots; away, its
# middle 100 pixels or more from there in one of three shots; in the house, out of sight.
python3 - "$ROOT/tests" "$WORK" <<'PY' || fail "the butler was not seen at the piano, then away, then gone"
import os, sys
sys.path.insert(0, sys.argv[1])
from butler_figure import figure
PIANO = (453, 455)

def silhouette(name):
    return figure(os.path.join(sys.argv[2], name))

ok = True
seen_at_piano = False
for name in ("piano.png", "piano3.png"):
    count, middle = silhouette(name)
    print("%s: %d pixels, middle %s" % (name, count, middle))
    if count >= 125 and abs(middle[0] - PIANO[0]) <= 30 and abs(middle[1] - PIANO[1]) <= 40:
        seen_at_piano = True
ok = seen_at_piano
seen_away = False
for name in ("away.png", "away8.png", "away16.png"):
    count, middle = silhouette(name)
    print("%s: %d pixels, middle %s" % (name, count, middle))
    if count >= 125 and abs(middle[0] - PIANO[0]) + abs(middle[1] - PIANO[1]) >= 100:
        seen_away = True
ok = ok and seen_away
count, middle = silhouette("house.png")
print("in the house: %d pixels" % count)
if count >= 40:
    ok = False
sys.exit(0 if ok else 1)
PY

# The piano loop ("LP_Piano" n at 7050 + 100 n Hz) in 0.1 s windows of the wave output, and the
# music's level: the power of its notes, taken as the loudest of each half second (the loop's notes
# repeat their loudness every half second). The quietest such level while the piano sounds must be
# well under the usual level of the three seconds before it started.
python3 - "$ROOT/tests" "$WAVE" <<'PY' || fail "the wave output lacks the piano, or the music was not lowered while it played"
import sys
sys.path.insert(0, sys.argv[1])
from wave_tone import read_wave, mono_mix, tone_share
NOTES = [246.94, 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25, 587.33]
PIANO = [7150.0, 7250.0, 7350.0]
rate, channels, samples = read_wave(sys.argv[2])
size = rate // 10
count = len(samples) // channels // size

def window(i):
    raw = samples[i * size * channels:(i + 1) * size * channels]
    if not any(raw):
        return None, 0.0
    mixed = mono_mix(raw, channels)
    return mixed, sum(x * x for x in mixed)

def share(i, frequencies):
    mixed, total = window(i)
    return sum(tone_share(mixed, rate, f, total) for f in frequencies) if total else 0.0

def music(i):
    mixed, total = window(i)
    return share(i, NOTES) * total / size if total else 0.0

# The piano sounds for well over half a second: every fifth window finds it, its neighbours its ends.
hit = next((i for i in range(0, count, 5) if share(i, PIANO) >= 0.2), None)
if hit is None:
    print("no window of the piano")
    sys.exit(1)
first = last = hit
while first > 0 and share(first - 1, PIANO) >= 0.2:
    first -= 1
while last + 1 < count and max(share(j, PIANO) for j in range(last + 1, min(count, last + 6))) >= 0.2:
    last += 1
levels = {i: music(i) for i in range(max(0, first - 35), last + 1)}
level = lambda i: max(levels[j] for j in range(i, i + 5)) ** 0.5
before = sorted(level(i) for i in range(max(0, first - 35), first - 5))
during = [level(i) for i in range(first, last - 4)]
if len(before) < 10 or not during or before[len(before) // 2] == 0:
    print("too little music: %d windows before, %d while the piano sounds" % (len(before), len(during)))
    sys.exit(1)
ratio = min(during) / before[len(before) // 2]
print("piano from %.1f s to %.1f s; the music's level while it sounds falls to %.2f of before" %
      (first / 10, last / 10, ratio))
sys.exit(0 if ratio < 0.7 else 1)
PY

for report in "Assertion failed" "Resource not found" "no animation" "Not found text" "LUA: "; do
    if grep -q "$report" "$LOG"; then
        grep "$report" "$LOG" | head -3
        fail "the log reports \"$report\""
    fi
done
[ "$FAILED" -eq 0 ] || fail_with_output
