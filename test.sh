#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit, command-line and window
# tests, the same again under AddressSanitizer and UndefinedBehaviorSanitizer,
# the command-line converter built for Windows and tested under wine, and
# bounded runs of the conversion core's fuzzer (FUZZ_SECONDS, 60 by default)
# of the timing decoder's and of the file formats' (TIMING_FUZZ_SECONDS and
# FORMATS_FUZZ_SECONDS, 20 by default).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/setup.sh "${build_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}"
jobs=$(nproc)
fuzz_seconds="${FUZZ_SECONDS:-60}"
timing_fuzz_seconds="${TIMING_FUZZ_SECONDS:-20}"
formats_fuzz_seconds="${FORMATS_FUZZ_SECONDS:-20}"

echo "== formatting (.clang-format)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

echo "== tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMARVOLT_WERROR=ON >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARVOLT_SANITIZE=ON -DMARVOLT_WERROR=ON \
    -DMARVOLT_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --no-tests=error --parallel "$jobs" --timeout 1200

echo "== marvolt-convert for Windows (mingw-w64), tested under wine"
# Warnings stay warnings here: mingw's GCC 12 gives a false -Wrestrict inside
# std::string at -O3 that the native builds do not.
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=tools/mingw-w64.cmake -DMARVOLT_WINDOW=OFF \
    -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-windows --parallel "$jobs"
export WINEPREFIX="$PWD/build-windows/wine" WINEDEBUG=-all
# The first start makes wine's prefix; its messages are not the program's.
wine build-windows/cli/marvolt-convert.exe --version >/dev/null 2>&1
python3 cli/convert_test.py wine build-windows/cli/marvolt-convert.exe

echo "== building the fuzzers"
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$jobs"

# fuzz TARGET SECONDS SEEDS WHAT: a bounded run of one fuzzer. New inputs go
# to a scratch folder, so the committed seeds stay as they are.
fuzz() {
    local target=$1 seconds=$2 seeds=$3 what=$4
    echo "== fuzzing $what for $seconds s"
    mkdir -p "build-fuzz/found-$target"
    "build-fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
        "build-fuzz/found-$target" "$seeds" 2>"build-fuzz/$target.log" \
        || { tail -n 60 "build-fuzz/$target.log"; exit 1; }
    grep -E 'stat::number_of_executed_units|Done' "build-fuzz/$target.log"
    echo "$target: no finding"
}
fuzz conversion_fuzzer "$fuzz_seconds" fuzz/corpus "the conversion core"
fuzz timing_fuzzer "$timing_fuzz_seconds" fuzz/timing-corpus "the timing decoder"
fuzz formats_fuzzer "$formats_fuzz_seconds" fuzz/formats-corpus "the file formats' readers"
