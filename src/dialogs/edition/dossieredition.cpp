#include "dossieredition.h"

#include "base.h"
#include "effacement.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cofrelis {

namespace {

constexpr FormatExport OrdreEcriture[] = {FormatExport::Texte, FormatExport::Csv, FormatExport::Html,
                                          FormatExport::Xml};

QString dossierEdition(const QString &dossierProgramme)
{
    return QDir(dossierProgramme).filePath(QStringLiteral("edition"));
}

QString raisonSysteme(int erreur)
{
    return QString::fromLocal8Bit(std::strerror(erreur));
}

} // namespace

QString CheminExport(const QString &dossierProgramme, FormatExport format)
{
    const char *nom = "edition.htm";
    switch (format) {
    case FormatExport::Html: nom = "edition.htm"; break;
    case FormatExport::Texte: nom = "edition.txt"; break;
    case FormatExport::Csv: nom = "csv.txt"; break;
    case FormatExport::Xml: nom = "edition.xml"; break;
    }
    return QDir(dossierEdition(dossierProgramme)).filePath(QString::fromLatin1(nom));
}

void PreparerDossierEdition(const QString &dossierProgramme)
{
    const QByteArray dossier = QFile::encodeName(dossierEdition(dossierProgramme));
    // A folder in place is narrowed only when it is the program's own: one a link leads to is the
    // user's, and keeps its mode.
    struct stat s;
    if (::mkdir(dossier.constData(), 0700) != 0 && errno == EEXIST && ::lstat(dossier.constData(), &s) == 0
        && S_ISDIR(s.st_mode))
        ::chmod(dossier.constData(), 0700);
    SupprimerExports(dossierProgramme);
}

namespace {

// A file created, or emptied, for its owner only and written in pieces. Fails with ErreurBase.
class SortiePrivee
{
public:
    explicit SortiePrivee(const QString &chemin) : m_chemin(chemin)
    {
        m_fd = ::open(QFile::encodeName(chemin).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (m_fd < 0)
            echouer(errno);
        // A file that existed before keeps its mode through O_CREAT: narrow it first.
        if (::fchmod(m_fd, 0600) != 0)
            echouer(errno);
    }
    ~SortiePrivee()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    void ecrire(QByteArrayView octets)
    {
        const char *p = octets.data();
        qsizetype reste = octets.size();
        while (reste > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(reste));
            if (n < 0) {
                if (errno != EINTR)
                    echouer(errno);
                continue;
            }
            p += n;
            reste -= n;
        }
    }
    void fermer()
    {
        const int fd = std::exchange(m_fd, -1);
        if (::close(fd) != 0)
            echouer(errno);
    }

private:
    [[noreturn]] void echouer(int erreur)
    {
        if (m_fd >= 0)
            ::close(std::exchange(m_fd, -1));
        throw ErreurBase(QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2.")
                             .arg(m_chemin, raisonSysteme(erreur)));
    }

    QString m_chemin;
    int m_fd = -1;
};

} // namespace

void EcrireFichierPrive(const QString &chemin, const QByteArray &octets)
{
    SortiePrivee f(chemin);
    f.ecrire(octets);
    f.fermer();
}

CaracteresRemplaces EcrireExports(const VueGrille &grille, const QString &dossierProgramme)
{
    std::vector<std::unique_ptr<SortiePrivee>> fichiers;
    std::vector<std::pair<FormatExport, SortieExport>> sorties;
    for (FormatExport format : OrdreEcriture) {
        SortiePrivee *f = fichiers.emplace_back(std::make_unique<SortiePrivee>(CheminExport(dossierProgramme, format))).get();
        sorties.emplace_back(format, [f](QByteArrayView piece) { f->ecrire(piece); });
    }
    const CaracteresRemplaces remplaces = EcrireFichiersExport(grille, sorties);
    for (auto &f : fichiers)
        f->fermer();
    return remplaces;
}

void SupprimerExports(const QString &dossierProgramme)
{
    for (FormatExport format : OrdreEcriture)
        QFile::remove(CheminExport(dossierProgramme, format));
}

QString CopierFichierRemplacer(const QString &source, const QString &destination)
{
    // Unbuffered both ways, through one buffer of our own overwritten at the end: the file holds
    // every secret in clear, and no copy of its bytes is left to the heap.
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(source, entree.errorString());

    // The copy holds every secret in clear, as the export it comes from: its user's only, also
    // when it replaces a file of a wider mode.
    QSaveFile sortie(destination);
    const auto echec = [&](const QString &raison) {
        sortie.cancelWriting();
        return QStringLiteral("La copie n'a pas pu être enregistrée dans « %1 » : %2.").arg(destination, raison);
    };
    if (!sortie.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !sortie.setPermissions(FichierPrive))
        return echec(sortie.errorString());

    QByteArray tampon(64 * 1024, Qt::Uninitialized);
    QString raison;
    for (;;) {
        const qint64 lus = entree.read(tampon.data(), tampon.size());
        if (lus < 0) {
            raison = QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(source, entree.errorString());
            break;
        }
        if (lus == 0)
            break;
        if (sortie.write(tampon.constData(), lus) != lus) {
            raison = echec(sortie.errorString());
            break;
        }
    }
    EcraserOctets(tampon);
    if (!raison.isEmpty()) {
        sortie.cancelWriting();
        return raison;
    }
    if (!sortie.commit())
        return echec(sortie.errorString());
    return {};
}

} // namespace cofrelis
