#!/usr/bin/env python3
"""The guides against the program: fails when the README or a guide in docs/ shows, in
its code, an option the program's --help does not list, a script, program, build target,
test or file the tree does not have, a picture or a link to a part that is not there, or
when they (and the manual pages) disagree with the program on the minimum screen or with
each other on the four commands, or when a manual page and the help name different options.

usage: guide.py SOURCE_FOLDER NUMERILLO_PROGRAM
"""
import pathlib
import re
import subprocess
import sys
import urllib.parse

sorgenti = pathlib.Path(sys.argv[1])
programma = sys.argv[2]
errori = []


def errore(dove, testo):
    errori.append(f"{dove}: {testo}")


guide = [sorgenti / "README.md"] + sorted((sorgenti / "docs").glob("*.md"))
testi = {g: g.read_text(encoding="utf-8") for g in guide}

# Guides another change of the program writes; a link to one is checked once it is there.
IN_ARRIVO = {"tecnico.md"}


def blocchi(testo):
    """The code of a Markdown text: fenced and indented blocks, and inline code."""
    codice = re.findall(r"^```[^\n]*\n(.*?)^```", testo, re.M | re.S)
    fuori = re.sub(r"^```[^\n]*\n.*?^```", "", testo, flags=re.M | re.S)
    righe, blocco, prima_vuota = [], [], True
    for riga in fuori.split("\n"):
        if riga.startswith("    ") and (blocco or prima_vuota) and not riga.lstrip().startswith(("-", "|")):
            blocco.append(riga[4:])
        else:
            if blocco:
                righe.append("\n".join(blocco))
                blocco = []
        prima_vuota = riga.strip() == ""
    if blocco:
        righe.append("\n".join(blocco))
    in_riga = re.findall(r"`([^`\n]+)`", fuori)
    return codice + righe, in_riga


# What the program and the tree have.
aiuto = subprocess.run([programma, "--help"], capture_output=True, text=True, check=True).stdout
opzioni = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", aiuto))
cmake = "\n".join(p.read_text(encoding="utf-8", errors="replace")
                  for p in sorgenti.rglob("*") if p.name == "CMakeLists.txt" or p.suffix == ".cmake")
obiettivi = set(re.findall(r"add_(?:executable|custom_target|library)\(\s*(\w+)", cmake))
prove = set(re.findall(r"add_test\(NAME\s+(\w+)", cmake))
prove |= {p.stem for p in (sorgenti / "tests").rglob("tst_*.cpp")}
etichette = set()
for valori in re.findall(r"LABELS\s+\"?([\w;]+)", cmake):
    etichette |= set(valori.split(";"))
nomi_file = {p.name for p in sorgenti.rglob("*") if ".git" not in p.parts and "build" not in p.parts[0:1]}
ESTENSIONI = (".sh", ".py", ".cpp", ".h", ".md", ".desktop", ".png", ".sql", ".wav", ".nsi", ".svg", ".qrc")


COMANDO_DOPO = {"$", "sudo", "env", "exec", "wine", "time", "&&", "||", "|", ";", "then", "do"}


def controlla_codice(guida, codice):
    for riga in codice.split("\n"):
        parole = riga.split()
        # The program's own options, wherever the program is named.
        for i, p in enumerate(parole):
            # The program as the command: first on its line, after a shell word, or named
            # by its path; not a database or a login that happens to share its name.
            comando = i == 0 or parole[i - 1] in COMANDO_DOPO or "/" in p or p.endswith(".exe")
            if comando and re.fullmatch(r"(?:\S*/)?numerillo(?:\.exe)?", p.strip('"')):
                for o in parole[i + 1:]:
                    if o.startswith("#"):
                        break
                    if o.startswith("-") and o not in opzioni:
                        errore(guida, f"'{riga.strip()}': the program has no option {o}")
        for p in parole:
            p = p.strip("\"'`(),;")
            # A settings key (server/connessione) is no path of the tree: those name a file.
            if re.fullmatch(r"(?:\./)?(?:scripts|bench|tools|tests|data|debian)/[\w./-]+", p) or re.fullmatch(
                    r"server/[\w-]+\.\w+", p):
                if not (sorgenti / p).exists():
                    errore(guida, f"'{riga.strip()}': the tree has no {p}")
            elif re.fullmatch(r"build[\w-]*/bin/\w+", p):
                if p.rsplit("/", 1)[1] not in obiettivi:
                    errore(guida, f"'{riga.strip()}': the build makes no program {p}")
            elif p.endswith(ESTENSIONI) and "*" not in p and "<" not in p and "/" in p.lstrip("./"):
                if pathlib.PurePath(p).name not in nomi_file:
                    errore(guida, f"'{riga.strip()}': no file {pathlib.PurePath(p).name} in the tree")
        for destinazione in re.findall(r"--target\s+(\w+)", riga):
            if destinazione not in obiettivi:
                errore(guida, f"'{riga.strip()}': the build has no target {destinazione}")
        for nome in re.findall(r"ctest\b.*?-R\s+(\w+)", riga):
            if not any(re.search(nome, t) for t in prove):
                errore(guida, f"'{riga.strip()}': no test is named {nome}")
        for etichetta in re.findall(r"ctest\b.*?-L\s+(\w+)", riga):
            if etichetta not in etichette:
                errore(guida, f"'{riga.strip()}': no test has the label {etichetta}")


