#!/bin/sh
# A stop signal while the next level loads: the house plan's change from the estate into the level
# loads the hall, the shop and the level screen in one frame, where the main loop does not look for
# a stop request. The loading answers the request between its steps: it leaves the rest undone, and
# the main loop takes the request and shuts the game down in order (status 0, the shut-down line in
# log.htm, the saved game written), not the watchdog after its grace (status 124, the log left open,
# nothing saved). The saved game is the one from before the level: the level was not played, so
# its level counters and the level coming next are as they were.
#
# The test's data holds the loading as long as it likes: while the change runs, the layers it names
# announce their "Init" in the log and then wait until the test writes a line into a FIFO. The test
# signals the game while the first of them waits, lets that step go once the game has taken the
# signal, and never lets a second one go: a loading that went on after the signal would wait there
# until the watchdog ended the process, however fast the machine. Cases, by the step signalled in:
#   hall    the hall's "Init", the change's first layer: neither the shop nor the level screen is
#           pushed after it (each would wait for ever);
#   level   the level screen's "Init", the change's last step: its level is left unstarted.
#   tests/stop_while_a_level_loads.sh GAME ROOT CASE
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

case ${3:-} in
hall) HELD='"HallHandler", "ShopHandler", "ISpyFieldHandler"' FIRST=HallHandler LATER="ShopHandler ISpyFieldHandler"
    LEFT="HouseCrossFade: the game is asked to stop; the change of screens is left unfinished" ;;
level) HELD='"ISpyFieldHandler"' FIRST=ISpyFieldHandler LATER="" LEFT="is not started: the game is asked to stop" ;;
*) echo "no case ${3:-}"; exit 1 ;;
esac
GATE="$WORK/loading-gate"
mkfifo "$GATE" || exit 1

# A player in the estate before his fourth level, the story before it told, the game saved.
player_at_level Stopper 10000000000000000000 2 3 Buffet
cat >>"$DATA/start.lua" <<LUA
$(story_told_before 4)
GUI:LoadLayers("layers/hall.xml")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("InitShop")
ShopSend("SetShopMode")
gameInfo:Save()
-- While HoldLoading is set, a layer's "Init" waits for a line in the gate.
local function heldOnInit(name)
    local handler = _G[name]
    _G[name] = function(message)
        if HoldLoading and message:is("Layer", "Init") then
            WriteLog("held loading step: " .. name)
            local gate = io.open("$GATE", "r")
            if gate then
                gate:read("*l")
                gate:close()
            end
        end
        return handler(message)
    end
end
for _, name in ipairs({$HELD}) do
    heldOnInit(name)
end
LUA
export QD_TEST_LUA='30:HoldLoading = true WriteLog("the level is entered") ShopEnterLevel()'

# Whether the game still has SIGTERM (bit 15 of the process's pending mask) pending: the handler
# has run once it is not (it may run on any of the game's threads).
sigterm_pending() {
    pending=$(awk '/^ShdPnd:/ {print substr($2, length($2) - 3)}' "/proc/$PID/status" 2>/dev/null)
    [ -n "$pending" ] && [ $((0x$pending & 0x4000)) -ne 0 ]
}

start_game
wait_for_log_line "held loading step: $FIRST" || { echo "the level's loading did not begin"; fail_with_output; }
touch "$WORK/signal-mark"
cp "$SAVED" "$WORK/before.xml"
SIGNALLED_AT=$(now_ms)
kill -TERM "$PID"
for _ in $(seq 1 200); do
    sigterm_pending || break
    sleep 0.05
done
# Lets the first step go on (the game holds the gate open for reading: the write does not wait).
timeout 60 sh -c "printf 'go\n' >'$GATE'" || fail "the step $FIRST did not take its line"
STATUS=
for _ in $(seq 1 3600); do
    if ! kill -0 "$PID" 2>/dev/null; then
        wait "$PID"
        STATUS=$?
        break
    fi
    sleep 0.05
done
[ -n "$STATUS" ] || { echo "the game did not stop"; kill -KILL "$PID"; fail_with_output; }
echo "stopped in $(($(now_ms) - SIGNALLED_AT)) ms with status $STATUS"

[ "$STATUS" -eq 0 ] || fail "exit status $STATUS, not 0"
for line in "$LEFT" "Color = DarkBlue Face = Verdana>Application shutdown!</Font><BR>" "</Body> </Html>"; do
    grep -qF "$line" "$LOG" 2>/dev/null || fail "log.htm lacks: $line"
done
for step in $LATER; do
    grep -qF "held loading step: $step" "$LOG" 2>/dev/null && fail "the loading went on after the signal: $step"
done
[ "$SAVED" -nt "$WORK/signal-mark" ] || fail "the shut-down did not save the game"
cp "$SAVED" "$WORK/saved.xml" 2>/dev/null
for expected in LevelNumber=2 AbsoluteLevelNumber=3 LevelName=Buffet; do
    value=$(saved_value "${expected%%=*}")
    [ "$value" = "${expected#*=}" ] || fail "the saved ${expected%%=*} is \"$value\", not ${expected#*=}"
done
[ "$(grep -F '<History ' "$WORK/saved.xml")" = "$(grep -F '<History ' "$WORK/before.xml")" ] ||
    fail "the saved story is not the one before the level"
[ "$FAILED" -eq 0 ] || fail_with_output
