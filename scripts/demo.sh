#!/usr/bin/env bash
# Tries the program without a device: starts a private snmpd on 127.0.0.1 (its own configuration
# and a free port) that shows this machine's interfaces read-only, and starts the program on a
# settings file of its own that points at it, measuring at once. Closing the program stops the
# agent. The user's own settings file is never read or written.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/program.sh
velorin_build ON velorin velorin_demo_agent
velorin_require_display scripts/demo.sh

work=$(mktemp -d -t velorin-demo.XXXXXX)
agent_pid=
stop_agent() {
  if [[ -n $agent_pid ]]; then
    kill "$agent_pid" 2>/dev/null || true
    wait "$agent_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_agent EXIT
trap 'exit 130' INT TERM HUP

# The agent prints its connection once it answers; the fixture stops snmpd when the agent ends.
build/release/tests/fixtures/velorin_demo_agent >"$work/agent.txt" &
agent_pid=$!
for _ in $(seq 300); do
  grep -q '^AGENT_LOG=' "$work/agent.txt" 2>/dev/null && break
  kill -0 "$agent_pid" 2>/dev/null || { echo "The demo agent did not start." >&2; exit 1; }
  sleep 0.1
done
grep -q '^AGENT_LOG=' "$work/agent.txt" || { echo "The demo agent did not answer in time." >&2; exit 1; }
declare -A conn
while IFS='=' read -r name value; do conn[$name]=$value; done <"$work/agent.txt"

# The program's settings folder follows XDG_CONFIG_HOME; index values as the window's lists hold
# them: version v2c, interval 1 s, authentication SHA-256, privacy AES-128.
mkdir -p -m 700 "$work/config/Velorin"
cat >"$work/config/Velorin/Velorin.ini" <<INI
[SNMP]
Host=${conn[HOST]}
Community=${conn[COMMUNITY]}
Version=1
Port=${conn[PORT]}
Interval=0

[SNMPv3]
User=${conn[V3_USER]}
AuthProtocol=4
PrivProtocol=2

INI

cat <<MSG
Demo agent on ${conn[HOST]}, port ${conn[PORT]} (this machine's interfaces, read-only):
  SNMPv1/v2c community: ${conn[COMMUNITY]}
  SNMPv3 user:          ${conn[V3_USER]}
    Auth ${conn[V3_AUTH]}, password: ${conn[V3_AUTH_PASSWORD]}
    Priv ${conn[V3_PRIV]}, password: ${conn[V3_PRIV_PASSWORD]}
  (for v3 choose "v3" and type both passwords; they are never stored)
Settings of this demo: $work/config/Velorin/Velorin.ini (removed at the end)
MSG

XDG_CONFIG_HOME="$work/config" build/release/app/velorin -autostart "$@"
