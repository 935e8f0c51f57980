/*
 * Builds the class window and joins its widgets to LavoroClasse, which does the server work and
 * answers through callbacks. The constructor lays everything out, then asks for the classes;
 * aperto fills the chooser, leggi asks for the chosen class, and mostra puts the answer on screen
 * and keeps it for printing. Changes go through cambia and, once accepted, are followed by a new
 * read instead of an edit of the screen. The flags pronto_, occupato_ and letta_ meet in
 * aggiornaPulsanti, which decides what can be pressed.
 */
#include "Classe.h"

#include "AdattaSchermo.h"
#include "BambinoClasse.h"
#include "Connessione.h"
#include "Cornice.h"
#include "DoveEsportare.h"
#include "GrigliaClasse.h"
#include "GrigliaProdotti.h"
#include "ParoleClasse.h"
#include "ParoleEsporta.h"
#include "Piega.h"
#include "StampaClasse.h"
#include "StileProgressi.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace numerillo {

namespace {

// The same count is asked for the class's list and for a single child's view.
constexpr int QuantiMancati = 10;

// The "ruolo" property tells a heading from other labels; the note under the class's grid carries
// "nota" in the same property.
QLabel *titolo(const QString &testo, QWidget *genitore) {
    auto *l = new QLabel(testo, genitore);
    l->setProperty("ruolo", QStringLiteral("titolo"));
    return l;
}

} // namespace

// servizi_ is a reference, so services passed in must outlive the window. lavoro_ is a child of
// the window and is deleted with it.
Classe::Classe(const QString &conninfo, ServiziProgressi *servizi, QWidget *genitore)
    : QWidget(genitore), servizi_(servizi ? *servizi : serviziProgressiQt()),
      lavoro_(new LavoroClasse(conninfoServer(conninfo), this)) {
    setWindowTitle(QStringLiteral("Numerillo - Classe"));
    Cornice cornice(this, QStringLiteral("Classe"), {1240, 960});
    testata_ = cornice.testata();
    testata_->setText(QStringLiteral("La classe"));
    // Built in the order the keyboard's Tab goes through them.
    barraComandi(cornice);
    stato_ = cornice.stato();
    QVBoxLayout *colonna = cornice.colonna();

    auto *sopra = new QHBoxLayout;
    sopra->setSpacing(22);
    sopra->addLayout(latoBambini(colonna), 1);
    sopra->addLayout(latoClasse(), 1);
    colonna->addLayout(sopra, 3);

    colonna->addWidget(titolo(QStringLiteral("Sbagliati più spesso dalla classe"), this));
    mancati_ = new QListWidget(this);
    mancati_->setAccessibleName(QStringLiteral("Sbagliati più spesso dalla classe"));
    mancati_->setMaximumHeight(200);
    colonna->addWidget(mancati_);

    // Comes after both sides and the list are built: collega ends in aggiornaPulsanti, which reads
    // or sets nearly all the buttons and both the chooser and the children's grid, and those
    // pointers have no value before then.
    collega();
    diStato(QStringLiteral("Collegamento al server…"));
    // Asked last, when the status line and the widgets that aperto writes to exist.
    lavoro_->apri([this](bool riuscito, const QList<ClasseServer> &classi, const QString &errore) {
        aperto(riuscito, classi, errore);
    });
}

