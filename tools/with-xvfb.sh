#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, through Qt's xcb platform,
# with a home and configuration of its own, empty, so that nothing the user
# saved (a remembered model, a folder) changes what a test sees; and takes
# the server down afterwards, leaving nothing behind.
#   with-xvfb.sh COMMAND [ARG...]
# The screen is 1024 by 768, or as MARVOLT_XVFB_SCREEN gives it (1366x768x24).
# The server picks a display number that is free (-displayfd), so several of
# these can run side by side, as CTest runs tests.
set -euo pipefail

scratch=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

Xvfb -displayfd 3 -screen 0 "${MARVOLT_XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$scratch/display" \
    >"$scratch/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do
    [ -s "$scratch/display" ] && break
    kill -0 "$server" 2>/dev/null || { cat "$scratch/server.log" >&2; exit 1; }
    sleep 0.05
done
[ -s "$scratch/display" ] || { echo "with-xvfb: the X server did not start" >&2; exit 1; }

mkdir -m 700 "$scratch/runtime" "$scratch/home"
status=0
env -u WAYLAND_DISPLAY DISPLAY=":$(head -n 1 "$scratch/display")" QT_QPA_PLATFORM=xcb \
    XDG_RUNTIME_DIR="$scratch/runtime" HOME="$scratch/home" \
    XDG_CONFIG_HOME="$scratch/home/.config" XDG_DATA_HOME="$scratch/home/.local/share" \
    XDG_CACHE_HOME="$scratch/home/.cache" XDG_STATE_HOME="$scratch/home/.local/state" \
    "$@" || status=$?
exit "$status"
