#!/usr/bin/env python3
"""What a blind child hears: the game played with the keyboard under Orca.

Starts a private X server, session bus and accessibility bus, a speech-dispatcher whose
only voice writes every utterance to a file, Orca on its own preferences, and the game;
presses keys with xdotool and checks what Orca said after each one. Nothing of the
desktop it runs on is used, and no sound card is needed.

Usage: orca_gioco.py <numerillo binary> [--ascolta KEY...] [--detto FILE]
  --ascolta  only prints what is said after each key (to learn what Orca says)
  --detto    copies everything Orca said to FILE
Exits 77 when Orca, speech-dispatcher, xdotool or the accessibility bus are missing.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SALTA = 77

LIBEXEC = ["/usr/libexec", "/usr/lib/at-spi2-core"]
MODULI_SPEECHD = ["/usr/lib/speech-dispatcher-modules",
                  "/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules"]


def trova_libexec(nome):
    for cartella in LIBEXEC:
        percorso = os.path.join(cartella, nome)
        if os.access(percorso, os.X_OK):
            return percorso
    return None


def python_di_orca():
    """The interpreter Orca's launcher names: Orca's modules and GObject's bindings are
    installed for the system's Python, which need not be the one running this script."""
    orca = shutil.which("orca")
    with open(orca) as f:
        prima = f.readline()
    return prima[2:].split()[0] if prima.startswith("#!") else sys.executable


