#include "StileProgressi.h"

namespace numerillo {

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
QPushButton, QComboBox { font-family: Arial; font-size: 15px; padding: 5px 12px; }
QPushButton:checked {
    background: #000080; border: 2px solid #000080; border-radius: 6px; color: white;
    font-weight: bold;
}
QListWidget {
    font-family: Arial; font-size: 15px; background: #FFFDF6;
    border: 1px solid #C8B890; border-radius: 6px;
}
QScrollArea, QScrollArea > #qt_scrollarea_viewport > QWidget { background: transparent; border: none; }
)");
    return QStringLiteral("#%1 { background: #FFF8E8; }").arg(finestra) + Comune;
}

} // namespace numerillo
