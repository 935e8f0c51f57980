-- Schema version 3 of the school server: a PC's login (whose password every child of that PC
-- can read) and a teacher's reach only what is theirs, the server records which login sent
-- each row, mappings name roles by oid, and a child's data can be erased. Applied by
-- numerillo-server.sql, inside its transaction; on its own it refuses a database that is
-- not at version 2.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NULL
       OR (SELECT max(versione) FROM numerillo.versione_schema) <> 2 THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 3 vuole lo schema del server alla versione 2';
    END IF;
END
$$;

-- Temporary tables come before the schema in a function's default search_path: a login that
-- could make them could put its own "sessioni" (with a trigger of its own) under a function
-- that runs with the owner's rights. No game login needs them. The public schema of a
-- PostgreSQL 15 database already lets only its owner create in it; said again here for a
-- database made by an older one. Both belong to the database's owner, so this runs as the
-- login, and stops when that login could not do it.
DO $$
BEGIN
    EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database());
    IF pg_catalog.to_regnamespace('public') IS NOT NULL THEN
        REVOKE CREATE ON SCHEMA public FROM PUBLIC;
    END IF;
    IF pg_catalog.has_database_privilege('numerillo_pc', current_database(), 'TEMPORARY')
       OR pg_catalog.has_database_privilege('numerillo_insegnante', current_database(), 'TEMPORARY')
       OR (pg_catalog.to_regnamespace('public') IS NOT NULL
           AND (pg_catalog.has_schema_privilege('numerillo_pc', 'public', 'CREATE')
                OR pg_catalog.has_schema_privilege('numerillo_insegnante', 'public', 'CREATE')))
    THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 3 va fatta dal proprietario del database %',
            current_database();
    END IF;
END
$$;

SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

-- Every table this version alters, at once and before anything else: a PC's batch takes
-- them in this order, and a set-up that held some while waiting for the rest could
-- deadlock with it. So nothing is held until all are free; the PCs' batches are short.
DO $$
BEGIN
    FOR tentativo IN 1..600 LOOP
        BEGIN
            LOCK TABLE numerillo.classi, numerillo.insegnanti, numerillo.pc, numerillo.bambini,
                numerillo.iscritti, numerillo.sessioni, numerillo.gocce, numerillo.tabelle_finite,
                numerillo.prime_per_prodotto, numerillo.sbagliate_per_prodotto
                IN ACCESS EXCLUSIVE MODE NOWAIT;
            RETURN;
        EXCEPTION WHEN lock_not_available THEN
            PERFORM pg_catalog.pg_sleep(0.1);
        END;
    END LOOP;
    LOCK TABLE numerillo.classi, numerillo.insegnanti, numerillo.pc, numerillo.bambini,
        numerillo.iscritti, numerillo.sessioni, numerillo.gocce, numerillo.tabelle_finite,
        numerillo.prime_per_prodotto, numerillo.sbagliate_per_prodotto IN ACCESS EXCLUSIVE MODE;
END
$$;

INSERT INTO versione_schema (versione) VALUES (3);

-- The login that sent each row (its oid). Rows from before this version have none (NULL).
ALTER TABLE bambini ADD COLUMN mittente oid;
ALTER TABLE sessioni ADD COLUMN mittente oid;
ALTER TABLE gocce ADD COLUMN mittente oid;
ALTER TABLE tabelle_finite ADD COLUMN mittente oid;
CREATE INDEX bambini_mittente ON bambini (mittente);
CREATE INDEX sessioni_mittente ON sessioni (mittente, bambino);
CREATE INDEX gocce_mittente ON gocce (mittente);
CREATE INDEX tabelle_finite_mittente ON tabelle_finite (mittente);

-- Children erased at a parent's request (numerillo.cancella_bambino): the id alone, so that
-- a PC that still keeps the child cannot send him back.
CREATE TABLE cancellati (
    bambino  uuid PRIMARY KEY,
    quando   timestamptz NOT NULL DEFAULT now()
);

-- School years erased (numerillo.cancella_prima_di): where the last cut fell, and the
-- sessions it took, so that a PC sending its whole history again (to a server restored
-- from a backup) does not bring them back.
CREATE TABLE potatura (
    unica       boolean PRIMARY KEY DEFAULT true CHECK (unica),
    prima_di_ms bigint NOT NULL
);
CREATE TABLE sessioni_cancellate (
    sessione uuid PRIMARY KEY
);

