#!/usr/bin/env bash
# scripts/deps against a fake package manager whose lock is held for its first call:
# the script must wait and try again, and still fail at once on any other error.
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
fake=$(mktemp -d)
trap 'rm -rf "$fake"' EXIT

# Every package is missing; apt-get answers from a script of outcomes.
cat >"$fake/dpkg-query" <<'SH'
#!/bin/sh
exit 1
SH
cat >"$fake/apt-get" <<'SH'
#!/bin/sh
count=$(cat "$FAKE_DIR/calls" 2>/dev/null || echo 0)
count=$((count + 1))
echo "$count" >"$FAKE_DIR/calls"
echo "apt-get $*" >>"$FAKE_DIR/log"
case "$FAKE_MODE:$count" in
  locked:1) echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2; exit 100 ;;
  broken:*) echo "E: Unable to locate package qt6-base-dev" >&2; exit 100 ;;
esac
exit 0
SH
cat >"$fake/id" <<'SH'
#!/bin/sh
echo 0
SH
chmod +x "$fake"/*

fail() { echo "FAIL: $*" >&2; exit 1; }

run_deps() {
  rm -f "$fake/calls" "$fake/log"
  FAKE_DIR=$fake FAKE_MODE=$1 PATH="$fake:$PATH" bash "$here/scripts/deps" >"$fake/out" 2>&1
}

run_deps locked || fail "a held lock made the script fail: $(cat "$fake/out")"
[ "$(cat "$fake/calls")" -eq 3 ] || fail "expected update twice and install once, got: $(cat "$fake/log")"
grep -q "attendo" "$fake/out" || fail "no word about waiting"
grep -q "install -y" "$fake/log" || fail "nothing installed"
grep -q "DPkg::Lock::Timeout" "$fake/log" || fail "apt-get is not told to wait for the lock"

if run_deps broken; then fail "another error was taken for success"; fi
[ "$(cat "$fake/calls")" -eq 1 ] || fail "another error was retried: $(cat "$fake/log")"
echo "ok"
