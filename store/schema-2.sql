-- The local store of kept progress, schema version 2 (SQLite).
-- Times are milliseconds since 1970-01-01 UTC; ids are UUIDs made on the PC, written as
-- text without braces, so that a row can be copied elsewhere without doubling.
PRAGMA application_id = 1314213202; -- 0x4E554D52, "NUMR"
PRAGMA user_version = 2;

CREATE TABLE bambini (
    id          TEXT PRIMARY KEY,
    nome        TEXT NOT NULL,
    creato_ms   INTEGER NOT NULL,
    predefinito INTEGER NOT NULL DEFAULT 0 CHECK (predefinito IN (0, 1)) -- the child before names exist
);

CREATE TABLE sessioni (
    id        TEXT PRIMARY KEY,
    bambino   TEXT NOT NULL REFERENCES bambini(id) ON DELETE CASCADE,
    inizio_ms INTEGER NOT NULL,
    fine_ms   INTEGER -- none while playing, or after a kill
);

CREATE TABLE gocce (
    id        TEXT PRIMARY KEY,
    sessione  TEXT NOT NULL REFERENCES sessioni(id) ON DELETE CASCADE,
    bambino   TEXT NOT NULL REFERENCES bambini(id) ON DELETE CASCADE,
    quando_ms INTEGER NOT NULL,
    tabella   INTEGER NOT NULL CHECK (tabella BETWEEN 1 AND 10),
    fattore   INTEGER CHECK (fattore BETWEEN 0 AND 10), -- the slot dropped on; NULL away from every slot
    valore    INTEGER NOT NULL,                          -- the tile's value: tabella x its own factor
    esatta    INTEGER NOT NULL CHECK (esatta IN (0, 1)),
    mezzo     TEXT NOT NULL CHECK (mezzo IN ('mouse', 'tastiera', 'tocco')),
    durata_ms INTEGER NOT NULL,                          -- since the tile was picked up
    prima     INTEGER NOT NULL CHECK (prima IN (0, 1))   -- the tile's first drop since dealing
);

CREATE TABLE tabelle_finite (
    id        TEXT PRIMARY KEY,
    sessione  TEXT NOT NULL REFERENCES sessioni(id) ON DELETE CASCADE,
    bambino   TEXT NOT NULL REFERENCES bambini(id) ON DELETE CASCADE,
    quando_ms INTEGER NOT NULL,
    tabella   INTEGER NOT NULL CHECK (tabella BETWEEN 1 AND 10),
    tentativi INTEGER NOT NULL,
    errori    INTEGER NOT NULL,
    esatti    INTEGER NOT NULL,
    decimi    INTEGER NOT NULL CHECK (decimi BETWEEN 0 AND 100),
    durata_ms INTEGER NOT NULL
);

-- The grid (first drops per product), the missed list, the chart and the day figures
-- are aggregate queries over these.
CREATE INDEX gocce_prime ON gocce (bambino, prima, tabella, valore, esatta);
CREATE INDEX gocce_sbagliate ON gocce (bambino, esatta, tabella, fattore, valore);
CREATE INDEX gocce_sessione ON gocce (sessione, quando_ms);
CREATE INDEX tabelle_finite_bambino ON tabelle_finite (bambino, quando_ms);
CREATE INDEX sessioni_bambino ON sessioni (bambino, inizio_ms);

-- The outbox: rows not yet on the school's server, in the order they were written, so
-- that parents always come before their children.
CREATE TABLE da_inviare (
    ordine  INTEGER PRIMARY KEY,
    tabella TEXT NOT NULL CHECK (tabella IN ('bambini', 'sessioni', 'gocce', 'tabelle_finite', 'fine_sessione')),
    id      TEXT NOT NULL,
    UNIQUE (tabella, id)
);

-- Each trigger is one line: the store runs a script statement by statement, a statement
-- ending with the line that ends with a semicolon.
CREATE TRIGGER da_inviare_bambini AFTER INSERT ON bambini BEGIN INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('bambini', NEW.id); END;
CREATE TRIGGER da_inviare_sessioni AFTER INSERT ON sessioni BEGIN INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('sessioni', NEW.id); END;
CREATE TRIGGER da_inviare_gocce AFTER INSERT ON gocce BEGIN INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('gocce', NEW.id); END;
CREATE TRIGGER da_inviare_tabelle_finite AFTER INSERT ON tabelle_finite BEGIN INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('tabelle_finite', NEW.id); END;
-- A session is closed after it began: its end follows it on its own.
CREATE TRIGGER da_inviare_fine_sessione AFTER UPDATE OF fine_ms ON sessioni WHEN NEW.fine_ms IS NOT NULL AND OLD.fine_ms IS NULL BEGIN INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('fine_sessione', NEW.id); END;
