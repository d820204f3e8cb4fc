#!/bin/sh
# Every tool that takes arguments answers "--help" with its usage on standard output and exit
# status 0, and writes nothing: "--help" was once taken for the folder to write into.
#   tools_answer_help.sh SOURCE_ROOT BUILT_TOOL...
set -u
ROOT=$1
shift
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
FAILED=0
check() {
    name=$1
    shift
    rm -rf "$WORK/run" && mkdir "$WORK/run"
    (cd "$WORK/run" && "$@" --help >"$WORK/out" 2>"$WORK/err")
    status=$?
    left=$(cd "$WORK/run" && find . -mindepth 1 | head -5)
    if [ "$status" -ne 0 ]; then
        echo "FAIL: $name --help exits with $status"; cat "$WORK/err"; FAILED=1
    elif ! grep -qi "^usage: " "$WORK/out"; then
        echo "FAIL: $name --help prints no usage"; FAILED=1
    elif [ -n "$left" ]; then
        echo "FAIL: $name --help wrote: $left"; FAILED=1
    else
        echo "ok: $name"
    fi
}
for tool in "$@"; do
    check "$(basename "$tool")" "$tool"
done
for script in demo/make-bonus-pictures demo/make-character-frames demo/make-demo-animations \
              demo/make-help-pictures demo/make-letter-pictures demo/make-path-maps demo/make-shop-story \
              demo/make-stat-butler modelmaker/make-arm-model modelmaker/make-letter-model; do
    check "$(basename "$script")" python3 "$ROOT/tools/$script"
done
[ "$FAILED" -eq 0 ] || exit 1
echo "PASS"
