#!/usr/bin/env bash
# The outputs marvolt-convert lists in its --help, one a line, each with the
# options it is timed with: --model NX7000 where the output holds one model's
# code lines (the converter refuses the option elsewhere). svg, whose files,
# one a key, measure the file system rather than the converter, is left to
# run.sh to time on its own.
#   bench/converter_outputs.sh path/to/marvolt-convert
set -euo pipefail
convert=$1
key=$(mktemp)
trap 'rm -f "$key"' EXIT
printf 'Power\t0000 0067 0000 000d 0060 0018 0018 0018 0030 0018 0018 0018 0030 0018 0018 0018 0018 0018 0030 0018 0018 0018 0018 0018 0018 0018 0018 0018 0018 03de\n' >"$key"
"$convert" --help | python3 -c '
import re, sys
listed = re.search(r"--to=FORMAT\s+write FORMAT:(.*?)\n  -", sys.stdin.read(), re.S)
for name in re.sub(r"\([^)]*\)", "", listed.group(1)).split(","):
    if name.strip() and name.strip() != "svg":
        print(name.strip())
' | while read -r output; do
    status=0
    "$convert" --to "$output" --model NX7000 "$key" >/dev/null 2>&1 || status=$?
    if ((status == 2)); then echo "$output"; else echo "$output --model NX7000"; fi
done
