/*
 * Checks and decodes picture bytes from a database or a chosen file. ControlerPng walks a PNG's
 * chunks: it requires the header first, derives from it through OctetsImagePng how many bytes the
 * rows inflate to, feeds the image data through CompteurInflate capped at that count, and returns
 * a copy without the compressed-text and colour-profile chunks. LireImageBornee and
 * LireImageIconeStockee decode only what that check accepted, or a BMP whose header size TailleBmp
 * read first. lire reads the declared size before any pixel and has the reader scale down while
 * decoding.
 */
#include "lectureimage.h"

#include "iconesdefaut.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <zlib.h>

#include <memory>

namespace cofrelis {

namespace {

// The literal carries a terminating NUL, so its eight bytes are given by LongueurSignaturePng
// rather than by the array's size.
constexpr char SignaturePng[] = "\x89PNG\r\n\x1a\n";
constexpr qsizetype LongueurSignaturePng = 8;
// Each inflate call writes at most this much, so the total can pass the limit by no more than 64
// KiB before ajouter sees it.
constexpr int TailleSortieInflate = 64 * 1024;

bool estPng(const QByteArray &octets)
{
    return octets.startsWith(QByteArrayView(SignaturePng, LongueurSignaturePng));
}

// The image data's zlib stream, inflated into a scratch buffer and counted.
class CompteurInflate
{
public:
    // When inflateInit fails, m_pret stays false: ajouter then answers Invalide and the destructor
    // skips inflateEnd.
    CompteurInflate() : m_sortie(std::make_unique<unsigned char[]>(TailleSortieInflate))
    {
        m_pret = inflateInit(&m_flux) == Z_OK;
    }
    ~CompteurInflate()
    {
        if (m_pret)
            inflateEnd(&m_flux);
    }
    CompteurInflate(const CompteurInflate &) = delete;
    CompteurInflate &operator=(const CompteurInflate &) = delete;

    enum class Etat { Suite, Fin, Trop, Invalide };

    // Feeds one chunk's data; stops as soon as more than `limite` bytes came out.
    Etat ajouter(const char *donnees, quint32 longueur, qint64 limite)
    {
        if (!m_pret)
            return Etat::Invalide;
        // zlib only reads through next_in; the cast suits its non-const field.
        m_flux.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(donnees));
        m_flux.avail_in = longueur;
        for (;;) {
            // The output is overwritten on every turn and never looked at; only total_out is
            // counted.
            m_flux.next_out = m_sortie.get();
            m_flux.avail_out = TailleSortieInflate;
            const int rc = inflate(&m_flux, Z_NO_FLUSH);
            // Checked before the result code, so a stream that ends past the limit still gives
            // Trop rather than Fin.
            if (qint64(m_flux.total_out) > limite)
                return Etat::Trop;
            if (rc == Z_STREAM_END)
                return Etat::Fin;
            // Input used up with room still left in the output means zlib wants the next chunk; a
            // buffer error while input remains means the stream cannot go on.
            if (rc == Z_BUF_ERROR || (rc == Z_OK && m_flux.avail_in == 0 && m_flux.avail_out != 0)) {
                if (m_flux.avail_in == 0)
                    return Etat::Suite; // the rest comes with the next chunk
                return Etat::Invalide;
            }
            if (rc != Z_OK)
                return Etat::Invalide;
        }
    }
    qint64 inflates() const { return qint64(m_flux.total_out); }

private:
    z_stream m_flux{};
    std::unique_ptr<unsigned char[]> m_sortie;
    bool m_pret = false;
};

// Reads with a reader already given its device and format.
QImage lire(QImageReader &lecteur, const QSize &boite, Qt::AspectRatioMode mode, int coteMax)
{
    const QSize taille = lecteur.size();
    // An invalid size means the reader could not read a header, so nothing is decoded.
    if (!taille.isValid() || taille.isEmpty() || taille.width() > coteMax || taille.height() > coteMax)
        return {};
    if (taille.width() > boite.width() || taille.height() > boite.height()) {
        const QSize reduite = mode == Qt::IgnoreAspectRatio ? boite : taille.scaled(boite, Qt::KeepAspectRatio);
        // The reader scales while decoding where the format allows it, else right after.
        lecteur.setScaledSize(reduite.expandedTo(QSize(1, 1)));
    }
    return lecteur.read();
}

QImage lireOctets(const QByteArray &octets, const QByteArray &format, const QSize &boite, Qt::AspectRatioMode mode,
                  int coteMax)
{
    QBuffer tampon;
    tampon.setData(octets);
    if (!tampon.open(QIODevice::ReadOnly))
        return {};
    QImageReader lecteur(&tampon, format);
    return lire(lecteur, boite, mode, coteMax);
}

} // namespace

