#!/bin/sh
# Runs the given test suites in an empty temporary working folder and fails when they leave
# anything there: tests write only into temporary folders of their own.
#   unit_tests_leave_working_folder.sh TEST_EXECUTABLE GTEST_FILTER
set -u
BIN=$1
FILTER=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK" || exit 1
"$BIN" --gtest_filter="$FILTER" --gtest_brief=1 || exit 1
LEFT=$(find . -mindepth 1 | sort)
if [ -n "$LEFT" ]; then
    echo "FAIL: $FILTER left files in its working folder:"
    echo "$LEFT"
    exit 1
fi
echo "PASS: $FILTER leaves its working folder as it found it"
