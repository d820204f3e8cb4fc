#!/bin/sh
# The end of the game in the hall, in the real game on the demo hall (tools/demo/make-hall-data) with
# "DevMode", for a player "Tester" who has bought the TV and the clock:
#  - a script sends "StartCloseEyes": the eyes close over the room (the screen goes black, pixels read
#    back), "StartEndGameEffect" runs, and when they open the stand-in shop hears "InEndGamePanel";
#  - the celebration's rockets are heard: the wave output holds the launch tones and the explosions
#    that follow them; the balloons hang over the room;
#  - with "LevelAfterEndGame" set and "ResetAfterEndGame" sent the after-game garland shows;
#  - a new profile made with the profile screen's "New" clears the hall for a new game (the shop hears
#    "ClearShop" again) and is saved with an all-zero "GardenProgress"; the hall loaded for it shows
#    the TV unbought and no after-game look.
# Every frame from the closing of the eyes on is slowed to 0.12 s, which the game counts as 0.1 s:
# the sequence then runs by frames (closing 7, closed 31, opening 7, then the celebration).
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3
PROGRESS=00000100000100000000
printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
open_hall_with_progress "$PROGRESS"
record_sound_to_wave

HALL='GUI:getLayer("Hall"):getWidget("Hall")'
LUA="40:$HALL:AcceptMessage(Message(\"StartCloseEyes\"))"
for frame in $(seq 41 118); do LUA="$LUA|$frame:$SLOW_FRAME"; done
LUA="$LUA|112:gameInfo:setLocalInt(\"LevelAfterEndGame\", 1) $HALL:AcceptMessage(Message(\"ResetAfterEndGame\"))"
# The profile screen over the hall; its sign "New" (window pixels) makes "Player 1", whose hall is
# then loaded.
LUA="$LUA|125:Screen:pushLayer(\"PlayersScreen\")|140:Screen:popLayer() $HALL:AcceptMessage(Message(\"LoadHall\"))"
export QD_TEST_LUA="$LUA"
export QD_TEST_CLICKS_AT="132:293,382"
export QD_SCREENSHOTS_AT="35:$WORK/before.png;60:$WORK/closed.png;100:$WORK/party.png;118:$WORK/after.png;150:$WORK/new.png"
start_game
wait_for_files 240 "$WORK/before.png" "$WORK/closed.png" "$WORK/party.png" "$WORK/after.png" "$WORK/new.png" ||
    fail "no screenshots of the end of the game"
wait_for_log_line "settings: new player Player 1" || fail "the profile screen made no new player"
wait_for_recorded_seconds 1 || fail "the game did not play on for a second"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

check_log_order "Shop: ClearShop" "hall: the end-game effect starts" "Shop: InEndGamePanel" \
    "Test click at 293,382" "settings: new player Player 1" "Application shutdown!"
# One "ClearShop" for each new player: "Tester" at the start and "Player 1".
[ "$(grep -o "Shop: ClearShop" "$LOG" | wc -l)" -eq 2 ] || fail "the shop was not cleared once per new player"
grep -F "LUA: Error" "$LOG" 2>/dev/null | sed 's/<[^>]*>//g' | head -5 | grep . && fail "log.htm has Lua errors"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 698.5,830.6,932.3 0.2 || fail "the wave output lacks the launch tones"
python3 "$ROOT/tests/wave_tone.py" "$WAVE" 3951.1,3136,3322.4 0.2 || fail "the wave output lacks the explosions"

# Window pixels (rows from the top): the garland's middle, the first balloon's middle (it sways
# by 2 units and turns by up to 5 degrees), and points of the room.
# shellcheck disable=SC2046
set -- $(python3 - "$ROOT/tools/demo/make-hall-data" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
gx, gy = hall.GARLAND_AT
gw, gh = hall.GARLAND_SIZE
print("%d,%d" % (gx + gw // 2, 600 - (gy + gh // 2)))
print("%d,%d,%d" % hall.GARLAND)
print("%d,%d,%d" % hall.WALL)
print("135,%d" % (600 - (330 + 120 + 15)))
print("%d,%d,%d" % hall.BALLOONS[0])
tx, ty = hall.slot(hall.KINDS.index("TV"))
print("%d,%d" % (tx + 50, 600 - (ty + 40)))
print("%d,%d,%d" % hall.look_colour(hall.KINDS.index("TV"), 1))
print("%d,%d,%d" % hall.OLD)
PY
)
GARLAND_AT=$1 GARLAND=$2 WALL=$3 BALLOON_AT=$4 BALLOON=$5 TV_AT=$6 TV_BOUGHT=$7 TV_OLD=$8
[ -e "$WORK/before.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/before.png" \
    "$GARLAND_AT=$WALL:no_garland_before" "$BALLOON_AT=$WALL~20:no_balloon_before" "$TV_AT=$TV_BOUGHT:tv_bought" ||
    fail "the hall showed end-of-game objects before the end"; }
[ -e "$WORK/closed.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/closed.png" \
    "400,300=0,0,0:middle" "20,20=0,0,0:top_left" "780,580=0,0,0:bottom_right" "$GARLAND_AT=0,0,0:top" ||
    fail "the eyes did not close over the room"; }
[ -e "$WORK/party.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/party.png" \
    "$BALLOON_AT=$BALLOON~40:balloon" "$GARLAND_AT=$WALL:no_garland_yet" ||
    fail "the celebration's balloon is not over the room"; }
[ -e "$WORK/after.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/after.png" \
    "$GARLAND_AT=$GARLAND:garland_after" "$BALLOON_AT=$WALL~20:celebration_over" ||
    fail "the after-game look is not shown"; }
[ -e "$WORK/new.png" ] && { python3 "$ROOT/tests/check_pixels.py" "$WORK/new.png" \
    "$TV_AT=$TV_OLD:tv_unbought" "$GARLAND_AT=$WALL:no_garland_for_the_new_player" ||
    fail "the new player's hall is not that of a new game"; }

if [ -f "$SAVED" ]; then
    python3 - "$SAVED" <<'PY' || fail "the new player's saved game is not that of a new game"
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
player = re.search(r'<Player name="Player 1".*?</Player>', text, re.S)
if not player:
    sys.exit("no player \"Player 1\" in the saved game")
progress = re.search(r'<DataElem name="GardenProgress"[^>]*value="([^"]*)"', player.group(0))
print("Player 1 GardenProgress:", progress and progress.group(1))
if not progress or set(progress.group(1)) != {"0"}:
    sys.exit(1)
PY
else
    fail "no saved game was written"
fi
[ "$FAILED" -eq 0 ] || fail_with_output
exit 0
