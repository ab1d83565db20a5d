// Writes the five skin bitmaps of the program (24-bit BMP files) into the given folder.
// Run by the build; the files are then embedded as Qt resources.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Rgb
{
    int r, g, b;
};

// One colour per row: every skin bitmap is a vertical gradient.
using Lignes = std::vector<Rgb>;

Rgb melange(Rgb a, Rgb b, double t)
{
    auto m = [t](int x, int y) { return int(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

void degrade(Lignes &l, Rgb depuis, Rgb vers, int rangs)
{
    for (int i = 0; i < rangs; ++i)
        l.push_back(melange(depuis, vers, rangs > 1 ? double(i) / (rangs - 1) : 0.0));
}

void mot16(std::string &s, uint16_t v)
{
    s += char(v & 0xff);
    s += char(v >> 8);
}

void mot32(std::string &s, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s += char((v >> (8 * i)) & 0xff);
}

bool ecrireBmp(const std::string &chemin, int largeur, const Lignes &lignes)
{
    const int hauteur = int(lignes.size());
    const int pas = (largeur * 3 + 3) / 4 * 4;
    const uint32_t taillePixels = uint32_t(pas * hauteur);
    std::string f;
    f += "BM";
    mot32(f, 54 + taillePixels);
    mot32(f, 0);
    mot32(f, 54);
    mot32(f, 40); // BITMAPINFOHEADER
    mot32(f, uint32_t(largeur));
    mot32(f, uint32_t(hauteur)); // positive: rows stored bottom-up
    mot16(f, 1);
    mot16(f, 24);
    mot32(f, 0); // no compression
    mot32(f, taillePixels);
    mot32(f, 3780); // 96 dpi
    mot32(f, 3780);
    mot32(f, 0);
    mot32(f, 0);
    for (int y = hauteur - 1; y >= 0; --y) {
        const Rgb c = lignes[size_t(y)];
        for (int x = 0; x < largeur; ++x) {
            f += char(c.b);
            f += char(c.g);
            f += char(c.r);
        }
        f.append(size_t(pas - largeur * 3), '\0');
    }
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie.write(f.data(), std::streamsize(f.size()));
    return bool(sortie);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s dossier\n", argv[0]);
        return 2;
    }
    const std::string dossier = std::string(argv[1]) + "/";

    // Header: a dark blue top line, pale blue to sky blue, then a near-white band of six rows.
    Lignes entete{{55, 103, 143}};
    degrade(entete, {202, 245, 255}, {107, 187, 255}, 21);
    for (int i = 0; i < 6; ++i)
        entete.push_back({242, 249, 255});

    // Edges and bottom strip: a dark blue top line, then pale blue to sky blue.
    Lignes bord{{28, 109, 184}};
    degrade(bord, {222, 239, 255}, {111, 186, 255}, 21);

    // Background: medium blue at the top to very pale blue at the bottom.
    Lignes fond;
    degrade(fond, {114, 149, 203}, {205, 231, 254}, 523);

    bool ok = ecrireBmp(dossier + "enteteh.bmp", 200, entete);
    ok = ecrireBmp(dossier + "gauche.bmp", 200, bord) && ok;
    ok = ecrireBmp(dossier + "droit.bmp", 200, bord) && ok;
    ok = ecrireBmp(dossier + "enteteb.bmp", 200, bord) && ok;
    ok = ecrireBmp(dossier + "fond.bmp", 800, fond) && ok;
    if (!ok) {
        std::fprintf(stderr, "cannot write the skin bitmaps into %s\n", dossier.c_str());
        return 1;
    }
    return 0;
}
