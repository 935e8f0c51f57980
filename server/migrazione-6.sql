-- Schema version 6 of the school server: a login reads only its own rows, and only through
-- functions of the owner (a table or a view read directly lets a login put a filter of its
-- own under the owner's scan, and EXPLAIN ANALYZE then counts the rows of every class);
-- a PC adds only rows a game can make, within bounds of time and number; a child moved
-- to another class is sent for by his old class's PCs only on the day of the move; the
-- technician's reaper ends what a game login holds too long. Applied by
-- numerillo-server.sql, inside its transaction; on its own it refuses a database that is
-- not at version 5. What only a superuser may bound is in numerillo-superutente.sql.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NULL
       OR (SELECT max(versione) FROM numerillo.versione_schema) <> 5 THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 6 vuole lo schema del server alla versione 5';
    END IF;
END
$$;

SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

-- The tables this version alters, at once and in a PC batch's order (see migrazione-3).
DO $$
BEGIN
    FOR tentativo IN 1..600 LOOP
        BEGIN
            LOCK TABLE numerillo.classi, numerillo.insegnanti, numerillo.pc, numerillo.bambini,
                numerillo.iscritti, numerillo.sessioni, numerillo.gocce, numerillo.tabelle_finite
                IN ACCESS EXCLUSIVE MODE NOWAIT;
            RETURN;
        EXCEPTION WHEN lock_not_available THEN
            PERFORM pg_catalog.pg_sleep(0.1);
        END;
    END LOOP;
    LOCK TABLE numerillo.classi, numerillo.insegnanti, numerillo.pc, numerillo.bambini,
        numerillo.iscritti, numerillo.sessioni, numerillo.gocce, numerillo.tabelle_finite
        IN ACCESS EXCLUSIVE MODE;
END
$$;

INSERT INTO versione_schema (versione) VALUES (6);

-- Deleting a class cascades to its mappings: found by class, not by a scan.
CREATE INDEX insegnanti_classe ON insegnanti (classe);
CREATE INDEX pc_classe ON pc (classe);
CREATE INDEX tolti_classe ON tolti (classe);

-- The bounds a PC's rows keep. `dal` is the school's first day of use: no game's clock
-- says earlier (the technician may move it back for a PC whose history is older).
CREATE TABLE limiti (
    unica               boolean PRIMARY KEY DEFAULT true CHECK (unica),
    dal                 date NOT NULL DEFAULT '2020-01-01',
    gocce_al_giorno     integer NOT NULL DEFAULT 50000,
    tabelle_al_giorno   integer NOT NULL DEFAULT 5000,
    sessioni_al_giorno  integer NOT NULL DEFAULT 5000,
    bambini_per_pc      integer NOT NULL DEFAULT 500,
    classi_per_login    integer NOT NULL DEFAULT 100,
    bambini_per_classe  integer NOT NULL DEFAULT 100
);
INSERT INTO limiti DEFAULT VALUES;
ALTER TABLE limiti ENABLE ROW LEVEL SECURITY;

-- How many rows of each kind a PC's login sent for each day of play (the rows' own day,
-- server time): a history sent again after a restore counts on the days it was played.
CREATE TABLE quote (
    mittente oid NOT NULL,
    tabella  text NOT NULL,
    giorno   date NOT NULL,
    righe    bigint NOT NULL,
    PRIMARY KEY (mittente, tabella, giorno)
);
ALTER TABLE quote ENABLE ROW LEVEL SECURITY;

-- A time in ms since 1970 UTC a game could have written now: not before the school's
-- first day, not more than a day ahead of the server's clock.
CREATE FUNCTION ora_possibile(ms bigint) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT ms IS NOT NULL
   AND ms >= (pg_catalog.date_part('epoch', (SELECT l.dal FROM numerillo.limiti l)
                                   ::timestamp AT TIME ZONE 'UTC') * 1000)::bigint
   AND ms <= (pg_catalog.date_part('epoch', pg_catalog.now() + interval '1 day') * 1000)::bigint
