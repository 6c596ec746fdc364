#!/usr/bin/env bash
# Installs the program into a staging folder and checks the installed tree as
# a desktop would use it: the menu entry and the metadata pass their
# validators, the icon is where the entry names it, and the installed program
# starts and shows its window. Then builds the Debian package and checks that
# its dependencies were worked out.
#   check_install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" >/dev/null
share="$stage/usr/share"
entry="$share/applications/$app_id.desktop"
metainfo="$share/metainfo/$app_id.metainfo.xml"

desktop-file-validate "$entry"
appstreamcli validate --no-net "$metainfo" >/dev/null
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || { echo "no icon $icon.svg" >&2; exit 1; }
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
    || { echo "the metadata does not launch $app_id.desktop" >&2; exit 1; }

# The entry's command, from the installed tree, on a virtual X display; the
# window must be there under its caption.
program=$(sed -n 's/^Exec=//p' "$entry")
cat >"$stage/look.sh" <<LOOK
"$stage/usr/bin/$program" & pid=\$!
for _ in \$(seq 100); do
    if xwininfo -root -tree | grep -q '"Marvolt"'; then kill \$pid; wait \$pid 2>/dev/null; exit 0; fi
    kill -0 \$pid 2>/dev/null || { echo "the installed program ended by itself" >&2; exit 1; }
    sleep 0.1
done
kill \$pid; echo "the installed program showed no window" >&2; exit 1
LOOK
# A home of its own, so that nothing the user saved takes part.
mkdir "$stage/home"
env -u QT_QPA_PLATFORM HOME="$stage/home" XDG_CONFIG_HOME="$stage/home/.config" \
    xvfb-run -a bash "$stage/look.sh"

# The package, and the shared libraries it was found to need.
(cd "$build" && cpack -G DEB -B "$stage/package" >/dev/null 2>&1)
deb=$(ls "$stage"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6svg6 libc6; do
    grep -q "$library" <<<"$depends" || { echo "the package does not depend on $library: $depends" >&2; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for file in "usr/bin/$program" usr/bin/marvolt-convert usr/share/man/man1/marvolt.1.gz \
    usr/share/man/man1/marvolt-convert.1.gz usr/share/doc/marvolt/copyright; do
    grep -q "$file\$" <<<"$contents" || { echo "the package holds no $file" >&2; exit 1; }
done
# No error and no warning from Debian's own checks.
report=$(lintian --fail-on error,warning --tag-display-limit 0 "$deb" 2>&1) \
    || { echo "lintian found errors or warnings in the package:" >&2; echo "$report" >&2; exit 1; }
echo "installed tree and package: fine ($(basename "$deb"))"
