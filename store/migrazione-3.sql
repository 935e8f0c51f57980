-- The local store from schema version 2 to 3: the rows the school's server refused
-- because of what they hold (a child or a session it does not know, a value its checks
-- refuse), set aside with the server's reason so that every other row still goes. Kept:
-- they are the child's progress, and a technician may send them again once the server is
-- mended.
CREATE TABLE rifiutate (
    tabella   TEXT NOT NULL,
    id        TEXT NOT NULL,
    motivo    TEXT NOT NULL,    -- the server's SQLSTATE and words
    quando_ms INTEGER NOT NULL, -- when the server refused it
    PRIMARY KEY (tabella, id)
);

PRAGMA user_version = 3;
