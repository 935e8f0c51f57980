-- What only the cluster's superuser may bound for Numerillo's database, run by postgres
-- after numerillo-server.sql (and again after each upgrade; running it again changes
-- nothing):
--     psql -v ON_ERROR_STOP=1 -d numerillo -f /usr/share/numerillo/server/numerillo-superutente.sql
-- The game's logins get no shared lock table (advisory locks are the cluster's, and one
-- login filling them refuses every new connection), no server-wide statistics, no
-- notifications in bulk, no large objects, and a bound on temporary files they cannot lift.
-- The technician's login gets the two built-in roles its reaper and its mending need.
\set ON_ERROR_STOP on
\set QUIET on
BEGIN;
SET LOCAL client_min_messages = warning;

DO $$
DECLARE
    f regprocedure;
    v regclass;
BEGIN
    IF NOT (SELECT rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user) THEN
        RAISE EXCEPTION 'Numerillo: questo file va eseguito da postgres, il superutente';
    END IF;
    IF pg_catalog.to_regrole('numerillo_tecnico') IS NULL
       OR pg_catalog.to_regclass('numerillo.versione_schema') IS NULL THEN
        RAISE EXCEPTION 'Numerillo: prima numerillo-server.sql, poi questo file';
    END IF;
    -- Functions nobody of the game's needs. pg_catalog's privileges are the database's own:
    -- the other databases of the cluster are closed to the game's logins below.
    FOR f IN SELECT p.oid::regprocedure FROM pg_catalog.pg_proc p
             WHERE p.pronamespace = 'pg_catalog'::regnamespace
               AND (p.proname LIKE 'pg\_advisory\_%' OR p.proname LIKE 'pg\_try\_advisory\_%'
                    OR p.proname LIKE 'pg\_stat\_get\_%' OR p.proname LIKE 'pg\_stat\_%reset%'
                    OR p.proname IN ('pg_notify', 'pg_lock_status', 'pg_blocking_pids',
                                     'pg_safe_snapshot_blocking_pids', 'lo_create', 'lo_creat',
                                     'lo_from_bytea'))
    LOOP
        EXECUTE format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', f);
        EXECUTE format('GRANT EXECUTE ON FUNCTION %s TO numerillo_tecnico', f);
    END LOOP;
    -- The views over them: row counts of every table, who is connected, the locks held.
    FOR v IN SELECT c.oid::regclass FROM pg_catalog.pg_class c
             WHERE c.relnamespace = 'pg_catalog'::regnamespace AND c.relkind = 'v'
               AND (c.relname LIKE 'pg\_stat%' OR c.relname LIKE 'pg\_statio%'
                    OR c.relname IN ('pg_locks', 'pg_backend_memory_contexts'))
    LOOP
        EXECUTE format('REVOKE SELECT ON %s FROM PUBLIC', v);
        EXECUTE format('GRANT SELECT ON %s TO numerillo_tecnico', v);
    END LOOP;

    -- Only the school's database is the game's: the others take no connection of theirs
    -- (pg_hba.conf names the database too; this holds should a line be broader).
    REVOKE CONNECT, TEMPORARY ON DATABASE postgres FROM PUBLIC;
    REVOKE CONNECT, TEMPORARY ON DATABASE template1 FROM PUBLIC;

    -- Temporary files: only a superuser sets this, so no login lifts it for itself.
    EXECUTE format('ALTER DATABASE %I SET temp_file_limit = %L', current_database(), '100MB');

    -- The technician sees every session (pg_read_all_stats) and ends those of the game's
    -- logins (pg_signal_backend): his reaper and step 7's mending.
    GRANT pg_read_all_stats, pg_signal_backend TO numerillo_tecnico;
END
$$;

COMMIT;
\echo Numerillo: limiti del superutente impostati