qint64 OctetsImagePng(quint32 largeur, quint32 hauteur, int profondeur, int typeCouleur, bool entrelacee)
{
    int canaux = 0;
    bool profondeurValable = false;
    switch (typeCouleur) {
    case 0: // grey
        canaux = 1;
        profondeurValable = profondeur == 1 || profondeur == 2 || profondeur == 4 || profondeur == 8 || profondeur == 16;
        break;
    case 3: // palette
        canaux = 1;
        profondeurValable = profondeur == 1 || profondeur == 2 || profondeur == 4 || profondeur == 8;
        break;
    case 2: // RGB
    case 4: // grey and alpha
    case 6: // RGBA
        canaux = typeCouleur == 2 ? 3 : (typeCouleur == 4 ? 2 : 4);
        profondeurValable = profondeur == 8 || profondeur == 16;
        break;
    default:
        break;
    }
    if (!profondeurValable)
        return -1;
    const qint64 bitsParPixel = qint64(canaux) * profondeur;
    // A row takes one filter byte plus its bits rounded up to whole bytes: 18 pixels of 1-bit grey
    // give 1 + (18 + 7) / 8 = 4 bytes, and 18 RGBA 8-bit pixels give 1 + 72 = 73, so 18 rows need
    // 1314.
    const auto passe = [&](qint64 l, qint64 h) { return l == 0 || h == 0 ? 0 : h * (1 + (l * bitsParPixel + 7) / 8); };
    if (!entrelacee)
        return passe(largeur, hauteur);
    // Adam7: the first column and row of each of the seven passes, and the steps between them.
    constexpr int colonne[7] = {0, 4, 0, 2, 0, 1, 0}, ligne[7] = {0, 0, 4, 0, 2, 0, 1};
    constexpr int pasColonne[7] = {8, 8, 4, 4, 2, 2, 1}, pasLigne[7] = {8, 8, 8, 4, 4, 2, 2};
    qint64 total = 0;
    for (int p = 0; p < 7; ++p) {
        // Rounded-up count of the columns this pass takes: width 18 in pass 1 (from column 4,
        // every 8) gives (18 - 4 + 7) / 8 = 2, columns 4 and 12. A pass that starts beyond the
        // picture adds nothing.
        const qint64 l = largeur > quint32(colonne[p]) ? (qint64(largeur) - colonne[p] + pasColonne[p] - 1) / pasColonne[p] : 0;
        const qint64 h = hauteur > quint32(ligne[p]) ? (qint64(hauteur) - ligne[p] + pasLigne[p] - 1) / pasLigne[p] : 0;
        total += passe(l, h);
    }
    return total;
}

ControlePng ControlerPng(const QByteArray &octets, int coteMax)
{
    ControlePng resultat;
    if (!estPng(octets)) {
        resultat.issue = ControlePng::Issue::PasPng;
        return resultat;
    }
    const char *p = octets.constData();
    const qsizetype n = octets.size();
    // The kept copy starts with the signature, then receives whole chunks only.
    QByteArray garde(p, LongueurSignaturePng);
    CompteurInflate flux;
    bool entete = false;
    bool fluxFini = false;
    // A chunk is length, type, data and a 4-byte trailer; pos + 12 <= n makes sure the fixed parts
    // fit, and a tail shorter than that is left out of the copy.
    for (qsizetype pos = LongueurSignaturePng; pos + 12 <= n;) {
        const quint32 longueur = qFromBigEndian<quint32>(p + pos);
        // Any refusal here returns the default Refusee, with whatever attendus and inflates were
        // reached.
        if (longueur > 0x7FFFFFFFu || qint64(longueur) > n - pos - 12)
            return resultat; // cut short: the rest would only be guessed at
        const QByteArrayView type(p + pos + 4, 4);
        const char *donnees = p + pos + 8;
        if (!entete) {
            // The header comes first and says how much image data the rows need.
            if (type != "IHDR" || longueur != 13)
                return resultat;
            const quint32 largeur = qFromBigEndian<quint32>(donnees);
            const quint32 hauteur = qFromBigEndian<quint32>(donnees + 4);
            // Byte 10 is the compression method, 11 the filter method, 12 the interlace flag (0 or
            // 1).
            if (largeur == 0 || hauteur == 0 || largeur > quint32(coteMax) || hauteur > quint32(coteMax)
                || donnees[10] != 0 || donnees[11] != 0 || uchar(donnees[12]) > 1)
                return resultat;
            const qint64 attendus = OctetsImagePng(largeur, hauteur, uchar(donnees[8]), uchar(donnees[9]), donnees[12] == 1);
            if (attendus < 0)
                return resultat;
            resultat.attendus = attendus;
            entete = true;
        } else if (type == "IDAT" && !fluxFini) {
            // Capped at the rows' need: more inflated bytes than that gives Trop and a refusal.
            const CompteurInflate::Etat etat = flux.ajouter(donnees, longueur, resultat.attendus);
            resultat.inflates = flux.inflates();
            if (etat == CompteurInflate::Etat::Trop || etat == CompteurInflate::Etat::Invalide)
                return resultat;
            fluxFini = etat == CompteurInflate::Etat::Fin;
        }
        // Compressed texts and colour profiles are inflated by the decoder and shown nowhere.
        if (type != "zTXt" && type != "iTXt" && type != "iCCP")
            garde.append(p + pos, 12 + qsizetype(longueur));
        pos += 12 + qsizetype(longueur);
        if (type == "IEND")
            break;
    }
    // Bytes holding only the signature or no complete chunk are refused.
    if (!entete)
        return resultat;
    resultat.issue = ControlePng::Issue::Acceptee;
    resultat.octets = std::move(garde);
    return resultat;
}

