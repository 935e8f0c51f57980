/*
 * Reports an error that stops the program before its window opens. The text always goes to
 * standard error; a message box follows only when the caller says a window can be seen, and may
 * lead on to a guide. The result is 1 either way.
 */
#include "ErroreAvvio.h"

#include "RigaDiComando.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace numerillo {

AvvisoAvvio avvisoSenzaServer() {
    return {QStringLiteral("Numerillo - Classe"),
            QStringLiteral("Questo PC non sa a quale server della scuola collegarsi, e la "
                           "finestra della classe legge la classe da lì.\n\n"
                           "Il collegamento lo imposta il tecnico della scuola (la guida per "
                           "il tecnico spiega come: NUMERILLO_SERVER, oppure "
                           "server/connessione in numerillo.conf). La guida per gli "
                           "insegnanti dice che cosa chiedergli."),
            QStringLiteral("insegnanti")};
}

int avvisaEFinisci(const AvvisoAvvio &avviso, GuideService &guide, bool finestra) {
    // A copy, so that the terminal gets its paragraphs joined by spaces while the box keeps the
    // blank lines.
    QString riga = avviso.testo;
    riga.replace(QStringLiteral("\n\n"), QStringLiteral(" "));
    std::fprintf(stderr, "%s%s\n", PrefissoMessaggi, riga.toLocal8Bit().constData());
    if (!finestra)
        return 1;
    // A widget, so a QApplication must already exist when finestra is true.
    QMessageBox box(QMessageBox::Warning, avviso.titolo, avviso.testo);
    QPushButton *apri = avviso.guida.isEmpty()
                            ? nullptr
                            : box.addButton(QStringLiteral("Apri la guida"), QMessageBox::HelpRole);
    QPushButton *chiudi = box.addButton(QStringLiteral("Chiudi"), QMessageBox::RejectRole);
    box.setDefaultButton(apri ? apri : chiudi);
    box.setEscapeButton(chiudi);
    box.exec();
    // Without the test on apri, a null clickedButton() would equal a missing button and open a
    // guide with no name.
    if (apri && box.clickedButton() == apri)
        guide.openGuide(avviso.guida);
    return 1;
}

bool finestreVisibili() {
    const QString piattaforma = QGuiApplication::platformName();
    return piattaforma != QLatin1String("offscreen") && piattaforma != QLatin1String("minimal");
}

} // namespace numerillo
