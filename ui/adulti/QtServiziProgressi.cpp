/*
 * Puts the progress window's dialogs on top of Qt's modal ones, each returning only when the
 * person has answered, and gathers them with the other services in one object that lives as long
 * as the program. The print dialog, the clock and the failure notice are borrowed from the
 * report's services, while the dialogs and the guides are made here.
 */
#include "ServiziProgressi.h"

#include "AdattaSchermo.h"
#include "QtProspettoServices.h"
#include "QtServices.h"
#include "SalvaProspetto.h"
#include "TestoNome.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace numerillo {

namespace {

constexpr int LarghezzaPulsante = 420;

class QtDialoghiProgressi final : public DialoghiProgressi {
public:
    std::optional<QString> chiediNome(QWidget *genitore, const QString &titolo,
                                      const QString &domanda, const QString &proposta) override {
        bool ok = false;
        const QString nome =
            QInputDialog::getText(genitore, titolo, domanda, QLineEdit::Normal, proposta, &ok);
        // Tells a cancelled dialog from an empty line that was accepted, which comes back as an
        // empty string.
        if (!ok)
            return std::nullopt;
        return nome;
    }

    bool conferma(QWidget *genitore, const QString &titolo, const QString &testo,
                  const QString &si) override {
        QMessageBox domanda(QMessageBox::Warning, titolo, testo, QMessageBox::NoButton, genitore);
        QPushButton *sì = pulsanteConferma(domanda, si);
        QPushButton *no = domanda.addButton(QStringLiteral("Annulla"), QMessageBox::RejectRole);
        // Enter pressed without choosing, Esc and closing the window all count as "Annulla", so a
        // removal needs a deliberate click or key on the other button.
        domanda.setDefaultButton(no);
        domanda.setEscapeButton(no);
        domanda.exec();
        return domanda.clickedButton() == sì;
    }

    void informa(QWidget *genitore, const QString &titolo, const QString &testo) override {
        QMessageBox::information(genitore, titolo, testo);
    }

    QString chiediCartella(QWidget *genitore, const QString &titolo) override {
        QFileDialog dialogo(genitore, titolo, cartellaDocumenti());
        dialogo.setFileMode(QFileDialog::Directory);
        dialogo.setOption(QFileDialog::ShowDirsOnly);
        adattaAlloSchermo(&dialogo);
        if (dialogo.exec() != QDialog::Accepted)
            return {};
        // An empty selection gives an empty string, the same answer as a cancel.
        return dialogo.selectedFiles().value(0);
    }
};

} // namespace

QPushButton *pulsanteConferma(QMessageBox &domanda, const QString &si) {
    // Added without words because the text is cut to fit by the button's own font, which is known
    // only once the button exists.
    QPushButton *pulsante = domanda.addButton(QString(), QMessageBox::DestructiveRole);
    pulsante->setText(testoNome(si, pulsante->fontMetrics(), LarghezzaPulsante));
    pulsante->setAccessibleName(si);
    return pulsante;
}

void apriGuida(ServiziProgressi &servizi, QWidget *finestra, const QString &guida) {
    // `arg` fills both places marked %1 with the same guide name.
    if (!servizi.guida.openGuide(guida))
        servizi.avviso.errore(finestra, QStringLiteral("Guida"),
                              QStringLiteral("Non riesco ad aprire la guida (%1.html). Si "
                                             "trova anche nella cartella docs dei sorgenti "
                                             "di Numerillo, come %1.md.")
                                  .arg(guida));
}

ServiziProgressi &serviziProgressiQt() {
    // `servizi` holds references, so what it refers to must be static too and made before it.
    static QtDialoghiProgressi dialoghi;
    static QtGuideService guida;
    ServiziProspetto &prospetto = serviziProspettoQt();
    static ServiziProgressi servizi{dialoghi, prospetto.stampa, prospetto.orologio,
                                    prospetto.avviso, guida};
    return servizi;
}

} // namespace numerillo
