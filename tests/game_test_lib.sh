# Shared steps of the whole-program tests (sourced): a private headless environment, starting the
# game in a temporary copy of data/ (the game writes its caches into its data folder: a test never
# writes into the repository), and stopping it with SIGTERM. Expects GAME and ROOT to be set.

WORK=$(mktemp -d)
# Every game the test started (start_game, and PID for one a test started itself): one still
# running when the test ends, after a failure before its stop, is killed. Under the test clock a
# game never sleeps, so a game left behind would take a core from every test after it.
STARTED_GAMES=""
end_test() {
    for game in $STARTED_GAMES ${PID:-}; do
        own_child "$game" && kill -KILL "$game" 2>/dev/null
    done
    rm -rf "$WORK"
}
# Whether process $1 is still a child of this test. A game that stopped and was waited for has
# given up its number, and the system hands numbers out again once they wrap (at 32768 here, within
# minutes on a busy machine): killing it by number then killed another test's game.
own_child() {
    [ "$(sed -e 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f2)" = "$$" ]
}
trap end_test EXIT

export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config" XDG_CACHE_HOME="$WORK/cache"
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy QD_NO_MESSAGE_BOXES=1 ALSOFT_DRIVERS=null
export LIBGL_ALWAYS_SOFTWARE=1
# The test clock: every frame is 1/60 s of game time, so a test that counts frames sees the same
# game on a fast machine and on a loaded two-core one. A test that measures wall time itself (how
# fast the game stops, how long it takes to start) sets it to 0.
export QD_TEST_FIXED_STEP="${QD_TEST_FIXED_STEP:-1}"
# A test reads the screen only through its screenshots: only every eighth frame, and each frame
# that saves a screenshot, is rasterised (the others run all their drawing code, and the device
# drops what they would draw). Rasterising in software was most of a sanitized run's cost.
export QD_TEST_DRAW_EVERY="${QD_TEST_DRAW_EVERY:-8}"
# Leave ASan's fast unwinding on: with slow unwinding on malloc, llvmpipe's shader compiler
# deadlocks inside libgcc's unwinder (registering the JIT's frames allocates under the lock the
# unwinder takes).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0:use_tls=0}"

# The checks run the system's Python (scripts/setup-deps installs it): a version manager's shim in
# front of it on the PATH costs a second or more of processor time per call, and a test makes many.
if [ -x /usr/bin/python3 ]; then
    python3() { /usr/bin/python3 "$@"; }
fi
# The checkers import each other from tests/: no test writes compiled copies into the repository.
export PYTHONDONTWRITEBYTECODE=1

LOG="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/log.htm"
# The saved game in the player's folder.
SAVED="$XDG_DATA_HOME/Quorvel Entertainment/Quillmere Dunmarrow/GameInfo.xml"
DATA="$WORK/gamedata"
cp -R "$ROOT/data" "$DATA" || exit 1
# The branding pictures sit beside the data folder ("..\screenbranding\" from it).
cp -R "$ROOT/screenbranding" "$WORK/screenbranding" || exit 1

# The clicks from the loading screen (once loading has finished) through the menu's button to the
# demo screens, in window pixels; tests that go on to a demo screen start their click list with it.
TO_DEMO_SCREENS="400,300;400,318"

# The loading ends in the hidden-object level's test mode (with "DevMode"): the first level of
# "Levels.xml" built from its level file, no balance values loaded.
open_ispy_test_mode() {
    printf '\ngameInfo:setBool("DevMode", true)\ngameInfo:setBool("TEST_ISPY_MODE", true)\nScreen:pushLayer("ISpyField")\n' \
        >>"$DATA/start.lua"
}

# Test mode (open_ispy_test_mode) switched to the showcase level, which holds one object of every
# kind of scene object: a test puts "$SHOWCASE_LUA" first in its QD_TEST_LUA.
SHOWCASE_LUA='3:GUI:getLayer("ISpyField"):getWidget("ISpyField"):AcceptMessage(Message("LoadLevel", "showcase"))'

# The checks of pictures and sound are Python scripts: without python3 the test is skipped (77).
need_python3() {
    if ! command -v python3 >/dev/null 2>&1; then
        echo "python3 is missing: the screenshots and recordings cannot be checked"
        exit 77
    fi
}

