-- The local store, one step on: Ripasso. Kept in tables of its own, so that the rows and
-- columns of every other table stay as they were. A child for whom a grown-up turned
-- review boards on has a row in `ripasso_bambini`; a finished review board is a row of
-- `tabelle_finite` named in `ripassi_finiti` (its `tabella` is the table chosen before it,
-- and the figures by table leave it out).
CREATE TABLE ripasso_bambini (
    bambino TEXT PRIMARY KEY REFERENCES bambini(id) ON DELETE CASCADE
);

CREATE TABLE ripassi_finiti (
    id TEXT PRIMARY KEY REFERENCES tabelle_finite(id) ON DELETE CASCADE
);

-- A child's first tries with their times, read whole when a child with Ripasso starts to
-- play: from this index alone, without visiting the drops themselves (`prima` among its
-- columns too, or SQLite visits each drop to check it).
CREATE INDEX gocce_ripasso ON gocce (bambino, quando_ms, tabella, valore, esatta, prima)
    WHERE prima = 1;

PRAGMA user_version = 5;
