#!/bin/sh
# The dialogue trees in the real game's hall (demo trees "DialogSettings.xml", their phrases in
# texts/dialog_trees.xml, the demo scripts' starters and talk functions in Dialog_Logic.lua):
#  - a script starts the butler's own tree; a click on him during it ends the talk and reaches
#    "PersOnClick" with the person "Velmer";
#  - started again, the tree runs to its last phrase: the log shows the start and the vertices in
#    order, then his leaving the finished talk; screenshots taken while he talks show his bubble;
#  - the trees load without a report of bad tree data or a missing text.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_hall_with_progress "00000000000000000000"
cat >>"$DATA/start.lua" <<'LUA'
SelectHall()
GetPers("Velmer"):SetPosition(IPoint(426, 260))
LUA
# His rectangle is 100 x 100 from his feet: (426, 300) in the window is on him.
export QD_TEST_MOVES="45:430,300;431,300;430,300"
export QD_TEST_CLICKS_AT="50:430,300"
export QD_TEST_LUA='20:StartTreeTalk("VelmerAlone", 0)|70:StartTreeTalk("VelmerAlone", 0)'
SHOTS="15:$WORK/before.png"
for n in 90 110 130 150 170 190 210 230 250 270; do
    SHOTS="$SHOTS;$n:$WORK/talk$n.png"
done
export QD_SCREENSHOTS_AT="$SHOTS"
start_game
wait_for_log_line "Tree talk over: Velmer leaves it" || fail "the butler's tree never ended after its last phrase"
wait_for_files 300 "$WORK/talk270.png" || fail "no screenshot while the butler talked"
stop_game
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The click ends the first talk; the second start follows it and runs to the last phrase.
check_log_order "Tree talk VelmerAlone starts" "PersOnClick Velmer Velmer"
check_log_order "Tree phrase Tree_Alone_End" "Tree talk over: Velmer leaves it"
starts=$(grep -o "Tree talk VelmerAlone starts" "$LOG" | wc -l)
[ "$starts" -ge 2 ] || fail "the tree was started $starts times"
click=$(grep -obF "PersOnClick Velmer Velmer" "$LOG" | head -n 1 | cut -d: -f1)
second=$(grep -obF "Tree talk VelmerAlone starts" "$LOG" | sed -n 2p | cut -d: -f1)
first_phrase=$(grep -obF "Tree phrase Tree_Alone0" "$LOG" | tail -n 1 | cut -d: -f1)
last_phrase=$(grep -obF "Tree phrase Tree_Alone_End" "$LOG" | head -n 1 | cut -d: -f1)
[ -n "$click" ] && [ -n "$second" ] && [ -n "$first_phrase" ] && [ -n "$last_phrase" ] &&
    [ "$click" -lt "$second" ] && [ "$second" -lt "$first_phrase" ] && [ "$first_phrase" -lt "$last_phrase" ] ||
    fail "the click did not end the first talk, or the second did not say its phrases in order"

# His bubble: some shot differs from the one before the talk above his head (window x 330 to 700,
# y 60 to 330).
changed=0
for n in 90 110 130 150 170 190 210 230 250 270; do
    [ -f "$WORK/talk$n.png" ] || continue
    if python3 "$ROOT/tests/region_changed.py" "$WORK/before.png" "$WORK/talk$n.png" 330,60,700,330 "the butler's bubble"; then
        changed=1
        break
    fi
done
[ "$changed" -eq 1 ] || fail "no bubble showed above the butler while he talked"
for report in "No Such DialogTree" "Dialogue trees" "has no vertex" "Not found text" "No next vertex"; do
    if grep -q "$report" "$LOG"; then
        grep "$report" "$LOG" | head -3
        fail "the log reports \"$report\""
    fi
done
[ "$FAILED" -eq 0 ] || fail_with_output
