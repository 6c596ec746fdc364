#!/usr/bin/env bash
# Sets up, builds and launches the program.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/setup.sh "${build_packages[@]}" "${test_packages[@]}"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel --target marvolt marvolt-convert

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
    exit 1
fi
exec build/app/marvolt
