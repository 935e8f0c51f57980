/*
 * Builds the teacher's window with its controls disabled, then fills it from answers that
 * LavoroClasse hands back through callbacks. The constructor asks for the connection; aperto()
 * fills the class list and starts the first read; leggi() asks for one class and mostra() puts the
 * answer on screen. Three members carry the state between these steps: pronto_ after the
 * connection, letta_ once the chosen class is drawn, and richiesta_ to tell the latest read from
 * older ones. Exporting follows letta_, so the button comes back on when there are figures to
 * match it.
 */
#include "Classe.h"

#include "Connessione.h"
#include "GrigliaClasse.h"
#include "GrigliaProdotti.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace numerillo {

namespace {

// How many missed products are asked for with each class; the list scrolls when they don't fit its
// height.
constexpr int QuantiMancati = 10;

// The QLabel rules with [ruolo=...] match a dynamic property set in the code below. The text goes
// through fromLatin1, so it has to stay within Latin-1.
const char *const Stile = R"(
Classe { background: #FFF8E8; }
QLabel { color: #1A1A1A; font-family: Arial; font-size: 15px; }
QLabel[ruolo="titolo"] { color: #000080; font-size: 19px; font-weight: bold; }
QLabel[ruolo="testata"] {
    background: #0000FF; color: white; font-size: 24px; font-weight: bold;
    border-radius: 10px; padding: 8px 16px;
}
QLabel[ruolo="nota"] { color: #505050; font-size: 13px; }
QLabel[ruolo="stato"] {
    background: #FFE7A3; border: 2px solid #B34A00; border-radius: 8px;
    padding: 8px 12px; font-size: 16px; font-weight: bold;
}
QPushButton, QComboBox { font-family: Arial; font-size: 15px; padding: 5px 12px; }
QListWidget {
    font-family: Arial; font-size: 15px; background: #FFFDF6;
    border: 1px solid #C8B890; border-radius: 6px;
}
QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; border: none; }
)";

// The property is set before the label is first shown, so the style sheet finds it when it
// polishes the label; a later change would need the style applied again.
QLabel *titolo(const QString &testo, QWidget *genitore) {
    auto *l = new QLabel(testo, genitore);
    l->setProperty("ruolo", QStringLiteral("titolo"));
    return l;
}

} // namespace

// The services are kept by reference, so an object passed in must outlive the window. The worker
// is a child of the window and is deleted with it.
Classe::Classe(const QString &conninfo, ServiziProgressi *servizi, QWidget *genitore)
    : QWidget(genitore), servizi_(servizi ? *servizi : serviziProgressiQt()),
      lavoro_(new LavoroClasse(conninfoServer(conninfo), this)) {
    setObjectName(QStringLiteral("Classe"));
    setWindowTitle(QStringLiteral("Numerillo - Classe"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(Stile));
    resize(1240, 960);

    auto *colonna = new QVBoxLayout(this);
    colonna->setContentsMargins(18, 14, 18, 14);
    colonna->setSpacing(10);

    auto *testata = new QLabel(QStringLiteral("La classe"), this);
    testata->setProperty("ruolo", QStringLiteral("testata"));
    colonna->addWidget(testata);

    auto *barra = new QHBoxLayout;
    auto *etichetta = new QLabel(QStringLiteral("&Classe:"), this);
    sceltaClasse_ = new QComboBox(this);
    sceltaClasse_->setAccessibleName(QStringLiteral("Classe"));
    sceltaClasse_->setMinimumWidth(220);
    // Stays off until aperto() has classes to offer; with no class, or after a failed connection,
    // it is never turned on.
    sceltaClasse_->setEnabled(false);
    // Makes the mnemonic in "&Classe:" move the focus to the list.
    etichetta->setBuddy(sceltaClasse_);
    esporta_ = new QPushButton(QStringLiteral("&Esporta CSV…"), this);
    esporta_->setEnabled(false);
    barra->addWidget(etichetta);
    barra->addWidget(sceltaClasse_);
    barra->addStretch(1);
    barra->addWidget(esporta_);
    colonna->addLayout(barra);

    stato_ = new QLabel(this);
    stato_->setProperty("ruolo", QStringLiteral("stato"));
    stato_->setWordWrap(true);
    stato_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    colonna->addWidget(stato_);

    auto *sopra = new QHBoxLayout;
    sopra->setSpacing(22);
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(titolo(QStringLiteral("Bambini per tabellina"), this));
    // Made without a parent because setWidget() below gives it to the scroll area, which then owns
    // it.
    bambini_ = new GrigliaClasse;
    auto *scorri = new QScrollArea(this);
    scorri->setWidget(bambini_);
    scorri->setWidgetResizable(true);
    // The scroll area takes no focus, so Tab goes straight to the grid's current cell.
    scorri->setFocusPolicy(Qt::NoFocus);
    sinistra->addWidget(scorri, 1);
    sopra->addLayout(sinistra, 1);

    auto *destra = new QVBoxLayout;
    destra->addWidget(titolo(QStringLiteral("Giuste al primo tentativo, tutta la classe"), this));
    griglia_ = new GrigliaProdotti(this);
    destra->addWidget(griglia_, 1);
    destra->addWidget(new LegendaGriglia(this));
    auto *nota = new QLabel(QStringLiteral("Colore: da arancio (sbagliate) a blu (giuste). "
                                           "Grigio a righe: meno di 3 prove, troppo poche "
                                           "per dire."),
                            this);
    nota->setProperty("ruolo", QStringLiteral("nota"));
    nota->setWordWrap(true);
    destra->addWidget(nota);
    sopra->addLayout(destra, 1);
    colonna->addLayout(sopra, 3);

    colonna->addWidget(titolo(QStringLiteral("Sbagliati più spesso dalla classe"), this));
    mancati_ = new QListWidget(this);
    mancati_->setAccessibleName(QStringLiteral("Sbagliati più spesso dalla classe"));
    mancati_->setMaximumHeight(200);
    colonna->addWidget(mancati_);

    connect(sceltaClasse_, &QComboBox::currentIndexChanged, this, &Classe::leggi);
    connect(esporta_, &QPushButton::clicked, this, &Classe::esporta);

    diStato(QStringLiteral("Collegamento al server…"));
    // Asked last, when the widgets the answer writes to already exist.
    lavoro_->apri([this](bool riuscito, const QList<ClasseServer> &classi, const QString &errore) {
        aperto(riuscito, classi, errore);
    });
}

// One line for progress and problems: an empty text hides it. The technical details go to the
// tooltip and the accessible description, and leaving them out clears those of an earlier message.
void Classe::diStato(const QString &testo, const QString &dettagli) {
    stato_->setText(testo);
    stato_->setAccessibleName(testo);
    stato_->setToolTip(dettagli);
    stato_->setAccessibleDescription(dettagli);
    stato_->setVisible(!testo.isEmpty());
}

// A failure leaves pronto_ false. A login without classes counts as connected, but has nothing to
// choose, read or export.
void Classe::aperto(bool riuscito, const QList<ClasseServer> &classi, const QString &errore) {
    if (!riuscito) {
        diStato(QStringLiteral("Non riesco a collegarmi al server della scuola: controlla il "
                               "nome utente e la password, o chiedi al tecnico."),
                errore);
        return;
    }
    pronto_ = true;
    if (classi.isEmpty()) {
        diStato(QStringLiteral("Sul server non c'è nessuna classe tua."));
        return;
    }
    diStato({});
    {
        // The first addItem() on an empty list moves the index from -1 to 0 and would start a read
        // by signal; the explicit leggi() below would then start a second one.
        const QSignalBlocker blocco(sceltaClasse_);
        for (const ClasseServer &c : classi)
            sceltaClasse_->addItem(c.nome, c.id);
    }
    sceltaClasse_->setEnabled(true);
    leggi();
}

// With no entries currentData() is invalid and becomes an empty string, which leggi() and
// esporta() take as nothing chosen.
QString Classe::classeScelta() const {
    return sceltaClasse_->currentData().toString();
}

void Classe::leggi() {
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    letta_ = false;
    esporta_->setEnabled(false);
    // The lambda keeps its own number. If a second class is chosen before the first answer,
    // richiesta_ is 2: the answer carrying 1 is dropped and the one carrying 2 is shown.
    const int questa = ++richiesta_;
    lavoro_->leggi(classe, QuantiMancati, [this, questa](const DatiClasse &dati) {
        if (questa == richiesta_)
            mostra(dati);
    });
}

// On an error it returns before letta_ is set, so exporting stays off until a later read goes
// well.
void Classe::mostra(const DatiClasse &dati) {
    if (!dati.errore.isEmpty()) {
        diStato(QStringLiteral("Non riesco a leggere la classe dal server."), dati.errore);
        return;
    }
    diStato({});
    bambini_->mostra(dati.righe);
    griglia_->mostra(dati.griglia);
    mancati_->clear();
    for (const Mancato &m : dati.mancati)
        mancati_->addItem(testoMancato(m));
    if (dati.mancati.isEmpty())
        mancati_->addItem(QStringLiteral("Nessun errore finora."));
    letta_ = true;
    esporta_->setEnabled(true);
}

void Classe::esporta() {
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    const QString cartella =
        servizi_.dialoghi.chiediCartella(this, QStringLiteral("Cartella dove scrivere i file CSV"));
    if (cartella.isEmpty())
        return;
    esporta_->setEnabled(false);
    lavoro_->esporta(classe, cartella, [this, cartella](const EsitoEsporta &esito) {
        // Restored from letta_ and not simply turned on: another class may have been chosen during
        // the export, with its figures still to come.
        esporta_->setEnabled(letta_);
        if (!esito.riuscito) {
            servizi_.avviso.errore(this, QStringLiteral("Esporta CSV"), esito.errore);
            return;
        }
        servizi_.dialoghi.informa(
            this, QStringLiteral("Esporta CSV"),
            QStringLiteral("Scritti in %1:\ngocce.csv (%2 righe) e tabelle.csv (%3 righe).")
                .arg(QDir::toNativeSeparators(cartella))
                .arg(esito.gocce)
                .arg(esito.tabelle));
    });
}

std::unique_ptr<Classe> apriClasse(const QString &conninfo, ServiziProgressi *servizi) {
    return std::make_unique<Classe>(conninfo, servizi);
}

} // namespace numerillo