// The class chooser and the window's commands, above everything.
void Classe::barraComandi(Cornice &cornice) {
    sceltaClasse_ = cornice.scelta(QStringLiteral("&Classe:"), QStringLiteral("Classe"));
    sceltaClasse_->setMinimumWidth(220);
    // Stays off until aperto or rileggiClassi has put classes in it.
    sceltaClasse_->setEnabled(false);
    nuovaClasse_ = cornice.pulsante(QStringLiteral("&Nuova classe…"));
    rinominaClasse_ = cornice.pulsante(QStringLiteral("&Rinomina…"));
    rinominaClasse_->setAccessibleName(QStringLiteral("Rinomina la classe"));
    rinominaClasse_->setToolTip(QStringLiteral("Cambia il nome della classe"));
    aggiorna_ = cornice.pulsante(QStringLiteral("A&ggiorna"));
    aggiorna_->setToolTip(QStringLiteral("Legge di nuovo la classe dal server (F5)"));
    // Set after the button has its text, because giving a QPushButton a new text overwrites its
    // shortcut.
    aggiorna_->setShortcut(QKeySequence::Refresh);
    cornice.aCapo();
    esporta_ = cornice.pulsante(QStringLiteral("&Esporta CSV…"));
    stampa_ = cornice.pulsante(QStringLiteral("Stam&pa…"));
    // The guide for whoever opens this window, in the system's browser; F1 as elsewhere.
    guida_ = cornice.pulsante(QStringLiteral("G&uida"));
    guida_->setToolTip(QStringLiteral("Apre la guida nel browser (F1)"));
    connect(guida_, &QPushButton::clicked, this,
            [this] { apriGuida(servizi_, this, QStringLiteral("insegnanti")); });
    // A separate QShortcut leaves the button the Alt key that the & in its text gives it. Going
    // through click makes the key and the mouse take the same path.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, guida_,
            &QPushButton::click);
}

// The children by tables, under the buttons that change them.
QVBoxLayout *Classe::latoBambini(QVBoxLayout *colonna) {
    // The layout is returned without a parent; the addLayout in the constructor takes it over.
    // `colonna` is only passed on to piegaSeStretta, nothing is added to it here.
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(titolo(QStringLiteral("Bambini per tabellina"), this));
    auto *pulsanti = new QBoxLayout(QBoxLayout::LeftToRight);
    aggiungi_ = new QPushButton(QStringLiteral("&Aggiungi bambino…"), this);
    rinominaBambino_ = new QPushButton(QStringLiteral("Rino&mina…"), this);
    rinominaBambino_->setAccessibleName(QStringLiteral("Rinomina il bambino"));
    rinominaBambino_->setToolTip(QStringLiteral("Cambia il nome del bambino scelto"));
    togli_ = new QPushButton(QStringLiteral("&Togli dalla classe…"), this);
    vedi_ = new QPushButton(QStringLiteral("&Vedi bambino"), this);
    vedi_->setToolTip(QStringLiteral("I progressi del bambino scelto (anche doppio clic o "
                                     "Invio su una sua casella)"));
    // Review boards for the chosen child, in place of random tables: the same switch as in
    // the progress window of a PC at home.
    ripasso_ = new QPushButton(QStringLiteral("R&ipasso"), this);
    ripasso_->setCheckable(true);
    ripasso_->setToolTip(QStringLiteral("Il pulsante della tabellina a caso propone la "
                                        "tabellina che il bambino ricorda meno"));
    larghezzaAncheAcceso(ripasso_);
    // Where the screen is narrow, the last two go under the first three.
    auto *primi = new QHBoxLayout;
    primi->addWidget(aggiungi_);
    primi->addWidget(rinominaBambino_);
    primi->addWidget(togli_);
    auto *altri = new QHBoxLayout;
    altri->addWidget(vedi_);
    altri->addWidget(ripasso_);
    pulsanti->addLayout(primi);
    pulsanti->addLayout(altri);
    auto *spazio = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    pulsanti->addSpacerItem(spazio);
    // findChild gives null when no scroll area has this name, and its viewport is used at once:
    // the window's own scroll area must already exist, so this can't run before the Cornice is
    // made.
    piegaSeStretta(pulsanti, primi, altri, spazio,
                   findChild<QScrollArea *>(QLatin1String(AreaFinestra))->viewport(),
                   MisuraPiega::Contenuto, colonna);
    sinistra->addLayout(pulsanti);
    // Made without a parent because setWidget below hands it to the scroll area, which then owns
    // it.
    bambini_ = new GrigliaClasse;
    auto *scorri = new QScrollArea(this);
    scorri->setWidget(bambini_);
    scorri->setWidgetResizable(true);
    // Tab goes from the buttons straight to the cells, without a stop on the scroll area around
    // them.
    scorri->setFocusPolicy(Qt::NoFocus);
    scorreSoloInVerticale(scorri);
    sinistra->addWidget(scorri, 1);
    return sinistra;
}

