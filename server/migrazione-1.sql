-- Schema version 1 of the school server. Applied by numerillo-server.sql, inside its
-- transaction; on its own it refuses a database that already has it.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NOT NULL THEN
        RAISE EXCEPTION 'Numerillo: lo schema del server è già alla versione 1 o successiva';
    END IF;
END
$$;

-- Everything below belongs to the owning group, not to the login that runs it.
SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

CREATE TABLE versione_schema (
    versione  integer PRIMARY KEY,
    applicata timestamptz NOT NULL DEFAULT now()
);
INSERT INTO versione_schema (versione) VALUES (1);

-- Classes, and which login roles teach them or play in them. A row names a login role
-- (or a group of them); the membership is checked when a row is read.
CREATE TABLE classi (
    id     uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    nome   text NOT NULL,
    creata timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE insegnanti (
    ruolo  name NOT NULL,
    classe uuid NOT NULL REFERENCES classi (id) ON DELETE CASCADE,
    PRIMARY KEY (ruolo, classe)
);
CREATE TABLE pc (
    ruolo  name NOT NULL,
    classe uuid NOT NULL REFERENCES classi (id) ON DELETE CASCADE,
    PRIMARY KEY (ruolo, classe)
);

-- The rows the PCs keep, with the PCs' own ids and times (ms since 1970 UTC) and the
-- moment each reached the server.
CREATE TABLE bambini (
    id          uuid PRIMARY KEY,
    nome        text NOT NULL,
    creato_ms   bigint NOT NULL DEFAULT (extract(epoch FROM now()) * 1000)::bigint,
    predefinito boolean NOT NULL DEFAULT false,
    arrivato    timestamptz NOT NULL DEFAULT now()
);
CREATE TABLE iscritti (
    classe  uuid NOT NULL REFERENCES classi (id) ON DELETE CASCADE,
    bambino uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    PRIMARY KEY (classe, bambino)
);
CREATE INDEX iscritti_bambino ON iscritti (bambino);

CREATE TABLE sessioni (
    id        uuid PRIMARY KEY,
    bambino   uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    inizio_ms bigint NOT NULL,
    fine_ms   bigint,
    arrivato  timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX sessioni_bambino ON sessioni (bambino, inizio_ms);

CREATE TABLE gocce (
    id        uuid PRIMARY KEY,
    sessione  uuid NOT NULL REFERENCES sessioni (id) ON DELETE CASCADE,
    bambino   uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    quando_ms bigint NOT NULL,
    tabella   smallint NOT NULL CHECK (tabella BETWEEN 1 AND 10),
    fattore   smallint CHECK (fattore BETWEEN 0 AND 10),
    valore    integer NOT NULL,
    esatta    boolean NOT NULL,
    mezzo     text NOT NULL CHECK (mezzo IN ('mouse', 'tastiera', 'tocco')),
    durata_ms bigint NOT NULL,
    prima     boolean NOT NULL,
    arrivato  timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX gocce_bambino ON gocce (bambino, quando_ms);
CREATE INDEX gocce_sessione ON gocce (sessione);

CREATE TABLE tabelle_finite (
    id        uuid PRIMARY KEY,
    sessione  uuid NOT NULL REFERENCES sessioni (id) ON DELETE CASCADE,
    bambino   uuid NOT NULL REFERENCES bambini (id) ON DELETE CASCADE,
    quando_ms bigint NOT NULL,
    tabella   smallint NOT NULL CHECK (tabella BETWEEN 1 AND 10),
    tentativi integer NOT NULL,
    errori    integer NOT NULL,
    esatti    integer NOT NULL,
    decimi    smallint NOT NULL CHECK (decimi BETWEEN 0 AND 100),
    durata_ms bigint NOT NULL,
    arrivato  timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX tabelle_finite_bambino ON tabelle_finite (bambino, quando_ms);
CREATE INDEX tabelle_finite_sessione ON tabelle_finite (sessione);

-- Row-level security: the owning group bypasses it, every other role sees only what a
-- policy below lets through. A role's "own" rows are found through the mapping tables,
-- each filtered by its own policy, so every check starts from current_user.
ALTER TABLE classi ENABLE ROW LEVEL SECURITY;
ALTER TABLE insegnanti ENABLE ROW LEVEL SECURITY;
ALTER TABLE pc ENABLE ROW LEVEL SECURITY;
ALTER TABLE bambini ENABLE ROW LEVEL SECURITY;
ALTER TABLE iscritti ENABLE ROW LEVEL SECURITY;
ALTER TABLE sessioni ENABLE ROW LEVEL SECURITY;
ALTER TABLE gocce ENABLE ROW LEVEL SECURITY;
ALTER TABLE tabelle_finite ENABLE ROW LEVEL SECURITY;

-- A mapping row is the caller's when it names the caller or a group the caller is in
-- (roles looked up by oid, so that a mapping to a dropped role is simply nobody's).
CREATE POLICY proprie ON insegnanti FOR SELECT TO numerillo_insegnante
    USING (ruolo IN (SELECT rolname FROM pg_catalog.pg_roles
                     WHERE pg_catalog.pg_has_role(oid, 'MEMBER')));

CREATE POLICY proprie ON classi FOR SELECT TO numerillo_insegnante
    USING (id IN (SELECT classe FROM insegnanti));
CREATE POLICY rinomina ON classi FOR UPDATE TO numerillo_insegnante
    USING (id IN (SELECT classe FROM insegnanti))
    WITH CHECK (id IN (SELECT classe FROM insegnanti));

CREATE POLICY proprie ON iscritti FOR SELECT TO numerillo_insegnante
    USING (classe IN (SELECT classe FROM insegnanti));
CREATE POLICY togli ON iscritti FOR DELETE TO numerillo_insegnante
    USING (classe IN (SELECT classe FROM insegnanti));

CREATE POLICY propri ON bambini FOR SELECT TO numerillo_insegnante
    USING (id IN (SELECT bambino FROM iscritti));
CREATE POLICY rinomina ON bambini FOR UPDATE TO numerillo_insegnante
    USING (id IN (SELECT bambino FROM iscritti))
    WITH CHECK (id IN (SELECT bambino FROM iscritti));

CREATE POLICY proprie ON sessioni FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));
CREATE POLICY proprie ON gocce FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));
CREATE POLICY proprie ON tabelle_finite FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));

