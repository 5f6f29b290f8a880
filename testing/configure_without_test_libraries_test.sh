#!/usr/bin/env bash
# The project configures where GoogleTest and Google Benchmark are not installed: each absence is
# said once, and the build has the programs and none of the tests, benchmarks or fuzz targets.
#   configure_without_test_libraries_test.sh SOURCE_FOLDER CXX_COMPILER
set -uo pipefail

source_folder=$1
compiler=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

if ! cmake -G "Unix Makefiles" -S "$source_folder" -B "$work/build" -DCMAKE_CXX_COMPILER="$compiler" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1; then
    cat "$work/configure.log"
    echo "FAIL: the project does not configure without GoogleTest and Google Benchmark"
    exit 1
fi
for said in "GoogleTest not found" "Google Benchmark not found"; do
    count=$(grep -c "^-- $said" "$work/configure.log")
    [ "$count" = 1 ] || fail "'$said' is said $count times, not once"
done

cmake --build "$work/build" --target help >"$work/targets" 2>&1 || fail "the build lists no targets"
for program in korvex zekutext; do
    grep -qx "\.\.\. $program" "$work/targets" || fail "there is no target $program"
done
unwanted=$(grep -E '^\.\.\. (.*_test|.*_fuzz|bench_.*)$' "$work/targets")
[ -z "$unwanted" ] || fail "targets that need the test libraries: $(tr "\n" " " <<<"$unwanted")"

if [ "$failures" -ne 0 ]; then
    cat "$work/configure.log"
    exit 1
fi
echo "configured without the test libraries: the programs alone, both absences said once"
