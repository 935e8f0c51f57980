#!/bin/bash
# Proves every cue is heard whole: starts a private PulseAudio server with a null
# sink, plays each cue through the game's player while recording the sink, and
# compares how long the sound lasts in the recording with how long it lasts in
# the file. Then runs the player's tests once more with this server up.
#
# usage: record_cues.sh PLAY_CUE COMPARE_AUDIBLE SOUNDS_DIR [PLAYER_TESTS]
# Exit: 0 all heard whole, 1 a failure, 77 skipped (no PulseAudio here).
set -u

play_cue=$1
compare=$2
sounds=$3
player_tests=${4:-}
cues="click movimento spalma esatto errore drumroll applauso"
skip=77

for tool in pulseaudio parecord parec pactl timeout; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: '$tool' is not installed (Debian: pulseaudio pulseaudio-utils coreutils)"
        exit $skip
    fi
done

work=$(mktemp -d)
chmod 700 "$work"
mkdir -m 700 "$work/runtime" "$work/home"
# Everything PulseAudio and its clients find goes through these: this server is
# private to the test, whatever else runs on the machine.
export XDG_RUNTIME_DIR=$work/runtime HOME=$work/home
unset PULSE_SERVER PULSE_SINK PULSE_SOURCE PULSE_RUNTIME_PATH DISPLAY
export DBUS_SESSION_BUS_ADDRESS=disabled:
export QT_QPA_PLATFORM=offscreen

server=""
keeper=""
recorder=""
cleanup() {
    for pid in $recorder $keeper; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    if [ -n "$server" ]; then
        kill -TERM "$server" 2>/dev/null
        for _ in $(seq 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
    local tenths=$1
    shift
    for _ in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Should this script itself be killed, the server still goes away by itself: it
# never outlives the test's own time limit.
lifetime=380
timeout "$lifetime" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --disable-shm=yes \
    --log-target=file:"$work/pulse.log" \
    -L "module-null-sink sink_name=auto_null" \
    -L "module-native-protocol-unix" &
server=$!
if ! wait_for 100 timeout 2 pactl info >/dev/null 2>&1; then
    echo "SKIPPED: PulseAudio is installed but did not start here"
    cat "$work/pulse.log" 2>/dev/null
    exit $skip
fi
timeout 5 pactl set-default-sink auto_null
# A sink that falls asleep when idle would swallow the start of the next cue.
timeout 5 pactl unload-module module-suspend-on-idle >/dev/null 2>&1

# The null sink, when nobody listens, runs ahead of real time by up to two seconds
# and then cuts what is played into it; a low-latency listener for the whole run
# keeps it in step with the clock, as a sound card is.
timeout "$lifetime" parec --latency-msec=10 -d auto_null.monitor >/dev/null 2>>"$work/recorder.log" &
keeper=$!
sink_latency_ok() {
    local usec
    usec=$(timeout 2 pactl list sinks | sed -n 's/^\s*Latency: \([0-9]*\) usec.*/\1/p' | head -n 1)
    [ -n "$usec" ] && [ "$usec" -lt 30000 ]
}
if ! wait_for 50 sink_latency_ok; then
    echo "FAILED: the null sink does not settle to a low latency"
    exit 1
fi

source_outputs() {
    timeout 2 pactl list short source-outputs | wc -l
}
recorder_listening() {
    [ "$(source_outputs)" -gt "$listeners" ]
}

stop_recorder() {
    kill -INT "$recorder" 2>/dev/null
    timeout 5 tail --pid="$recorder" -f /dev/null
    kill -9 "$recorder" 2>/dev/null
    wait "$recorder" 2>/dev/null
    recorder=""
}

# Records one cue played by the game's player; prints what was measured.
check_cue() {
    local cue=$1
    local file=$sounds/$cue.wav
    local recording=$work/$cue.wav
    local played status measured
    listeners=$(source_outputs)
    timeout 30 parecord --latency-msec=10 -d auto_null.monitor --file-format=wav "$recording" \
        2>>"$work/recorder.log" &
    recorder=$!
    if ! wait_for 50 recorder_listening; then
        stop_recorder
        echo "$cue: FAILED, the recorder did not start"
        return 1
    fi
    sleep 0.2
    played=$(timeout 20 "$play_cue" "$file" 2>"$work/$cue.log")
    status=$?
    sleep 0.3
    stop_recorder
    if [ $status -ne 0 ]; then
        echo "$cue: FAILED, the player exited with $status: $played"
        cat "$work/$cue.log"
        return 1
    fi
    if ! measured=$(timeout 10 "$compare" "$file" "$recording"); then
        echo "$cue: FAILED, $measured; $played"
        return 1
    fi
    echo "$cue: ok, $measured; $played"
}

failures=0
for cue in $cues; do
    check_cue "$cue" || failures=$((failures + 1))
done

if [ -n "$player_tests" ]; then
    echo "The player's tests with an audio server up:"
    if ! timeout 180 "$player_tests"; then
        failures=$((failures + 1))
    fi
fi

echo "$failures failure(s)"
[ $failures -eq 0 ]
