#!/usr/bin/env bash
# Sets up, builds and runs every test: the unit and window tests, the same
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and a bounded
# run of the conversion core's fuzzer (FUZZ_SECONDS, 60 by default).
set -euo pipefail
cd "$(dirname "$0")"
source tools/packages.sh
tools/setup.sh "${build_packages[@]}" "${test_packages[@]}"
jobs=$(nproc)
fuzz_seconds="${FUZZ_SECONDS:-60}"

echo "== tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
ctest --test-dir build --output-on-failure --parallel "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DMARVOLT_SANITIZE=ON \
    -DMARVOLT_BENCHMARKS=OFF >/dev/null
cmake --build build-sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS=suppressions="$PWD/tools/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure --parallel "$jobs" --timeout 1200

echo "== fuzzing the conversion core for ${fuzz_seconds} s"
cmake -S fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz --parallel "$jobs"
# New inputs go to a scratch folder, so the committed seeds stay as they are.
mkdir -p build-fuzz/found
build-fuzz/conversion_fuzzer -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    build-fuzz/found fuzz/corpus 2>build-fuzz/fuzz.log || { tail -n 60 build-fuzz/fuzz.log; exit 1; }
grep -E 'stat::number_of_executed_units|Done' build-fuzz/fuzz.log
echo "fuzz: no finding"