-- Mappings by the role's oid (ruolo_id): a login dropped and made again under the same name
-- is a new role and inherits nothing. The technician still writes names (ruolo), and the oid
-- of the role of that name is taken when the row is written. A mapping to a role that no
-- longer exists is nobody's: dropped.
DROP POLICY proprie ON insegnanti;
DROP VIEW elenchi_pc;
DELETE FROM insegnanti i WHERE NOT EXISTS (SELECT FROM pg_roles r WHERE r.rolname = i.ruolo);
DELETE FROM pc p WHERE NOT EXISTS (SELECT FROM pg_roles r WHERE r.rolname = p.ruolo);
ALTER TABLE insegnanti ADD COLUMN ruolo_id oid;
ALTER TABLE pc ADD COLUMN ruolo_id oid;
UPDATE insegnanti i SET ruolo_id = r.oid FROM pg_roles r WHERE r.rolname = i.ruolo;
UPDATE pc p SET ruolo_id = r.oid FROM pg_roles r WHERE r.rolname = p.ruolo;
ALTER TABLE insegnanti ALTER COLUMN ruolo_id SET NOT NULL,
    DROP CONSTRAINT insegnanti_pkey, ADD PRIMARY KEY (ruolo_id, classe);
ALTER TABLE pc ALTER COLUMN ruolo_id SET NOT NULL,
    DROP CONSTRAINT pc_pkey, ADD PRIMARY KEY (ruolo_id, classe);

CREATE FUNCTION ruolo_per_nome() RETURNS trigger
    LANGUAGE plpgsql SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    SELECT r.oid INTO NEW.ruolo_id FROM pg_catalog.pg_roles r WHERE r.rolname = NEW.ruolo;
    IF NEW.ruolo_id IS NULL THEN
        RAISE EXCEPTION 'Numerillo: non c''è un ruolo di nome %', NEW.ruolo
            USING ERRCODE = 'undefined_object';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER ruolo_per_nome BEFORE INSERT OR UPDATE OF ruolo ON insegnanti
    FOR EACH ROW EXECUTE FUNCTION ruolo_per_nome();
CREATE TRIGGER ruolo_per_nome BEFORE INSERT OR UPDATE OF ruolo ON pc
    FOR EACH ROW EXECUTE FUNCTION ruolo_per_nome();

-- The login that runs a statement: inside the functions below current_user is their owner.
CREATE FUNCTION chi() RETURNS oid
    LANGUAGE sql STABLE
    AS $$
SELECT r.oid FROM pg_catalog.pg_roles r WHERE r.rolname OPERATOR(pg_catalog.=) session_user
$$;