def mancanti():
    assenti = [p for p in ("orca", "speech-dispatcher", "xdotool", "Xvfb", "dbus-daemon")
               if shutil.which(p) is None]
    for nome in ("at-spi-bus-launcher", "at-spi2-registryd"):
        if trova_libexec(nome) is None:
            assenti.append(nome)
    if not any(os.access(os.path.join(c, "sd_generic"), os.X_OK) for c in MODULI_SPEECHD):
        assenti.append("sd_generic")
    if assenti:
        return assenti
    try:
        subprocess.run([python_di_orca(), "-c", "import gi; gi.require_version('Atspi', '2.0');"
                        "from gi.repository import Atspi"], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.CalledProcessError:
        assenti.append("gir1.2-atspi-2.0")
    return assenti


class Banco:
    """The private desktop: every process it starts is ended, by its own id, at the end."""

    def __init__(self, gioco):
        self.gioco = gioco
        self.dir = tempfile.mkdtemp(prefix="numerillo-orca-")
        self.processi = []
        self.detto = os.path.join(self.dir, "detto.txt")
        self.letto = 0  # how much of the spoken file the checks have read
        self.registro = []  # (key, what was said), for the report
        open(self.detto, "w").close()
        d = self.dir
        for sotto in ("home", "run", "config", "data", "cache", "orca"):
            os.makedirs(os.path.join(d, sotto), mode=0o700)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": os.path.join(d, "home"),
            "XDG_RUNTIME_DIR": os.path.join(d, "run"),
            "XDG_CONFIG_HOME": os.path.join(d, "config"),
            "XDG_DATA_HOME": os.path.join(d, "data"),
            "XDG_CACHE_HOME": os.path.join(d, "cache"),
            # Orca speaks Italian role names, whatever locales the machine has.
            "LANG": "C.UTF-8",
            "LANGUAGE": "it",
            # Orca's own windows stay off the accessibility bus.
            "GTK_A11Y": "none",
        }

    def avvia(self, argomenti, **altro):
        p = subprocess.Popen(argomenti, env=altro.pop("env", self.env), start_new_session=True,
                             **altro)
        self.processi.append(p)
        return p

    def chiudi(self):
        for p in reversed(self.processi):
            if p.poll() is None:
                try:
                    os.killpg(p.pid, signal.SIGTERM)
                except ProcessLookupError:
                    pass
        fine = time.time() + 5
        for p in reversed(self.processi):
            try:
                p.wait(max(0.1, fine - time.time()))
            except subprocess.TimeoutExpired:
                try:
                    os.killpg(p.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                p.wait()

    def log(self, nome):
        return open(os.path.join(self.dir, nome), "w")

    def attendi(self, condizione, secondi, cosa):
        fine = time.time() + secondi
        while time.time() < fine:
            if condizione():
                return
            time.sleep(0.1)
        raise RuntimeError("timed out waiting for " + cosa)

    # --- the desktop ---------------------------------------------------------------

    def schermo(self):
        r, w = os.pipe()
        self.avvia(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten",
                    "tcp", "-noreset"], pass_fds=(w,), stderr=self.log("xvfb.log"))
        os.close(w)
        with os.fdopen(r) as lettura:
            numero = lettura.readline().strip()
        if not numero:
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + numero

    def bus(self):
        p = self.avvia(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                       stdout=subprocess.PIPE, stderr=self.log("dbus.log"), text=True)
        indirizzo = p.stdout.readline().strip()
        if not indirizzo:
            raise RuntimeError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = indirizzo
        self.avvia([trova_libexec("at-spi-bus-launcher"), "--launch-immediately"],
                   stdout=self.log("at-spi-bus.log"), stderr=subprocess.STDOUT)

        def indirizzo_a11y():
            r = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               env=self.env, capture_output=True, text=True)
            return r.returncode == 0 and r.stdout.strip().startswith("unix:")
        self.attendi(indirizzo_a11y, 20, "the accessibility bus")
        self.avvia([trova_libexec("at-spi2-registryd")], stdout=self.log("registryd.log"), stderr=subprocess.STDOUT)
        # Tells toolkits an assistive technology listens.
        subprocess.run(["dbus-send", "--session", "--dest=org.a11y.Bus", "/org/a11y/bus",
                        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
                        "string:IsEnabled", "variant:boolean:true"], env=self.env, check=False)

    def voce(self):
        """A speech-dispatcher whose only output module appends each utterance to a file."""
        conf = os.path.join(self.dir, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write('AddModule "file" "sd_generic" "file.conf"\n'
                    'DefaultModule file\n'
                    'LanguageDefaultModule "it" "file"\n'
                    'DefaultLanguage "it"\n'
                    'AudioOutputMethod "libao"\n')
        with open(os.path.join(conf, "modules", "file.conf"), "w") as f:
            # One line per utterance: no splitting at punctuation.
            f.write("GenericExecuteSynth \"printf '%%s\\\\n' \\'$DATA\\' >> %s\"\n" % self.detto)
            f.write('GenericMaxChunkLength 100000\n'
                    'GenericDelimiters "\\n"\n'
                    'GenericLanguage "it" "it" "utf-8"\n'
                    'GenericLanguage "it-IT" "it" "utf-8"\n'
                    'GenericLanguage "en" "en" "utf-8"\n'
                    'AddVoice "it" "MALE1" "it"\n'
                    'DefaultVoice "it"\n')
        presa = os.path.join(self.dir, "run", "speechd.sock")
        self.avvia(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", conf,
                    "--socket-path", presa, "--log-dir", self.dir],
                   stdout=self.log("speechd.log"), stderr=subprocess.STDOUT)
        self.attendi(lambda: os.path.exists(presa), 20, "speech-dispatcher's socket")
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + presa

    def orca(self):
        # Orca's own launcher refuses to start beside another Orca of the same user, and
        # --replace kills every one of them: on a shared machine or CI runner those may
        # be someone else's. Its main() is run here without that check, under a process
        # name no other launcher looks for.
        lanciatore = (
            "import sys\n"
            "src = open(%r).read()\n"
            "g = {'__name__': 'orca_launcher', '__file__': %r}\n"
            "exec(compile(src, %r, 'exec'), g)\n"
            "g['otherOrcas'] = lambda: []\n"
            "g['setProcessName'] = lambda nome: None\n"
            "sys.argv = ['orca'] + sys.argv[1:]\n"
            "sys.exit(g['main']())\n") % ((shutil.which("orca"),) * 3)
        self.avvia([python_di_orca(), "-c", lanciatore, "--user-prefs", os.path.join(self.dir, "orca"),
                    "--debug-file", os.path.join(self.dir, "orca-debug.out")],
                   stdout=self.log("orca.log"), stderr=subprocess.STDOUT)

    def numerillo(self):
        env = dict(self.env, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", NUMERILLO_SERVER="")
        self.avvia([self.gioco], env=env, stdout=self.log("numerillo.log"),
                   stderr=subprocess.STDOUT)

        def finestra():
            r = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "Zivozaver"],
                               env=self.env, capture_output=True, text=True)
            righe = r.stdout.split()
            if righe:
                self.finestra = righe[0]
            return bool(righe)
        self.attendi(finestra, 60, "the game's window")

    # --- what is said --------------------------------------------------------------

    def nuove(self):
        """What was said since the last check, as text, and its length in bytes."""
        with open(self.detto, "rb") as f:
            f.seek(self.letto)
            dati = f.read()
        righe = []
        for riga in dati.split(b"\n"):
            # The module recodes to Latin-1 for a language it was not told about.
            try:
                righe.append(riga.decode("utf-8"))
            except UnicodeDecodeError:
                righe.append(riga.decode("latin-1"))
        return "\n".join(righe), len(dati)

    def ascolta(self, secondi=1.5):
        """Everything said from now on until nothing more came for `secondi`."""
        fine = time.time() + 30
        ultimo, byte = self.nuove()
        calma = time.time()
        while time.time() < fine:
            time.sleep(0.1)
            ora, byte = self.nuove()
            if ora != ultimo:
                ultimo, calma = ora, time.time()
            elif ora and time.time() - calma >= secondi:
                break
            elif not ora and time.time() - calma >= 10:
                break
        self.letto += byte
        return [r for r in ultimo.split("\n") if r.strip()]

    def tasto(self, *tasti):
        subprocess.run(["xdotool", "key", "--clearmodifiers"] + list(tasti), env=self.env,
                       check=True)

    def dopo(self, tasto, atteso, secondi=15):
        """Presses `tasto` and waits until what is said matches `atteso` (a regular
        expression) and nothing more comes; returns the match and everything said."""
        if tasto:
            self.tasto(tasto)
        fine = time.time() + secondi
        trovato, ultimo, byte, calma = None, None, 0, time.time()
        while time.time() < fine:
            ora, quanti = self.nuove()
            if ora != ultimo:
                ultimo, byte, calma = ora, quanti, time.time()
                trovato = re.search(atteso, " ".join(ora.split()))
            elif trovato and time.time() - calma >= 0.5:
                break
            time.sleep(0.05)
        self.letto += byte
        detto = " | ".join(r.strip() for r in (ultimo or "").split("\n") if r.strip())
        self.registro.append((tasto or "(start)", detto))
        if not trovato:
            raise Controllo("after %s expected /%s/, heard: %r" % (tasto or "start", atteso,
                                                                    detto))
        return trovato, detto


