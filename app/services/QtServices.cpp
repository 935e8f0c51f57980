/*
 * Implements the service interfaces as thin calls into Qt, so the rest of the program can work
 * through the interfaces alone. The screen methods ask for the primary screen at every call and
 * keep nothing. Only the random generator holds state, which both of its methods advance.
 */
#include "QtServices.h"

#include "Guida.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace numerillo {

QSize QtScreenService::sizePx() const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Qt gives this size in logical pixels; multiply by scala() for the screen's own. Without a
    // screen the size is invalid, -1 by -1.
    return screen ? screen->size() : QSize();
}

double QtScreenService::scala() const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->devicePixelRatio() : 1.0;
}

QRect QtScreenService::disponibilePx() const {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool QtMessageBoxService::askYesNoWarning(const QString &title, const QString &text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::Warning, title, shown, QMessageBox::Yes | QMessageBox::No);
    // Enter therefore answers No, and so does closing the box with Escape.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void QtCommandService::startDetached(const QString &program, const QStringList &arguments) {
    QProcess::startDetached(program, arguments);
}

QString QtCommandService::findExecutable(const QString &name) const {
    return QStandardPaths::findExecutable(name);
}

bool QtGuideService::openGuide(const QString &guide) {
    const QString pagina = paginaGuida(QCoreApplication::applicationDirPath(), guide);
    // An empty page path means there is nothing to open, and the caller gets false.
    return !pagina.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(pagina));
}

void QtMailService::openMailLink(const QString &link) {
    // The link is built as plain text; QUrl encodes its blanks only here, at the hand-off.
    QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
}

void QtBeepService::beep() {
    QApplication::beep();
}

void QtCasuale::semeDaOrologio() {
    const auto ora =
        static_cast<uint64_t>(QDateTime::currentDateTime().time().msecsSinceStartOfDay());
    const auto fine = static_cast<uint64_t>(QDateTime::currentMSecsSinceEpoch());
    // The two draws come from the old state, before seed replaces it. Milliseconds of the day stay
    // below 86,400,000 and fit in 32 bits; the upper half of the epoch time changes only about
    // every 50 days.
    std::seed_seq seme{static_cast<uint32_t>(ora), static_cast<uint32_t>(fine >> 32),
                       static_cast<uint32_t>(motore_()), static_cast<uint32_t>(motore_() >> 32)};
    motore_.seed(seme);
}

// Each call uses one 64-bit draw and drops its low 11 bits: a draw of 2^63 becomes 2^52, which
// scales to 0.5.
double QtCasuale::uniforme() {
    // 53 random bits: exactly uniform over [0, 1), never 1.
    return static_cast<double>(motore_() >> 11) * 0x1.0p-53;
}

} // namespace numerillo
