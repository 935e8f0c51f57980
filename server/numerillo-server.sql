-- Numerillo's school server: one database where the PCs of a school send the progress they
-- keep, and where each teacher reads the children of his own classes.
--
-- Run once, by the database's owner (a role with CREATEROLE, or the postgres superuser):
--     psql -v ON_ERROR_STOP=1 -d numerillo -f /usr/share/numerillo/server/numerillo-server.sql
-- Running it again is harmless: it applies only the migrations the database lacks
-- (server/migrazione-N.sql, in order), each in the same single transaction.
\set ON_ERROR_STOP on
\set QUIET on
BEGIN;
SET LOCAL client_min_messages = warning;

-- The three groups. Login roles for PCs and teachers are made by the technician and put
-- in these groups (see the README); none of them owns anything.
DO $$
DECLARE
    gruppo text;
BEGIN
    FOREACH gruppo IN ARRAY ARRAY['numerillo_tecnico', 'numerillo_pc', 'numerillo_insegnante'] LOOP
        IF NOT EXISTS (SELECT FROM pg_catalog.pg_roles WHERE rolname = gruppo) THEN
            EXECUTE format('CREATE ROLE %I NOLOGIN', gruppo);
        END IF;
    END LOOP;
END
$$;

-- Whoever runs the set-up becomes a member of the owning group, so that later migrations
-- can be run by the same login.
DO $$
BEGIN
    IF NOT pg_catalog.pg_has_role(current_user, 'numerillo_tecnico', 'MEMBER') THEN
        EXECUTE format('GRANT numerillo_tecnico TO %I', current_user);
    END IF;
END
$$;

CREATE SCHEMA IF NOT EXISTS numerillo AUTHORIZATION numerillo_tecnico;
REVOKE ALL ON SCHEMA numerillo FROM PUBLIC;

SELECT pg_catalog.to_regclass('numerillo.versione_schema') IS NULL AS schema_nuovo \gset
\if :schema_nuovo
\set versione 0
\else
SELECT coalesce(max(versione), 0) AS versione FROM numerillo.versione_schema \gset
\endif

SELECT :versione < 1 AS serve_1 \gset
\if :serve_1
\ir migrazione-1.sql
\endif

SELECT :versione < 2 AS serve_2 \gset
\if :serve_2
\ir migrazione-2.sql
\echo Numerillo: schema del server portato alla versione 2
\endif

-- From here on each migration follows the version the one before left.
SELECT max(versione) = 2 AS serve_3 FROM numerillo.versione_schema \gset
\if :serve_3
\ir migrazione-3.sql
\echo Numerillo: schema del server portato alla versione 3
\endif

SELECT max(versione) = 3 AS serve_4 FROM numerillo.versione_schema \gset
\if :serve_4
\ir migrazione-4.sql
\echo Numerillo: schema del server portato alla versione 4
\endif

SELECT max(versione) = 4 AS serve_5 FROM numerillo.versione_schema \gset
\if :serve_5
\ir migrazione-5.sql
\echo Numerillo: schema del server portato alla versione 5
\endif

SELECT max(versione) = 5 AS serve_6 FROM numerillo.versione_schema \gset
\if :serve_6
\ir migrazione-6.sql
\echo Numerillo: schema del server portato alla versione 6
\endif

SELECT max(versione) AS versione FROM numerillo.versione_schema \gset
\echo Numerillo: schema del server alla versione :versione
COMMIT;
