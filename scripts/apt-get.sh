#!/usr/bin/env bash
# apt-get as the scripts use it: through sudo when not root, never asking, without
# recommended packages, waiting while another apt or dpkg holds a lock.
set -u
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
for try in $(seq 30); do
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=300 -y -q --no-install-recommends \
    "$@" </dev/null 2>"$errors"
  status=$?
  cat "$errors" >&2
  # The dpkg lock is waited for above; the package lists' lock (apt-get update) is not.
  grep -q 'Could not get lock' "$errors" && [ "$try" -lt 30 ] || exit "$status"
  sleep 10
done
