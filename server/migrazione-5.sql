-- Schema version 5 of the school server: no login of the game can hold a class up for the
-- others. A teacher takes a child off a class through a function and may no longer lock
-- iscritti; a child moved to another class is sent for by the PCs of his old class only for
-- the sessions they began there; idle transactions and lock waits are bounded; names have a
-- length; functions made later are nobody's to call until granted. Applied by
-- numerillo-server.sql, inside its transaction; on its own it refuses a database that is
-- not at version 4.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NULL
       OR (SELECT max(versione) FROM numerillo.versione_schema) <> 4 THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 5 vuole lo schema del server alla versione 4';
    END IF;
END
$$;

-- Run as the login (the database's owner, as migrazione-3): a transaction left open by a
-- game's login, or a lock it waits for, ends on its own instead of holding the others.
-- A login may still change these for its own sessions: they bound mistakes, not a login
-- set on harm (see the README).
DO $$
BEGIN
    EXECUTE format('ALTER DATABASE %I SET idle_in_transaction_session_timeout = %L',
                   current_database(), '5min');
    EXECUTE format('ALTER DATABASE %I SET lock_timeout = %L', current_database(), '30s');
END
$$;

-- Functions, procedures and types the technician makes later are callable only by whom he
-- grants them to (by default PUBLIC may run any new function).
ALTER DEFAULT PRIVILEGES REVOKE EXECUTE ON ROUTINES FROM PUBLIC;
ALTER DEFAULT PRIVILEGES REVOKE USAGE ON TYPES FROM PUBLIC;
ALTER DEFAULT PRIVILEGES FOR ROLE numerillo_tecnico REVOKE EXECUTE ON ROUTINES FROM PUBLIC;
ALTER DEFAULT PRIVILEGES FOR ROLE numerillo_tecnico REVOKE USAGE ON TYPES FROM PUBLIC;

SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

-- The tables this version alters, at once and in a PC batch's order (see migrazione-3).
DO $$
BEGIN
    FOR tentativo IN 1..600 LOOP
        BEGIN
            LOCK TABLE numerillo.classi, numerillo.bambini, numerillo.iscritti
                IN ACCESS EXCLUSIVE MODE NOWAIT;
            RETURN;
        EXCEPTION WHEN lock_not_available THEN
            PERFORM pg_catalog.pg_sleep(0.1);
        END;
    END LOOP;
    LOCK TABLE numerillo.classi, numerillo.bambini, numerillo.iscritti IN ACCESS EXCLUSIVE MODE;
END
$$;

INSERT INTO versione_schema (versione) VALUES (5);

-- Names as the game keeps them (at most 40 characters). Rows already longer stay.
ALTER TABLE classi ADD CONSTRAINT classi_nome_lungo CHECK (char_length(nome) <= 40) NOT VALID;
ALTER TABLE bambini ADD CONSTRAINT bambini_nome_lungo CHECK (char_length(nome) <= 40) NOT VALID;

-- When a child left a class (taken off, moved, or his class gone): the PCs of that class
-- may finish his day, and no more.
CREATE TABLE tolti (
    bambino uuid NOT NULL,
    classe  uuid NOT NULL,
    quando  timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (bambino, classe)
);
ALTER TABLE tolti ENABLE ROW LEVEL SECURITY;

CREATE FUNCTION segna_tolto() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF TG_OP = 'UPDATE' AND NEW.classe = OLD.classe AND NEW.bambino = OLD.bambino THEN
        RETURN NULL;
    END IF;
    -- An erased child leaves nothing behind.
    IF EXISTS (SELECT FROM numerillo.bambini b WHERE b.id = OLD.bambino) THEN
        INSERT INTO numerillo.tolti AS t (bambino, classe) VALUES (OLD.bambino, OLD.classe)
            ON CONFLICT (bambino, classe) DO UPDATE SET quando = excluded.quando;
    END IF;
    RETURN NULL;
END
$$;
CREATE TRIGGER segna_tolto AFTER DELETE OR UPDATE ON iscritti
    FOR EACH ROW EXECUTE FUNCTION segna_tolto();

-- Whether the calling PC may finish the day of child `bambino`, taken off one of its classes:
-- it had sent sessions of him before, and either the move was today (server time: the
-- cluster's log_timezone, which no session can change) or `sessione` is one of its own
-- that reached the server by the day of the move. A new session of his is its to send only
-- on that day.
CREATE FUNCTION finisce_giornata(bambino uuid, sessione uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT EXISTS (
    SELECT FROM numerillo.tolti t JOIN numerillo.pc p ON p.classe = t.classe
    WHERE t.bambino = finisce_giornata.bambino
      AND pg_catalog.pg_has_role(numerillo.chi(), p.ruolo_id, 'MEMBER')
      AND EXISTS (SELECT FROM numerillo.sessioni s
                  WHERE s.mittente = numerillo.chi() AND s.bambino = finisce_giornata.bambino
                    AND s.arrivato <= t.quando)
      AND ((pg_catalog.now() AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date
               = (t.quando AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date
           OR EXISTS (SELECT FROM numerillo.sessioni s
                      WHERE s.id = finisce_giornata.sessione
                        AND s.bambino = finisce_giornata.bambino
                        AND s.mittente = numerillo.chi()
                        AND (s.arrivato AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date
                            <= (t.quando AT TIME ZONE pg_catalog.current_setting('log_timezone'))::date)))
$$;

-- As in version 3, but a child the PC already sent sessions of is no longer its for ever:
-- only while finisce_giornata says so.
CREATE OR REPLACE FUNCTION puo_inviare(bambino uuid, sessione uuid) RETURNS boolean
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
        OR EXISTS (SELECT FROM numerillo.bambini b
                   WHERE b.id = puo_inviare.bambino AND b.mittente IS NULL
                     AND NOT EXISTS (SELECT FROM numerillo.iscritti i
                                     WHERE i.bambino = puo_inviare.bambino))
        OR numerillo.finisce_giornata(puo_inviare.bambino, puo_inviare.sessione))
$$;

-- A teacher takes a child off one of his classes here; he no longer deletes from iscritti
-- himself, since the table-wide right to delete would also let him lock the table against
-- every class's PCs. True when the child was in the class.
CREATE FUNCTION togli_dalla_classe(classe uuid, bambino uuid) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT EXISTS (SELECT FROM numerillo.insegnanti i
                   WHERE i.classe = togli_dalla_classe.classe
                     AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER')) THEN
        RAISE EXCEPTION 'Numerillo: la classe % non è tua', togli_dalla_classe.classe
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    DELETE FROM numerillo.iscritti c
    WHERE c.classe = togli_dalla_classe.classe AND c.bambino = togli_dalla_classe.bambino;
    RETURN FOUND;
END
$$;

-- The PCs of one of the caller's classes (the names the technician mapped, a login or a
-- group) and when a session sent by it (or a login of the group) last reached the server;
-- NULL when none did. Nothing for a class not the caller's. A PC that has sent nothing for
-- a day while the class plays is one whose login no longer gets in (a password changed on
-- it, a certificate gone): the teacher's window names it.
CREATE FUNCTION pc_della_classe(classe uuid) RETURNS TABLE (pc name, ultimo timestamptz)
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT g.rolname,
       (SELECT max(s.arrivato) FROM numerillo.sessioni s
        WHERE s.mittente IN (SELECT r.oid FROM pg_catalog.pg_roles r
                             WHERE pg_catalog.pg_has_role(r.oid, p.ruolo_id, 'MEMBER')))
FROM numerillo.pc p JOIN pg_catalog.pg_roles g ON g.oid = p.ruolo_id
WHERE p.classe = pc_della_classe.classe
  AND EXISTS (SELECT FROM numerillo.insegnanti i
              WHERE i.classe = pc_della_classe.classe
                AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER'))
$$;

DROP POLICY togli ON iscritti;
REVOKE DELETE ON iscritti FROM numerillo_insegnante;

REVOKE ALL ON tolti FROM PUBLIC;
REVOKE ALL ON FUNCTION segna_tolto(), finisce_giornata(uuid, uuid),
    togli_dalla_classe(uuid, uuid), pc_della_classe(uuid) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION togli_dalla_classe(uuid, uuid), pc_della_classe(uuid)
    TO numerillo_insegnante;

RESET ROLE;
