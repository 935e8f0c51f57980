// A home of the test's own, as a user's folders are found: HOME and XDG_CONFIG_HOME point
// into a temporary folder (with or without Documents) and the working folder is another
// one, the program's, as when it is started from its menu entry. All put back at the end.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace numerillo {

class CasaDiProva {
public:
    explicit CasaDiProva(bool documenti)
        : vecchiaCasa_(qgetenv("HOME")), vecchiaConfig_(qgetenv("XDG_CONFIG_HOME")),
          vecchiaCartella_(QDir::currentPath()) {
        pronta_ = radice_.isValid() && QDir().mkpath(casa()) && QDir().mkpath(programma()) &&
                  QDir().mkpath(radice_.filePath(QStringLiteral("config"))) &&
                  (!documenti || QDir().mkpath(casa() + QStringLiteral("/Documents")));
        qputenv("HOME", QFile::encodeName(casa()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(radice_.filePath(QStringLiteral("config"))));
        pronta_ = pronta_ && QDir::setCurrent(programma());
    }
    ~CasaDiProva() {
        qputenv("HOME", vecchiaCasa_);
        if (vecchiaConfig_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", vecchiaConfig_);
        QDir::setCurrent(vecchiaCartella_);
    }
    CasaDiProva(const CasaDiProva &) = delete;
    CasaDiProva &operator=(const CasaDiProva &) = delete;

    bool pronta() const { return pronta_; }
    QString casa() const { return radice_.filePath(QStringLiteral("casa")); }
    QString programma() const { return radice_.filePath(QStringLiteral("programma")); }

private:
    QTemporaryDir radice_;
    const QByteArray vecchiaCasa_, vecchiaConfig_;
    const QString vecchiaCartella_;
    bool pronta_ = false;
};

} // namespace numerillo
