#!/bin/sh
# The sanitizer game on hostile data, one case at a time: each case plants one bad number or one
# oversized list in a fresh copy of data/ (or hands one to a script call), starts the game into the
# scene that reads it, waits for the log line naming the problem (or, where the value is only held
# in range, for the scene to run 60 frames), then sends SIGTERM. Each must end with status 0, with no
# sanitizer report, and the log must hold its line. Each case prints how long the game took to stop
# ("<case>: stopped in N ms"): the 2 s a player expects is a figure to read on a quiet machine, not
# asserted here.
# The case "none" plants nothing: the stop time of the same start for comparison.
#   tests/hostile_files.sh GAME ROOT [CASE...]      every case when none is named
set -u
GAME=$1
ROOT=$2
shift 2
. "$ROOT/tests/game_test_lib.sh"

PRISTINE="$WORK/pristine"
cp -R "$DATA" "$PRISTINE" || exit 1

# --- openers: the scene that reads the planted value, appended to the start script -----------------
open_hall() {
    open_hall_with_progress 00010000000000000000
    printf 'SelectHall()\n' >>"$DATA/start.lua"
}
open_garden() {
    cat >>"$DATA/start.lua" <<'LUA'
gameInfo:AddNewPlayer("Hostile")
gameInfo:setActivePlayer("Hostile")
gameInfo:setLocalString("GardenGardenProgress", "20000000000000")
OpenGarden()
LUA
    # The mouse crosses the garden: the hit tests read the planted places.
    export QD_TEST_MOVES="30:60,480;200,440;400,400;600,300;760,200;400,120"
}
open_level() {
    printf '\nScreen:pushLayer("ISpyField")\n' >>"$DATA/start.lua"
}
# The level is won by a script at frame 8 (every customer served): "Level complete" flies in.
WIN_LEVEL='8:local l = GUI:getLayer("ISpyField"):getWidget("ISpyField") for i = 1, 20 do l:AcceptMessage(Message("Find Item")) end'

# Replaces the first match of the sed expression $2 in data file $1; fails the case when nothing changed.
plant() {
    cp "$DATA/$1" "$WORK/before-plant"
    sed -i "$2" "$DATA/$1"
    cmp -s "$WORK/before-plant" "$DATA/$1" && fail "$CASE: nothing planted in $1 by $2"
}

# Runs data file $1 through awk (the further arguments: its options and program) and puts the result
# in its place: the cases that splice a long list into a data file share it.
#   rewrite_data_file FILE AWK_ARGUMENT...
rewrite_data_file() {
    data_file=$1
    shift
    awk "$@" "$DATA/$data_file" >"$WORK/rewritten.xml" && mv "$WORK/rewritten.xml" "$DATA/$data_file"
}

# Puts the text of $WORK/extra.xml in data file $1 before the line that matches the awk pattern $2.
#   insert_extra FILE PATTERN
insert_extra() {
    rewrite_data_file "$1" -v extra="$WORK/extra.xml" "/$2/ { while ((getline line < extra) > 0) print line } { print }"
}

# Puts the text of $WORK/extra.xml at the end of the first level's "objects" element.
add_level_objects() {
    insert_extra levels/bufet2.xml '<\/objects>' 2>/dev/null
}

