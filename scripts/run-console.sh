#!/usr/bin/env bash
# Starts trainer-sim on a pseudo-terminal, points the installation's config.xml
# at it and runs the console in the installation directory. Stops the simulator
# when the console ends.
set -euo pipefail
cd "$(dirname "$0")/.."
DIST=$(realpath "${1:-dist}")

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "There is no display to show the console on."
    echo "Run it under a virtual X server instead:  xvfb-run -a -s '-screen 0 1920x1080x24' ./run.sh"
    exit 1
fi

PTY_LINK="$DIST/tools/ttyTrainer"
SIM_LOG="$DIST/tools/trainer-sim.log"
"$DIST/tools/trainer-sim" --pty "$PTY_LINK" --log "$SIM_LOG" < /dev/null > /dev/null &
SIM_PID=$!
# The FES hub with the four boxes the installation's box table names.
HUB_LINK="$DIST/tools/ttyFesHub"
HUB_LOG="$DIST/tools/fes-hub-sim.log"
"$DIST/tools/fes-hub-sim" --pty "$HUB_LINK" --log "$HUB_LOG" < /dev/null > /dev/null &
HUB_PID=$!
trap 'kill "$SIM_PID" "$HUB_PID" 2>/dev/null || true' EXIT

for link in "$PTY_LINK" "$HUB_LINK"; do
    for _ in $(seq 50); do
        [ -L "$link" ] && break
        sleep 0.1
    done
    if [ ! -L "$link" ]; then
        echo "the simulator on $link did not start; see $SIM_LOG and $HUB_LOG" >&2
        exit 1
    fi
done

CONFIG="$DIST/DependFile/ConfigFile/config.xml"
python3 - "$CONFIG" "$PTY_LINK" "$HUB_LINK" <<'PY'
import sys, xml.etree.ElementTree as ET
path, port, hub = sys.argv[1], sys.argv[2], sys.argv[3]
tree = ET.parse(path)
root = tree.getroot()
root.find("communicateType").set("type", "0")
root.find("serialPort").set("portName", port)
root.find("serialPortA").set("portName", hub)
tree.write(path, encoding="UTF-8", xml_declaration=True)
PY
echo "trainer-sim runs on $PTY_LINK (log: $SIM_LOG), fes-hub-sim on $HUB_LINK (log: $HUB_LOG); config.xml points at them."

# The run page is a translucent window laid over the game; on X11 that takes a
# compositing manager. A desktop normally runs one; xcompmgr stands in when
# there is none (it ends by itself when another one runs already).
if [ -n "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xcompmgr > /dev/null; then
    xcompmgr -n 2> /dev/null &
    COMPOSITOR_PID=$!
    trap 'kill "$SIM_PID" "$HUB_PID" "$COMPOSITOR_PID" 2>/dev/null || true' EXIT
fi

cd "$DIST"
./Velmorant