-- Whether the calling PC may send rows of child `bambino` (and, given, of his session
-- `sessione`): a child of its classes, one it made, or one it already sent a session of (so
-- that a child taken off a class in the middle of a day does not block the PC's outbox). A
-- child from before version 3 in no class was made on some PC, which one is not known: any
-- PC may go on sending for him.
CREATE FUNCTION puo_inviare(bambino uuid, sessione uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT (sessione IS NULL
        OR EXISTS (SELECT FROM numerillo.sessioni s
                   WHERE s.id = puo_inviare.sessione AND s.bambino = puo_inviare.bambino))
   AND (EXISTS (SELECT FROM numerillo.iscritti i JOIN numerillo.pc p ON p.classe = i.classe
                WHERE i.bambino = puo_inviare.bambino
                  AND pg_catalog.pg_has_role(numerillo.chi(), p.ruolo_id, 'MEMBER'))
        OR EXISTS (SELECT FROM numerillo.bambini b
                   WHERE b.id = puo_inviare.bambino AND b.mittente = numerillo.chi())
        OR EXISTS (SELECT FROM numerillo.sessioni s
                   WHERE s.mittente = numerillo.chi() AND s.bambino = puo_inviare.bambino)
        OR EXISTS (SELECT FROM numerillo.bambini b
                   WHERE b.id = puo_inviare.bambino AND b.mittente IS NULL
                     AND NOT EXISTS (SELECT FROM numerillo.iscritti i
                                     WHERE i.bambino = puo_inviare.bambino)))
$$;

-- Before each row is inserted, whoever sends it: the sender is the login, whatever the row
-- says. For a PC, a row whose id the server already has is skipped here, as ON CONFLICT DO
-- NOTHING would: a row sent again is no error even when the PC may no longer send it, and
-- one the PC sent before version 3 gets its sender the first time it comes again. Rows of
-- an erased child are skipped.
CREATE FUNCTION segna_mittente() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    io constant oid := numerillo.chi();
    figlio uuid;
    trovata boolean := false;
    di oid;
BEGIN
    NEW.mittente := io;
    IF NOT pg_catalog.pg_has_role(io, 'numerillo_pc'::name, 'MEMBER')
       OR pg_catalog.pg_has_role(io, 'numerillo_tecnico'::name, 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_TABLE_NAME = 'bambini' THEN
        figlio := NEW.id;
        SELECT true, b.mittente INTO trovata, di FROM numerillo.bambini b WHERE b.id = NEW.id;
    ELSE
        figlio := NEW.bambino;
    END IF;
    IF EXISTS (SELECT FROM numerillo.cancellati c WHERE c.bambino = figlio) THEN
        RETURN NULL;
    END IF;
    -- What a school year's erasure took stays erased.
    IF TG_TABLE_NAME = 'sessioni' THEN
        IF NEW.inizio_ms < (SELECT p.prima_di_ms FROM numerillo.potatura p)
           OR EXISTS (SELECT FROM numerillo.sessioni_cancellate c WHERE c.sessione = NEW.id) THEN
            RETURN NULL;
        END IF;
    ELSIF TG_TABLE_NAME IN ('gocce', 'tabelle_finite') THEN
        IF NEW.quando_ms < (SELECT p.prima_di_ms FROM numerillo.potatura p)
           OR EXISTS (SELECT FROM numerillo.sessioni_cancellate c
                      WHERE c.sessione = NEW.sessione) THEN
            RETURN NULL;
        END IF;
    END IF;
    IF TG_TABLE_NAME = 'bambini' THEN
        -- Only a child in no class: one in a class came to the PC from the lists.
        IF trovata AND di IS NULL
           AND NOT EXISTS (SELECT FROM numerillo.iscritti i WHERE i.bambino = NEW.id) THEN
            UPDATE numerillo.bambini b SET mittente = io WHERE b.id = NEW.id;
        END IF;
    ELSIF TG_TABLE_NAME = 'sessioni' THEN
        SELECT true, s.mittente INTO trovata, di FROM numerillo.sessioni s
            WHERE s.id = NEW.id AND s.bambino = NEW.bambino;
        IF trovata AND di IS NULL AND numerillo.puo_inviare(NEW.bambino, NULL) THEN
            UPDATE numerillo.sessioni s SET mittente = io WHERE s.id = NEW.id;
        END IF;
        trovata := trovata OR EXISTS (SELECT FROM numerillo.sessioni s WHERE s.id = NEW.id);
    ELSIF TG_TABLE_NAME = 'gocce' THEN
        SELECT true, g.mittente INTO trovata, di FROM numerillo.gocce g
            WHERE g.id = NEW.id AND g.bambino = NEW.bambino;
        IF trovata AND di IS NULL AND numerillo.puo_inviare(NEW.bambino, NEW.sessione) THEN
            UPDATE numerillo.gocce g SET mittente = io WHERE g.id = NEW.id;
        END IF;
        trovata := trovata OR EXISTS (SELECT FROM numerillo.gocce g WHERE g.id = NEW.id);
    ELSIF TG_TABLE_NAME = 'tabelle_finite' THEN
        SELECT true, t.mittente INTO trovata, di FROM numerillo.tabelle_finite t
            WHERE t.id = NEW.id AND t.bambino = NEW.bambino;
        IF trovata AND di IS NULL AND numerillo.puo_inviare(NEW.bambino, NEW.sessione) THEN
            UPDATE numerillo.tabelle_finite t SET mittente = io WHERE t.id = NEW.id;
        END IF;
        trovata := trovata OR EXISTS (SELECT FROM numerillo.tabelle_finite t WHERE t.id = NEW.id);
    END IF;
    IF trovata THEN
        RETURN NULL;
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER segna_mittente BEFORE INSERT ON bambini
    FOR EACH ROW EXECUTE FUNCTION segna_mittente();
CREATE TRIGGER segna_mittente BEFORE INSERT ON sessioni
    FOR EACH ROW EXECUTE FUNCTION segna_mittente();
CREATE TRIGGER segna_mittente BEFORE INSERT ON gocce
    FOR EACH ROW EXECUTE FUNCTION segna_mittente();
CREATE TRIGGER segna_mittente BEFORE INSERT ON tabelle_finite
    FOR EACH ROW EXECUTE FUNCTION segna_mittente();

-- What a PC adds: rows under its own name, of children that are its to send.
DROP POLICY aggiunge ON bambini;
DROP POLICY aggiunge ON sessioni;
DROP POLICY aggiunge ON gocce;
DROP POLICY aggiunge ON tabelle_finite;
CREATE POLICY aggiunge ON bambini FOR INSERT TO numerillo_pc
    WITH CHECK (mittente = chi());
CREATE POLICY aggiunge ON sessioni FOR INSERT TO numerillo_pc
    WITH CHECK (mittente = chi() AND puo_inviare(bambino, NULL));
CREATE POLICY aggiunge ON gocce FOR INSERT TO numerillo_pc
    WITH CHECK (mittente = chi() AND puo_inviare(bambino, sessione));
CREATE POLICY aggiunge ON tabelle_finite FOR INSERT TO numerillo_pc
    WITH CHECK (mittente = chi() AND puo_inviare(bambino, sessione));

-- A teacher's mapping rows: his login's, or a group's he is in.
CREATE POLICY proprie ON insegnanti FOR SELECT TO numerillo_insegnante
    USING (pg_has_role(chi(), ruolo_id, 'MEMBER'));

CREATE VIEW elenchi_pc WITH (security_barrier) AS
    SELECT c.id AS classe, c.nome AS nome_classe, b.id AS bambino, b.nome AS nome_bambino
    FROM classi c
    LEFT JOIN iscritti i ON i.classe = c.id
    LEFT JOIN bambini b ON b.id = i.bambino
    WHERE c.id IN (SELECT p.classe FROM pc p WHERE pg_has_role(chi(), p.ruolo_id, 'MEMBER'));

-- The functions that run with the owner's rights search only pg_catalog, then temporary
-- objects last, and name every table with its schema: nothing a caller makes can stand in
-- for what they use.

-- A session's end: set once, by the PC that sent the session (one from before version 3, by
-- a PC that may send for the child).
CREATE OR REPLACE FUNCTION chiudi_sessione(sessione uuid, fine bigint) RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
UPDATE numerillo.sessioni s SET fine_ms = chiudi_sessione.fine
WHERE s.id = chiudi_sessione.sessione AND s.fine_ms IS NULL
  AND (s.mittente = numerillo.chi()
       OR (s.mittente IS NULL AND numerillo.puo_inviare(s.bambino, NULL)))
$$;

CREATE OR REPLACE FUNCTION nuova_classe(nome text) RETURNS uuid
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    nuova uuid := pg_catalog.gen_random_uuid();
BEGIN
    INSERT INTO numerillo.classi (id, nome) VALUES (nuova, nuova_classe.nome);
    INSERT INTO numerillo.insegnanti (ruolo, classe) VALUES (session_user, nuova);
    RETURN nuova;
END
$$;

CREATE OR REPLACE FUNCTION nuovo_bambino(classe uuid, nome text) RETURNS uuid
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    nuovo uuid := pg_catalog.gen_random_uuid();
BEGIN
    IF NOT EXISTS (SELECT FROM numerillo.insegnanti i
                   WHERE i.classe = nuovo_bambino.classe
                     AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER')) THEN
        RAISE EXCEPTION 'Numerillo: la classe % non è tua', nuovo_bambino.classe
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO numerillo.bambini (id, nome) VALUES (nuovo, nuovo_bambino.nome);
    INSERT INTO numerillo.iscritti (classe, bambino) VALUES (nuovo_bambino.classe, nuovo);
    RETURN nuovo;
END
$$;

CREATE OR REPLACE FUNCTION conta_gocce_aggiunte() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    INSERT INTO numerillo.prime_per_prodotto AS p
        SELECT n.bambino, n.tabella, n.valore, count(*), count(*) FILTER (WHERE n.esatta)
        FROM nuove n WHERE n.prima GROUP BY n.bambino, n.tabella, n.valore
        ON CONFLICT (bambino, tabella, valore)
        DO UPDATE SET prove = p.prove + excluded.prove, giuste = p.giuste + excluded.giuste;
    INSERT INTO numerillo.sbagliate_per_prodotto AS s
        SELECT n.bambino, n.tabella, n.fattore, n.valore, count(*)
        FROM nuove n WHERE NOT n.esatta AND n.fattore IS NOT NULL
        GROUP BY n.bambino, n.tabella, n.fattore, n.valore
        ON CONFLICT (bambino, tabella, fattore, valore)
        DO UPDATE SET volte = s.volte + excluded.volte;
    RETURN NULL;
END
$$;

-- Sums that reach nought are removed: they then match a recount from the drops left.
CREATE OR REPLACE FUNCTION conta_gocce_tolte() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    UPDATE numerillo.prime_per_prodotto p
    SET prove = p.prove - v.prove, giuste = p.giuste - v.giuste
    FROM (SELECT o.bambino, o.tabella, o.valore, count(*) AS prove,
                 count(*) FILTER (WHERE o.esatta) AS giuste
          FROM vecchie o WHERE o.prima GROUP BY o.bambino, o.tabella, o.valore) v
    WHERE p.bambino = v.bambino AND p.tabella = v.tabella AND p.valore = v.valore;
    UPDATE numerillo.sbagliate_per_prodotto s SET volte = s.volte - v.volte
    FROM (SELECT o.bambino, o.tabella, o.fattore, o.valore, count(*) AS volte
          FROM vecchie o WHERE NOT o.esatta AND o.fattore IS NOT NULL
          GROUP BY o.bambino, o.tabella, o.fattore, o.valore) v
    WHERE s.bambino = v.bambino AND s.tabella = v.tabella AND s.fattore = v.fattore
      AND s.valore = v.valore;
    DELETE FROM numerillo.prime_per_prodotto p
    WHERE p.prove <= 0 AND p.bambino IN (SELECT o.bambino FROM vecchie o);
    DELETE FROM numerillo.sbagliate_per_prodotto s
    WHERE s.volte <= 0 AND s.bambino IN (SELECT o.bambino FROM vecchie o);
    RETURN NULL;
END
$$;

-- The sums again from the drops, the drops locked above: a server brought to version 2
-- while PCs were sending may have missed some.
LOCK TABLE gocce IN SHARE ROW EXCLUSIVE MODE;
DELETE FROM prime_per_prodotto;
DELETE FROM sbagliate_per_prodotto;
INSERT INTO prime_per_prodotto
    SELECT bambino, tabella, valore, count(*), count(*) FILTER (WHERE esatta)
    FROM gocce WHERE prima GROUP BY bambino, tabella, valore;
INSERT INTO sbagliate_per_prodotto
    SELECT bambino, tabella, fattore, valore, count(*)
    FROM gocce WHERE NOT esatta AND fattore IS NOT NULL GROUP BY bambino, tabella, fattore, valore;

-- How many rows of each kind the server holds from the calling login, and nothing else: a
-- PC compares them with its own history to find a server restored without its rows. Rows
-- from before version 3 count once the PC has sent them again (see segna_mittente).
-- 'fine_sessione' counts its sessions that have an end.
CREATE FUNCTION righe_inviate() RETURNS TABLE (tabella text, righe bigint)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT 'bambini', count(*) FROM numerillo.bambini WHERE mittente = numerillo.chi()
UNION ALL
SELECT 'sessioni', count(*) FROM numerillo.sessioni WHERE mittente = numerillo.chi()
UNION ALL
SELECT 'fine_sessione', count(*) FROM numerillo.sessioni
    WHERE mittente = numerillo.chi() AND fine_ms IS NOT NULL
UNION ALL
SELECT 'gocce', count(*) FROM numerillo.gocce WHERE mittente = numerillo.chi()
UNION ALL
SELECT 'tabelle_finite', count(*) FROM numerillo.tabelle_finite WHERE mittente = numerillo.chi()
$$;

-- Whether the caller is the technician (a login in the owning group).
CREATE FUNCTION tecnico() RETURNS boolean
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$ SELECT pg_catalog.pg_has_role(numerillo.chi(), 'numerillo_tecnico'::name, 'MEMBER') $$;

-- A child's data leaves the server: drops (and so their sums), finished tables, sessions and
-- the child, who is then kept out. A teacher of one of his classes or the technician may.
-- False when there was no such child.
CREATE FUNCTION cancella_bambino(id uuid) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT numerillo.tecnico()
       AND NOT EXISTS (SELECT FROM numerillo.iscritti c JOIN numerillo.insegnanti i
                       ON i.classe = c.classe
                       WHERE c.bambino = cancella_bambino.id
                         AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER')) THEN
        RAISE EXCEPTION 'Numerillo: il bambino % non è di una tua classe', cancella_bambino.id
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO numerillo.cancellati (bambino) VALUES (cancella_bambino.id)
        ON CONFLICT DO NOTHING;
    DELETE FROM numerillo.gocce g WHERE g.bambino = cancella_bambino.id;
    DELETE FROM numerillo.tabelle_finite t WHERE t.bambino = cancella_bambino.id;
    DELETE FROM numerillo.sessioni s WHERE s.bambino = cancella_bambino.id;
    DELETE FROM numerillo.prime_per_prodotto p WHERE p.bambino = cancella_bambino.id;
    DELETE FROM numerillo.sbagliate_per_prodotto s WHERE s.bambino = cancella_bambino.id;
    DELETE FROM numerillo.bambini b WHERE b.id = cancella_bambino.id;
    RETURN FOUND;
END
$$;

-- The end of a school year: every drop, finished table and session from before midnight of
-- `data` (in the caller's TimeZone) goes, with the sums kept right; children in no class with
-- nothing left go too. Classes, their children and the mappings stay. Technician only.
CREATE FUNCTION cancella_prima_di(data date) RETURNS void
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    limite constant bigint :=
        (pg_catalog.date_part('epoch', cancella_prima_di.data::timestamptz) * 1000)::bigint;
BEGIN
    IF NOT numerillo.tecnico() THEN
        RAISE EXCEPTION 'Numerillo: solo il tecnico cancella gli anni passati'
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO numerillo.potatura AS p (prima_di_ms) VALUES (limite)
        ON CONFLICT (unica) DO UPDATE SET prima_di_ms = greatest(p.prima_di_ms, limite);
    INSERT INTO numerillo.sessioni_cancellate (sessione)
        SELECT s.id FROM numerillo.sessioni s WHERE s.inizio_ms < limite
        ON CONFLICT DO NOTHING;
    -- The rows of an old session go with it, also those past the date.
    DELETE FROM numerillo.gocce g
    WHERE g.quando_ms < limite
       OR g.sessione IN (SELECT s.id FROM numerillo.sessioni s WHERE s.inizio_ms < limite);
    DELETE FROM numerillo.tabelle_finite t
    WHERE t.quando_ms < limite
       OR t.sessione IN (SELECT s.id FROM numerillo.sessioni s WHERE s.inizio_ms < limite);
    DELETE FROM numerillo.sessioni s
    WHERE s.inizio_ms < limite
      AND NOT EXISTS (SELECT FROM numerillo.gocce g WHERE g.sessione = s.id)
      AND NOT EXISTS (SELECT FROM numerillo.tabelle_finite t WHERE t.sessione = s.id);
    DELETE FROM numerillo.bambini b
    WHERE b.creato_ms < limite
      AND NOT EXISTS (SELECT FROM numerillo.iscritti i WHERE i.bambino = b.id)
      AND NOT EXISTS (SELECT FROM numerillo.sessioni s WHERE s.bambino = b.id);
END
$$;

REVOKE ALL ON cancellati, potatura, sessioni_cancellate FROM PUBLIC;
REVOKE ALL ON FUNCTION chi(), puo_inviare(uuid, uuid), segna_mittente(), ruolo_per_nome(),
    righe_inviate(),
    tecnico(), cancella_bambino(uuid), cancella_prima_di(date) FROM PUBLIC;

-- A PC sends only the columns it keeps: the sender and the arrival are the server's.
REVOKE INSERT ON bambini, sessioni, gocce, tabelle_finite FROM numerillo_pc;
GRANT INSERT (id, nome, creato_ms, predefinito) ON bambini TO numerillo_pc;
GRANT INSERT (id, bambino, inizio_ms, fine_ms) ON sessioni TO numerillo_pc;
GRANT INSERT (id, sessione, bambino, quando_ms, tabella, fattore, valore, esatta, mezzo,
              durata_ms, prima) ON gocce TO numerillo_pc;
GRANT INSERT (id, sessione, bambino, quando_ms, tabella, tentativi, errori, esatti, decimi,
              durata_ms) ON tabelle_finite TO numerillo_pc;
GRANT SELECT ON elenchi_pc TO numerillo_pc;
-- The policies call these as the caller; they tell a login only about itself.
GRANT EXECUTE ON FUNCTION chi() TO numerillo_pc, numerillo_insegnante;
GRANT EXECUTE ON FUNCTION puo_inviare(uuid, uuid), righe_inviate() TO numerillo_pc;
GRANT EXECUTE ON FUNCTION cancella_bambino(uuid) TO numerillo_insegnante;

RESET ROLE;
