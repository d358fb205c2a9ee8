#!/usr/bin/env bash
# Runs one command under a virtual X server of its own and exits with the command's status.
#   run-under-xvfb.sh [-s "SERVER ARGS"] COMMAND [ARGS...]
# The server picks a free display itself (-displayfd), so runs side by side do not race for
# a number. Only a server that does not start is tried again: the command runs once, and
# its failure is the entry's failure.
set -uo pipefail

server_args="-noreset -screen 0 1920x1080x24"
if [ "${1:-}" = "-s" ]; then
  server_args=$2
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [-s SERVER_ARGS] COMMAND [ARGS...]" >&2; exit 2; }

work=$(mktemp -d)
server_pid=
stop_server() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_server EXIT

# Starts the server and waits up to ten seconds for it to name its display.
start_server() {
  : >"$work/display"
  # shellcheck disable=SC2086  # the server's arguments are words of their own
  Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$work/display" >"$work/server.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && return 0
    kill -0 "$server_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
  server_pid=
  return 1
}

started=no
for attempt in 1 2 3; do
  if start_server; then
    started=yes
    break
  fi
  echo "run-under-xvfb: the X server did not start (attempt $attempt)" >&2
  cat "$work/server.log" >&2
  sleep 1
done
[ "$started" = yes ] || exit 1

DISPLAY=":$(tr -d '[:space:]' <"$work/display")" "$@"
status=$?
exit "$status"
