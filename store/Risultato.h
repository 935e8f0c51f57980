// What a call of the store gives back: its value, or the error of its layer (a kind with
// its facts, never a sentence). The words for an error are written above the store
// (ui/parole). A small stand-in for C++23's std::expected, which GCC 12 lacks.
#pragma once

#include <optional>
#include <utility>
#include <variant>

namespace numerillo {

// The error side, as a value of its own, so that `return Fallito{e};` reads as what it is.
template <typename E> struct Fallito { E errore; };
template <typename E> Fallito(E) -> Fallito<E>;

template <typename T, typename E> class [[nodiscard]] Risultato {
public:
    Risultato(T valore) : dentro_(std::in_place_index<0>, std::move(valore)) {}
    Risultato(Fallito<E> f) : dentro_(std::in_place_index<1>, std::move(f.errore)) {}

    bool riuscito() const { return dentro_.index() == 0; }
    explicit operator bool() const { return riuscito(); }

    // Only when riuscito().
    const T &valore() const & { return std::get<0>(dentro_); }
    T &valore() & { return std::get<0>(dentro_); }
    T &&valore() && { return std::get<0>(std::move(dentro_)); }
    const T &operator*() const & { return valore(); }
    const T *operator->() const { return &valore(); }
    T valoreO(T altro) const { return riuscito() ? valore() : std::move(altro); }

    // Only when !riuscito().
    const E &errore() const { return std::get<1>(dentro_); }

private:
    std::variant<T, E> dentro_;
};

// A call that gives back nothing but whether it worked.
template <typename E> class [[nodiscard]] Risultato<void, E> {
public:
    Risultato() = default;
    Risultato(Fallito<E> f) : errore_(std::move(f.errore)) {}

    bool riuscito() const { return !errore_.has_value(); }
    explicit operator bool() const { return riuscito(); }

    // Only when !riuscito().
    const E &errore() const { return *errore_; }

private:
    std::optional<E> errore_;
};

} // namespace numerillo
