/*
 * Paints a crinkled sheet by building a relief at a quarter of the requested size, shading it by
 * its slope and enlarging the result. Three layers of noise, from coarse to fine, and then
 * straight creases add their heights to the same array. They all draw from one generator started
 * with the caller's seed, so changing the order or number of draws changes the sheet that a seed
 * gives.
 */
#include "Carta.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace numerillo {

namespace {

// Smooth noise: a random grid at `passo` pixels, interpolated with a smoothstep.
void aggiungiRumore(std::vector<float> &h, int w, int alt, int passo, float ampiezza,
                    std::mt19937 &rng) {
    // The interpolation reads one point past the last cell: with w = 100 and passo = 18, x = 99
    // falls in cell 5 and needs point 6, the last of 7.
    const int gw = w / passo + 2;
    const int gh = alt / passo + 2;
    std::uniform_real_distribution<float> u(-1.0F, 1.0F);
    std::vector<float> griglia(static_cast<size_t>(gw * gh));
    for (float &g : griglia)
        g = u(rng);
    for (int y = 0; y < alt; ++y) {
        const int gy = y / passo;
        float fy = float(y % passo) / float(passo);
        // This curve is level at 0 and 1, so neighbouring cells join without a visible edge.
        fy = fy * fy * (3 - 2 * fy);
        for (int x = 0; x < w; ++x) {
            const int gx = x / passo;
            float fx = float(x % passo) / float(passo);
            fx = fx * fx * (3 - 2 * fx);
            const float a = griglia[size_t(gy * gw + gx)], b = griglia[size_t(gy * gw + gx + 1)];
            const float c = griglia[size_t((gy + 1) * gw + gx)],
                        d = griglia[size_t((gy + 1) * gw + gx + 1)];
            h[size_t(y * w + x)] +=
                ampiezza * ((a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy);
        }
    }
}

// Creases: ridges along random straight lines.
void aggiungiPieghe(std::vector<float> &h, int w, int alt, int quante, std::mt19937 &rng) {
    std::uniform_real_distribution<float> ux(0.0F, float(w)), uy(0.0F, float(alt)),
        ua(0.0F, 3.14159F);
    std::uniform_real_distribution<float> uf(0.4F, 1.0F);
    for (int n = 0; n < quante; ++n) {
        const float cx = ux(rng), cy = uy(rng), angolo = ua(rng), forza = uf(rng);
        // (nx, ny) is the unit normal of the crease, so d is the distance from its line. The added
        // height falls from forza on the line to 0 at larghezza, which lies between 2.88 and 4.2.
        const float nx = -std::sin(angolo), ny = std::cos(angolo);
        const float larghezza = 2.0F + 2.2F * uf(rng);
        for (int y = 0; y < alt; ++y) {
            for (int x = 0; x < w; ++x) {
                const float d = std::abs((float(x) - cx) * nx + (float(y) - cy) * ny);
                if (d < larghezza)
                    h[size_t(y * w + x)] += forza * (1 - d / larghezza);
            }
        }
    }
}

} // namespace

QImage cartaStropicciata(QSize px, QColor colore, bool quadretti, unsigned seme) {
    // The relief is made at a third of the size and smoothly enlarged: paper folds are soft.
    constexpr int Scala = 4;
    // At least 2 pixels: a sheet 3 wide would otherwise shrink to 0.
    const int w = std::max(2, px.width() / Scala);
    const int alt = std::max(2, px.height() / Scala);
    std::mt19937 rng(seme);
    std::vector<float> h(static_cast<size_t>(w * alt), 0.0F);
    aggiungiRumore(h, w, alt, 18, 1.0F, rng);
    aggiungiRumore(h, w, alt, 7, 0.5F, rng);
    aggiungiRumore(h, w, alt, 3, 0.2F, rng);
    aggiungiPieghe(h, w, alt, 14, rng);

    QImage piccola(w, alt, QImage::Format_RGB32);
    const float r0 = float(colore.red()), g0 = float(colore.green()), b0 = float(colore.blue());
    const int lato = 36 / Scala; // checker squares of 36 pixels
    for (int y = 0; y < alt; ++y) {
        auto *riga = reinterpret_cast<QRgb *>(piccola.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // Light from the top left: the slope of the relief shades the paper.
            const float dopo = h[size_t(std::min(y + 1, alt - 1) * w + std::min(x + 1, w - 1))];
            // Both neighbours stop at the borders, so nothing outside the relief is read.
            const float prima = h[size_t(std::max(y - 1, 0) * w + std::max(x - 1, 0))];
            // A drop of 0.5 towards the bottom right gives 1.08: a channel of 200 becomes 216,
            // while 250 would reach 270 and is clamped to 255.
            float luce = 1.0F + 0.16F * (prima - dopo);
            if (quadretti && ((x / lato + y / lato) % 2 == 0))
                luce -= 0.035F;
            auto canale = [luce](float c) {
                return std::clamp(int(c * luce), 0, 255);
            };
            riga[x] = qRgb(canale(r0), canale(g0), canale(b0));
        }
    }
    // Bilinear enlargement: much cheaper than an area-averaging scale, and as soft.
    QImage carta(px, QImage::Format_RGB32);
    QPainter pittore(&carta);
    pittore.setRenderHint(QPainter::SmoothPixmapTransform);
    pittore.drawImage(QRect(QPoint(0, 0), px), piccola);
    return carta;
}

} // namespace numerillo