QImage LireImageBornee(const QByteArray &octets, const QSize &boite, Qt::AspectRatioMode mode)
{
    // Refusee gives a null image; PasPng falls through to a reader that finds the format from the
    // bytes themselves.
    const ControlePng png = ControlerPng(octets, CoteMaxImage);
    switch (png.issue) {
    case ControlePng::Issue::Refusee:
        return {};
    case ControlePng::Issue::Acceptee:
        return lireOctets(png.octets, "png", boite, mode, CoteMaxImage);
    case ControlePng::Issue::PasPng:
        break;
    }
    return lireOctets(octets, {}, boite, mode, CoteMaxImage);
}

QSize TailleBmp(const QByteArray &octets)
{
    // The file header (14 bytes), then the size of the information header that follows it.
    if (octets.size() < 26 || !octets.startsWith("BM"))
        return {};
    const char *p = octets.constData();
    const quint32 entete = qFromLittleEndian<quint32>(p + 14);
    if (entete == 12) // the oldest header: two unsigned 16-bit sides
        return QSize(qFromLittleEndian<quint16>(p + 18), qFromLittleEndian<quint16>(p + 20));
    if (entete < 40)
        return {};
    // Read as signed 32-bit values, so a negative width is caught below and a negative height is
    // taken by its absolute value.
    const qint64 largeur = qFromLittleEndian<qint32>(p + 18);
    const qint64 hauteur = qFromLittleEndian<qint32>(p + 22);
    // A negative height lists the rows from the top; a negative width is none.
    if (largeur <= 0 || hauteur == 0 || largeur > CoteMaxImage || qAbs(hauteur) > CoteMaxImage)
        return {};
    return QSize(int(largeur), int(qAbs(hauteur)));
}

QImage LireImageIconeStockee(const QByteArray &octets)
{
    // The header's size is read before any pixel: a larger picture is refused, not decoded.
    const QSize icone(TailleIcone, TailleIcone);
    // BMP: the sides come from TailleBmp before the reader touches the pixels, then the decoded
    // picture is checked again.
    if (octets.startsWith("BM")) {
        const QSize taille = TailleBmp(octets);
        if (taille.isEmpty() || taille.width() > CoteMaxIconeStockee || taille.height() > CoteMaxIconeStockee)
            return {};
        QBuffer tampon;
        tampon.setData(octets);
        if (!tampon.open(QIODevice::ReadOnly))
            return {};
        QImageReader lecteur(&tampon, "bmp");
        QImage image = lecteur.read();
        if (image.width() > CoteMaxIconeStockee || image.height() > CoteMaxIconeStockee)
            return {};
        return image;
    }
    const ControlePng png = ControlerPng(octets, CoteMaxIconeStockee);
    if (png.issue != ControlePng::Issue::Acceptee)
        return {};
    // Sides are already at most 18, so the 18 by 18 box never scales such a PNG down.
    return lireOctets(png.octets, "png", icone, Qt::KeepAspectRatio, CoteMaxIconeStockee);
}

} // namespace cofrelis
