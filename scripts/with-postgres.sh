#!/bin/sh
# Runs a command with a throwaway PostgreSQL cluster on 127.0.0.1, and stops
# the cluster afterwards. The command finds it through RUVA_TEST_PGHOST,
# RUVA_TEST_PGPORT and RUVA_TEST_PGUSER. The tests' cluster skips the disk
# flushes for speed; RUVA_PG_DURABLE=1 starts it as a shop's server runs
# (fsync and synchronous commit on), which the benchmarks want.
set -e
PGBIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$PGBIN" ]; then
    echo "PostgreSQL server binaries not found; running on SQLite only" >&2
    exec "$@"
fi
CLUSTER=$(mktemp -d /tmp/ruva-pg.XXXXXX)
RUN_AS=""
if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$CLUSTER"
    RUN_AS="runuser -u postgres --"
    PGUSER_NAME=postgres
else
    PGUSER_NAME=$(id -un)
fi
if [ "${RUVA_PG_DURABLE:-0}" = 1 ]; then
    DURABILITY="-c fsync=on -c synchronous_commit=on -c full_page_writes=on"
else
    DURABILITY="-c fsync=off -c full_page_writes=off"
fi
PORT=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 54329)
$RUN_AS "$PGBIN/initdb" -D "$CLUSTER/data" -A trust -U "$PGUSER_NAME" -E UTF8 --locale=C.UTF-8 >"$CLUSTER/initdb.log" 2>&1
$RUN_AS "$PGBIN/pg_ctl" -D "$CLUSTER/data" -l "$CLUSTER/server.log" -w \
    -o "-h 127.0.0.1 -p $PORT -k $CLUSTER -c max_connections=300 $DURABILITY" start >/dev/null
stop_cluster() {
    $RUN_AS "$PGBIN/pg_ctl" -D "$CLUSTER/data" -m fast stop >/dev/null 2>&1 || true
    rm -rf "$CLUSTER"
}
trap stop_cluster EXIT INT TERM
export RUVA_TEST_PGHOST=127.0.0.1 RUVA_TEST_PGPORT=$PORT RUVA_TEST_PGUSER=$PGUSER_NAME
status=0
"$@" || status=$?
exit $status
