#!/usr/bin/env bash
# The converter alone, as the README's quick start builds it on a machine
# with no display, no Qt and no GoogleTest. run.sh without a display builds
# only marvolt-convert, in a tree without the window, and says how to use
# it; run.sh --cli runs it; the install it suggests installs marvolt-convert
# with its manual page. That tree configured with GoogleTest and Qt out of
# sight still builds, says that the unit tests are left out, and keeps the
# converter's own test.
#   check_converter_alone.sh SOURCE_DIR
set -euo pipefail
source=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "converter alone: $*" >&2; exit 1; }

# A copy of the sources, so that run.sh builds into the copy's own trees.
mkdir "$scratch/src"
tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$scratch/src" -xf -
cd "$scratch/src"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"

said=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ./run.sh </dev/null 2>&1) \
    || fail "run.sh without a display failed: $said"
[ -x build-cli/cli/marvolt-convert ] || fail "run.sh without a display built no converter: $said"
[ ! -e build ] || fail "run.sh without a display configured the window's tree"
grep -q '^MARVOLT_WINDOW:BOOL=OFF' build-cli/CMakeCache.txt || fail "build-cli has the window"
for use in 'run.sh --cli --model NX7000' 'cmake --install build-cli'; do
    grep -qF "$use" <<<"$said" || fail "run.sh does not say how to use and install it: $said"
done
version=$(./run.sh --cli --version 2>/dev/null) || fail "run.sh --cli --version failed"
grep -q '^marvolt-convert ' <<<"$version" || fail "run.sh --cli ran no converter: $version"

cmake --install build-cli --prefix "$scratch/usr" >/dev/null
installed=$(cd "$scratch/usr" && find . -type f | sort)
expected="./bin/marvolt-convert
./share/doc/marvolt/changelog.gz
./share/doc/marvolt/copyright
./share/man/man1/marvolt-convert.1.gz"
[ "$installed" = "$expected" ] || fail "installed: $installed"
gzip -dc "$scratch/usr/share/man/man1/marvolt-convert.1.gz" | grep -q '^\.TH MARVOLT-CONVERT 1' \
    || fail "the manual page installed is not marvolt-convert's"
"$scratch/usr/bin/marvolt-convert" --version | grep -q '^marvolt-convert ' \
    || fail "the installed converter does not run"

configured=$(cmake -S . -B build-cli -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON 2>&1) \
    || fail "no configure without GoogleTest: $configured"
grep -q 'GoogleTest is not found: the unit tests are left out' <<<"$configured" \
    || fail "the configure does not say the unit tests are left out: $configured"
cmake --build build-cli >/dev/null
tests=$(ctest --test-dir build-cli -N | sed -n 's/^ *Test *#[0-9]*: //p' | tr '\n' ' ')
[ "$tests" = "marvolt_convert " ] \
    || fail "the tests of build-cli are not the converter's alone: $tests"
echo "converter alone: built by run.sh without a display, and without GoogleTest; installed"