# --- the cases: each plants, opens, and sets EXPECT (a log text; empty: the scene's 60 frames) -----
case_price_huge() {
    plant SlotIcons.xml '0,/price="20"/s//price="999999999"/'
    open_shop_over_hall Hostile
    EXPECT=""
}
case_price_negative() {
    plant SlotIcons.xml '0,/price="20"/s//price="-20"/'
    open_shop_over_hall Hostile
    EXPECT='has a negative price (-20); it reads 0'
}
case_letter_alpha_nan() {
    plant LevelComplete.xml '0,/<Alpha key="1"\/>/s//<Alpha key="nan"\/>/'
    plant LevelComplete.xml '0,/<Alpha key="1"\/>/s//<Alpha key="1e30"\/>/'
    open_level
    export QD_TEST_LUA="$WIN_LEVEL"
    EXPECT=""
    AFTER_FRAMES=120
}
case_puddle_x_max() {
    plant Puddles.xml '0,/\(<Puddle [^>]*\) x="[^"]*"/s//\1 x="2147483647"/'
    open_garden
    EXPECT=""
}
case_garden_control_y() {
    plant GardenControls.xml '0,/<posWater x="5" y="14"\/>/s//<posWater x="5" y="-1e39"\/>/'
    open_garden
    EXPECT=""
}
case_rain_strength() {
    open_garden
    export QD_TEST_LUA="20:StartRain(20, 0.5, 1e30)"
    EXPECT='a rain of strength'
}
case_level_count_min() {
    plant Levels.xml 's/<level id="kitchen6" path="levels\/kitchen6.xml" count="6"/<level id="kitchen6" path="levels\/kitchen6.xml" count="-2147483648"/'
    open_level
    EXPECT='has a negative count'
}
# The player's history of the first level: "cup" at the int limit of ages, "plate" at a negative
# age (the game writes neither). The level is left while the cup's record is held: its ageing at
# the level's end is the sum that must not wrap.
case_history_age_max() {
    history="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/levels/UN-1_bufet2.dat"
    mkdir -p "$(dirname "$history")"
    # int32 little-endian version 5; records: length-prefixed token and value, int32 age; "<end>".
    printf '\005\000\000\000\007\000\000\000<purch>\003\000\000\000cup\377\377\377\177' >"$history"
    printf '\007\000\000\000<purch>\005\000\000\000plate\000\000\000\200\005\000\000\000<end>' >>"$history"
    open_level
    # Won at frame 8, left at frame 10 the way the level's own end leaves it (the history is saved).
    export QD_TEST_LUA="$WIN_LEVEL|10:GUI:getLayer(\"ISpyField\"):getWidget(\"ISpyField\"):AcceptMessage(Message(\"end level\"))"
    AFTER_START=history_ages_logged
    EXPECT='ISpy-level ends'
    AFTER_FRAMES=120
}
history_ages_logged() {
    wait_for_log_line 'the purchase "cup" has the age 2147483647' || fail "$CASE: the age at the int limit was not logged"
    wait_for_log_line 'the purchase "plate" has a negative age (-2147483648); the record is left out' ||
        fail "$CASE: the negative age was not logged"
}
case_glitter_point_huge() {
    # The map's first point is the cup's: the level's first picture, in sight in the measured part.
    plant levels/complex/bufet2_complex.xml '0,/<PointInTex x="[0-9]*" y="[0-9]*" \/>/s//<PointInTex x="2147483647" y="-2147483648" \/>/'
    open_level
    EXPECT='glitter point x of cup'
}
case_dog_tail_far() {
    # Every tail point far away: whenever the dog's idle draws the tail chase (one draw in seven),
    # it measures its way to one of them.
    plant Animal_Settings.xml 's/<Point x="[0-9]*" y="[0-9]*"\/>/<Point x="50000" y="-50000"\/>/'
    open_hall
    EXPECT=""
}
case_path_map_huge_y() {
    plant Hall_PathMap.xml '0,/<Elem x="392" y="-288" /s//<Elem x="392" y="2147483647" h="2147483647" /'
    open_hall
    EXPECT=""
}
case_dog_step_tiny() {
    plant Animal_Settings.xml '0,/<WalkAnimVOne v="5.000000"\/>/s//<WalkAnimVOne v="1e-38"\/>/'
    open_hall
    EXPECT='Animal_Settings.xml: the walk step 1e-38'
}
case_butler_step_tiny() {
    plant Velmer_Settings.xml '0,/<WalkAnimVOne v="60"\/>/s//<WalkAnimVOne v="1e-38"\/>/'
    open_hall
    EXPECT='Velmer_Settings.xml: the walk step 1e-38'
}
case_parent_chain() {
    awk 'BEGIN { for (i = 0; i < 20000; i++) { printf "<picture textureId=\"cup\" x=\"0\" y=\"0\" objectId=\"chain%d\">", i
                 if (i) printf "<attributes parentID=\"chain%d\"/>", i - 1
                 print "</picture>" } }' >"$WORK/extra.xml"
    add_level_objects
    open_level
    EXPECT='parentID makes chains longer than 32 links'
}
case_many_wheels() {
    awk 'BEGIN { printf "<picture textureId=\"cup\" x=\"24\" y=\"8\" objectId=\"cart\"><attributes type=\"Roll\" pos1_x=\"48\" AddV=\"1\">"
                 for (i = 0; i < 20000; i++) printf "<koleso x=\"%d\" y=\"-4\" texture=\"cup\" radius=\"8\"/>", i % 64
                 print "</attributes></picture>" }' >"$WORK/extra.xml"
    add_level_objects
    open_level
    EXPECT='cart has more than 64 wheels'
}
case_many_purchases() {
    awk 'BEGIN { for (i = 0; i < 3000; i++) printf "<Purchase name=\"Extra%d\" buyPause=\"0.5\"></Purchase>\n", i }' >"$WORK/extra.xml"
    insert_extra Hall_Purchases.xml '<\/Purchases>'
    open_hall
    EXPECT='Scene purchases: more than 200'
}
case_path_map_300() {
    awk 'BEGIN { print "<root>"; for (r = 0; r < 300; r++) { print "<Line>"
                 for (c = 0; c < 300; c++) printf "<Elem x=\"%d\" y=\"%d\" t=\"1\"/>\n", c * 8, -r * 6
                 print "</Line>" } print "</root>" }' >"$DATA/Hall_PathMap.xml"
    open_hall
    EXPECT='more than 200 rows or columns'
}
case_letter_faces() {
    awk 'BEGIN { printf "<faces>"; for (i = 0; i < 200000; i++) printf "<face a=\"0\" b=\"1\" c=\"2\"/>"; print "</faces>" }' >"$WORK/faces.xml"
    rewrite_data_file Letter_Animation.xml -v faces="$WORK/faces.xml" \
        '!done && /<faces>/ { getline line < faces; sub(/<faces>.*<\/faces>/, line); done = 1 } { print }'
    open_shop_over_hall Hostile
    EXPECT='left out: more than 20000 faces'
}
case_help_cut_outs() {
    awk 'BEGIN { for (i = 0; i < 3001; i++) printf "<Rect type=\"Texture\" textureId=\"HelpCutOut\" x=\"%d\" y=\"200\"/>", i % 600 }' >"$WORK/rects.xml"
    rewrite_data_file Help_GUI.xml -v rects="$WORK/rects.xml" \
        '/<Rect type="Texture" textureId="HelpCutOut" x="300" y="200"\/>/ { getline line < rects; print line; next } { print }'
    # The shop's panels in from the start, so that the menu panel's "Hint" button is there at once.
    sed -i -E 's/<(ShopPanel|ShopPanelLeft|ShopPanelRight|MoneyPanel|MenuPanel) time="([0-9.]+)" state="out">/<\1 time="\2" state="in">/' \
        "$DATA/Shop_Settings.xml"
    open_shop_over_hall Hostile
    export QD_TEST_CLICK_FEED="$WORK/feed.txt"
    : >"$QD_TEST_CLICK_FEED"
    AFTER_START=press_hint
    EXPECT='cut-outs in the darkening'
}
# The menu panel's "Hint" button, once the shop is there.
press_hint() {
    wait_for_log_line "shop: cash" || fail "$CASE: the shop did not open"
    echo "750,30" >>"$QD_TEST_CLICK_FEED"
}
# --- hostile scripts: a modder's mistake ends in a Lua error or a log line, the frames go on ------
# One table: the scene to open, the frame, the chunk (run by the test hook) and the log text that
# shows it was handled. Every row runs as case "script_<name>".
SCRIPT_CASES='
thread_starts_itself|hall|20|function R() RunLuaThread(R) end; RunLuaThread(R)|C stack overflow
dog_walks_forever|hall|20|Dog_RunRandomWalking(2147483647)|queued actions, the most a character holds
butler_walks_forever|hall|20|LP_RunRandomWalking(2147483647, "")|queued actions, the most a character holds
layer_pushed_forever|hall|20|for i = 1, 100000 do Screen:pushLayer("MainMenu") end|"MainMenu" is not stacked
points_at_int_ends|hall|20|local p = AddPoints(IPoint(2147483647, 5), IPoint(1, 0)) + (IPoint(0, 0) - IPoint(-2147483648, 0)); WriteLog("points: " .. p.x .. " " .. p.y)|points: 2147483647 5
hints_at_int_end|level|8|gameInfo:setLocalInt("HintsCount", 2147483647); GUI:getLayer("ISpyField"):getWidget("ISpyField"):AcceptMessage(Message("ShowHint")); WriteLog("hints: " .. gameInfo:getLocalInt("HintsCount", 0))|hints: 2147483647
'
script_case() {
    row=$(printf '%s\n' "$SCRIPT_CASES" | grep "^$1|") || fail "no script case $1"
    scene=$(printf '%s' "$row" | cut -d'|' -f2)
    frame=$(printf '%s' "$row" | cut -d'|' -f3)
    export QD_TEST_LUA="$frame:$(printf '%s' "$row" | cut -d'|' -f4)"
    EXPECT=$(printf '%s' "$row" | cut -d'|' -f5)
    "open_$scene"
}
SCRIPT_CASE_NAMES=$(printf '%s\n' "$SCRIPT_CASES" | cut -d'|' -f1 | sed -n 's/^./script_&/p')

