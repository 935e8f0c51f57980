-- The local store from schema version 1 to 2: an outbox of the rows not yet on the
-- school's server. Rows themselves stay as they are; the queue names them, in the order
-- they were written, so parents always come before their children. The queue fills only
-- once this PC sends to a server (a row in `invio`): a PC at home keeps no queue at all.
CREATE TABLE invio (
    id    INTEGER PRIMARY KEY CHECK (id = 1),
    da_ms INTEGER NOT NULL -- since when this PC sends to a school's server
);

CREATE TABLE da_inviare (
    ordine  INTEGER PRIMARY KEY,
    tabella TEXT NOT NULL CHECK (tabella IN ('bambini', 'sessioni', 'gocce', 'tabelle_finite', 'fine_sessione')),
    id      TEXT NOT NULL,
    UNIQUE (tabella, id)
);

-- A row written while this PC sends to a server is queued with it.
CREATE TRIGGER da_inviare_bambini AFTER INSERT ON bambini
WHEN EXISTS (SELECT 1 FROM invio)
BEGIN
    INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('bambini', NEW.id);
END;

CREATE TRIGGER da_inviare_sessioni AFTER INSERT ON sessioni
WHEN EXISTS (SELECT 1 FROM invio)
BEGIN
    INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('sessioni', NEW.id);
END;

CREATE TRIGGER da_inviare_gocce AFTER INSERT ON gocce
WHEN EXISTS (SELECT 1 FROM invio)
BEGIN
    INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('gocce', NEW.id);
END;

CREATE TRIGGER da_inviare_tabelle_finite AFTER INSERT ON tabelle_finite
WHEN EXISTS (SELECT 1 FROM invio)
BEGIN
    INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('tabelle_finite', NEW.id);
END;

-- A session is closed after it began: its end follows it on its own.
CREATE TRIGGER da_inviare_fine_sessione AFTER UPDATE OF fine_ms ON sessioni
WHEN NEW.fine_ms IS NOT NULL AND OLD.fine_ms IS NULL AND EXISTS (SELECT 1 FROM invio)
BEGIN
    INSERT OR IGNORE INTO da_inviare (tabella, id) VALUES ('fine_sessione', NEW.id);
END;

PRAGMA user_version = 2;
