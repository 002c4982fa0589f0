#!/usr/bin/env python3
"""Writes the digests of every seeded version of the built-in bill layouts
and bill types (src/db/schema/seeded/seeded-rows.txt).

Opening an account set made by an older build brings these rows up to the
current scripts, but only the rows still equal to a version some build
seeded: a row the user changed matches none and stays (docs/schema.md,
"Existing account sets and newer scripts"). This tool builds, for every
commit that changed the account-set scripts and for the working tree, a
SQLite set from that version's scripts (as the program runs them: cut at
lines ending with ";", "--" lines left out, the SQLite placeholders) and
records each row's digest; the digest is the one `SchemaCatchUp.cpp`
computes (seededRowDigest): the cells that differ from their column's
default, as "column=value" (column in lower case, NULL as \\N), sorted,
joined by U+001F, SHA-1, the first 20 hex digits.

Run it from the repository after changing a seed of these tables (the test
SchemaCatchUp.EveryBuiltInRowOfAFreshSetIsASeededVersion fails until then):

    tools/seed-history/seed-history.py
"""

import hashlib
import os
import re
import sqlite3
import subprocess
import sys

SCRIPTS = "src/db/schema/account"
OUTPUT = "src/db/schema/seeded/seeded-rows.txt"
TABLES = ["J_Dj_style", "J_Dj_headmb", "J_Dj_colmb", "J_Dj_head", "J_Dj_col", "Xb_billstyle"]


def git(*args):
    return subprocess.run(["git", *args], check=True, capture_output=True).stdout


def split_script(text):
    out, current = [], ""
    for raw in text.split("\n"):
        line = raw.strip()
        if not line or line.startswith("--"):
            continue
        current += raw + "\n"
        if line.endswith(";"):
            out.append(current.strip()[:-1])
            current = ""
    if current.strip():
        out.append(current.strip())
    return out


def dialect(text):
    text = re.sub(r"\{\{SEQUENCE:([A-Za-z_][A-Za-z0-9_]*)\}\}",
                  r"INSERT INTO sys_sequence (name, value) SELECT lower('\1'), 0"
                  r" WHERE NOT EXISTS (SELECT 1 FROM sys_sequence WHERE name = lower('\1'))", text)
    for k, v in {"{{ID}}": "INTEGER PRIMARY KEY AUTOINCREMENT", "{{ROWID}}": "INTEGER PRIMARY KEY",
                 "{{KEY}}": "INTEGER NOT NULL PRIMARY KEY", "{{NOROWID}}": "WITHOUT ROWID", "{{BLOB}}": "BLOB",
                 "{{CR}}": "char(13)"}.items():
        text = text.replace(k, v)
    return text


def default_text(d):
    if d is None or d.upper() == "NULL":
        return None
    if len(d) >= 2 and d[0] == "'" and d[-1] == "'":
        return d[1:-1].replace("''", "'")
    return d


def cell_text(v):
    if isinstance(v, float) and v.is_integer():
        return str(int(v))
    return str(v)


def digest(columns, defaults, row):
    items = []
    for name, value in zip(columns, row):
        d = defaults.get(name.lower())
        if value is None:
            if d is None:
                continue
            items.append(name.lower() + "=\\N")
            continue
        text = cell_text(value)
        if d is not None and text == d:
            continue
        items.append(name.lower() + "=" + text)
    items.sort()
    return hashlib.sha1("\x1f".join(items).encode("utf-8")).hexdigest()[:20]


def digests_of(scripts):
    db = sqlite3.connect(":memory:")
    for name in sorted(scripts):
        for statement in split_script(dialect(scripts[name])):
            db.execute(statement)
    out = set()
    for table in TABLES:
        info = db.execute("SELECT name, dflt_value FROM pragma_table_info(?)", (table,)).fetchall()
        if not info:
            continue
        columns = [c[0] for c in info]
        defaults = {c[0].lower(): default_text(c[1]) for c in info}
        for row in db.execute("SELECT %s FROM %s" % (", ".join(columns), table)):
            out.add((table, digest(columns, defaults, row)))
    return out


def main():
    os.chdir(git("rev-parse", "--show-toplevel").decode().strip())
    commits = git("rev-list", "HEAD", "--", SCRIPTS).decode().split()
    versions = []
    for commit in commits:
        names = [n for n in git("ls-tree", "--name-only", commit + ":" + SCRIPTS).decode().split() if n.endswith(".sql")]
        versions.append((commit[:10], {n: git("show", "%s:%s/%s" % (commit, SCRIPTS, n)).decode("utf-8") for n in names}))
    tree = {n: open(os.path.join(SCRIPTS, n), encoding="utf-8").read() for n in os.listdir(SCRIPTS) if n.endswith(".sql")}
    versions.append(("working tree", tree))
    seen = set()
    for label, scripts in versions:
        try:
            seen |= digests_of(scripts)
        except sqlite3.Error as e:
            if label == "working tree":
                sys.exit("the working tree's scripts do not run: %s" % e)
            print("skipped %s: %s" % (label, e), file=sys.stderr)
    os.makedirs(os.path.dirname(OUTPUT), exist_ok=True)
    with open(OUTPUT, "w", encoding="utf-8", newline="\n") as f:
        f.write("# The digests of every seeded version of the built-in layout and bill type rows\n")
        f.write("# (tools/seed-history/seed-history.py writes this file; do not edit it by hand).\n")
        for table, d in sorted(seen):
            f.write("%s\t%s\n" % (table, d))
    print("%d digests of %d versions" % (len(seen), len(versions)))


if __name__ == "__main__":
    main()
