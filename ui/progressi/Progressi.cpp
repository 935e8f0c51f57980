/*
 * Runs the grown-ups' progress window: the child chosen in the box drives the figures, the review
 * switch, the export and the printed sheet. aggiorna reads the store anew and fills the figures;
 * aggiornaPulsanti fits the commands to that child and to whether the store may be written. After
 * a change the box is refilled with its signal blocked, so each handler must ask for the refresh
 * itself. The list, the figures, the export and the print pass leggibile first, so a store set
 * aside meanwhile gives an error and no figures.
 */
#include "Progressi.h"

#include "AperturaVista.h"
#include "ArchivioAperto.h"
#include "Cornice.h"
#include "DoveEsportare.h"
#include "ElencoBambini.h"
#include "EsportaCsv.h"
#include "GestioneBambini.h"
#include "GrigliaProdotti.h"
#include "ParoleArchivio.h"
#include "ParoleBambini.h"
#include "ParoleEsporta.h"
#include "RipassoBambini.h"
#include "StampaProgressi.h"
#include "StileProgressi.h"
#include "Testi.h"

#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QUuid>
#include <QVBoxLayout>
#include <utility>

namespace numerillo {

namespace {

// Used by both aggiorna and stampa, so the printed sheet asks for as many products as the window
// does.
constexpr int QuantiMancati = 10;
const QString Titolo = QStringLiteral("Numerillo - Progressi");

} // namespace

Progressi::Progressi(const StatoArchivio &stato, QString connessione, QString elenco,
                     ServiziProgressi *servizi, QWidget *genitore, ModoProgressi modo)
    : QWidget(genitore), connessione_(std::move(connessione)), elenco_(std::move(elenco)),
      servizi_(servizi ? *servizi : serviziProgressiQt()), pronto_(stato.pronto()),
      modo_(std::move(modo)) {
    setWindowTitle(modo_.messoDaParte ? Titolo + QStringLiteral(" (archivio messo da parte)")
                                      : Titolo);
    Cornice cornice(this, QStringLiteral("Progressi"), {1200, 960});
    // The game's blue, with whose progress this is.
    testata_ = cornice.testata();

    barraComandi(cornice);
    problema_ = cornice.stato();
    messaggio_ = messaggioIniziale(stato);
    mostraProblema();
    QVBoxLayout *colonna = cornice.colonna();
    // A store a game set aside as damaged is said, with where it is and what it holds.
    if (!modo_.messoDaParte && !stato.percorso.isEmpty())
        elencaMessiDaParte(stato.percorso, colonna);

    // The figures of the child chosen.
    figure_ = new FigureProgressi(this);
    colonna->addWidget(figure_, 1);

    // The order counts: the box, the buttons and figure_ must exist before they are wired and
    // filled. scegliPrimoBambino works with the box's signal blocked, so the two calls after it
    // make the first read and set the buttons.
    collega();
    scegliPrimoBambino();
    aggiorna();
    aggiornaPulsanti();
}

// The child and what can be done with the children, then the window's own commands.
void Progressi::barraComandi(Cornice &cornice) {
    sceltaBambino_ = cornice.scelta(QStringLiteral("&Bambino:"), QStringLiteral("Bambino"));
    sceltaBambino_->setMinimumContentsLength(18);
    aggiungi_ = cornice.pulsante(QStringLiteral("&Aggiungi un bambino…"));
    rinomina_ = cornice.pulsante(QStringLiteral("Cambia &nome…"));
    rimuovi_ = cornice.pulsante(QStringLiteral("&Togli…"));
    rimuovi_->setAccessibleName(QStringLiteral("Togli il bambino"));
    // Review boards for the child chosen, in place of random tables.
    ripasso_ = cornice.pulsante(QStringLiteral("&Ripasso"));
    ripasso_->setCheckable(true);
    ripasso_->setToolTip(QStringLiteral("Il pulsante della tabellina a caso propone la "
                                        "tabellina che il bambino ricorda meno"));
    larghezzaAncheAcceso(ripasso_);
    cornice.aCapo();
    esporta_ = cornice.pulsante(QStringLiteral("&Esporta CSV…"));
    stampa_ = cornice.pulsante(QStringLiteral("Stam&pa…"));
    // The guide for whoever opens this window, in the system's browser; F1 as elsewhere.
    guida_ = cornice.pulsante(QStringLiteral("G&uida"));
    guida_->setToolTip(QStringLiteral("Apre la guida nel browser (F1)"));
    connect(guida_, &QPushButton::clicked, this,
            [this] { apriGuida(servizi_, this, QStringLiteral("genitori")); });
    // F1 presses the button itself, so key and mouse share one handler.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, guida_,
            &QPushButton::click);
}