def chiave(titolo):
    """The anchor a heading gets, as the forges and the build's pages make it."""
    titolo = re.sub(r"<[^>]*>|`", "", titolo).lower()
    titolo = re.sub(r"[^\w\- ]", "", titolo)
    return titolo.replace(" ", "-")


def ancore(testo):
    return {chiave(t) for t in re.findall(r"^#{1,6}\s+(.*?)\s*$", testo, re.M)}


for guida, testo in testi.items():
    nome = guida.relative_to(sorgenti)
    codice, in_riga = blocchi(testo)
    for c in codice + in_riga:
        controlla_codice(nome, c)
    # Pictures and links, to files and to parts of them.
    senza_codice = re.sub(r"^```.*?^```", "", testo, flags=re.M | re.S)
    for figura in re.findall(r"!\[[^\]]*\]\(([^)\s]+)\)", senza_codice):
        if not (guida.parent / figura).is_file():
            errore(nome, f"the picture {figura} is not there")
    for collegamento in re.findall(r"(?<!!)\[[^\]]*\]\(([^)\s]+)\)", senza_codice):
        if re.match(r"[a-z]+:", collegamento):
            continue
        file, _, parte = collegamento.partition("#")
        bersaglio = (guida.parent / file) if file else guida
        if not bersaglio.exists():
            if bersaglio.name not in IN_ARRIVO:
                errore(nome, f"the link {collegamento} leads to no file")
            continue
        if parte and bersaglio.suffix == ".md":
            if urllib.parse.unquote(parte) not in ancore(bersaglio.read_text(encoding="utf-8")):
                errore(nome, f"the link {collegamento} leads to no part of {bersaglio.name}")

# The minimum screen: the program checks a size less 10 pixels on each axis.
tabelle = (sorgenti / "ui/main/Tabelle.h").read_text(encoding="utf-8")
base = re.search(r'RisoluzioneMinima = QStringLiteral\("(\d+)x(\d+)"\)', tabelle)
minimo = (int(base.group(1)) - 10, int(base.group(2)) - 10)
DIMENSIONE = r"(\d{3,4})\s*(?:×|x|by|per)\s*(\d{3,4})"
scritti = dict(testi)
for pagina in (sorgenti / "data").glob("*.6"):
    scritti[pagina] = pagina.read_text(encoding="utf-8")
for guida, testo in scritti.items():
    testo = re.sub(r"\s+", " ", testo)
    for modo in (r"(?:at least|almeno|minimum of|minimo di)\s+" + DIMENSIONE,):
        for m in re.finditer(modo, testo, re.I):
            if (int(m.group(1)), int(m.group(2))) != minimo:
                errore(guida.relative_to(sorgenti),
                       f"'{m.group(0)}': the program's minimum is {minimo[0]} by {minimo[1]}")

# The manual pages, English and Italian, name every option of the help and no other.
for pagina in sorted((sorgenti / "data").glob("*.6")):
    nella = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", pagina.read_text(encoding="utf-8").replace("\\-", "-")))
    nella = {o for o in nella if o.startswith("--") or o == "-h"}
    for o in sorted({o for o in opzioni if o.startswith("--") or o == "-h"} - nella):
        errore(pagina.relative_to(sorgenti), f"the manual page does not name {o}")
    for o in sorted(nella - opzioni):
        errore(pagina.relative_to(sorgenti), f"the manual page names {o}, which the program has not")

# The four commands: the README's are the scripts there are, each told in the
# developers' guide.
comandi = re.findall(r"^\s+(\./scripts/\w+\.sh)", testi[sorgenti / "README.md"], re.M)
if len(comandi) != 4:
    errore("README.md", f"the four commands are not four: {comandi}")
sviluppo = testi.get(sorgenti / "docs/developers.md", "")
for c in comandi:
    if f"`{c}`" not in sviluppo:
        errore("docs/developers.md", f"does not tell what {c} does")
for c in set(re.findall(r"\./scripts/\w+\.sh", sviluppo)) - set(comandi):
    if c.rsplit("/", 1)[1] in {"play.sh", "test.sh", "package.sh", "windows.sh"}:
        errore("docs/developers.md", f"{c} is not among the README's four commands")

for e in errori:
    print("FAIL:", e)
if errori:
    sys.exit(1)
print(f"PASS: {len(guide)} guides, their code, pictures and links")