-- PCs only add rows; what they add is checked by the tables' own keys and constraints.
CREATE POLICY aggiunge ON bambini FOR INSERT TO numerillo_pc WITH CHECK (true);
CREATE POLICY aggiunge ON sessioni FOR INSERT TO numerillo_pc WITH CHECK (true);
CREATE POLICY aggiunge ON gocce FOR INSERT TO numerillo_pc WITH CHECK (true);
CREATE POLICY aggiunge ON tabelle_finite FOR INSERT TO numerillo_pc WITH CHECK (true);

-- The lists a PC shows in "Chi gioca?": its classes and their children, ids and names
-- only. The view reads the tables with its owner's rights; the filter is the caller's.
CREATE VIEW elenchi_pc WITH (security_barrier) AS
    SELECT c.id AS classe, c.nome AS nome_classe, b.id AS bambino, b.nome AS nome_bambino
    FROM classi c
    LEFT JOIN iscritti i ON i.classe = c.id
    LEFT JOIN bambini b ON b.id = i.bambino
    WHERE c.id IN (SELECT p.classe FROM pc p
                   JOIN pg_catalog.pg_roles r ON r.rolname = p.ruolo
                   WHERE pg_catalog.pg_has_role(r.oid, 'MEMBER'));

-- A session's end reaches the server after the session itself when the child plays
-- past a send: the PC may set it once, and nothing else of the row.
CREATE FUNCTION chiudi_sessione(sessione uuid, fine bigint) RETURNS void
    LANGUAGE sql SECURITY DEFINER SET search_path = numerillo, pg_catalog
    AS $$ UPDATE sessioni SET fine_ms = fine WHERE id = sessione AND fine_ms IS NULL $$;

-- A teacher makes a class of his own, and children in his classes. The caller is the
-- login (session_user): inside these functions current_user is their owner.
CREATE FUNCTION nuova_classe(nome text) RETURNS uuid
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = numerillo, pg_catalog
    AS $$
DECLARE
    nuova uuid := gen_random_uuid();
BEGIN
    INSERT INTO classi (id, nome) VALUES (nuova, nuova_classe.nome);
    INSERT INTO insegnanti (ruolo, classe) VALUES (session_user, nuova);
    RETURN nuova;
END
$$;

CREATE FUNCTION nuovo_bambino(classe uuid, nome text) RETURNS uuid
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = numerillo, pg_catalog
    AS $$
DECLARE
    nuovo uuid := gen_random_uuid();
BEGIN
    IF NOT EXISTS (SELECT FROM insegnanti i JOIN pg_roles r ON r.rolname = i.ruolo
                   WHERE i.classe = nuovo_bambino.classe
                     AND pg_has_role(session_user, r.oid, 'MEMBER')) THEN
        RAISE EXCEPTION 'Numerillo: la classe % non è tua', nuovo_bambino.classe
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    INSERT INTO bambini (id, nome) VALUES (nuovo, nuovo_bambino.nome);
    INSERT INTO iscritti (classe, bambino) VALUES (nuovo_bambino.classe, nuovo);
    RETURN nuovo;
END
$$;

REVOKE ALL ON ALL TABLES IN SCHEMA numerillo FROM PUBLIC;
REVOKE ALL ON ALL FUNCTIONS IN SCHEMA numerillo FROM PUBLIC;

GRANT USAGE ON SCHEMA numerillo TO numerillo_pc, numerillo_insegnante;

GRANT INSERT ON bambini, sessioni, gocce, tabelle_finite TO numerillo_pc;
GRANT SELECT ON elenchi_pc TO numerillo_pc;
GRANT EXECUTE ON FUNCTION chiudi_sessione(uuid, bigint) TO numerillo_pc;

GRANT SELECT ON classi, insegnanti, iscritti, bambini, sessioni, gocce, tabelle_finite
    TO numerillo_insegnante;
GRANT UPDATE (nome) ON classi, bambini TO numerillo_insegnante;
GRANT DELETE ON iscritti TO numerillo_insegnante;
GRANT EXECUTE ON FUNCTION nuova_classe(text), nuovo_bambino(uuid, text) TO numerillo_insegnante;

RESET ROLE;
