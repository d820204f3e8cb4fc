#!/bin/sh
# The dialogue trees in the real game's hall (demo trees "DialogSettings.xml", their phrases in
# texts/dialog_trees.xml, the demo scripts' starters and talk functions in Dialog_Logic.lua):
#  - a script starts the butler's own tree; a click on him during it ends the talk and reaches
#    "PersOnClick" with the person "Velmer";
#  - started again, the tree runs to its last phrase: the log shows the start and the vertices in
#    order, then his leaving the finished talk; screenshots taken while he talks show his bubble;
#  - with the kennel bought (purchase 3) the real dog is in the hall: once the butler's tree is over,
#    a script starts the pair tree "VelmerDog": the log shows its vertices in order, on into
#    "VelmerDogEnd" to its last phrase; started once more, a click on the dog ends it and reaches
#    "PersOnClick" with the pair "Velmer_Dog" and the person "Dog";
#  - the trees load without a report of bad tree data or a missing text.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"
need_python3

open_hall_with_progress "00010000000000000000"
cat >>"$DATA/start.lua" <<'LUA'
-- The hall moves the dog only once the story "FirstQuest" was shown.
gameInfo:SetShowHistory("FirstQuest")
SelectHall()
GetPers("Velmer"):SetPosition(IPoint(426, 260))
GetPers("Dog"):SetPosition(IPoint(200, 400))
-- The butler starts the pair tree when he next looks for something to do after his own tree is
-- over, and once more after the pair tree's last phrase (for the click on the dog): events, not
-- frames, so a loaded machine keeps the order. No other talk starts by itself.
local logged = {}
local writeLog = WriteLog
function WriteLog(text)
    logged[text] = true
    writeLog(text)
end
local pairStarts = 0
function MaybeStartTreeTalk()
    local due = (pairStarts == 0 and logged["Tree talk over: Velmer leaves it"]) or
                (pairStarts == 1 and logged["Tree phrase Tree_Dog_End"])
    if not due then return false end
    pairStarts = pairStarts + 1
    StartPairTalk("VelmerDog", 0)
    WaitAndSay("Velmer", 0.5, "")
    return true
end
LUA
# His rectangle is 100 x 100 from his feet: (426, 300) in the window is on him. The dog takes a
# click only where the mouse last moved over it: from frame 53 on the mouse keeps moving on its
# place in the pair talk, (350, 205) in the hall, 25 units above its feet.
MOVES="45:430,300;431,300;430,300;430,300;430,300;430,300;430,300;430,300"
n=0
while [ "$n" -lt 4000 ]; do MOVES="$MOVES;350,370;351,370"; n=$((n + 1)); done
export QD_TEST_MOVES="$MOVES"
export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
: >"$QD_TEST_CLICK_FEED"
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
wait_for_log_line "Tree phrase Tree_Dog_End" || fail "the pair tree never reached its last phrase"
# The second pair talk: click the dog once both are in place (its first phrase), once a second of
# game time, until the click lands.
pair_started_twice() {
    [ "$(grep -oF "Tree phrase Tree_Dog0" "$LOG" | wc -l)" -ge 2 ]
}
for _ in $(seq 1 360); do
    pair_started_twice && break
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.25
done
pair_started_twice || fail "the pair tree was not started a second time"
for _ in $(seq 1 20); do
    grep -qF "PersOnClick Velmer_Dog" "$LOG" && break
    echo "350,370" >>"$QD_TEST_CLICK_FEED"
    wait_for_frame $(($(drawn_frame) + 60)) || break
done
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

# The pair tree after the butler's own: its first phrase, one of the two next (the kennel's with
# the kennel bought, or the walk's), the jump into "VelmerDogEnd" and its last phrase.
check_log_order "Tree talk over: Velmer leaves it" "Tree talk VelmerDog starts with the dog" \
    "Tree phrase Tree_Dog0" "Tree phrase Tree_Dog_Woof" "Tree phrase Tree_Dog_End"
offset() { grep -obF "$1" "$LOG" | sed -n "${2:-1}p" | cut -d: -f1; }
dog0=$(offset "Tree phrase Tree_Dog0")
middle=$(grep -obE "Tree phrase Tree_Dog_(Kennel|Walk)" "$LOG" | head -n 1 | cut -d: -f1)
woof=$(offset "Tree phrase Tree_Dog_Woof")
[ -n "$dog0" ] && [ -n "$middle" ] && [ -n "$woof" ] && [ "$dog0" -lt "$middle" ] && [ "$middle" -lt "$woof" ] ||
    fail "the pair tree did not go from its first phrase through the kennel's or the walk's to the dog's"
# The click on the dog ends the second pair talk before its last phrase.
second_pair=$(offset "Tree talk VelmerDog starts with the dog" 2)
dog_click=$(offset "PersOnClick Velmer_Dog Dog")
[ -n "$second_pair" ] && [ -n "$dog_click" ] && [ "$second_pair" -lt "$dog_click" ] ||
    fail "a click on the dog during the pair talk did not reach PersOnClick with the dog"
ends=$(grep -oF "Tree phrase Tree_Dog_End" "$LOG" | wc -l)
[ "$ends" -eq 1 ] || fail "the pair tree said its last phrase $ends times: the click did not end the second talk"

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
for report in "No Such DialogTree" "Dialogue trees" "has no vertex" "Not found text" "No next vertex" \
    "needs the dog" "LUA: Error" "Assertion failed"; do
    if grep -q "$report" "$LOG"; then
        grep "$report" "$LOG" | head -3
        fail "the log reports \"$report\""
    fi
done
[ "$FAILED" -eq 0 ] || fail_with_output
