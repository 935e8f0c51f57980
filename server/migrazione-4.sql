-- Schema version 4 of the school server: Ripasso. A teacher turns review boards on or off
-- for a child of his own classes, the PCs read it with their class lists, and a finished
-- review board is kept as such, so that the chart by table leaves it out. Applied by
-- numerillo-server.sql, inside its transaction; on its own it refuses a database that is
-- not at version 3.
DO $$
BEGIN
    IF pg_catalog.to_regclass('numerillo.versione_schema') IS NULL
       OR (SELECT max(versione) FROM numerillo.versione_schema) <> 3 THEN
        RAISE EXCEPTION 'Numerillo: la migrazione 4 vuole lo schema del server alla versione 3';
    END IF;
END
$$;

SET LOCAL ROLE numerillo_tecnico;
SET LOCAL search_path = numerillo, pg_catalog;

-- The two tables the new ones refer to, at once and in a PC batch's order (see migrazione-3):
-- nothing held while waiting for the other.
DO $$
BEGIN
    FOR tentativo IN 1..600 LOOP
        BEGIN
            LOCK TABLE numerillo.bambini, numerillo.tabelle_finite
                IN SHARE ROW EXCLUSIVE MODE NOWAIT;
            RETURN;
        EXCEPTION WHEN lock_not_available THEN
            PERFORM pg_catalog.pg_sleep(0.1);
        END;
    END LOOP;
    LOCK TABLE numerillo.bambini, numerillo.tabelle_finite IN SHARE ROW EXCLUSIVE MODE;
END
$$;

INSERT INTO versione_schema (versione) VALUES (4);

-- The children for whom a teacher turned Ripasso on: the PC's random-table button deals
-- them review boards. Tables of their own, as on the PC: every other row keeps its shape.
CREATE TABLE ripasso_bambini (
    bambino uuid PRIMARY KEY REFERENCES bambini (id) ON DELETE CASCADE,
    da      name NOT NULL DEFAULT session_user,
    quando  timestamptz NOT NULL DEFAULT now()
);

-- A finished review board: a row of tabelle_finite (its `tabella` is the table chosen
-- before it) named here. Goes with its row.
CREATE TABLE ripassi_finiti (
    id       uuid PRIMARY KEY REFERENCES tabelle_finite (id) ON DELETE CASCADE,
    arrivato timestamptz NOT NULL DEFAULT now()
);

ALTER TABLE ripasso_bambini ENABLE ROW LEVEL SECURITY;
ALTER TABLE ripassi_finiti ENABLE ROW LEVEL SECURITY;

-- A teacher reads both for the children he reads; he changes the switch only through
-- imposta_ripasso.
CREATE POLICY proprie ON ripasso_bambini FOR SELECT TO numerillo_insegnante
    USING (bambino IN (SELECT id FROM bambini));
CREATE POLICY proprie ON ripassi_finiti FOR SELECT TO numerillo_insegnante
    USING (id IN (SELECT id FROM tabelle_finite));

-- Whether the calling PC sent the finished board `id` (a PC cannot read tabelle_finite).
CREATE FUNCTION tabella_inviata(id uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
SELECT EXISTS (SELECT FROM numerillo.tabelle_finite t
               WHERE t.id = tabella_inviata.id AND t.mittente = numerillo.chi())
$$;

-- Before a PC's mark is inserted: one sent again is skipped, as ON CONFLICT DO NOTHING
-- would, and so is the mark of a board the server kept out (an erased child, an erased
-- school year): the outbox goes on as it does for the board itself. The policy below then
-- checks the board is the PC's own.
CREATE FUNCTION segna_ripasso() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT pg_catalog.pg_has_role(numerillo.chi(), 'numerillo_pc'::name, 'MEMBER')
       OR pg_catalog.pg_has_role(numerillo.chi(), 'numerillo_tecnico'::name, 'MEMBER') THEN
        RETURN NEW;
    END IF;
    IF EXISTS (SELECT FROM numerillo.ripassi_finiti r WHERE r.id = NEW.id)
       OR NOT EXISTS (SELECT FROM numerillo.tabelle_finite t WHERE t.id = NEW.id) THEN
        RETURN NULL;
    END IF;
    RETURN NEW;
END
$$;
CREATE TRIGGER segna_ripasso BEFORE INSERT ON ripassi_finiti
    FOR EACH ROW EXECUTE FUNCTION segna_ripasso();

CREATE POLICY aggiunge ON ripassi_finiti FOR INSERT TO numerillo_pc
    WITH CHECK (tabella_inviata(id));

-- The lists a PC shows, now with each child's switch; still nothing else of the child.
CREATE OR REPLACE VIEW elenchi_pc WITH (security_barrier) AS
    SELECT c.id AS classe, c.nome AS nome_classe, b.id AS bambino, b.nome AS nome_bambino,
           EXISTS (SELECT FROM ripasso_bambini r WHERE r.bambino = b.id) AS ripasso
    FROM classi c
    LEFT JOIN iscritti i ON i.classe = c.id
    LEFT JOIN bambini b ON b.id = i.bambino
    WHERE c.id IN (SELECT p.classe FROM pc p WHERE pg_has_role(chi(), p.ruolo_id, 'MEMBER'));

-- Ripasso on or off for a child of one of the caller's classes; true when it changed.
CREATE FUNCTION imposta_ripasso(bambino uuid, attivo boolean) RETURNS boolean
    LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp
    AS $$
BEGIN
    IF NOT EXISTS (SELECT FROM numerillo.iscritti c JOIN numerillo.insegnanti i
                   ON i.classe = c.classe
                   WHERE c.bambino = imposta_ripasso.bambino
                     AND pg_catalog.pg_has_role(numerillo.chi(), i.ruolo_id, 'MEMBER')) THEN
        RAISE EXCEPTION 'Numerillo: il bambino % non è di una tua classe', imposta_ripasso.bambino
            USING ERRCODE = 'insufficient_privilege';
    END IF;
    IF imposta_ripasso.attivo THEN
        INSERT INTO numerillo.ripasso_bambini (bambino) VALUES (imposta_ripasso.bambino)
            ON CONFLICT DO NOTHING;
    ELSE
        DELETE FROM numerillo.ripasso_bambini r WHERE r.bambino = imposta_ripasso.bambino;
    END IF;
    RETURN FOUND;
END
$$;

REVOKE ALL ON ripasso_bambini, ripassi_finiti FROM PUBLIC;
REVOKE ALL ON FUNCTION tabella_inviata(uuid), segna_ripasso(), imposta_ripasso(uuid, boolean)
    FROM PUBLIC;

GRANT SELECT ON elenchi_pc TO numerillo_pc;
GRANT INSERT (id) ON ripassi_finiti TO numerillo_pc;
GRANT EXECUTE ON FUNCTION tabella_inviata(uuid) TO numerillo_pc;

GRANT SELECT ON ripasso_bambini, ripassi_finiti TO numerillo_insegnante;
GRANT EXECUTE ON FUNCTION imposta_ripasso(uuid, boolean) TO numerillo_insegnante;

RESET ROLE;