// The whole class's first drops, with their legend.
QVBoxLayout *Classe::latoClasse() {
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
    // Without wrapping, the long sentence would set a minimum width for the whole right side.
    nota->setWordWrap(true);
    destra->addWidget(nota);
    return destra;
}

// Call once, after all the widgets are made: a second call would connect each button twice and
// send each change twice. The last line puts the buttons in their starting state, all off but the
// guide, since pronto_ is still false.
void Classe::collega() {
    // Fires when the teacher picks another class. Code that refills the chooser blocks this signal
    // and calls leggi itself, once.
    connect(sceltaClasse_, &QComboBox::currentIndexChanged, this, &Classe::leggi);
    connect(esporta_, &QPushButton::clicked, this, &Classe::esporta);
    connect(stampa_, &QPushButton::clicked, this, &Classe::stampa);
    connect(aggiorna_, &QPushButton::clicked, this, &Classe::leggi);
    connect(nuovaClasse_, &QPushButton::clicked, this, &Classe::nuovaClasse);
    connect(rinominaClasse_, &QPushButton::clicked, this, &Classe::rinominaClasse);
    connect(aggiungi_, &QPushButton::clicked, this, &Classe::aggiungiBambino);
    connect(rinominaBambino_, &QPushButton::clicked, this, &Classe::rinominaBambino);
    connect(togli_, &QPushButton::clicked, this, &Classe::togliBambino);
    connect(vedi_, &QPushButton::clicked, this, &Classe::vediBambino);
    // Toggled, not clicked: an assistive tool's Toggle action changes the switch without a
    // click, and must be sent as a click is. The window's own settings are made blocked.
    connect(ripasso_, &QPushButton::toggled, this, &Classe::cambiaRipasso);
    bambini_->quandoAperta([this](int riga) { apriBambino(riga); });
    // Choosing another child must refresh the buttons even though nothing is read: their
    // accessible description and the Ripasso switch belong to the child chosen.
    bambini_->quandoScelta([this](int) { aggiornaPulsanti(); });
    aggiornaPulsanti();
}

// The technical details go in the tooltip and the accessible description, so the line itself stays
// readable. Leaving `dettagli` out wipes those of the message before, and an empty text hides the
// line.
void Classe::diStato(const QString &testo, const QString &dettagli) {
    stato_->setText(testo);
    stato_->setAccessibleName(testo);
    stato_->setToolTip(dettagli);
    stato_->setAccessibleDescription(dettagli);
    stato_->setVisible(!testo.isEmpty());
}

// Answer to the first apri. After a failure pronto_ stays false, so the commands stay off and only
// the guide can be used. With no classes pronto_ is true but classeScelta is empty, which leaves
// just the new class button on.
void Classe::aperto(bool riuscito, const QList<ClasseServer> &classi, const QString &errore) {
    if (!riuscito) {
        diStato(QStringLiteral("Non riesco a collegarmi al server della scuola: controlla il "
                               "nome utente e la password, o chiedi al tecnico."),
                errore);
        return;
    }
    pronto_ = true;
    aggiornaPulsanti();
    if (classi.isEmpty()) {
        diStato(QStringLiteral("Sul server non c'è nessuna classe tua: fanne una con "
                               "«Nuova classe…»."));
        return;
    }
    diStato({});
    {
        // Adding the first item to an empty chooser changes its index, which would start a read
        // while the list is still being filled. The block ends with these braces, and the leggi
        // below makes the one read needed.
        const QSignalBlocker blocco(sceltaClasse_);
        sceltaClasse_->clear();
        for (const ClasseServer &c : classi)
            sceltaClasse_->addItem(c.nome, c.id);
    }
    sceltaClasse_->setEnabled(true);
    leggi();
}

// The id travels as the item's data, beside the name shown, so two classes of the same name stay
// distinct. An empty chooser has no current data, which turns into an empty string.
QString Classe::classeScelta() const {
    return sceltaClasse_->currentData().toString();
}