# Runs the game through the clicks $1 and takes two screenshots of where they lead ($QD_SCREENSHOT
# and $QD_SCREENSHOT2), waiting up to $2 seconds for both; the game must then stop in order.
take_two_screenshots() {
    export QD_TEST_CLICK="$1"
    export QD_SCREENSHOT="$WORK/screen.png" QD_SCREENSHOT2="$WORK/screen2.png"
    start_game
    wait_for_files "$2" "$QD_SCREENSHOT" "$QD_SCREENSHOT2"
    stop_game
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
}

# Records the game's sound into a WAV file ($WAVE, 44100 Hz 16-bit stereo): OpenAL Soft's loopback
# device in place of a sound card, mixed by the game's frames (QD_TEST_SOUND_WAVE), so that under
# the test clock every frame adds 1/60 s of sound however slow the machine. The file is whole after
# every frame: a test may read it while the game runs.
record_sound_to_wave() {
    WAVE="$WORK/output.wav"
    export QD_TEST_SOUND_WAVE="$WAVE"
}

# Waits until the recording ($WAVE) has grown by SECONDS of the game's sound (176400 bytes a
# second), that is by SECONDS of game time however slow the machine, so that a sound the game
# started has played into it. Up to 180 s, or until the game ends.
#   wait_for_recorded_seconds SECONDS
wait_for_recorded_seconds() {
    target=$(($(stat -c %s "$WAVE" 2>/dev/null || echo 0) + $(awk "BEGIN { printf \"%d\", $1 * 176400 }")))
    for _ in $(seq 1 720); do
        [ "$(stat -c %s "$WAVE" 2>/dev/null || echo 0)" -ge "$target" ] && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# Starts the game in the copy of its data folder, in the background; PID names it.
start_game() {
    cd "$DATA" || exit 1
    "$GAME" >"$WORK/output.txt" 2>&1 &
    PID=$!
    STARTED_GAMES="$STARTED_GAMES $PID"
}

# Milliseconds since the epoch.
now_ms() {
    echo $(($(date +%s%N) / 1000000))
}

# Sends SIGTERM and waits up to 180 s (a sanitizer build's exit on a loaded two-core machine took
# over a minute; the 2 s a player expects is measured by tests/stop_figures.sh); STATUS is the exit status,
# STOP_MS the milliseconds from the signal to the end of the process and LOG_CLOSED_MS those to
# the log's closing lines (empty when it was not closed), to 50 ms. A game that does not stop
# fails the test here.
stop_game() {
    SIGNALLED_AT=$(now_ms)
    kill -TERM "$PID" 2>/dev/null
    STATUS=
    LOG_CLOSED_MS=
    for _ in $(seq 1 3600); do
        if [ -z "$LOG_CLOSED_MS" ] && tail -c 40 "$LOG" 2>/dev/null | grep -qF "</Body> </Html>"; then
            LOG_CLOSED_MS=$(($(now_ms) - SIGNALLED_AT))
        fi
        if ! kill -0 "$PID" 2>/dev/null; then
            STOP_MS=$(($(now_ms) - SIGNALLED_AT))
            wait "$PID"
            STATUS=$?
            break
        fi
        sleep 0.05
    done
    if [ -z "$STATUS" ]; then
        echo "the game did not stop after SIGTERM"
        kill -KILL "$PID"
        exit 1
    fi
}

# The game's resident memory in KiB (empty once it has ended).
rss_kib() {
    awk '/^VmRSS:/ {print $2}' "/proc/$PID/status" 2>/dev/null
}

# Prints what the game wrote and its log, then fails the test.
fail_with_output() {
    cat "$WORK/output.txt"
    [ -f "$LOG" ] && cat "$LOG"
    exit 1
}

# Waits up to 180 s for a text in log.htm, or for the game to end. A sanitized game on a loaded
# two-core machine took 40 s to its first frame and a minute more for a thousand frames: a wait of
# 60 s failed such runs twice in a row. The waits poll four times a second: each poll starts
# processes, and a test waits for most of its run.
wait_for_log_line() {
    for _ in $(seq 1 720); do
        grep -qF "$1" "$LOG" 2>/dev/null && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# Waits up to SECONDS for every FILE to exist, or for the game to end.
#   wait_for_files SECONDS FILE...
wait_for_files() {
    limit=$1
    shift
    for _ in $(seq 1 $((limit * 4))); do
        missing=0
        for file in "$@"; do [ -e "$file" ] || missing=1; done
        [ "$missing" -eq 0 ] && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# The number of the last frame the game drew, from the click feed's "<feed>.frame" (0 before the
# first). Needs QD_TEST_CLICK_FEED.
drawn_frame() {
    drawn=$(sed -e 's/^0*//' -e 's/^$/0/' "$QD_TEST_CLICK_FEED.frame" 2>/dev/null)
    echo "${drawn:-0}"
}

# Waits until the game has drawn frame N (drawn_frame), up to 180 s, or until the game ends: under
# the test clock a count of frames is game time, however slow the machine.
#   wait_for_frame N
wait_for_frame() {
    for _ in $(seq 1 720); do
        [ "$(drawn_frame)" -ge "$1" ] && return 0
        kill -0 "$PID" 2>/dev/null || return 1
        sleep 0.25
    done
    return 1
}

# Failures are collected: fail prints its reason and marks the run failed.
FAILED=0
fail() {
    echo "$1"
    FAILED=1
}

# Starts the game again on the saved game of the run before, with the hall on screen from the start
# (and the layers named, pushed over it), and takes the screenshot $WORK/restored.png. Expects the
# demo's own start script kept as $WORK/start.lua.
#   restart_with_hall [LAYER...]
restart_with_hall() {
    rm -f "$LOG"
    cp "$WORK/start.lua" "$DATA/start.lua"
    printf '\nGUI:LoadLayers("layers/hall.xml")\nScreen:pushLayer("Hall")\n' >>"$DATA/start.lua"
    for layer in "$@"; do
        printf 'Screen:pushLayer("%s")\n' "$layer" >>"$DATA/start.lua"
    done
    unset QD_TEST_CLICK
    export QD_SCREENSHOT="$WORK/restored.png"
    start_game
    wait_for_files 120 "$QD_SCREENSHOT" || fail "no screenshot of the restored hall"
    stop_game
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
}

# Each LINE must be in the log, in this order (the log is HTML: byte offsets are compared).
#   check_log_order LINE...
check_log_order() {
    PREVIOUS=-1
    for line in "$@"; do
        AT=$(grep -obF "$line" "$LOG" 2>/dev/null | head -n 1 | cut -d: -f1)
        if [ -z "$AT" ]; then
            fail "log.htm lacks: $line"
        elif [ "$AT" -le "$PREVIOUS" ]; then
            fail "log.htm has \"$line\" out of order"
        else
            PREVIOUS=$AT
        fi
    done
}

# A Lua chunk (for QD_TEST_LUA) after which the next frame counts as the game's longest frame
# (0.1 s of game time): a test moves game time on quickly through a stretch it does not look at.
SLOW_FRAME='TestLongFrame()'

# The hall on screen at the end of loading, for a new player "Tester" whose saved progress is $1.
open_hall_with_progress() {
    cat >>"$DATA/start.lua" <<LUA
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("Tester")
gameInfo:setActivePlayer("Tester")
gameInfo:SetGardenProgress("$1")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
LUA
}

# The point $1 ("x,y") $2 times, each after a ";": the continuation of a click list.
#   repeat_click POINT COUNT
repeat_click() {
    n=0
    list=""
    while [ "$n" -lt "$2" ]; do list="$list;$1"; n=$((n + 1)); done
    printf '%s' "$list"
}

# A level served by keys: a long list of the serving "+" (QD_TEST_KEYS), typed only once the test
# writes "keys until ..." into its click feed ($QD_TEST_CLICK_FEED, made empty here), so that no "+"
# reaches the shop, where with "DevMode" it buys.
serve_level_by_keys() {
    KEYS="=+"
    for _ in $(seq 2 6000); do KEYS="$KEYS;=+"; done
    export QD_TEST_KEYS="0:$KEYS"
    export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
    : >"$QD_TEST_CLICK_FEED"
}

# Drives the running game with the Python player read from standard input, given SECONDS to finish:
# its text runs after a header that names the test's root, log, feed, process and work folder and
# makes `game` (tests/shop_road.py's Game). Its output goes to $WORK/player.txt; the status is the
# player's.
drive_game() {
    {
        cat <<HEAD
import os, re, shutil, subprocess, sys, time
root, log_path, feed_path, pid, work = sys.argv[1:6]
sys.path.insert(0, os.path.join(root, "tests"))
import shop_road
game = shop_road.Game(root, log_path, feed_path, work, int(pid), $1)
HEAD
        cat
    } >"$WORK/player.py"
    python3 "$WORK/player.py" "$ROOT" "$LOG" "$QD_TEST_CLICK_FEED" "$PID" "$WORK" >"$WORK/player.txt" 2>&1
}

# The game starts (with "DevMode") in the estate's shop over the loaded hall, for the new player $1
# with the garden's first purchase bought.
open_shop_over_hall() {
    cat >>"$DATA/start.lua" <<LUA
gameInfo:setBool("DevMode", true)
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("$1")
gameInfo:setActivePlayer("$1")
gameInfo:SetGardenProgress("10000000000000000000")
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("SetShopMode")
LUA
}

# The level list holds one level "one" of a single object, the cup, in the buffet's room: a level
# whose every customer orders the same object.
write_one_cup_level() {
cat >"$DATA/Levels.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<Levels><LevelMap><level id="one" path="levels/one.xml" count="1"/></LevelMap></Levels>
XML
cat >"$DATA/levels/one.xml" <<'XML'
<?xml version="1.0" encoding="utf-8"?>
<level>
  <Resources>
    <texture2D id="room" path="levels\bufet2\room.png"/>
    <texture2D id="cup" path="levels\bufet2\cup.png"/>
  </Resources>
  <objects>
    <picture textureId="cup" x="24" y="40" objectId="cup"><text0 value="Tasse"/><text1 value="cup"/></picture>
    <picture textureId="room" x="0" y="0" objectId="room"/>
  </objects>
</level>
XML
}

# A player $1 made before the start with levels behind him: purchase progress $2, level number $3 of
# the iteration list, $4 levels played in all, next level name $5, and the level tutorial's last two
# tips seen (while a tip is on screen the level's clock stands still). The test adds its own lines
# and "gameInfo:Save()" after it. The tests that start at a later level share it.
#   player_at_level NAME PROGRESS LEVEL ABSOLUTE_LEVEL LEVEL_NAME
player_at_level() {
    cat >>"$DATA/start.lua" <<LUA
gameInfo:AddNewPlayer("$1")
gameInfo:setActivePlayer("$1")
gameInfo:SetGardenProgress("$2")
gameInfo:setLocalInt("LevelNumber", $3)
gameInfo:setLocalInt("AbsoluteLevelNumber", $4)
gameInfo:setLocalString("LevelName", "$5")
gameInfo:ShowHint("TrainISpyHint3")
gameInfo:ShowHint("TrainISpyHint4")
LUA
}

# The paper and the four quests told, each quest to its reward (Lua strings for
# player_with_everything).
STORY_QUESTS='"FirstNews", "Quest1Start", "FirstQuest", "Quest1Rewarded", "Quest2Start", "SecondQuest", "Quest2Rewarded",
        "Quest3Start", "ThirdQuest", "Quest3Rewarded", "Quest4Start", "FourthQuest", "Quest4Rewarded"'

# The start script for a player $1 with every purchase bought, $2 levels played, the stories $3 (Lua
# strings) told and every lesson of the shop seen, saved before the start; the test's own start
# lines follow as $4. It starts from the demo's own start script kept as $WORK/start.lua, which a
# test puts back for the runs that continue the saved game. The end-game tests share it.
#   player_with_everything NAME LEVELS STORIES LINES
player_with_everything() {
    cp "$WORK/start.lua" "$DATA/start.lua"
    player_at_level "$1" 11111111111111111111 2 "$2" Buffet
    cat >>"$DATA/start.lua" <<LUA
for _, story in ipairs({$3}) do gameInfo:SetShowHistory(story) end
for _, lesson in ipairs({"TrainHello", "TrainAfterFirstLevel1", "TrainDesign1", "TrainDesign2", "TrainMoreGames",
                         "TrainQuestHint", "TrainLetter"}) do
    gameInfo:ShowHint(lesson)
end
$4
gameInfo:Save()
LUA
}

# The game starts in the shop (started with "InitShop", its panels set in) over the loaded hall, for
# the new player $1 with purchase progress $2 and cash $3. The buying tests share it, so they all
# buy from the same shop.
#   open_shop_with_cash PLAYER PROGRESS CASH
open_shop_with_cash() {
    cat >>"$DATA/start.lua" <<LUA
GUI:LoadLayers("layers/hall.xml")
gameInfo:AddNewPlayer("$1")
gameInfo:setActivePlayer("$1")
gameInfo:SetGardenProgress("$2")
gameInfo:setLocalInt("Cash", $3)
GUI:getLayer("Hall"):getWidget("Hall"):AcceptMessage(Message("LoadHall"))
Screen:pushLayer("Hall")
Screen:pushLayer("Shop")
ShopSend("InitShop")
ShopSend("SetShopMode")
LUA
}

# The probe (check_pixels.py's "x,y=r,g,b:label", origin top-left) of look $2 of the demo hall's
# purchase $1, $3 right of its slot's left and low in its box (a bought look is revealed from the
# bottom up), in the colour tools/demo/make-hall-data gave it.
#   hall_look_probe PURCHASE LOOK DX LABEL
hall_look_probe() {
    python3 - "$ROOT/tools/demo/make-hall-data" "$@" <<'PY'
import importlib.machinery, sys
hall = importlib.machinery.SourceFileLoader("hall", sys.argv[1]).load_module()
kind, variant, dx, label = int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
x, y = hall.slot(kind)
r, g, b = hall.look_colour(kind, variant)
print(f"{x + dx},{600 - (y + 15)}={r},{g},{b}:{label}")
PY
}

# Stops the game (which saves as it ends), keeps a copy of its saved game as $1 and fails on an exit
# status other than 0.
#   stop_game_keeping_save COPY
stop_game_keeping_save() {
    stop_game
    cp "$SAVED" "$1" 2>/dev/null
    [ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
}

# The value of the saved game's variable $1 in the copy $2 (by default $WORK/saved.xml); empty when
# it is missing.
#   saved_value NAME [FILE]
saved_value() {
    grep -E "name=\"$1\"" "${2:-$WORK/saved.xml}" 2>/dev/null | grep -oE 'value="[^"]*"' | sed -e 's/value="//' -e 's/"$//'
}

# A quest played by mouse left no trace of a developer's help nor a failed quest callback in the log,
# and the saved game $WORK/saved.xml holds its reward $2 for the quest $1: the cash the log gave
# after the reward ("quest reward QUEST AMOUNT, cash N") and the history entry "QUESTRewarded".
#   check_quest_reward_saved QUEST AMOUNT
check_quest_reward_saved() {
    for text in "Developer find" "Test key" "Test script" "LUA: Error in call Quest" "LUA: Error in call AfterQuest"; do
        grep -qF "$text" "$LOG" 2>/dev/null && fail "log.htm has \"$text\""
    done
    rewarded=$(grep -oE "quest reward $1 $2, cash [0-9]+" "$LOG" | tail -n 1 | grep -oE "[0-9]+$")
    cash=$(saved_value Cash)
    [ -n "$rewarded" ] && [ "$cash" = "$rewarded" ] ||
        fail "the saved cash ${cash:-missing} is not the cash after the reward of $1 (${rewarded:-not logged})"
    grep -qF "$1Rewarded" "$WORK/saved.xml" 2>/dev/null || fail "the saved game lacks the history entry $1Rewarded"
}

# The story's quest $3 (1..4) reached by playing: the player $1 (purchase progress $2) made before
# the start at the level before it, with $3 levels played (the paper's and the quests' before it: the
# story starts quest N after level N + 1) and the paper and the quests before it (each to its
# reward) behind him; the tutorial's offer of the quest's hint button (it would cover the scene) seen.
# The game clock runs twice as fast, and the mouse is fed from $QD_TEST_CLICK_FEED. Nothing is sent
# to the game after its start but clicks (play_story_quest).
#   player_before_story_quest NAME PROGRESS QUEST_NUMBER
player_before_story_quest() {
    player_at_level "$1" "$2" 0 "$3" Buffet
    stories="\"FirstNews\","
    number=1
    for ordinal in First Second Third; do
        [ "$number" -lt "$3" ] || break
        stories="$stories \"Quest${number}Start\", \"${ordinal}Quest\", \"Quest${number}Rewarded\","
        number=$((number + 1))
    done
    cat >>"$DATA/start.lua" <<LUA
for _, story in ipairs({$stories}) do gameInfo:SetShowHistory(story) end
gameInfo:ShowHint("TrainQuestHint")
gameInfo:Save()
LUA
    export QD_TEST_TIME_FACTOR=2
    export QD_TEST_CLICK_FEED="$WORK/clicks.txt"
    : >"$QD_TEST_CLICK_FEED"
}

# Plays the story's quest $1 ("Quest2") by mouse, for the player of player_before_story_quest: the
# level before it served by mouse (as tests/ispy_first_level_by_mouse.sh plays the first), then the
# story's movie "$1Start" and the quest's start; then the quest's own steps, the Python player read
# from standard input (it has `quests`, tools/demo/make-quest-data), until the quest's reward. The
# game stops keeping its saved game; the log must hold, in this order, the level's end, the movie,
# the quest's start, the LINEs given, the quest's end and its reward $2, and the saved game that
# reward. The test reports its failures ($FAILED) after its own checks.
#   play_story_quest QUEST REWARD LINE...
play_story_quest() {
    quest=$1
    reward=$2
    shift 2
    start_game
    {
        cat <<PY
quests = shop_road.load_tool(root, "make-quest-data")

# 1. The level before the quest, served by mouse.
game.play_level_by_mouse(os.path.join(work, "gamedata"), unknown_order="skip", show_orders=False)

# 2. The story's movie, then the quest.
game.wait_for("shop: back from the level")
game.wait_for("StartMult ${quest}Start")
game.wait_for("history: to quest ${quest}Start")
game.wait_for("Shop: QuestMode")
print("the quest began")

# 3. The quest's own steps.
PY
        cat
        cat <<PY
game.wait_for("quest reward $quest")
print("rewarded")
PY
    } | drive_game 1500
    PLAYED=$?
    stop_game_keeping_save "$WORK/saved.xml"
    [ "$PLAYED" -eq 0 ] || fail "the mouse player stopped: $(tail -n 1 "$WORK/player.txt")"
    check_log_order "ispy: level over" "shop: back from the level" "StartMult ${quest}Start" \
        "history: to quest ${quest}Start" "Shop: QuestMode" "$@" "AfterQuest $quest" "quest reward $quest $reward"
    check_quest_reward_saved "$quest" "$reward"
}

# Waits while the butler's and the dog's day unfolds on its own (data/Velmer.lua logs "Velmer's day:
# <behaviour> from x,y" and "... done", data/Person_Logic.lua "Dog's day: ..."): until he has
# finished two behaviours other than walks, started from three places and the dog wandered twice,
# from frame MIN_FRAME on; or the game ended, or frame 10800 came (fifteen minutes of game time at
# a time factor of 5: the limit is the game's time, not the machine's; his idle choices are drawn at
# random, and a day whose first choices repeat one behaviour took more than ten). Needs the click
# feed's frame file. Fails with what the day held when it did not unfold.
#   wait_for_the_characters_day [MIN_FRAME]
wait_for_the_characters_day() {
    day_done=0
    while :; do
        kill -0 "$PID" 2>/dev/null || break
        day_frame=$(cat "$QD_TEST_CLICK_FEED.frame" 2>/dev/null)
        [ "${day_frame:-0}" -gt 10800 ] 2>/dev/null && break
        day_behaviours=$(grep -oE "Velmer's day: [A-Za-z]+ done" "$LOG" 2>/dev/null | grep -v "RandomWalking" | sort -u | wc -l)
        day_places=$(grep -oE "Velmer's day: [A-Za-z]+ from [0-9]+,[0-9]+" "$LOG" 2>/dev/null | sed 's/.* from //' | sort -u | wc -l)
        day_wanders=$(grep -oF "Dog's day: wanders" "$LOG" 2>/dev/null | wc -l)
        if [ "$day_behaviours" -ge 2 ] && [ "$day_places" -ge 3 ] && [ "$day_wanders" -ge 2 ] &&
            [ "${day_frame:-0}" -ge "${1:-0}" ] 2>/dev/null; then
            day_done=1
            break
        fi
        sleep 0.25
    done
    [ "$day_done" -eq 1 ] && return 0
    fail "the day did not unfold: behaviours done $(grep -oE "Velmer's day: [A-Za-z]+ done" "$LOG" | sort -u | tr '\n' ' '), places $(grep -oE "from [0-9]+,[0-9]+" "$LOG" | sort -u | tr '\n' ' '), dog wanderings ${day_wanders:-0}"
    return 1
}

# Lua (one line) that marks the parts of the story before level $1 (data/history.lua's table) as
# told, a quest's start with its reward, as a player who has reached that level has them: the
# story after a level is the earliest part not yet told.
#   story_told_before LEVEL
story_told_before() {
    grep -oE '\[[0-9]+\] = \{kind = "[a-z]+", name = "[A-Za-z0-9]+"' "$DATA/history.lua" |
        sed -E 's/\[([0-9]+)\].*name = "([A-Za-z0-9]+)"/\1 \2/' |
        while read -r number name; do
            [ "$number" -lt "$1" ] || continue
            printf 'gameInfo:SetShowHistory("%s") ' "$name"
            case $name in Quest[0-9]Start) printf 'gameInfo:SetShowHistory("%sRewarded") ' "${name%Start}" ;; esac
        done
}
