// The words a person is told of the local store's state: each kind and case the store
// reports, with its facts, becomes the one line the game's windows and the command line
// have always shown, word for word, with the path in the system's own form.
#include "Archivio.h"
#include "ParoleArchivio.h"
#include "Risultato.h"

#include <QDir>
#include <QtTest>

#include <sqlite3.h>

using namespace numerillo;

namespace {

using Tipo = StatoArchivio::Tipo;
using Caso = StatoArchivio::Caso;

const QString Percorso = QStringLiteral("/casa/maestra/dati/progressi.sqlite");

StatoArchivio stato(Tipo tipo, Caso caso = Caso::Apertura,
                    AccessoArchivio accesso = AccessoArchivio::Scrittore) {
    StatoArchivio s;
    s.tipo = tipo;
    s.caso = caso;
    s.accesso = accesso;
    s.percorso = Percorso;
    return s;
}

} // namespace

class TestParole : public QObject {
    Q_OBJECT

private slots:
    void testoPerStato_data();
    void testoPerStato();
    void solaLettura_data();
    void solaLettura();
    void risultato();
};

void TestParole::testoPerStato_data() {
    QTest::addColumn<StatoArchivio>("stato");
    QTest::addColumn<QString>("testo"); // %1: the path, %2: where it was set aside

    QTest::newRow("pronto") << stato(Tipo::Pronto) << QString();
    QTest::newRow("in apertura") << stato(Tipo::InApertura) << QString();
    StatoArchivio messo = stato(Tipo::Pronto);
    messo.messoDaParte = Percorso + QStringLiteral(".danneggiato-20261218-053000");
    QTest::newRow("messo da parte")
        << messo
        << QStringLiteral("L'archivio dei progressi %1 era danneggiato: è stato messo da parte "
                          "come %2 e ne è stato iniziato uno nuovo.");
    QTest::newRow("non apribile")
        << stato(Tipo::NonApribile)
        << QStringLiteral("Non riesco ad aprire l'archivio dei progressi %1: i progressi non "
                          "vengono registrati.");
    QTest::newRow("danneggiato, scrittore")
        << stato(Tipo::Danneggiato)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato e non si è potuto mettere "
                          "da parte: i progressi non vengono registrati.");
    QTest::newRow("danneggiato, lettore")
        << stato(Tipo::Danneggiato, Caso::Illeggibile, AccessoArchivio::Gestione)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("versione nuova")
        << stato(Tipo::VersioneNuova)
        << QStringLiteral("L'archivio dei progressi %1 è di una versione più recente di "
                          "Numerillo: resta com'è e i progressi non vengono registrati.");
    QTest::newRow("sola lettura")
        << stato(Tipo::SolaLettura)
        << QStringLiteral("L'archivio dei progressi %1 è in sola lettura: i progressi restano in "
                          "memoria finché non si potrà scrivere.");
    QTest::newRow("disco pieno")
        << stato(Tipo::DiscoPieno)
        << QStringLiteral("Il disco dell'archivio dei progressi %1 è pieno: i progressi restano "
                          "in memoria finché non si libera spazio.");
    QTest::newRow("estraneo") << stato(Tipo::Estraneo)
                              << QStringLiteral("Il file %1 non è un archivio di Numerillo: resta "
                                                "com'è e i progressi non vengono registrati.");
    QTest::newRow("occupato")
        << stato(Tipo::Occupato)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: i "
                          "progressi restano in memoria finché non si libera.");
    QTest::newRow("cartella, scrittore")
        << stato(Tipo::NonApribile, Caso::Cartella)
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella: i progressi "
                          "non vengono registrati.");
    QTest::newRow("cartella, esportazione")
        << stato(Tipo::NonApribile, Caso::Cartella, AccessoArchivio::Lettura)
        << QStringLiteral("Al posto dell'archivio dei progressi %1 c'è una cartella.");
    QTest::newRow("mancante") << stato(Tipo::NonApribile, Caso::Mancante, AccessoArchivio::Lettura)
                              << QStringLiteral(
                                     "Non c'è ancora nessun archivio dei progressi in %1.");
    StatoArchivio passo = stato(Tipo::NonApribile, Caso::Aggiornamento);
    passo.versione = 7;
    QTest::newRow("aggiornamento")
        << passo
        << QStringLiteral("Non riesco ad aggiornare l'archivio dei progressi %1 alla versione 7: "
                          "resta com'è e i progressi non vengono registrati.");
    QTest::newRow("scrittura")
        << stato(Tipo::NonApribile, Caso::Scrittura)
        << QStringLiteral("Non riesco a scrivere nell'archivio dei progressi %1: i progressi "
                          "restano in memoria finché non si potrà.");
    QTest::newRow("scrittura interrotta")
        << stato(Tipo::SolaLettura, Caso::ScritturaInterrotta, AccessoArchivio::Lettura)
        << QStringLiteral("L'archivio dei progressi %1 ha una scrittura interrotta, che "
                          "Numerillo rimette a posto alla prossima partita: ora non si può "
                          "leggere.");
    QTest::newRow("danneggiato in uso")
        << stato(Tipo::Occupato, Caso::DanneggiatoInUso)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato ed è aperto in un'altra "
                          "finestra di Numerillo: sarà messo da parte quando quella si chiude, e "
                          "intanto i progressi restano in memoria.");
    QTest::newRow("copia") << stato(Tipo::NonApribile, Caso::Copia)
                           << QStringLiteral("Non riesco a copiare %1 per leggerlo (il disco è "
                                             "pieno?).");
    StatoArchivio cartella = stato(Tipo::NonApribile, Caso::CartellaCopia);
    cartella.motivo = QStringLiteral("Permission denied");
    QTest::newRow("cartella della copia")
        << cartella << QStringLiteral("Non riesco a leggere %1: Permission denied");
    // A failed read says what SQLite's code means, else the code itself.
    QTest::newRow("lettura danneggiata")
        << erroreLettura(Percorso, SQLITE_CORRUPT)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("lettura non un archivio")
        << erroreLettura(Percorso, SQLITE_NOTADB)
        << QStringLiteral("L'archivio dei progressi %1 è danneggiato: i progressi che contiene "
                          "non si possono leggere.");
    QTest::newRow("lettura bloccata")
        << erroreLettura(Percorso, SQLITE_BUSY)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: riprova "
                          "più tardi.");
    QTest::newRow("lettura, tabella bloccata")
        << erroreLettura(Percorso, SQLITE_LOCKED_SHAREDCACHE)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: riprova "
                          "più tardi.");
    QTest::newRow("lettura, altro errore")
        << erroreLettura(Percorso, SQLITE_IOERR_READ)
        << QStringLiteral("Non riesco a leggere l'archivio dei progressi %1 (errore SQLite 266).");
}

