#!/bin/sh
# The engine's script interface from a script run by the real game: tests/scripts/interface_check.lua
# (put into a copy of data/ and started by a delayed job once the demo has loaded) calls every
# class, free function and global once and logs one line per name; at the end it stops the game.
# Every name must be present and have run without a script error, and the game must stop by itself
# in order.
set -u
GAME=$1
ROOT=$2
. "$ROOT/tests/game_test_lib.sh"

cp "$ROOT/tests/scripts/interface_check.lua" "$ROOT/tests/scripts/interface_widgets.xml" \
    "$ROOT/tests/scripts/interface_effects.xml" "$ROOT/tests/scripts/interface_effects_group.xml" "$DATA/"
printf '\nScreen:pushLayer("DemoScreen")\n' >>"$DATA/start.lua"
printf '\ntimeMachine:doString("dofile(\\"interface_check.lua\\")", 200)\n' >>"$DATA/start.lua"

start_game
for _ in $(seq 1 1200); do
    kill -0 "$PID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$PID" 2>/dev/null; then
    kill -KILL "$PID"
    fail "the game did not stop itself after the check"
    fail_with_output
fi
wait "$PID"
STATUS=$?
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Classes, free functions and globals of the engine's script interface.
for name in Spline IPoint Color Message VariableSet ScreenImpl GUIManager Layer Widget ControllerManager \
    TControllerFactory IController SoundSystem MessageManager TimeMachine Vector3 FPoint LuaThreadManager \
    LuaThread LayeredAnimation LayerSet AnimLayer LayerObject \
    SetMaxFps SetCustomCursor ResetSplash getPeriod ease lerp SetWindowedMode SetFullscreenMode \
    LoadResource UploadResource ReleaseResource UploadResourceGroup ReleaseResourceGroup LoadText \
    ReloadText ClearTexts DebugMode SetIdTextScene SetAlpha SetSpeed RunLuaThread SpawnLuaThread Thread StopApplication CloseApplication \
    Clear TerminateAll LoadEffects LoadEffectsGroup Effect RoundButton VideoWidget MoviePlayerWidget DelegateWidget \
    GUI Screen Sound controlFactory kernel messageManager timeMachine luaThreadManager; do
    grep -qF ">interface ok: $name<" "$LOG" 2>/dev/null || fail "no successful call of $name"
done
grep -F ">interface failed: " "$LOG" 2>/dev/null | sed 's/<[^>]*>//g' | while read -r line; do echo "$line"; done
grep -qF ">interface failed: " "$LOG" 2>/dev/null && fail "some names failed"
grep -qF "LUA: " "$LOG" 2>/dev/null && fail "the log has a script error"
grep -qF "Application shutdown!" "$LOG" 2>/dev/null || fail "the game did not shut down in order"
[ "$FAILED" -eq 0 ] || fail_with_output
