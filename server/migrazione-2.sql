-- Schema version 2 of the school server: what a teacher's view of a whole class reads,
-- found in indexes instead of the table. Applied by numerillo-server.sql, inside its
-- transaction; on its own it refuses a database that is not at version 1.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NULL
       OR (SELECT max(versione) FROM numerillo.versione_schema) <> 1 THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 2 vuole lo schema del server alla versione 1';
    END IF;
END
$$;

SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

INSERT INTO versione_schema (versione) VALUES (2);

-- The first drops of each child by tile, with whether they were right: the class's grids
-- are read from this index alone (the rows only ever added, so vacuum keeps it visible).
CREATE INDEX gocce_prime ON gocce (bambino, tabella, valore) INCLUDE (esatta) WHERE prima;
-- The wrong drops of each child, for the products a class misses most.
CREATE INDEX gocce_sbagliate ON gocce (bambino, tabella, fattore, valore) WHERE NOT esatta;

RESET ROLE;
