#include "LavoroClasse.h"

#include "Connessione.h"
#include "LetturaBambino.h"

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
            QSqlDatabase::database(nome, false).close();
            QSqlDatabase::removeDatabase(nome);
        }
    });
    filo_.quit();
    filo_.wait();
    ospite_.reset();
}

void LavoroClasse::inFilo(std::function<void()> lavoro) {
    QMetaObject::invokeMethod(ospite_.get(), std::move(lavoro), Qt::QueuedConnection);
}

bool LavoroClasse::collega(QString *errore) {
    return QSqlDatabase::contains(nome_) || apriServer(nome_, conninfo_, errore);
}

void LavoroClasse::lascia() {
    if (QSqlDatabase::contains(nome_)) {
        QSqlDatabase::database(nome_, false).close();
        QSqlDatabase::removeDatabase(nome_);
    }
}

void LavoroClasse::apri(
    std::function<void(bool, const QList<ClasseServer> &, const QString &)> fatto) {
    inFilo([this, fatto = std::move(fatto)] {
        QString errore;
        bool aperto = collega(&errore);
        QList<ClasseServer> classi;
        if (aperto) {
            const LetturaClasse lettura(nome_);
            classi = lettura.classi();
            errore = lettura.errore();
            aperto = errore.isEmpty();
            if (!aperto)
                lascia();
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
        if (collega(&dati.errore)) {
            const LetturaClasse lettura(nome_);
            dati.nascosta = !lettura.visibile(classe) && lettura.errore().isEmpty();
            const FigureClasse figure = lettura.figure(classe, quantiMancati);
            dati.righe = figure.righe;
            dati.griglia = figure.griglia;
            dati.mancati = figure.mancati;
            dati.errore = lettura.errore();
            if (!dati.errore.isEmpty())
                lascia();
        }
        QMetaObject::invokeMethod(
            this, [fatto, dati] { fatto(dati); }, Qt::QueuedConnection);
    });
}

void LavoroClasse::esporta(const QString &classe, const QString &cartella,
                           std::function<void(const EsitoEsporta &)> fatto) {
    inFilo([this, classe, cartella, fatto = std::move(fatto)] {
        EsitoEsporta esito;
        if (collega(nullptr))
            esito = esportaClasse(nome_, classe, cartella);
        else
            esito.errore = QStringLiteral("Non riesco a collegarmi al server della scuola.");
        QMetaObject::invokeMethod(
            this, [fatto, esito] { fatto(esito); }, Qt::QueuedConnection);
    });
}

void LavoroClasse::leggiBambino(const QString &bambino, int quantiMancati,
                                std::function<void(const DatiProgressi &, bool)> fatto) {
    inFilo([this, bambino, quantiMancati, fatto = std::move(fatto)] {
        DatiProgressi dati;
        bool visibile = true;
        if (collega(&dati.errore)) {
            const LetturaBambino lettura(nome_);
            visibile = lettura.visibile(bambino);
            if (lettura.errore().isEmpty())
                dati = leggiProgressi(lettura, bambino, quantiMancati);
            else
                dati.errore = lettura.errore();
            if (!dati.errore.isEmpty())
                lascia();
        }
        QMetaObject::invokeMethod(
            this, [fatto, dati, visibile] { fatto(dati, visibile); }, Qt::QueuedConnection);
    });
}

void LavoroClasse::cambia(std::function<EsitoClasse(const GestioneClasse &)> cosa, Esito fatto) {
    inFilo([this, cosa = std::move(cosa), fatto = std::move(fatto)] {
        EsitoClasse esito;
        QString errore;
        if (collega(&errore)) {
            esito = cosa(GestioneClasse(nome_));
        } else {
            esito.problema = EsitoClasse::Problema::Server;
            esito.errore = QStringLiteral("Non riesco a collegarmi al server della scuola.");
            esito.dettagli = errore;
        }
        if (esito.problema == EsitoClasse::Problema::Server)
            lascia();
        QMetaObject::invokeMethod(
            this, [fatto, esito] { fatto(esito); }, Qt::QueuedConnection);
    });
}

void LavoroClasse::nuovaClasse(const QString &nome, Esito fatto) {
    cambia([nome](const GestioneClasse &g) { return g.nuovaClasse(nome); }, std::move(fatto));
}

void LavoroClasse::nuovoBambino(const QString &classe, const QString &nome, Esito fatto) {
    cambia([classe, nome](const GestioneClasse &g) { return g.nuovoBambino(classe, nome); },
           std::move(fatto));
}

void LavoroClasse::rinominaClasse(const QString &classe, const QString &nome, Esito fatto) {
    cambia([classe, nome](const GestioneClasse &g) { return g.rinominaClasse(classe, nome); },
           std::move(fatto));
}

void LavoroClasse::rinominaBambino(const QString &classe, const QString &bambino,
                                   const QString &nome, Esito fatto) {
    cambia([classe, bambino,
            nome](const GestioneClasse &g) { return g.rinominaBambino(classe, bambino, nome); },
           std::move(fatto));
}

void LavoroClasse::togli(const QString &classe, const QString &bambino, Esito fatto) {
    cambia([classe, bambino](const GestioneClasse &g) { return g.togli(classe, bambino); },
           std::move(fatto));
}

} // namespace numerillo
