#!/usr/bin/env bash
# Builds the desktop program and starts it (arguments go to the program).
#   scripts/run.sh --demo   also starts the device simulator on 127.0.0.1 port 2001 (TCP and UDP)
#                           as the demo unit, and stops it when the program ends.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVARNEL_TESTS=OFF >/dev/null
cmake --build "$build" --target korelix devsim program_data

demo=0
for arg in "$@"; do [ "$arg" = "--demo" ] && demo=1; done
if [ "$demo" = 0 ]; then
  exec "$build/bin/korelix" "$@"
fi

# Whether a listening TCP socket or any UDP socket holds port 2001 on 127.0.0.1 (or on every
# address), from the kernel's socket tables.
port_in_use() {
  awk -v port="07D1" 'FNR > 1 {
      split($2, here, ":")
      listening = FILENAME ~ /udp/ || $4 == "0A"
      if (here[2] == port && listening && (here[1] == "0100007F" || here[1] ~ /^0+$/)) found = 1
    } END { exit !found }' /proc/net/tcp /proc/net/udp /proc/net/tcp6 /proc/net/udp6 2>/dev/null
}
if port_in_use; then
  echo "Port 2001 on 127.0.0.1 is in use (TCP or UDP); the demo needs it for the simulated unit." >&2
  echo "Stop what uses port 2001 and try again." >&2
  exit 1
fi

"$build/bin/devsim" --tcp-port 2001 --udp-port 2001 --status-page --demo &
sim=$!
stop_sim() { kill "$sim" 2>/dev/null || true; wait "$sim" 2>/dev/null || true; }
trap stop_sim EXIT INT TERM
sleep 0.3
if ! kill -0 "$sim" 2>/dev/null; then
  echo "The device simulator could not start on port 2001." >&2
  exit 1
fi
"$build/bin/korelix" "$@"
