// The services that keep a report: the clock that names the file, the save and print
// dialogs, and the notice of a failure. The program uses the Qt implementations
// (QtProspettoServices.h); tests give fakes that answer at once.
#pragma once

#include <QDateTime>
#include <QString>

class QPrinter;
class QWidget;

namespace numerillo {

class OrologioService {
public:
    virtual ~OrologioService() = default;
    // The local date and time.
    virtual QDateTime adesso() const = 0;
};

class DialogoSalvaService {
public:
    virtual ~DialogoSalvaService() = default;
    // Asks where to save, proposing a full path; empty when the user cancels.
    virtual QString chiediPercorso(QWidget *genitore, const QString &titolo,
                                   const QString &proposta) = 0;
};

class DialogoStampaService {
public:
    virtual ~DialogoStampaService() = default;
    // Lets the user set up the printer (or a PDF file); false when the user cancels.
    virtual bool preparaStampante(QWidget *genitore, QPrinter &stampante) = 0;
};

class AvvisoService {
public:
    virtual ~AvvisoService() = default;
    // A modal notice that something failed, with an OK button.
    virtual void errore(QWidget *genitore, const QString &titolo, const QString &testo) = 0;
};

// The services the report box's menu needs, by reference; their owner outlives the box.
struct ServiziProspetto {
    OrologioService &orologio;
    DialogoSalvaService &salva;
    DialogoStampaService &stampa;
    AvvisoService &avviso;
};

} // namespace numerillo