// What the line under the commands says first: why the store is read-only or not usable,
// or the rows the school's server refused.
QString Progressi::messaggioIniziale(const StatoArchivio &stato) const {
    // A read-only view explains itself with modo_.perche; otherwise the line is what the opening
    // reported.
    QString messaggio = modo_.solaLettura ? modo_.perche : testoPer(stato);
    if (pronto_ && !modo_.messoDaParte) {
        // The rows the school's server refused wait on this PC: a grown-up may tell the
        // technician. Nothing is said when there are none.
        const int rifiutate = LetturaProgressi(connessione_).righeRifiutate();
        // A count above zero takes the place of the line chosen above. It is taken once, when the
        // window is built, and later reads do not renew it.
        if (rifiutate > 0)
            messaggio = rifiutate == 1
                            ? QStringLiteral("1 riga non accettata dal server della scuola")
                            : QStringLiteral("%1 righe non accettate dal server della scuola")
                                  .arg(rifiutate);
    }
    return messaggio;
}

void Progressi::collega() {
    // Fires when the choice really moves to another row. Code that refills the box blocks this
    // signal, or the figures would be read while the list is half built.
    connect(sceltaBambino_, &QComboBox::currentIndexChanged, this, [this] {
        aggiorna();
        aggiornaPulsanti();
    });
    connect(aggiungi_, &QPushButton::clicked, this, &Progressi::aggiungiBambino);
    connect(rinomina_, &QPushButton::clicked, this, &Progressi::rinominaBambino);
    connect(rimuovi_, &QPushButton::clicked, this, &Progressi::rimuoviBambino);
    // Toggled, not clicked: an assistive tool's Toggle action changes the switch without a
    // click, and must be saved as a click is. The view's own settings are made blocked.
    connect(ripasso_, &QPushButton::toggled, this, &Progressi::cambiaRipasso);
    connect(esporta_, &QPushButton::clicked, this, &Progressi::esporta);
    connect(stampa_, &QPushButton::clicked, this, &Progressi::stampa);
}

// The first named child, when there is one: the figures a grown-up most likely wants.
void Progressi::scegliPrimoBambino() {
    riempiBambini(std::nullopt);
    if (pronto_) {
        std::optional<QString> primo;
        // Row 0 is "Tutti i bambini", so the search starts at 1 and skips the child whose second
        // role says predefinito. With the rows Tutti, Senza nome, Anna, Bruno it stops at Anna,
        // row 2; with no named child the choice stays on row 0.
        for (int i = 1; i < sceltaBambino_->count() && !primo; ++i)
            if (!sceltaBambino_->itemData(i, Qt::UserRole + 1).toBool())
                primo = sceltaBambino_->itemData(i).toString();
        if (primo) {
            const QSignalBlocker blocco(sceltaBambino_); // the figures are read once, after
            scegliBambino(primo);
        }
    }
}

Progressi::~Progressi() {
    // With propria false the connection is left open for whoever opened it. Both openers below
    // pass true, so their windows close the connection they were given.
    if (modo_.propria)
        chiudiArchivio(connessione_);
}

void Progressi::mostraProblema() {
    // A failed read outranks what the opening said: it is what is wrong now, and stays
    // said until a read of the same thing goes well.
    const QString testo = !erroreBambini_.isEmpty()  ? erroreBambini_
                          : !erroreFigure_.isEmpty() ? erroreFigure_
                                                     : messaggio_;
    problema_->setText(testo);
    problema_->setAccessibleName(testo);
    problema_->setVisible(!pronto_ || !testo.isEmpty());
}

// To be asked right before a read. It writes errore only when the store is no longer in its place
// and leaves it untouched otherwise, so callers pass an empty text or set it again after their
// read.
bool Progressi::leggibile(QString &errore) const {
    if (GuardiaArchivio(connessione_).alSuoPosto())
        return true;
    errore = testoArchivioSpostato();
    return false;
}

