#!/bin/sh
# The committed binary twin of each demo effect file is what effectmaker writes from its XML today
# (a stale twin would silently hide a change to the XML, since the game reads the twin first).
#   effect_twin_current.sh EFFECTMAKER ROOT
set -u
TOOL=$1
ROOT=$2
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export QD_NO_MESSAGE_BOXES=1 XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/config"
cp -R "$ROOT/data" "$WORK/gamedata" || exit 1
cd "$WORK/gamedata" || exit 1
STATUS=0
for twin in effects/*.pbi; do
    xml="${twin%pbi}xml"
    "$TOOL" "$xml" "$WORK/fresh.pbi" >/dev/null || { echo "effectmaker failed on $xml"; STATUS=1; continue; }
    cmp -s "$twin" "$WORK/fresh.pbi" || { echo "$twin is stale: run effectmaker $xml in data/"; STATUS=1; }
done
exit $STATUS
