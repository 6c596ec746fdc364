#!/usr/bin/env bash
# That run.sh times every output: converter_outputs.sh finds them all in
# marvolt-convert's --help (the code lines' outputs with a model, the table
# without), and the converter takes each as it is listed.
#   bench/check_converter_outputs.sh path/to/marvolt-convert
set -euo pipefail
convert=$1
listed=$("$(dirname "$0")/converter_outputs.sh" "$convert")
grep -qx 'codes --model NX7000' <<<"$listed"
grep -qx 'names-and-codes --model NX7000' <<<"$listed"
grep -qx 'table' <<<"$listed"
grep -qx 'notations' <<<"$listed"
! grep -q '^svg' <<<"$listed"
while read -r output; do
    status=0
    # shellcheck disable=SC2086 # the options, split
    printf 'Power\t01010000001500000003\n' | "$convert" --to $output >/dev/null 2>&1 || status=$?
    if ((status != 0)); then
        echo "marvolt-convert --to $output fails on a key: $status" >&2
        exit 1
    fi
done <<<"$listed"
echo "$(wc -l <<<"$listed") outputs"
