#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop reads: the menu entries
# and the software-centre data pass their validators, every entry starts an installed program and
# finds its icon at every size, and the sample texts, manual pages and licence are all there.
#   install_tree_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
# Without the validators it is skipped (77), unless DESKTOP_VALIDATORS_REQUIRED is set (`./run test`,
# which installs them, and CI set it): then it fails.
set -euo pipefail
build=$1 source=$2 scratch=$3

for tool in desktop-file-validate appstreamcli; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is not installed (Debian: desktop-file-utils, appstream)"
        [ -n "${DESKTOP_VALIDATORS_REQUIRED:-}${CI:-}" ] && exit 1
        exit 77
    fi
done

rm -rf "$scratch"
mkdir -p "$scratch"
# The build's own manifest may be the record of a real install: it is put back at the end.
manifest=$build/install_manifest.txt
if [ -f "$manifest" ]; then
    cp -p "$manifest" "$scratch/manifest.kept"
    trap 'mv -f "$scratch/manifest.kept" "$manifest"' EXIT
else
    trap 'rm -f "$manifest"' EXIT
fi
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
usr=$scratch/usr share=$scratch/usr/share
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$scratch" || fail "appstreamcli validate-tree"

for program in korvex zekutext; do
    entry=$share/applications/$program.desktop
    [ -f "$entry" ] || { fail "no $entry"; continue; }
    exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
    [ -x "$usr/bin/$exec_word" ] || fail "$program.desktop starts $exec_word, which is not in bin/"
    grep -qx "Exec=$exec_word --progress" "$entry" || fail "$program.desktop has no action that opens the progress window"
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
    for size in 16 22 24 32 48 64 128 256; do
        png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
        if [ ! -f "$png" ]; then fail "no $png"; continue; fi
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
    done
    grep -q "<launchable type=\"desktop-id\">$program.desktop</launchable>" "$share"/metainfo/*."$program".metainfo.xml ||
        fail "no metainfo launches $program.desktop"
    gzip -t "$share/man/man6/$program.6.gz" || fail "manual page of $program"
done

for sample in "$source"/korvex/samples/*.txt "$source"/zekutext/samples/*.zkt; do
    program=$(basename "$(dirname "$(dirname "$sample")")")
    cmp -s "$sample" "$share/korvex-zekutext/$program/$(basename "$sample")" ||
        fail "sample $(basename "$sample") of $program"
done
[ -z "$(find "$share/korvex-zekutext" -name '*.sh')" ] || fail "a script among the samples"
# Installed into a home folder, these would be the practice folders.
for program in korvex zekutext; do
    [ ! -e "$share/$program" ] || fail "the install wrote into share/$program"
done

copyright=$(find "$share/doc" -name copyright)
cmp -s "$source/LICENSE" "$copyright" || fail "copyright is not the licence"
gzip -t "$(dirname "$copyright")/changelog.gz" || fail "changelog"

[ "$failures" -eq 0 ] && echo "install tree: all checks passed"
exit $((failures > 0))
