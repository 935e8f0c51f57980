/*
 * Window with one child's progress, filled from outside in two steps. leggendo() names the child
 * and clears what was there, then mostra() brings the figures or nascosto() says the server
 * withholds them. Printing opens only after a successful mostra(), tracked by letto_ and the
 * button's state.
 */
#include "BambinoClasse.h"

#include "Cornice.h"
#include "ParoleArchivio.h"
#include "StampaProgressi.h"
#include "Testi.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace numerillo {

// Keeps a reference to servizi, which must outlive the window.
BambinoClasse::BambinoClasse(ServiziProgressi &servizi, QWidget *genitore)
    : QWidget(genitore, Qt::Window), servizi_(servizi) {
    Cornice cornice(this, QStringLiteral("BambinoClasse"), {1200, 900},
                    Cornice::Testata::NellaRiga);
    testata_ = cornice.testata();
    stampa_ = cornice.pulsante(QStringLiteral("Stam&pa…"));
    stampa_->setEnabled(false);
    stato_ = cornice.stato();
    QVBoxLayout *colonna = cornice.colonna();

    figure_ = new FigureProgressi(this);
    colonna->addWidget(figure_, 1);

    connect(stampa_, &QPushButton::clicked, this, &BambinoClasse::stampa);
}

// Clears the previous child's figures, tooltip and print permission, so nothing of his stays under
// the new name. It must come before each mostra(), which appends to the heading written here and
// would otherwise append twice.
void BambinoClasse::leggendo(const QString &bambino, const QString &classe) {
    nome_ = bambino;
    letto_ = false;
    setWindowTitle(QStringLiteral("Numerillo - %1 (%2)").arg(bambino, classe));
    testata_->setText(QStringLiteral("Progressi di %1, classe %2").arg(bambino, classe));
    stato_->setText(QStringLiteral("Lettura dal server…"));
    stato_->setToolTip({});
    stato_->show();
    stampa_->setEnabled(false);
    figure_->svuota();
}

void BambinoClasse::mostra(const DatiProgressi &dati) {
    // On a failed reading the figures stay empty and printing stays off, as leggendo() left them;
    // the reason goes in the tooltip.
    if (!dati.errore.vuoto()) {
        stato_->setText(
            QStringLiteral("Non riesco a leggere i progressi di %1 dal server.").arg(nome_));
        stato_->setToolTip(testoPer(dati.errore));
        stato_->show();
        return;
    }
    stato_->hide();
    // Rows with impossible dates give a warning but do not stop the rest from being shown and
    // printed.
    if (dati.righeStrane > 0) {
        stato_->setText(QStringLiteral("%1 righe di %2 sul server hanno date impossibili e non "
                                       "sono contate: chiedi al tecnico.")
                            .arg(dati.righeStrane)
                            .arg(nome_));
        stato_->show();
    }
    figure_->mostra(dati);
    if (dati.dovuti) {
        figure_->segnaRipasso(*dati.dovuti);
        testata_->setText(testata_->text() + testoDaRipassareOggi(int(dati.dovuti->size())));
    }
    letto_ = true;
    stampa_->setEnabled(true);
}

// Uses the name set by leggendo() and leaves letto_ false, so nothing can be printed.
void BambinoClasse::nascosto() {
    stato_->setText(QStringLiteral("Il server non mostra i progressi di %1: non è in una "
                                   "classe tua, o non c'è più.")
                        .arg(nome_));
    stato_->setToolTip({});
    stato_->show();
}

void BambinoClasse::stampa() {
    // stampa() is public and can be called without the button, so the disabled button alone would
    // not be enough.
    if (!letto_)
        return;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(QStringLiteral("Numerillo - Progressi di %1").arg(nome_));
    if (!servizi_.stampa.preparaStampante(this, stampante))
        return;
    // The sheet is filled from the data the figures hold; no second copy is kept here.
    const DatiProgressi &d = figure_->dati();
    if (!stampaProgressi(stampante, {nome_, d.griglia, d.punteggi, d.mancati, d.giorni},
                         servizi_.orologio.adesso()))
        servizi_.avviso.errore(this, QStringLiteral("Stampa"),
                               QStringLiteral("La stampa non è riuscita."));
}

} // namespace numerillo