$$;

-- The day (server time) of a time in ms.
CREATE FUNCTION giorno_di(ms bigint) RETURNS date
    LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp
    AS $$
SELECT (pg_catalog.to_timestamp(ms / 1000.0)
        AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date
$$;

-- Before a PC's row is inserted, after segna_mittente (triggers of an event fire by name) has
-- skipped what the server has or keeps out: only what a game makes. A drop's tile is its table times a
-- factor from 0 to 10, a right one lies on its own slot; a finished table's counts agree
-- (attempts are right plus wrong, the score is right x 100 / attempts, rounded down or to
-- nearest). Refused rows are
-- set aside on the PC, with this reason.
CREATE FUNCTION verifica_riga() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    io constant oid := numerillo.chi();
    giusta boolean;
BEGIN
    IF NOT pg_catalog.pg_has_role(io, 'numerillo_pc'::name, 'MEMBER')
       OR pg_catalog.pg_has_role(io, 'numerillo_tecnico'::name, 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF TG_TABLE_NAME = 'bambini' THEN
        giusta := numerillo.ora_possibile(NEW.creato_ms);
    ELSIF TG_TABLE_NAME = 'sessioni' THEN
        giusta := numerillo.ora_possibile(NEW.inizio_ms)
                  AND (NEW.fine_ms IS NULL
                       OR (NEW.fine_ms >= NEW.inizio_ms AND numerillo.ora_possibile(NEW.fine_ms)));
    ELSIF TG_TABLE_NAME = 'gocce' THEN
        giusta := numerillo.ora_possibile(NEW.quando_ms)
                  AND NEW.durata_ms BETWEEN 0 AND 86400000
                  AND CASE WHEN NEW.tabella BETWEEN 1 AND 10
                           THEN NEW.valore BETWEEN 0 AND 10 * NEW.tabella
                                AND NEW.valore % NEW.tabella = 0
                      END
                  AND (NOT NEW.esatta
                       OR (NEW.fattore IS NOT NULL AND NEW.valore = NEW.tabella * NEW.fattore));
    ELSIF TG_TABLE_NAME = 'tabelle_finite' THEN
        giusta := numerillo.ora_possibile(NEW.quando_ms)
                  AND NEW.durata_ms BETWEEN 0 AND 86400000
                  AND NEW.esatti BETWEEN 0 AND 1000 AND NEW.errori BETWEEN 0 AND 100000
                  AND NEW.tentativi = NEW.esatti + NEW.errori
                  AND NEW.decimi - CASE WHEN NEW.tentativi > 0
                                        THEN (NEW.esatti::bigint * 100 / NEW.tentativi)::integer
                                        ELSE 0 END BETWEEN 0 AND 1;
    ELSE
        giusta := true;
    END IF;
    IF giusta IS NOT TRUE THEN
        RAISE EXCEPTION 'Numerillo: nessun gioco scrive una riga così in %', TG_TABLE_NAME
            USING ERRCODE = 'check_violation';
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER verifica_riga BEFORE INSERT ON bambini
    FOR EACH ROW EXECUTE FUNCTION verifica_riga();
CREATE TRIGGER verifica_riga BEFORE INSERT ON sessioni
    FOR EACH ROW EXECUTE FUNCTION verifica_riga();
CREATE TRIGGER verifica_riga BEFORE INSERT ON gocce
    FOR EACH ROW EXECUTE FUNCTION verifica_riga();
CREATE TRIGGER verifica_riga BEFORE INSERT ON tabelle_finite
    FOR EACH ROW EXECUTE FUNCTION verifica_riga();

-- After each statement of a PC: the rows it really added (a row sent again is not one),
-- counted by day of play, and refused over the day's bound; children it made, refused
-- over its bound.
CREATE FUNCTION conta_quota() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    io constant oid := numerillo.chi();
    l numerillo.limiti;
    oltre boolean;
BEGIN
    IF NOT pg_catalog.pg_has_role(io, 'numerillo_pc'::name, 'MEMBER')
       OR pg_catalog.pg_has_role(io, 'numerillo_tecnico'::name, 'MEMBER') THEN
        RETURN NULL;
    END IF;
    SELECT * INTO l FROM numerillo.limiti;
    IF TG_TABLE_NAME = 'bambini' THEN
        IF EXISTS (SELECT FROM nuove n LIMIT 1)
           AND (SELECT count(*) FROM numerillo.bambini b WHERE b.mittente = io)
               > l.bambini_per_pc THEN
            RAISE EXCEPTION 'Numerillo: questo PC ha già fatto % bambini', l.bambini_per_pc
                USING ERRCODE = 'check_violation';
        END IF;
        RETURN NULL;
    END IF;
    WITH contate AS (
        INSERT INTO numerillo.quote AS q (mittente, tabella, giorno, righe)
        SELECT io, TG_TABLE_NAME, numerillo.giorno_di(n.ms), count(*)
        FROM (SELECT CASE WHEN TG_TABLE_NAME = 'sessioni'
                          THEN (pg_catalog.to_jsonb(x) ->> 'inizio_ms')::bigint
                          ELSE (pg_catalog.to_jsonb(x) ->> 'quando_ms')::bigint END AS ms
              FROM nuove x) n
        GROUP BY 3
        ON CONFLICT (mittente, tabella, giorno) DO UPDATE SET righe = q.righe + excluded.righe
        RETURNING q.righe)
    SELECT coalesce(bool_or(c.righe > CASE TG_TABLE_NAME
                                          WHEN 'gocce' THEN l.gocce_al_giorno
                                          WHEN 'tabelle_finite' THEN l.tabelle_al_giorno
                                          ELSE l.sessioni_al_giorno END), false)
        INTO oltre FROM contate c;
    IF oltre THEN
        RAISE EXCEPTION 'Numerillo: troppe righe in % per un giorno da questo PC', TG_TABLE_NAME
            USING ERRCODE = 'check_violation';
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER conta_quota AFTER INSERT ON bambini REFERENCING NEW TABLE AS nuove
    FOR EACH STATEMENT EXECUTE FUNCTION conta_quota();
CREATE TRIGGER conta_quota AFTER INSERT ON sessioni REFERENCING NEW TABLE AS nuove
    FOR EACH STATEMENT EXECUTE FUNCTION conta_quota();
CREATE TRIGGER conta_quota AFTER INSERT ON gocce REFERENCING NEW TABLE AS nuove
    FOR EACH STATEMENT EXECUTE FUNCTION conta_quota();
CREATE TRIGGER conta_quota AFTER INSERT ON tabelle_finite REFERENCING NEW TABLE AS nuove
    FOR EACH STATEMENT EXECUTE FUNCTION conta_quota();

-- A child taken off one of the PC's classes is its to finish only on the day of the move
-- (server time), and only when it had sent sessions of him before: his old sessions take
-- rows then, as new ones do, and nothing after.
CREATE OR REPLACE FUNCTION finisce_giornata(bambino uuid, sessione uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT EXISTS (
    SELECT FROM numerillo.tolti t JOIN numerillo.pc p ON p.classe = t.classe
    WHERE t.bambino = finisce_giornata.bambino
      AND pg_catalog.pg_has_role(numerillo.chi(), p.ruolo_id, 'MEMBER')
      AND EXISTS (SELECT FROM numerillo.sessioni s
                  WHERE s.mittente = numerillo.chi() AND s.bambino = finisce_giornata.bambino
                    AND s.arrivato <= t.quando)
      AND (pg_catalog.now() AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date
          = (t.quando AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date)
$$;

-- A session's end: set once, by the PC that sent it while the child is its to send, at a
-- time a game could have written.
CREATE OR REPLACE FUNCTION chiudi_sessione(sessione uuid, fine bigint) RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
UPDATE numerillo.sessioni s SET fine_ms = chiudi_sessione.fine
WHERE s.id = chiudi_sessione.sessione AND s.fine_ms IS NULL
  AND chiudi_sessione.fine >= s.inizio_ms AND numerillo.ora_possibile(chiudi_sessione.fine)
  AND (s.mittente = numerillo.chi() OR s.mittente IS NULL)
  AND numerillo.puo_inviare(s.bambino, NULL)
$$;

-- A school year's end is a day gone: a later date would silently drop what the PCs send.
CREATE OR REPLACE FUNCTION cancella_prima_di(data date) RETURNS void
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
    IF cancella_prima_di.data IS NULL OR cancella_prima_di.data > CURRENT_DATE THEN
        RAISE EXCEPTION 'Numerillo: % non è ancora passato', cancella_prima_di.data
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
    INSERT INTO numerillo.potatura AS p (prima_di_ms) VALUES (limite)
        ON CONFLICT (unica) DO UPDATE SET prima_di_ms = greatest(p.prima_di_ms, limite);
    INSERT INTO numerillo.sessioni_cancellate (sessione)
        SELECT s.id FROM numerillo.sessioni s WHERE s.inizio_ms < limite
        ON CONFLICT DO NOTHING;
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
    DELETE FROM numerillo.quote q WHERE q.giorno < cancella_prima_di.data;
END
$$;

-- Classes and children a teacher makes: bounded far above any school's.
CREATE OR REPLACE FUNCTION nuova_classe(nome text) RETURNS uuid
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    nuova uuid := pg_catalog.gen_random_uuid();
BEGIN
    IF (SELECT count(*) FROM numerillo.insegnanti i WHERE i.ruolo_id = numerillo.chi())
       >= (SELECT l.classi_per_login FROM numerillo.limiti l) THEN
        RAISE EXCEPTION 'Numerillo: hai già troppe classi' USING ERRCODE = 'check_violation';
    END IF;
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
    IF NOT numerillo.classe_mia(nuovo_bambino.classe) THEN
        RAISE EXCEPTION 'Numerillo: la classe % non è tua', nuovo_bambino.classe
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF (SELECT count(*) FROM numerillo.iscritti i WHERE i.classe = nuovo_bambino.classe)
       >= (SELECT l.bambini_per_classe FROM numerillo.limiti l) THEN
        RAISE EXCEPTION 'Numerillo: la classe ha già troppi bambini'
            USING ERRCODE = 'check_violation';
    END IF;
    INSERT INTO numerillo.bambini (id, nome) VALUES (nuovo, nuovo_bambino.nome);
    INSERT INTO numerillo.iscritti (classe, bambino) VALUES (nuovo_bambino.classe, nuovo);
    RETURN nuovo;
END
$$;

-- Reads. Each function runs with the owner's rights and returns the caller's rows alone:
-- a filter or a plan the caller puts over it sees those and nothing else.

-- Whether the caller teaches class `classe`; whether child `bambino` is in one of them.
CREATE FUNCTION classe_mia(classe uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT EXISTS (SELECT FROM numerillo.insegnanti i
               WHERE i.classe = classe_mia.classe
                 AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER'))
$$;
CREATE FUNCTION bambino_mio(bambino uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT EXISTS (SELECT FROM numerillo.iscritti c JOIN numerillo.insegnanti i ON i.classe = c.classe
               WHERE c.bambino = bambino_mio.bambino
                 AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER'))
$$;

-- The PC's lists: its classes and their children, ids, names and the Ripasso switch.
CREATE FUNCTION elenchi_del_pc()
    RETURNS TABLE (classe uuid, nome_classe text, bambino uuid, nome_bambino text, ripasso boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT c.id, c.nome, b.id, b.nome,
       EXISTS (SELECT FROM numerillo.ripasso_bambini r WHERE r.bambino = b.id)
FROM numerillo.classi c
LEFT JOIN numerillo.iscritti i ON i.classe = c.id
LEFT JOIN numerillo.bambini b ON b.id = i.bambino
WHERE c.id IN (SELECT p.classe FROM numerillo.pc p
               WHERE pg_catalog.pg_has_role(numerillo.chi(), p.ruolo_id, 'MEMBER'))
$$;
-- The same name as before for the PCs already out there, now over the function: a filter
-- on the view is applied to the PC's own rows only.
CREATE OR REPLACE VIEW elenchi_pc AS
    SELECT e.classe, e.nome_classe, e.bambino, e.nome_bambino, e.ripasso
    FROM numerillo.elenchi_del_pc() e;
ALTER VIEW elenchi_pc RESET (security_barrier);

-- The teacher's classes.
CREATE FUNCTION classi_mie() RETURNS TABLE (id uuid, nome text)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT c.id, c.nome FROM numerillo.classi c
WHERE c.id IN (SELECT i.classe FROM numerillo.insegnanti i
               WHERE pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER'))
$$;

-- The children of one of the teacher's classes, with the Ripasso switch.
CREATE FUNCTION bambini_della_classe(classe uuid)
    RETURNS TABLE (id uuid, nome text, ripasso boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT b.id, b.nome, EXISTS (SELECT FROM numerillo.ripasso_bambini r WHERE r.bambino = b.id)
FROM numerillo.bambini b JOIN numerillo.iscritti i ON i.bambino = b.id
WHERE i.classe = bambini_della_classe.classe AND numerillo.classe_mia(bambini_della_classe.classe)
$$;

-- The sums of a class's children (the class's grids), and of one child.
CREATE FUNCTION prime_della_classe(classe uuid)
    RETURNS TABLE (bambino uuid, tabella smallint, valore integer, prove integer, giuste integer)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT p.bambino, p.tabella, p.valore, p.prove, p.giuste
FROM numerillo.prime_per_prodotto p JOIN numerillo.iscritti i ON i.bambino = p.bambino
WHERE i.classe = prime_della_classe.classe AND numerillo.classe_mia(prime_della_classe.classe)
$$;
CREATE FUNCTION sbagliate_della_classe(classe uuid)
    RETURNS TABLE (bambino uuid, tabella smallint, fattore smallint, valore integer, volte integer)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT s.bambino, s.tabella, s.fattore, s.valore, s.volte
FROM numerillo.sbagliate_per_prodotto s JOIN numerillo.iscritti i ON i.bambino = s.bambino
WHERE i.classe = sbagliate_della_classe.classe
  AND numerillo.classe_mia(sbagliate_della_classe.classe)
$$;
CREATE FUNCTION prime_del_bambino(bambino uuid)
    RETURNS TABLE (tabella smallint, valore integer, prove integer, giuste integer)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT p.tabella, p.valore, p.prove, p.giuste FROM numerillo.prime_per_prodotto p
WHERE p.bambino = prime_del_bambino.bambino AND numerillo.bambino_mio(prime_del_bambino.bambino)
$$;
CREATE FUNCTION sbagliate_del_bambino(bambino uuid)
    RETURNS TABLE (tabella smallint, fattore smallint, valore integer, volte integer)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT s.tabella, s.fattore, s.valore, s.volte FROM numerillo.sbagliate_per_prodotto s
WHERE s.bambino = sbagliate_del_bambino.bambino
  AND numerillo.bambino_mio(sbagliate_del_bambino.bambino)
$$;

-- One child's rows, as his figures read them.
CREATE FUNCTION tabelle_del_bambino(bambino uuid)
    RETURNS TABLE (quando_ms bigint, tabella smallint, decimi smallint, ripasso boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT t.quando_ms, t.tabella, t.decimi,
       EXISTS (SELECT FROM numerillo.ripassi_finiti r WHERE r.id = t.id)
FROM numerillo.tabelle_finite t
WHERE t.bambino = tabelle_del_bambino.bambino AND numerillo.bambino_mio(tabelle_del_bambino.bambino)
$$;
CREATE FUNCTION prime_gocce_del_bambino(bambino uuid)
    RETURNS TABLE (tabella smallint, valore integer, quando_ms bigint, esatta boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT g.tabella, g.valore, g.quando_ms, g.esatta FROM numerillo.gocce g
WHERE g.bambino = prime_gocce_del_bambino.bambino AND g.prima
  AND numerillo.bambino_mio(prime_gocce_del_bambino.bambino)
$$;
-- A session's length: its end written at closing, else its last drop, else nothing; at
-- most a day. Odd rows from before version 6 may hold any times: a session whose end no
-- clock gives (`strana`) counts nothing, and nothing overflows or fails.
CREATE FUNCTION sessioni_del_bambino(bambino uuid)
    RETURNS TABLE (inizio_ms bigint, durata_ms bigint, strana boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT s.inizio_ms,
       CASE WHEN s.fine_ms IS NOT NULL AND s.fine_ms NOT BETWEEN s.inizio_ms AND 253402300799999
            THEN 0
            ELSE least(86400000, greatest(0,
                     coalesce(s.fine_ms, (SELECT max(g.quando_ms) FROM numerillo.gocce g
                                          WHERE g.sessione = s.id), s.inizio_ms)::numeric
                     - s.inizio_ms))::bigint
       END,
       s.fine_ms IS NOT NULL AND s.fine_ms NOT BETWEEN s.inizio_ms AND 253402300799999
FROM numerillo.sessioni s
WHERE s.bambino = sessioni_del_bambino.bambino
  AND numerillo.bambino_mio(sessioni_del_bambino.bambino)
$$;
CREATE FUNCTION ripasso_del_bambino(bambino uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT numerillo.bambino_mio(ripasso_del_bambino.bambino)
   AND EXISTS (SELECT FROM numerillo.ripasso_bambini r
               WHERE r.bambino = ripasso_del_bambino.bambino)
$$;

-- A class's export: every drop and finished table of its children, by name.
CREATE FUNCTION gocce_della_classe(classe uuid)
    RETURNS TABLE (nome text, quando_ms bigint, tabella smallint, fattore smallint,
                   valore integer, esatta boolean, prima boolean, mezzo text, durata_ms bigint,
                   sessione uuid, bambino uuid, id uuid)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT b.nome, g.quando_ms, g.tabella, g.fattore, g.valore, g.esatta, g.prima, g.mezzo,
       g.durata_ms, g.sessione, g.bambino, g.id
FROM numerillo.gocce g JOIN numerillo.bambini b ON b.id = g.bambino
JOIN numerillo.iscritti i ON i.bambino = g.bambino
WHERE i.classe = gocce_della_classe.classe AND numerillo.classe_mia(gocce_della_classe.classe)
$$;
CREATE FUNCTION tabelle_della_classe(classe uuid)
    RETURNS TABLE (nome text, quando_ms bigint, tabella smallint, tentativi integer,
                   errori integer, esatti integer, decimi smallint, durata_ms bigint,
                   sessione uuid, bambino uuid, id uuid, ripasso boolean)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT b.nome, t.quando_ms, t.tabella, t.tentativi, t.errori, t.esatti, t.decimi, t.durata_ms,
       t.sessione, t.bambino, t.id,
       EXISTS (SELECT FROM numerillo.ripassi_finiti r WHERE r.id = t.id)
FROM numerillo.tabelle_finite t JOIN numerillo.bambini b ON b.id = t.bambino
JOIN numerillo.iscritti i ON i.bambino = t.bambino
WHERE i.classe = tabelle_della_classe.classe AND numerillo.classe_mia(tabelle_della_classe.classe)
$$;

-- Renames, of a class of the caller's and of a child of one; true when it was.
CREATE FUNCTION rinomina_classe(classe uuid, nome text) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT numerillo.classe_mia(rinomina_classe.classe) THEN
        RETURN false;
    END IF;
    UPDATE numerillo.classi c SET nome = rinomina_classe.nome WHERE c.id = rinomina_classe.classe;
    RETURN FOUND;
END
$$;
CREATE FUNCTION rinomina_bambino(bambino uuid, nome text) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT numerillo.bambino_mio(rinomina_bambino.bambino) THEN
        RETURN false;
    END IF;
    UPDATE numerillo.bambini b SET nome = rinomina_bambino.nome
    WHERE b.id = rinomina_bambino.bambino;
    RETURN FOUND;
END
$$;

-- The technician's reaper, run every few seconds by his timer (see the guide): a game
-- login's transaction or statement older than `massimo` ends with its session. A login may
-- turn its own timeouts off; it cannot stop this. Returns the sessions it ended.
CREATE FUNCTION ferma_sessioni(massimo interval DEFAULT '1 min')
    RETURNS TABLE (pid integer, login name, da interval)
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
DECLARE
    a record;
BEGIN
    FOR a IN SELECT s.pid, s.usename, pg_catalog.now() - least(s.xact_start, s.query_start) AS da
             FROM pg_catalog.pg_stat_activity s
             WHERE s.backend_type = 'client backend'
               AND s.pid <> pg_catalog.pg_backend_pid()
               AND (pg_catalog.pg_has_role(s.usesysid, 'numerillo_pc'::name, 'MEMBER')
                    OR pg_catalog.pg_has_role(s.usesysid, 'numerillo_insegnante'::name, 'MEMBER'))
               AND NOT pg_catalog.pg_has_role(s.usesysid, 'numerillo_tecnico'::name, 'MEMBER')
               AND (s.xact_start < pg_catalog.now() - ferma_sessioni.massimo
                    OR (s.state = 'active'
                        AND s.query_start < pg_catalog.now() - ferma_sessioni.massimo))
    LOOP
        IF pg_catalog.pg_terminate_backend(a.pid) THEN
            pid := a.pid;
            login := a.usename;
            da := a.da;
            RETURN NEXT;
        END IF;
    END LOOP;
END
$$;

-- What the game's logins may do from now on: no table or view of the server is theirs to
-- read but the PCs' lists, everything else through the functions above.
REVOKE SELECT ON classi, insegnanti, iscritti, bambini, sessioni, gocce, tabelle_finite,
    prime_per_prodotto, sbagliate_per_prodotto, ripasso_bambini, ripassi_finiti
    FROM numerillo_insegnante;
REVOKE UPDATE ON classi, bambini FROM numerillo_insegnante;
REVOKE UPDATE (nome) ON classi, bambini FROM numerillo_insegnante;

REVOKE ALL ON limiti, quote FROM PUBLIC;
REVOKE ALL ON FUNCTION ora_possibile(bigint), giorno_di(bigint), verifica_riga(), conta_quota(),
    classe_mia(uuid), bambino_mio(uuid), elenchi_del_pc(), classi_mie(),
    bambini_della_classe(uuid), prime_della_classe(uuid), sbagliate_della_classe(uuid),
    prime_del_bambino(uuid), sbagliate_del_bambino(uuid), tabelle_del_bambino(uuid),
    prime_gocce_del_bambino(uuid), sessioni_del_bambino(uuid), ripasso_del_bambino(uuid),
    gocce_della_classe(uuid), tabelle_della_classe(uuid), rinomina_classe(uuid, text),
    rinomina_bambino(uuid, text), ferma_sessioni(interval) FROM PUBLIC;
GRANT SELECT ON elenchi_pc TO numerillo_pc;
GRANT EXECUTE ON FUNCTION elenchi_del_pc() TO numerillo_pc;
GRANT EXECUTE ON FUNCTION classi_mie(), bambini_della_classe(uuid), prime_della_classe(uuid),
    sbagliate_della_classe(uuid), bambino_mio(uuid), prime_del_bambino(uuid),
    sbagliate_del_bambino(uuid), tabelle_del_bambino(uuid), prime_gocce_del_bambino(uuid),
    sessioni_del_bambino(uuid), ripasso_del_bambino(uuid), gocce_della_classe(uuid),
    tabelle_della_classe(uuid), rinomina_classe(uuid, text), rinomina_bambino(uuid, text)
    TO numerillo_insegnante;

RESET ROLE;
