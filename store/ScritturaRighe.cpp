/*
 * Each row gets its own transaction: scrivi opens it, scriviRiga sorts the row by type, and
 * assicuraSessione sees that its session and child are in the file before the row's own statement
 * runs. The child found or chosen on the way is left in nuove_, where bambinoDi picks it up for
 * the row's child column. nuove_ is merged into scritte_ only after a commit, so a rolled-back
 * session is never remembered as written. A failing statement leaves its code in errore_, which
 * inTransazione turns into the result.
 */
#include "ScritturaRighe.h"

#include "ArchivioAperto.h"

#include <QDateTime>
#include <QSqlError>
#include <QUuid>

namespace numerillo {

namespace {

// The low byte of an extended SQLite code is its primary code: 787 (a foreign key violated) & 0xff
// gives 19, SQLITE_CONSTRAINT.
int codice(const QSqlQuery &q) {
    const int c = q.lastError().nativeErrorCode().toInt() & 0xff;
    return c != 0 ? c : 1; // SQLITE_ERROR when the driver gave no code
}

QSqlQuery prepara(const QSqlDatabase &db, const QString &sql) {
    QSqlQuery q(db);
    q.prepare(sql);
    return q;
}

} // namespace

// The statements are prepared once and bound again for each row by position, so the bindValue
// indexes must follow the column lists here. ON CONFLICT (id) DO NOTHING lets a row be written
// twice under one id: the second write succeeds and changes nothing. The upsert of a class's child
// touches only a name that differs, so creato_ms and predefinito keep their first values.
ScritturaRighe::ScritturaRighe(const QSqlDatabase &db, int attesaMs)
    : db_(db), attesaMs_(attesaMs),
      goccia_(prepara(
          db, QStringLiteral("INSERT INTO gocce (id, sessione, bambino, quando_ms, tabella, "
                             "fattore, valore, esatta, mezzo, durata_ms, prima) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (id) DO NOTHING"))),
      tabella_(prepara(
          db, QStringLiteral("INSERT INTO tabelle_finite (id, sessione, bambino, quando_ms, "
                             "tabella, tentativi, errori, esatti, decimi, durata_ms) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                             "ON CONFLICT (id) DO NOTHING"))),
      sessione_(prepara(db, QStringLiteral("INSERT INTO sessioni (id, bambino, inizio_ms) "
                                           "VALUES (?, ?, ?) ON CONFLICT (id) DO NOTHING"))),
      fine_(prepara(db, QStringLiteral("UPDATE sessioni SET fine_ms = ? WHERE id = ?"))),
      bambinoDiSessione_(prepara(db, QStringLiteral("SELECT bambino FROM sessioni WHERE id = ?"))),
      esisteBambino_(prepara(db, QStringLiteral("SELECT 1 FROM bambini WHERE id = ?"))),
      predefinito_(prepara(db, QStringLiteral("SELECT id FROM bambini WHERE predefinito = 1 "
                                              "ORDER BY creato_ms, id LIMIT 1"))),
      nuovoBambino_(prepara(db, QStringLiteral("INSERT INTO bambini (id, nome, creato_ms, "
                                               "predefinito) VALUES (?, ?, ?, 1)"))),
      bambinoDiClasse_(
          prepara(db, QStringLiteral("INSERT INTO bambini (id, nome, creato_ms, predefinito) "
                                     "VALUES (?, ?, ?, 0) ON CONFLICT (id) DO UPDATE "
                                     "SET nome = excluded.nome WHERE nome <> excluded.nome"))),
      diClasse_(prepara(db, QStringLiteral("INSERT INTO bambini_di_classe (id) VALUES (?) "
                                           "ON CONFLICT (id) DO NOTHING"))) {}

QString ScritturaRighe::testoMezzo(Mezzo m) {
    switch (m) {
    case Mezzo::Mouse:
        return QStringLiteral("mouse");
    case Mezzo::Tastiera:
        return QStringLiteral("tastiera");
    case Mezzo::Tocco:
        return QStringLiteral("tocco");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("mouse");
}

int ScritturaRighe::inTransazione(const std::function<bool()> &lavoro) {
    // The write lock first: a second copy of the game waits here (busy_timeout), not at
    // the commit. A file set aside under this connection is not written: the caller opens
    // the live store again.
    TransazioneArchivio t(db_, attesaMs_);
    if (!t.iniziata())
        return t.errore();
    // Emptied for each transaction: entries left by one that failed would name sessions the file
    // does not hold.
    nuove_.clear();
    errore_ = 0;
    if (lavoro() && t.conferma()) {
        // Replaces the older entry of a session begun again, so that it points to its new child
        // and not to the removed one.
        scritte_.insert(nuove_);
        return 0;
    }
    // The failed statement's code comes first, then the transaction's own. The last 1 keeps a
    // failure from reading as 0, which means committed.
    return errore_ != 0 ? errore_ : t.errore() != 0 ? t.errore() : 1;
}

bool ScritturaRighe::esegui(QSqlQuery &q) {
    const bool ok = q.exec();
    if (!ok)
        errore_ = codice(q);
    return ok;
}

// Gives the oldest child marked as default, or makes one. An empty result means that a statement
// failed and errore_ holds its code.
QString ScritturaRighe::bambinoPredefinito() {
    QString id;
    if (!esegui(predefinito_))
        return {};
    if (predefinito_.next())
        id = predefinito_.value(0).toString();
    // Ends the SELECT, which would otherwise stay active and keep a read open on the connection.
    predefinito_.finish();
    if (!id.isEmpty())
        return id;
    id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    nuovoBambino_.bindValue(0, id);
    nuovoBambino_.bindValue(1, QStringLiteral("Senza nome"));
    nuovoBambino_.bindValue(2, QDateTime::currentMSecsSinceEpoch());
    const bool ok = esegui(nuovoBambino_);
    nuovoBambino_.finish();
    return ok ? id : QString();
}

// Counts every child, not just default ones: with 0 a default child is made, with 3 nothing is
// written even if none of them is the default.
int ScritturaRighe::assicuraBambino() {
    return inTransazione([this] {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("SELECT count(*) FROM bambini")) || !q.next()) {
            errore_ = codice(q);
            return false;
        }
        const bool nessuno = q.value(0).toInt() == 0;
        q.finish();
        return !nessuno || !bambinoPredefinito().isEmpty();
    });
}

bool ScritturaRighe::assicuraSessione(const InizioSessione &s) {
    if (nuove_.contains(s.id))
        return true;
    // The session as the file holds it now, never as remembered: a grown-up may have
    // removed its child (and with it the session) since its last row. Its next rows then
    // begin it again, under the default child.
    bambinoDiSessione_.bindValue(0, s.id);
    if (!esegui(bambinoDiSessione_))
        return false;
    if (bambinoDiSessione_.next()) {
        // The file's child wins over the one in `s`: the row that follows goes under the child its
        // session already has.
        nuove_.insert(s.id, bambinoDiSessione_.value(0).toString());
        bambinoDiSessione_.finish();
        return true;
    }
    bambinoDiSessione_.finish();
    // The child chosen, if it is still kept; otherwise the default child. A class's child
    // is made again only where the session never was: one removed while playing stays
    // removed.
    if (scritte_.contains(s.id))
        rimosse_.insert(s.id);
    // For example, a class's child is removed after session S was committed: S is missing here but
    // in scritte_, so it enters rimosse_, the block below is skipped, the child is not found and S
    // begins again under the default child. A new session of the same child has another id, and
    // does make him again.
    QString bambino = s.bambino;
    if (!bambino.isEmpty() && !s.nomeDaClasse.isEmpty() && !rimosse_.contains(s.id)) {
        bambinoDiClasse_.bindValue(0, bambino);
        bambinoDiClasse_.bindValue(1, s.nomeDaClasse);
        bambinoDiClasse_.bindValue(2, s.inizioMs);
        diClasse_.bindValue(0, bambino);
        // The child's row goes in first; its mark as a class's child is tried only if that
        // succeeded.
        const bool ok = esegui(bambinoDiClasse_) && esegui(diClasse_);
        bambinoDiClasse_.finish();
        diClasse_.finish();
        if (!ok)
            return false;
    }
    if (!bambino.isEmpty()) {
        esisteBambino_.bindValue(0, bambino);
        if (!esegui(esisteBambino_))
            return false;
        if (!esisteBambino_.next())
            bambino.clear();
        esisteBambino_.finish();
    }
    // Empty here means either that no child was chosen or that the chosen one is gone.
    if (bambino.isEmpty())
        bambino = bambinoPredefinito();
    if (bambino.isEmpty())
        return false;
    sessione_.bindValue(0, s.id);
    sessione_.bindValue(1, bambino);
    sessione_.bindValue(2, s.inizioMs);
    if (!esegui(sessione_))
        return false;
    sessione_.finish();
    nuove_.insert(s.id, bambino);
    return true;
}

QString ScritturaRighe::bambinoScritto(const InizioSessione &s) const {
    return scritte_.value(s.id);
}

// The transaction under way comes first: for a session being begun again, scritte_ still names the
// child that was removed.
QString ScritturaRighe::bambinoDi(const InizioSessione &s) const {
    return nuove_.contains(s.id) ? nuove_.value(s.id) : scritte_.value(s.id);
}

// Every kind of row ensures its session first, so a drop or a finished table can be written even
// where the session's own opening row never arrived.
bool ScritturaRighe::scriviRiga(const Riga &riga) {
    if (const auto *s = std::get_if<InizioSessione>(&riga))
        return assicuraSessione(*s);
    if (const auto *f = std::get_if<FineSessione>(&riga)) {
        if (!assicuraSessione(f->sessione))
            return false;
        fine_.bindValue(0, f->fineMs);
        fine_.bindValue(1, f->sessione.id);
        const bool ok = esegui(fine_);
        fine_.finish();
        return ok;
    }
    if (const auto *r = std::get_if<RigaGoccia>(&riga)) {
        if (!assicuraSessione(r->sessione))
            return false;
        const Goccia &g = r->goccia;
        goccia_.bindValue(0, r->id);
        goccia_.bindValue(1, r->sessione.id);
        goccia_.bindValue(2, bambinoDi(r->sessione));
        goccia_.bindValue(3, r->quandoMs);
        goccia_.bindValue(4, g.tabella);
        // A drop without a factor is stored as NULL, through an empty variant of integer type.
        goccia_.bindValue(5,
                          g.fattore ? QVariant(*g.fattore) : QVariant(QMetaType::fromType<int>()));
        goccia_.bindValue(6, g.valore);
        goccia_.bindValue(7, g.esatta ? 1 : 0);
        goccia_.bindValue(8, testoMezzo(g.mezzo));
        goccia_.bindValue(9, static_cast<qint64>(g.durataMs));
        goccia_.bindValue(10, g.prima ? 1 : 0);
        const bool ok = esegui(goccia_);
        goccia_.finish();
        return ok;
    }
    // The one alternative left. A type added to Riga without its own branch above would make
    // std::get throw here.
    const auto &r = std::get<RigaTabella>(riga);
    if (!assicuraSessione(r.sessione))
        return false;
    const TabellaFinita &t = r.tabella;
    tabella_.bindValue(0, r.id);
    tabella_.bindValue(1, r.sessione.id);
    tabella_.bindValue(2, bambinoDi(r.sessione));
    tabella_.bindValue(3, r.quandoMs);
    tabella_.bindValue(4, t.tabella);
    tabella_.bindValue(5, t.tentativi);
    tabella_.bindValue(6, t.errori);
    tabella_.bindValue(7, t.esatti);
    tabella_.bindValue(8, t.decimi);
    tabella_.bindValue(9, static_cast<qint64>(t.durataMs));
    bool ok = esegui(tabella_);
    tabella_.finish();
    // A review board is named as one in the same transaction.
    if (ok && t.ripasso) {
        // The mark shares the board's id, and its failure makes the whole row fail, so a review
        // board is not kept as an ordinary table.
        QSqlQuery q(db_);
        q.prepare(QStringLiteral("INSERT INTO ripassi_finiti (id) VALUES (?) "
                                 "ON CONFLICT (id) DO NOTHING"));
        q.addBindValue(r.id);
        ok = esegui(q);
    }
    return ok;
}

int ScritturaRighe::scrivi(const Riga &riga) {
    return inTransazione([&] { return scriviRiga(riga); });
}

} // namespace numerillo
