#!/usr/bin/env bash
# systemd-analyze verify on the service's units as the build writes them for its own service program: the
# system template as an instance, and the user unit. Fails on any complaint about them.
#   tests/package/verify_units.sh <folder of the units>
set -euo pipefail
units=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$units/ondaline-plugin-rds@.service" "$work/ondaline-plugin-rds@studio.service"
cp "$units/ondaline-plugin-rds.service" "$work/ondaline-plugin-rds.service"
status=0
for unit in "$work/ondaline-plugin-rds@studio.service" "$work/ondaline-plugin-rds.service"; do
    if ! systemd-analyze verify "$unit" >"$work/out" 2>&1; then
        status=1
    fi
    # Complaints about units of the machine itself are not ours.
    if grep -F "ondaline-plugin-rds" "$work/out"; then
        status=1
    fi
done
[ $status -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $status