class Controllo(Exception):
    pass


def unito(detto):
    """What was said as one text: speech-dispatcher may cut a sentence in two."""
    return " ".join(detto.replace(" | ", " ").split())


def una_volta(detto, frase):
    """Nothing is said twice for one key."""
    detto = unito(detto)
    if detto.count(frase) != 1:
        raise Controllo("%r said %d times in %r" % (frase, detto.count(frase), detto))


def mai(detto, frase, perche):
    if frase in unito(detto):
        raise Controllo("%s: %r" % (perche, detto))


def fino_a(banco, tasto, atteso, volte=30):
    """Presses `tasto` until what is said matches `atteso` (moving the focus on)."""
    for _ in range(volte):
        banco.tasto(tasto)
        fine = time.time() + 6
        ultimo, byte, calma = None, 0, time.time()
        while time.time() < fine:
            ora, quanti = banco.nuove()
            if ora != ultimo:
                ultimo, byte, calma = ora, quanti, time.time()
            elif ora and time.time() - calma >= 0.6:
                break
            time.sleep(0.05)
        banco.letto += byte
        detto = " | ".join(r.strip() for r in (ultimo or "").split("\n") if r.strip())
        banco.registro.append((tasto, detto))
        trovato = re.search(atteso, " ".join((ultimo or "").split()))
        if trovato:
            return trovato, detto
    raise Controllo("%s never reached /%s/" % (tasto, atteso))


AIUTO = "Frecce su e giù per spostarla, Spazio per posarla, Esc per rimetterla a posto"


