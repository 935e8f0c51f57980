#include "QtProspettoServices.h"

#include "AdattaSchermo.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace numerillo {

QDateTime QtOrologioService::adesso() const {
    return QDateTime::currentDateTime();
}

QString QtDialogoSalvaService::chiediPercorso(QWidget *genitore, const QString &titolo,
                                              const QString &proposta) {
    // The folder and the name apart: given a whole path, the dialog of this Qt opens in the
    // working folder when the path's folder is missing and joins the two on saving.
    const QFileInfo dove(proposta);
    QFileDialog dialogo(genitore, titolo, dove.absolutePath(),
                        QStringLiteral("Testo (*.txt);;Tutti i file (*)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave); // asks before replacing a file
    dialogo.setDefaultSuffix(QStringLiteral("txt"));
    dialogo.selectFile(dove.fileName());
    adattaAlloSchermo(&dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return {};
    return dialogo.selectedFiles().value(0);
}

bool QtDialogoStampaService::preparaStampante(QWidget *genitore, QPrinter &stampante) {
    QPrintDialog dialogo(&stampante, genitore);
    adattaAlloSchermo(&dialogo);
    return dialogo.exec() == QDialog::Accepted;
}

void QtAvvisoService::errore(QWidget *genitore, const QString &titolo, const QString &testo) {
    QMessageBox::warning(genitore, titolo, testo);
}

ServiziProspetto &serviziProspettoQt() {
    static QtOrologioService orologio;
    static QtDialogoSalvaService salva;
    static QtDialogoStampaService stampa;
    static QtAvvisoService avviso;
    // The bundle holds references only, so the four objects it names are static too and are
    // declared before it.
    static ServiziProspetto servizi{orologio, salva, stampa, avviso};
    return servizi;
}

} // namespace numerillo