// Adds a row with a text and an "Apri…" button for each store set aside beside this one. The lists
// messi_, righeMessi_ and apriMessi_ grow together, so one index means the same store in all
// three.
void Progressi::elencaMessiDaParte(const QString &percorso, QVBoxLayout *colonna) {
    // What a game carried from each into this store is said with it.
    for (const ArchivioMessoDaParte &m :
         archiviMessiDaParte(percorso, pronto_ ? connessione_ : QString())) {
        auto *riga = new QHBoxLayout;
        auto *testo = new QLabel(testoMessoDaParte(m), this);
        testo->setTextFormat(Qt::PlainText); // a path as the system has it
        testo->setProperty("ruolo", QStringLiteral("stato"));
        testo->setWordWrap(true);
        testo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        testo->setAccessibleName(testo->text());
        auto *apri = new QPushButton(QStringLiteral("Apri…"), this);
        apri->setAccessibleName(QStringLiteral("Apri l'archivio messo da parte"));
        apri->setToolTip(QStringLiteral("Guarda, esporta o stampa i progressi che contiene, "
                                        "senza cambiarlo"));
        // When m.gocce has no value the row still tells of the store, but its button stays off.
        apri->setEnabled(m.gocce.has_value());
        // Taken before the append below, so it is this store's own place: 0 for the first row, 1
        // for the second. The button keeps the number by value.
        const int indice = int(messi_.size());
        connect(apri, &QPushButton::clicked, this, [this, indice] { apriMessoDaParte(indice); });
        riga->addWidget(testo, 1);
        riga->addWidget(apri, 0, Qt::AlignTop);
        colonna->addLayout(riga);
        messi_.append(m.percorso);
        righeMessi_.append(testo);
        apriMessi_.append(apri);
    }
}

// Opens a store set aside in a read-only window of its own. Gives null for an index out of range
// or a store that does not open, the latter after telling the user. The window deletes itself when
// closed, so the pointer must not be used after that.
Progressi *Progressi::apriMessoDaParte(int indice) {
    if (indice < 0 || indice >= messi_.size())
        return nullptr;
    // A new name at each opening: the same store can be shown in two windows, and closing one,
    // which closes its connection by name, leaves the other's open.
    const QString connessione = QStringLiteral("numerillo-messo-da-parte-") +
                                QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The qualifier is needed: inside the class the plain name finds the member, which hides the
    // free function.
    AperturaVista a = numerillo::apriMessoDaParte(messi_[indice], connessione);
    if (!a.stato.pronto()) {
        servizi_.avviso.errore(this, QStringLiteral("Archivio messo da parte"), testoPer(a.stato));
        return nullptr;
    }
    // copia and inUso travel in the mode, which the window keeps in modo_ for as long as it lives.
    ModoProgressi modo{true, testoSolaLettura(a.perche), true, true, a.copia, a.inUso};
    // No start-up list of its own: nothing is changed in it.
    auto *finestra = new Progressi(a.stato, connessione, QString(), &servizi_, nullptr, modo);
    // The window is made without a parent, so nothing else would delete it.
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    finestra->show();
    return finestra;
}

// Rebuilds the box and chooses `scegli`, or all the children for nothing. The signal stays blocked
// until the end, so neither figures nor buttons follow: the caller refreshes them.
void Progressi::riempiBambini(const std::optional<QString> &scegli) {
    const QSignalBlocker blocco(sceltaBambino_);
    sceltaBambino_->clear();
    // This row gets no id, and bambinoScelto takes the missing data to mean all the children.
    sceltaBambino_->addItem(QStringLiteral("Tutti i bambini"));
    if (pronto_ && leggibile(erroreBambini_)) {
        const LetturaProgressi lettura(connessione_);
        for (const Bambino &b : lettura.bambini()) {
            // The id is the row's main data, used to find the child again; whether it is the
            // default child goes in the next role, which aggiornaPulsanti and scegliPrimoBambino
            // read.
            sceltaBambino_->addItem(b.nome, b.id);
            sceltaBambino_->setItemData(sceltaBambino_->count() - 1, b.predefinito,
                                        Qt::UserRole + 1);
        }
        // Asked after bambini(), whose outcome it reports; a read that went well gives an empty
        // text and so clears an earlier error.
        erroreBambini_ = testoPer(lettura.errore());
        mostraProblema();
    }
    const int i = scegli ? sceltaBambino_->findData(*scegli) : 0;
    // findData gives -1 for an id no longer in the list, and max turns that into row 0, so some
    // row is always chosen.
    sceltaBambino_->setCurrentIndex(std::max(0, i));
}

