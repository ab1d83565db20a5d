#include "fichiers.h"

#include "base.h"
#include "reglages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cofrelis {

namespace {

// Windows-1252 characters 0x80 to 0x9F; 0 marks the five unused bytes.
constexpr char16_t Cp1252Haut[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

QString xdgDonnees()
{
    const QString env = qEnvironmentVariable("XDG_DATA_HOME");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : env;
}

bool ecrire(const QString &chemin, const QByteArray &contenu)
{
    QDir().mkpath(QFileInfo(chemin).absolutePath());
    QSaveFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(contenu);
    return f.commit();
}

void lancer(const QString &outil, const QStringList &arguments)
{
    const QString exe = QStandardPaths::findExecutable(outil);
    if (exe.isEmpty())
        return;
    QProcess p;
    p.start(exe, arguments);
    p.waitForFinished(10000);
}

} // namespace

qsizetype AjouterWindows1252(QByteArray &sortie, QStringView texte, HorsWindows1252 hors)
{
    // The byte of every character beyond Latin-1 that the code page holds, from the table above.
    struct Inverse
    {
        char16_t caractere[27];
        char octet[27];
        constexpr Inverse() : caractere(), octet()
        {
            int n = 0;
            for (int i = 0; i < 32; ++i)
                if (Cp1252Haut[i] != 0) {
                    caractere[n] = Cp1252Haut[i];
                    octet[n++] = char(0x80 + i);
                }
        }
    };
    static constexpr Inverse inverse;

    // One byte per UTF-16 unit at most, but for references: the output grows once, then is
    // filled in place.
    qsizetype o = sortie.size();
    sortie.resize(o + texte.size());
    char *p = sortie.data();
    qsizetype absents = 0;
    const char16_t *const fin = texte.utf16() + texte.size();
    for (const char16_t *c = texte.utf16(); c != fin; ++c) {
        const char16_t u = *c;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            p[o++] = char(u);
            continue;
        }
        // The five unused bytes read as U+0081, U+008D...: they go back to the same byte.
        char octet = (u < 0xA0 && Cp1252Haut[u - 0x80] == 0) ? char(u) : '?';
        if (u > 0xFF)
            for (int i = 0; i < 27; ++i)
                if (inverse.caractere[i] == u)
                    octet = inverse.octet[i];
        if (octet != '?') {
            p[o++] = octet;
            continue;
        }
        ++absents;
        char32_t point = u;
        if (QChar::isHighSurrogate(u) && c + 1 != fin && QChar::isLowSurrogate(c[1]))
            point = QChar::surrogateToUcs4(u, *++c);
        else if (QChar::isSurrogate(u))
            point = QChar::ReplacementCharacter; // a lone half of a pair
        if (hors == HorsWindows1252::Interrogation) {
            p[o++] = '?';
            continue;
        }
        const QByteArray reference = "&#" + QByteArray::number(uint(point)) + ';';
        const qsizetype reste = fin - c - 1;
        sortie.resize(o + reference.size() + reste);
        p = sortie.data();
        std::copy(reference.begin(), reference.end(), p + o);
        o += reference.size();
    }
    sortie.resize(o);
    return absents;
}

QByteArray VersWindows1252(QStringView texte)
{
    QByteArray sortie;
    AjouterWindows1252(sortie, texte);
    return sortie;
}

QString DepuisWindows1252(const QByteArray &octets)
{
    QString sortie(octets.size(), Qt::Uninitialized);
    char16_t *c = reinterpret_cast<char16_t *>(sortie.data());
    for (const char o : octets) {
        const unsigned char b = static_cast<unsigned char>(o);
        *c++ = (b >= 0x80 && b < 0xA0 && Cp1252Haut[b - 0x80] != 0) ? Cp1252Haut[b - 0x80] : char16_t(b);
    }
    return sortie;
}

QByteArray LireFichierOctets(const QString &chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly))
        throw ErreurBase(QStringLiteral("Le fichier « %1 » ne peut pas être lu : %2.").arg(chemin, f.errorString()));
    return f.readAll();
}

void EcrireFichierOctets(const QString &chemin, const QByteArray &contenu)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(contenu) != contenu.size())
        throw ErreurBase(QStringLiteral("Le fichier « %1 » ne peut pas être écrit : %2.").arg(chemin, f.errorString()));
}

QString LireFichier(const QString &chemin)
{
    return DepuisWindows1252(LireFichierOctets(chemin));
}

void EcrireFichier(const QString &chemin, const QString &contenu)
{
    EcrireFichierOctets(chemin, VersWindows1252(contenu) + "\r\n");
}

QString CibleDesLiens(const QString &chemin)
{
    QString cible = QFileInfo(chemin).absoluteFilePath();
    // As many links as the system itself follows; a loop ends in a file that cannot be created.
    for (int i = 0; i < 40 && QFileInfo(cible).isSymLink(); ++i)
        cible = QFileInfo(cible).symLinkTarget();
    return cible;
}

namespace {

// A descriptor closed when it goes.
struct Descripteur
{
    int fd = -1;
    explicit Descripteur(int f) : fd(f) {}
    ~Descripteur()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descripteur(const Descripteur &) = delete;
    Descripteur &operator=(const Descripteur &) = delete;
};

} // namespace