// Starts a read and returns at once; the screen keeps the old figures until mostra replaces them.
// Between the two letta_ is false, so child buttons, export and print are off while the heading
// already names the new class.
void Classe::leggi() {
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    testata_->setText(QStringLiteral("La classe %1").arg(sceltaClasse_->currentText()));
    // Filled only when empty, so that a choice made by the caller wins: aggiungiBambino, for one,
    // puts the new child's id here before calling.
    if (scegliDopo_.isEmpty()) // the same child stays chosen when the class is read again
        scegliDopo_ = bambinoScelto();
    letta_ = false;
    aggiornaPulsanti();
    // Each read takes the next number and its answer counts only if no later read was started. If
    // class A is asked as 1 and class B as 2 before A answers, A's answer finds richiesta_ at 2
    // and is dropped, whatever order the two arrive in.
    const int questa = ++richiesta_;
    lavoro_->leggi(classe, QuantiMancati, [this, questa](const DatiClasse &dati) {
        if (questa == richiesta_)
            mostra(dati);
    });
}

// Ends a read in one of three ways. On an error the old rows stay in view with letta_ still false,
// and scegliDopo_ is kept for the next try. A class no longer visible is emptied from the screen.
// Otherwise the new figures go up and letta_ becomes true.
void Classe::mostra(const DatiClasse &dati) {
    if (!dati.errore.isEmpty()) {
        diStato(QStringLiteral("Non riesco a leggere la classe dal server."), dati.errore);
        return;
    }
    if (dati.nascosta) {
        // Emptied together with the grid: rows are looked up here by the grid's row number, so the
        // two must hold the same children.
        righe_.clear();
        bambini_->mostra({});
        griglia_->mostra({});
        mancati_->clear();
        aggiornaPulsanti();
        diStato(QStringLiteral("Il server non mostra più la classe %1: non è tua, o non c'è più.")
                    .arg(sceltaClasse_->currentText()));
        return;
    }
    // A PC whose login no longer gets in (its password changed, its certificate gone)
    // sends nothing: its rows wait on it, and the technician mends the login.
    if (dati.pcSilenziosi.isEmpty())
        diStato({});
    else
        diStato(QStringLiteral("Da più di un giorno non arriva nulla da: %1. Se lì si gioca, "
                               "chiedi al tecnico.")
                    .arg(dati.pcSilenziosi.join(QStringLiteral(", "))));
    // Kept for later use: the buttons and the child commands read righe_, and stampa prints all
    // three without asking the server again. righe_ is set before the grid is filled, since a
    // choice made in the grid is looked up in it.
    righe_ = dati.righe;
    grigliaClasse_ = dati.griglia;
    mancatiClasse_ = dati.mancati;
    bambini_->mostra(dati.righe);
    // The grid has just made its first child the current one; this moves the choice to the wanted
    // child if he is still in the class. An id not found, such as that of a child just taken off,
    // leaves the first one chosen.
    for (int r = 0; r < righe_.size(); ++r)
        if (righe_.at(r).bambino.id == scegliDopo_)
            bambini_->scegliRiga(r);
    // Must be emptied here, or the next leggi would take it for a caller's wish and ignore the
    // child chosen by then.
    scegliDopo_.clear();
    griglia_->mostra(dati.griglia);
    mancati_->clear();
    for (const Mancato &m : dati.mancati)
        mancati_->addItem(testoMancato(m));
    if (dati.mancati.isEmpty())
        mancati_->addItem(QStringLiteral("Nessun errore finora."));
    // Set only now that rows, grids and list all belong to the class in the chooser; the call
    // after it turns the buttons on.
    letta_ = true;
    aggiornaPulsanti();
}

