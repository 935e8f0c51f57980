#include "MenuProspetto.h"

#include "QtProspettoServices.h"
#include "SalvaProspetto.h"
#include "StampaProspetto.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>

namespace numerillo {

// A null `servizi` selects the Qt services. The box is the parent, so this object and its two
// actions are deleted with it.
MenuProspetto::MenuProspetto(QPlainTextEdit &casella, ServiziProspetto *servizi, Fonte prospetto)
    : QObject(&casella), casella_(casella), servizi_(servizi ? *servizi : serviziProspettoQt()),
      prospetto_(std::move(prospetto)),
      salva_(new QAction(QStringLiteral("Salva il prospetto..."), this)),
      stampa_(new QAction(QStringLiteral("Stampa il prospetto..."), this)) {
    setObjectName(QStringLiteral("MenuProspetto"));
    salva_->setObjectName(QStringLiteral("SalvaProspetto"));
    stampa_->setObjectName(QStringLiteral("StampaProspetto"));
    salva_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    stampa_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // A shortcut of the box's window, alive only while the box is visible.
    for (QAction *a : {salva_, stampa_}) {
        a->setShortcutContext(Qt::WindowShortcut);
        casella_.addAction(a);
    }
    connect(salva_, &QAction::triggered, this, &MenuProspetto::salva);
    connect(stampa_, &QAction::triggered, this, &MenuProspetto::stampa);

    // The box's text changes whenever it turns to the report, the instructions or a new report.
    connect(&casella_, &QPlainTextEdit::textChanged, this, &MenuProspetto::aggiornaAzioni);
    // The signal tells only of later changes, so the first state is set here.
    aggiornaAzioni();

    // With this policy Qt emits the signal instead of opening the box's standard menu itself.
    casella_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&casella_, &QWidget::customContextMenuRequested, this, &MenuProspetto::mostraMenu);
}

void MenuProspetto::aggiornaAzioni() {
    const std::optional<QString> testo = prospetto_();
    // An empty report (just after a reset) has nothing to keep; the instructions are not one.
    const bool pieno = testo && !testo->isEmpty();
    salva_->setEnabled(pieno);
    stampa_->setEnabled(pieno);
}

void MenuProspetto::mostraMenu(const QPoint &punto) {
    // The box's own entries first (copy, select all), in Qt's translated words.
    auto *menu = casella_.createStandardContextMenu(punto);
    // popup() returns at once, so the menu must outlive this method and delete itself when closed.
    // The two actions survive it, as they belong to this object.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // While the box shows no report the two entries are left out; with an empty report they appear
    // but are disabled.
    if (prospetto_()) {
        aggiornaAzioni();
        menu->addSeparator();
        menu->addAction(salva_);
        menu->addAction(stampa_);
    }
    menu->popup(casella_.viewport()->mapToGlobal(punto));
}

void MenuProspetto::salva() {
    const std::optional<QString> testo = prospetto_();
    if (!testo || testo->isEmpty())
        return;
    const QString proposta =
        QDir(cartellaDocumenti()).filePath(nomeFileProspetto(servizi_.orologio.adesso()));
    const QString percorso =
        servizi_.salva.chiediPercorso(&casella_, QStringLiteral("Salva il prospetto"), proposta);
    if (percorso.isEmpty())
        return;
    const EsitoSalvataggio esito = salvaProspetto(percorso, *testo);
    if (!esito.riuscito) {
        servizi_.avviso.errore(
            &casella_, QStringLiteral("Prospetto non salvato"),
            QStringLiteral("Non è stato possibile salvare il prospetto in\n%1\n\n"
                           "Motivo: %2")
                .arg(QDir::toNativeSeparators(percorso), esito.motivo));
    }
}

void MenuProspetto::stampa() {
    const std::optional<QString> testo = prospetto_();
    if (!testo || testo->isEmpty())
        return;
    QPrinter stampante(QPrinter::HighResolution);
    stampante.setDocName(QStringLiteral("Prospetto di Numerillo"));
    stampante.setCreator(QStringLiteral("Numerillo"));
    // Paper margins a hand can hold the sheet by; the dialog may change them.
    stampante.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
    // Set up before this call so that the dialog starts from these values. A false answer ends the
    // command without a message.
    if (!servizi_.stampa.preparaStampante(&casella_, stampante))
        return;
    if (!stampaProspetto(stampante, *testo, casella_.font(), servizi_.orologio.adesso())) {
        servizi_.avviso.errore(&casella_, QStringLiteral("Prospetto non stampato"),
                               QStringLiteral("Non è stato possibile stampare il prospetto."));
    }
}

} // namespace numerillo