QString ReserverAuProprietaire(const QString &chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    // Looked at without opening what it is: a device's own open may act, a FIFO's would wait.
    const Descripteur lieu(::open(nom.constData(), O_PATH | O_CLOEXEC));
    if (lieu.fd < 0)
        return errno == ENOENT ? QString() : QString::fromLocal8Bit(std::strerror(errno));
    struct stat s;
    if (::fstat(lieu.fd, &s) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    // A device, a FIFO or a socket is no file of the program's: its rights are not ours to change.
    if (!S_ISREG(s.st_mode) || (s.st_mode & 077) == 0)
        return {};
    if (s.st_uid != ::geteuid())
        return QStringLiteral("il appartient à un autre utilisateur");
    // Opened again to change its rights through the descriptor: the rights change on the file
    // looked at, or on none when the name was given to another file in between.
    Descripteur f(::open(nom.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (f.fd < 0 && errno == EACCES)
        f.fd = ::open(nom.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (f.fd < 0)
        return errno == EACCES ? QStringLiteral("vous n'avez pas le droit de l'ouvrir")
                               : QString::fromLocal8Bit(std::strerror(errno));
    struct stat o;
    if (::fstat(f.fd, &o) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (o.st_dev != s.st_dev || o.st_ino != s.st_ino)
        return QStringLiteral("un autre fichier a été mis à sa place pendant qu'il était modifié");
    if (::fchmod(f.fd, o.st_mode & 07700) != 0) {
        switch (errno) {
        case EPERM:
        case EACCES:
            return QStringLiteral("vous n'avez pas le droit de changer ses droits d'accès (il est protégé)");
        case EROFS:
            return QStringLiteral("le disque qui le porte est en lecture seule");
        default:
            return QString::fromLocal8Bit(std::strerror(errno));
        }
    }
    // Some file systems take the change without keeping it.
    if (::fstat(f.fd, &o) != 0 || (o.st_mode & 077) != 0)
        return QStringLiteral("le système de fichiers qui le porte ne garde pas ses droits d'accès");
    return {};
}

QString ProblemeFichierOrdinaire(const QString &chemin)
{
    struct stat s;
    // A link that leads nowhere is a file yet to be made.
    if (::stat(QFile::encodeName(chemin).constData(), &s) != 0 || S_ISREG(s.st_mode))
        return {};
    if (S_ISDIR(s.st_mode))
        return QStringLiteral("c'est un dossier, pas un fichier");
    if (S_ISFIFO(s.st_mode))
        return QStringLiteral("c'est un tube nommé, pas un fichier ordinaire");
    if (S_ISSOCK(s.st_mode))
        return QStringLiteral("c'est une socket, pas un fichier ordinaire");
    return QStringLiteral("c'est un périphérique, pas un fichier ordinaire");
}

QString CheminExecutableEnregistre()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("cofrelis"));
}

QString CommandeOuverture(const QString &executable)
{
    // The path is quoted, with the quoting's own escapes; then, as in every value of the
    // file, each backslash is doubled; a percent sign is doubled so it is no field code.
    QString e = executable;
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""))
        .replace(QLatin1Char('`'), QStringLiteral("\\`")).replace(QLatin1Char('$'), QStringLiteral("\\$"));
    e.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    e.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + e + QStringLiteral("\" %f");
}

void EnregistrerTypeFichier(const QMap<int, QByteArray> &iconesPng)
{
    const QString titre = QString::fromLatin1(TitreApplication);
    const QString donnees = xdgDonnees();
    const QString typeMime = QStringLiteral("application/x-cofrelis");

    const QString mime = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
        "  <mime-type type=\"%1\">\n"
        "    <comment>%2</comment>\n"
        "    <icon name=\"cofrelis\"/>\n"
        "    <glob pattern=\"*.cfl\"/>\n"
        "  </mime-type>\n"
        "</mime-info>\n").arg(typeMime, titre);
    ecrire(donnees + QStringLiteral("/mime/packages/cofrelis.xml"), mime.toUtf8());

    const QString desktop = QStringLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=%1\n"
        "Comment=Le gestionnaire des mots de passe\n"
        "Exec=%2\n"
        "Icon=cofrelis\n"
        "MimeType=%3;\n"
        "Terminal=false\n"
        "Categories=Utility;Security;\n").arg(titre, CommandeOuverture(CheminExecutableEnregistre()), typeMime);
    ecrire(donnees + QStringLiteral("/applications/cofrelis.desktop"), desktop.toUtf8());

    for (auto it = iconesPng.constBegin(); it != iconesPng.constEnd(); ++it)
        ecrire(donnees + QStringLiteral("/icons/hicolor/%1x%1/apps/cofrelis.png").arg(it.key()), it.value());

    lancer(QStringLiteral("update-mime-database"), {donnees + QStringLiteral("/mime")});
    lancer(QStringLiteral("update-desktop-database"), {donnees + QStringLiteral("/applications")});
}

} // namespace cofrelis
