#include "TastieraTabelle.h"

#include "Frasi.h"
#include "NomiAccessibili.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <numeric>

namespace numerillo {

TastieraTabelle::TastieraTabelle(GiocoTabelle &gioco, ControlliTastiera controlli,
                                 std::function<void()> aggiorna)
    : QObject(controlli.finestra), gioco_(gioco), c_(std::move(controlli)),
      aggiorna_(std::move(aggiorna)) {
    std::iota(ordineTessere_.begin(), ordineTessere_.end(), 0);
    const auto &casa = gioco_.geometria().LblVal;
    std::stable_sort(ordineTessere_.begin(), ordineTessere_.end(), [&casa](int a, int b) {
        return std::pair(casa[a].Top, casa[a].Left) < std::pair(casa[b].Top, casa[b].Left);
    });
    for (const int i : ordineTessere_) {
        c_.tessere[i]->setFocusPolicy(Qt::TabFocus);
        c_.tessere[i]->setTasti([this, i](QKeyEvent *e) { return tastoTessera(i, e); });
    }
    for (Etichetta *pulsante : c_.pulsanti)
        pulsante->setFocusPolicy(Qt::TabFocus);
    for (Immagine *icona : c_.icone)
        icona->setFocusPolicy(Qt::TabFocus);
    for (QWidget *contatore : c_.contatori)
        contatore->setFocusPolicy(Qt::TabFocus);
    // A carried tile leaves the focus on the slot it is over: keys there move the tile.
    for (Etichetta *casella : c_.caselle)
        casella->setTasti([this](QKeyEvent *e) {
            return portaConTastiera() && tastoTessera(gioco_.stato().IdxTrascina, e);
        });
    // Keys, presses and touches of every part of the window pass here first, shortcuts
    // of the report box included.
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *prima, QWidget *ora) {
        if (spostando_)
            return;
        // What happened is told once, by the control the focus was sent to.
        esito_.clear();
        annunciato_ = nullptr;
        // The control left loses what it told only once the focus has left it: Qt tells
        // screen readers of this change before the focus moves, and Orca would take it
        // for a change of the control it is reading.
        if (prima && dellaFinestra(prima)) {
            lasciato_ = prima;
            QTimer::singleShot(0, this, [this] {
                lasciato_ = nullptr;
                aggiorna_();
            });
        }
        // Leaving a tile carried with the keyboard (Tab, a click elsewhere) puts it back,
        // and the control reached says so.
        if (portaConTastiera()) {
            const int i = gioco_.stato().IdxTrascina;
            annulla();
            if (ora && dellaFinestra(ora)) {
                esito_ = gioco_.stato().LblVal[i].Caption.trimmed() +
                         QStringLiteral(" torna al suo posto");
                annunciato_ = ora;
                aggiorna_();
            } else {
                // The window lost the focus: it finds it on the tile when it comes back.
                spostando_ = true;
                c_.tessere[i]->setFocus(Qt::OtherFocusReason);
                spostando_ = false;
            }
        }
    });
}

TastieraTabelle::~TastieraTabelle() {
    // Focus moves while the window's parts go: nothing here may answer it by then.
    disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(this);
}

std::vector<QWidget *> TastieraTabelle::ordine() const {
    std::vector<QWidget *> ordine;
    for (const int i : ordineTessere_)
        ordine.push_back(c_.tessere[i]);
    ordine.push_back(c_.interruttore);
    ordine.insert(ordine.end(), c_.pulsanti.begin(), c_.pulsanti.end());
    ordine.insert(ordine.end(), c_.contatori.begin(), c_.contatori.end());
    ordine.insert(ordine.end(), c_.icone.begin(), c_.icone.end());
    if (QPlainTextEdit *prospetto = c_.prospetto())
        ordine.push_back(prospetto);
    return ordine;
}

