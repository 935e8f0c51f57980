// Loaded into the scripted player with LD_PRELOAD: the process is killed (SIGKILL, as a
// power cut or a killed game) right after its Nth rename to a set-aside name, where N is
// NUMERILLO_UCCIDI_DOPO_RINOMINE. A kill between the renamings of a store and its journals
// is then a moment a test can choose, not one it hopes to hit.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

extern "C" int renameat2(int daCartella, const char *da, int aCartella, const char *a,
                         unsigned int opzioni) noexcept {
    using Rinomina = int (*)(int, const char *, int, const char *, unsigned int);
    static const auto vera = reinterpret_cast<Rinomina>(dlsym(RTLD_NEXT, "renameat2"));
    static int fatte = 0;
    const int esito = vera(daCartella, da, aCartella, a, opzioni);
    const char *dopo = std::getenv("NUMERILLO_UCCIDI_DOPO_RINOMINE");
    if (esito == 0 && dopo && std::strstr(a, ".danneggiato-") && ++fatte >= std::atoi(dopo))
        std::raise(SIGKILL);
    return esito;
}
