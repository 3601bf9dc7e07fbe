#!/bin/sh
# Installs what is missing, builds, and starts ruvavazudu on the embedded
# database. On a first start (no account set yet) the account-set service
# acctkeeper opens first, so that one can be created; ruvavazudu's login
# follows once it is closed.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
BIN=build/bin
if [ ! -f "$BIN/Marlex.ini" ]; then
    printf '[SetService]\r\nServerName=(local)\r\nServerIp=\r\nuser=sa\r\npasswrod=\r\n[SetColor]\r\nProjectFlag=0\r\n[SetFormType]\r\nFormType=A1B1C0D0\r\n' > "$BIN/Marlex.ini"
fi
"$BIN/ruvavazudu" --prepare-embedded

embedded() {
    grep -iq '^[[:space:]]*ServerName[[:space:]]*=[[:space:]]*(local)' "$BIN/Marlex.ini"
}

# Whether the embedded master database lists an account set (sets may live in
# any folder, so the registry is asked, not the data folder).
has_account_set() {
    master="$BIN/Data/master.db"
    [ -f "$master" ] || return 1
    if command -v python3 >/dev/null 2>&1; then
        python3 - "$master" <<'PY'
import sqlite3, sys
try:
    rows = sqlite3.connect(sys.argv[1]).execute("SELECT COUNT(*) FROM Accinfo").fetchone()[0]
except sqlite3.Error:
    rows = 0
sys.exit(0 if rows else 1)
PY
        return
    fi
    ls "$BIN"/Data/*.db 2>/dev/null | grep -qv '/master.db$'
}

if embedded && ! has_account_set; then
    echo "No account set exists yet: create one in acctkeeper (新建帐套), then close acctkeeper to log in."
    "$BIN/acctkeeper" || true
    if ! has_account_set; then
        echo "No account set was created. Run ./scripts/run.sh again and create one with 新建帐套 in acctkeeper." >&2
        exit 1
    fi
    echo "Log in as the administrator (管理员) with the password given in acctkeeper."
fi
exec "$BIN/ruvavazudu"
