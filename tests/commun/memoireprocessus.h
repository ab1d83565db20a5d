#pragma once
// Looks for texts in this process's own memory, freed memory included, the way someone reading
// the process (a core file, /proc/PID/mem) would: every private writable mapping is read back
// through /proc/self/mem, so that reading a freed block is plain file input.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <sys/mman.h>

// A sanitizer that keeps shadow memory maps a range as large as the address space; reading every
// private mapping back would page in tens of gigabytes of it. The scan is left to plain builds.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define COFRELIS_MEMOIRE_OMBRE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define COFRELIS_MEMOIRE_OMBRE 1
#endif
#endif

// Skips the calling test function in such a build, saying why.
#ifdef COFRELIS_MEMOIRE_OMBRE
#define PASSER_SANS_LECTURE_MEMOIRE()                                                                      \
    QSKIP("sanitizer build: its shadow memory would be read as the process's own, tens of gigabytes")
#else
#define PASSER_SANS_LECTURE_MEMOIRE() static_cast<void>(0)
#endif

namespace cofrelis::test {

// Secrets made at run time from a mark no program text holds, in one allocation each and
// without temporaries, so that the test leaves no copy of its own: the mark's characters are
// computed, and the search pattern lives in memory the scan skips.
class MemoireProcessus
{
public:
    static constexpr int LongueurMarque = 6;

    // The mark's characters are `premier`, then every seventh character after it. By default
    // they lie beyond Latin-1. A mark of ASCII characters goes through the Windows-1252 files
    // unchanged: it is then also looked for as bytes, one per character.
    explicit MemoireProcessus(char16_t premier = 0x2603)
    {
        m_taille = 1 << 22;
        m_tampon = static_cast<char *>(::mmap(nullptr, m_taille, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
        auto *motif = reinterpret_cast<char16_t *>(m_tampon);
        for (int k = 0; k < LongueurMarque; ++k)
            motif[k] = char16_t(premier + 7 * k);
        m_octets = premier + 7 * (LongueurMarque - 1) < 0x80;
        for (int k = 0; m_octets && k < LongueurMarque; ++k)
            m_tampon[LongueurMarque * sizeof(char16_t) + k] = char(motif[k]);
    }
    ~MemoireProcessus() { ::munmap(m_tampon, m_taille); }
    MemoireProcessus(const MemoireProcessus &) = delete;
    MemoireProcessus &operator=(const MemoireProcessus &) = delete;

    // The mark, then the number in digits: a string of its own.
    QString secret(int numero) const
    {
        const QString chiffres = QString::number(numero);
        QString s(LongueurMarque + chiffres.size(), Qt::Uninitialized);
        std::memcpy(s.data(), m_tampon, LongueurMarque * sizeof(char16_t));
        std::memcpy(s.data() + LongueurMarque, chiffres.constData(), size_t(chiffres.size()) * sizeof(char16_t));
        return s;
    }

    // How many times the mark is found in UTF-16 in the private writable mappings, and as
    // bytes for an ASCII mark.
    int compter() const
    {
        QFile maps(QStringLiteral("/proc/self/maps"));
        QFile mem(QStringLiteral("/proc/self/mem"));
        if (!maps.open(QIODevice::ReadOnly) || !mem.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return -1;
        QList<QPair<quintptr, quintptr>> zones;
        for (const QByteArray &ligne : maps.readAll().split('\n')) {
            const QList<QByteArray> champs = ligne.simplified().split(' ');
            if (champs.size() < 5 || !champs.at(1).startsWith("rw") || champs.at(1).at(3) != 'p')
                continue;
            const QString nom = champs.size() > 5 ? QString::fromUtf8(champs.at(5)) : QString();
            // Only memory the program allocates: the heap and anonymous mappings.
            if (!nom.isEmpty() && nom != QLatin1String("[heap]"))
                continue;
            const QList<QByteArray> bornes = champs.at(0).split('-');
            zones.append({quintptr(bornes.at(0).toULongLong(nullptr, 16)), quintptr(bornes.at(1).toULongLong(nullptr, 16))});
        }
        // The pattern and the reading buffer are skipped: they are the test's own.
        const auto debutTampon = reinterpret_cast<quintptr>(m_tampon);
        const quintptr finTampon = debutTampon + m_taille;
        QList<QPair<quintptr, quintptr>> lues;
        for (const auto &z : zones) {
            if (z.first < debutTampon && debutTampon < z.second)
                lues.append({z.first, debutTampon});
            if (z.first < finTampon && finTampon < z.second)
                lues.append({finTampon, z.second});
            if (z.second <= debutTampon || z.first >= finTampon)
                lues.append(z);
        }
        const size_t longueurMotif = LongueurMarque * sizeof(char16_t);
        const char *motifOctets = m_tampon + longueurMotif;
        char *lecture = m_tampon + longueurMotif + LongueurMarque;
        const size_t utile = m_taille - longueurMotif - LongueurMarque;
        int trouves = 0;
        for (const auto &z : lues) {
            for (quintptr a = z.first; a < z.second;) {
                size_t n = std::min<size_t>(utile, z.second - a);
                const qint64 lus = mem.seek(qint64(a)) ? mem.read(lecture, qint64(n)) : -1;
                if (lus <= 0)
                    break;
                // A short read: the rest of the zone went back to the system since the maps were
                // read (the heap's top is given back when freed); what was read is searched.
                const bool courte = size_t(lus) < n;
                n = size_t(lus);
                // The next read starts longueurMotif bytes back: a mark across two reads is
                // found whole in the second one, and counted there only.
                const bool derniere = courte || a + n >= z.second;
                const size_t limite = derniere ? n : n - longueurMotif;
                for (const char *p = lecture;
                     (p = static_cast<const char *>(::memmem(p, n - size_t(p - lecture), m_tampon, longueurMotif)));
                     ++p) {
                    if (size_t(p - lecture) < limite)
                        ++trouves;
                }
                for (const char *p = lecture; m_octets
                     && (p = static_cast<const char *>(::memmem(p, n - size_t(p - lecture), motifOctets, LongueurMarque)));
                     ++p) {
                    if (size_t(p - lecture) < limite)
                        ++trouves;
                }
                if (courte)
                    break;
                a += derniere ? n : n - longueurMotif;
            }
        }
        return trouves;
    }

private:
    char *m_tampon = nullptr;
    size_t m_taille = 0;
    bool m_octets = false; // the mark is also looked for as bytes
};

} // namespace cofrelis::test
