-- What was carried over into this store from each store set aside beside it: the file's
-- name, the drops carried and those that could not be read. Written in the transaction
-- that carries them: a file named here is wholly in this store, one not named is not.
CREATE TABLE riportati (
    file      TEXT PRIMARY KEY,
    gocce     INTEGER NOT NULL,
    perse     INTEGER NOT NULL,
    quando_ms INTEGER NOT NULL
);

PRAGMA user_version = 6;