# The level's counters at the int's end when the level is won and left: they stay there.
case_level_counters_max() {
    open_level
    export QD_TEST_LUA="6:for _, k in ipairs({'LevelNumber', 'AbsoluteLevelNumber', 'LevelsAfterCollector'}) do gameInfo:setLocalInt(k, 2147483647) end|$WIN_LEVEL|10:GUI:getLayer(\"ISpyField\"):getWidget(\"ISpyField\"):AcceptMessage(Message(\"end level\"))|100:WriteLog('counters: ' .. gameInfo:getLocalInt('LevelNumber', 0) .. ' ' .. gameInfo:getLocalInt('AbsoluteLevelNumber', 0))"
    EXPECT='counters: 2147483647 2147483647'
    AFTER_FRAMES=120
}
# A flock of 50,000 birds (9 MB): the hall keeps a hundred and runs its frames.
case_many_birds() {
    awk 'BEGIN { for (i = 0; i < 50000; i++) printf "<Bird type=\"%d\" Number=\"0\" timeScale=\"40\" size=\"1\" effName=\"BirdClick\"><posCenter x=\"0\" y=\"0\"/></Bird>\n", i % 3 }' >"$WORK/extra.xml"
    insert_extra Butterfly_Bird.xml '<PointsForSat'
    open_hall
    EXPECT='Butterfly_Bird.xml: more than 100 "Bird" elements'
}

