/*
 * Lays out the grid, the chart and two lists, and fills them from one DatiProgressi. mostra keeps
 * a copy of the data, because choosing another table redraws the chart from that copy without
 * asking the caller again. segnaRipasso adds to what mostra has drawn, so it has to be called
 * after it each time. svuota drops the copy as well, so a later choice of table cannot bring old
 * scores back.
 */
#include "FigureProgressi.h"

#include "GraficoPunteggi.h"
#include "GrigliaProdotti.h"
#include "StampaProgressi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace numerillo {

namespace {

QLabel *titolo(const QString &testo, QWidget *genitore) {
    auto *l = new QLabel(testo, genitore);
    l->setProperty("ruolo", QStringLiteral("titolo"));
    return l;
}

QLabel *nota(const QString &testo, QWidget *genitore) {
    auto *l = new QLabel(testo, genitore);
    l->setProperty("ruolo", QStringLiteral("nota"));
    l->setWordWrap(true);
    return l;
}

const QString NotaGriglia = QStringLiteral("Colore: da arancio (sbagliate) a blu (giuste). "
                                           "Grigio a righe: meno di 3 prove, troppo poche "
                                           "per dire.");

} // namespace

FigureProgressi::FigureProgressi(QWidget *genitore) : QWidget(genitore) {
    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(0, 0, 0, 0);
    colonna->setSpacing(10);

    // The grid beside the chart.
    auto *sopra = new QHBoxLayout;
    sopra->setSpacing(22);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(titolo(QStringLiteral("Giuste al primo tentativo"), this));
    griglia_ = new GrigliaProdotti(this);
    sinistra->addWidget(griglia_, 1);
    sinistra->addWidget(new LegendaGriglia(this));
    notaGriglia_ = nota(NotaGriglia, this);
    sinistra->addWidget(notaGriglia_);
    sopra->addLayout(sinistra, 3);

    auto *destra = new QVBoxLayout;
    destra->addWidget(titolo(QStringLiteral("Punteggi delle tabelline finite"), this));
    sceltaTabella_ = new QComboBox(this);
    sceltaTabella_->setAccessibleName(QStringLiteral("Tabellina del grafico"));
    // Each entry carries its table number as data, and 0 stands for every table, the same meaning
    // the chart gives it. The handler reads this data, not the position in the list.
    sceltaTabella_->addItem(QStringLiteral("Tutte le tabelline"), 0);
    for (int t = 1; t <= 10; ++t)
        sceltaTabella_->addItem(QStringLiteral("Tabellina del %1").arg(t), t);
    destra->addWidget(sceltaTabella_, 0, Qt::AlignLeft);
    grafico_ = new GraficoPunteggi(this);
    destra->addWidget(grafico_, 1);
    sopra->addLayout(destra, 2);
    colonna->addLayout(sopra, 3);

    // The products missed most beside the days.
    auto *sotto = new QHBoxLayout;
    sotto->setSpacing(22);
    auto *sbagli = new QVBoxLayout;
    sbagli->addWidget(titolo(QStringLiteral("Sbagliati più spesso"), this));
    mancati_ = new QListWidget(this);
    mancati_->setAccessibleName(QStringLiteral("Sbagliati più spesso"));
    sbagli->addWidget(mancati_);
    sotto->addLayout(sbagli, 1);
    auto *tempo = new QVBoxLayout;
    tempo->addWidget(titolo(QStringLiteral("Tempo di gioco per giorno"), this));
    giorni_ = new QListWidget(this);
    giorni_->setAccessibleName(QStringLiteral("Tempo di gioco per giorno"));
    tempo->addWidget(giorni_);
    tempo->addWidget(nota(QStringLiteral("Ogni partita conta dall'inizio alla fine, o fino "
                                         "all'ultima risposta se il gioco non si è chiuso "
                                         "bene."),
                          this));
    sotto->addLayout(tempo, 1);
    colonna->addLayout(sotto, 2);

    // Connected after the entries are added: the first one changes the current index, and the
    // handler would then use grafico_ before it exists.
    connect(sceltaTabella_, &QComboBox::currentIndexChanged, this,
            [this] { grafico_->mostra(dati_.punteggi, sceltaTabella_->currentData().toInt()); });
}

void FigureProgressi::mostra(const DatiProgressi &dati) {
    dati_ = dati;
    griglia_->mostra(dati_.griglia);
    // Takes away the sentence about review that segnaRipasso may have added for the data shown
    // before.
    notaGriglia_->setText(NotaGriglia);
    // The table chosen stays as it was when new data arrives, so the chart opens on it and not on
    // every table.
    grafico_->mostra(dati_.punteggi, sceltaTabella_->currentData().toInt());

    mancati_->clear();
    for (const Mancato &m : std::as_const(dati_.mancati))
        mancati_->addItem(testoMancato(m));
    if (dati_.mancati.isEmpty())
        mancati_->addItem(QStringLiteral("Nessun errore finora."));

    giorni_->clear();
    for (auto g = dati_.giorni.crbegin(); g != dati_.giorni.crend(); ++g) // the latest first
        giorni_->addItem(testoGiorno(*g));
    if (dati_.giorni.isEmpty())
        giorni_->addItem(QStringLiteral("Nessuna partita finora."));
}

void FigureProgressi::segnaRipasso(const QList<int> &dovuti) {
    griglia_->segnaRipasso(dovuti);
    // The mark explained where it is seen.
    notaGriglia_->setText(NotaGriglia + QStringLiteral(" Angolo blu scuro: da ripassare oggi."));
}

// The lists are left blank, without the "none so far" lines of mostra, so that missing data does
// not read as a child who made no mistakes or never played.
void FigureProgressi::svuota() {
    dati_ = {};
    griglia_->mostra({});
    notaGriglia_->setText(NotaGriglia);
    // The chooser keeps its entry even though 0 is passed here; the next mostra reads it again.
    grafico_->mostra({}, 0);
    mancati_->clear();
    giorni_->clear();
}

// Only the chooser is switched; the grid, the chart and the lists stay as they are.
void FigureProgressi::abilita(bool si) {
    sceltaTabella_->setEnabled(si);
}

} // namespace numerillo