// The one place where these buttons are switched, to be called after a change to pronto_,
// occupato_, letta_, the class or the child chosen. Each condition includes the one before:
// `libero` needs the server and no change under way, `classe` also a class chosen, `bambino` also
// its figures read and a row chosen.
void Classe::aggiornaPulsanti() {
    const bool libero = pronto_ && !occupato_;
    const bool classe = libero && !classeScelta().isEmpty();
    const bool bambino = classe && letta_ && bambini_->rigaScelta() >= 0;
    nuovaClasse_->setEnabled(libero);
    rinominaClasse_->setEnabled(classe);
    aggiorna_->setEnabled(classe);
    aggiungi_->setEnabled(classe && letta_);
    rinominaBambino_->setEnabled(bambino);
    togli_->setEnabled(bambino);
    vedi_->setEnabled(bambino);
    ripasso_->setEnabled(bambino);
    // A screen reader names the child these buttons act on, the one shown chosen.
    const int r = bambini_->rigaScelta();
    const QString scelto = bambino && r < righe_.size()
                               ? QStringLiteral("Bambino scelto: %1").arg(righe_.at(r).bambino.nome)
                               : QString();
    for (QPushButton *p : {rinominaBambino_, togli_, vedi_, ripasso_})
        p->setAccessibleDescription(scelto);
    // Also puts the switch back after a click not yet confirmed, which is why cambiaRipasso reads
    // it before calling cambia.
    mostraRipasso();
    esporta_->setEnabled(classe && letta_);
    stampa_->setEnabled(classe && letta_);
}

// The range check covers both -1, when no row is chosen, and a row that righe_ doesn't have. A
// result that isn't empty therefore proves that rigaScelta is a valid index in righe_, and the
// callers rely on it.
QString Classe::bambinoScelto() const {
    const int r = bambini_->rigaScelta();
    return r >= 0 && r < righe_.size() ? righe_.at(r).bambino.id : QString();
}

// `invia` is called before this returns, so a reference is enough; `poi` is needed when the answer
// comes and is moved into the callback. `invia` must hand on the callback it is given, otherwise
// occupato_ stays true and the buttons stay off.
void Classe::cambia(const std::function<void(LavoroClasse::Esito)> &invia,
                    std::function<void(const EsitoClasse &)> poi) {
    occupato_ = true;
    aggiornaPulsanti();
    diStato(QStringLiteral("Invio al server…"));
    invia([this, poi = std::move(poi)](const EsitoClasse &esito) {
        // Cleared before `poi`, which starts a new read: leggi calls aggiornaPulsanti, and that
        // has to see the window free again.
        occupato_ = false;
        aggiornaPulsanti();
        if (!esito.riuscito()) {
            diStato(testoPer(esito), esito.dettagli);
            return;
        }
        // The message is cleared before `poi` runs, so whatever the following read reports stays
        // in view.
        diStato({});
        poi(esito);
    });
}

// Used after a class is made or renamed, since the names in the chooser come from the server. On
// failure the chooser keeps its old list and choice.
void Classe::rileggiClassi(const QString &classe) {
    lavoro_->apri(
        [this, classe](bool riuscito, const QList<ClasseServer> &classi, const QString &errore) {
            if (!riuscito) {
                diStato(QStringLiteral("Non riesco a leggere le classi dal server."), errore);
                return;
            }
            {
                // Clearing, filling and choosing would each change the index and start reads of
                // classes nobody picked; leggi runs once at the end.
                const QSignalBlocker blocco(sceltaClasse_);
                sceltaClasse_->clear();
                for (const ClasseServer &c : classi)
                    sceltaClasse_->addItem(c.nome, c.id);
                // findData gives -1 for an id no longer in the list, and max(0, -1) falls back to
                // the first class. With an empty list the index stays -1 and leggi returns at
                // once.
                sceltaClasse_->setCurrentIndex(std::max(0, sceltaClasse_->findData(classe)));
            }
            sceltaClasse_->setEnabled(!classi.isEmpty());
            leggi();
        });
}

// An empty optional means no name was given, and nothing is sent. The id to show afterwards comes
// from the server's answer, as the class has none before.
void Classe::nuovaClasse() {
    const std::optional<QString> nome = servizi_.dialoghi.chiediNome(
        this, QStringLiteral("Nuova classe"), QStringLiteral("Nome della classe:"), QString());
    if (!nome)
        return;
    cambia([this, n = *nome](LavoroClasse::Esito fatto) { lavoro_->nuovaClasse(n, fatto); },
           [this](const EsitoClasse &esito) { rileggiClassi(esito.id); });
}