std::optional<QString> Progressi::bambinoScelto() const {
    const QVariant id = sceltaBambino_->currentData();
    if (!id.isValid())
        return std::nullopt;
    return id.toString();
}

// Unlike riempiBambini, an unknown id leaves the choice as it was. Unless the caller blocks the
// box, a real move also refreshes figures and buttons through its signal.
void Progressi::scegliBambino(const std::optional<QString> &id) {
    const int i = id ? sceltaBambino_->findData(*id) : 0;
    if (i >= 0)
        sceltaBambino_->setCurrentIndex(i);
}

QString Progressi::nomeScelto() const {
    // Lower case, unlike the row in the box, because the name ends a sentence such as "Progressi
    // di tutti i bambini".
    return bambinoScelto() ? sceltaBambino_->currentText() : QStringLiteral("tutti i bambini");
}

// Reads the chosen child's figures again and shows them, or hides them when the store is not ready
// or the read fails. It leaves the buttons alone; aggiornaPulsanti sees to those.
void Progressi::aggiorna() {
    if (!pronto_) {
        testata_->setText(QStringLiteral("Progressi"));
        figure_->svuota();
        figure_->setVisible(false);
        return;
    }
    testata_->setText(QStringLiteral("Progressi di %1").arg(nomeScelto()));
    DatiProgressi dati;
    QString errore;
    if (leggibile(errore)) {
        dati = leggiProgressi(LetturaProgressi(connessione_), bambinoScelto(), QuantiMancati);
        errore = testoPer(dati.errore);
    }
    // Stored even when empty: that is how a good read takes back the error of an earlier one.
    erroreFigure_ = errore;
    mostraProblema();
    // A store that could not be read is no empty history: no figure is shown as if it were.
    if (errore.isEmpty())
        figure_->mostra(dati);
    else
        figure_->svuota();
    figure_->setVisible(errore.isEmpty());
    // Comes last because it marks the figures just filled and adds to the header. The header was
    // set afresh above, so the addition does not pile up from one refresh to the next.
    if (errore.isEmpty())
        mostraRipasso();
}

void Progressi::aggiornaPulsanti() {
    // True for one chosen child who is not the default one: renaming, removing and the review
    // switch need such a child.
    const bool nominato =
        bambinoScelto().has_value() && !sceltaBambino_->currentData(Qt::UserRole + 1).toBool();
    const bool cambia = pronto_ && !modo_.solaLettura;
    aggiungi_->setEnabled(cambia);
    rinomina_->setEnabled(cambia && nominato);
    rimuovi_->setEnabled(cambia && nominato);
    esporta_->setEnabled(pronto_);
    stampa_->setEnabled(pronto_);
    sceltaBambino_->setEnabled(pronto_);
    figure_->abilita(pronto_);
    // The switch shows the child's own setting; the default child plays without a name,
    // and so without a memory of his own.
    QString errore;
    // Three outcomes: on, off, or nothing when there is no named child or no setting could be
    // read, and nothing turns the switch off and disables it. For a child with review on in a
    // read-only store, the switch shows on but cannot be moved.
    const std::optional<bool> ripasso =
        pronto_ && nominato && leggibile(errore)
            ? RipassoBambini(connessione_, elenco_).attivo(*bambinoScelto())
            : std::nullopt;
    ripasso_->setEnabled(cambia && ripasso.has_value());
    // Unblocked, passing from a child with review on to one with it off would run cambiaRipasso
    // and save a setting nobody changed.
    const QSignalBlocker fermo(ripasso_);
    ripasso_->setChecked(ripasso.value_or(false));
}

