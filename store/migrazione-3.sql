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

-- A server restored from an older backup, or a new one, holds fewer of this PC's rows than
-- the PC sent: the PC then queues its whole history again (ripasso = 1 until the queue is
-- empty), and the rows the server keeps out for good (children or school years erased
-- there) are counted in `scarto`, so that they are not sent again at every start.
ALTER TABLE invio ADD COLUMN scarto INTEGER NOT NULL DEFAULT 0;
ALTER TABLE invio ADD COLUMN ripasso INTEGER NOT NULL DEFAULT 0;

PRAGMA user_version = 3;