void Classe::rinominaClasse() {
    // Taken before the dialog, so the class renamed is the one named in the question.
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    const QString vecchio = sceltaClasse_->currentText();
    const std::optional<QString> nome = servizi_.dialoghi.chiediNome(
        this, QStringLiteral("Rinomina la classe"),
        QStringLiteral("Nuovo nome della classe %1:").arg(vecchio), vecchio);
    if (!nome)
        return;
    cambia([this, classe,
            n = *nome](LavoroClasse::Esito fatto) { lavoro_->rinominaClasse(classe, n, fatto); },
           [this, classe](const EsitoClasse &) { rileggiClassi(classe); });
}

void Classe::aggiungiBambino() {
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    const std::optional<QString> nome = servizi_.dialoghi.chiediNome(
        this, QStringLiteral("Aggiungi bambino"),
        QStringLiteral("Nome del bambino (classe %1):").arg(sceltaClasse_->currentText()),
        QString());
    if (!nome)
        return;
    cambia([this, classe,
            n = *nome](LavoroClasse::Esito fatto) { lavoro_->nuovoBambino(classe, n, fatto); },
           [this](const EsitoClasse &esito) {
               // Set before leggi, which would otherwise put the child chosen until now in its
               // place.
               scegliDopo_ = esito.id;
               leggi();
           });
}

void Classe::rinominaBambino() {
    const QString classe = classeScelta();
    const QString bambino = bambinoScelto();
    if (classe.isEmpty() || bambino.isEmpty())
        return;
    // at() can't go out of range here: bambinoScelto has just found an id at this same row.
    const QString vecchio = righe_.at(bambini_->rigaScelta()).bambino.nome;
    const std::optional<QString> nome =
        servizi_.dialoghi.chiediNome(this, QStringLiteral("Rinomina il bambino"),
                                     QStringLiteral("Nuovo nome di %1:").arg(vecchio), vecchio);
    if (!nome)
        return;
    cambia([this, classe, bambino, n = *nome](
               LavoroClasse::Esito fatto) { lavoro_->rinominaBambino(classe, bambino, n, fatto); },
           [this, bambino](const EsitoClasse &) {
               // The grid can still be used while the change is on its way; this brings the choice
               // back to the child renamed, even if another was picked meanwhile.
               scegliDopo_ = bambino;
               leggi();
           });
}

void Classe::togliBambino() {
    const QString classe = classeScelta();
    const QString bambino = bambinoScelto();
    if (classe.isEmpty() || bambino.isEmpty())
        return;
    // Names and ids are all taken before the question is asked, so the child taken off is the one
    // the teacher read about.
    const QString nome = righe_.at(bambini_->rigaScelta()).bambino.nome;
    const QString nomeClasse = sceltaClasse_->currentText();
    const QString domanda =
        QStringLiteral("Togliere %1 dalla classe %2?\n\nI suoi progressi restano sul server; "
                       "nella classe non si vedono più.")
            .arg(nome, nomeClasse);
    if (!servizi_.dialoghi.conferma(this, QStringLiteral("Togli dalla classe"), domanda,
                                    QStringLiteral("Togli %1 dalla classe").arg(nome)))
        return;
    // No child is named for the next choice: leggi proposes the one still chosen, mostra doesn't
    // find him among the new rows, and the first child is chosen.
    cambia([this, classe,
            bambino](LavoroClasse::Esito fatto) { lavoro_->togli(classe, bambino, fatto); },
           [this](const EsitoClasse &) { leggi(); });
}

void Classe::mostraRipasso() {
    const int r = bambini_->rigaScelta();
    // Without the block, setChecked would emit toggled, and merely choosing a child with a
    // different setting would send a change to the server.
    const QSignalBlocker fermo(ripasso_);
    ripasso_->setChecked(r >= 0 && r < righe_.size() && righe_.at(r).bambino.ripasso);
}