# No hostile value: the hall as the other cases open it, for the stop time to compare with.
case_none() {
    open_hall
    EXPECT=""
}

ALL_CASES="none price_huge price_negative letter_alpha_nan puddle_x_max garden_control_y rain_strength level_count_min
history_age_max glitter_point_huge dog_tail_far path_map_huge_y dog_step_tiny butler_step_tiny parent_chain many_wheels many_purchases
path_map_300 letter_faces help_cut_outs level_counters_max many_birds $SCRIPT_CASE_NAMES"

# --- scripts that never end, run from the start script: each run is ended (the frames go on) ------
# The hall is opened and a script thread appended to start.lua (its body may wait through "thread",
# the thread itself); the log line shows its run ended.
start_thread() {
    open_hall
    printf '\nlocal thread\nthread = SpawnLuaThread(function()\n%s\nend)\n' "$1" >>"$DATA/start.lua"
}
# An endless loop: ended past the instruction bound.
case_thread_loops_forever() {
    start_thread 'local steps = 0 while true do steps = steps + 1 end'
    EXPECT='ran past 100 million instructions (the setting scriptMillionInstructions): it is ended'
}
# 64 MiB of strings kept a frame: refused past the memory cap, the game's memory stays bounded.
case_thread_memory_grows() {
    start_thread 'local kept = {} while true do kept[#kept + 1] = string.rep("m", 64 * 1048576) .. #kept thread:Wait(0) coroutine.yield() end'
    EXPECT='past the cap of 256 MiB (the setting scriptMemoryMiB): the script gets "not enough memory"'
    AFTER_START=memory_stays_bounded
}
memory_stays_bounded() {
    wait_for_log_line "$EXPECT" || return
    wait_for_files 180 "$WORK/shot.png" || return
    # Uncapped, the 60 frames alone kept 3.8 GiB; the cap's 256 MiB and the sanitizer's share stay far below.
    peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$PID/status")
    echo "$CASE: peak resident memory ${peak:-?} KiB"
    [ "${peak:-0}" -lt $((2 * 1024 * 1024)) ] || fail "$CASE: the game's memory reached $peak KiB"
}
# A loop with a bound of hours, running when SIGTERM comes: the stop ends it at once.
case_loop_at_stop() {
    sed -i 's/scriptMillionInstructions="[0-9]*"/scriptMillionInstructions="1000000"/' "$DATA/Settings.xml"
    grep -q 'scriptMillionInstructions="1000000"' "$DATA/Settings.xml" || fail "$CASE: no bound set"
    # Begins after the 60 frames the case waits for: the signal comes while it runs.
    start_thread 'thread:Wait(2) coroutine.yield() WriteLog("an endless loop begins") while true do end'
    EXPECT='an endless loop begins'
    AFTER_STOP='the game is asked to stop: the running script is ended'
}
ALL_CASES="$ALL_CASES thread_loops_forever thread_memory_grows loop_at_stop"

