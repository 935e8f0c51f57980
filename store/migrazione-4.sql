-- The local store from schema version 3 to 4: the sums "Tutti i bambini" reads, kept per
-- child and product as the school's server keeps them (prime_per_prodotto,
-- sbagliate_per_prodotto), so that the view reads at most 110 rows a child instead of
-- millions of drops. Filled once here from the drops, then kept by triggers in the same
-- transaction as each drop written or removed; a sum that reaches nought is removed, so
-- that the sums always match a recount. Also marks the children kept here from a school's
-- class lists, which the start-up list of the PC's own children leaves out.
CREATE TABLE prime_per_prodotto (
    bambino TEXT NOT NULL REFERENCES bambini(id) ON DELETE CASCADE,
    tabella INTEGER NOT NULL,
    valore  INTEGER NOT NULL,
    prove   INTEGER NOT NULL,
    giuste  INTEGER NOT NULL,
    PRIMARY KEY (bambino, tabella, valore)
) WITHOUT ROWID;

CREATE TABLE sbagliate_per_prodotto (
    bambino TEXT NOT NULL REFERENCES bambini(id) ON DELETE CASCADE,
    tabella INTEGER NOT NULL,
    fattore INTEGER NOT NULL,
    valore  INTEGER NOT NULL,
    volte   INTEGER NOT NULL,
    PRIMARY KEY (bambino, tabella, fattore, valore)
) WITHOUT ROWID;

-- Grouped in the order of the indexes gocce_prime and gocce_sbagliate: no sort of millions
-- of rows.
INSERT INTO prime_per_prodotto (bambino, tabella, valore, prove, giuste)
SELECT bambino, tabella, valore, count(*), sum(esatta) FROM gocce
WHERE prima = 1
GROUP BY bambino, prima, tabella, valore;

INSERT INTO sbagliate_per_prodotto (bambino, tabella, fattore, valore, volte)
SELECT bambino, tabella, fattore, valore, count(*) FROM gocce
WHERE esatta = 0 AND fattore IS NOT NULL
GROUP BY bambino, esatta, tabella, fattore, valore;

-- A drop sent twice is inserted once (ON CONFLICT DO NOTHING), and only an inserted row
-- fires them.
CREATE TRIGGER conta_prime_aggiunte AFTER INSERT ON gocce
WHEN NEW.prima = 1
BEGIN
    INSERT INTO prime_per_prodotto (bambino, tabella, valore, prove, giuste)
    VALUES (NEW.bambino, NEW.tabella, NEW.valore, 1, NEW.esatta)
    ON CONFLICT (bambino, tabella, valore)
    DO UPDATE SET prove = prove + 1, giuste = giuste + excluded.giuste;
END;

CREATE TRIGGER conta_sbagliate_aggiunte AFTER INSERT ON gocce
WHEN NEW.esatta = 0 AND NEW.fattore IS NOT NULL
BEGIN
    INSERT INTO sbagliate_per_prodotto (bambino, tabella, fattore, valore, volte)
    VALUES (NEW.bambino, NEW.tabella, NEW.fattore, NEW.valore, 1)
    ON CONFLICT (bambino, tabella, fattore, valore)
    DO UPDATE SET volte = volte + 1;
END;

CREATE TRIGGER conta_prime_tolte AFTER DELETE ON gocce
WHEN OLD.prima = 1
BEGIN
    UPDATE prime_per_prodotto SET prove = prove - 1, giuste = giuste - OLD.esatta
    WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND valore = OLD.valore;
    DELETE FROM prime_per_prodotto
    WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND valore = OLD.valore
      AND prove <= 0;
END;

CREATE TRIGGER conta_sbagliate_tolte AFTER DELETE ON gocce
WHEN OLD.esatta = 0 AND OLD.fattore IS NOT NULL
BEGIN
    UPDATE sbagliate_per_prodotto SET volte = volte - 1
    WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND fattore = OLD.fattore
      AND valore = OLD.valore;
    DELETE FROM sbagliate_per_prodotto
    WHERE bambino = OLD.bambino AND tabella = OLD.tabella AND fattore = OLD.fattore
      AND valore = OLD.valore AND volte <= 0;
END;

-- The children kept here from a school's class lists, under the server's ids (a table of
-- its own: the rows of bambini keep their shape). Those kept before this version are
-- marked when they next play from the class list.
CREATE TABLE bambini_di_classe (
    id TEXT PRIMARY KEY REFERENCES bambini(id) ON DELETE CASCADE
) WITHOUT ROWID;

PRAGMA user_version = 4;
