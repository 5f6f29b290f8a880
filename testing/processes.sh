# Shared by the script tests that start the built programs; sourced, not run. Sets `failures`.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

running() { # pid: alive and not yet a zombie
    local state
    [ -r "/proc/$1/stat" ] || return 1
    read -r _ _ state _ <"/proc/$1/stat" || return 1
    [ "$state" != Z ]
}

# Exit status of a child that ends within the given seconds; 255 (after SIGKILL) when it does not.
wait_exit() { # pid seconds
    local pid=$1 tenths=$(($2 * 10))
    while running "$pid" && [ "$tenths" -gt 0 ]; do
        sleep 0.1
        tenths=$((tenths - 1))
    done
    if running "$pid"; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        return 255
    fi
    wait "$pid"
}

# The system's D-Bus and font libraries, and the GLib that Qt's GNOME theme loads, keep some memory
# to the end; the leak check of a sanitizer build is there for the programs' own code.
suppress_system_leaks() { # folder for the suppressions file
    printf 'leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\n' >"$1/leaks.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$1/leaks.supp"
}
