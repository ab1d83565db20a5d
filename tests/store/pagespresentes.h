#pragma once
// What of this process's memory is in memory now, and in which pages (Linux).
#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <vector>

namespace cofrelis::test {

// The pages of [debut, debut + octets) that are in memory; -1 when the range is not mapped.
// `debut` starts a page.
inline int PagesPresentes(void *debut, std::size_t octets)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> etat((octets + page - 1) / page);
    if (mincore(debut, octets, etat.data()) != 0)
        return -1;
    int n = 0;
    for (unsigned char e : etat)
        n += e & 1;
    return n;
}

// A line of /proc/self/status (`adresse` null) or of the entry in /proc/self/smaps of the mapping
// that holds `adresse`, in kB; -1 if none.
inline long long Kio(const char *fichier, const void *adresse, const QByteArray &cle)
{
    QFile f(QString::fromLatin1(fichier));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const auto a = reinterpret_cast<quintptr>(adresse);
    bool dedans = adresse == nullptr;
    // A line at a time: the whole of smaps would take a block large enough to grow the heap.
    for (QByteArray ligne = f.readLine(); !ligne.isEmpty(); ligne = f.readLine()) {
        ligne = ligne.trimmed();
        // A mapping's entry starts with its range, "debut-fin"; its fields with "Nom:".
        const qsizetype espace = ligne.indexOf(' ');
        const qsizetype tiret = ligne.indexOf('-');
        if (adresse && espace > tiret && tiret > 0 && !ligne.left(espace).contains(':')) {
            bool ok1 = false, ok2 = false;
            const quintptr debut = ligne.left(tiret).toULongLong(&ok1, 16);
            const quintptr fin = ligne.mid(tiret + 1, espace - tiret - 1).toULongLong(&ok2, 16);
            dedans = ok1 && ok2 && debut <= a && a < fin;
        }
        if (dedans && ligne.startsWith(cle + ':'))
            return ligne.mid(cle.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Whether the system gives huge pages and has free blocks of 2 MiB (order 9 or more) right now:
// a huge page can be had without waiting for memory to be compacted.
inline bool GrandesPagesDisponibles()
{
    QFile thp(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
    if (!thp.open(QIODevice::ReadOnly) || thp.readAll().contains("[never]"))
        return false;
    QFile f(QStringLiteral("/proc/buddyinfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    for (const QByteArray &ligne : f.readAll().split('\n')) {
        const QList<QByteArray> champs = ligne.simplified().split(' ');
        // "Node 0, zone Normal" then the free blocks of order 0 to 10.
        if (champs.size() >= 4 + 11 && champs.at(2) == "zone")
            for (qsizetype ordre = 9; ordre <= 10; ++ordre)
                if (champs.at(4 + ordre).toLongLong() > 0)
                    return true;
    }
    return false;
}

} // namespace cofrelis::test