void Classe::cambiaRipasso() {
    const QString bambino = bambinoScelto();
    // With no child there is nothing to send, so the switch is put back to off.
    if (bambino.isEmpty()) {
        mostraRipasso();
        return;
    }
    // Read before cambia, which puts the switch back to the last value read. For a child with
    // Ripasso off, a click makes this true, cambia shows off again, true is sent, and the new read
    // turns the switch on.
    const bool attivo = ripasso_->isChecked();
    cambia([this, bambino,
            attivo](LavoroClasse::Esito fatto) { lavoro_->ripasso(bambino, attivo, fatto); },
           [this, bambino](const EsitoClasse &) {
               scegliDopo_ = bambino;
               leggi();
           });
    // Until the class is read again the switch shows what the server last said (cambia
    // shows it again); a refusal leaves it there.
}

// With no child chosen this passes -1, which apriBambino ignores.
void Classe::vediBambino() {
    apriBambino(bambini_->rigaScelta());
}

// Shows the window at once with the child's name and fills it when the answer comes. The view is
// made at the first request and then reused, so it always has to be told whose figures are
// awaited.
void Classe::apriBambino(int riga) {
    if (riga < 0 || riga >= righe_.size())
        return;
    aggiornaPulsanti();
    const Bambino bambino = righe_.at(riga).bambino;
    if (!vista_)
        vista_ = new BambinoClasse(servizi_, this);
    vista_->leggendo(bambino.nome, sceltaClasse_->currentText());
    vista_->show();
    vista_->raise();
    vista_->activateWindow();
    // Counted apart from richiesta_, so reading the class again doesn't discard a child's answer.
    // If a second child is opened before the first has answered, the first one's figures are
    // dropped and can't appear under the second one's name.
    const int questa = ++richiestaBambino_;
    lavoro_->leggiBambino(bambino.id, QuantiMancati,
                          [this, questa](const DatiProgressi &dati, bool visibile) {
                              if (questa != richiestaBambino_ || !vista_)
                                  return;
                              if (visibile)
                                  vista_->mostra(dati);
                              else
                                  vista_->nascosto();
                          });
}

// Prints what mostra kept. While a class is being read the chooser already has the new name but
// the figures are still the old class's, so without letta_ they could be printed under the wrong
// name.
void Classe::stampa() {
    if (!letta_)
        return;
    const QString nome = sceltaClasse_->currentText();
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(QStringLiteral("Numerillo - Classe %1").arg(nome));
    if (!servizi_.stampa.preparaStampante(this, stampante))
        return;
    if (!stampaClasse(stampante, {nome, righe_, grigliaClasse_, mancatiClasse_},
                      servizi_.orologio.adesso()))
        diStato(QStringLiteral("La stampa non è riuscita."));
}

// Unlike stampa it needs only a class id, since the data don't come from what is on screen.
void Classe::esporta() {
    const QString classe = classeScelta();
    if (classe.isEmpty())
        return;
    const std::optional<DoveEsportare> dove = chiediDoveEsportare(servizi_.dialoghi, this);
    if (!dove)
        return;
    const QString &cartella = dove->cartella;
    const OpzioniEsporta &opzioni = dove->opzioni;
    esporta_->setEnabled(false);
    // `cartella` refers into `dove`, which is gone when this method returns; the capture copies
    // the text, so the answer can still name the folder.
    lavoro_->esporta(classe, cartella, opzioni, [this, cartella](const EsitoEsporta &esito) {
        // Restores the button through the common rules instead of simply enabling it: by now the
        // class may be in the middle of a read or a change.
        aggiornaPulsanti();
        if (!esito.riuscito) {
            servizi_.avviso.errore(this, QStringLiteral("Esporta CSV"), testoPer(esito.errore));
            return;
        }
        servizi_.dialoghi.informa(this, QStringLiteral("Esporta CSV"),
                                  riassuntoEsporta(cartella, esito));
    });
}

std::unique_ptr<Classe> apriClasse(const QString &conninfo, ServiziProgressi *servizi) {
    // The window gets no parent, so the returned pointer is its only owner and closes the
    // connection's object with it.
    return std::make_unique<Classe>(conninfo, servizi);
}

} // namespace numerillo
