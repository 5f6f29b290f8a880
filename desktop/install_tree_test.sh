#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop reads: the menu entries
# and the software-centre data pass their validators, every entry starts an installed program and
# finds its icon at every size, names the program as its window does, and the sample texts, manual
# pages and the machine-readable copyright are all there.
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
# shellcheck source=keep_build_manifest.sh
source "$(dirname "${BASH_SOURCE[0]}")/keep_build_manifest.sh"
cmake --install "$build" --prefix "$scratch/usr" >/dev/null
usr=$scratch/usr share=$scratch/usr/share
# shellcheck source=../testing/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testing/processes.sh"

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

desktop-file-validate "$share"/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate-tree --no-net "$scratch" || fail "appstreamcli validate-tree"

# The name on each program's window, as its sources spell it.
title_of() { # program
    case $1 in
        korvex) sed -n 's/.*kApplicationTitle\[\] = "\(.*\)";/\1/p' "$source/korvex/platform/platform.h" ;;
        zekutext) sed -n 's/.*kWindowTitle\[\] = "\(.*\)";/\1/p' "$source/zekutext/shell/shell_texts.cpp" ;;
    esac
}
progress_title=$(sed -n 's/.*setWindowTitle(QStringLiteral("\(.*\) - %1").*/\1/p' "$source/progress/progress_window.cpp")
homepage=$(sed -n 's/^TRAINERS_HOMEPAGE:[A-Z]*=//p' "$build/CMakeCache.txt")
[ -n "$homepage" ] || fail "no TRAINERS_HOMEPAGE in the build's cache"

ids=()
for program in korvex zekutext; do
    id=io.github.korvex_zekutext.$program
    ids+=("$id.desktop")
    entry=$share/applications/$id.desktop
    metainfo=$share/metainfo/$id.metainfo.xml
    [ -f "$entry" ] || { fail "no $entry"; continue; }
    exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry" | head -n 1)
    [ "$exec_word" = "$program" ] && [ -x "$usr/bin/$exec_word" ] || fail "$id.desktop starts $exec_word, not the installed $program"
    grep -qx "Exec=$exec_word --progress" "$entry" || fail "$id.desktop has no action that opens the progress window"
    # The menu shows the name on the window, in every language; the command name is still found.
    title=$(title_of "$program")
    [ -n "$title" ] || fail "no window title of $program in the sources"
    while IFS= read -r name; do
        [ "$name" = "$title" ] || fail "$id.desktop is named $name in the menu, its window $title"
    done < <(sed -n '1,/^\[Desktop Action/s/^Name\(\[[a-z_A-Z]*\]\)\?=//p' "$entry")
    while IFS= read -r keywords; do
        tr 'A-Z' 'a-z' <<<";$keywords" | grep -q ";$program;" || fail "$id.desktop: $program is not among the keywords $keywords"
    done < <(sed -n 's/^Keywords\(\[[a-z_A-Z]*\]\)\?=//p' "$entry")
    [ "$(grep -c '^Keywords' "$entry")" -ge 2 ] || fail "$id.desktop has no Japanese keywords"
    grep -qx "Name\[ja\]=$progress_title" "$entry" || fail "$id.desktop does not name the progress window $progress_title"
    while IFS= read -r name; do
        [ "$name" = "$title" ] || fail "the software centre names $program $name, its window $title"
    done < <(sed '/<developer/,/<\/developer>/d' "$metainfo" | sed -n 's/.*<name[^>]*>\(.*\)<\/name>.*/\1/p')
    icon=$(sed -n 's/^Icon=//p' "$entry")
    [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
    for size in 16 22 24 32 48 64 128 256; do
        png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
        if [ ! -f "$png" ]; then fail "no $png"; continue; fi
        [ "$(png_size "$png")" = "${size}x${size}" ] || fail "$png is $(png_size "$png")"
    done
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "$id.metainfo.xml does not launch $id.desktop"
    grep -q "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "$id.metainfo.xml has not the homepage $homepage"
    grep -q "<url type=\"bugtracker\">$homepage/issues</url>" "$metainfo" || fail "$id.metainfo.xml has not the bug tracker"
    # Each screenshot is a picture of docs/, of the size the data says.
    screenshots=$(sed -n 's/.*<image[^>]* width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)<\/image>.*/\1x\2 \3/p' "$metainfo")
    [ -n "$screenshots" ] || fail "$id.metainfo.xml shows no screenshot with its size"
    while read -r size url; do
        picture=$source/docs/$(basename "$url")
        if [ ! -f "$picture" ]; then fail "$id.metainfo.xml shows $url, which is not in docs/"; continue; fi
        [ "$(png_size "$picture")" = "$size" ] || fail "$url is $(png_size "$picture"), not $size"
        [[ $url == https://* ]] || fail "screenshot $url is not on the web"
    done <<<"$screenshots"
    page=$share/man/man1/$program.1.gz
    gzip -t "$page" || fail "manual page of $program"
    [ "$(zcat "$page" | sed -n 's/^\.TH [^ ]* \([^ ]*\) .*/\1/p')" = 1 ] || fail "the manual page of $program is not of section 1"
done
# The loader takes an empty or relative entry of a program's search path from the folder the program
# was started in, where a library of the same name as one of Qt's would be run: the programs, built
# and installed, carry none.
for binary in "$usr/bin/korvex" "$usr/bin/zekutext" "$build/korvex/korvex" "$build/zekutext/zekutext"; do
    while IFS= read -r paths; do
        # Empty entries (nothing at all, a leading, trailing or doubled colon) and relative ones.
        if [[ -z $paths || $paths == :* || $paths == *: || $paths == *::* ]] ||
            tr ':' '\n' <<<"$paths" | grep -qv '^/\|^\$ORIGIN'; then
            fail "$binary looks for libraries in its start folder ('$paths')"
        fi
    done < <(readelf -d "$binary" | sed -n 's/.*(R\(UN\)\?PATH).*\[\(.*\)\]$/\2/p')
done
[ "$(cd "$share/applications" && ls)" = "$(printf '%s\n' "${ids[@]}")" ] || fail "other menu entries than ${ids[*]}: $(ls "$share/applications")"
[ ! -e "$share/man/man6" ] || fail "manual pages in section 6"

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

# The copyright file as Debian reads it, with the licence of LICENSE word for word.
copyright=$share/doc/korvex-zekutext/copyright
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "copyright is not machine-readable"
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$copyright" || fail "copyright does not name $holder"
grep -qx "License: Expat" "$copyright" || fail "copyright does not name the Expat licence"
sed -n '/^Permission/,$p' "$source/LICENSE" >"$scratch/licence"
sed -n '/^License: Expat/,/^$/{/^ /p}' "$copyright" | sed 's/^ //; s/^\.$//' >"$scratch/copyright-licence"
cmp -s "$scratch/licence" "$scratch/copyright-licence" || fail "the licence in copyright is not that of LICENSE"
[ -f "$share/lintian/overrides/korvex-zekutext" ] || fail "no lintian overrides"
gzip -t "$(dirname "$copyright")/changelog.gz" || fail "changelog"

[ "$failures" -eq 0 ] && echo "install tree: all checks passed"
exit $((failures > 0))
