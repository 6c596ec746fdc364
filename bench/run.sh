#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all; see the README's
# Performance section for what they measure.
#   bench/run.sh            everything
#   bench/run.sh core       the conversion core (Google Benchmark)
#   bench/run.sh window     one Convert click on a shown window
#   bench/run.sh startup    process start to window shown, beside bare windows
#   bench/run.sh convert    marvolt-convert on a million keys, beside mawk
#   bench/run.sh batch      the batch window on 100,000 keys, opened and pasted
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/setup.sh "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
what="${1:-all}"
cd build-bench/bench

if [[ $what == all || $what == convert ]]; then
    list=../million-keys.txt
    [ -f "$list" ] || python3 ../../bench/make_key_list.py "$list" 1000000
    hyperfine -N --warmup 2 --runs 10 --output=null "mawk -F'\t' '{print \$1}' $list" \
        "../cli/marvolt-convert --model NX7000 $list"
    peak=$(/usr/bin/time -f %M ../cli/marvolt-convert --model NX7000 "$list" 2>&1 >/dev/null | tail -n 1)
    echo "marvolt-convert: peak resident memory ${peak} KiB"
fi

if [[ $what == all || $what == core ]]; then
    # One core, so the figure is per core.
    taskset -c 0 ./bench_core --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
if [[ $what == all || $what == window ]]; then
    ./bench_window --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
fi
if [[ $what == all || $what == startup ]]; then
    hyperfine -N --warmup 5 --runs 60 ./startup_bare_window ./startup_bare_label ./startup_main_form
    for program in startup_bare_window startup_bare_label startup_main_form; do
        peak=$(/usr/bin/time -f %M "./$program" 2>&1 >/dev/null | tail -n 1)
        echo "$program: peak resident memory ${peak} KiB"
    done
fi
if [[ $what == all || $what == batch ]]; then
    list=../batch-keys.txt
    [ -f "$list" ] || python3 ../../bench/make_key_list.py "$list" 100000
    : >../empty-list.txt
    echo "list: $(stat -c %s "$list") bytes"
    for how in "" paste; do
        ./batch_list "$list" $how
        hyperfine -N --warmup 1 --runs 10 "./batch_list $list $how"
        peak=$(/usr/bin/time -f %M ./batch_list "$list" $how 2>&1 >/dev/null | tail -n 1)
        echo "batch_list ${how:-open}: peak resident memory ${peak} KiB"
    done
    peak=$(/usr/bin/time -f %M ./batch_list ../empty-list.txt 2>&1 >/dev/null | tail -n 1)
    echo "batch_list of an empty list: peak resident memory ${peak} KiB"
    # Pasted six times over itself: the resident memory after each paste.
    ./batch_list "$list" repaste 6
fi
