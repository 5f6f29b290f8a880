#!/usr/bin/env bash
# Installs the build into a learner's home folder as the README says (`--prefix ~/.local`), starts
# each installed program once, changes a practice text and installs again: the practice folders
# are seeded from the installed samples, private to the learner, keep the changed text, and hold
# nothing that an uninstall from install_manifest.txt would remove.
#   home_install_test.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch/home"
# shellcheck source=keep_build_manifest.sh
source "$(dirname "${BASH_SOURCE[0]}")/keep_build_manifest.sh"
export HOME=$scratch/home QT_QPA_PLATFORM=offscreen
unset XDG_DATA_HOME
prefix=$HOME/.local
# shellcheck source=../testing/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../testing/processes.sh"
suppress_system_leaks "$scratch"

install_into_home() { # manifest copy
    cmake --install "$build" --prefix "$prefix" >/dev/null
    cp "$manifest" "$1"
}

# Starts the installed program from the home folder, waits until it holds the lock in its practice
# folder (the folder is seeded by then), ends it as a logout does and returns its exit status.
start_and_end() { # program folder
    local program=$1 folder=$2 status=0
    (cd "$HOME" && exec "$prefix/bin/$program") >>"$scratch/$program.output" 2>&1 &
    local pid=$!
    wait_until 20 there_or_ended "$folder/$program.lock" "$pid"
    [ -e "$folder/$program.lock" ] || fail "$program took no lock in $folder within 20 s"
    kill -TERM "$pid" 2>/dev/null || true
    wait_exit "$pid" 20 || status=$?
    return "$status"
}

declare -A changed=([korvex]=Lesson1.txt [zekutext]=zeku001.zkt)

install_into_home "$scratch/first-manifest"
for program in korvex zekutext; do
    folder=$HOME/.local/share/$program
    samples=$prefix/share/korvex-zekutext/$program
    [ ! -e "$folder" ] || fail "the install made $folder, the practice folder of $program"
    status=0
    start_and_end "$program" "$folder" || status=$?
    [ "$status" = 0 ] || fail "$program ended with status $status"
    [ -n "$(ls -A "$samples" 2>/dev/null)" ] || fail "no samples installed in $samples"
    for sample in "$samples"/*; do
        [ -f "$sample" ] || continue
        cmp -s "$sample" "$folder/$(basename "$sample")" || fail "$program was not given $(basename "$sample")"
    done
    [ "$(stat -c %a "$folder" 2>/dev/null)" = 700 ] || fail "$folder is not private to the learner"
    printf 'my own text\r\n' >"$folder/${changed[$program]}"
done

install_into_home "$scratch/second-manifest"
for program in korvex zekutext; do
    folder=$HOME/.local/share/$program
    [ "$(cat "$folder/${changed[$program]}")" = $'my own text\r' ] ||
        fail "the second install wrote over the learner's ${changed[$program]}"
    [ "$(stat -c %a "$folder")" = 700 ] || fail "the second install made $folder $(stat -c %a "$folder")"
    for copy in first-manifest second-manifest; do
        if grep -qF "$folder/" "$scratch/$copy"; then
            fail "an uninstall by the $copy removes files from $folder"
        fi
    done
done
grep -qxF "$prefix/share/korvex-zekutext/korvex/Lesson1.txt" "$scratch/second-manifest" ||
    fail "the manifest does not list the installed samples"

if [ "$failures" -ne 0 ]; then
    for output in "$scratch"/*.output; do
        echo "--- $(basename "$output" .output)"
        cat "$output"
    done
    exit 1
fi
echo "home install: the practice folders are the learner's, before and after a second install"
