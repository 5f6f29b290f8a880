#!/usr/bin/env bash
# Every library a trainer loads at its start costs it time and memory before its first frame: the
# trainers load none beyond the floor window's but the history's SQLite (and what it brings).
#   startup_libraries_test.sh FLOOR PROGRAM...
set -uo pipefail

libraries() { ldd "$1" | awk '$2 == "=>" { print $1 }' | sort -u; }

floor=$(libraries "$1") || exit 1
allowed=$(printf '%s\n' "$floor" "$(ldd "$(ldconfig -p | awk '/libsqlite3\.so\.0 / { print $NF; exit }')" |
    awk '$2 == "=>" { print $1 }')" libsqlite3.so.0 | sort -u)
shift
status=0
for program in "$@"; do
    extra=$(comm -13 <(echo "$allowed") <(libraries "$program")) || exit 1
    if [ -n "$extra" ]; then
        echo "FAIL: $(basename "$program") loads at its start what the floor window does not:" $extra
        status=1
    fi
done
exit $status
