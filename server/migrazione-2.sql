-- Schema version 2 of the school server: the sums a teacher's view of a whole class reads,
-- kept as the drops arrive. Applied by numerillo-server.sql, inside its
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

-- The sums below are filled from the drops there, then kept by a trigger: no drop may
-- arrive in between, or it would be in neither. PCs sending now are waited for (and wait).
LOCK TABLE bambini, gocce IN SHARE ROW EXCLUSIVE MODE;

-- A class's grids add up every first drop of its children: at a class a year, millions of
-- rows. These tables keep the sums per child and product, brought up to date by the
-- inserts themselves; a class's view reads at most 110 rows a child.
CREATE TABLE prime_per_prodotto (
    bambino uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    tabella smallint NOT NULL,
    valore  integer NOT NULL,
    prove   integer NOT NULL,
    giuste  integer NOT NULL,
    PRIMARY KEY (bambino, tabella, valore)
);
CREATE TABLE sbagliate_per_prodotto (
    bambino uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    tabella smallint NOT NULL,
    fattore smallint NOT NULL,
    valore  integer NOT NULL,
    volte   integer NOT NULL,
    PRIMARY KEY (bambino, tabella, fattore, valore)
);

INSERT INTO prime_per_prodotto
    SELECT bambino, tabella, valore, count(*), count(*) FILTER (WHERE esatta)
    FROM gocce WHERE prima GROUP BY bambino, tabella, valore;
INSERT INTO sbagliate_per_prodotto
    SELECT bambino, tabella, fattore, valore, count(*)
    FROM gocce WHERE NOT esatta AND fattore IS NOT NULL GROUP BY bambino, tabella, fattore, valore;

-- Once a statement, over the rows it really added or removed (a row sent twice is added
-- once). The owner's rights: a PC may add drops but not touch the sums.
CREATE FUNCTION conta_gocce_aggiunte() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = numerillo, pg_catalog
    AS $$
BEGIN
    INSERT INTO prime_per_prodotto AS p
        SELECT bambino, tabella, valore, count(*), count(*) FILTER (WHERE esatta)
        FROM nuove WHERE prima GROUP BY bambino, tabella, valore
        ON CONFLICT (bambino, tabella, valore)
        DO UPDATE SET prove = p.prove + excluded.prove, giuste = p.giuste + excluded.giuste;
    INSERT INTO sbagliate_per_prodotto AS s
        SELECT bambino, tabella, fattore, valore, count(*)
        FROM nuove WHERE NOT esatta AND fattore IS NOT NULL
        GROUP BY bambino, tabella, fattore, valore
        ON CONFLICT (bambino, tabella, fattore, valore)
        DO UPDATE SET volte = s.volte + excluded.volte;
    RETURN NULL;
END
$$;
CREATE FUNCTION conta_gocce_tolte() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = numerillo, pg_catalog
    AS $$
BEGIN
    UPDATE prime_per_prodotto p SET prove = p.prove - v.prove, giuste = p.giuste - v.giuste
    FROM (SELECT bambino, tabella, valore, count(*) AS prove,
                 count(*) FILTER (WHERE esatta) AS giuste
          FROM vecchie WHERE prima GROUP BY bambino, tabella, valore) v
    WHERE p.bambino = v.bambino AND p.tabella = v.tabella AND p.valore = v.valore;
    UPDATE sbagliate_per_prodotto s SET volte = s.volte - v.volte
    FROM (SELECT bambino, tabella, fattore, valore, count(*) AS volte
          FROM vecchie WHERE NOT esatta AND fattore IS NOT NULL
          GROUP BY bambino, tabella, fattore, valore) v
    WHERE s.bambino = v.bambino AND s.tabella = v.tabella AND s.fattore = v.fattore
      AND s.valore = v.valore;
    RETURN NULL;
END
$$;
CREATE TRIGGER conta_aggiunte AFTER INSERT ON gocce REFERENCING NEW TABLE AS nuove
    FOR EACH STATEMENT EXECUTE FUNCTION conta_gocce_aggiunte();
CREATE TRIGGER conta_tolte AFTER DELETE ON gocce REFERENCING OLD TABLE AS vecchie
    FOR EACH STATEMENT EXECUTE FUNCTION conta_gocce_tolte();

-- A teacher reads the sums of the children he reads.
ALTER TABLE prime_per_prodotto ENABLE ROW LEVEL SECURITY;
ALTER TABLE sbagliate_per_prodotto ENABLE ROW LEVEL SECURITY;
CREATE POLICY proprie ON prime_per_prodotto FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));
CREATE POLICY proprie ON sbagliate_per_prodotto FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));

REVOKE ALL ON prime_per_prodotto, sbagliate_per_prodotto FROM PUBLIC;
REVOKE ALL ON FUNCTION conta_gocce_aggiunte(), conta_gocce_tolte() FROM PUBLIC;
GRANT SELECT ON prime_per_prodotto, sbagliate_per_prodotto TO numerillo_insegnante;

RESET ROLE;
