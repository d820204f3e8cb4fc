#!/bin/sh
# The complexity map of a "needComplex" level in the real game: with "DevMode" and the setting
# "devDataFolder" (a folder beside the data folder), reading the level list at "FirstStartLayer"
# writes the map of bufet2 there, and nothing into the data folder; without "DevMode" nothing is
# written anywhere, and the level, left without its map, says so in an ERROR line naming the file.
# $3 is "devmode" or "plain".
set -u
GAME=$1
ROOT=$2
MODE=$3
. "$ROOT/tests/game_test_lib.sh"

DEV="$WORK/devdata"
sed -i 's|<level id="bufet2" |<level id="bufet2" needComplex="true" |' "$DATA/Levels.xml"
grep -qF 'needComplex="true"' "$DATA/Levels.xml" || fail "the level list copy has no needComplex level"
sed -i "s|devDataFolder=\"[^\"]*\"|devDataFolder=\"$DEV\"|" "$DATA/Settings.xml"
rm -rf "$DATA/levels/complex/bufet2_complex.xml"
if [ "$MODE" = devmode ]; then
    printf '\ngameInfo:setBool("DevMode", true)\n' >>"$DATA/start.lua"
    EXPECTED="Complexity map written: $DEV/levels/complex/bufet2_complex.xml"
else
    EXPECTED="Complexity map not written without DevMode: levels/complex/bufet2_complex.xml"
fi
printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"

start_game
wait_for_log_line "$EXPECTED" || fail "log.htm lacks: $EXPECTED"
wait_for_log_line "ISpy-level started: " || fail "the level did not start"
if [ "$MODE" != devmode ]; then
    wait_for_log_line "its complexity map levels/complex/bufet2_complex.xml is missing" \
        || fail "no ERROR line names the missing map"
fi
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

[ -e "$DATA/levels/complex/bufet2_complex.xml" ] && fail "a map was written into the data folder"
if [ "$MODE" = devmode ]; then
    MAP="$DEV/levels/complex/bufet2_complex.xml"
    [ -s "$MAP" ] || fail "no map in the developer folder"
    PICTURES=$(grep -c '<picture ' "$DATA/levels/bufet2.xml")
    [ "$(grep -c '<picture complex=' "$MAP" 2>/dev/null)" = "$PICTURES" ] || fail "the map does not hold one entry per picture"
else
    [ -e "$DEV" ] && fail "something was written without DevMode"
fi

[ "$FAILED" -eq 0 ] || fail_with_output
