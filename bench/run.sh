#!/usr/bin/env bash
# Builds the benchmarks in Release and runs them all; see the README's
# Performance section for what they measure.
#   bench/run.sh            everything
#   bench/run.sh core       the conversion core and the timing decoder (Google Benchmark)
#   bench/run.sh window     one Convert click on a shown window; a 5 MB paste
#   bench/run.sh convert    marvolt-convert on a million keys, every output, beside mawk
#   bench/run.sh startup    process start to window shown, beside bare windows
#   bench/run.sh batch      the batch window on 100,000 keys, opened and pasted
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh
tools/setup.sh "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DMARVOLT_WERROR=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-bench --parallel 2
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
what="${1:-all}"
cd build-bench/bench

if [[ $what == all || $what == convert ]]; then
    list=../million-keys.txt
    [ -f "$list" ] || python3 ../../bench/make_key_list.py "$list" 1000000
    convert=../cli/marvolt-convert
    # Every output the converter lists but svg, whose million files in a
    # folder measure the file system rather than the converter; it is timed
    # on its own below.
    commands=("mawk -F'\t' '{print \$1}' $list" "$convert --model NX7000 $list" "$convert $list")
    while read -r output; do
        commands+=("$convert --to $output $list")
    done < <(../../bench/converter_outputs.sh "$convert")
    hyperfine -N --warmup 1 --runs "${CONVERT_RUNS:-5}" --output=null --style=basic \
        --export-json ../convert.json "${commands[@]}" >/dev/null
    for command in "${commands[@]:1}"; do
        peak=$(/usr/bin/time -f %M $command 2>&1 >/dev/null | tail -n 1)
        echo "$command	$peak"
    done >../convert-memory.tsv
    python3 - ../convert.json ../convert-memory.tsv <<'SUMMARY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
peaks = dict(line.rstrip("\n").split("\t") for line in open(sys.argv[2]))
mawk = results[0]
print(f"{'command':<60} {'mean':>9} {'± sd':>8} {'fastest':>8} {'× mawk':>7} {'peak':>8}")
for r in results:
    command = r["command"].replace("../cli/", "").replace(" ../million-keys.txt", "")
    peak = peaks.get(r["command"])
    print(f"{command:<60} {r['mean']*1000:7.0f}ms {r['stddev']*1000:6.0f}ms {r['min']*1000:6.0f}ms "
          f"{r['mean']/mawk['mean']:6.2f}× {(peak + ' KiB') if peak else '':>8}")
SUMMARY
    # svg on the first 10,000 keys, in a folder of its own.
    head -n 10000 "$list" >../ten-thousand-keys.txt
    rm -rf ../svg && mkdir ../svg
    svg="$PWD/../cli/marvolt-convert --to svg $PWD/../ten-thousand-keys.txt"
    (cd ../svg && hyperfine -N --warmup 1 --runs 3 --prepare 'find . -name *.svg -delete' \
        --output=null "$svg")
    peak=$(cd ../svg && /usr/bin/time -f %M $svg 2>&1 >/dev/null | tail -n 1)
    echo "marvolt-convert --to svg, 10,000 keys: peak resident memory ${peak} KiB"
    rm -rf ../svg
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
