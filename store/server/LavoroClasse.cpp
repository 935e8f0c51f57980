/*
 * Runs a class's server reads on a thread of its own, so the caller never waits for a query.
 * Requests are queued to ospite_, which lives on filo_, and run one at a time in the order asked;
 * each answer is copied into a second queued call, which runs fatto on this object's thread. Qt
 * ties a connection to the thread that made it, so nome_ is opened, used and removed on filo_, and
 * apri has to come before the reads.
 */
#include "LavoroClasse.h"

#include "Connessione.h"

#include <QSqlDatabase>
#include <QUuid>
#include <utility>

namespace numerillo {

LavoroClasse::LavoroClasse(QString conninfo, QObject *genitore)
    : QObject(genitore), conninfo_(std::move(conninfo)),
      nome_(QStringLiteral("numerillo-classe-") +
            QUuid::createUuid().toString(QUuid::WithoutBraces)),
      ospite_(std::make_unique<QObject>()) {
    ospite_->moveToThread(&filo_);
    filo_.start();
}

LavoroClasse::~LavoroClasse() {
    const QString nome = nome_;
    inFilo([nome] {
        if (QSqlDatabase::contains(nome)) {
            // The false keeps database() from reopening the connection. Its temporary handle dies
            // with this statement, so removeDatabase finds none of ours in use.
            QSqlDatabase::database(nome, false).close();
            QSqlDatabase::removeDatabase(nome);
        }
    });
    filo_.quit();
    // The queued work reads this object's members, so the thread must end before they are
    // destroyed.
    filo_.wait();
    ospite_.reset();
}

void LavoroClasse::inFilo(std::function<void()> lavoro) {
    QMetaObject::invokeMethod(ospite_.get(), std::move(lavoro), Qt::QueuedConnection);
}

void LavoroClasse::apri(
    std::function<void(bool, const QList<ClasseServer> &, const QString &)> fatto) {
    inFilo([this, fatto = std::move(fatto)] {
        QString errore;
        bool aperto = QSqlDatabase::contains(nome_) || apriServer(nome_, conninfo_, &errore);
        QList<ClasseServer> classi;
        if (aperto) {
            const LetturaClasse lettura(nome_);
            classi = lettura.classi();
            errore = lettura.errore();
            // An opening counts only once the list of classes was read: an error there turns
            // aperto false too.
            aperto = errore.isEmpty();
        }
        QMetaObject::invokeMethod(
            this, [fatto, aperto, classi, errore] { fatto(aperto, classi, errore); },
            Qt::QueuedConnection);
    });
}

void LavoroClasse::leggi(const QString &classe, int quantiMancati,
                         std::function<void(const DatiClasse &)> fatto) {
    inFilo([this, classe, quantiMancati, fatto = std::move(fatto)] {
        DatiClasse dati;
        const LetturaClasse lettura(nome_);
        const FigureClasse figure = lettura.figure(classe, quantiMancati);
        dati.righe = figure.righe;
        dati.griglia = figure.griglia;
        dati.mancati = figure.mancati;
        dati.errore = lettura.errore();
        QMetaObject::invokeMethod(
            this, [fatto, dati] { fatto(dati); }, Qt::QueuedConnection);
    });
}

void LavoroClasse::esporta(const QString &classe, const QString &cartella,
                           std::function<void(const EsitoEsporta &)> fatto) {
    inFilo([this, classe, cartella, fatto = std::move(fatto)] {
        const EsitoEsporta esito = esportaClasse(nome_, classe, cartella);
        QMetaObject::invokeMethod(
            this, [fatto, esito] { fatto(esito); }, Qt::QueuedConnection);
    });
}

} // namespace numerillo
