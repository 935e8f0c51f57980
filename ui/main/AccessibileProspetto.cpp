/*
 * Gives screen readers a spoken text for the report box in place of the one on screen. Each
 * request lays out the list of lines afresh from the box's document, with the spoken form of each
 * line, so no stored copy can go stale. Offsets that come from or go to the reader count in the
 * spoken text, while the text cursor counts in the document; inParlato and suSchermo carry a
 * position across, and a new method must do the same. A factory hands this interface to Qt for the
 * box with the right object name.
 */
#include "AccessibileProspetto.h"

#include "Frasi.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace numerillo {

namespace {

// A line as laid out on screen, and as heard.
struct Riga {
    int da = 0; // where it starts on screen
    int a = 0;  // where it ends on screen, its line break left out
    // Start of the line in the joined spoken text, where each line break counts as one character:
    // after a first line of 12 characters the second starts at 13.
    int parlataDa = 0;
    QString parlata;
};

class AccessibileProspetto final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibileProspetto(QPlainTextEdit *box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // Qt finds the text methods only by asking here; without this branch a reader would be offered
    // no text interface from this class.
    void *interface_cast(QAccessible::InterfaceType tipo) override {
        if (tipo == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(tipo);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        s.editable = false;
        return s;
    }

    void selection(int indice, int *inizio, int *fine) const override {
        const QTextCursor c = box()->textCursor();
        *inizio = *fine = 0;
        // A text cursor holds a single selection, so only index 0 can have one; any other index
        // gets the empty range 0 to 0.
        if (indice == 0 && c.hasSelection()) {
            const std::vector<Riga> r = righe();
            *inizio = inParlato(r, c.selectionStart());
            *fine = inParlato(r, c.selectionEnd());
        }
    }
    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int inizio, int fine) override { setSelection(0, inizio, fine); }
    void removeSelection(int) override {
        // textCursor() returns a copy, so a change shows only after setTextCursor puts it back.
        QTextCursor c = box()->textCursor();
        c.clearSelection();
        box()->setTextCursor(c);
    }
    // The index is ignored, and adding a selection replaces the present one. The first setPosition
    // drops the anchor at the start, the second moves only the caret and so selects what lies
    // between.
    void setSelection(int, int inizio, int fine) override {
        const std::vector<Riga> r = righe();
        QTextCursor c = box()->textCursor();
        c.setPosition(suSchermo(r, inizio));
        c.setPosition(suSchermo(r, fine), QTextCursor::KeepAnchor);
        box()->setTextCursor(c);
    }

    int cursorPosition() const override {
        return inParlato(righe(), box()->textCursor().position());
    }
    void setCursorPosition(int posizione) override {
        QTextCursor c = box()->textCursor();
        c.setPosition(suSchermo(righe(), posizione));
        box()->setTextCursor(c);
    }

    QString text(int inizio, int fine) const override {
        const QString t = parlato(righe());
        inizio = std::clamp(inizio, 0, static_cast<int>(t.size()));
        // Clamped from the start already corrected, so the length is never negative: in a text of
        // 20 characters, 8 to 3 becomes 8 to 8 and gives an empty string.
        fine = std::clamp(fine, inizio, static_cast<int>(t.size()));
        return t.mid(inizio, fine - inizio);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType confine, int *inizio,
                         int *fine) const override {
        const std::vector<Riga> r = righe();
        const QString t = parlato(r);
        // The offset just past the last character is allowed, since the caret can stand there; it
        // gives an empty character range.
        offset = std::clamp(offset, 0, static_cast<int>(t.size()));
        switch (confine) {
        case QAccessible::CharBoundary:
            *inizio = offset;
            *fine = std::min(offset + 1, static_cast<int>(t.size()));
            break;
        // Widens both ways up to the nearest blanks. In "Tentativi 13" offset 10 gives "13", and
        // offset 9, the blank itself, gives the word before it, "Tentativi".
        case QAccessible::WordBoundary: {
            int da = offset;
            while (da > 0 && !t[da - 1].isSpace())
                --da;
            int a = offset;
            while (a < t.size() && !t[a].isSpace())
                ++a;
            *inizio = da;
            *fine = a;
            break;
        }
        case QAccessible::NoBoundary:
            *inizio = 0;
            *fine = static_cast<int>(t.size());
            break;
        // Boundary types without a case of their own end here too. The last line has no break
        // after it, hence the limit to the text's length.
        default: {
            // A line, with its line break, as Qt's own text boxes give it.
            const Riga &riga = r[static_cast<std::size_t>(rigaDi(r, offset))];
            *inizio = riga.parlataDa;
            *fine = std::min(riga.parlataDa + static_cast<int>(riga.parlata.size()) + 1,
                             static_cast<int>(t.size()));
            break;
        }
        }
        return t.mid(*inizio, *fine - *inizio);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType confine, int *inizio,
                             int *fine) const override {
        int da = 0;
        int a = 0;
        textAtOffset(offset, confine, &da, &a);
        if (da == 0) {
            *inizio = *fine = 0;
            return {};
        }
        // The character before this unit belongs to the previous one. For lines starting at 0 and
        // 13, offset 15 has `da` 13, and looking at 12 finds the first line.
        return textAtOffset(da - 1, confine, inizio, fine);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType confine, int *inizio,
                            int *fine) const override {
        int da = 0;
        int a = 0;
        textAtOffset(offset, confine, &da, &a);
        const int n = characterCount();
        if (a >= n) {
            *inizio = *fine = n;
            return {};
        }
        return textAtOffset(std::max(a, offset + 1), confine, inizio, fine);
    }

    int characterCount() const override { return static_cast<int>(parlato(righe()).size()); }

    QRect characterRect(int offset) const override {
        // A separate cursor on the same document, so that measuring does not move the user's
        // caret. The result is the caret's rectangle at that place, turned from viewport to screen
        // coordinates.
        QTextCursor c(box()->document());
        c.setPosition(suSchermo(righe(), offset));
        const QRect r = box()->cursorRect(c);
        return {box()->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }

    int offsetAtPoint(const QPoint &punto) const override {
        const int p = box()->cursorForPosition(box()->viewport()->mapFromGlobal(punto)).position();
        return inParlato(righe(), p);
    }

    // The view can be made to follow only the caret, so the caret moves to the start of the
    // substring; its end is not used.
    void scrollToSubstring(int inizio, int) override {
        setCursorPosition(inizio);
        box()->ensureCursorVisible();
    }

    // One run without attributes over the whole text: a screen reader reads a line as far
    // as the runs it is told of reach.
    QString attributes(int, int *inizio, int *fine) const override {
        *inizio = 0;
        *fine = characterCount();
        return {};
    }

private:
    QPlainTextEdit *box() const { return static_cast<QPlainTextEdit *>(widget()); }

    // The lines as the screen lays them out (a long paragraph wraps), or the paragraphs
    // while the box has not been laid out.
    std::vector<Riga> righe() const {
        std::vector<Riga> r;
        int parlataDa = 0;
        const auto aggiungi = [&](int da, int a, const QString &testo) {
            Riga riga{da, a, parlataDa, rigaProspettoParlata(testo)};
            // The extra one is the line break that parlato() puts between lines; the two must
            // agree or every later offset shifts.
            parlataDa += static_cast<int>(riga.parlata.size()) + 1;
            r.push_back(std::move(riga));
        };
        for (QTextBlock b = box()->document()->begin(); b.isValid(); b = b.next()) {
            const QTextLayout *layout = b.layout();
            const QString testo = b.text();
            // No layout or no lines yet, or a paragraph that fits on one line: the whole block is
            // one line.
            if (!layout || layout->lineCount() <= 1) {
                aggiungi(b.position(), b.position() + static_cast<int>(testo.size()), testo);
                continue;
            }
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine l = layout->lineAt(i);
                // textStart() counts from the start of the block, so the block's position is
                // added: in a block at 40, a line starting at 30 begins at 70 in the document.
                aggiungi(b.position() + l.textStart(),
                         b.position() + l.textStart() + l.textLength(),
                         testo.mid(l.textStart(), l.textLength()));
            }
        }
        // Callers index the result without checking, so there must be at least one line.
        if (r.empty())
            r.push_back({});
        return r;
    }

    static QString parlato(const std::vector<Riga> &r) {
        QStringList testi;
        for (const Riga &riga : r)
            testi << riga.parlata;
        return testi.join(QLatin1Char('\n'));
    }

    // The line holding a spoken offset.
    static int rigaDi(const std::vector<Riga> &r, int offset) {
        int i = 0;
        while (i + 1 < static_cast<int>(r.size()) &&
               r[static_cast<std::size_t>(i + 1)].parlataDa <= offset)
            ++i;
        return i;
    }

    // A screen offset on the spoken text: the same line, as far along as that line goes.
    static int inParlato(const std::vector<Riga> &r, int posizione) {
        // Searched from the end, so the first line that starts at or before the position is the
        // one holding it. The spoken line may be shorter: at the end of "Tentativi...13", position
        // 14 becomes 12, the end of "Tentativi 13".
        for (auto it = r.rbegin(); it != r.rend(); ++it) {
            if (it->da <= posizione)
                return it->parlataDa +
                       std::min(posizione - it->da, static_cast<int>(it->parlata.size()));
        }
        return 0;
    }

    // The way back, also limited to the line's length. It is not an exact inverse: in that same
    // line screen 14 goes to spoken 12, which comes back as screen 12.
    static int suSchermo(const std::vector<Riga> &r, int offset) {
        const Riga &riga = r[static_cast<std::size_t>(rigaDi(r, offset))];
        return riga.da + std::clamp(offset - riga.parlataDa, 0, riga.a - riga.da);
    }
};

} // namespace

void installaAccessibilitaProspetto() {
    // Lets later calls return at once, so the factory is registered a single time.
    static bool installata = false;
    if (std::exchange(installata, true))
        return;
    QAccessible::installFactory([](const QString &, QObject *oggetto) -> QAccessibleInterface * {
        auto *box = qobject_cast<QPlainTextEdit *>(oggetto);
        if (box && box->objectName() == QLatin1String("TxtProspetto"))
            return new AccessibileProspetto(box);
        // A null result lets Qt go on to its other factories, so other widgets keep their usual
        // interface.
        return nullptr;
    });
}

} // namespace numerillo