void Progressi::aggiungiBambino() {
    const std::optional<QString> nome =
        servizi_.dialoghi.chiediNome(this, QStringLiteral("Aggiungi un bambino"),
                                     QStringLiteral("Nome del bambino:"), QString());
    // No value means the question was dismissed. A name that was given is not checked here: a
    // refusal comes back from GestioneBambini in esito.errore.
    if (!nome)
        return;
    GestioneBambini gestione(connessione_, elenco_);
    const EsitoBambini esito = gestione.aggiungi(*nome);
    if (!esito.riuscito) {
        servizi_.avviso.errore(this, QStringLiteral("Aggiungi un bambino"), testoPer(esito.errore));
        return;
    }
    // The new id makes the added child the chosen one, so the refresh below shows that child's
    // figures.
    riempiBambini(esito.id);
    aggiorna();
    aggiornaPulsanti();
    // Said after the refresh, because the child has been added even when the start-up list could
    // not be written.
    if (const QString avviso = avvisoPer(esito); !avviso.isEmpty())
        servizi_.avviso.errore(this, QStringLiteral("Aggiungi un bambino"), avviso);
}

void Progressi::rinominaBambino() {
    const std::optional<QString> id = bambinoScelto();
    if (!id)
        return;
    const QString vecchio = sceltaBambino_->currentText();
    const std::optional<QString> nome =
        servizi_.dialoghi.chiediNome(this, QStringLiteral("Cambia nome"),
                                     QStringLiteral("Nuovo nome di %1:").arg(vecchio), vecchio);
    if (!nome)
        return;
    GestioneBambini gestione(connessione_, elenco_);
    const EsitoBambini esito = gestione.rinomina(*id, *nome);
    if (!esito.riuscito) {
        servizi_.avviso.errore(this, QStringLiteral("Cambia nome"), testoPer(esito.errore));
        return;
    }
    // The id outlives the rename, so it finds the same child under the new name.
    riempiBambini(id);
    testata_->setText(QStringLiteral("Progressi di %1").arg(nomeScelto()));
    aggiornaPulsanti();
    if (const QString avviso = avvisoPer(esito); !avviso.isEmpty())
        servizi_.avviso.errore(this, QStringLiteral("Cambia nome"), avviso);
}

void Progressi::rimuoviBambino() {
    const std::optional<QString> id = bambinoScelto();
    if (!id)
        return;
    // Kept before anything changes: once the box is refilled its text is "Tutti i bambini", while
    // the messages below still need the child's name.
    const QString nome = sceltaBambino_->currentText();
    const QString domanda =
        QStringLiteral("Togliere %1?\n\nSi cancellano per sempre tutte le sue partite, tutte le "
                       "risposte date e tutte le tabelline finite. Non si può tornare indietro.")
            .arg(nome);
    // Nothing is deleted before a yes; any other answer leaves store and window as they were.
    if (!servizi_.dialoghi.conferma(this, QStringLiteral("Togli %1").arg(nome), domanda,
                                    QStringLiteral("Togli %1 e i suoi progressi").arg(nome)))
        return;
    GestioneBambini gestione(connessione_, elenco_);
    const EsitoBambini esito = gestione.rimuovi(*id);
    if (!esito.riuscito) {
        servizi_.avviso.errore(this, QStringLiteral("Togli %1").arg(nome), testoPer(esito.errore));
        return;
    }
    // The removed child cannot stay chosen, so the view goes back to all the children before the
    // closing message appears.
    riempiBambini(std::nullopt);
    aggiorna();
    aggiornaPulsanti();
    // esito.righe is the count given back by the removal: 1 reads "cancellata 1 riga", 240 reads
    // "cancellate 240 righe".
    servizi_.dialoghi.informa(
        this, QStringLiteral("Togli %1").arg(nome),
        QStringLiteral("%1 non c'è più: %2 dall'archivio.")
            .arg(nome, esito.righe == 1 ? QStringLiteral("cancellata 1 riga")
                                        : QStringLiteral("cancellate %1 righe").arg(esito.righe)));
    if (const QString avviso = avvisoPer(esito); !avviso.isEmpty())
        servizi_.avviso.errore(this, QStringLiteral("Togli %1").arg(nome), avviso);
}

void Progressi::esporta() {
    const std::optional<DoveEsportare> dove = chiediDoveEsportare(servizi_.dialoghi, this);
    if (!dove)
        return;
    const QString &cartella = dove->cartella;
    const OpzioniEsporta &opzioni = dove->opzioni;
    EsitoEsporta esito;
    QString errore;
    // When the store has moved the export is skipped and errore already holds the reason; esito
    // keeps its initial values, and the test below relies on riuscito being false among them.
    if (leggibile(errore)) {
        // With no child chosen the filter is empty and the export covers all of them.
        esito = esportaCsv(connessione_, cartella, bambinoScelto(), opzioni);
        errore = testoPer(esito.errore);
    }
    if (!esito.riuscito) {
        servizi_.avviso.errore(this, QStringLiteral("Esporta CSV"), errore);
        return;
    }
    servizi_.dialoghi.informa(this, QStringLiteral("Esporta CSV"),
                              riassuntoEsporta(cartella, esito));
}