# --- scripts that would grow without end: one pass, one walk, one Clear, a capped log ------------
# A script whose work feeds itself: a job queueing itself, a handler answering every message, a
# Deinit stacking its layer again, a thread logging megabytes a frame. One table: the scene, the
# frame the chunk runs at, the frame to reach after the log text, the chunk and the log text. Each
# row runs as case "runaway_<name>"; besides the checks of every case, the game's memory and its log
# must stay under their caps while it runs.
RUNAWAY_SCRIPT_CASES='
job_queues_itself|hall|20|90|n = 0; function J() n = n + 1; if n == 30 then WriteLog("jobs ran: 30") end; timeMachine:doString("J()", 0) end; J()|jobs ran: 30
handler_answers_every_message|hall|20|90|local h = HallHandler; n = 0; function HallHandler(m) h(m); if m:is("echo") then n = n + 1; if n == 30 then WriteLog("echoes: 30") end end; messageManager:putMessage(Message("echo")) end; messageManager:putMessage(Message("echo"))|echoes: 30
deinit_stacks_its_layer_again|hall|20|60|Screen:pushLayer("MainMenu"); local h = MainMenuHandler; function MainMenuHandler(m) h(m); if m:is("Layer", "Deinit") then Screen:pushLayer("MainMenu") end end; Screen:Clear(); WriteLog("cleared, on top: " .. Screen:getMainLayerName())|cleared, on top: MainMenu
jobs_waiting_forever|hall|20|150|SpawnLuaThread(function() local s = "--" .. string.rep("x", 16384); local refused = 0; for frame = 1, 100 do for i = 1, 2000 do if timeMachine:doString(s, 1000000000) == -1 then refused = refused + 1 end end; coroutine.yield() end; WriteLog("asked 200000 jobs, refused " .. refused) end)|asked 200000 jobs
transition_chains_itself|hall|20|90|n = 0; function Again() n = n + 1; if n == 30 then WriteLog("transitions run: 30") end; Screen:fadeToLayer("Hall", "Again()", 0) end; Again()|transitions run: 30
log_written_forever|hall|20|150|SpawnLuaThread(function() local s = string.rep("x", 262144); while true do for i = 1, 4 do WriteLog(s) end; coroutine.yield() end end)|log full
'
# The caps every runaway case is held to: the game's resident memory (a sanitizer build on the hall
# holds well under it) and the log (its cap for one run's lines, and room for the header and footer).
RUNAWAY_MOST_KIB=3145728
RUNAWAY_LOG_MOST_BYTES=$((17 * 1024 * 1024))

runaway_case() {
    row=$(printf '%s\n' "$RUNAWAY_SCRIPT_CASES" | grep "^$1|") || fail "no runaway case $1"
    "open_$(printf '%s' "$row" | cut -d'|' -f2)"
    export QD_TEST_LUA="$(printf '%s' "$row" | cut -d'|' -f3):$(printf '%s' "$row" | cut -d'|' -f5)"
    AFTER_FRAMES=$(printf '%s' "$row" | cut -d'|' -f4)
    EXPECT=$(printf '%s' "$row" | cut -d'|' -f6)
    AFTER_START=check_runaway_caps
}
# Waits for the case's log text and its frames, then reads the memory and the log against the caps.
check_runaway_caps() {
    wait_for_log_line "$EXPECT" || return
    wait_for_files 180 "$WORK/shot.png" || return
    kib=$(rss_kib)
    [ "${kib:-0}" -le "$RUNAWAY_MOST_KIB" ] || fail "$CASE: the game holds $kib KiB, over $RUNAWAY_MOST_KIB"
    bytes=$(stat -c %s "$LOG")
    [ "$bytes" -le "$RUNAWAY_LOG_MOST_BYTES" ] || fail "$CASE: log.htm has $bytes bytes, over $RUNAWAY_LOG_MOST_BYTES"
    echo "$CASE: $kib KiB held, log.htm $bytes bytes"
}
RUNAWAY_CASE_NAMES=$(printf '%s\n' "$RUNAWAY_SCRIPT_CASES" | cut -d'|' -f1 | sed -n 's/^./runaway_&/p')
# Each a case function, so that run_case starts it like any other.
for name in $RUNAWAY_CASE_NAMES; do
    eval "case_$name() { runaway_case ${name#runaway_}; }"
