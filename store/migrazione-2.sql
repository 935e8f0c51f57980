-- The local store from schema version 1 to 2: an outbox of the rows not yet on the
-- school's server. Rows themselves stay as they are; the queue names them, in the order
-- they were written, so parents always come before their children.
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

-- What was kept before the outbox existed goes too, parents first.
INSERT INTO da_inviare (tabella, id) SELECT 'bambini', id FROM bambini ORDER BY creato_ms;
INSERT INTO da_inviare (tabella, id) SELECT 'sessioni', id FROM sessioni ORDER BY inizio_ms;
INSERT INTO da_inviare (tabella, id) SELECT 'gocce', id FROM gocce ORDER BY quando_ms;
INSERT INTO da_inviare (tabella, id) SELECT 'tabelle_finite', id FROM tabelle_finite ORDER BY quando_ms;

PRAGMA user_version = 2;
