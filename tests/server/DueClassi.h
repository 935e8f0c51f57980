// Two classes of one school for the role tests: 3A (Anna) and 3B (Bruno), each with a
// session, and the ids of the rows the tests write for them. SQL written with {A}, {bA},
// {sA}, ... in place of the ids is made runnable by sostituisci().
#pragma once

#include "ClasseProva.h"

#include <QString>

namespace numerillo::prova {

// The classes and their children are the teacher's tests' own (ClasseProva.h).
inline const QString &BambinoA = Anna;
inline const QString &BambinoB = Bruno;
inline const QString BambinoPc = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000b9");
inline const QString SessioneA = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000c1");
inline const QString SessioneB = QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000c1");
inline const QString GocciaA = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000d1");
inline const QString FinitaA = QStringLiteral("aaaaaaaa-0000-4000-8000-0000000000e1");
inline const QString FinitaB = QStringLiteral("bbbbbbbb-0000-4000-8000-0000000000e1");

// {A} {B} classes, {bA} {bB} {bP} children (bP: a PC's own, in no class), {sA} {sB}
// sessions, {gA} a drop, {tA} {tB} finished tables, {ora} the server's now in ms.
inline QString sostituisci(QString sql) {
    return sql.replace(QStringLiteral("{A}"), ClasseA)
        .replace(QStringLiteral("{B}"), ClasseB)
        .replace(QStringLiteral("{bA}"), BambinoA)
        .replace(QStringLiteral("{bB}"), BambinoB)
        .replace(QStringLiteral("{bP}"), BambinoPc)
        .replace(QStringLiteral("{sA}"), SessioneA)
        .replace(QStringLiteral("{sB}"), SessioneB)
        .replace(QStringLiteral("{gA}"), GocciaA)
        .replace(QStringLiteral("{tA}"), FinitaA)
        .replace(QStringLiteral("{tB}"), FinitaB)
        .replace(QStringLiteral("{ora}"),
                 QStringLiteral("(extract(epoch FROM now()) * 1000)::bigint"));
}

} // namespace numerillo::prova