void TestParole::testoPerStato() {
    QFETCH(StatoArchivio, stato);
    QFETCH(QString, testo);
    if (testo.contains(QLatin1String("%2")))
        testo = testo.arg(QDir::toNativeSeparators(stato.percorso),
                          QDir::toNativeSeparators(stato.messoDaParte));
    else if (testo.contains(QLatin1String("%1")))
        testo = testo.arg(QDir::toNativeSeparators(stato.percorso));
    QCOMPARE(testoPer(stato), testo);
}

void TestParole::solaLettura_data() {
    QTest::addColumn<StatoArchivio>("perche");
    QTest::addColumn<QString>("testo");

    const QString poi = QStringLiteral("i progressi si possono guardare, esportare e stampare, ma "
                                       "i bambini e il ripasso non si possono cambiare.");
    QTest::newRow("sola lettura") << stato(Tipo::SolaLettura)
                                  << QStringLiteral(
                                         "L'archivio dei progressi %1 è in sola lettura: ") +
                                         poi;
    QTest::newRow("disco pieno") << stato(Tipo::DiscoPieno)
                                 << QStringLiteral(
                                        "Il disco dell'archivio dei progressi %1 è pieno: ") +
                                        poi;
    QTest::newRow("occupato")
        << stato(Tipo::Occupato)
        << QStringLiteral("L'archivio dei progressi %1 è bloccato da un altro programma: ") + poi;
    QTest::newRow("non apribile") << stato(Tipo::NonApribile)
                                  << QStringLiteral(
                                         "Non riesco a modificare l'archivio dei progressi %1: ") +
                                         poi;
    QTest::newRow("messo da parte")
        << stato(Tipo::Danneggiato, Caso::MessoDaParte)
        << QStringLiteral("Archivio messo da parte perché danneggiato (%1): si può guardare, "
                          "esportare e stampare, non cambiare.");
}

void TestParole::solaLettura() {
    QFETCH(StatoArchivio, perche);
    QFETCH(QString, testo);
    QCOMPARE(testoSolaLettura(perche), testo.arg(QDir::toNativeSeparators(Percorso)));
}

// The result type holds a value or its layer's error, never both.
void TestParole::risultato() {
    const auto meta = [](int n) -> Risultato<int, StatoArchivio> {
        if (n % 2)
            return Fallito{erroreLettura(Percorso, SQLITE_BUSY)};
        return n / 2;
    };
    const Risultato<int, StatoArchivio> pari = meta(8);
    QVERIFY(pari.riuscito());
    QCOMPARE(*pari, 4);
    const Risultato<int, StatoArchivio> dispari = meta(7);
    QVERIFY(!dispari);
    QCOMPARE(dispari.errore().codiceSqlite, SQLITE_BUSY);
    QCOMPARE(dispari.valoreO(-1), -1);

    const Risultato<void, StatoArchivio> fatto;
    QVERIFY(fatto.riuscito());
    const Risultato<void, StatoArchivio> mancato = Fallito{stato(Tipo::DiscoPieno)};
    QVERIFY(!mancato);
    QCOMPARE(mancato.errore().tipo, Tipo::DiscoPieno);
}

QTEST_GUILESS_MAIN(TestParole)
#include "tst_parole.moc"
