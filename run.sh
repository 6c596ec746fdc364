#!/usr/bin/env bash
# Sets up, builds and launches the program.
#   ./run.sh                  the window
#   ./run.sh --cli [ARG]...   only the command-line converter, built without
#                             Qt into build-cli/, run with ARG... (--help
#                             when none, from a terminal)
# Where there is no display to open the window on, it builds the converter
# alone, as --cli does, and says how to use it, rather than build a window
# it cannot show.
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

# The converter alone: no Qt, and no GoogleTest needed.
build_converter() {
    tools/setup.sh "${converter_packages[@]}"
    cmake -S . -B build-cli -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLT_WINDOW=OFF >/dev/null
    cmake --build build-cli --parallel "$jobs" --target marvolt-convert packaging_files
}

if [ "${1:-}" = --cli ]; then
    shift
    build_converter >&2
    # With nothing to convert from a terminal, its help; from a pipe, the
    # keys it brings.
    [ $# -gt 0 ] || [ ! -t 0 ] || set -- --help
    exec build-cli/cli/marvolt-convert "$@"
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "run.sh: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set):" \
        "building the command-line converter alone." >&2
    build_converter
    cat <<USE

The converter is built: build-cli/cli/marvolt-convert. For example:
    ./run.sh --cli --model NX7000 tv.txt     # the NX7000's code lines of every key in tv.txt
    ./run.sh --cli tv.txt                    # the table of the keys, all three models' codes
    ./run.sh --cli --help                    # every format it reads and writes
Install it with its manual page: cmake --install build-cli --prefix ~/.local
USE
    exit 0
fi

tools/setup.sh "${build_packages[@]}" "${test_packages[@]}"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs" --target marvolt marvolt-convert
exec build/app/marvolt
