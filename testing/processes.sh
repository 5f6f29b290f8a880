# Shared by the script tests that start the built programs; sourced, not run. Sets `failures`.
# A test waits for what it needs to see (a window, a file, a picture), never for a fixed time: a
# loaded machine makes it wait longer, not fail. Every wait has a deadline and says what it waited for.

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

running() { # pid: alive and not yet a zombie
    local state
    [ -r "/proc/$1/stat" ] || return 1
    read -r _ _ state _ <"/proc/$1/stat" || return 1
    [ "$state" != Z ]
}

# The wall clock in milliseconds.
clock_ms() {
    local now=${EPOCHREALTIME//[!0-9]/} # seconds and microseconds, whatever the decimal sign
    echo $((now / 1000))
}

# Runs the command every tenth of a second until it succeeds, at most the given seconds (a whole
# number); fails when it never did.
wait_until() { # seconds command...
    local deadline=$(($(clock_ms) + $1 * 1000))
    shift
    until "$@"; do
        [ "$(clock_ms)" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# As wait_until, and a failure of the test, "waited N s for WHAT", when the command never succeeded.
wait_for() { # seconds what command...
    local seconds=$1 what=$2
    shift 2
    wait_until "$seconds" "$@" && return 0
    fail "waited $seconds s for $what"
    return 1
}

# Exit status of a child that ends within the given seconds; 255 (after SIGKILL) when it does not.
wait_exit() { # pid seconds
    local pid=$1
    if ! wait_until "$2" not_running "$pid"; then
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null
        return 255
    fi
    wait "$pid"
}
not_running() { ! running "$1"; }

# Whether a file is there, or a process that was to make it has ended without.
there_or_ended() { # file pid
    [ -e "$1" ] || ! running "$2"
}
socket_or_ended() { # socket pid
    [ -S "$1" ] || ! running "$2"
}

# Whether the command's output has stayed the same for the given milliseconds, as seen by the calls
# of one wait; `unchanged_output=` starts a new wait.
unchanged_output="" unchanged_since=0
unchanged_for() { # milliseconds command...
    local milliseconds=$1 output now
    shift
    output=$("$@" | md5sum)
    now=$(clock_ms)
    if [ "$output" != "$unchanged_output" ]; then
        unchanged_output=$output
        unchanged_since=$now
    fi
    [ $((now - unchanged_since)) -ge "$milliseconds" ]
}

# A window's picture, or the part WIDTHxHEIGHT+X+Y of it, as raw pixels (nothing when the window
# cannot be photographed). Needs ImageMagick.
window_picture() { # window [geometry]
    local crop=()
    [ -z "${2:-}" ] || crop=(-crop "$2" +repage)
    import -window "$1" "${crop[@]}" rgb:- 2>/dev/null
}

# The number of colours in a window's picture, or in the part WIDTHxHEIGHT+X+Y of it (0 when the
# window cannot be photographed). Needs ImageMagick.
window_colours() { # window [geometry]
    local crop=()
    [ -z "${2:-}" ] || crop=(-crop "$2" +repage)
    import -window "$1" "${crop[@]}" png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0
}

# Whether the window, or that part of it, shows at least the given number of colours: drawn text
# or charts, not an empty area.
shows_colours() { # count window [geometry]
    [ "$(window_colours "$2" "${3:-}")" -ge "$1" ]
}

# Whether the window, or that part of it, is one colour: nothing drawn in it.
shows_one_colour() { # window [geometry]
    [ "$(window_colours "$1" "${2:-}")" = 1 ]
}

# The system's D-Bus and font libraries, and the GLib that Qt's GNOME theme loads, keep some memory
# to the end; the leak check of a sanitizer build is there for the programs' own code.
suppress_system_leaks() { # folder for the suppressions file
    printf 'leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libglib-2.0.so\n' >"$1/leaks.supp"
    export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$1/leaks.supp"
}
