// For the store's tests: a connection of the test's own to a store file, the rules'
// reports kept while passed on to the recorder, the drops made through the real window,
// and the file faults a user can meet.
#pragma once

#include "ConnessioneSqlite.h"
#include "Partita.h"
#include "Registratore.h"

#include <QFile>
#include <QPointingDevice>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <QVariant>
#include <vector>

namespace numerillo::test {

// Keeps what the rules tell and passes it on. The game's drop, not StoriaProva.h's row.
struct Inoltro final : Registro {
    Registro &avanti;
    std::vector<numerillo::Goccia> gocce;
    std::vector<TabellaFinita> tabelle;
    explicit Inoltro(Registro &r) : avanti(r) {}
    void goccia(const numerillo::Goccia &g) override {
        gocce.push_back(g);
        avanti.goccia(g);
    }
    void tabellaFinita(const TabellaFinita &t) override {
        tabelle.push_back(t);
        avanti.tabellaFinita(t);
    }
};

// A plain connection to the file, as another program would have.
class Lettura {
public:
    explicit Lettura(const QString &percorso, int attesaMs = 0)
        : connessione_(ConnessioneSqlite::nuova(QStringLiteral("lettura-"))) {
        QSqlDatabase db = connessione_.db();
        db.setDatabaseName(percorso);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(attesaMs));
        aperta_ = db.open();
    }

    bool aperta() const { return aperta_; }
    QSqlDatabase db() const { return connessione_.db(); }
    bool esegui(const QString &sql) {
        QSqlQuery q(db());
        const bool ok = q.exec(sql);
        if (!ok)
            errore_ = q.lastError().text();
        return ok;
    }
    QString errore() const { return errore_; }
    // The first column of the first row, or an invalid value.
    QVariant valore(const QString &sql) {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next()) {
            errore_ = q.lastError().text();
            return {};
        }
        return q.value(0);
    }
    std::vector<QVariantList> righe(const QString &sql) {
        std::vector<QVariantList> tutte;
        QSqlQuery q(db());
        if (!q.exec(sql))
            errore_ = q.lastError().text();
        while (q.next()) {
            QVariantList riga;
            for (int c = 0; c < q.record().count(); ++c)
                riga << q.value(c);
            tutte.push_back(riga);
        }
        return tutte;
    }
    QStringList colonna(const QString &sql) {
        QStringList c;
        for (const QVariantList &r : righe(sql))
            c << r.value(0).toString();
        return c;
    }

private:
    ConnessioneSqlite connessione_;
    bool aperta_ = false;
    QString errore_;
};

inline QByteArray contenuto(const QString &percorso) {
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool scriviContenuto(const QString &percorso, const QByteArray &dati) {
    QFile f(percorso);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(dati) == dati.size();
}

// `n` bytes of the file overwritten with a pattern from `da` on.
inline bool guasta(const QString &percorso, qint64 da, int n) {
    QFile f(percorso);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(da))
        return false;
    return f.write(QByteArray(n, '\xA5')) == n;
}

// The real window's moves, as a player makes them.
struct Mosse {
    Tabelle &t;
    QPointingDevice *dito = nullptr;

    GiocoTabelle &g() { return t.gioco(); }
    QWindow *w() { return t.windowHandle(); }
    QPoint tessera(int i) { return pixelDa(g().stato().LblVal[i].r).center(); }
    QPoint casella(int k) { return pixelDa(g().stato().LblRis[k].r).center(); }

    void mouse(int i, QPoint dove) {
        QTest::mousePress(w(), Qt::LeftButton, {}, tessera(i));
        QTest::mouseMove(w(), (tessera(i) + dove) / 2);
        QTest::mouseMove(w(), dove);
        QTest::mouseRelease(w(), Qt::LeftButton, {}, dove);
    }
    void tocco(int i, QPoint dove) {
        QTest::touchEvent(w(), dito).press(0, tessera(i), w());
        QTest::touchEvent(w(), dito).move(0, (tessera(i) + dove) / 2, w());
        QTest::touchEvent(w(), dito).move(0, dove, w());
        QTest::touchEvent(w(), dito).release(0, dove, w());
    }
    // Tab to tile i, Space, Down to the slot, Space.
    bool tastiera(int i, int riga) {
        const auto tasto = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget(), k);
        };
        for (int passo = 0; passo < 40 && QApplication::focusWidget() != t.tessera(i); ++passo)
            tasto(Qt::Key_Tab);
        if (QApplication::focusWidget() != t.tessera(i))
            return false;
        tasto(Qt::Key_Space);
        // Down to the row (the arrows pass over the slots already filled).
        for (int p = 0; p < NumRighe && t.rigaTastiera() != riga; ++p)
            tasto(Qt::Key_Down);
        if (t.rigaTastiera() != riga)
            return false;
        tasto(Qt::Key_Space);
        return true;
    }
    void giusta(int i) { mouse(i, casella(casellaDi(g(), i))); }
    void sbagliata(int i) { mouse(i, casella((casellaDi(g(), i) + 1) % NumRighe)); }
};

} // namespace numerillo::test