bool TastieraTabelle::spostaFuoco(bool avanti) {
    // Kept here rather than in Qt's focus chain: controls change their place in it as
    // tiles are laid and the report box is made.
    // A control being disabled under the focus (the switch, locked by a pressed tile)
    // hands it to the window itself, where Space does nothing, never to the next control:
    // a table button there would deal a new table under the drag.
    QWidget *fuoco = c_.finestra->focusWidget();
    // From the slot a carried tile is over, Tab goes on from the tile.
    if (portaConTastiera() &&
        std::find(c_.caselle.begin(), c_.caselle.end(), fuoco) != c_.caselle.end())
        fuoco = c_.tessere[gioco_.stato().IdxTrascina];
    if (fuoco && fuoco != c_.finestra && !fuoco->isEnabled()) {
        c_.finestra->setFocus(Qt::OtherFocusReason);
        return true;
    }
    const std::vector<QWidget *> ordine = this->ordine();
    const auto n = static_cast<std::ptrdiff_t>(ordine.size());
    const auto qui = std::find(ordine.begin(), ordine.end(), fuoco) - ordine.begin();
    for (std::ptrdiff_t passo = 1; passo <= n; ++passo) {
        const std::ptrdiff_t posto =
            qui == n ? (avanti ? passo - 1 : n - passo) : (qui + (avanti ? passo : -passo) + n) % n;
        QWidget *w = ordine[static_cast<std::size_t>(posto)];
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return false;
}

bool TastieraTabelle::dellaFinestra(QObject *oggetto) const {
    return oggetto->isWidgetType() && static_cast<QWidget *>(oggetto)->window() == c_.finestra;
}

bool TastieraTabelle::eventFilter(QObject *oggetto, QEvent *e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        if (!dellaFinestra(oggetto) || !trascinaIlPuntatore())
            break;
        // The mouse or a finger holds a tile: keys reach nothing, shortcuts included;
        // Escape puts the tile back.
        auto *tasto = static_cast<QKeyEvent *>(e);
        if (e->type() == QEvent::KeyPress && tasto->key() == Qt::Key_Escape)
            annulla();
        e->accept();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
        // The mouse or a finger takes over from the keyboard: the carried tile goes back.
        if (!dellaFinestra(oggetto))
            break;
        esito_.clear();
        annunciato_ = nullptr;
        if (portaConTastiera()) {
            // The focus goes back home with the tile, as it left it.
            const int i = gioco_.stato().IdxTrascina;
            appenaPresa_ = false;
            gioco_.annullaTrascinamento();
            fuocoCon(c_.tessere[i], {});
        }
        break;
    default:
        break;
    }
    if (e->type() == QEvent::KeyPress && oggetto->isWidgetType() && dellaFinestra(oggetto)) {
        auto *w = static_cast<QWidget *>(oggetto);
        const bool pulsante =
            std::find(c_.pulsanti.begin(), c_.pulsanti.end(), w) != c_.pulsanti.end();
        const bool icona = std::find(c_.icone.begin(), c_.icone.end(), w) != c_.icone.end();
        const bool contatore =
            std::find(c_.contatori.begin(), c_.contatori.end(), w) != c_.contatori.end();
        const auto *tasto = static_cast<QKeyEvent *>(e);
        const bool solo = (tasto->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if ((pulsante || icona) && tastoAttiva(tasto)) {
            if (!tasto->isAutoRepeat())
                attivaDaTastiera(w, pulsante);
            return true;
        }
        if (solo && tasto->key() == Qt::Key_P) {
            // Not while a tile is carried: the focus on its slot is what carries it.
            if (!portaConTastiera() && !tasto->isAutoRepeat())
                diContatori();
            return true;
        }
        if (contatore && (tasto->key() == Qt::Key_Escape || tastoAttiva(tasto))) {
            tornaAlGioco();
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && oggetto == c_.interruttore) {
        // The switch answers Enter as well as Space, as every control of the game does.
        const auto *tasto = static_cast<QKeyEvent *>(e);
        if (tasto->key() != Qt::Key_Space && tastoAttiva(tasto)) {
            if (c_.interruttore->isEnabled() && !tasto->isAutoRepeat())
                c_.interruttore->click();
            return true;
        }
    }
    return false;
}

bool TastieraTabelle::tastoTessera(int i, QKeyEvent *e) {
    if (portaConTastiera() && gioco_.stato().IdxTrascina == i) {
        const int riga = gioco_.stato().RigaTastiera;
        if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) {
            appenaPresa_ = false;
            portaSopraRiga(rigaLibera(riga, e->key() == Qt::Key_Up ? -1 : 1));
        } else if (e->key() == Qt::Key_Escape)
            rimetti();
        else if (e->key() == Qt::Key_H && e->modifiers() == Qt::NoModifier) {
            // The keys told again on request: by the tile itself, which takes the focus
            // (a name changed under the focus is not read); the arrows go on from there.
            appenaPresa_ = true;
            fuocoCon(c_.tessere[i], {});
        } else if (tastoAttiva(e)) {
            // A held key's repeats neither drop nor pick up again.
            if (!e->isAutoRepeat())
                posa(i);
        } else
            return false;
        return true;
    }
    if (!tastoAttiva(e))
        return false;
    if (!e->isAutoRepeat())
        prendi(i);
    return true;
}

void TastieraTabelle::prendi(int i) {
    if (gioco_.stato().Trascinando || !gioco_.tesseraLibera(i))
        return;
    gioco_.premiTessera(i, Mezzo::Tastiera);
    // The keys are told at the first pick-up only; H tells them again.
    appenaPresa_ = !aiutoDato_;
    aiutoDato_ = true;
    portaSopraRiga(rigaLibera(NumRighe - 1, 1));
}

void TastieraTabelle::portaSopraRiga(int riga) {
    gioco_.portaSopraRiga(riga);
    fuocoCon(c_.caselle[riga], {});
}

void TastieraTabelle::fuocoCon(QWidget *w, const QString &esito) {
    esito_ = esito;
    annunciato_ = esito.isEmpty() ? nullptr : w;
    spostando_ = true;
    QWidget *prima = c_.finestra->focusWidget();
    lasciato_ = prima != w ? prima : nullptr;
    // The names first: the focus event that follows is what a screen reader reads them on.
    aggiorna_();
    if (!w->hasFocus())
        w->setFocus(Qt::TabFocusReason);
    spostando_ = false;
    lasciato_ = nullptr;
    aggiorna_();
}

void TastieraTabelle::posa(int i) {
    appenaPresa_ = false;
    const QString valore = gioco_.stato().LblVal[i].Caption.trimmed();
    const QString casella = rigaParlata(gioco_, gioco_.stato().RigaTastiera);
    // The drum roll shows the state before the focus moves on: the slot that has the
    // focus keeps its name until then.
    lasciato_ = c_.finestra->focusWidget();
    const Esito goccia = gioco_.rilasciaTessera(i);
    const bool posata = goccia.esatta();
    QString esito = posata ? QStringLiteral("Giusto: %1 su %2").arg(valore, casella)
                           : QStringLiteral("Sbagliato: %1 non va su %2").arg(valore, casella);
    if (posata && goccia.finita)
        esito += QStringLiteral(". ") +
                 fraseFine(gioco_.stato().TavolaRipasso, gioco_.stato().NumTab,
                           gioco_.stato().LblPunti.trimmed(), gioco_.stato().Tentativi,
                           gioco_.stato().Errori, gioco_.stato().Esatti);
    else if (posata)
        esito += QStringLiteral(". ") + fraseMancano(libere());
    // A wrong tile is back home, and the focus with it.
    fuocoCon(posata ? dopoPosa(i) : c_.tessere[i], esito);
}

void TastieraTabelle::rimetti() {
    const int i = gioco_.stato().IdxTrascina;
    appenaPresa_ = false;
    // Shown with the focus moved, not before.
    gioco_.annullaTrascinamento();
    fuocoCon(c_.tessere[i], QStringLiteral("Rimessa al suo posto"));
}

QWidget *TastieraTabelle::dopoPosa(int i) const {
    // The next free tile in reading order; after the last one, the next table's button
    // (the first table's after the tenth): never the switch, whose click clears the
    // whole report.
    const auto da = std::find(ordineTessere_.begin(), ordineTessere_.end(), i);
    for (std::size_t passo = 1; passo < ordineTessere_.size(); ++passo) {
        const auto posto = static_cast<std::size_t>(da - ordineTessere_.begin()) + passo;
        const int j = ordineTessere_[posto % ordineTessere_.size()];
        if (gioco_.tesseraLibera(j))
            return c_.tessere[j];
    }
    return c_.pulsanti[gioco_.stato().NumTab % NumPulsanti];
}

void TastieraTabelle::fuocoSuTessere(const QString &esito) {
    for (const int i : ordineTessere_) {
        if (gioco_.tesseraLibera(i)) {
            fuocoCon(c_.tessere[i], esito);
            return;
        }
    }
}

int TastieraTabelle::rigaLibera(int da, int verso) const {
    // Slots already filled are passed by: a tile can only be wrong there, and a child who
    // cannot see them would count them on every move.
    for (int passo = 1; passo <= NumRighe; ++passo) {
        const int riga = ((da + verso * passo) % NumRighe + NumRighe) % NumRighe;
        if (!gioco_.casellaCoperta(riga))
            return riga;
    }
    return ((da + verso) % NumRighe + NumRighe) % NumRighe;
}

int TastieraTabelle::libere() const {
    int n = 0;
    for (int i = 0; i < NumTessere; ++i)
        n += gioco_.tesseraLibera(i) ? 1 : 0;
    return n;
}

void TastieraTabelle::attivaDaTastiera(QWidget *w, bool pulsante) {
    const int tabella = gioco_.stato().NumTab;
    const bool ripasso = gioco_.stato().TavolaRipasso;
    const int posate = NumTessere - libere();
    const bool suoni = gioco_.programma().SuoniAttivi;
    // A table button is past the last icon, and is none of them.
    const Icona icona = numerillo::icona(
        static_cast<int>(std::find(c_.icone.begin(), c_.icone.end(), w) - c_.icone.begin()));
    QPointer<QWidget> finestra = c_.finestra;
    dynamic_cast<Attivabile *>(w)->attiva();
    // Quit, or the information window closed: the focus is where it was.
    if (!finestra || !finestra->isVisible() || icona == Icona::Informazioni || icona == Icona::Fine)
        return;
    const bool nuova = pulsante || icona == Icona::Caso ||
                       (icona == Icona::Sequenza && gioco_.stato().NumTab != tabella);
    if (nuova) {
        // What a new table dropped is said before the new one.
        QString esito = posate > 0 && posate < NumTessere
                            ? fraseLasciata(ripasso, tabella, posate) + QStringLiteral(". ")
                            : QString();
        esito += gioco_.stato().TavolaRipasso
                     ? QStringLiteral("Ripasso")
                     : QStringLiteral("Tabellina del %1").arg(gioco_.stato().NumTab);
        fuocoSuTessere(esito);
        return;
    }
    switch (icona) {
    case Icona::Azzera:
        fuocoSuTessere(FraseAzzera);
        break;
    case Icona::Sequenza:
        fuocoSuTessere(QStringLiteral("La tabellina del 10 è l'ultima"));
        break;
    case Icona::Prospetto:
        fuocoSulProspetto(QStringLiteral("Prospetto: ") +
                          ultimoBloccoParlato(gioco_.stato().Prospetto));
        break;
    case Icona::Spiegazioni:
        fuocoSulProspetto(QStringLiteral("Spiegazioni. ") + testoTastiera());
        break;
    case Icona::Suoni:
        fuocoSuTessere(suoni ? QStringLiteral("Suoni spenti") : QStringLiteral("Suoni accesi"));
        break;
    default:
        break;
    }
}

void TastieraTabelle::fuocoSulProspetto(const QString &esito) {
    // The box has just been filled, and Qt tells a screen reader of its new text and caret
    // a moment later: reaching Orca after the focus, they would make it take the box as
    // already read and say nothing. The focus follows once they are past.
    QTimer::singleShot(AttesaProspettoMs, this, [this, esito] {
        QPlainTextEdit *box = c_.prospetto();
        if (box && box->isVisible())
            fuocoCon(box, esito);
    });
}

void TastieraTabelle::diContatori() {
    const QString esercizio = gioco_.stato().TavolaRipasso
                                  ? QStringLiteral("Ripasso")
                                  : QStringLiteral("Tabellina del %1").arg(gioco_.stato().NumTab);
    const QString punti =
        gioco_.stato().pannelloPunteggio ? gioco_.stato().LblPunti.trimmed() : QString();
    fuocoCon(c_.contatori[0],
             fraseContatori(esercizio, gioco_.stato().Tentativi, gioco_.stato().Errori,
                            gioco_.stato().Esatti, libere(), punti));
}

void TastieraTabelle::tornaAlGioco() {
    if (libere() == 0)
        fuocoCon(c_.pulsanti[gioco_.stato().NumTab % NumPulsanti], {});
    else
        fuocoSuTessere();
}

void TastieraTabelle::annulla() {
    if (!gioco_.stato().Trascinando)
        return;
    appenaPresa_ = false;
    gioco_.annullaTrascinamento();
    aggiorna_();
}

} // namespace numerillo