void Progressi::stampa() {
    // Read first: a store that cannot be read prints no empty sheet.
    DatiProgressi letti;
    QString errore;
    if (leggibile(errore)) {
        letti = leggiProgressi(LetturaProgressi(connessione_), bambinoScelto(), QuantiMancati);
        errore = testoPer(letti.errore);
    }
    // The window follows the failure as it would in aggiorna: the figures go away and the line
    // tells why, so the screen does not keep showing what could no longer be read.
    if (!errore.isEmpty()) {
        erroreFigure_ = errore;
        mostraProblema();
        figure_->svuota();
        figure_->setVisible(false);
        servizi_.avviso.errore(this, QStringLiteral("Stampa"), errore);
        return;
    }
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(QStringLiteral("Numerillo - Progressi di %1").arg(nomeScelto()));
    // A false answer ends the print without a message; only a failure of the printing itself is
    // reported.
    if (!servizi_.stampa.preparaStampante(this, stampante))
        return;
    // Built from the read made above and not from the figures on screen, so the sheet has what the
    // store held when the print was asked for.
    const ProgressiDaStampare dati{nomeScelto(), letti.griglia, letti.punteggi, letti.mancati,
                                   letti.giorni};
    if (!stampaProgressi(stampante, dati, servizi_.orologio.adesso()))
        servizi_.avviso.errore(this, QStringLiteral("Stampa"),
                               QStringLiteral("La stampa non è riuscita."));
}

void Progressi::mostraRipasso() {
    const std::optional<QString> id = bambinoScelto();
    RipassoBambini ripasso(connessione_, elenco_);
    // Stops for all the children, for review off and for a setting that could not be read, which
    // counts as off here.
    if (!id || !ripasso.attivo(*id).value_or(false))
        return;
    // The child's tries and the present moment give the tables due; the same list marks the
    // figures and, by its length, words the header: three tables due pass 3 to
    // testoDaRipassareOggi.
    const QList<int> dovuti = dovutiOggi(ripasso.prove(*id), QDateTime::currentDateTime());
    figure_->segnaRipasso(dovuti);
    testata_->setText(testata_->text() + testoDaRipassareOggi(int(dovuti.size())));
}

void Progressi::cambiaRipasso() {
    const std::optional<QString> id = bambinoScelto();
    if (!id)
        return;
    RipassoBambini ripasso(connessione_, elenco_);
    // When toggled arrives the switch has already moved, so isChecked() is the new setting to
    // save.
    if (const auto fatto = ripasso.imposta(*id, ripasso_->isChecked()); !fatto)
        servizi_.avviso.errore(
            this, QStringLiteral("Ripasso"),
            QStringLiteral("Non riesco a cambiare il ripasso: %1").arg(testoPer(fatto.errore())));
    // Runs after a failure too: aggiornaPulsanti reads the stored setting again and puts the
    // switch back to it.
    aggiorna();
    aggiornaPulsanti();
}

std::unique_ptr<Progressi> apriProgressi(ServiziProgressi *servizi) {
    const QString percorso = percorsoArchivio();
    const QString connessione = QStringLiteral("numerillo-progressi");
    // The view may run beside a game: it never sets aside the file the game writes, and
    // brings an older one up to date as the game does. A store it may not change is shown
    // all the same, read-only.
    const AperturaVista a = apriPerVista(percorso, connessione);
    // The reason is worded only for a read-only store. The true after it makes the window close
    // the connection at its end, and the false marks an ordinary store, so the title stays plain,
    // refused rows are counted and stores set aside are listed.
    ModoProgressi modo{a.solaLettura, a.solaLettura ? testoSolaLettura(a.perche) : QString(),
                       true,          false,
                       nullptr,       nullptr};
    // No parent is given, since the returned pointer owns the window and a parent would delete it
    // a second time. The window is not shown yet: that is left to the caller.
    return std::make_unique<Progressi>(a.stato, connessione, percorsoElenco(percorso), servizi,
                                       nullptr, modo);
}

} // namespace numerillo
