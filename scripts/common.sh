# What the scripts share. Progress goes to standard error, so that standard output holds only results.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

say() { printf '==> %s\n' "$*" >&2; }

# packages_of GROUP: the names under [GROUP] in packages.txt.
packages_of() {
    awk -v heading="[$1]" '/^\[/ { wanted = ($0 == heading); next } wanted && !/^#/' "$root/packages.txt"
}

# install_packages GROUP...: installs what is missing of these groups, through sudo when not root.
install_packages() {
    local group package missing=() as_root=()
    for group in "$@"; do
        for package in $(packages_of "$group"); do
            [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
        done
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    say "Installing ${missing[*]}"
    [ "$(id -u)" = 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build PRESET [TARGET...]: configures build/PRESET if need be, and builds the targets (all by default).
build() {
    local preset=$1
    shift
    say "Building ($preset)"
    [ -f "$root/build/$preset/build.ninja" ] || cmake -S "$root" --preset "$preset" >&2
    cmake --build "$root/build/$preset" ${1:+--target "$@"} >&2
}

# A length of frame time that no play reaches, for a play that ends on what it shows, within a wall-clock limit: with
# --fast the frames do not wait for the server, so a length of frame time would run out as fast as the machine is.
readonly UNBOUNDED_SECONDS=1000000

# await_line FILE PATTERN PID: waits until FILE holds a line that matches the extended regular expression PATTERN, for
# as long as process PID runs and at most PLAY_WAIT_SECONDS of real time (300 by default): a check waits for what it
# checks, however busy the machine is. False if no such line came.
await_line() {
    local deadline=$((SECONDS + ${PLAY_WAIT_SECONDS:-300}))
    until grep -qE -- "$2" "$1" 2>/dev/null; do
        if ! kill -0 "$3" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; then
            grep -qE -- "$2" "$1" 2>/dev/null
            return
        fi
        sleep 0.1
    done
}

# quit_game PID: quits the game that scripts/play (process PID) runs, as a player would: the game quits in order on
# SIGTERM, as at the end of its time, and scripts/play then stops its server.
quit_game() {
    local game
    [ -n "$1" ] || return 0
    for game in $(pgrep -P "$1" -x orvix); do kill -TERM "$game" 2>/dev/null || true; done
}