done

# A saved game of 20,000 players (a hundred thousand took 2 GB to load and 12 s to save at exit):
# the first ones are kept, the rest left out with a log line, and the hall opens for one of them.
# A new player asked for on the players screen is refused as the list is full, not as a taken name.
case_runaway_many_players() {
    revision=$(sed -n 's/.*<root revision="\([^"]*\)".*/\1/p' "$DATA/GameInfo.xml")
    mkdir -p "$(dirname "$SAVED")"
    awk -v revision="$revision" 'BEGIN {
        printf "<root revision=\"%s\">\n<GameInfo version=\"1\"/>\n<Players>\n", revision
        for (i = 0; i < 20000; i++) printf "<Player name=\"P%05d\"/>\n", i
        print "</Players>\n<ActivePlayer name=\"P19999\"/>\n</root>" }' >"$SAVED"
    open_hall
    printf 'Screen:pushLayer("PlayersScreen")\nPlayersScreenHandler(Message("New", "press"))\n' >>"$DATA/start.lua"
    EXPECT='settings: the player list is full'
    AFTER_START=check_many_players
}
check_many_players() {
    wait_for_log_line 'more than 100 players' || fail "$CASE: log.htm lacks: more than 100 players"
    check_runaway_caps
}
ALL_CASES="$ALL_CASES $RUNAWAY_CASE_NAMES runaway_many_players"

# Runs one case on a fresh copy of the data and a fresh user folder.
run_case() {
    CASE=$1
    rm -rf "$DATA" "$XDG_DATA_HOME"/* "$WORK/shot.png" "$WORK/after.png"
    cp -R "$PRISTINE" "$DATA" || exit 1
    unset QD_TEST_LUA QD_TEST_CLICK_FEED QD_TEST_MOVES
    EXPECT=""
    AFTER_FRAMES=60
    AFTER_START=""
    AFTER_STOP=""
    case $CASE in
    script_*) script_case "${CASE#script_}" ;;
    *) "case_$CASE" ;;
    esac
    export QD_SCREENSHOTS_AT="$AFTER_FRAMES:$WORK/shot.png"
    start_game
    [ -n "$AFTER_START" ] && "$AFTER_START"
    if [ -n "$EXPECT" ]; then
        wait_for_log_line "$EXPECT" || fail "$CASE: log.htm lacks: $EXPECT"
    fi
    wait_for_files 180 "$WORK/shot.png" || fail "$CASE: the scene did not run $AFTER_FRAMES frames"
    # A case driven through the feed draws one more frame after its log line.
    if [ -n "${QD_TEST_CLICK_FEED:-}" ]; then
        echo "shot:$WORK/after.png" >>"$QD_TEST_CLICK_FEED"
        wait_for_files 180 "$WORK/after.png" || fail "$CASE: no frame after the log line"
    fi
    stop_game
    echo "$CASE: stopped in $STOP_MS ms"
    [ "$STATUS" -eq 0 ] || fail "$CASE: exit status $STATUS"
    if [ -n "$AFTER_STOP" ]; then
        grep -qF "$AFTER_STOP" "$LOG" || fail "$CASE: log.htm lacks: $AFTER_STOP"
    fi
    if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$WORK/output.txt"; then
        fail "$CASE: sanitizer report"
        grep -E 'ERROR|runtime error|SUMMARY' "$WORK/output.txt" | head -5
    fi
    [ "$FAILED" -eq 0 ] || fail_with_output
}

for name in ${*:-$ALL_CASES}; do
    run_case "$name"
done
exit "$FAILED"
