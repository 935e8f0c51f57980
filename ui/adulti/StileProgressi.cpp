#include "StileProgressi.h"

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

namespace numerillo {

namespace {

// A switch turned on is drawn bold in a frame of its own (the sheet's :checked rule).
constexpr int MargineTesto = 12;
constexpr int BordoAcceso = 2;

} // namespace

void larghezzaAncheAcceso(QPushButton *pulsante) {
    pulsante->ensurePolished();
    // Qt sizes a button by its font as polished, never by a font its :checked rule names:
    // without this, a switch turned on loses its last letter ("Ripassc").
    QString testo = pulsante->text();
    testo.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    testo.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    QFont grassetto = pulsante->font();
    grassetto.setBold(true);
    const int tondo = pulsante->fontMetrics().horizontalAdvance(testo);
    const int acceso = QFontMetrics(grassetto).horizontalAdvance(testo);
    pulsante->setMinimumWidth(std::max(pulsante->sizeHint().width() + std::max(0, acceso - tondo),
                                       acceso + 2 * (MargineTesto + BordoAcceso) + 2));
}

QString stileProgressi(const QString &finestra) {
    // By object name: these windows have no meta-object of their own for a type selector.
    static const QString Comune = QStringLiteral(R"(
QLabel { color: #1A1A1A; font-family: Arial; font-size: 15px; }
QLabel[ruolo="titolo"] { color: #000080; font-size: 19px; font-weight: bold; }
QLabel[ruolo="testata"] {
    background: #0000FF; color: white; font-size: 24px; font-weight: bold;
    border-radius: 10px; padding: 8px 16px;
}
QLabel[ruolo="nota"] { color: #505050; font-size: 13px; }
QLabel[ruolo="stato"] {
    background: #FFE7A3; border: 2px solid #B34A00; border-radius: 8px;
    padding: 8px 12px; font-size: 16px; font-weight: bold;
}
QPushButton, QComboBox { font-family: Arial; font-size: 15px; padding: 5px %1px; }
QPushButton:checked {
    background: #000080; border: %2px solid #000080; border-radius: 6px; color: white;
    font-weight: bold;
}
QListWidget {
    font-family: Arial; font-size: 15px; background: #FFFDF6;
    border: 1px solid #C8B890; border-radius: 6px;
}
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)");
    static const QString comune = Comune.arg(MargineTesto).arg(BordoAcceso);
    return QStringLiteral("#%1 { background: #FFF8E8; }").arg(finestra) + comune;
}

} // namespace numerillo
