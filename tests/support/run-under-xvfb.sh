#!/usr/bin/env bash
# Runs a test program under a virtual X server of its own (Xvfb, 1920x1080), for
# the tests that need a real X server: window lookup, embedding, the whole road
# of a game training. Xvfb reports its display number through -displayfd, so
# tests running in parallel never pick the same display.
set -uo pipefail

if ! command -v Xvfb > /dev/null; then
    echo "Xvfb is missing (scripts/setup.sh installs it)" >&2
    exit 1
fi

RUNDIR=$(mktemp -d)
mkfifo "$RUNDIR/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$RUNDIR/display" 2> "$RUNDIR/xvfb.log" &
XVFB_PID=$!
cleanup() {
    kill "$XVFB_PID" 2> /dev/null
    wait "$XVFB_PID" 2> /dev/null
    rm -rf "$RUNDIR"
}
trap cleanup EXIT

if ! read -r -t 20 DISPLAY_NUMBER < "$RUNDIR/display"; then
    echo "Xvfb did not start:" >&2
    cat "$RUNDIR/xvfb.log" >&2
    exit 1
fi

export DISPLAY=":$DISPLAY_NUMBER"
export QT_QPA_PLATFORM=xcb
"$@"
