#include "Tabelle.h"

#include "AccessibileProspetto.h"
#include "AspettoTabelle.h"
#include "CartellaSuoni.h"
#include "CentraFinestra.h"
#include "ConfermaUscita.h"
#include "Immagini.h"
#include "LayoutTabelle.h"
#include "MenuProspetto.h"
#include "NomiAccessibili.h"
#include "Testi.h"
#include "VerificaRisoluzione.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTextOption>
#include <QWindow>
#include <algorithm>
#include <numeric>

namespace numerillo {

namespace {

const QString FiguraIcona = Immagini::figura("icon-window");

QSize pixelFinestra(float larghezza) {
    return pixelDa({0, 0, larghezza, AltezzaFinestra}).size();
}

constexpr float MargineSfondo = 80; // the background lies this far inside every edge

Rett sfondoAdattato(float larghezza) {
    return {MargineSfondo, MargineSfondo, larghezza - 2 * MargineSfondo,
            AltezzaFinestra - 2 * MargineSfondo};
}

QString stileInterruttore(const Aspetto &a) {
    const QString sfondo = a.sfondo.name();
    const QString premuto = a.sfondo.darker(112).name();
    return QStringLiteral("QPushButton { background: %1; color: %2; border: 2px outset %1;"
                          " border-radius: 3px; padding: 1px; }"
                          "QPushButton:checked { background: %3; border-style: inset; }"
                          "QPushButton:pressed { border-style: inset; }"
                          "QPushButton:disabled { color: #7070A0; }")
        .arg(sfondo, a.colore.name(), premuto);
}

// A finger reaches the tiles as a mouse Qt makes from the touch.
Mezzo mezzoDi(const QMouseEvent *e) {
    return e->pointingDevice() &&
                   e->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen
               ? Mezzo::Tocco
               : Mezzo::Mouse;
}

} // namespace

QSize pixelFinestraAperta() {
    return pixelFinestra(LarghezzaAperta);
}

std::vector<Immagini::Richiesta> Tabelle::figure() {
    std::vector<Immagini::Richiesta> richieste;
    for (const VoceLayout &v : layoutTabelle()) {
        if (v.tipo != Tipo::Immagine)
            continue;
        const Rett r = v.nome == QLatin1String("ImgSfondo") ? sfondoAdattato(LarghezzaChiusa) : v.r;
        richieste.push_back({v.a.figura, pixelDa(r).size()});
    }
    for (const int lato : Immagini::LatiIcona)
        richieste.push_back({FiguraIcona, {lato, lato}});
    return richieste;
}

void Tabelle::preparaFigure(qreal rapporto) {
    Immagini::prepara(figure(), rapporto);
}

void Tabelle::CueConVista::suona(Cue cue) {
    if (voceSuono(cue).modo == PlayMode::Sync)
        finestra_.aggiornaVista();
    suoni_.suona(cue);
}

Tabelle::Tabelle(Servizi &servizi, StatoProgramma &programma, QWidget *genitore)
    : QWidget(genitore, Qt::Window | Qt::FramelessWindowHint), servizi_(servizi),
      programma_(programma), suoni_(programma, servizi.suono), cue_(*this, suoni_),
      gioco_(geometriaTabelle(), programma, servizi.caso, cue_) {
    setObjectName(QStringLiteral("Tabelle"));
    const QScreen *schermo = QGuiApplication::primaryScreen();
    preparaFigure(schermo ? schermo->devicePixelRatio() : 1.0);
    setWindowTitle(QStringLiteral("Zivozaver"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0x00, 0x00, 0xFF));
    setPalette(p);
    setAutoFillBackground(true);
    resize(pixelFinestra(LarghezzaProgetto)); // no frame: the player cannot resize it
    costruisci();
    collega();
    preparaTastiera();
    chiediUscita = [this] {
        return confermaUscita(this);
    };
}

Tabelle::~Tabelle() {
    // Focus moves while the children go: nothing of this window may answer it by then.
    disconnect(qApp, nullptr, this, nullptr);
    // The keys' helper too, before the children: a tile carried with the keys would be put
    // back, and the window shown again, while its parts go.
    delete tastiera_;
    tastiera_ = nullptr;
    delete segno_;
}

void Tabelle::costruisci() {
    elementi_ =
        std::make_unique<Elementi>(layoutTabelle(), this, [this](const VoceLayout &v) -> QWidget * {
            if (v.tipo == Tipo::CasellaTesto) {
                // Made when first opened: laying out its text is the costliest part of
                // building the window, and it starts hidden.
                return nullptr;
            }
            Check1_ = new QPushButton(v.a.testo, this);
            Check1_->setObjectName(v.nome);
            Check1_->setCheckable(true);
            Check1_->setFont(fontDa(v.a.carattere));
            Check1_->setStyleSheet(stileInterruttore(v.a));
            Check1_->setToolTip(v.a.suggerimento);
            Check1_->setGeometry(pixelDa(v.r));
            return Check1_;
        });
    const auto &e = *elementi_;
    for (int i = 0; i < 4 * NumRighe; ++i)
        LblTab_[i] = e.trova<Etichetta>(QStringLiteral("LblTab"), i);
    for (int k = 0; k < NumRighe; ++k)
        LblRis_[k] = e.trova<Etichetta>(QStringLiteral("LblRis"), k);
    for (int i = 0; i < NumTessere; ++i)
        LblVal_[i] = e.trova<Etichetta>(QStringLiteral("LblVal"), i);
    for (int i = 0; i < NumPulsanti; ++i)
        LblNum_[i] = e.trova<Etichetta>(QStringLiteral("LblNum"), i);
    for (int i = 0; i <= NumPulsanti; ++i)
        ImgPuls_[i] = e.trova<Immagine>(QStringLiteral("ImgPuls"), i);
    for (int i = 0; i < NumIcone; ++i) {
        Img_[i] = e.trova<Immagine>(QStringLiteral("Img"), i);
        shape_[i] = e.trova<Forma>(QStringLiteral("shape"), i);
        // Short: a screen reader adds "pulsante" of its own; the tooltip stays as it is.
        Img_[i]->setAccessibleName(nomeIcona(numerillo::icona(i), true));
    }
    for (int k = 0; const char *nome : {"LblTentativi", "LblErrori", "LblEsatto", "LblPunti"})
        contatori_[static_cast<std::size_t>(k++)] = e.trova<Etichetta>(QString::fromLatin1(nome));
    Label6_ = e.trova<Etichetta>(QStringLiteral("Label6"));
    LblNrTab_ = e.trova<Etichetta>(QStringLiteral("LblNrTab"));
    for (int k = 0; const char *nome : {"Shape6", "Label4", "LblPunti"})
        pannello_[static_cast<std::size_t>(k++)] = e.trova(QString::fromLatin1(nome));
    Image5_ = e.trova(QStringLiteral("Image5"));
    ShapeBarra_ = e.trova<Forma>(QStringLiteral("ShapeBarra"));
}

QPlainTextEdit *Tabelle::prospetto() {
    if (TxtProspetto_)
        return TxtProspetto_;
    installaAccessibilitaProspetto();
    const VoceLayout &v = voceTabelle(QStringLiteral("TxtProspetto"));
    TxtProspetto_ = new QPlainTextEdit(this);
    TxtProspetto_->setObjectName(v.nome);
    TxtProspetto_->hide();
    TxtProspetto_->setReadOnly(true);
    // The arrows move a caret, line by line, which is what screen readers read.
    TxtProspetto_->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    TxtProspetto_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtProspetto_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtProspetto_->setFont(fontDa(v.a.carattere));
    QPalette p = TxtProspetto_->palette();
    p.setColor(QPalette::Base, v.a.sfondo);
    p.setColor(QPalette::Text, v.a.colore);
    TxtProspetto_->setPalette(p);
    TxtProspetto_->setGeometry(pixelDa(v.r));
    TxtProspetto_->setAccessibleName(QStringLiteral("Prospetto"));
    // Second from the top, under the switch. Made last, it is last in the tab order,
    // after the icons.
    TxtProspetto_->stackUnder(Check1_);
    TxtProspetto_->installEventFilter(this);
    // Save and print, offered while the box shows the report.
    new MenuProspetto(*TxtProspetto_, servizi_.prospetto, [this]() -> std::optional<QString> {
        const StatoTabelle &s = gioco_.stato();
        return s.TxtProspettoContenuto == ContenutoProspetto::Prospetto
                   ? std::optional(s.TxtProspettoTesto)
                   : std::nullopt;
    });
    return TxtProspetto_;
}

QWidget *Tabelle::elemento(const QString &nome) const {
    return elementi_->trova(nome);
}

void Tabelle::collega() {
    const auto mosso = [this](QMouseEvent *e) {
        posizioneMouse(e);
    };
    for (int i = 0; i < NumTessere; ++i) {
        LblVal_[i]->setGestori({[this, i](QMouseEvent *e) {
                                    gioco_.premiTessera(i, mezzoDi(e));
                                    aggiornaVista();
                                },
                                mosso,
                                [this, i](QMouseEvent *) {
                                    gioco_.rilasciaTessera(i);
                                    aggiornaVista();
                                },
                                {}},
                               true);
    }
    for (Etichetta *e : LblRis_)
        e->setGestori({{}, mosso, {}, {}}, true);
    for (Etichetta *e : LblTab_)
        e->setGestori({{}, mosso, {}, {}}, true);
    static_cast<Immagine *>(elemento(QStringLiteral("Image1")))
        ->setGestori({{}, mosso, {}, {}}, true);

    for (int i = 0; i < NumIcone; ++i) {
        Img_[i]->setGestori({{},
                             [this, i](QMouseEvent *) {
                                 gioco_.sopraIcona(numerillo::icona(i));
                                 for (int k = 0; k < NumIcone; ++k)
                                     shape_[k]->setVisible(gioco_.stato().icone.accesa(k));
                             },
                             {},
                             [this, i] {
                                 clickIcona(numerillo::icona(i));
                             }},
                            true);
    }
    // A key or a screen reader asks first; the mouse's click quits at once.
    Img_[indice(Icona::Fine)]->setAttivazione([this] {
        if (!chiediUscita || chiediUscita())
            clickIcona(Icona::Fine);
    });
    for (int i = 0; i < NumPulsanti; ++i) {
        LblNum_[i]->setGestori({{},
                                {},
                                {},
                                [this, i] {
                                    gioco_.clickPulsante(i);
                                    aggiornaVista();
                                }},
                               false);
    }
    connect(Check1_, &QPushButton::clicked, this, [this](bool spuntato) {
        gioco_.Check1Click(spuntato);
        aggiornaVista();
    });
}

void Tabelle::preparaTastiera() {
    ControlliTastiera controlli;
    controlli.finestra = this;
    controlli.tessere = LblVal_;
    controlli.caselle = LblRis_;
    controlli.interruttore = Check1_;
    controlli.pulsanti = LblNum_;
    controlli.icone = Img_;
    std::copy(contatori_.begin(), contatori_.end(), controlli.contatori.begin());
    controlli.prospetto = [this] {
        return TxtProspetto_;
    };
    tastiera_ = new TastieraTabelle(gioco_, std::move(controlli), [this] { aggiornaVista(); });
    for (int i = 0; i < NumTessere; ++i)
        // Every free tile but the carried one stays a button while another is carried:
        // screen readers keep the role they first read, and would call it a label after.
        LblVal_[i]->setPresa(
            [this, i] {
                return !(gioco_.stato().Trascinando && gioco_.stato().IdxTrascina == i) &&
                       gioco_.tesseraLibera(i);
            },
            [this, i] { tastiera_->prendi(i); });
    segno_ = new SegnoFuoco(
        this, [this](QWidget *w) { return zonaSegno(w); }, 3, QColor(0xFF, 0x00, 0x00));
    connect(qApp, &QApplication::focusChanged, this, [this] { aggiornaNomiAccessibili(); });
}

bool Tabelle::focusNextPrevChild(bool avanti) {
    if (!tastiera_->spostaFuoco(avanti))
        return false;
    segno_->aggiorna();
    return true;
}

QRect Tabelle::zonaSegno(QWidget *controllo) const {
    constexpr int Fuori = 4; // the mark lies around the control, not over it
    const QMargins intorno(Fuori, Fuori, Fuori, Fuori);
    for (int i = 0; i < NumIcone; ++i) {
        if (controllo == Img_[i])
            return shape_[i]->geometry();
    }
    for (int i = 0; i < NumPulsanti; ++i) {
        if (controllo == LblNum_[i])
            return ImgPuls_[i]->geometry() + intorno;
    }
    for (Etichetta *tessera : LblVal_) {
        if (controllo == tessera)
            return tessera->geometry() + intorno;
    }
    // The slot a carried tile is over has the focus for screen readers (until a drop has
    // moved it on); the eye follows the tile.
    if (std::find(LblRis_.begin(), LblRis_.end(), controllo) != LblRis_.end())
        return LblVal_[gioco_.stato().IdxTrascina]->geometry() + intorno;
    if (controllo == Check1_)
        return Check1_->geometry() + intorno;
    if (controllo && std::find(contatori_.begin(), contatori_.end(), controllo) != contatori_.end())
        return controllo->geometry() + intorno;
    if (controllo && controllo == TxtProspetto_)
        return TxtProspetto_->geometry() + intorno;
    return {};
}

void Tabelle::showEvent(QShowEvent *e) {
    // The system's touch cancel reaches the window, not the elements.
    if (QWindow *finestra = windowHandle())
        finestra->installEventFilter(this);
    QWidget::showEvent(e);
}

bool Tabelle::eventFilter(QObject *oggetto, QEvent *e) {
    // A touch taken away by the system (a gesture, a popup) is a lost capture; Qt's
    // release for the finger that follows then finds no drag to judge.
    if (oggetto == windowHandle() && e->type() == QEvent::TouchCancel && gioco_.stato().Trascinando)
        annullaTrascinamento();
    return QWidget::eventFilter(oggetto, e);
}

void Tabelle::annullaTrascinamento() {
    if (tastiera_)
        tastiera_->annulla();
}

bool Tabelle::carica() {
    ImpostaPercorsoSuoni(programma_);
    if (!VerificaRisoluzione(RisoluzioneMinima, servizi_.schermo, servizi_.messaggi,
                             servizi_.comandi))
        return false;
    gioco_.avvio();
    resize(pixelFinestra(gioco_.stato().LarghezzaFinestra));

    // The background lies inside the window; the blue window shows as a frame around it.
    static_cast<Immagine *>(elemento(QStringLiteral("ImgSfondo")))
        ->setTwips(sfondoAdattato(gioco_.stato().LarghezzaFinestra));

    for (int i = 0; i < NumIcone; ++i) {
        const Rett &cornice = shape_[i]->twips();
        Rett r = Img_[i]->twips();
        r.Left = cornice.Left + static_cast<float>(offsetCentrato(cornice.Width, r.Width));
        r.Top = cornice.Top + static_cast<float>(offsetCentrato(cornice.Height, r.Height));
        Img_[i]->setTwips(r);
    }
    for (int i = 0; i < NumPulsanti; ++i) {
        Rett r = LblNum_[i]->twips();
        r.Top = ImgPuls_[i]->twips().Top + 90;
        r.Left = ImgPuls_[i]->twips().Left + 80;
        LblNum_[i]->setTwips(r);
    }
    // Taken from the art drawn meanwhile on the other thread.
    setWindowIcon(Immagini::icona(FiguraIcona, devicePixelRatioF()));
    aggiornaVista();
    centra();
    // A keyboard player starts on the tiles, the game itself.
    tastiera_->fuocoSuTessere();
    return true;
}

void Tabelle::centra() {
    move(angoloCentrato(servizi_.schermo, {gioco_.stato().LarghezzaFinestra, AltezzaFinestra}));
}

void Tabelle::posizioneMouse(QMouseEvent *e) {
    // The keyboard carries the tile: the pointer neither moves nor judges it.
    if (gioco_.stato().Trascinando && gioco_.stato().MezzoTrascina == Mezzo::Tastiera)
        return;
    // A move with no button held while a tile is carried: its release was lost.
    if (gioco_.stato().Trascinando && e->buttons() == Qt::NoButton) {
        annullaTrascinamento();
        return;
    }
    const QPointF p = e->scenePosition();
    if (gioco_.PosizioneWindowMouse(p.x(), p.y())) {
        const int i = gioco_.stato().IdxTrascina;
        LblVal_[i]->setTwips(gioco_.stato().LblVal[i].r);
        if (segno_->segnato() == LblVal_[i])
            segno_->aggiorna();
    }
}

void Tabelle::changeEvent(QEvent *e) {
    // Another window took the mouse mid-drag: the tile goes back, nothing is counted.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && gioco_.stato().Trascinando)
        annullaTrascinamento();
    QWidget::changeEvent(e);
}

void Tabelle::clickIcona(Icona icona) {
    const Esito esito = gioco_.clickIcona(icona);
    aggiornaVista();
    centra();
    switch (esito.effetto) {
    case Effetto::Nessuno:
        break;
    case Effetto::ApriInformazioni:
        if (apriInformazioni)
            apriInformazioni();
        break;
    case Effetto::Esci:
        close();
        break;
    }
}

void Tabelle::aggiornaProspetto() {
    const StatoTabelle &s = gioco_.stato();
    const bool mostra = s.TxtProspettoVisibile;
    if (!mostra && !TxtProspetto_)
        return;
    prospetto();
    if (mostra) {
        QString testo = s.TxtProspettoTesto;
        testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const bool cambiaFont = prospettoContenuto_ != s.TxtProspettoContenuto;
        if (cambiaFont || TxtProspetto_->toPlainText() != testo) {
            prospettoContenuto_ = s.TxtProspettoContenuto;
            QFont font = TxtProspetto_->font();
            font.setFamily(carattereProspetto(prospettoContenuto_));
            TxtProspetto_->setFont(font);
            QTextOption opzione = TxtProspetto_->document()->defaultTextOption();
            opzione.setAlignment(allineamentoProspetto(prospettoContenuto_));
            TxtProspetto_->document()->setDefaultTextOption(opzione);
            TxtProspetto_->setPlainText(testo);
        }
        // Each opening shows the text from its top, wherever it was left scrolled.
        if (TxtProspetto_->isHidden()) {
            TxtProspetto_->moveCursor(QTextCursor::Start);
            TxtProspetto_->verticalScrollBar()->setValue(0);
        }
    }
    TxtProspetto_->setVisible(mostra);
}

void Tabelle::aggiornaVista() {
    const StatoTabelle &g = gioco_.stato();
    for (int i = 0; i < 4 * NumRighe; ++i)
        LblTab_[i]->setText(g.LblTab[i]);
    for (int k = 0; k < NumRighe; ++k)
        LblRis_[k]->setText(g.LblRis[k].Caption);
    for (int i = 0; i < NumTessere; ++i) {
        LblVal_[i]->setText(g.LblVal[i].Caption);
        LblVal_[i]->setTwips(g.LblVal[i].r);
        // A tile laid on its slot is done: Tab passes it by.
        LblVal_[i]->setFocusPolicy(gioco_.tesseraLibera(i) ? Qt::TabFocus : Qt::NoFocus);
    }
    Label6_->setText(didascaliaLabel6(g));
    LblNrTab_->setText(g.LblNrTab);
    contatori_[0]->setText(g.LblTentativi);
    contatori_[1]->setText(g.LblErrori);
    contatori_[2]->setText(g.LblEsatto);
    contatori_[3]->setText(g.LblPunti);
    for (QWidget *w : pannello_)
        w->setVisible(g.pannelloPunteggio);
    Image5_->setVisible(g.Image5Visibile);
    ShapeBarra_->setTwips(g.ShapeBarra);

    Check1_->setChecked(g.Check1Value);
    Check1_->setEnabled(g.Check1Enabled);
    Check1_->setText(didascaliaCheck1(g));
    Check1_->setToolTip(suggerimentoCheck1(g));

    // For a child with Ripasso on the random-table icon deals review boards, and says so.
    // Its name for screen readers says the same as its tooltip.
    Immagine *caso = Img_[indice(Icona::Caso)];
    if (gioco_.ripassoAttivo() && caso->toolTip() != SuggerimentoRipasso) {
        caso->setToolTip(SuggerimentoRipasso);
        caso->setAccessibleName(SuggerimentoRipasso.simplified());
    }
    ImgPuls_[NumPulsanti]->setTwips(g.marcatore);
    ImgPuls_[NumPulsanti]->setVisible(g.marcatoreVisibile);
    for (int k = 0; k < NumIcone; ++k)
        shape_[k]->setVisible(g.icone.accesa(k));

    aggiornaProspetto();
    aggiornaNomiAccessibili();
    const QSize dimensione = pixelFinestra(g.LarghezzaFinestra);
    if (size() != dimensione)
        resize(dimensione);
    segno_->aggiorna();
}

void Tabelle::aggiornaNomiAccessibili() {
    // Qt tells screen readers of every name set: only the ones that changed are set, and
    // not on the control the focus is leaving, until it has left.
    QWidget *lasciato = tastiera_->lasciato();
    const auto nomina = [lasciato](QWidget *w, const QString &nome) {
        if (w != lasciato && w->accessibleName() != nome)
            w->setAccessibleName(nome);
    };
    const auto descrivi = [lasciato](QWidget *w, const QString &descrizione) {
        if (w != lasciato && w->accessibleDescription() != descrizione)
            w->setAccessibleDescription(descrizione);
    };
    const NomiTabelle n = nomiAccessibili(gioco_);
    // What the last key did is said first, by the control it sent the focus to: a screen
    // reader speaks a control's name as the focus reaches it.
    const QWidget *annunciato = tastiera_->esito().isEmpty() ? nullptr : tastiera_->annunciato();
    const auto conEsito = [&](const QWidget *w, const QString &nome) {
        return w == annunciato ? tastiera_->esito() + QStringLiteral(". ") + nome : nome;
    };
    const bool aiutoPortata = gioco_.stato().Trascinando && tastiera_->appenaPresa();
    for (int k = 0; k < NumRighe; ++k) {
        nomina(LblRis_[k], conEsito(LblRis_[k], n.caselle[k]));
        descrivi(LblRis_[k],
                 aiutoPortata && k == gioco_.stato().RigaTastiera ? n.aiutoPortata : QString());
    }
    for (int i = 0; i < NumTessere; ++i) {
        nomina(LblVal_[i], conEsito(LblVal_[i], n.tessere[i]));
        // How to pick a tile up is told until the first pick-up; the carried tile, once it
        // has the focus again, tells the keys that carry it.
        const bool portata = gioco_.stato().Trascinando && i == gioco_.stato().IdxTrascina;
        descrivi(LblVal_[i], portata                  ? (aiutoPortata ? n.aiutoPortata : QString())
                             : tastiera_->aiutoDato() ? QString()
                                                      : n.aiuti[i]);
    }
    for (int i = 0; i < NumPulsanti; ++i)
        nomina(LblNum_[i],
               conEsito(LblNum_[i], QStringLiteral("Tabellina del ") + QString::number(i + 1)));
    // The switch reads its caption unless it tells what happened.
    nomina(Check1_, annunciato == Check1_ ? conEsito(Check1_, Check1_->text()) : QString());
    nomina(Img_[indice(Icona::Suoni)], nomeIcona(Icona::Suoni, programma_.SuoniAttivi));
    nomina(LblNrTab_, n.NrTab);
    // The counters asked for with P are said whole by the first of them.
    const std::array<const QString *, 4> valori = {&n.Tentativi, &n.Errori, &n.Esatto, &n.Punti};
    for (std::size_t k = 0; k < contatori_.size(); ++k) {
        QWidget *w = contatori_[k];
        nomina(w, w == annunciato ? tastiera_->esito() : *valori[k]);
    }
    if (TxtProspetto_) {
        const QString titolo = gioco_.stato().TxtProspettoContenuto == ContenutoProspetto::Prospetto
                                   ? QStringLiteral("Prospetto")
                                   : QStringLiteral("Spiegazioni");
        nomina(TxtProspetto_, TxtProspetto_ == annunciato ? tastiera_->esito() : titolo);
    }
    descrivi(this, n.finestra);
}

} // namespace numerillo
