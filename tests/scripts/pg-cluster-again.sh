#!/usr/bin/env bash
# scripts/pg-cluster start on a folder that holds a cluster already: while
# it runs and after it stopped the start answers the same environment and
# the cluster takes connections; on a folder holding something else the
# start fails loudly, and so does the caller's eval of its output.
set -euo pipefail
root=$1
cluster="$root/scripts/pg-cluster"
bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
dir=$(mktemp -d /tmp/ledra-pg-again-XXXXXX)
other=$(mktemp -d /tmp/ledra-pg-other-XXXXXX)
trap '"$cluster" stop "$dir"; rm -rf "$other"' EXIT
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}
connects() { (eval "$1" && psql "$LEDRA_TEST_PG dbname=postgres" -Atc 'SELECT 1' >/dev/null); }

first=$("$cluster" start "$dir")
connects "$first"
second=$("$cluster" start "$dir") || { echo "a second start on a running cluster failed"; exit 1; }
[ "$first" = "$second" ] || { echo "a second start answers another environment: $second"; exit 1; }
connects "$second"

as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast stop >/dev/null
third=$("$cluster" start "$dir") || { echo "a start on a stopped cluster failed"; exit 1; }
[ "$first" = "$third" ] || { echo "a start on a stopped cluster answers another environment: $third"; exit 1; }
connects "$third" || { echo "the stopped cluster was not started again"; exit 1; }

mkdir "$other/data"
if out=$("$cluster" start "$other" 2>"$other/err"); then
  echo "a start on a folder holding something else succeeded"; exit 1
fi
grep -q "$other/data" "$other/err" || { echo "the refusal does not name the folder: $(cat "$other/err")"; exit 1; }
if (eval "$out"); then echo "the caller's eval of a failed start succeeds"; exit 1; fi
echo ok