def gioca_tabella(banco, n, sbagli, fine):
    """Lays every free tile of table `n` on its slot; the last drop must say `fine`
    (a regular expression). Returns the keys pressed."""
    tasti = 0
    libere = list(range(11))  # the slots no tile lies on, which the arrows stop at
    for giro in range(11):
        m, detto = banco.dopo("space", r"(\d+), sopra %d per (\d+)\b" % n)
        tasti += 1
        mai(detto, "Frecce", "the keys' help repeated on a later pick-up")
        v, k = int(m.group(1)), int(m.group(2))
        if k != libere[0]:
            raise Controllo("picked up over %d, not the first free slot %d" % (k, libere[0]))
        # The way a child who knows the table would take: down or up, the shorter.
        giu = (libere.index(v // n) - libere.index(k)) % len(libere)
        tasto = "Down" if giu <= len(libere) - giu else "Up"
        while k != v // n:
            m, detto = banco.dopo(tasto, r"\b%d, sopra %d per (\d+)\b" % (v, n))
            tasti += 1
            una_volta(detto, "sopra")
            k = int(m.group(1))
            if k not in libere:
                raise Controllo("the arrows stopped at the filled slot %d" % k)
        libere.remove(k)
        tasti += 1
        if giro < 10:
            resto = 10 - giro
            _, detto = banco.dopo("space", r"Giusto: %d su %d per %d\. Ne (manca|mancano) %d\. "
                                           r"\d+ pulsante" % (v, n, v // n, resto))
            mai(detto, "Spazio per prenderla", "the tiles' help repeated after a drop")
        else:
            trovato, detto = banco.dopo("space", r"Giusto: %d su %d per %d\. " % (v, n, v // n) + fine)
        una_volta(detto, "Giusto")
    return tasti, trovato, detto


def gioca(banco):
    """Two tables played with the keyboard alone, the report, the instructions, the
    counters and the commands, checking what is heard at each step."""
    aiuto = AIUTO
    # Start-up: what the game is and what to do, then the tile the focus is on.
    _, detto = banco.dopo(None, r"porta ogni risultato sulla sua moltiplicazione.*"
                                r"Spazio per prenderla", 60)
    una_volta(detto, "Spazio per prenderla")
    # Shift+Tab from the first tile reaches the exit; Space there asks first, with No
    # focused, and Escape goes back to the game.
    banco.dopo("shift+Tab", r"Esci pulsante")
    _, detto = banco.dopo("space", r"Vuoi davvero uscire\?.*No pulsante")
    una_volta(detto, "Vuoi davvero uscire?")
    banco.dopo("Escape", r"Numerillo, tabellina del 1.*Esci pulsante")
    banco.dopo("Tab", r"\d+ pulsante")
    # Picked up: the tile and the slot it is over, and, the first time, what the keys do.
    m, detto = banco.dopo("space", r"(\d+), sopra 1 per 0\b.*" + re.escape(aiuto))
    v = int(m.group(1))
    una_volta(detto, "sopra")
    una_volta(detto, aiuto)
    # Up from the first slot wraps to the last; Down comes back; each time only the slot.
    for tasto, k in (("Up", 10), ("Down", 0), ("Down", 1)):
        _, detto = banco.dopo(tasto, r"\b%d, sopra 1 per %d\b" % (v, k))
        una_volta(detto, "sopra")
        mai(detto, "Frecce", "the keys' help repeated on every move")
    # H tells the keys again, by the tile; Down goes on from the slot it was over.
    _, detto = banco.dopo("h", r"\b%d pulsante.*" % v + re.escape(aiuto))
    una_volta(detto, aiuto)
    banco.dopo("Down", r"\b%d, sopra 1 per 2\b" % v)
    # Escape: the tile is back home, and says so first; how to pick it up is not told again.
    _, detto = banco.dopo("Escape", r"Rimessa al suo posto\. %d pulsante" % v)
    una_volta(detto, "Rimessa")
    mai(detto, "Spazio per prenderla", "the tiles' help repeated")
    # A wrong drop: the result first, then the tile back home.
    _, detto = banco.dopo("space", r"\b%d, sopra 1 per 0\b" % v)
    mai(detto, "Frecce", "the keys' help repeated on a second pick-up")
    sbagliata = 0
    if v == 0:
        banco.dopo("Down", r"\b0, sopra 1 per 1\b")
        sbagliata = 1
    _, detto = banco.dopo("space", r"Sbagliato: %d non va su 1 per %d\. %d pulsante"
                                   % (v, sbagliata, v))
    una_volta(detto, "Sbagliato")
    # P: the counters at any time; Escape goes back to the tiles.
    _, detto = banco.dopo("p", r"Tabellina del 1: 1 tentativo, 1 errore, 0 esatti\. "
                               r"Ne mancano 11")
    una_volta(detto, "Ne mancano")
    banco.dopo("Escape", r"\d+ pulsante")
    # Right drops until the table is done: the result and what is left, then the next
    # tile; at the end the score of every drop since the reset, out of 10, with the
    # counts the report holds, and the next table's button.
    _, trovato, detto = gioca_tabella(
        banco, 1, 1, r"Tabellina del 1 finita\. Punti globali ([\d,.]+) su 10: 12 tentativi, "
                     r"1 errore, 11 esatti\. Tabellina del 2 pulsante")
    una_volta(detto, "Punti globali")
    # The next table, dealt from its button: its first tile says which table it is. The
    # one before was finished: nothing was dropped.
    _, detto = banco.dopo("space", r"Tabellina del 2\. \d+ pulsante")
    una_volta(detto, "Tabellina del 2")
    mai(detto, "Lasciata", "a finished table told as dropped")
    # Played without a mistake, it ends with the global score, not a 10 of its own.
    tasti, trovato, detto = gioca_tabella(
        banco, 2, 0, r"Tabellina del 2 finita\. Punti globali ([\d,.]+) su 10: 23 tentativi, "
                     r"1 errore, 22 esatti\. Tabellina del 3 pulsante")
    if trovato.group(1) not in ("9.5", "9,5"):
        raise Controllo("second table: global score %s, expected 9,5" % trovato.group(1))
    banco.tasti_tabella = tasti
    # The report, opened from the keyboard, takes the focus and says its newest block;
    # the arrows read it line by line, in words.
    banco.dopo("space", r"Tabellina del 3\. \d+ pulsante")
    fino_a(banco, "shift+Tab", r"Prospetto pulsante")
    _, detto = banco.dopo("space", r"Prospetto: Tabellina del 2, Tentativi 23, Errori 1, "
                                   r"Esatti 22, Punti globali 9[.,]5 su 10.*Tabellina del 1")
    una_volta(detto, "Prospetto:")
    for riga in (r"Tentativi 12", r"Errori 1", r"Esatti 11", r"Punti globali 9[.,]1 su 10"):
        _, detto = banco.dopo("Down", riga)
        mai(detto, "punto punto", "dot leaders read aloud")
        mai(detto, "puntini", "dot leaders read aloud")
    # The instructions, opened from the keyboard, begin with the keys.
    fino_a(banco, "shift+Tab", r"Spiegazioni pulsante")
    _, detto = banco.dopo("space", r"Spiegazioni\. Con la tastiera: Tab passa da una tessera.*"
                                   r"P dice i tentativi")
    una_volta(detto, "Con la tastiera")
    # Azzera says what it did, on the first tile.
    fino_a(banco, "shift+Tab", r"Azzera pulsante")
    _, detto = banco.dopo("space", r"Azzerato: prospetto vuoto, contatori a zero, le tessere "
                                   r"tornano a posto\. \d+ pulsante")
    una_volta(detto, "Azzerato")
    # A table dropped half-way for another is told.
    m, _ = banco.dopo("space", r"(\d+), sopra 3 per (\d+)\b")
    v, k = int(m.group(1)), int(m.group(2))
    while k != v // 3:
        m, _ = banco.dopo("Down", r"\b%d, sopra 3 per (\d+)\b" % v)
        k = int(m.group(1))
    banco.dopo("space", r"Giusto: %d su 3 per %d\. Ne mancano 10\. \d+ pulsante" % (v, v // 3))
    fino_a(banco, "Tab", r"Tabellina del 1 pulsante")
    _, detto = banco.dopo("space", r"Lasciata la tabellina del 3 con 1 risultato posato su 11\. "
                                   r"Tabellina del 1\. \d+ pulsante")
    una_volta(detto, "Lasciata")
    # No control was renamed while Orca was reading it: on this Qt, Orca logs such a
    # change as "bad content" and says nothing; on another it would read it again.
    with open(os.path.join(banco.dir, "orca-debug.out"), errors="replace") as f:
        cattivi = [r.strip() for r in f if "bad content sent to speak()" in r]
    if cattivi:
        raise Controllo("Orca was sent renamed controls: %s" % cattivi[:3])


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    assenti = mancanti()
    if assenti:
        print("skipped: missing " + ", ".join(assenti))
        return SALTA
    banco = Banco(os.path.abspath(sys.argv[1]))
    solo_ascolto = "--ascolta" in sys.argv
    esito = 1
    try:
        banco.schermo()
        banco.bus()
        banco.voce()
        banco.orca()
        # Orca greets once it listens.
        banco.attendi(lambda: banco.nuove()[0].strip(), 60, "Orca's first words")
        banco.ascolta(1)
        banco.numerillo()
        # No window manager gives it the keyboard: xdotool does.
        subprocess.run(["xdotool", "windowfocus", "--sync", banco.finestra], env=banco.env,
                       check=True, timeout=30)
        if solo_ascolto:
            print("start:", banco.ascolta(2))
            for t in sys.argv[sys.argv.index("--ascolta") + 1:]:
                banco.tasto(t)
                print(t, "->", banco.ascolta())
            return 0
        gioca(banco)
        print("keys for a table without mistakes:", banco.tasti_tabella)
        esito = 0
    except (Controllo, RuntimeError, subprocess.SubprocessError) as e:
        print("FAIL:", e)
    finally:
        if "--detto" in sys.argv:
            shutil.copyfile(banco.detto, sys.argv[sys.argv.index("--detto") + 1])
        for tasto, detto in banco.registro:
            print("%-8s %s" % (tasto, detto))
        banco.chiudi()
        if esito == 0:
            shutil.rmtree(banco.dir, ignore_errors=True)
        else:
            print("logs kept in", banco.dir)
    return esito


if __name__ == "__main__":
    sys.exit(main())
